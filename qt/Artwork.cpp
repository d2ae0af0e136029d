#include "qt/Artwork.h"

#include <array>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace quarvel {

namespace {

const QColor kTransparentColour(255, 0, 255);

// One waving flag on a pole, drawn into a square of `size` pixels at `origin`.
void DrawFlag(QPainter& painter, QPointF origin, qreal size, QColor colour) {
  const qreal u = size / 24.0;
  painter.save();
  painter.translate(origin);
  painter.scale(u, u);

  // The pole, with its knob.
  painter.setPen(QPen(QColor(70, 70, 78), 1.6, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(5.0, 3.0), QPointF(5.0, 22.0));
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(110, 110, 120));
  painter.drawEllipse(QPointF(5.0, 2.6), 1.5, 1.5);

  // The cloth: a gentle wave from the pole to the free end.
  QPainterPath cloth;
  cloth.moveTo(5.8, 4.0);
  cloth.cubicTo(10.0, 2.0, 14.0, 6.2, 21.0, 4.0);
  cloth.lineTo(21.0, 14.0);
  cloth.cubicTo(14.0, 16.2, 10.0, 12.0, 5.8, 14.0);
  cloth.closeSubpath();
  QLinearGradient shade(5.8, 0.0, 21.0, 0.0);
  shade.setColorAt(0.0, colour.lighter(135));
  shade.setColorAt(0.55, colour);
  shade.setColorAt(1.0, colour.darker(118));
  painter.setBrush(shade);
  painter.setPen(QPen(colour.darker(170), 0.9));
  painter.drawPath(cloth);
  painter.restore();
}

const QColor kRed(220, 40, 40);
const QColor kYellow(245, 200, 30);
const QColor kGreen(40, 170, 60);

}  // namespace

QImage DrawFlagStrip() {
  QImage strip(kFlagSize * kFlagCount, kFlagSize, QImage::Format_ARGB32);
  strip.fill(Qt::transparent);
  {
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawFlag(painter, QPointF(0, 0), kFlagSize, kRed);
    DrawFlag(painter, QPointF(kFlagSize, 0), kFlagSize, kYellow);
    DrawFlag(painter, QPointF(2 * kFlagSize, 0), kFlagSize, kGreen);

    // Two small flags, red above and green below a diagonal from bottom-left to top-right.
    const QPointF cell(3 * kFlagSize, 0);
    DrawFlag(painter, cell + QPointF(-1, -1), 14, kRed);
    DrawFlag(painter, cell + QPointF(10, 10), 14, kGreen);
    painter.setPen(QPen(QColor(90, 90, 100), 1.2));
    painter.drawLine(cell + QPointF(2, 22), cell + QPointF(22, 2));
  }
  // Every pixel the painting left untouched becomes the strip's transparent colour, so
  // the strip reads the same way as a palette bitmap would.
  for (int y = 0; y < strip.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(strip.scanLine(y));
    for (int x = 0; x < strip.width(); ++x) {
      if (qAlpha(line[x]) == 0) line[x] = kTransparentColour.rgba();
    }
  }
  return strip;
}

const QPixmap& FlagIcon(int index) {
  static const std::array<QPixmap, kFlagCount> icons = [] {
    std::array<QPixmap, kFlagCount> cut;
    QImage strip = DrawFlagStrip().convertToFormat(QImage::Format_ARGB32);
    for (int i = 0; i < kFlagCount; ++i) {
      QImage image = strip.copy(i * kFlagSize, 0, kFlagSize, kFlagSize);
      for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
          if ((line[x] & 0x00FFFFFFu) == (kTransparentColour.rgb() & 0x00FFFFFFu)) line[x] = 0;
        }
      }
      cut[size_t(i)] = QPixmap::fromImage(image);
    }
    return cut;
  }();
  static const QPixmap none;
  if (index < 0 || index >= kFlagCount) return none;
  return icons[size_t(index)];
}

QImage DrawProgramIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / 64.0, size / 64.0);

  // A sky tile.
  QLinearGradient sky(0, 0, 0, 64);
  sky.setColorAt(0.0, QColor(90, 170, 240));
  sky.setColorAt(1.0, QColor(30, 90, 170));
  painter.setPen(QPen(QColor(20, 60, 120), 1.5));
  painter.setBrush(sky);
  painter.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);

  // A coaster track: a lift hill, a drop and a loop.
  QPainterPath track;
  track.moveTo(6, 50);
  track.cubicTo(14, 50, 18, 14, 26, 14);
  track.cubicTo(32, 14, 32, 50, 40, 50);
  track.cubicTo(50, 50, 56, 40, 50, 30);
  track.cubicTo(44, 22, 36, 34, 44, 42);
  track.cubicTo(48, 46, 54, 48, 60, 48);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(250, 250, 255), 4.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(track);
  painter.setPen(QPen(QColor(200, 60, 50), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(track);

  // The check mark of a sound object.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(40, 170, 60));
  painter.drawEllipse(QPointF(15, 15), 10, 10);
  QPainterPath tick;
  tick.moveTo(10, 15.5);
  tick.lineTo(14, 19.5);
  tick.lineTo(20.5, 11);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::white, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(tick);
  painter.end();
  return image;
}

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : kProgramIconSizes) icon.addPixmap(QPixmap::fromImage(DrawProgramIcon(size)));
  return icon;
}

}  // namespace quarvel
