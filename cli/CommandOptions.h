#pragma once
// The options of quarvel-cli's commands, each described once in a table that drives the
// parsing of the arguments, the help text and the usage line alike.
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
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

// What a command says of itself besides its options.
struct CommandText {
  const char* name;      // "clone"
  const char* operands;  // "FILE NEWNAME": the names of its operands, "..." after one that repeats
  std::string about;     // the help's paragraphs before the options, each line ending in '\n'
  std::string notes;     // the help's paragraphs after the options, its exit status last
};

// "clone [--custom] FILE NEWNAME": the command's line in the usage texts.
std::string CommandSynopsis(const CommandText& text, const std::vector<CommandOption>& table);

// The command's --help: "Usage: quarvel-cli " and its synopsis, what it does, its
// options (the table's, then -h, --help), and the notes.
std::string CommandHelp(const CommandText& text, const std::vector<CommandOption>& table);

// Reads the arguments that follow the command's name by `table` (with -h, --help added)
// into `operands`, as many as `text.operands` names. Nothing when the command is to run;
// otherwise its exit status: after --help (given before anything wrong), 0 once the help
// is written to `out` (2 when it cannot be); after a usage error, 2 once the error, the
// usage line and a pointer to --help are on `err`.
std::optional<int> ReadCommandArguments(const CommandText& text, const std::vector<CommandOption>& table,
                                        const std::vector<std::string>& args, std::vector<std::string>& operands,
                                        std::ostream& out, std::ostream& err);

// --language N (ParseLanguage) into `language`, with its help text.
CommandOption LanguageOption(int32_t& language, const char* help);

// A language number as the command line takes it: decimal, or hexadecimal after "0x" or
// "0X", with an optional sign, the whole text a number within the signed 32-bit range.
bool ParseLanguage(const std::string& text, int32_t& value);

}  // namespace quarvel
