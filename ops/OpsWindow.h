#pragma once
// The object file commands in the window program: their questions and messages go to the
// user through the program's prompts (app/UserPrompts.h), owned by a window, and their
// row removals to the window's object list. Header-only, so that it is compiled into the
// window program that provides the prompts.
#include <QString>
#include <QWidget>

#include "app/UserPrompts.h"
#include "ops/OpsHost.h"

class WindowPrompts final : public OpsPrompts {
public:
  explicit WindowPrompts(QWidget* owner) : owner_(owner) {}
  // The window that owns the boxes from now on (a dialog opened after this was made).
  void SetOwner(QWidget* owner) { owner_ = owner; }

  bool AskYesNo(const char* caption, const char* text) override {
    return Prompts().ShowMessage(owner_, QString::fromLocal8Bit(text), QString::fromLocal8Bit(caption),
                                 MessageIcon::Question, MessageButtons::YesNo) == MessageAnswer::Yes;
  }
  void ShowMessage(const char* caption, const char* text, PromptIcon icon) override {
    Prompts().ShowMessage(owner_, QString::fromLocal8Bit(text), QString::fromLocal8Bit(caption), IconOf(icon),
                          MessageButtons::Ok);
  }

private:
  static MessageIcon IconOf(PromptIcon icon) {
    switch (icon) {
      case PromptIcon::Information: return MessageIcon::Information;
      case PromptIcon::Question: return MessageIcon::Question;
      case PromptIcon::Error: return MessageIcon::Error;
    }
    return MessageIcon::None;
  }

  QWidget* owner_;
};

// Any list with RemoveObjectRow(const ObjectEntry*), such as the main dialog.
template <typename List>
class ListRows final : public OpsObjectRows {
public:
  explicit ListRows(List& list) : list_(list) {}
  void RemoveObjectRow(const ObjectEntry* entry) override { list_.RemoveObjectRow(entry); }

private:
  List& list_;
};
