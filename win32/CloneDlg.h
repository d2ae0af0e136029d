#pragma once
// Clone Object (dialog 207): the current name, the new name, whether the copy becomes a
// custom object; OK writes the copy.
#include "app/CloneFlow.h"
#include "win32/DialogBase.h"
#include "win32/GdiObjects.h"

namespace quarvel {

class CCloneDlg final : public CDialogBase {
public:
  // The dialog for `entry` (read, not owned); failures are told through `prompts`.
  CCloneDlg(const ObjectEntry& entry, UserPrompts& prompts) : flow_(entry, prompts) {}

  // Runs the dialog modally over `owner`. True when it ended with OK: the copy is written.
  bool Run(HWND owner);

  const CloneDialogFlow& Flow() const { return flow_; }
  // The names' font while the dialog is open.
  HFONT NameFont() const { return nameFont_.Get(); }

private:
  std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnInit();
  void OnNewNameChanged();
  void OnOk();

  CloneDialogFlow flow_;
  CFontHandle nameFont_;
};

}  // namespace quarvel
