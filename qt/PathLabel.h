#pragma once
// A one-line label for a file path that shortens the path in the middle with "..." to
// fit its width, keeping as much of the file name as it can.
#include <QLabel>
#include <QString>

namespace quarvel {

class CPathLabel : public QLabel {
  Q_OBJECT

public:
  explicit CPathLabel(QWidget* parent = nullptr);

  void SetPath(const QString& path);
  const QString& path() const { return path_; }

  QSize minimumSizeHint() const override;

protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void Shorten();

  QString path_;
};

}  // namespace quarvel
