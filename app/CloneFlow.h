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

  // The text both name boxes start with: the 8 stored bytes, blanks included, each byte
  // taken as the Latin-1 character of its value.
  std::string InitialName() const;

  // The new name box's text changed (UTF-8): keeps its first 259 characters with trailing
  // white space removed (a character the names' code page lacks becomes '?', which the
  // name rule refuses). True when OK is to be enabled: the name rule accepts the name.
  bool NameChanged(std::string_view text);
  const std::string& NewName() const { return newName_; }

  // OK: writes the copy (CloneObjectFile), marked as a custom object when asked. True
  // when the dialog is to close with OK; otherwise it stays open (the reason was told).
  bool Accept(bool markCustom);

private:
  const ObjectEntry& entry_;
  UserPrompts& prompts_;
  std::string newName_;
};

}  // namespace quarvel
