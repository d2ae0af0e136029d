#pragma once
// The Clone dialog: shows the object's name, takes the new one, and writes the copy
// when OK is pressed (CloneDialogFlow).
#include <memory>
#include <string>

#include <QDialog>

#include "app/CloneFlow.h"

namespace Ui {
class CloneDlg;
}

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quarvel {

class CCloneDlg : public QDialog {
  Q_OBJECT

public:
  // The dialog reads `entry` and does not own it; its messages go through `prompts`.
  CCloneDlg(const ObjectEntry& entry, UserPrompts& prompts, QWidget* parent = nullptr);
  ~CCloneDlg() override;

  // The new name as the dialog keeps it: the box's first 259 characters, trailing white
  // space removed.
  const std::string& NewName() const { return flow_.NewName(); }
  // The copy's path once OK has written it; else "".
  const std::string& WrittenPath() const { return flow_.WrittenPath(); }

  QLineEdit* CurrentNameBox() const;
  QLineEdit* NewNameBox() const;
  QCheckBox* MarkCustomBox() const;
  QPushButton* OkButton() const;
  QPushButton* CancelButton() const;
  // The line under the new name that says why OK is disabled (hidden while it is not).
  QLabel* NameHint() const;

public slots:
  // Writes the copy; closes with OK only when it was written, else stays open.
  void accept() override;

private:
  void OnNewNameChanged(const QString& text);

  std::unique_ptr<Ui::CloneDlg> ui_;
  CloneDialogFlow flow_;
};

}  // namespace quarvel
