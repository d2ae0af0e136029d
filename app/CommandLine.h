#pragma once
// The command line: splitting one command-line text into arguments, the four options
// (language, nogrid, noverify, custom) that set fields of AppSettings for one run, and the
// folder to check at once.
#include <cstddef>
#include <string>
#include <vector>

namespace quarvel {

// One command-line text split into arguments by the Windows rules: blanks and tabs
// separate arguments outside double quotes; a quote toggles quoting and is not copied;
// inside quotes two quotes in a row give one literal quote (and end the quoted part);
// 2N backslashes before a quote give N backslashes and a quote mark, 2N+1 give N
// backslashes and a literal quote; other backslashes are plain characters. A text that
// begins with a quote starts inside a quoted part; blanks at the very start give an
// empty first argument; blanks at the end give no extra argument.
//
// The object owns the arguments; Parse replaces what an earlier Parse held.
class CCommandLine {
public:
  enum class Error { None, InvalidParameter, OutOfMemory };

  CCommandLine() = default;
  CCommandLine(const CCommandLine&) = delete;
  CCommandLine& operator=(const CCommandLine&) = delete;

  // Splits `text` and returns the number of arguments. A null text is refused: zero
  // arguments and Error::InvalidParameter. When memory runs out: zero arguments and
  // Error::OutOfMemory. An empty text gives zero arguments and no error.
  int Parse(const char* text);

  int Count() const { return static_cast<int>(arguments_.size()); }
  // Argument i (0 <= i < Count()), zero-terminated; null outside that range.
  const char* operator[](int i) const;
  Error LastError() const { return error_; }

private:
  std::vector<char> buffer_;       // every argument, each followed by a zero byte
  std::vector<const char*> arguments_;  // pointers into buffer_
  Error error_ = Error::None;
};

// A whole command line as Windows hands it to a program (GetCommandLine): the program's
// name, then its arguments. The name has a rule of its own: it runs to the first blank or
// tab outside double quotes; each quote toggles quoting and is no part of the name, and a
// backslash is a plain character. Returns the rest of the text after the name and the
// blanks and tabs that follow it; null for a null text.
const char* SkipProgramName(const char* commandLine);

// The arguments of a whole command line in the form a main takes them: argv[0] is the
// program's name (SkipProgramName's rule, without its quotes), the rest are the
// arguments after it as CCommandLine splits them. argv[Count()] is null.
class CProgramArguments {
public:
  explicit CProgramArguments(const char* commandLine);
  CProgramArguments(const CProgramArguments&) = delete;
  CProgramArguments& operator=(const CProgramArguments&) = delete;

  int Count() const { return static_cast<int>(argv_.size()) - 1; }
  const char* const* Argv() const { return argv_.data(); }

private:
  std::string program_;
  CCommandLine rest_;
  std::vector<const char*> argv_;
};
// The characters that begin an option. On Windows both '-' and '/' do, as is the custom
// there. On POSIX systems only '-' does: every absolute path begins with '/', and a path
// such as /custom_objects must never switch an option on.
enum class OptionSigns { DashOrSlash, DashOnly };
#ifdef _WIN32
constexpr OptionSigns kSystemOptionSigns = OptionSigns::DashOrSlash;
#else
constexpr OptionSigns kSystemOptionSigns = OptionSigns::DashOnly;
#endif

// Whether `argument` is an option under `signs`: it begins with one of their characters.
bool IsOptionArgument(const char* argument, OptionSigns signs = kSystemOptionSigns);

// Applies every option found in a raw command-line text (as the system hands it to the
// program, without the program's name) to AppSettings. An argument is an option when it
// begins with an option sign; all leading '-' and '/' are skipped and the rest is
// compared with ComparePrefix against "language", "nogrid", "noverify" and "custom" in
// that order (the first equal one wins, so abbreviations work). The value of "language"
// is the text after the last ':' or, without one, after the last '='; base 16 when it
// compares equal to "0x" (strtol rules), clamped to 32 bits; no value gives 0. Later
// options override earlier ones; anything else is ignored. Always returns true.
bool ParseOptions(const char* commandLine, OptionSigns signs = kSystemOptionSigns);

// The same for arguments that arrive one by one (argc/argv of main elsewhere than on
// Windows): each argument is taken as it stands, never split again. argv[0] is the
// program itself and is skipped; null entries are ignored. Always returns true.
bool ParseOptions(int argc, const char* const* argv, OptionSigns signs = kSystemOptionSigns);

// Applies one argument (the work of ParseOptions for each argument).
void ApplyOption(const char* argument, OptionSigns signs = kSystemOptionSigns);

// The folder the window program is asked to check at once: the last argument after
// argv[0] that is not an option and not empty, made absolute where the result fits a path
// buffer: as the system resolves it (ResolvePath), or by the text alone (FullPathName)
// where its folder cannot be resolved; empty when there is none. The system's 8-bit text.
std::string FolderArgument(int argc, const char* const* argv, OptionSigns signs = kSystemOptionSigns);

}  // namespace quarvel
