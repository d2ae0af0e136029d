#include "app/UserPrompts.h"

namespace quarvel {

void ShowNotice(UserPrompts& prompts, std::string_view text) {
  prompts.ShowMessage(text, kProgramCaption, MessageIcon::Information, MessageButtons::Ok);
}

void ShowFailure(UserPrompts& prompts, std::string_view text) {
  prompts.ShowMessage(text, kProgramCaption, MessageIcon::Error, MessageButtons::Ok);
}

bool AskYesNo(UserPrompts& prompts, std::string_view caption, std::string_view text) {
  return prompts.ShowMessage(text, caption, MessageIcon::Question, MessageButtons::YesNo) == MessageAnswer::Yes;
}

}  // namespace quarvel
