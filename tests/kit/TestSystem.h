#pragma once
// What tests need of the system, on POSIX and Windows alike: fresh temporary folders,
// running a built program with its output caught, and running code under a locale.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace quarvel {

// A new, empty folder under the system's temporary folder, its name beginning with
// `prefix`; an empty path when none could be made.
std::filesystem::path MakeTempFolder(const std::string& prefix);

// A temporary folder that is removed, with everything in it, when the object goes.
class TempFolder {
public:
  explicit TempFolder(const std::string& prefix = "quarvel-test-") : path_(MakeTempFolder(prefix)) {}
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The path of `name` inside the folder, as text.
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
  std::filesystem::path path_;
};

struct ProgramRun {
  int exit = -1;  // the exit status; -1 when the program could not be run or did not exit
  bool timedOut = false;  // it was still running after the time limit and was killed
  std::string out;
  std::string err;
};

// Runs `program` with `args` (each passed as one argument, untouched), standard input
// empty, and waits for it, at most `limit`. Standard output and error are caught whole;
// with `outputTo` standard output goes to that file instead (say /dev/full).
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      std::chrono::seconds limit = std::chrono::seconds(120), const std::string& outputTo = "");

// Whether a folder can hold a named pipe (a FIFO) beside its files: POSIX systems, not
// Windows. MakeNamedPipe makes one at `path`; false where it cannot.
bool FoldersHoldNamedPipes();
bool MakeNamedPipe(const std::string& path);

// Whether any user may make a symbolic link to a folder, or to a file: POSIX systems, not
// Windows (where it takes a privilege or developer mode).
bool UsersMakeFolderLinks();
bool UsersMakeFileLinks();

// Ends this process at once with exit status `code`, as a kill would: no destructors, no
// exit handlers, no flushing; the system closes its files.
[[noreturn]] void EndProcessAbruptly(int code);

// Stops this process as an interrupt (SIGINT) or a termination request (SIGTERM) would:
// on POSIX it sends itself the signal; on Windows, which has no such signals, it sends
// Ctrl+C (for SIGINT) or Ctrl+Break to a console of its own (a console event reaches
// every process of its console) and waits for the console's handler to end it. Returns
// only when the process was not stopped.
void StopAsSignalled(int signal);

// Holds a file open as another program may while it lives: as a reader, which lets other
// readers in and keeps writers out (a shared lock on POSIX, read sharing on Windows), or
// as a writer, which keeps every other opener out (an exclusive lock, no sharing).
class FileHold {
public:
  enum Kind { Reader, Writer };
  FileHold(const std::string& path, Kind kind);
  ~FileHold();
  FileHold(const FileHold&) = delete;
  FileHold& operator=(const FileHold&) = delete;
  bool Held() const { return handle_ != -1; }

private:
  intptr_t handle_ = -1;
};

// While it lives, shortens `path` to `length` bytes before the first read through
// InputFile that reaches past offset `from`, as another program may do at any moment
// (locks are only advisory outside Windows). Deterministic: the reader's own hook does it.
class ShortenOnRead {
public:
  ShortenOnRead(const std::filesystem::path& path, uint64_t length, uint64_t from = 0);
  ~ShortenOnRead();
  ShortenOnRead(const ShortenOnRead&) = delete;
  ShortenOnRead& operator=(const ShortenOnRead&) = delete;
  bool Done() const { return done_; }

private:
  bool done_ = false;
};

// While it lives, a write that would make a file longer than `limit` bytes fails, in this
// process and in the programs it starts (on POSIX a file size limit, with SIGXFSZ
// ignored). Where the system has no such limit (Windows) it does nothing: Applies() is
// false there.
class FileSizeLimit {
public:
  explicit FileSizeLimit(uint64_t limit);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool Applies() const { return applies_; }

private:
  bool applies_ = false;
  uint64_t savedCurrent_ = 0;
  uint64_t savedMaximum_ = 0;
  void (*savedHandler_)(int) = nullptr;
};

// Runs `check` on a fresh thread while the locale named `name` ("tr_TR", "da_DK") is the
// user's locale as far as this system lets a process change it: the environment, the C
// library's and ICU's default locale on POSIX, the thread's locale on Windows.
void RunInLocale(const char* name, const std::function<void()>& check);

// The names of the entries of `folder` (files, folders and links alike).
std::set<std::string> FileNamesIn(const std::filesystem::path& folder);

}  // namespace quarvel
