#pragma once
// The clone dialog's rules: the names it shows, when OK is enabled, and what OK does.
#include <cstdint>
#include <string>
#include <string_view>

namespace quarvel {

class UserPrompts;
struct ObjectEntry;

class CloneDialogFlow {
public:
  // The dialog reads `entry` and does not own it; its messages go through `prompts`.
  CloneDialogFlow(const ObjectEntry& entry, UserPrompts& prompts) : entry_(entry), prompts_(prompts) {}

  // The text both name boxes start with: the 8 stored bytes, blanks included, as the
  // list shows an object's name (ObjectTextToUtf8).
  std::string InitialName() const;

  // The new name box's text changed (UTF-8): keeps its first 259 characters with trailing
  // white space removed (a character the names' code page lacks becomes '?', which the
  // name rule refuses). True when OK is to be enabled: the name rule accepts the name and
  // it can name the copy's file (CloneFileNameProblem).
  bool NameChanged(std::string_view text);
  const std::string& NewName() const { return newName_; }
  // Why OK is disabled, for the line under the name box (UTF-8): "" while it is enabled,
  // for example "An object's name has at most 8 characters; this one has 9.".
  const std::string& NameHint() const { return hint_; }

  // OK: writes the copy (CloneObjectFile), marked as a custom object when asked. True
  // when the dialog is to close with OK; otherwise it stays open (the reason was told).
  bool Accept(bool markCustom);
  // The path of the copy once Accept has written it (the system's 8-bit text); else "".
  const std::string& WrittenPath() const { return writtenPath_; }

private:
  const ObjectEntry& entry_;
  UserPrompts& prompts_;
  std::string newName_;
  std::string hint_;
  std::string writtenPath_;
};

// Why the name rule refuses `name` (Latin-1, trailing white space removed), as the clone
// dialog's hint says it; "" when it accepts it.
std::string ObjectNameHint(std::string_view name);

}  // namespace quarvel
