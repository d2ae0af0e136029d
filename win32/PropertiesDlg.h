#pragma once
// Object Properties (dialog 206): the path, size and compression, file times, checksum,
// image count and text of one object, in read-only controls.
#include "app/PropertiesFlow.h"
#include "win32/DialogBase.h"
#include "win32/DialogResize.h"
#include "win32/GdiObjects.h"

namespace quarvel {

struct ObjectEntry;

class CPropertiesDlg final : public CDialogBase {
public:
  // The dialog of `entry` (read, not owned).
  explicit CPropertiesDlg(const ObjectEntry& entry) : entry_(entry) {}

  // Runs the dialog modally over `owner`.
  void Run(HWND owner);

  // The bold font of the values while the dialog is open.
  HFONT ValueFont() const { return valueFont_.Get(); }
  // What the dialog shows, unshortened.
  const PropertiesView& View() const { return view_; }

private:
  std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnInit();
  void ShowPath();

  const ObjectEntry& entry_;
  PropertiesView view_;
  CFontHandle valueFont_;
  CDialogResize resize_;
};

}  // namespace quarvel
