#include "FuzzSupport.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <system_error>

#include "kit/ObjectFileBuilder.h"

using namespace quarvel;

void FuzzCheck(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::fflush(stderr);
  std::abort();
}

namespace {

constexpr char kScratchPrefix[] = "quarvel-fuzz-";

// Removes the scratch files of processes that no longer run: a target that crashed
// could not remove its own.
void RemoveStaleScratchFiles(const std::filesystem::path& folder) {
  std::error_code error;
  for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = item.path().filename().string();
    if (name.rfind(kScratchPrefix, 0) != 0) continue;
    const long pid = std::strtol(name.c_str() + sizeof kScratchPrefix - 1, nullptr, 10);
    if (pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH) std::filesystem::remove(item.path(), error);
  }
}

}  // namespace

ScratchFile::ScratchFile(const char* extension) {
  std::error_code error;
  // A folder of the run's own: the file's path, which the targets compare and libFuzzer
  // takes values from, is then the same in every run.
  const char* own = std::getenv("QUARVEL_FUZZ_SCRATCH");
  if (own != nullptr && *own != '\0') {
    std::filesystem::create_directories(own, error);
    path_ = std::filesystem::path(own) / (std::string("scratch") + extension);
    return;
  }
  std::filesystem::path folder = "/dev/shm";
  if (!std::filesystem::is_directory(folder, error)) folder = std::filesystem::temp_directory_path();
  RemoveStaleScratchFiles(folder);
  path_ = folder / (kScratchPrefix + std::to_string(::getpid()) + extension);
}

ScratchFile::~ScratchFile() {
  std::error_code error;
  std::filesystem::remove(path_, error);
}

bool ScratchFile::Write(std::span<const uint8_t> bytes) const {
  std::ofstream file(path_, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(file.flush());
}

std::vector<uint8_t> UncompressedObjectFile(uint8_t flagsByte0, std::span<const uint8_t> decoded) {
  ObjectFileParts fileParts;
  fileParts.flagsByte0 = flagsByte0;
  fileParts.name = "FUZZ";
  fileParts.decoded.assign(decoded.begin(), decoded.end());
  fileParts.encoding = 0;
  return BuildObjectFile(fileParts);
}

int32_t FuzzLanguage(uint8_t byte) {
  static constexpr int32_t kSpecial[16] = {
      254, 255, 256, 257, -1, -2, -255, -256,
      511, 1000, 0x10000, 0x7FFF, std::numeric_limits<int32_t>::max(),
      std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max() - 1, 0x10000001,
  };
  return byte < 240 ? byte : kSpecial[byte - 240];
}
