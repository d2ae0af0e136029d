#pragma once
// What the fuzz targets share: a scratch file per process for the readers that take a
// path, a check that ends the run with a message, and object files made from data.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

// Ends the process with `what` on stderr (libFuzzer records the input as a crash) unless
// `condition` holds. For properties the sanitizers cannot see: wrong results.
void FuzzCheck(bool condition, const char* what);

// A file of this process that the target rewrites for every input, in /dev/shm when
// there is one (so no disk is touched), else in the temporary folder. Named with the
// process id and `extension`; removed when the process exits, or by the next target to
// start when the process ended without removing it. With QUARVEL_FUZZ_SCRATCH set, the
// file is `scratch<extension>` in that folder (made when missing), the same in every run.
class ScratchFile {
public:
  explicit ScratchFile(const char* extension);
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Replaces the file's contents; false when it cannot be written.
  bool Write(std::span<const uint8_t> bytes) const;

private:
  std::filesystem::path path_;
};

// An Uncompressed object file of `flagsByte0` (type and source bits), the name "FUZZ",
// the correct checksum and `decoded` as its data.
std::vector<uint8_t> UncompressedObjectFile(uint8_t flagsByte0, std::span<const uint8_t> decoded);

// The language a fuzz input's byte stands for: 0 to 239 as they are, the rest a value
// the walk must never match or must treat at a boundary (254, 255, 256, -1, the ends of
// the 32-bit range, ...).
int32_t FuzzLanguage(uint8_t byte);
