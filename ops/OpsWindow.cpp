#include "ops/OpsWindow.h"

#include <QString>

#include "app/UserPrompts.h"

namespace {

MessageIcon IconOf(PromptIcon icon) {
  switch (icon) {
    case PromptIcon::Information: return MessageIcon::Information;
    case PromptIcon::Question: return MessageIcon::Question;
    case PromptIcon::Error: return MessageIcon::Error;
  }
  return MessageIcon::None;
}

}  // namespace

bool WindowPrompts::AskYesNo(const char* caption, const char* text) {
  return Prompts().ShowMessage(owner_, QString::fromLocal8Bit(text), QString::fromLocal8Bit(caption),
                               MessageIcon::Question, MessageButtons::YesNo) == MessageAnswer::Yes;
}

void WindowPrompts::ShowMessage(const char* caption, const char* text, PromptIcon icon) {
  Prompts().ShowMessage(owner_, QString::fromLocal8Bit(text), QString::fromLocal8Bit(caption), IconOf(icon),
                        MessageButtons::Ok);
}
