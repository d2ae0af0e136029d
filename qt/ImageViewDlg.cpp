#include "qt/ImageViewDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>

#include "qt/ContentFit.h"
#include "qt/RestoreWindowRect.h"
#include "qt/WaitCursor.h"
#include "objfile/Verify.h"
#include "ui_ImageViewDlg.h"

namespace quarvel {

QImage ImageFromDib(const CImageDib& dib) {
  if (!dib.HasBitmap() || dib.Width() <= 0 || dib.Height() <= 0) return {};
  const std::span<const uint8_t> rows = dib.Rows();
  // The rows are stored bottom-up in blue, green, red order: a vertically mirrored
  // BGR888 image, copied out of the bitmap's block.
  const QImage bottomUp(rows.data(), dib.Width(), dib.Height(), qsizetype(dib.Stride()), QImage::Format_BGR888);
  return bottomUp.mirrored(false, true).convertToFormat(QImage::Format_RGB32);
}

CImageViewDlg::CImageViewDlg(const ObjectEntry& entry, UserPrompts& prompts, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::ImageViewDlg>()), flow_(entry, prompts) {
  ui_->setupUi(this);
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  // The image area only marks where the image is drawn; it keeps its place in the
  // layout while hidden.
  QSizePolicy areaPolicy = ui_->imageArea->sizePolicy();
  areaPolicy.setRetainSizeWhenHidden(true);
  ui_->imageArea->setSizePolicy(areaPolicy);
  ui_->imageArea->hide();
  // Painting covers the whole client area itself, through an off-screen buffer.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // The size it opens with is the smallest it can be made.
  resize(size().expandedTo(minimumSizeHint()));
  setMinimumSize(size());

  QScrollBar* bar = ui_->imageScrollBar;
  bar->setSingleStep(1);
  // Steps come from the scroll codes, not from the bar; a page of 1 keeps the thumb small.
  bar->setPageStep(1);
  bar->setTracking(false);
  connect(bar, &QScrollBar::actionTriggered, this, &CImageViewDlg::OnScrollAction);
  connect(bar, &QScrollBar::sliderReleased, this, &CImageViewDlg::OnThumbReleased);
  connect(ui_->copyButton, &QPushButton::clicked, this, &CImageViewDlg::OnCopyToClipboard);

  bool opened = false;
  {
    WaitCursor wait;
    opened = flow_.Open();
  }
  if (!opened) return;

  // It opens large enough to show the first image at its own size at least.
  ShowImage(0);
  layout()->activate();
  GrowWindowBy(this, {Shortfall({{viewer().bitmap().Width(), ui_->imageArea->width()}}),
                      Shortfall({{viewer().bitmap().Height(), ui_->imageArea->height()}})});
  RestoreWindowRect(this, flow_.StoredRect());
  bar->blockSignals(true);
  bar->setRange(0, viewer().imageCount() - 1);
  bar->setValue(0);
  bar->blockSignals(false);
}

CImageViewDlg::~CImageViewDlg() = default;

QRect CImageViewDlg::imageAreaRect() const { return ui_->imageArea->geometry(); }

void CImageViewDlg::ShowImage(int32_t index) {
  if (index == viewer().currentIndex()) return;
  ShowWhatTheViewerHolds(flow_.ShowImage(index));
}

void CImageViewDlg::ShowWhatTheViewerHolds(bool shown) {
  // A failed render may already have replaced the bitmap with the new, blank one.
  shown_ = ImageFromDib(viewer().bitmap());
  update();
  if (!shown) return;
  setWindowTitle(QString::fromStdString(viewer().Caption()));
  ui_->sizeLine->setText(QString::fromStdString(viewer().SizeLine()));
}

void CImageViewDlg::OnScroll(ScrollCode code, int32_t thumb) {
  const std::optional<int32_t> target = ScrollTarget(code, viewer().currentIndex(), thumb, viewer().imageCount());
  if (!target) return;
  ShowImage(*target);
  SetScrollPosition(viewer().currentIndex());
}

void CImageViewDlg::SetScrollPosition(int32_t index) {
  QScrollBar* bar = ui_->imageScrollBar;
  const QSignalBlocker quiet(bar);
  bar->setSliderPosition(index);
  bar->setValue(index);
}

void CImageViewDlg::OnScrollAction(int action) {
  QScrollBar* bar = ui_->imageScrollBar;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: OnScroll(ScrollCode::LineLeft); break;
    case QAbstractSlider::SliderSingleStepAdd: OnScroll(ScrollCode::LineRight); break;
    case QAbstractSlider::SliderPageStepSub: OnScroll(ScrollCode::PageLeft); break;
    case QAbstractSlider::SliderPageStepAdd: OnScroll(ScrollCode::PageRight); break;
    case QAbstractSlider::SliderToMinimum: OnScroll(ScrollCode::LeftEnd); break;
    case QAbstractSlider::SliderToMaximum: OnScroll(ScrollCode::RightEnd); break;
    default: return;  // the thumb being dragged: nothing until it is released
  }
  // The slider applies its own step after this signal; it lands on the image shown.
  bar->setSliderPosition(viewer().currentIndex() < 0 ? 0 : viewer().currentIndex());
}

void CImageViewDlg::OnThumbReleased() {
  OnScroll(ScrollCode::ThumbPosition, ui_->imageScrollBar->sliderPosition());
  SetScrollPosition(viewer().currentIndex() < 0 ? 0 : viewer().currentIndex());
}

void CImageViewDlg::OnCopyToClipboard() {
  flow_.CopyToClipboard([](const CImageDib& dib) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    clipboard->setImage(ImageFromDib(dib));
    return true;
  });
}

void CImageViewDlg::done(int result) {
  flow_.Close(WindowRectOf(this));
  QDialog::done(result);
}

void CImageViewDlg::keyPressEvent(QKeyEvent* event) {
  // Enter is the OK command unless it presses the focused button.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
    if (ui_->copyButton->hasFocus())
      ui_->copyButton->click();
    else
      accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void CImageViewDlg::paintEvent(QPaintEvent*) {
  // Drawn off-screen first and put on the screen in one step, so nothing flickers.
  const qreal ratio = devicePixelRatioF();
  QPixmap buffer(size() * ratio);
  buffer.setDevicePixelRatio(ratio);
  {
    QPainter offscreen(&buffer);
    Draw(offscreen, rect());
  }
  QPainter painter(this);
  painter.drawPixmap(0, 0, buffer);
}

void CImageViewDlg::Draw(QPainter& painter, const QRect& clip) {
  const QColor buttonFace = palette().color(QPalette::Button);
  painter.fillRect(clip, buttonFace);
  if (!viewer().bitmap().HasBitmap()) return;
  const QRect area = imageAreaRect();
  const int32_t width = viewer().bitmap().Width(), height = viewer().bitmap().Height();
  const std::optional<ImagePlacement> placed = PlaceImage(area.width(), area.height(), width, height);
  if (!placed) return;
  // Enlarged pixels stay sharp squares; shrinking drops pixels instead of blending them.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.drawImage(QRect(area.left(), area.top(), placed->width, placed->height), shown_);

  const GridLines grid = ImageGridLines(flow_.GridShown(), *placed, width, height);
  for (const int32_t y : grid.rows) painter.fillRect(area.left(), area.top() + y, placed->width, 1, buttonFace);
  for (const int32_t x : grid.columns) painter.fillRect(area.left() + x, area.top(), 1, placed->height, buttonFace);
}

void RunImageViewer(const ObjectEntry& entry, UserPrompts& prompts, QWidget* owner) {
  CImageViewDlg dialog(entry, prompts, owner);
  if (!dialog.IsOpened()) return;
  dialog.exec();
}

void ViewObjectImages(const ObjectEntry& entry, UserPrompts& prompts, QWidget* owner) {
  if (HasImagesToView(entry, prompts)) RunImageViewer(entry, prompts, owner);
}

}  // namespace quarvel
