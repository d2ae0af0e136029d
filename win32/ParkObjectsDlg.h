#pragma once
// Park Objects (dialog 209): what a dropped saved game, scenario, track design or OpenRCT2
// park needs against the scanned folder, one row a need with its flag, sorting by a column
// header, and the button that writes the objects the file carries into the folder. Its
// rules are ParkObjectsFlow's; the dialog only shows them.
#include <string>
#include <vector>

#include "app/ParkObjectsFlow.h"
#include "win32/DialogBase.h"
#include "win32/DialogResize.h"

namespace quarvel {

class CParkObjectsDlg final : public CDialogBase, private ParkObjectsView {
public:
  // Shows `flow` (not owned; it must outlive the dialog).
  explicit CParkObjectsDlg(ParkObjectsFlow& flow) : flow_(flow) {}
  ~CParkObjectsDlg() override;

  // Runs the dialog modally over `owner`.
  void Run(HWND owner);

  // The flow's column that the list's column `listColumn` shows (-1 for none).
  int FlowColumn(int listColumn) const;
  // The list's column showing the flow's column `column` (-1 when it is not shown).
  int ListColumn(int column) const;

private:
  std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  std::optional<LRESULT> OnNotify(const NMHDR& header);
  void OnInit();
  void Close(int command);
  // ParkObjectsView
  void ShowMatches() override;
  void ShowPaths();
  void FitColumns();
  // Gives the band of the dialog from `top` to `bottom` (client pixels) up: the controls
  // in it are hidden, those between it and the list move up, and the list grows into the
  // room.
  void RemoveBand(int top, int bottom);

  ParkObjectsFlow& flow_;
  std::vector<int> columns_;  // the flow's column of each of the list's
  HWND list_ = nullptr;
  CDialogResize resize_;
};

}  // namespace quarvel
