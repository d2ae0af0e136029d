#include "platform/InputFile.h"

#include <windows.h>
#include <winternl.h>

#include <cstring>
#include <utility>

#include "platform/FileStatus.h"

// ntdll's read, as the Windows Driver Kit declares it (winternl.h has no declaration).
extern "C" NTSTATUS NTAPI NtReadFile(HANDLE file, HANDLE event, PIO_APC_ROUTINE routine, PVOID context,
                                     PIO_STATUS_BLOCK status, PVOID buffer, ULONG length, PLARGE_INTEGER offset,
                                     PULONG key);

namespace quarvel {

namespace {

HANDLE AsHandle(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

constexpr NTSTATUS kEndOfFile = NTSTATUS(0xC0000011L);  // STATUS_END_OF_FILE

}  // namespace

bool InputFile::Open(const char* path) { return OpenWith(path, false); }

bool InputFile::OpenForDeletion(const char* path) { return OpenWith(path, true); }

bool InputFile::Identity(FileIdentity& identity) const {
  BY_HANDLE_FILE_INFORMATION info;
  if (handle_ == -1 || !GetFileInformationByHandle(AsHandle(handle_), &info)) return false;
  identity.device = info.dwVolumeSerialNumber;
  identity.file = (uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  identity.size = (uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  identity.written = int64_t((uint64_t(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime);
  return true;
}

bool InputFile::OpenWith(const char* path, bool forDeletion) {
  Close();
  failure_ = Failure::None;
  openError_ = 0;
  if (!path) {
    Fail(Failure::System, ERROR_PATH_NOT_FOUND);
    return false;
  }
  // Read sharing: other readers may open the file meanwhile, writers and deleters may not
  // (and a file someone holds for writing cannot be opened here). A folder cannot be
  // opened this way (that would need FILE_FLAG_BACKUP_SEMANTICS). For deletion the handle
  // may delete, and shares deleting, so that it can be deleted through this very handle.
  const DWORD access = forDeletion ? GENERIC_READ | DELETE : GENERIC_READ;
  const DWORD sharing = forDeletion ? FILE_SHARE_READ | FILE_SHARE_DELETE : FILE_SHARE_READ;
  HANDLE file = CreateFileA(path, access, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    Fail(error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ? Failure::Locked : Failure::System, error);
    return false;
  }
  // One question for the kind and the length: FILE_STANDARD_INFO. (GetFileInformationByHandle
  // also asks the volume for its serial number, which under Wine takes longer than opening
  // the file.) The length cannot change while the file is open here, since no writer may
  // open it, so it is told once.
  FILE_STANDARD_INFO info;
  if (GetFileType(file) != FILE_TYPE_DISK ||
      !GetFileInformationByHandleEx(file, FileStandardInfo, &info, sizeof info) || info.Directory ||
      info.EndOfFile.QuadPart < 0) {
    const DWORD error = GetLastError();
    CloseHandle(file);
    Fail(Failure::NotRegularFile, error != ERROR_SUCCESS ? error : ERROR_ACCESS_DENIED);
    SetLastError(openError_);
    return false;
  }
  handle_ = reinterpret_cast<intptr_t>(file);
  size_ = uint64_t(info.EndOfFile.QuadPart);
  return true;
}

void InputFile::Close() {
  if (handle_ != -1) {
    CloseHandle(AsHandle(handle_));
    handle_ = -1;
  }
}

bool InputFile::IsOpen() const { return handle_ != -1; }

uint64_t InputFile::Size() const { return handle_ == -1 ? 0 : size_; }

int64_t InputFile::ReadAtOnce(uint64_t offset, uint8_t* out, size_t count) const {
  // ntdll's read of the synchronous handle, at the offset given (whatever the handle's
  // position), with neither event nor completion context: ReadFile with an OVERLAPPED
  // passes the OVERLAPPED on as a completion context, and Wine then asks its server, once
  // more for every read, whether a completion port wants to hear of it.
  IO_STATUS_BLOCK status = {};
  LARGE_INTEGER at;
  at.QuadPart = LONGLONG(offset);
  const ULONG ask = count > 0x40000000u ? 0x40000000u : ULONG(count);
  const NTSTATUS result = NtReadFile(AsHandle(handle_), nullptr, nullptr, nullptr, &status, out, ask, &at, nullptr);
  if (result == kEndOfFile) return 0;
  if (result < 0) {
    SetLastError(RtlNtStatusToDosError(result));
    return -1;
  }
  return int64_t(status.Information);
}

}  // namespace quarvel
