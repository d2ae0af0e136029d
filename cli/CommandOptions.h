#pragma once
// The options of quarvel-cli's commands, each described once in a table that drives both
// the parsing of the arguments and the help text.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quarvel {

struct CommandOption {
  const char* name;       // "--language"
  const char* shortName;  // "-h", or null
  const char* value;      // the value's name in the help ("N"), or null for an option without one
  const char* help;       // the help text; '\n' begins a further line
  // Takes the option (and its value, "" for an option without one). False, with `error`
  // set to one line, when the value is not one the option takes.
  std::function<bool(const std::string& value, std::string& error)> take;
  bool required = false;  // the command needs it (shown without brackets in the synopsis)
};

// Reads `args` by `table`: "--name value", "--name=value" or a short name; "--" ends the
// options; "-" and every argument that does not begin with '-' is an operand. False on a
// usage error (an unknown option, a value missing or where none is taken, a value the
// option refuses, a required option missing); `error` then says what is wrong in one line.
bool ParseCommandLine(const std::vector<CommandOption>& table, const std::vector<std::string>& args,
                      std::vector<std::string>& operands, std::string& error);

// The options' lines of a help text: the names and value, then the help, aligned.
std::string OptionsHelp(const std::vector<CommandOption>& table);

// "[--language N] [--custom] --out DIR" and so on, for the usage line.
std::string OptionsSynopsis(const std::vector<CommandOption>& table);

// The option every command has: -h, --help sets `help`.
CommandOption HelpOption(bool& help);
// --language N (ParseLanguage) into `language`, with its help text.
CommandOption LanguageOption(int32_t& language, const char* help);

// A language number as the command line takes it: decimal, or hexadecimal after "0x" or
// "0X", with an optional sign, the whole text a number within the signed 32-bit range.
bool ParseLanguage(const std::string& text, int32_t& value);

}  // namespace quarvel
