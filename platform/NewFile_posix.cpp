#include "platform/NewFile.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/UnfinishedFiles.h"

namespace quarvel {

namespace {

int Fd(intptr_t handle) { return static_cast<int>(handle); }

// The folder part of a path ("." when it has none), for flushing the folder.
std::string FolderOf(const char* path) {
  std::string text(path);
  size_t slash = text.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return text.substr(0, slash);
}

bool SyncFolder(const char* path) {
  int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir == -1) return false;
  bool ok = ::fsync(dir) == 0;
  ::close(dir);
  return ok;
}

// Gives `from` the name `to` only when nothing is at `to`: in one step where the file
// system can (renameat2 with RENAME_NOREPLACE), else as a new hard link, which is refused
// just as well by anything at `to`, then the old name removed.
bool RenameWithoutReplacing(const char* from, const char* to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
#endif
  if (::link(from, to) != 0) return false;
  ::unlink(from);
  return true;
}

// Removes every unfinished file, then lets the signal do what it does by default.
void RemoveUnfinishedAndStop(int signal) {
  for (unfinished::Slot& slot : unfinished::g_slots)
    if (slot.state.load() == unfinished::Holding) ::unlink(slot.path);
  std::signal(signal, SIG_DFL);
  ::raise(signal);
}

}  // namespace

NewFile::~NewFile() { Discard(); }

bool NewFile::Failed() {
  error_ = errno != 0 ? uint32_t(errno) : uint32_t(EIO);
  return false;
}

bool NewFile::NameWasTaken() const { return error_ == EEXIST; }

bool NewFile::Opened(intptr_t handle, const std::string& path) {
  handle_ = handle;
  path_ = path;
  slot_ = unfinished::Claim(handle, path);
  if (care_ != NewFileCare::Private && ::flock(Fd(handle), LOCK_EX | LOCK_NB) != 0) {
    Failed();
    Discard();
    return false;
  }
  return true;
}

bool NewFile::Create(const char* path, NewFileCare care) {
  Discard();
  if (path == nullptr || *path == 0) {
    errno = ENOENT;
    return Failed();
  }
  int fd = ::open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd == -1) return Failed();
  care_ = care;
  return Opened(fd, path);
}

bool NewFile::TakePermissionsOf(const char* original) {
  struct stat st {};
  if (!IsOpen() || original == nullptr || ::stat(original, &st) != 0) return false;
  return ::fchmod(Fd(handle_), st.st_mode & 07777) == 0;
}

bool NewFile::Write(const void* data, size_t size) {
  if (!IsOpen()) return false;
  const auto* bytes = static_cast<const uint8_t*>(data);
  while (size > 0) {
    ssize_t done = ::write(Fd(handle_), bytes, size);
    if (done < 0) {
      if (errno == EINTR) continue;
      return Failed();
    }
    if (done == 0) {
      errno = ENOSPC;
      return Failed();
    }
    bytes += done;
    size -= static_cast<size_t>(done);
  }
  return true;
}

bool NewFile::Seek(uint64_t offset) {
  if (!IsOpen() || offset > uint64_t(INT64_MAX)) return false;
  return ::lseek(Fd(handle_), static_cast<off_t>(offset), SEEK_SET) != -1 || Failed();
}

uint64_t NewFile::Position() const {
  if (!IsOpen()) return UINT64_MAX;
  off_t at = ::lseek(Fd(handle_), 0, SEEK_CUR);
  return at < 0 ? UINT64_MAX : uint64_t(at);
}

bool NewFile::Flush() { return IsOpen() && (::fsync(Fd(handle_)) == 0 || Failed()); }

ReplaceResult NewFile::ReplaceInto(const char* target) {
  const bool durable = care_ == NewFileCare::Durable;
  if (!IsOpen() || (durable && !Flush()) || target == nullptr) return ReplaceResult::NotReplaced;
  if (::rename(path_.c_str(), target) != 0) {
    Failed();
    return ReplaceResult::NotReplaced;
  }
  // The file is the target now: it is closed, never removed.
  const bool flushed = !durable || SyncFolder(target);
  const int fd = Fd(handle_);
  Forget();
  ::close(fd);
  return flushed ? ReplaceResult::Replaced : ReplaceResult::NotDurable;
}

NewFile::PlaceResult NewFile::PlaceAs(const char* target) {
  const bool durable = care_ == NewFileCare::Durable;
  if (!IsOpen() || (durable && !Flush()) || target == nullptr) return PlaceResult::Failed;
  // The file is whole: whoever finds it under its name may read it at once.
  ::flock(Fd(handle_), LOCK_UN);
  if (!RenameWithoutReplacing(path_.c_str(), target)) {
    const bool taken = errno == EEXIST;
    Failed();
    ::flock(Fd(handle_), LOCK_EX | LOCK_NB);
    return taken ? PlaceResult::Taken : PlaceResult::Failed;
  }
  const int fd = Fd(handle_);
  Forget();
  const bool flushed = !durable || SyncFolder(target);
  const bool closed = ::close(fd) == 0;
  if (!flushed || !closed) error_ = uint32_t(EIO);
  return PlaceResult::Placed;
}

bool NewFile::Finish() {
  if (!IsOpen()) return false;
  if (care_ == NewFileCare::Durable && ::fsync(Fd(handle_)) != 0) {
    Failed();
    Discard();
    return false;
  }
  const int fd = Fd(handle_);
  const std::string path = path_;
  Forget();
  if (::close(fd) != 0) {
    Failed();
    ::unlink(path.c_str());
    return false;
  }
  return true;
}

void NewFile::Discard() {
  if (!IsOpen()) return;
  // Removed while still open (and held), so no other opener can pick up the unfinished
  // file, and only when the name still is this file.
  struct stat held {}, now {};
  if (::fstat(Fd(handle_), &held) == 0 && ::lstat(path_.c_str(), &now) == 0 && held.st_dev == now.st_dev &&
      held.st_ino == now.st_ino)
    ::unlink(path_.c_str());
  const int fd = Fd(handle_);
  Forget();
  ::close(fd);
}

void NewFile::RemoveUnfinishedWhenStopped() {
  struct sigaction action {};
  action.sa_handler = &RemoveUnfinishedAndStop;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction old {};
    // A signal that the process was started to ignore stays ignored.
    if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace quarvel
