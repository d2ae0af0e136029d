#pragma once
// A label that is a link: underlined, in the link colour (the visited-link colour once
// used), with a hand cursor and the target as its tooltip. A click anywhere in the
// label, or Enter or Space while it has the focus, opens the target with the desktop's
// handler for it (QDesktopServices).
#include <QLabel>
#include <QString>

namespace quarvel {

class CHyperLink : public QLabel {
  Q_OBJECT

public:
  explicit CHyperLink(QWidget* parent = nullptr);

  void SetTarget(const QString& target);
  const QString& Target() const { return target_; }
  void SetLabel(const QString& label) { setText(label); }
  bool IsVisited() const { return visited_; }

  // Opens the target (nothing for an empty one) and marks the link visited.
  void Activate();

signals:
  void activated(const QString& target);

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void UpdateLook();

  QString target_;
  bool visited_ = false;
  bool pressed_ = false;
  bool updatingLook_ = false;
};

}  // namespace quarvel
