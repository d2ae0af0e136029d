#include "platform/NewFile.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "platform/UnfinishedFiles.h"

namespace quarvel {

namespace {

HANDLE AsHandle(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Marks the file of `handle` for deletion: it goes when the handle is closed, and it is
// exactly the file that was opened, whatever took its name meanwhile.
bool DeleteOnClose(HANDLE handle) {
  FILE_DISPOSITION_INFO disposition{TRUE};
  return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition) != FALSE;
}

std::wstring Widened(const char* text) {
  const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (length <= 0) return {};
  std::wstring out(size_t(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text, -1, out.data(), length);
  out.resize(size_t(length - 1));
  return out;
}

// Renames the open file to `target` through its own handle, replacing what is there or
// not, so that no other opener can come between.
bool RenameHeld(HANDLE handle, const char* target, bool replace) {
  wchar_t full[MAX_PATH];
  const std::wstring wide = Widened(target);
  if (wide.empty()) return false;
  const DWORD length = GetFullPathNameW(wide.c_str(), MAX_PATH, full, nullptr);
  if (length == 0 || length >= MAX_PATH) return false;
  std::vector<uint8_t> storage(sizeof(FILE_RENAME_INFO) + sizeof(wchar_t) * (length + 1));
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(storage.data());
  rename->ReplaceIfExists = replace ? TRUE : FALSE;
  rename->RootDirectory = nullptr;
  rename->FileNameLength = DWORD(length * sizeof(wchar_t));
  std::memcpy(rename->FileName, full, sizeof(wchar_t) * (length + 1));
  return SetFileInformationByHandle(handle, FileRenameInfo, rename, DWORD(storage.size())) != FALSE;
}

// Marks every unfinished file for deletion through its handle (handles serve any thread);
// the files go when the process ends, which the next handler, the default one, does.
BOOL WINAPI RemoveUnfinishedAndStop(DWORD) {
  for (unfinished::Slot& slot : unfinished::g_slots)
    if (slot.state.load() == unfinished::Holding) DeleteOnClose(AsHandle(slot.handle));
  return FALSE;
}

}  // namespace

NewFile::~NewFile() { Discard(); }

bool NewFile::NameWasTaken() const { return error_ == ERROR_FILE_EXISTS || error_ == ERROR_ALREADY_EXISTS; }

bool NewFile::Opened(intptr_t handle, const std::string& path) {
  handle_ = handle;
  path_ = path;
  slot_ = unfinished::Claim(handle, path);
  return true;
}

bool NewFile::Failed() {
  const DWORD error = GetLastError();
  error_ = error != ERROR_SUCCESS ? error : ERROR_WRITE_FAULT;
  return false;
}

bool NewFile::Create(const char* path, NewFileCare care) {
  Discard();
  if (path == nullptr || *path == 0) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return Failed();
  }
  // CREATE_NEW refuses anything already at the path; share mode 0 keeps every other
  // opener out while the file is written (whatever `care` says: it costs nothing here).
  // DELETE access lets the file be removed or renamed through this handle.
  HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Failed();
  care_ = care;
  return Opened(reinterpret_cast<intptr_t>(file), path);
}

bool NewFile::TakePermissionsOf(const char* original) {
  // Windows keeps the permissions in the folder's inherited access list, which the new
  // file beside the original already has; what is carried over are the attributes
  // (hidden, system, archive), without read-only.
  if (!IsOpen() || original == nullptr) return false;
  const DWORD attributes = GetFileAttributesA(original);
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  FILE_BASIC_INFO basic{};
  if (!GetFileInformationByHandleEx(AsHandle(handle_), FileBasicInfo, &basic, sizeof basic)) return false;
  constexpr DWORD kCarried = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                             FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  basic.FileAttributes = (attributes & kCarried) != 0 ? (attributes & kCarried) : FILE_ATTRIBUTE_NORMAL;
  return SetFileInformationByHandle(AsHandle(handle_), FileBasicInfo, &basic, sizeof basic) != FALSE;
}

bool NewFile::Write(const void* data, size_t size) {
  if (!IsOpen()) return false;
  const auto* bytes = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const DWORD ask = size > 0x40000000u ? 0x40000000u : DWORD(size);
    DWORD done = 0;
    if (!WriteFile(AsHandle(handle_), bytes, ask, &done, nullptr) || done == 0) return Failed();
    bytes += done;
    size -= done;
  }
  return true;
}

bool NewFile::Seek(uint64_t offset) {
  if (!IsOpen() || offset > uint64_t(INT64_MAX)) return false;
  LARGE_INTEGER to;
  to.QuadPart = LONGLONG(offset);
  return SetFilePointerEx(AsHandle(handle_), to, nullptr, FILE_BEGIN) != FALSE || Failed();
}

uint64_t NewFile::Position() const {
  if (!IsOpen()) return UINT64_MAX;
  LARGE_INTEGER zero{}, at{};
  if (!SetFilePointerEx(AsHandle(handle_), zero, &at, FILE_CURRENT) || at.QuadPart < 0) return UINT64_MAX;
  return uint64_t(at.QuadPart);
}

bool NewFile::Flush() { return IsOpen() && (FlushFileBuffers(AsHandle(handle_)) != FALSE || Failed()); }

ReplaceResult NewFile::ReplaceInto(const char* target) {
  if (!IsOpen() || (care_ == NewFileCare::Durable && !Flush()) || target == nullptr) return ReplaceResult::NotReplaced;
  if (!RenameHeld(AsHandle(handle_), target, true)) {
    Failed();
    return ReplaceResult::NotReplaced;
  }
  // The file is the target now: it is closed, never removed. The rename was written
  // with the file's own metadata; there is no folder to flush on Windows.
  HANDLE file = AsHandle(handle_);
  Forget();
  CloseHandle(file);
  return ReplaceResult::Replaced;
}

NewFile::PlaceResult NewFile::PlaceAs(const char* target) {
  if (!IsOpen() || (care_ == NewFileCare::Durable && !Flush()) || target == nullptr) return PlaceResult::Failed;
  // A rename that may not replace is refused by anything at the target, a link included.
  if (!RenameHeld(AsHandle(handle_), target, false)) {
    Failed();
    const bool taken = NameWasTaken() || GetFileAttributesA(target) != INVALID_FILE_ATTRIBUTES;
    return taken ? PlaceResult::Taken : PlaceResult::Failed;
  }
  HANDLE file = AsHandle(handle_);
  Forget();
  CloseHandle(file);
  return PlaceResult::Placed;
}

bool NewFile::Finish() {
  if (!IsOpen()) return false;
  if (care_ == NewFileCare::Durable && !FlushFileBuffers(AsHandle(handle_))) {
    Failed();
    Discard();
    return false;
  }
  HANDLE file = AsHandle(handle_);
  const std::string path = path_;
  Forget();
  const bool closed = CloseHandle(file) != FALSE;
  if (!closed) {
    Failed();
    DeleteFileA(path.c_str());
  }
  return closed;
}

void NewFile::Discard() {
  if (!IsOpen()) return;
  // Removed while still held, so no other opener can pick up the unfinished file.
  HANDLE file = AsHandle(handle_);
  const std::string path = path_;
  Forget();
  if (!DeleteOnClose(file)) {
    CloseHandle(file);
    DeleteFileA(path.c_str());
  } else {
    CloseHandle(file);
  }
}

void NewFile::RemoveUnfinishedWhenStopped() {
  // Windows has no file size signal: a write past a quota fails as a write.
  SetConsoleCtrlHandler(&RemoveUnfinishedAndStop, TRUE);
}

}  // namespace quarvel
