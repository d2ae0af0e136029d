#include "qt/CloneDlg.h"

#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QLayout>

#include "qt/ContentFit.h"
#include "ui_CloneDlg.h"

namespace quarvel {

namespace {

// Bold, 14 points, fixed pitch: every character of a name stands out on its own.
QFont NameFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPointSize(14);
  font.setBold(true);
  return font;
}

}  // namespace

CCloneDlg::CCloneDlg(const ObjectEntry& entry, UserPrompts& prompts, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::CloneDlg>()), flow_(entry, prompts) {
  ui_->setupUi(this);
  const QFont font = NameFont();
  ui_->currentName->setFont(font);
  ui_->newName->setFont(font);
  connect(ui_->newName, &QLineEdit::textChanged, this, &CCloneDlg::OnNewNameChanged);
  connect(ui_->okButton, &QPushButton::clicked, this, &CCloneDlg::accept);
  connect(ui_->cancelButton, &QPushButton::clicked, this, &CCloneDlg::reject);

  // The 8 stored bytes, blanks included, in both boxes.
  const QString name = QString::fromStdString(flow_.InitialName());
  ui_->currentName->setText(name);
  ui_->newName->setText(name);
  OnNewNameChanged(ui_->newName->text());  // also when the text did not change

  // Large enough for the whole name in both boxes.
  resize(size().expandedTo(minimumSizeHint()));
  layout()->activate();
  GrowWindowBy(this, {Shortfall({LineEditFitAcross(ui_->currentName), LineEditFitAcross(ui_->newName)}), 0});
}

CCloneDlg::~CCloneDlg() = default;

QLineEdit* CCloneDlg::CurrentNameBox() const { return ui_->currentName; }
QLineEdit* CCloneDlg::NewNameBox() const { return ui_->newName; }
QCheckBox* CCloneDlg::MarkCustomBox() const { return ui_->markCustom; }
QPushButton* CCloneDlg::OkButton() const { return ui_->okButton; }
QPushButton* CCloneDlg::CancelButton() const { return ui_->cancelButton; }

QLabel* CCloneDlg::NameHint() const { return ui_->nameHint; }

void CCloneDlg::OnNewNameChanged(const QString& text) {
  ui_->okButton->setEnabled(flow_.NameChanged(text.toStdString()));
  ui_->nameHint->setText(QString::fromStdString(flow_.NameHint()));
  ui_->nameHint->setVisible(!flow_.NameHint().empty());
}

void CCloneDlg::accept() {
  if (!ui_->okButton->isEnabled()) return;
  if (flow_.Accept(ui_->markCustom->isChecked())) QDialog::accept();
}

}  // namespace quarvel
