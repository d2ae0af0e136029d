#include "cli/CliPrompts.h"

#include "cli/CommandOutput.h"

namespace quarvel {

MessageAnswer CliPrompts::ShowMessage(std::string_view text, std::string_view caption, MessageIcon,
                                      MessageButtons buttons) {
  const bool question = buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel;
  if (question && yes_) return MessageAnswer::Yes;
  std::string line;
  if (!caption.empty() && caption != kProgramCaption) {
    // A caption that ends in a sign of its own ("Archive Failed!") needs no colon.
    const char last = caption.back();
    line.append(caption).append(last == '!' || last == '?' || last == '.' ? " " : ": ");
  }
  line.append(text);
  if (question) line.append(" No (--yes answers Yes)");
  ReportProblem(err_, command_, line);
  if (question) return MessageAnswer::No;
  return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

}  // namespace quarvel
