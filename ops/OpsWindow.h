#pragma once
// The object file commands in the window program: their questions and messages go to the
// user through the program's prompts (app/UserPrompts.h), owned by a window, and their
// row removals to the window's object list.
#include "ops/OpsHost.h"

class QWidget;

class WindowPrompts final : public OpsPrompts {
public:
  explicit WindowPrompts(QWidget* owner) : owner_(owner) {}
  bool AskYesNo(const char* caption, const char* text) override;
  void ShowMessage(const char* caption, const char* text, PromptIcon icon) override;

private:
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
