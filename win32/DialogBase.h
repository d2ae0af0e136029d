#pragma once
// A dialog made from a template of the program's resources, with its messages handed to
// the object that runs it.
#include <optional>

#include "win32/WinApi.h"

namespace quarvel {

class CDialogBase {
public:
  CDialogBase() = default;
  virtual ~CDialogBase() = default;
  CDialogBase(const CDialogBase&) = delete;
  CDialogBase& operator=(const CDialogBase&) = delete;

  // Runs dialog `templateId` modally over `owner` and returns the result it ended with
  // (-1 when it could not be made).
  INT_PTR RunModal(HWND owner, int templateId);

  // The dialog's window while it is open, else null.
  HWND Window() const { return window_; }
  HWND Item(int id) const { return GetDlgItem(window_, id); }

protected:
  // One message of the dialog: the message's result when handled, nothing to leave it to
  // the system's dialog handling. WM_INITDIALOG's result says whether the system sets the
  // focus (TRUE) or the dialog has (FALSE).
  virtual std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;

  // Ends the modal dialog with `result`.
  void End(INT_PTR result);

private:
  static INT_PTR CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND window_ = nullptr;
};

// The first child of `parent` with control identifier `id`; also for the controls whose
// identifier is -1, which GetDlgItem does not find everywhere.
HWND ChildWithId(HWND parent, int id);

}  // namespace quarvel
