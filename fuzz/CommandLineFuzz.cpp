// The command-line splitter and the option parser on any text (up to its first zero
// byte). The arguments, quoted again by the splitting rules and joined with blanks, must
// split back into the same arguments.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/AppSettings.h"
#include "app/CommandLine.h"

using namespace quarvel;

namespace {

// One argument in double quotes: backslashes before a quote mark (or before the closing
// quote) doubled, quote marks escaped with one more backslash.
std::string Quote(const char* argument) {
  std::string out = "\"";
  size_t backslashes = 0;
  for (const char* p = argument;; ++p) {
    if (*p == '\\') {
      ++backslashes;
      continue;
    }
    if (*p == '\0') {
      out.append(2 * backslashes, '\\');
      break;
    }
    if (*p == '"') {
      out.append(2 * backslashes + 1, '\\');
    } else {
      out.append(backslashes, '\\');
    }
    out += *p;
    backslashes = 0;
  }
  return out + "\"";
}

std::vector<std::string> Arguments(const CCommandLine& line) {
  std::vector<std::string> out;
  for (int i = 0; i < line.Count(); ++i) out.emplace_back(line[i]);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));

  CCommandLine line;
  const int count = line.Parse(text.c_str());
  FuzzCheck(count == line.Count() && count >= 0, "Parse returns the argument count");
  FuzzCheck(line.LastError() == CCommandLine::Error::None, "a text splits without error");
  FuzzCheck(line[-1] == nullptr && line[count] == nullptr, "indexes outside the arguments give null");
  size_t characters = 0;
  for (int i = 0; i < count; ++i) {
    FuzzCheck(line[i] != nullptr, "every argument is there");
    characters += std::strlen(line[i]);
  }
  FuzzCheck(characters <= text.size(), "splitting never adds characters");

  std::string joined;
  for (int i = 0; i < count; ++i) joined += (i ? " " : "") + Quote(line[i]);
  CCommandLine again;
  again.Parse(joined.c_str());
  FuzzCheck(Arguments(again) == Arguments(line), "quoted arguments split back into themselves");

  ResetAppSettings();
  ParseOptions(text.c_str());
  std::vector<const char*> argv = {"quarvel"};
  for (int i = 0; i < count; ++i) argv.push_back(line[i]);
  AppSettingsRecord fromText = AppSettings;
  ResetAppSettings();
  ParseOptions(int(argv.size()), argv.data());
  FuzzCheck(fromText.custom == AppSettings.custom && fromText.grid == AppSettings.grid &&
                fromText.verify == AppSettings.verify && fromText.language == AppSettings.language,
            "the text and its arguments one by one set the same options");
  // A folder to check is named exactly when an argument is no option (and not empty).
  for (OptionSigns signs : {OptionSigns::DashOnly, OptionSigns::DashOrSlash}) {
    bool named = false;
    for (size_t i = 1; i < argv.size(); ++i) named = named || (argv[i][0] != '\0' && !IsOptionArgument(argv[i], signs));
    FuzzCheck(FolderArgument(int(argv.size()), argv.data(), signs).empty() != named,
              "a folder is named exactly when an argument is no option");
  }
  return 0;
}
