#pragma once
// The application layer's prompts as Windows shows them: message boxes, the asterisk
// sound, the folder picker. A box belongs to the thread's active window, so a box raised
// while a modal dialog is open is modal to that dialog; with no active window it has
// no owner.
#include "app/UserPrompts.h"

namespace quarvel {

class Win32Prompts final : public UserPrompts {
public:
  MessageAnswer ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon,
                            MessageButtons buttons) override;
  void Beep() override;
  // The shell's folder picker (IFileOpenDialog picking folders; the older folder browser
  // where that cannot be had), with `title`. An item without a file-system path gives an
  // empty text; cancelling gives nothing.
  std::optional<std::string> ChooseFolder(std::string_view title, std::string_view start) override;
  // The system's Open dialog (GetOpenFileName), opening at `start`.
  std::optional<std::string> ChooseFile(std::string_view title, const FileFilter& filter,
                                        std::string_view start) override;
};

// The "PANIC!" report: a message box with no owner and the error icon (SetPanicReporter).
// `text` is the system's 8-bit text.
void ShowPanicBox(const char* caption, const char* text);

}  // namespace quarvel
