#pragma once
// The Clone dialog: shows the object's name, takes the new one, and writes the copy
// with CloneObjectFile when OK is pressed.
#include <memory>
#include <string>

#include <QDialog>

struct ObjectEntry;
class OpsPrompts;
class QCheckBox;
class QLineEdit;
class QPushButton;
namespace Ui {
class CloneDlg;
}

class CCloneDlg : public QDialog {
  Q_OBJECT

public:
  // The dialog reads `entry` and does not own it; its messages go through `prompts`.
  CCloneDlg(const ObjectEntry& entry, OpsPrompts& prompts, QWidget* parent = nullptr);
  ~CCloneDlg() override;

  // The new name as the dialog keeps it: the box's first 259 characters, trailing white
  // space removed.
  const std::string& NewName() const { return newName_; }

  QLineEdit* CurrentNameBox() const;
  QLineEdit* NewNameBox() const;
  QCheckBox* MarkCustomBox() const;
  QPushButton* OkButton() const;
  QPushButton* CancelButton() const;

public slots:
  // Writes the copy; closes with OK only when it was written, else stays open.
  void accept() override;

private:
  void OnNewNameChanged(const QString& text);

  std::unique_ptr<Ui::CloneDlg> ui_;
  const ObjectEntry& entry_;
  OpsPrompts& prompts_;
  std::string newName_;
};
