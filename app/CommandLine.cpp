#include "app/CommandLine.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "app/AppSettings.h"
#include "platform/FolderSearch.h"
#include "text/NumberText.h"
#include "text/Utility.h"

namespace quarvel {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Walks `text` by the splitting rules and reports to `sink`: Begin() when an argument
// starts, Put(c) for each of its characters, End() when it ends. Run once to measure and
// once to fill, so both passes agree by construction.
template <class Sink>
void Split(const char* text, Sink& sink) {
  const char* p = text;
  if (*p == '\0') return;
  bool quoted = false;
  if (*p == '"') {
    quoted = true;
    ++p;
  }
  sink.Begin();
  while (*p != '\0') {
    char c = *p;
    if (!quoted && IsBlank(c)) {
      sink.End();
      while (IsBlank(*p)) ++p;
      if (*p == '\0') return;
      sink.Begin();
      continue;
    }
    if (c == '\\') {
      size_t run = 0;
      while (p[run] == '\\') ++run;
      if (p[run] != '"') {
        for (size_t i = 0; i < run; ++i) sink.Put('\\');
        p += run;
        continue;
      }
      for (size_t i = 0; i < run / 2; ++i) sink.Put('\\');
      p += run;
      if (run % 2 == 1) {
        sink.Put('"');
        ++p;
        continue;
      }
      c = '"';  // an even run: the quote that follows is a quote mark
    }
    if (c == '"') {
      if (quoted && p[1] == '"') {
        sink.Put('"');
        p += 2;
      } else {
        ++p;
      }
      quoted = !quoted;
      continue;
    }
    sink.Put(c);
    ++p;
  }
  sink.End();
}

struct MeasureSink {
  size_t arguments = 0;
  size_t bytes = 0;
  void Begin() { ++arguments; }
  void Put(char) { ++bytes; }
  void End() { ++bytes; }
};

struct FillSink {
  char* out;
  const char** next;
  void Begin() { *next++ = out; }
  void Put(char c) { *out++ = c; }
  void End() { *out++ = '\0'; }
};

// The number of a language value: base 16 when the value compares equal to "0x" (which
// an empty value or a lone "0" also does), else base 10, by strtol's rules.
int32_t LanguageNumber(const char* value) {
  if (value == nullptr) return 0;
  const int base = ComparePrefix(value, "0x") == 2 ? 16 : 10;
  return ClampToInt32(ReadNumber(value, base).value);
}

}  // namespace

int CCommandLine::Parse(const char* text) {
  buffer_.clear();
  arguments_.clear();
  error_ = Error::None;
  if (text == nullptr) {
    error_ = Error::InvalidParameter;
    return 0;
  }
  MeasureSink measure;
  Split(text, measure);
  try {
    std::vector<char> buffer(measure.bytes, '\0');
    std::vector<const char*> arguments(measure.arguments, nullptr);
    FillSink fill{buffer.data(), arguments.data()};
    Split(text, fill);
    buffer_.swap(buffer);
    arguments_.swap(arguments);
  } catch (const std::bad_alloc&) {
    error_ = Error::OutOfMemory;
    return 0;
  }
  return Count();
}

const char* CCommandLine::operator[](int i) const {
  if (i < 0 || i >= Count()) return nullptr;
  return arguments_[static_cast<size_t>(i)];
}

namespace {

// The program's name at the start of a whole command line: quotes toggle a quoted part
// and are not part of it, a blank or tab outside one ends it; backslashes are plain.
// Returns where the name ends; the name's characters go to `name` when it is given.
const char* ProgramNameEnd(const char* p, std::string* name) {
  bool quoted = false;
  for (; *p != '\0' && (quoted || !IsBlank(*p)); ++p) {
    if (*p == '"') {
      quoted = !quoted;
    } else if (name != nullptr) {
      *name += *p;
    }
  }
  return p;
}

}  // namespace

const char* SkipProgramName(const char* commandLine) {
  if (commandLine == nullptr) return nullptr;
  const char* p = ProgramNameEnd(commandLine, nullptr);
  while (IsBlank(*p)) ++p;
  return p;
}

CProgramArguments::CProgramArguments(const char* commandLine) {
  const char* p = ProgramNameEnd(commandLine != nullptr ? commandLine : "", &program_);
  while (IsBlank(*p)) ++p;
  rest_.Parse(p);
  argv_.push_back(program_.c_str());
  for (int i = 0; i < rest_.Count(); ++i) argv_.push_back(rest_[i]);
  argv_.push_back(nullptr);
}

bool IsOptionArgument(const char* argument, OptionSigns signs) {
  if (argument == nullptr) return false;
  return argument[0] == '-' || (argument[0] == '/' && signs == OptionSigns::DashOrSlash);
}

void ApplyOption(const char* argument, OptionSigns signs) {
  if (!IsOptionArgument(argument, signs)) return;
  const char* option = argument;
  while (*option == '-' || *option == '/') ++option;

  // The separator and value stay part of the option text for the comparison.
  const char* value = std::strrchr(option, ':');
  if (value == nullptr) value = std::strrchr(option, '=');
  if (value != nullptr) ++value;

  enum { Language, NoGrid, NoVerify, Custom, None };
  static constexpr const char* kNames[] = {"language", "nogrid", "noverify", "custom"};
  int which = None;
  for (int i = 0; i < None; ++i) {
    if (ComparePrefix(option, kNames[i]) == 2) {
      which = i;
      break;
    }
  }
  switch (which) {
    case Language: AppSettings.language = LanguageNumber(value); break;
    case NoGrid: AppSettings.grid = false; break;
    case NoVerify: AppSettings.verify = false; break;
    case Custom: AppSettings.custom = true; break;
    default: break;
  }
}

bool ParseOptions(const char* commandLine, OptionSigns signs) {
  CCommandLine arguments;
  const int count = arguments.Parse(commandLine);
  for (int i = 0; i < count; ++i) ApplyOption(arguments[i], signs);
  return true;
}

bool ParseOptions(int argc, const char* const* argv, OptionSigns signs) {
  if (argv == nullptr) return true;
  for (int i = 1; i < argc; ++i) ApplyOption(argv[i], signs);
  return true;
}

std::string FolderArgument(int argc, const char* const* argv, OptionSigns signs) {
  const char* folder = nullptr;
  for (int i = 1; argv != nullptr && i < argc; ++i) {
    if (argv[i] != nullptr && argv[i][0] != '\0' && !IsOptionArgument(argv[i], signs)) folder = argv[i];
  }
  if (folder == nullptr) return {};
  // The folder is remembered for the next start, which may run in another working folder,
  // and named as the scan will open it (DIR/link/.. as the system follows it).
  std::string resolved;
  uint32_t ignored = 0;
  if (ResolvePath(folder, resolved, ignored) && resolved.size() < kMaxPath) return resolved;
  char full[kMaxPath];
  return FullPathName(folder, full, sizeof full) ? std::string(full) : std::string(folder);
}

}  // namespace quarvel
