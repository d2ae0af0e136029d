#include "kit/Corpus.h"

#include <map>
#include <memory>
#include <mutex>

#include "kit/TestSystem.h"

namespace quarvel {

namespace fs = std::filesystem;

namespace {

struct FolderCopy {
  bool tried = false;
  std::unique_ptr<TempFolder> folder;
  fs::path path;
};

}  // namespace

const fs::path& SharedFolderCopy(const std::string& sharedDir, const std::string& name) {
  static std::mutex mutex;
  static std::map<std::string, FolderCopy> copies;
  const std::lock_guard<std::mutex> lock(mutex);
  FolderCopy& copy = copies[name];
  if (copy.tried) return copy.path;
  copy.tried = true;
  const fs::path shared = (fs::path(sharedDir) / name).lexically_normal();
  std::error_code error;
  if (!fs::is_directory(shared, error)) return copy.path;
  copy.folder = std::make_unique<TempFolder>("quarvel-" + name + "-");
  const fs::path target = copy.folder->Path() / name;
  fs::copy(shared, target, fs::copy_options::recursive, error);
  if (!error) copy.path = target;
  return copy.path;
}

const fs::path& CorpusCopy(const std::string& sharedDir) { return SharedFolderCopy(sharedDir, "corpus"); }

}  // namespace quarvel
