#pragma once
// What the object file commands need of the window that runs them: its questions and
// message boxes, and the object list. The window implements both; tests answer without
// a window.
struct ObjectEntry;

enum class PromptIcon { Information, Question, Error };

class OpsPrompts {
public:
  virtual ~OpsPrompts() = default;
  // A question with the question icon and the buttons Yes and No. True only for Yes.
  virtual bool AskYesNo(const char* caption, const char* text) = 0;
  // A message box with one OK button.
  virtual void ShowMessage(const char* caption, const char* text, PromptIcon icon) = 0;
};

class OpsObjectRows {
public:
  virtual ~OpsObjectRows() = default;
  // Deletes the row that carries `entry` and frees the entry; nothing when no row does.
  virtual void RemoveObjectRow(const ObjectEntry* entry) = 0;
};
