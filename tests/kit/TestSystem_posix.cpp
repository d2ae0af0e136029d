#include "kit/TestSystem.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <unicode/uloc.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <thread>

namespace quarvel {

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      std::chrono::seconds limit, const std::string& outputTo) {
  ProgramRun run;
  TempFolder streams("quarvel-run-");
  if (streams.Path().empty()) return run;
  const std::string outPath = outputTo.empty() ? streams / "out" : outputTo, errPath = streams / "err";
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(127);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  pid_t done = 0;
  const auto end = std::chrono::steady_clock::now() + limit;
  while (child > 0 && done == 0) {
    done = waitpid(child, &status, WNOHANG);
    if (done != 0) break;
    if (std::chrono::steady_clock::now() >= end) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      run.timedOut = true;
      break;
    }
    usleep(2000);
  }
  if (done == child && WIFEXITED(status)) run.exit = WEXITSTATUS(status);
  if (outputTo.empty()) run.out = ReadText(outPath);
  run.err = ReadText(errPath);
  return run;
}

bool FoldersHoldNamedPipes() { return true; }

bool UsersMakeFolderLinks() { return true; }

bool UsersMakeFileLinks() { return true; }

void EndProcessAbruptly(int code) { _exit(code); }

void StopAsSignalled(int signal) { ::raise(signal); }

bool MakeNamedPipe(const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; }

FileHold::FileHold(const std::string& path, Kind kind) {
  const int fd = open(path.c_str(), (kind == Writer ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) return;
  if (flock(fd, (kind == Writer ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
    close(fd);
    return;
  }
  handle_ = fd;
}

FileHold::~FileHold() {
  if (handle_ != -1) close(int(handle_));
}

namespace {

// Sets LANG, LC_ALL, the C locale and ICU's default locale for its lifetime.
class ScopedLocale {
public:
  explicit ScopedLocale(const char* name) {
    Save("LANG", lang_);
    Save("LC_ALL", lcAll_);
    cLocale_ = std::setlocale(LC_ALL, nullptr);
    icuLocale_ = uloc_getDefault();
    const std::string posixName = std::string(name) + ".UTF-8";
    setenv("LANG", posixName.c_str(), 1);
    setenv("LC_ALL", posixName.c_str(), 1);
    std::setlocale(LC_ALL, "");  // may fail where the locale is not installed; ICU's is set below
    UErrorCode status = U_ZERO_ERROR;
    uloc_setDefault(name, &status);
  }
  ~ScopedLocale() {
    Restore("LANG", lang_);
    Restore("LC_ALL", lcAll_);
    std::setlocale(LC_ALL, cLocale_.c_str());
    UErrorCode status = U_ZERO_ERROR;
    uloc_setDefault(icuLocale_.c_str(), &status);
  }

private:
  static void Save(const char* variable, std::optional<std::string>& into) {
    if (const char* value = std::getenv(variable)) into = value;
  }
  static void Restore(const char* variable, const std::optional<std::string>& value) {
    if (value) setenv(variable, value->c_str(), 1);
    else unsetenv(variable);
  }
  std::optional<std::string> lang_, lcAll_;
  std::string cLocale_, icuLocale_;
};

}  // namespace

void RunInLocale(const char* name, const std::function<void()>& check) {
  ScopedLocale scoped(name);
  std::thread thread(check);
  thread.join();
}

FileSizeLimit::FileSizeLimit(uint64_t limit) {
  rlimit saved{};
  if (getrlimit(RLIMIT_FSIZE, &saved) != 0) return;
  savedCurrent_ = saved.rlim_cur;
  savedMaximum_ = saved.rlim_max;
  savedHandler_ = signal(SIGXFSZ, SIG_IGN);
  rlimit lower = saved;
  lower.rlim_cur = rlim_t(limit);
  applies_ = setrlimit(RLIMIT_FSIZE, &lower) == 0;
  if (!applies_) signal(SIGXFSZ, savedHandler_);
}

FileSizeLimit::~FileSizeLimit() {
  if (!applies_) return;
  rlimit saved{rlim_t(savedCurrent_), rlim_t(savedMaximum_)};
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, savedHandler_);
}

}  // namespace quarvel
