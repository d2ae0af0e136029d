#pragma once
// What the park tests share: the real files' folder, counting a park's entries, writing
// kit files into a folder and scanning a folder.
#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "objfile/Verify.h"
#include "park/ParkFile.h"

using namespace quarvel;

// A private copy of the shared real park files; empty when they are not beside the project.
const std::filesystem::path& RealParks();
// A private copy of the shared object corpus; empty when it is not there.
const std::filesystem::path& RealCorpus();

// Entries of the park's object lists, repeats included.
struct EntryCounts {
  uint32_t dat = 0;
  uint32_t custom = 0;  // Dat entries of source code 0
  uint32_t json = 0;
  std::map<uint32_t, uint32_t> bySource;  // Dat entries by source code
};
EntryCounts CountEntries(const ParkFile& park);

// The 8 name bytes of a need, trailing blanks removed.
std::string TrimmedName(const ObjectHeader& entry);

// The listed rows of every *.DAT file of `folder`, as a scan gives them (sorted by path).
std::vector<ObjectEntry> ScanFolder(const std::filesystem::path& folder);

// Reads kit bytes as a park file of the given name.
ParkRead ReadKit(std::span<const uint8_t> bytes, const std::string& fileName = "kit.sv6");
