#include "qt/ArtworkFiles.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include <cstdio>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "qt/Artwork.h"

namespace quarvel {

namespace {

constexpr QRgb kTransparent = 0xFFFF00FFu;  // RGB(255, 0, 255)

void Put16(QByteArray& out, uint16_t value) {
  out.append(char(value & 0xFF));
  out.append(char(value >> 8));
}

void Put32(QByteArray& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.append(char((value >> shift) & 0xFF));
}

// A BITMAPINFOHEADER.
void PutInfoHeader(QByteArray& out, int width, int height, int bits, uint32_t imageBytes, uint32_t colours) {
  Put32(out, 40);
  Put32(out, uint32_t(width));
  Put32(out, uint32_t(height));
  Put16(out, 1);
  Put16(out, uint16_t(bits));
  Put32(out, 0);  // BI_RGB
  Put32(out, imageBytes);
  Put32(out, 2835);  // 72 dots per inch
  Put32(out, 2835);
  Put32(out, colours);
  Put32(out, 0);
}

// One icon image as a DIB: the colour rows with alpha and the mask rows, bottom-up, with
// the height counted twice as the icon format wants it.
QByteArray IconDib(const QImage& picture) {
  const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  const int w = image.width(), h = image.height();
  const int maskStride = ((w + 31) / 32) * 4;
  QByteArray out;
  PutInfoHeader(out, w, 2 * h, 32, uint32_t(w * h * 4 + maskStride * h), 0);
  for (int y = h - 1; y >= 0; --y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      out.append(char(qBlue(line[x])));
      out.append(char(qGreen(line[x])));
      out.append(char(qRed(line[x])));
      out.append(char(qAlpha(line[x])));
    }
  }
  for (int y = h - 1; y >= 0; --y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    QByteArray row(maskStride, '\0');
    for (int x = 0; x < w; ++x) {
      if (qAlpha(line[x]) < 128) row[x / 8] = char(uint8_t(row[x / 8]) | (0x80 >> (x % 8)));
    }
    out.append(row);
  }
  return out;
}

QByteArray Png(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
  return bytes;
}

// A colour laid over white by its coverage.
QRgb OverWhite(QRgb pixel) {
  const int a = qAlpha(pixel);
  const auto mix = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
  return qRgb(mix(qRed(pixel)), mix(qGreen(pixel)), mix(qBlue(pixel)));
}

// At most `count` colours for the weighted colours `used`, by median cut: the box with
// the widest spread along one channel is split at its weighted median along it, until
// there are `count` boxes; each box gives its weighted mean.
std::vector<QRgb> MedianCut(const std::map<QRgb, int>& used, size_t count) {
  struct Weighted {
    std::array<int, 3> c;
    int weight;
  };
  using Box = std::vector<Weighted>;
  std::vector<Box> boxes(1);
  for (const auto& [colour, weight] : used) boxes[0].push_back({{qRed(colour), qGreen(colour), qBlue(colour)}, weight});
  const auto spread = [](const Box& box, int& channel) {
    int best = -1;
    for (int k = 0; k < 3; ++k) {
      int lo = 255, hi = 0;
      for (const Weighted& w : box) {
        lo = std::min(lo, w.c[size_t(k)]);
        hi = std::max(hi, w.c[size_t(k)]);
      }
      if (hi - lo > best) {
        best = hi - lo;
        channel = k;
      }
    }
    return best;
  };
  while (boxes.size() < count) {
    size_t widest = 0;
    int widestSpread = 0, channel = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
      int k = 0;
      const int s = boxes[i].size() > 1 ? spread(boxes[i], k) : 0;
      if (s > widestSpread) {
        widestSpread = s;
        widest = i;
        channel = k;
      }
    }
    if (widestSpread == 0) break;
    Box& box = boxes[widest];
    std::sort(box.begin(), box.end(),
              [channel](const Weighted& a, const Weighted& b) { return a.c[size_t(channel)] < b.c[size_t(channel)]; });
    long total = 0;
    for (const Weighted& w : box) total += w.weight;
    long running = 0;
    size_t cut = 1;
    for (; cut < box.size(); ++cut) {
      running += box[cut - 1].weight;
      if (2 * running >= total) break;
    }
    cut = std::clamp<size_t>(cut, 1, box.size() - 1);
    Box upper(box.begin() + long(cut), box.end());
    box.resize(cut);
    boxes.push_back(std::move(upper));
  }
  std::vector<QRgb> palette;
  for (const Box& box : boxes) {
    long sum[3] = {}, total = 0;
    for (const Weighted& w : box) {
      for (int k = 0; k < 3; ++k) sum[k] += long(w.c[size_t(k)]) * w.weight;
      total += w.weight;
    }
    palette.push_back(qRgb(int((sum[0] + total / 2) / total), int((sum[1] + total / 2) / total),
                           int((sum[2] + total / 2) / total)));
  }
  return palette;
}

int Distance(QRgb a, QRgb b) {
  const int r = qRed(a) - qRed(b), g = qGreen(a) - qGreen(b), bl = qBlue(a) - qBlue(b);
  return r * r + g * g + bl * bl;
}

}  // namespace

QByteArray ProgramIconFile() {
  std::vector<QByteArray> images;
  for (const int size : kIconFileSizes) {
    const QImage picture = DrawProgramIcon(size);
    images.push_back(size >= 256 ? Png(picture) : IconDib(picture));
  }
  QByteArray out;
  Put16(out, 0);
  Put16(out, 1);  // an icon
  Put16(out, uint16_t(images.size()));
  uint32_t offset = uint32_t(6 + 16 * images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    const int size = kIconFileSizes[i];
    out.append(char(size >= 256 ? 0 : size));
    out.append(char(size >= 256 ? 0 : size));
    out.append(char(0));  // no palette
    out.append(char(0));
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, uint32_t(images[i].size()));
    Put32(out, offset);
    offset += uint32_t(images[i].size());
  }
  for (const QByteArray& image : images) out.append(image);
  return out;
}

QImage FlagStripBitmap() {
  const QImage strip = DrawFlagStrip().convertToFormat(QImage::Format_ARGB32);
  QImage flat(strip.size(), QImage::Format_RGB32);
  std::map<QRgb, int> used;
  for (int y = 0; y < strip.height(); ++y) {
    for (int x = 0; x < strip.width(); ++x) {
      const QRgb pixel = strip.pixel(x, y);
      QRgb colour = kTransparent;
      if (qAlpha(pixel) != 0 && (pixel | 0xFF000000u) != kTransparent) {
        colour = OverWhite(pixel);
        // Whatever was painted stays visible.
        if (colour == kTransparent) colour = qRgb(254, 0, 254);
        ++used[colour];
      }
      flat.setPixel(x, y, colour);
    }
  }
  // Index 0 is the transparent colour; the painted colours share the other 255.
  std::vector<QRgb> palette{kTransparent};
  std::vector<QRgb> painted;
  if (used.size() <= 255) {
    for (const auto& entry : used) painted.push_back(entry.first);
  } else {
    painted = MedianCut(used, 255);
  }
  palette.insert(palette.end(), painted.begin(), painted.end());

  QImage indexed(strip.size(), QImage::Format_Indexed8);
  QList<QRgb> table(palette.begin(), palette.end());
  indexed.setColorTable(table);
  std::map<QRgb, int> nearest;
  for (int y = 0; y < flat.height(); ++y) {
    for (int x = 0; x < flat.width(); ++x) {
      const QRgb colour = flat.pixel(x, y) | 0xFF000000u;
      int index = 0;
      if (colour != kTransparent) {
        auto found = nearest.find(colour);
        if (found == nearest.end()) {
          int best = 1;
          for (size_t i = 2; i < palette.size(); ++i) {
            if (Distance(palette[i], colour) < Distance(palette[size_t(best)], colour)) best = int(i);
          }
          found = nearest.emplace(colour, best).first;
        }
        index = found->second;
      }
      indexed.setPixel(x, y, uint(index));
    }
  }
  return indexed;
}

QByteArray FlagStripBitmapFile() {
  const QImage image = FlagStripBitmap();
  const int w = image.width(), h = image.height();
  const int stride = ((w + 3) / 4) * 4;
  const QList<QRgb> table = image.colorTable();
  const uint32_t paletteBytes = uint32_t(table.size()) * 4;
  const uint32_t pixelsAt = 14 + 40 + paletteBytes;
  QByteArray out;
  out.append("BM");
  Put32(out, pixelsAt + uint32_t(stride * h));
  Put32(out, 0);
  Put32(out, pixelsAt);
  PutInfoHeader(out, w, h, 8, uint32_t(stride * h), uint32_t(table.size()));
  for (const QRgb colour : table) {
    out.append(char(qBlue(colour)));
    out.append(char(qGreen(colour)));
    out.append(char(qRed(colour)));
    out.append(char(0));
  }
  for (int y = h - 1; y >= 0; --y) {
    QByteArray row(reinterpret_cast<const char*>(image.constScanLine(y)), w);
    row.resize(stride, '\0');
    out.append(row);
  }
  return out;
}

std::vector<ArtworkFile> WindowsArtworkFiles() {
  return {{QStringLiteral("Quarvel.ico"), ProgramIconFile()}, {QStringLiteral("Flags.bmp"), FlagStripBitmapFile()}};
}

std::vector<ArtworkFile> IconThemeFiles(const QString& name) {
  std::vector<ArtworkFile> files;
  for (const int size : kProgramIconSizes)
    files.push_back({QStringLiteral("%1x%1/apps/%2.png").arg(size).arg(name), Png(DrawProgramIcon(size))});
  return files;
}

bool WriteArtworkFiles(const QString& folder, const std::vector<ArtworkFile>& files) {
  for (const ArtworkFile& artwork : files) {
    const QString path = QDir(folder).filePath(artwork.path);
    QFile file(path);
    if (!QDir().mkpath(QFileInfo(path).path()) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(artwork.bytes) != artwork.bytes.size() || !file.flush()) {
      std::fprintf(stderr, "quarvel-artwork: cannot write %s\n", qPrintable(path));
      return false;
    }
  }
  return true;
}

}  // namespace quarvel
