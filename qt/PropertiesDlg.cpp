#include "qt/PropertiesDlg.h"

#include <QFontDatabase>
#include <QLayout>

#include "app/PropertiesFlow.h"
#include "qt/ContentFit.h"
#include "qt/RestoreWindowRect.h"
#include "ui_PropertiesDlg.h"

namespace quarvel {

namespace {

QString Text(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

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

  const PropertiesView texts = MakePropertiesView(entry);
  ui_->pathText->setFont(valueFont_);
  ui_->pathText->SetPath(Text(texts.path));
  struct Value { QLineEdit* edit; const std::string* text; };
  const Value values[] = {
      {ui_->sizeValue, &texts.fileSize},   {ui_->createdValue, &texts.created},
      {ui_->modifiedValue, &texts.modified}, {ui_->checksumValue, &texts.checksum},
      {ui_->imageCountValue, &texts.imageCount},
  };
  for (const Value& v : values) {
    v.edit->setFont(valueFont_);
    v.edit->setText(Text(*v.text));
    v.edit->setCursorPosition(0);
  }
  ui_->stringTableValue->setFont(valueFont_);
  ui_->stringTableValue->setPlainText(Text(texts.stringText));

  // The layout's size is the smallest it can be made; it opens larger where that shows
  // a value whole: first across for the one-line values (the image count's box has a
  // fixed width), then down for the text, which wraps at the width it then has.
  resize(size().expandedTo(minimumSizeHint()));
  setMinimumSize(size());
  layout()->activate();
  GrowWindowBy(this, {Shortfall({PathLabelFitAcross(ui_->pathText), LineEditFitAcross(ui_->sizeValue),
                                 LineEditFitAcross(ui_->createdValue), LineEditFitAcross(ui_->modifiedValue),
                                 LineEditFitAcross(ui_->checksumValue)}),
                      0});
  GrowWindowBy(this, {0, Shortfall({WrappedTextFitDown(ui_->stringTableValue)})});
  RestoreWindowRect(this, PropertiesStoredRect());
}

CPropertiesDlg::~CPropertiesDlg() = default;

void CPropertiesDlg::done(int result) {
  ClosePropertiesAt(WindowRectOf(this));
  QDialog::done(result);
}

void ShowObjectProperties(const ObjectEntry& entry, QWidget* owner) {
  CPropertiesDlg dialog(entry, owner);
  dialog.exec();
}

}  // namespace quarvel
