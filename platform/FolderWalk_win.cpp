#include "platform/FolderWalk.h"

#include <windows.h>

#include <cstring>

#include "platform/FolderSearch.h"

namespace quarvel {

struct FolderWalk::Level {
  HANDLE find = INVALID_HANDLE_VALUE;
  size_t length = 0;        // bytes of the walk's path that name this folder and its separator
  bool pending = false;     // `found` holds the first item, not yet taken
  WIN32_FIND_DATAA found{};
  ~Level() {
    if (find != INVALID_HANDLE_VALUE) FindClose(find);
  }
};

namespace {

// The folder's identity on the system: its volume's serial number and its file index,
// of the folder a reparse point leads to (the handle is opened through it). False when
// it cannot be opened or asked.
bool FolderIdentity(const std::string& path, std::string& identity) {
  HANDLE folder = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (folder == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION information;
  const BOOL asked = GetFileInformationByHandle(folder, &information);
  CloseHandle(folder);
  if (!asked) return false;
  const DWORD parts[3] = {information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
  identity.assign(reinterpret_cast<const char*>(parts), sizeof parts);
  return true;
}

}  // namespace

FolderWalk::FolderWalk() = default;
FolderWalk::~FolderWalk() { Close(); }

void FolderWalk::Close() {
  levels_.clear();
  entered_.clear();
  path_.clear();
  rootLength_ = nameAt_ = 0;
}

bool FolderWalk::First(const char* folder, std::span<const char* const> patterns, bool subfolders) {
  uint32_t error = 0;
  if (!Begin(folder, patterns, subfolders, error)) {
    failure_ = error != 0 ? int(error) : int(ERROR_PATH_NOT_FOUND);
    return false;
  }
  const DWORD attributes = GetFileAttributesA(path_.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    failure_ = attributes == INVALID_FILE_ATTRIBUTES ? int(GetLastError()) : int(ERROR_DIRECTORY);
    path_.clear();
    return false;
  }
  std::string identity;
  if (FolderIdentity(path_, identity)) entered_.insert(identity);
  if (!Enter()) {
    const DWORD code = GetLastError();
    path_.clear();
    // A folder that was read and holds nothing is not a failure.
    failure_ = (code == ERROR_FILE_NOT_FOUND || code == ERROR_NO_MORE_FILES) ? 0 : int(code);
    return false;
  }
  return Advance();
}

bool FolderWalk::Enter() {
  const std::string pattern = path_ + "*";
  auto level = std::make_unique<Level>();
  level->find = FindFirstFileExA(pattern.c_str(), FindExInfoBasic, &level->found, FindExSearchNameMatch, nullptr, 0);
  if (level->find == INVALID_HANDLE_VALUE) return false;
  level->pending = true;
  level->length = path_.size();
  levels_.push_back(std::move(level));
  return true;
}

bool FolderWalk::Next() { return !levels_.empty() && Advance(); }

bool FolderWalk::Advance() {
  while (!levels_.empty()) {
    Level& level = *levels_.back();
    path_.resize(level.length);
    if (level.pending) {
      level.pending = false;
    } else if (!FindNextFileA(level.find, &level.found)) {
      levels_.pop_back();
      continue;
    }
    const char* name = level.found.cFileName;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    const DWORD attributes = level.found.dwFileAttributes;
    path_ += name;
    if (subfolders_ && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      // Entered once: a link or junction back up, or a second one to the same folder,
      // gives nothing again. A reparse point that cannot be told is left alone; a plain
      // folder cannot make a loop by itself.
      std::string identity;
      const bool told = FolderIdentity(path_, identity);
      const bool reparse = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
      if ((told && entered_.insert(identity).second) || (!told && !reparse)) {
        path_ += '\\';
        Enter();  // a subfolder that cannot be read is passed over
      }
      continue;
    }
    // FindFirstFile's own matching also takes 8.3 names: this program's rule decides.
    if (!Matches(name)) continue;
    nameAt_ = level.length;
    return true;
  }
  path_.clear();
  nameAt_ = rootLength_ = 0;
  return false;
}

}  // namespace quarvel
