#pragma once
// The Park Objects dialog: what a dropped saved game, scenario, track design or OpenRCT2
// park needs against the scanned folder, with a flag for each need, sorting by a column
// header, and the button that writes the objects the file carries into the folder. Its
// rules are ParkObjectsFlow's; the dialog only shows them.
#include <memory>

#include <QDialog>

#include "app/ParkObjectsFlow.h"

namespace Ui {
class ParkObjectsDlg;
}

class QLabel;
class QPushButton;
class QTreeView;

namespace quarvel {

class CPathLabel;
class ParkObjectsModel;

class CParkObjectsDlg : public QDialog, private ParkObjectsView {
  Q_OBJECT

public:
  // Shows `flow` (not owned; it must outlive the dialog).
  explicit CParkObjectsDlg(ParkObjectsFlow& flow, QWidget* parent = nullptr);
  ~CParkObjectsDlg() override;

  QTreeView* NeedList() const;
  QPushButton* ExtractButton() const;
  QPushButton* CloseButton() const;
  CPathLabel* FolderValue() const;
  QLabel* SummaryValue() const;
  QLabel* ExtractHint() const;
  ParkObjectsModel* Model() const { return model_; }

protected:
  // Keeps where it closed for the next opening.
  void done(int result) override;

private:
  // ParkObjectsView
  void ShowMatches() override;
  void FitColumns();

  std::unique_ptr<Ui::ParkObjectsDlg> ui_;
  ParkObjectsFlow& flow_;
  ParkObjectsModel* model_ = nullptr;
};

}  // namespace quarvel
