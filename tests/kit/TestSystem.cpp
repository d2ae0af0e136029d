#include "kit/TestSystem.h"

#include <random>

#include "platform/InputFile.h"

namespace quarvel {

namespace fs = std::filesystem;

fs::path MakeTempFolder(const std::string& prefix) {
  std::error_code error;
  const fs::path base = fs::temp_directory_path(error);
  if (error) return {};
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate = base / (prefix + std::to_string(random() % 1000000000000ull));
    // create_directory is true only for a folder it made: never one that was there.
    if (fs::create_directory(candidate, error)) return candidate;
  }
  return {};
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  if (!path_.empty()) fs::remove_all(path_, ignored);
}

ShortenOnRead::ShortenOnRead(const fs::path& path, uint64_t length, uint64_t from) {
  SetInputReadHook([this, path, length, from](const InputFile&, uint64_t offset, size_t count) {
    if (done_ || offset + count <= from) return;
    done_ = true;
    std::error_code refused;  // where a reader keeps writers out (Windows), nothing changes
    fs::resize_file(path, length, refused);
  });
}

ShortenOnRead::~ShortenOnRead() { SetInputReadHook({}); }

std::set<std::string> FileNamesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(folder)) names.insert(item.path().filename().string());
  return names;
}

}  // namespace quarvel
