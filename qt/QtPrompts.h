#pragma once
// The prompts of the Qt front end: QMessageBox, QApplication::beep and QFileDialog, each
// box owned by the window the prompts belong to.
#include <QPointer>
#include <QWidget>

#include "app/UserPrompts.h"

namespace quarvel {

class QtPrompts final : public UserPrompts {
public:
  explicit QtPrompts(QWidget* owner = nullptr) : owner_(owner) {}
  // The window that owns the boxes from now on (a dialog opened after this was made).
  void SetOwner(QWidget* owner) { owner_ = owner; }

  MessageAnswer ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon,
                            MessageButtons buttons) override;
  void Beep() override;
  std::optional<std::string> ChooseFolder(std::string_view title, std::string_view start) override;
  std::optional<std::string> ChooseFile(std::string_view title, const FileFilter& filter,
                                        std::string_view start) override;

private:
  QPointer<QWidget> owner_;
};

// Shows the "PANIC!" report through `prompts` on the window thread, whichever thread
// calls it (the caller waits until the box is closed). Without a window system the
// report goes to stderr.
void ShowPanicReportThrough(UserPrompts& prompts, const char* caption, const char* text);
// The same through the program's own Qt prompts: installed with SetPanicReporter by the
// window program's start-up.
void ShowPanicReport(const char* caption, const char* text);

}  // namespace quarvel
