#pragma once
// The one road from the window program's rules to the user: message boxes, questions,
// the "refused" beep and the folder picker. Each front end implements it with its own
// toolkit; tests answer from a script.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel {

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
// The answers carry the usual dialog-command identifiers.
enum class MessageAnswer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

// The files a file picker offers: a name for them and their patterns ("*.sv6"), matched
// without regard to letter case.
struct FileFilter {
  std::string name;
  std::vector<std::string> patterns;
};

class UserPrompts {
public:
  virtual ~UserPrompts() = default;

  // A modal message box over the window the prompts belong to. Texts are UTF-8; an empty
  // caption leaves the system's default title. Returns the button pressed; closing the
  // box without a button counts as Cancel (Ok where Ok is the only button).
  virtual MessageAnswer ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon,
                                    MessageButtons buttons) = 0;
  // The short "refused" sound (the asterisk sound on Windows).
  virtual void Beep() = 0;
  // A folder chosen by the user (UTF-8), or nothing when cancelled. `start` may be empty.
  virtual std::optional<std::string> ChooseFolder(std::string_view title, std::string_view start) = 0;
  // A file to open chosen by the user (UTF-8), among those of `filter`, or nothing when
  // cancelled. `start` (a folder, may be empty) is where the picker opens. Prompts that
  // cannot show a picker choose nothing.
  virtual std::optional<std::string> ChooseFile(std::string_view /*title*/, const FileFilter& /*filter*/,
                                                std::string_view /*start*/) {
    return std::nullopt;
  }
};

// The program's notices and failures under its own caption.
constexpr const char* kProgramCaption = "Quarvel";
void ShowNotice(UserPrompts& prompts, std::string_view text);   // information icon, OK
void ShowFailure(UserPrompts& prompts, std::string_view text);  // error icon, OK
// A question with the question icon and the buttons Yes and No: true only for Yes.
bool AskYesNo(UserPrompts& prompts, std::string_view caption, std::string_view text);

}  // namespace quarvel
