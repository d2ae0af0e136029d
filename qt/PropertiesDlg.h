#pragma once
// The Properties dialog: an object file's path, size and compression, file times,
// checksum, image count and its text in the chosen language. It only displays.
#include <memory>

#include <QDialog>
#include <QFont>

namespace Ui {
class PropertiesDlg;
}

namespace quarvel {

struct ObjectEntry;


class CPropertiesDlg : public QDialog {
  Q_OBJECT

public:
  // Fills every value from `entry` (not owned; it must outlive the dialog) and the file
  // times from the file itself, and restores the window rectangle from
  // AppSettings.ObjInfoPos.
  CPropertiesDlg(const ObjectEntry& entry, QWidget* parent = nullptr);
  ~CPropertiesDlg() override;

  // The bold fixed-pitch font of the values.
  const QFont& valueFont() const { return valueFont_; }

  void done(int result) override;

private:
  std::unique_ptr<Ui::PropertiesDlg> ui_;
  QFont valueFont_;
};

// The Properties command for a selected entry: runs the dialog modally over `owner`.
void ShowObjectProperties(const ObjectEntry& entry, QWidget* owner);

// The values' font: 9-point, bold, fixed pitch.
QFont PropertiesValueFont();

}  // namespace quarvel
