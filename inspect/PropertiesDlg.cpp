#include "inspect/PropertiesDlg.h"

#include <QFontDatabase>

#include "app/ObjectText.h"
#include "app/AppSettings.h"
#include "app/RestoreWindowRect.h"
#include "platform/FileTimes.h"
#include "inspect/Properties.h"
#include "objfile/Verify.h"
#include "ui_PropertiesDlg.h"

namespace {

QString Local(const std::string& text) { return QString::fromLocal8Bit(text.data(), qsizetype(text.size())); }

}  // namespace

QFont PropertiesValueFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setStyleHint(QFont::TypeWriter);
  font.setPointSize(9);
  font.setBold(true);
  return font;
}

CPropertiesDlg::CPropertiesDlg(const ObjectEntry& entry, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::PropertiesDlg>()), valueFont_(PropertiesValueFont()) {
  ui_->setupUi(this);
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setSizeGripEnabled(true);

  const PropertiesTexts texts = MakePropertiesTexts(entry, ReadFileTimes(entry.path));
  ui_->pathText->setFont(valueFont_);
  ui_->pathText->SetPath(Local(texts.path));
  struct Value { QLineEdit* edit; const std::string* text; };
  const Value values[] = {
      {ui_->sizeValue, &texts.fileSize},   {ui_->createdValue, &texts.created},
      {ui_->modifiedValue, &texts.modified}, {ui_->checksumValue, &texts.checksum},
      {ui_->imageCountValue, &texts.imageCount},
  };
  for (const Value& v : values) {
    v.edit->setFont(valueFont_);
    v.edit->setText(Local(*v.text));
    v.edit->setCursorPosition(0);
  }
  ui_->stringTableValue->setFont(valueFont_);
  QString stringText = ObjectTextToQString(texts.stringText);
  stringText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  ui_->stringTableValue->setPlainText(stringText);

  // The size it opens with is the smallest it can be made.
  resize(size().expandedTo(minimumSizeHint()));
  setMinimumSize(size());
  RestoreWindowRect(this, AppSettings.ObjInfoPos);
}

CPropertiesDlg::~CPropertiesDlg() = default;

void CPropertiesDlg::done(int result) {
  AppSettings.ObjInfoPos = WindowRectOf(this);
  QDialog::done(result);
}

void ShowObjectProperties(const ObjectEntry& entry, QWidget* owner) {
  CPropertiesDlg dialog(entry, owner);
  dialog.exec();
}
