#include "kit/TestSystem.h"

#include <windows.h>

#include <csignal>
#include <fstream>
#include <thread>

namespace quarvel {

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// One argument quoted so that the program's start-up code splits it back out unchanged:
// quotes around it, backslashes doubled where a quote follows them, quotes escaped.
void AppendQuoted(std::string& line, const std::string& arg) {
  line += '"';
  size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    line.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, '\\');
  line += '"';
}

HANDLE Inheritable(const std::string& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      std::chrono::seconds limit, const std::string& outputTo) {
  ProgramRun run;
  TempFolder streams("quarvel-run-");
  if (streams.Path().empty()) return run;
  const std::string outPath = outputTo.empty() ? streams / "out" : outputTo, errPath = streams / "err";
  std::string startFailure;
  {
    std::string line;
    AppendQuoted(line, program);
    for (const std::string& arg : args) {
      line += ' ';
      AppendQuoted(line, arg);
    }
    HANDLE in = Inheritable("NUL", GENERIC_READ, OPEN_EXISTING);
    HANDLE out = Inheritable(outPath, GENERIC_WRITE, CREATE_ALWAYS);
    HANDLE err = Inheritable(errPath, GENERIC_WRITE, CREATE_ALWAYS);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    bool started = false;
    DWORD startError = 0;
    if (in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE) {
      // Under Wine on a loaded machine a start now and then fails at once; a second or
      // third try starts it.
      for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        if (attempt > 0) Sleep(200);
        started = CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                 &startup, &process) != FALSE;
        if (!started) startError = GetLastError();
      }
    } else {
      startError = GetLastError();
    }
    if (!started) startFailure = "could not start " + program + ": error " + std::to_string(startError);
    if (started) {
      DWORD code = 0;
      const DWORD waited = WaitForSingleObject(process.hProcess, DWORD(limit.count() * 1000));
      if (waited == WAIT_OBJECT_0 && GetExitCodeProcess(process.hProcess, &code)) {
        run.exit = int(code);
      } else {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, INFINITE);
        run.timedOut = true;
      }
      CloseHandle(process.hThread);
      CloseHandle(process.hProcess);
    }
    for (HANDLE h : {in, out, err})
      if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  if (outputTo.empty()) run.out = ReadText(outPath);
  run.err = ReadText(errPath) + startFailure;
  return run;
}

bool FoldersHoldNamedPipes() { return false; }

bool UsersMakeFolderLinks() { return false; }

bool UsersMakeFileLinks() { return false; }

void StopAsSignalled(int signal) {
  FreeConsole();
  if (!AllocConsole()) return;
  SetConsoleCtrlHandler(nullptr, FALSE);  // Ctrl+C is not ignored
  GenerateConsoleCtrlEvent(signal == SIGINT ? CTRL_C_EVENT : CTRL_BREAK_EVENT, 0);
  Sleep(20000);
}

void EndProcessAbruptly(int code) {
  TerminateProcess(GetCurrentProcess(), UINT(code));
  ExitProcess(UINT(code));  // not reached
}

bool MakeNamedPipe(const std::string&) { return false; }

FileHold::FileHold(const std::string& path, Kind kind) {
  HANDLE file = CreateFileA(path.c_str(), kind == Writer ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ,
                            kind == Writer ? 0 : FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file != INVALID_HANDLE_VALUE) handle_ = reinterpret_cast<intptr_t>(file);
}

FileHold::~FileHold() {
  if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

void RunInLocale(const char* name, const std::function<void()>& check) {
  std::wstring localeName;
  for (const char* c = name; *c; ++c) localeName.push_back(*c == '_' ? L'-' : wchar_t(*c));
  const LCID locale = LocaleNameToLCID(localeName.c_str(), 0);
  std::thread thread([&] {
    if (locale != 0) SetThreadLocale(locale);
    check();
  });
  thread.join();
}

FileSizeLimit::FileSizeLimit(uint64_t) {}  // Windows has no file size limit for a process
FileSizeLimit::~FileSizeLimit() = default;

}  // namespace quarvel
