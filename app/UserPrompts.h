#pragma once
// The window program's one road to the user for message boxes, beeps and the folder
// picker. Every dialog and command asks through Prompts(), so tests can install a
// scripted stand-in and never block on a modal window.
#include <optional>

#include <QString>

class QWidget;

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
// The answers carry the usual dialog-command identifiers.
enum class MessageAnswer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

class UserPrompts {
public:
  virtual ~UserPrompts() = default;

  // A modal message box owned by `owner` (none: no owner). Returns the button pressed;
  // closing the box without a button counts as Cancel (Ok where Ok is the only button).
  virtual MessageAnswer ShowMessage(QWidget* owner, const QString& text, const QString& caption,
                                   MessageIcon icon, MessageButtons buttons) = 0;
  // The short "refused" sound (the asterisk sound on Windows).
  virtual void Beep() = 0;
  // A folder chosen by the user, or nothing when cancelled. `start` may be empty.
  virtual std::optional<QString> ChooseFolder(QWidget* owner, const QString& title,
                                              const QString& start) = 0;
};

// The prompts in force: the real ones (QMessageBox, QApplication::beep, QFileDialog)
// unless others are installed. Window thread only.
UserPrompts& Prompts();

// Installs `prompts` (not owned) and returns the previous ones; nullptr restores the
// real ones.
UserPrompts* InstallPrompts(UserPrompts* prompts);

// Shorthand for the program's notices and failures under the caption "Quarvel".
void ShowNotice(QWidget* owner, const QString& text);   // information icon, OK
void ShowFailure(QWidget* owner, const QString& text);  // error icon, OK

// Shows the "PANIC!" report through Prompts() on the window thread, whichever thread
// calls it (the caller waits until the box is closed). Installed with SetPanicReporter
// by the window program's start-up.
void ShowPanicReport(const char* caption, const char* text);
