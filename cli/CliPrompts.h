#pragma once
// The command line's side of the window program's prompts: what a command would show in
// a message box goes to the error stream as one line (ReportProblem: control characters
// shown as \xNN), and a question is answered Yes only when the command was given --yes.
#include <ostream>
#include <string>

#include "app/UserPrompts.h"

namespace quarvel {

class CliPrompts final : public UserPrompts {
public:
  // Lines begin with "quarvel-cli `command`: ". `yes`: the user answered every question
  // Yes beforehand (--yes).
  CliPrompts(std::string command, bool yes, std::ostream& err) : command_(std::move(command)), yes_(yes), err_(err) {}

  // A message: "<caption>: <text>" (the program's own caption left out),
  // answered Ok (Cancel where there is more than Ok to choose). A question is answered
  // Yes with --yes; without it No, and the question is written with the hint that --yes
  // answers it.
  MessageAnswer ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon,
                            MessageButtons buttons) override;
  // No sound from a command line.
  void Beep() override {}
  // No one to choose a folder.
  std::optional<std::string> ChooseFolder(std::string_view, std::string_view) override { return std::nullopt; }

private:
  std::string command_;
  bool yes_;
  std::ostream& err_;
};

}  // namespace quarvel
