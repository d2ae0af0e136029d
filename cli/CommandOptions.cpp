#include "cli/CommandOptions.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <string_view>

#include "cli/CommandOutput.h"
#include "text/NumberText.h"

namespace quarvel {

namespace {

const CommandOption* Find(const std::vector<CommandOption>& table, const std::string& name) {
  for (const CommandOption& option : table)
    if (name == option.name || (option.shortName && name == option.shortName)) return &option;
  return nullptr;
}

// "-h, --help" or "--language N".
std::string Names(const CommandOption& option) {
  std::string names = option.shortName ? std::string(option.shortName) + ", " + option.name : option.name;
  if (option.value) names += std::string(" ") + option.value;
  return names;
}

// The option every command has: -h, --help sets `help`.
CommandOption HelpOption(bool& help) {
  return {"--help", "-h", nullptr, "show this text", [&help](const std::string&, std::string&) {
            help = true;
            return true;
          }};
}

std::vector<CommandOption> WithHelp(std::vector<CommandOption> table, bool& help) {
  table.push_back(HelpOption(help));
  return table;
}

// The operands' names without "...", and whether the last one repeats.
std::vector<std::string> OperandNames(const char* operands, bool& repeats) {
  std::vector<std::string> names;
  std::string_view rest = operands;
  while (!rest.empty()) {
    const size_t blank = rest.find(' ');
    names.emplace_back(rest.substr(0, blank));
    rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
  }
  repeats = !names.empty() && names.back().ends_with("...");
  if (repeats) names.back().resize(names.back().size() - 3);
  return names;
}

// Empty when `operands` are as many as the command takes, else what is wrong.
std::string OperandsProblem(const CommandText& text, const std::vector<std::string>& operands) {
  bool repeats = false;
  const std::vector<std::string> names = OperandNames(text.operands, repeats);
  if (operands.size() < names.size()) return "no " + names[operands.size()] + " given";
  if (operands.size() > names.size() && !repeats) return "unexpected argument \"" + operands[names.size()] + "\"";
  return {};
}

}  // namespace

bool ParseCommandLine(const std::vector<CommandOption>& table, const std::vector<std::string>& args,
                      std::vector<std::string>& operands, std::string& error) {
  std::vector<const CommandOption*> given;
  bool optionsEnd = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnd || arg.empty() || arg[0] != '-' || arg == "-") {
      operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnd = true;
      continue;
    }
    // "--name value" or "--name=value" for the options that take a value.
    std::string name = arg, value;
    bool hasValue = false;
    if (const size_t eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      hasValue = true;
    }
    const CommandOption* option = Find(table, name);
    if (option == nullptr) {
      error = "unknown option " + name;
      return false;
    }
    if (!option->value && hasValue) {
      error = "option " + name + " takes no value";
      return false;
    }
    if (option->value && !hasValue) {
      if (i + 1 >= args.size()) {
        error = "option " + name + " needs a value";
        return false;
      }
      value = args[++i];
    }
    if (!option->take(value, error)) return false;
    given.push_back(option);
  }
  for (const CommandOption& option : table) {
    if (option.required && std::find(given.begin(), given.end(), &option) == given.end()) {
      error = std::string("option ") + option.name + " is needed";
      return false;
    }
  }
  return true;
}

std::string OptionsHelp(const std::vector<CommandOption>& table) {
  size_t width = 0;
  for (const CommandOption& option : table) width = std::max(width, Names(option).size());
  const std::string indent(2 + width + 2, ' ');
  std::string text;
  for (const CommandOption& option : table) {
    const std::string names = Names(option);
    text += "  " + names + std::string(width - names.size() + 2, ' ');
    for (const char* c = option.help; *c; ++c) {
      text += *c;
      if (*c == '\n') text += indent;
    }
    text += '\n';
  }
  return text;
}

std::string OptionsSynopsis(const std::vector<CommandOption>& table) {
  std::string text;
  for (const CommandOption& option : table) {
    std::string item = option.name;
    if (option.value) item += std::string(" ") + option.value;
    text += (text.empty() ? "" : " ") + (option.required ? item : "[" + item + "]");
  }
  return text;
}

std::string CommandSynopsis(const CommandText& text, const std::vector<CommandOption>& table) {
  const std::string options = OptionsSynopsis(table);
  return std::string(text.name) + (options.empty() ? "" : " ") + options + " " + text.operands;
}

std::string CommandHelp(const CommandText& text, const std::vector<CommandOption>& table) {
  bool unused = false;
  return "Usage: quarvel-cli " + CommandSynopsis(text, table) + "\n\n" + text.about + "\nOptions:\n" +
         OptionsHelp(WithHelp(table, unused)) + "\n" + text.notes;
}

std::optional<int> ReadCommandArguments(const CommandText& text, const std::vector<CommandOption>& table,
                                        const std::vector<std::string>& args, std::vector<std::string>& operands,
                                        std::ostream& out, std::ostream& err) {
  bool help = false;
  std::string error;
  const bool parsed = ParseCommandLine(WithHelp(table, help), args, operands, error);
  // --help before anything wrong (or with a required option missing) shows the help.
  if (help) return WriteWhole(out, CommandHelp(text, table)) ? 0 : 2;
  if (parsed) {
    error = OperandsProblem(text, operands);
    if (error.empty()) return std::nullopt;
  }
  ReportProblem(err, text.name, error);
  err << "usage: quarvel-cli " << CommandSynopsis(text, table) << "\n"
      << "quarvel-cli " << text.name << " --help explains it.\n";
  return 2;
}

CommandOption LanguageOption(int32_t& language, const char* help) {
  return {"--language", nullptr, "N", help, [&language](const std::string& value, std::string& error) {
            if (ParseLanguage(value, language)) return true;
            error = "--language needs a number (decimal, or hexadecimal as 0x...), not \"" + value + "\"";
            return false;
          }};
}

bool ParseLanguage(const std::string& text, int32_t& value) {
  const char* begin = text.c_str();
  const char* digits = begin + ((*begin == '-' || *begin == '+') ? 1 : 0);
  const int base = (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) ? 16 : 10;
  if (base == 16 && !std::isxdigit(uint8_t(digits[2]))) return false;
  if (!std::isdigit(uint8_t(digits[0]))) return false;  // no blanks, no empty text
  const NumberText number = ReadNumber(begin, base);
  if (number.outOfRange || *number.end != '\0') return false;
  if (number.value < INT32_MIN || number.value > INT32_MAX) return false;
  value = int32_t(number.value);
  return true;
}

}  // namespace quarvel
