#include "ops/CloneDlg.h"

#include <QFont>
#include <QFontDatabase>

#include "objfile/ObjectFile.h"
#include "objfile/Verify.h"
#include "ops/CloneObject.h"
#include "ops/OpsText.h"
#include "ui_CloneDlg.h"

namespace {

// The box reads at most this many characters of the new name.
constexpr int kNameReadLimit = 259;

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

CCloneDlg::CCloneDlg(const ObjectEntry& entry, OpsPrompts& prompts, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::CloneDlg>()), entry_(entry), prompts_(prompts) {
  ui_->setupUi(this);
  const QFont font = NameFont();
  ui_->currentName->setFont(font);
  ui_->newName->setFont(font);
  connect(ui_->newName, &QLineEdit::textChanged, this, &CCloneDlg::OnNewNameChanged);
  connect(ui_->okButton, &QPushButton::clicked, this, &CCloneDlg::accept);
  connect(ui_->cancelButton, &QPushButton::clicked, this, &CCloneDlg::reject);

  // The 8 stored bytes, blanks included, in both boxes.
  const QString name = QString::fromLatin1(entry.name, qsizetype(FieldView(entry.name).substr(0, kObjectNameLength).size()));
  ui_->currentName->setText(name);
  ui_->newName->setText(name);
  OnNewNameChanged(ui_->newName->text());  // also when the text did not change
}

CCloneDlg::~CCloneDlg() = default;

QLineEdit* CCloneDlg::CurrentNameBox() const { return ui_->currentName; }
QLineEdit* CCloneDlg::NewNameBox() const { return ui_->newName; }
QCheckBox* CCloneDlg::MarkCustomBox() const { return ui_->markCustom; }
QPushButton* CCloneDlg::OkButton() const { return ui_->okButton; }
QPushButton* CCloneDlg::CancelButton() const { return ui_->cancelButton; }

void CCloneDlg::OnNewNameChanged(const QString& text) {
  // Characters outside Latin-1 become '?', which the name rule refuses, as it refuses
  // every byte above 0x7F.
  const QByteArray bytes = text.left(kNameReadLimit).toLatin1();
  newName_ = std::string(TrimTrailingSpace(std::string_view(bytes.constData(), size_t(bytes.size()))));
  ui_->okButton->setEnabled(IsValidObjectName(newName_.c_str()));
}

void CCloneDlg::accept() {
  if (!ui_->okButton->isEnabled()) return;
  const uint32_t flags = ui_->markCustom->isChecked() ? kCloneMarkCustom : 0;
  if (CloneObjectFile(entry_, newName_.c_str(), flags, prompts_)) QDialog::accept();
}
