#pragma once
// Test kit: the sample ObjData folder. Every object type, every chunk encoding, every
// status and every message of the object check, images in both formats, texts in
// several languages, and files the check refuses or the scan never sees. The same bytes
// on every run.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "objfile/Verify.h"

namespace quarvel {

enum class SampleKind {
  ObjectFile,  // a file matched by *.DAT: checked, listed or refused
  Folder,      // a sub-folder whose name matches *.DAT: found by the search, never listed
  OtherFile,   // a file the *.DAT search does not match
};

// What the check must make of one entry of the sample folder, with the default options
// (custom off, verify on, language 0).
struct SampleExpectation {
  std::string fileName;  // the name in the folder, as written
  SampleKind kind = SampleKind::ObjectFile;
  bool listed = false;   // VerifyObjectFile's result
  // For a refused file only `details` (the refusal message) is meaningful. For a Folder
  // and an OtherFile nothing below is.
  int32_t status = 0;    // VerifyStatus
  int32_t source = 0;    // ObjectSource value
  uint32_t type = 0;
  std::string details;   // exactly as the check writes it
  std::string name;      // the 8 stored name bytes
  std::string text;      // stringText (8-bit code-page bytes, lines joined by CR LF)
  int32_t imageCount = 0;
  uint32_t imageDirectoryOffset = 0;
  uint32_t decodedSize = 0;
  uint32_t fileSize = 0;
  uint32_t checksum = 0;  // the checksum computed over the object
  std::string md5Text;    // 36 characters, as Md5Text writes it
  // What a scan of the whole folder adds to a listed file: the warning about another
  // listed file whose object has the same name ("Same object name as X.DAT"); "" for none.
  std::string clash;
};

// The details and status a scan of the whole folder lists for a listed file: the check's,
// with the clash warning added after " / " as a Warning.
std::string ScanDetails(const SampleExpectation& expected);
int32_t ScanStatus(const SampleExpectation& expected);

// Turns the check's rows of the sample folder (CoreRows) into the rows a scan lists: adds
// each listed file's clash warning as AddProblem adds it.
void AddSampleClashes(std::vector<ObjectEntry>& rows, const std::vector<SampleExpectation>& expected);

// One entry with the bytes to write (empty for a Folder).
struct SampleItem {
  SampleExpectation expected;
  std::vector<uint8_t> bytes;
};

// The whole folder, in memory.
std::vector<SampleItem> BuildSampleFolder();

// Writes the sample folder into `folder` (created with its parents when missing; files of
// the same names are replaced, other files are left alone) and returns what was written.
// Throws std::filesystem::filesystem_error or std::runtime_error when writing fails.
std::vector<SampleExpectation> WriteSampleFolder(const std::filesystem::path& folder);

// The expectations as tab-separated text with a header line, one entry a line; CR, LF,
// tab and backslash in texts written as \r \n \t \\, other bytes as they are.
std::string SampleManifest(const std::vector<SampleExpectation>& expected);

// A text as the manifest and quarvel-cli's TSV write a cell: CR, LF, tab and backslash as
// \r \n \t \\, the other C0 controls and DEL as \xNN, a C1 control in UTF-8 (C2 80 to
// C2 9F) as its two bytes \xC2\xNN, other bytes as they are (the texts given to it are
// UTF-8, or for the manifest the sample's own bytes, which hold no other control
// characters).
std::string TsvEscaped(const std::string& text);

}  // namespace quarvel
