#include "cli/CliPrompts.h"

namespace quarvel {

MessageAnswer CliPrompts::ShowMessage(std::string_view text, std::string_view caption, MessageIcon,
                                      MessageButtons buttons) {
  const bool question = buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel;
  if (question && yes_) return MessageAnswer::Yes;
  err_ << "quarvel-cli " << command_ << ": ";
  if (!caption.empty() && caption != "Quarvel") {
    // A caption that ends in a sign of its own ("Archive Failed!") needs no colon.
    const char last = caption.back();
    err_ << caption << (last == '!' || last == '?' || last == '.' ? " " : ": ");
  }
  err_ << text;
  if (question) {
    err_ << " No (--yes answers Yes)\n";
    return MessageAnswer::No;
  }
  err_ << '\n';
  return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

}  // namespace quarvel
