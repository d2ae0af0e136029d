#include "win32/CloneDlg.h"

#include "res/win32/DialogIds.h"
#include "win32/ContentFit.h"
#include "win32/DialogPlacement.h"
#include "win32/DialogText.h"

namespace quarvel {

bool CCloneDlg::Run(HWND owner) { return RunModal(owner, IDD_CLONE_OBJECT) == IDOK; }

std::optional<LRESULT> CCloneDlg::OnMessage(UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      OnInit();
      return FALSE;  // the focus is on the new name
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_CLONE_NEW_NAME:
          if (HIWORD(wParam) == EN_CHANGE) OnNewNameChanged();
          return 0;
        case IDOK:
          OnOk();
          return 0;
        case IDCANCEL:
          End(IDCANCEL);
          return 0;
      }
      return std::nullopt;
  }
  return std::nullopt;
}

void CCloneDlg::OnInit() {
  // Bold, 14 points, the family of constant stroke width: every character of a name
  // stands out on its own.
  nameFont_.Reset(CreateFamilyFont(14, FW_BOLD, FF_MODERN | DEFAULT_PITCH));
  const std::wstring name = WideFromUtf8(flow_.InitialName());
  for (const int id : {IDC_CLONE_CURRENT_NAME, IDC_CLONE_NEW_NAME}) {
    SendMessageW(Item(id), WM_SETFONT, WPARAM(nameFont_.Get()), TRUE);
    SetWindowTextW(Item(id), name.c_str());
  }
  OnNewNameChanged();  // also when setting the text told nothing
  // Large enough for the whole name in both boxes.
  GrowWindowBy(Window(), {Shortfall({EditFitAcross(Item(IDC_CLONE_CURRENT_NAME)), EditFitAcross(Item(IDC_CLONE_NEW_NAME))}), 0});
  CenterWindow(Window(), GetWindow(Window(), GW_OWNER));
  // The user is here to type the new name.
  SetFocus(Item(IDC_CLONE_NEW_NAME));
  SendMessageW(Item(IDC_CLONE_NEW_NAME), EM_SETSEL, 0, -1);
}

void CCloneDlg::OnNewNameChanged() {
  const bool valid = flow_.NameChanged(WindowTextUtf8(Item(IDC_CLONE_NEW_NAME)));
  EnableWindow(Item(IDOK), valid);
  // Why OK is disabled, under the name.
  SetWindowTextW(Item(IDC_CLONE_NAME_HINT), WideFromUtf8(flow_.NameHint()).c_str());
}

void CCloneDlg::OnOk() {
  // Enter while the name is not valid reaches here too: the flow refuses it silently.
  if (flow_.Accept(IsDlgButtonChecked(Window(), IDC_CLONE_MARK_CUSTOM) == BST_CHECKED)) End(IDOK);
}

}  // namespace quarvel
