/*
 * Walks an object's image lists, counts the images as the engine would and, in build mode, gathers
 * table entries and pixel data for a viewer. Add first loads every PNG of a list, then goes
 * through the references in order, and each kind ends in AddEntry or a bare increase of the count.
 * PNG, LGX and RCT2 files are cached by name, so a file named many times is read once. Problems
 * collect in member lists until Report turns them into warnings, so Report belongs after the last
 * Add. Once tooLarge_ is set it stays set: counting goes on, but no entry is stored and Table
 * returns nothing.
 */
#include "openrct2/ObjectImages.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "objfile/ObjectFile.h"
#include "objfile/ObjectLayout.h"
#include "platform/AsciiCase.h"
#include "platform/InputFile.h"

namespace quarvel {

namespace {

constexpr int32_t kLargestImage = 256;
constexpr uint16_t kBitmapFlags = 1, kRunLengthFlags = 5;

// Writes the low byte first whatever the machine: 0x1234 becomes 34 12. PutU32 builds on it with
// the low half first.
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  PutU16(out, uint16_t(v));
  PutU16(out, uint16_t(v >> 16));
}
// Holds a value at the limits of 16 bits instead of letting it wrap: 40000 becomes 32767, where a
// plain cast would give -25536.
int16_t Clamp16(int32_t v) { return int16_t(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX)); }

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// "N images ...: a, b, c, ..." with the first three names.
std::string ImagesLine(const std::vector<std::string>& names, const char* one, const char* many) {
  // One name gives the singular wording with the name quoted. Five names give "5 images", the
  // plural wording, the first three names and ", ...". The list must not be empty, or the text
  // would speak of 0 images.
  std::string text = names.size() == 1 ? std::string("Image ") + Quoted(names[0]) + " " + one
                                       : std::to_string(names.size()) + " images " + many;
  if (names.size() > 1) {
    text += ": ";
    for (size_t i = 0; i < names.size() && i < 3; ++i) text += (i ? ", " : "") + names[i];
    if (names.size() > 3) text += ", ...";
  }
  return text;
}

}  // namespace

// An RCT2 object file's images: its decoded image directory.
struct ObjectImages::DatImages {
  std::vector<uint8_t> decoded;
  uint32_t directory = 0;
  // Zero marks a file that was not found or not decoded; LoadDat then returns null for it each
  // time it is named.
  int32_t count = 0;
  uint32_t base = 0;  // where its image data begins in the table's data
  bool appended = false;
};

ObjectImages::ObjectImages(const ObjectMembers& members, std::vector<std::string> datFolders, bool build)
    : members_(members), datFolders_(std::move(datFolders)), build_(build) {}

// Defined here, where DatImages is complete, because the unique_ptr in dat_ needs the full type to
// delete it.
ObjectImages::~ObjectImages() = default;

// Returns where the bytes begin in data_. On overflow it returns 0, which is also a valid
// position, so tooLarge_ is the only sign of failure. The bound of 128 MiB keeps each position
// within 32 bits.
uint32_t ObjectImages::AppendData(const uint8_t* bytes, size_t size) {
  if (data_.size() + size > kMaxTableDataBytes) {
    tooLarge_ = true;
    return 0;
  }
  const uint32_t at = uint32_t(data_.size());
  data_.insert(data_.end(), bytes, bytes + size);
  return at;
}

// The count goes up before any test, so it stays right without build mode and past the limits. A
// stored entry is 16 bytes: four for the offset, then six fields of two bytes. Table relies on
// this size to work out the number of entries.
void ObjectImages::AddEntry(int32_t width, int32_t height, int32_t x, int32_t y, uint16_t flags, uint32_t offset) {
  ++count_;
  if (!build_ || tooLarge_) return;
  if (uint64_t(count_) > kMaxTableImages) {
    tooLarge_ = true;
    return;
  }
  PutU32(entries_, offset);
  PutU16(entries_, uint16_t(Clamp16(width)));
  PutU16(entries_, uint16_t(Clamp16(height)));
  PutU16(entries_, uint16_t(Clamp16(x)));
  PutU16(entries_, uint16_t(Clamp16(y)));
  PutU16(entries_, flags);
  PutU16(entries_, 0);
}

void ObjectImages::AddEmptyEntries(int64_t count) {
  for (int64_t i = 0; i < count; ++i) {
    // Tested on every turn because AddEntry can set tooLarge_ midway. The rest is then added in
    // one step: with 10 wanted and 4 done, the count rises by 6. This also keeps a huge range from
    // looping once the table is full.
    if (!build_ || tooLarge_) {
      count_ += count - i;  // the count stays the engine's
      return;
    }
    AddEntry(0, 0, 0, 0, kBitmapFlags, 0);
  }
}

void ObjectImages::AddEmpty(int64_t count) { AddEmptyEntries(count); }

// A file that fails stays in the cache with good false, so it is read once and listed once in
// lgxMissing_. The returned pointer stays valid while other files are added, since std::map does
// not move its elements.
const LgxFile* ObjectImages::LoadLgx(const std::string& name, Findings&) {
  auto [at, added] = lgx_.try_emplace(name);
  LgxEntry& lgx = at->second;
  if (added) {
    lgx.good = members_.Read(name, kMaxMemberBytes, lgx.bytes) == MemberRead::Data && lgx.file.Read(lgx.bytes);
    if (!lgx.good) lgxMissing_.push_back(name);
  }
  // The file's data goes into the table once, at its first use; all references to it then share
  // the same base.
  if (lgx.good && build_ && !lgx.appended) {
    lgx.base = AppendData(lgx.file.Data().data(), lgx.file.Data().size());
    lgx.appended = true;
  }
  return lgx.good ? &lgx.file : nullptr;
}

// Finds, decodes and caches an RCT2 object file by its upper-case name, so "foo.dat" and "FOO.DAT"
// share one entry. Returns null when no images could be had, and the name is then listed once in
// missingDat_.
const ObjectImages::DatImages* ObjectImages::LoadDat(const std::string& name) {
  std::string key;
  for (char c : name) key += AsciiUpper(c);
  auto [at, added] = dat_.try_emplace(key);
  if (added) {
    auto images = std::make_unique<DatImages>();
    // Cuts the last four characters as the extension: "FOO.DAT" gives "FOO", from which the .DAT
    // and .POB names are tried.
    std::string stem = key.size() > 4 ? key.substr(0, key.size() - 4) : key;
    InputFile file;
    bool opened = false;
    for (const auto& folder : datFolders_) {
      // Tries several spellings because a file system may tell upper from lower case. The folders
      // are searched in order and the first file that opens wins, even if it then fails to decode.
      for (const std::string& candidate : {name, key, stem + ".DAT", stem + ".POB", stem + ".dat", stem + ".pob"}) {
        std::string lower;
        for (char c : candidate) lower += AsciiLower(c);
        for (const std::string& n : {candidate, lower})
          if (!opened && file.Open((folder + "/" + n).c_str())) opened = true;
      }
      if (opened) break;
    }
    FileBuffer buffer;
    ObjectHeader object;
    ChunkHeader chunk;
    // The order of these tests matters: the headers must be read before chunk.length means
    // anything, and the length is compared with the bytes at hand before DecodeChunk is given a
    // pointer to them. If one fails, count stays 0.
    if (opened && buffer.Read(file, 2 * uint64_t(kDecodeLimit) + kFileHeaderSize) &&
        ReadFileHeaders(buffer.Bytes(), object, chunk) && buffer.Bytes().size() >= kFileHeaderSize + uint64_t(chunk.length) &&
        DecodeChunk(chunk.encoding, buffer.Bytes().data() + kFileHeaderSize, chunk.length, images->decoded)) {
      char text[255] = {};
      ScanObjectLayout(object.TypeBits(), images->decoded.data(), uint32_t(images->decoded.size()), 0, text,
                       images->count, images->directory);
    }
    if (images->count == 0) missingDat_.push_back(name);
    at->second = std::move(images);
  }
  DatImages* images = at->second.get();
  if (images->count == 0) return nullptr;
  if (!images->appended) {
    // The image data follows the directory header and its entries. Its stated size is cut to what
    // the decoded bytes hold: with 1000 bytes, data from 700 and a stated size of 500, 300 are
    // taken. The inner min keeps the unsigned subtraction from wrapping when dataStart lies past
    // the end.
    const size_t dataStart = images->directory + kImageDirectoryHeaderSize + size_t(images->count) * kImageEntrySize;
    const size_t dataSize = std::min<size_t>(ReadU32(images->decoded, images->directory + 4),
                                             images->decoded.size() - std::min(dataStart, images->decoded.size()));
    images->base = dataStart <= images->decoded.size() ? AppendData(images->decoded.data() + dataStart, dataSize) : 0;
    images->appended = true;
  }
  return images;
}

// Decodes a PNG once per file name. The cache does not look at ref.keep, so the first reference to
// a file decides how it is decoded. Null means either a refusal, set in findings, or a file too
// large to check, which only adds a name to unchecked_.
const PngPixels* ObjectImages::LoadPng(const ImageRef& ref, Findings& findings) {
  auto found = png_.find(ref.file);
  if (found != png_.end()) return found->second.width ? &found->second : nullptr;
  // The entry is made before the read, so a file that cannot be read leaves one without a width,
  // and a later call returns null without reporting again.
  PngPixels& png = png_[ref.file];
  std::vector<uint8_t> bytes;
  const MemberRead read = members_.Read(ref.file, kMaxMemberBytes, bytes);
  if (read == MemberRead::NoData) {
    findings.Stop(Fault::RefusedOnLoad, "image file " + Quoted(ref.file) + " is missing or empty");
    return nullptr;
  }
  if (read == MemberRead::TooLarge) {
    unchecked_.push_back(ref.file);
    return nullptr;
  }
  std::string error;
  switch (DecodeObjectPng(bytes, ref.keep, png, error)) {
    case PngDecode::Decoded: break;
    case PngDecode::NotPng:
      findings.Stop(Fault::RefusedOnLoad, "image file " + Quoted(ref.file) + " is not a readable PNG (" + error + ")");
      return nullptr;
    case PngDecode::TooLarge: unchecked_.push_back(ref.file); return nullptr;
  }
  // The sum runs over all PNG files and is not lowered when pixels are dropped, so each file
  // decoded after the bound is passed goes unchecked too.
  pngPixels_ += png.indices.size();
  if (pngPixels_ > kMaxObjectPngPixels) {
    // Past the bound the pixels of later files are not kept.
    png = PngPixels{};
    unchecked_.push_back(ref.file);
    return nullptr;
  }
  if (png.fullColourKept) garbage_.push_back(ref.file);
  return &png;
}

void ObjectImages::AddPng(const ImageRef& ref, const PngPixels* png) {
  // A source size of zero or less means the rest of the file from srcX or srcY: a PNG 64 wide with
  // srcX 16 gives a width of 48.
  const int32_t width = ref.srcWidth > 0 ? ref.srcWidth : png ? int32_t(png->width) - ref.srcX : 0;
  const int32_t height = ref.srcHeight > 0 ? ref.srcHeight : png ? int32_t(png->height) - ref.srcY : 0;
  if (png == nullptr) return AddEntry(0, 0, 0, 0, kBitmapFlags, 0);
  // Without a source size the whole file is measured, not the part left after srcX: a PNG 300 wide
  // with srcX 100 counts as oversize although 200 remain.
  const int32_t wholeWidth = ref.srcWidth > 0 ? ref.srcWidth : int32_t(png->width);
  const int32_t wholeHeight = ref.srcHeight > 0 ? ref.srcHeight : int32_t(png->height);
  if (wholeWidth > kLargestImage || wholeHeight > kLargestImage) {
    oversize_.push_back(ref.file);
    return AddEntry(0, 0, 0, 0, kBitmapFlags, 0);
  }
  // The sums are made in 64 bits so that a large srcX plus a width cannot overflow. The copy below
  // depends on this test, as it reads the source rows without further checks.
  const bool inside = ref.srcX >= 0 && ref.srcY >= 0 && width >= 0 && height >= 0 &&
                      int64_t(ref.srcX) + width <= png->width && int64_t(ref.srcY) + height <= png->height;
  if (!inside) {
    pastEdge_.push_back(ref.file);
    return AddEntry(0, 0, ref.x, ref.y, kBitmapFlags, 0);
  }
  bool outside = false;
  std::vector<uint8_t> pixels(size_t(width) * size_t(height));
  for (int32_t y = 0; y < height; ++y) {
    // Index of the row's first pixel in the whole file: with a PNG 10 wide, srcX 2 and srcY 1, row
    // 0 starts at 1 * 10 + 2 = 12. The copy itself is packed, with no gap between rows.
    const size_t row = size_t(ref.srcY + y) * png->width + size_t(ref.srcX);
    std::memcpy(pixels.data() + size_t(y) * width, png->indices.data() + row, size_t(width));
    if (!png->outside.empty())
      for (int32_t x = 0; x < width; ++x) outside = outside || png->outside[row + size_t(x)];
  }
  if (outside) outside_.push_back(ref.file);
  // If the data does not fit, AppendData sets tooLarge_ and AddEntry then only counts, so the 0 it
  // returned is not stored.
  const uint32_t offset = build_ ? AppendData(pixels.data(), pixels.size()) : 0;
  AddEntry(width, height, ref.x, ref.y, kBitmapFlags, offset);
}

void ObjectImages::Add(const ImageList& list, Findings& findings) {
  if (!list.failure.empty()) return findings.Stop(Fault::RefusedOnLoad, list.failure);
  // Every image file is read first: one the engine cannot decode refuses the object.
  for (const auto& ref : list.refs)
    if (ref.kind == ImageKind::Png) {
      // The result is not needed here: this pass fills png_ for the second one. A refusal returns
      // before any image of the list is counted.
      LoadPng(ref, findings);
      if (findings.Stopped()) return;
    }
  for (const auto& ref : list.refs) {
    switch (ref.kind) {
      case ImageKind::Empty:
        // The first letter of the problem text sorts the image into one of two warnings, so
        // rewording those texts can move images from one warning to the other.
        if (!ref.problem.empty()) (ref.problem[0] == 'i' ? bare_ : noSource_).push_back(ref.text);
        AddEntry(0, 0, 0, 0, kBitmapFlags, 0);
        break;
      case ImageKind::GameSprites:
      // These images keep their places as empty entries, so the images after them keep their
      // index.
      case ImageKind::Rct1Sprites: AddEmptyEntries(ref.RangeLength()); break;
      case ImageKind::Rct2Object: {
        // Without build mode the file is not looked for, so the whole range is only counted and
        // missingDat_ stays empty.
        const DatImages* dat = build_ ? LoadDat(ref.file) : nullptr;
        const int64_t length = ref.RangeLength();
        for (int64_t i = 0; i < length; ++i) {
          // A range may run downwards: first 5 and last 3 give 5, 4, 3.
          const int64_t index = ref.first <= ref.last ? ref.first + i : ref.first - i;
          if (dat == nullptr || index < 0 || index >= dat->count || tooLarge_) {
            // With no file, or a full table, the rest of the range is added at once. An index
            // outside the file empties just that image, and the range goes on.
            if (dat == nullptr || tooLarge_) {
              AddEmptyEntries(length - i);
              break;
            }
            AddEntry(0, 0, 0, 0, kBitmapFlags, 0);
            continue;
          }
          const size_t at = dat->directory + kImageDirectoryHeaderSize + size_t(index) * kImageEntrySize;
          const std::span<const uint8_t> d(dat->decoded);
          const uint16_t flags = ReadU16(d, at + 12);
          // Stored offsets count from the file's own data, so the base moves them to its place in
          // the table: offset 100 with base 5000 becomes 5100. The reference's x and y replace the
          // stored ones only when setOffsets is true.
          AddEntry(int16_t(ReadU16(d, at + 4)), int16_t(ReadU16(d, at + 6)),
                   ref.setOffsets ? ref.x : int16_t(ReadU16(d, at + 8)), ref.setOffsets ? ref.y : int16_t(ReadU16(d, at + 10)),
                   flags, dat->base + ReadU32(d, at));
        }
        break;
      }
      case ImageKind::Lgx: {
        const LgxFile* lgx = LoadLgx(ref.file, findings);
        if (lgx == nullptr) {
          // A missing file named without a range adds no images, as their number is only known
          // from the file.
          if (ref.ranged) AddEmptyEntries(ref.RangeLength());
          break;
        }
        const uint32_t base = lgx_[ref.file].base;
        const int64_t length = ref.ranged ? ref.RangeLength() : lgx->Count();
        if (ref.ranged) {
          const int64_t low = std::min(ref.first, ref.last), high = std::max(ref.first, ref.last);
          // Counts the part of the range that lies in the file. For 8 to 12 in a file of 10 images
          // it is min(12, 9) - max(8, 0) + 1 = 2, so three of the five are placeholders. The outer
          // max gives 0 when the range misses the file altogether.
          const int64_t within = std::max<int64_t>(0, std::min<int64_t>(high, int64_t(lgx->Count()) - 1) -
                                                          std::max<int64_t>(low, 0) + 1);
          if (within < length) {
            placeholders_ += length - within;
            placeholderFile_ = ref.file;
          }
        }
        if (!build_ || tooLarge_) {
          count_ += length;
          break;
        }
        for (int64_t i = 0; i < length; ++i) {
          const int64_t index = !ref.ranged ? i : ref.first <= ref.last ? ref.first + i : ref.first - i;
          if (index < 0 || index >= lgx->Count() || tooLarge_) {
            AddEntry(0, 0, 0, 0, kBitmapFlags, 0);
            continue;
          }
          const LgxRecord r = lgx->Record(uint32_t(index));
          // Palette records, and records whose data would begin past the end, keep their entry but
          // get no size, so there is nothing to draw from their offset.
          const bool drawable = (r.flags & LgxPalette) == 0 && r.offset < lgx->Data().size();
          const uint16_t flags = (r.flags & LgxRunLength) ? kRunLengthFlags : kBitmapFlags;
          AddEntry(drawable ? r.width : 0, drawable ? r.height : 0, ref.setOffsets ? ref.x : r.x,
                   ref.setOffsets ? ref.y : r.y, flags, base + r.offset);
        }
        break;
      }
      // count() comes first so that the [] lookups cannot add an empty entry. An unchecked PNG has
      // no usable pixels and is passed as null, which AddPng turns into an empty image.
      case ImageKind::Png: AddPng(ref, png_.count(ref.file) && png_[ref.file].width ? &png_[ref.file] : nullptr); break;
    }
  }
}

// Only reads the gathered lists, so a second call would repeat the warnings. Some lists get a name
// for each image and others for each file, so a file used by several images can be counted and
// named more than once.
void ObjectImages::Report(Findings& findings) const {
  if (!bare_.empty())
    findings.Warn(ImagesLine(bare_, "is a bare file name: OpenRCT2 shows it empty (use {\"path\": ...})",
                             "are bare file names: OpenRCT2 shows them empty (use {\"path\": ...})"));
  if (!noSource_.empty())
    findings.Warn(std::to_string(noSource_.size()) + " image entries name no \"path\" or \"gx\": they show empty");
  if (!oversize_.empty())
    findings.Warn(ImagesLine(oversize_, "is larger than 256x256: it shows empty", "are larger than 256x256: they show empty"));
  if (!outside_.empty())
    findings.Warn(ImagesLine(outside_, "has colours outside the game palette: they turn transparent",
                             "have colours outside the game palette: they turn transparent"));
  if (!garbage_.empty())
    findings.Warn(ImagesLine(garbage_, "keeps its colours as palette indices but has no palette: it shows garbage",
                             "keep their colours as palette indices but have no palette: they show garbage"));
  if (!pastEdge_.empty())
    findings.Warn(ImagesLine(pastEdge_, "cuts a rectangle outside its file: OpenRCT2 shows garbage or crashes",
                             "cut rectangles outside their files: OpenRCT2 shows garbage or crashes"));
  for (const auto& name : lgxMissing_)
    findings.Warn("Image file " + Quoted(name) + " is missing or damaged: its images show empty");
  if (placeholders_ > 0)
    findings.Warn(std::to_string(placeholders_) + " images are beyond the end of " + Quoted(placeholderFile_) +
                  ": they show empty");
  if (!unchecked_.empty())
    findings.Warn(ImagesLine(unchecked_, "is too large for Quarvel to check", "are too large for Quarvel to check"));
}

std::vector<uint8_t> ObjectImages::Table() const {
  std::vector<uint8_t> table;
  if (tooLarge_) return table;
  // Taken from the stored entries, not from count_: without build mode this is 0 however many
  // images were counted. Two entries with 100 bytes of data make a table of 8 + 32 + 100 = 140
  // bytes.
  const uint32_t count = uint32_t(entries_.size() / kImageEntrySize);
  table.reserve(8 + entries_.size() + data_.size());
  PutU32(table, count);
  PutU32(table, uint32_t(data_.size()));
  table.insert(table.end(), entries_.begin(), entries_.end());
  table.insert(table.end(), data_.begin(), data_.end());
  return table;
}

}  // namespace quarvel
