#include "kit/SampleFolder.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <stdexcept>

#include "kit/ChunkEncoder.h"
#include "kit/ObjectBuilder.h"
#include "kit/ObjectFileBuilder.h"
#include "objfile/Md5.h"
#include "objfile/ObjectFile.h"
#include "objfile/Verify.h"

namespace quarvel {

namespace {

constexpr const char* kExtraBytes = "File size too large (extra bytes ignored)";
constexpr const char* kInvalidName = "Invalid name!";
constexpr const char* kInvalidCrc = "Invalid CRC";

std::string Joined(std::initializer_list<std::string> parts) {
  std::string out;
  for (const std::string& part : parts) {
    if (!out.empty()) out += " / ";
    out += part;
  }
  return out;
}

std::string UnknownSource(uint8_t code) {
  char text[32];
  std::snprintf(text, sizeof text, "Unknown source: 0x%02X ", code);
  return text;
}

int32_t SourceOfCode(uint8_t code) {
  switch (code) {
    case kSourceCodeGame: return Game;
    case kSourceCodeWW: return ExpansionWW;
    case kSourceCodeTT: return ExpansionTT;
    case kSourceCodeCustom: return Custom;
    default: return Unknown;
  }
}

// Catalogue rows the sample objects are built against (name, source, size, checksum).
struct CatalogueRow { const char* name; uint8_t sourceCode; uint32_t size; uint32_t checksum; };
constexpr CatalogueRow k1920Path = {"1920PATH", kSourceCodeTT, 112257, 0x256783DF};
constexpr CatalogueRow k1920Racr = {"1920RACR", kSourceCodeTT, 0, 0x00BEAE26};
constexpr CatalogueRow k1920Sand = {"1920SAND", kSourceCodeTT, 0, 0x9B962B58};
constexpr CatalogueRow k1920Sent = {"1920SENT", kSourceCodeTT, 0, 0x5D8EA3D5};
constexpr uint32_t k4x4OtherChecksum = 0x0DB8676C;  // another release of "4X4     "

// One object file of the sample: how to build it and what the check must report.
struct ObjectPlan {
  std::string fileName;
  uint8_t type = 0;
  uint8_t sourceCode = kSourceCodeCustom;
  std::string name;            // padded to 8
  uint8_t encoding = Rle;
  KitObject object;
  std::string text;            // the expected stringText
  bool truncateAt = false;     // cut the data to `truncatedSize` bytes (a damaged walk)
  size_t truncatedSize = 0;
  bool expectImages = true;    // false when the walk must find no directory
  size_t padTo = 0;            // trailing bytes so that the data (forged bytes included) has this size
  std::optional<uint32_t> countField;  // written over the directory's image count
  std::optional<uint32_t> forgeTo;     // forge the computed checksum to this value
  std::optional<uint32_t> storedChecksum;  // a wrong stored checksum
  std::vector<uint8_t> extraBytes;
  int32_t status = Ok;
  std::string details;
};

KitObject Strings(uint32_t type, std::vector<KitStringTable> tables, int images, uint32_t seed) {
  KitObject object;
  object.type = type;
  object.strings = std::move(tables);
  for (int i = 0; i < images; ++i) {
    int width = 4 + int((seed + uint32_t(i)) % 9), height = 3 + int((seed * 3 + uint32_t(i)) % 7);
    std::vector<uint8_t> pixels = PatternPixels(width, height, seed * 10 + uint32_t(i));
    object.images.push_back(i % 2 == 0 ? RunLengthImage(width, height, pixels)
                                       : BitmapImage(width, height, pixels));
  }
  return object;
}

KitObject OneString(uint32_t type, const std::string& text, int images, uint32_t seed) {
  return Strings(type, {{{0, text}}}, images, seed);
}

SampleItem BuildObjectItem(const ObjectPlan& plan) {
  SampleItem item;
  SampleExpectation& e = item.expected;
  e.fileName = plan.fileName;
  e.kind = SampleKind::ObjectFile;
  e.listed = true;

  KitObject object = plan.object;
  object.type = plan.type;
  uint32_t directory = 0;
  std::vector<uint8_t> data = BuildObjectData(object, &directory);
  if (plan.countField) WriteU32(data.data() + directory, *plan.countField);
  if (plan.truncateAt) data.resize(plan.truncatedSize);
  const std::string name8 = PadName(plan.name);
  const uint8_t byte0 = FlagsByte(plan.type, plan.sourceCode);
  if (plan.padTo != 0) {
    if (data.size() + kForgeBytes > plan.padTo) throw std::logic_error("sample object larger than its size");
    for (size_t i = data.size(); i + kForgeBytes < plan.padTo; ++i) data.push_back(uint8_t(i * 13 + 5));
  }
  if (plan.forgeTo) ForgeChecksum(data, byte0, name8, *plan.forgeTo);
  if (plan.padTo != 0 && data.size() != plan.padTo) throw std::logic_error("sample object not of its size");

  ObjectFileParts fileParts;
  fileParts.flagsByte0 = byte0;
  fileParts.name = name8;
  fileParts.decoded = data;
  fileParts.encoding = plan.encoding;
  fileParts.checksum = plan.storedChecksum;
  fileParts.extraBytes = plan.extraBytes;
  item.bytes = BuildObjectFile(fileParts);

  e.status = plan.status;
  e.source = SourceOfCode(plan.sourceCode);
  e.type = plan.type;
  e.details = plan.details;
  e.name = name8;
  e.text = plan.text;
  const bool images = plan.expectImages && plan.type != ScenarioText && !object.images.empty();
  e.imageCount = images ? int32_t(object.images.size()) : 0;
  e.imageDirectoryOffset = images ? directory : 0;
  e.decodedSize = uint32_t(data.size());
  e.fileSize = uint32_t(item.bytes.size());
  e.checksum = KitChecksum(byte0, name8, data);
  Md5Digest digest = Md5Of(data.data(), data.size());
  e.md5Text = Md5Text(digest.data()).data();
  return item;
}

SampleItem RefusedItem(const std::string& fileName, std::vector<uint8_t> bytes, const std::string& message) {
  SampleItem item;
  item.expected.fileName = fileName;
  item.expected.kind = SampleKind::ObjectFile;
  item.expected.listed = false;
  item.expected.status = Error;
  item.expected.details = message;
  item.bytes = std::move(bytes);
  return item;
}

// A good custom object with one text: `fileName` holds object `name` of `type` in
// `encoding`, with `images` images made from `seed`.
ObjectPlan GoodPlan(const char* fileName, uint8_t type, const char* name, uint8_t encoding, const char* text,
                    int images, uint32_t seed) {
  ObjectPlan p;
  p.fileName = fileName, p.type = type, p.name = name, p.encoding = encoding;
  p.object = OneString(type, text, images, seed);
  p.text = text;
  return p;
}

std::vector<ObjectPlan> ObjectPlans() {
  std::vector<ObjectPlan> plans;
  auto add = [&](ObjectPlan plan) { plans.push_back(std::move(plan)); };

  // One good custom object of every type, the four encodings in turn.
  {
    ObjectPlan p;
    p.fileName = "QVRIDE.DAT", p.type = RideShop, p.name = "QVRIDE", p.encoding = Rle;
    p.object = Strings(RideShop,
                       {{{0, "Quarvel Flyer"}, {2, "Quarvel Flieger"}},
                        {{2, "Eine schnelle Achterbahn"}, {0, "A fast wooden coaster"}, {1, "Un grand huit"}},
                        {{0, "Seats 24 riders"}, {2, "24 Sitze"}}},
                       3, 1);
    p.object.typeSpecific = RideShopPart(0xFF, {{{1, 2, 3}}, {std::vector<uint8_t>(0x0102, 6)}, {}, {{4}, true}});
    p.text = "Quarvel Flyer\r\nA fast wooden coaster\r\nSeats 24 riders";
    add(p);
  }
  {
    ObjectPlan p = GoodPlan("QVSMALL.DAT", SmallScenery, "QVSMALL", RleRepeat, "Quarvel Shrub", 2, 2);
    SetFixedByte(p.object, 6, 0x10);
    p.object.typeSpecific = SmallSceneryPart({3, 1, 4, 1, 5, 9, 2, 6});
    add(p);
  }
  {
    ObjectPlan p = GoodPlan("QVLARGE.DAT", LargeScenery, "QVLARGE", Rotate, "Quarvel Castle", 4, 3);
    SetFixedByte(p.object, 7, 0x04);
    p.object.typeSpecific = LargeSceneryPart(true, 3);
    add(p);
  }
  add(GoodPlan("QVWALL.DAT", Walls, "QVWALL", Uncompressed, "Quarvel Brick Wall", 2, 4));
  add(GoodPlan("QVBANNER.DAT", Banners, "QVBANNER", Rle, "Quarvel Banner", 2, 5));
  add(GoodPlan("QVPATH.DAT", Paths, "QVPATH", RleRepeat, "Quarvel Tarmac", 3, 6));
  add(GoodPlan("QVLAMP.DAT", PathItems, "QVLAMP", Rotate, "Quarvel Lamp", 1, 7));
  {
    ObjectPlan p = GoodPlan("QVGROUP.DAT", SceneryGroup, "QVGROUP", Uncompressed, "Quarvel Theming", 1, 8);
    p.object.typeSpecific = SceneryGroupPart(3);
    add(p);
  }
  add(GoodPlan("QVGATE.DAT", ParkEntrance, "QVGATE", Rle, "Quarvel Gate", 3, 9));
  add(GoodPlan("QVWATER.DAT", Water, "QVWATER", RleRepeat, "Quarvel Lagoon", 1, 10));
  {
    ObjectPlan p;
    p.fileName = "QVSCEN.DAT", p.type = ScenarioText, p.name = "QVSCEN", p.encoding = Rotate;
    p.object = Strings(ScenarioText,
                       {{{0, "Quarvel Valley"}, {3, "Valle Quarvel"}},
                        {{0, "Quarvel Valley Park"}},
                        {{0, "Build a park in the valley."}, {3, "Costruisci un parco."}}},
                       0, 11);
    // Directory-like bytes after the tables are never taken for images.
    p.object.trailing = BuildImageDirectory({BitmapImage(1, 1, {1})});
    p.text = "Quarvel Valley\r\nQuarvel Valley Park\r\nBuild a park in the valley.";
    add(p);
  }

  // The other sources, and game objects that the catalogue passes.
  {
    ObjectPlan p;
    p.fileName = "QVGAME.DAT", p.type = Paths, p.sourceCode = kSourceCodeGame, p.name = "QVGAME";
    p.object = OneString(Paths, "Game path not in the catalogue", 1, 12);
    p.text = "Game path not in the catalogue";
    add(p);
  }
  {
    ObjectPlan p;
    p.fileName = "QVWW.DAT", p.type = SmallScenery, p.sourceCode = kSourceCodeWW, p.name = "QVWW",
    p.encoding = RleRepeat;
    p.object = OneString(SmallScenery, "Wacky Worlds tree", 2, 13);
    p.text = "Wacky Worlds tree";
    add(p);
  }
  {
    ObjectPlan p;
    p.fileName = "QVTT.DAT", p.type = Water, p.sourceCode = kSourceCodeTT, p.name = "QVTT", p.encoding = Rotate;
    p.object = OneString(Water, "Time Twister water", 1, 14);
    p.text = "Time Twister water";
    add(p);
  }
  {
    // A catalogue row that knows only the checksum: matching it is enough.
    ObjectPlan p;
    p.fileName = "1920RACR.DAT", p.type = RideShop, p.sourceCode = k1920Racr.sourceCode, p.name = k1920Racr.name;
    p.object = OneString(RideShop, "Roaring Twenties racer", 2, 15);
    p.forgeTo = k1920Racr.checksum;
    p.text = "Roaring Twenties racer";
    add(p);
  }
  {
    // Another release of a game object: its other checksum is known, nothing else.
    ObjectPlan p;
    p.fileName = "4X4.DAT", p.type = RideShop, p.sourceCode = kSourceCodeGame, p.name = "4X4",
    p.encoding = RleRepeat;
    p.object = OneString(RideShop, "Monster Trucks", 2, 16);
    p.forgeTo = k4x4OtherChecksum;
    p.text = "Monster Trucks";
    add(p);
  }

  // What the walk makes of unusual data.
  {
    ObjectPlan p;
    p.fileName = "QVLONG.DAT", p.type = Banners, p.name = "QVLONG";
    std::string longText;
    for (int i = 0; longText.size() < 300; ++i) longText += "Quarvel " + std::to_string(i) + " ";
    p.object = OneString(Banners, longText, 1, 17);
    p.text = longText.substr(0, 254);
    add(p);
  }
  {
    ObjectPlan p;
    p.fileName = "QVLANG.DAT", p.type = ParkEntrance, p.name = "QVLANG", p.encoding = RleRepeat;
    p.object = Strings(ParkEntrance,
                       {{{1, "Entr\xE9" "e du parc"}, {0, "Caf\xE9 entrance \xBD price"}, {2, "Parkeingang f\xFCr alle"},
                         {4, "Entrada"}, {0, "  indented line"}}},
                       2, 18);
    p.text = "Caf\xE9 entrance \xBD price\r\n  indented line";
    add(p);
  }
  {
    ObjectPlan p;
    p.fileName = "QVBLANK.DAT", p.type = RideShop, p.name = "QVBLANK", p.encoding = Rotate;
    p.object = Strings(RideShop, {{{0, "Word   "}}, {{0, "   \t"}, {2, "Wort"}}, {{0, "Other\r\n"}}}, 1, 19);
    p.text = "Word\r\nOther";
    add(p);
  }
  {
    ObjectPlan p;
    p.fileName = "QVNOIMG.DAT", p.type = Walls, p.name = "QVNOIMG";
    p.object = OneString(Walls, "No images at all", 0, 20);
    p.text = "No images at all";
    add(p);
  }
  {
    // 32767 images claimed: too many, so the object shows none.
    ObjectPlan p;
    p.fileName = "QVCOUNT.DAT", p.type = Water, p.name = "QVCOUNT";
    p.object = OneString(Water, "Too many images", 1, 21);
    p.countField = 32767;
    p.expectImages = false;
    p.text = "Too many images";
    add(p);
  }
  {
    // The data ends inside the second string; the checksum covers what is there.
    ObjectPlan p;
    p.fileName = "QVTRUNC.DAT", p.type = PathItems, p.name = "QVTRUNC", p.encoding = RleRepeat;
    p.object = Strings(PathItems, {{{0, "Kept line"}, {0, "Lost line"}}}, 2, 22);
    p.truncateAt = true;
    p.truncatedSize = 14 + 1 + 9 + 1 + 1 + 4;  // fixed part, "Kept line", then 4 bytes of the next
    p.expectImages = false;
    p.text = "Kept line";
    add(p);
  }
  {
    ObjectPlan p;
    p.fileName = "qvlower.dat", p.type = Paths, p.name = "QVLOWER";
    p.object = OneString(Paths, "Lower-case file name", 1, 23);
    p.text = "Lower-case file name";
    add(p);
  }
  add(GoodPlan("QVMIXED.DaT", Walls, "QVMIXED", Uncompressed, "Mixed-case extension", 1, 24));

  // Warnings, alone and together.
  {
    ObjectPlan p;
    p.fileName = "QVEXTRA.DAT", p.type = Banners, p.name = "QVEXTRA";
    p.object = OneString(Banners, "Two bytes too many", 1, 25);
    p.extraBytes = {0x00, 0x1A};
    p.text = "Two bytes too many";
    p.status = Warning, p.details = kExtraBytes;
    add(p);
  }
  {
    ObjectPlan p;
    p.fileName = "QVSRC5.DAT", p.type = Walls, p.sourceCode = 5, p.name = "QVSRC5", p.encoding = RleRepeat;
    p.object = OneString(Walls, "Source code 5", 1, 26);
    p.text = "Source code 5";
    p.status = Warning, p.details = UnknownSource(5);
    add(p);
  }
  {
    ObjectPlan p;
    p.fileName = "QVBLNAME.DAT", p.type = PathItems, p.name = "        ";
    p.object = OneString(PathItems, "Name of blanks", 1, 27);
    p.text = "Name of blanks";
    p.status = Warning, p.details = kInvalidName;
    add(p);
  }
  {
    ObjectPlan p = GoodPlan("QVQNAME.DAT", Paths, "QV?NAME", Rotate, "Question mark in the name", 1, 28);
    p.status = Warning, p.details = kInvalidName;
    add(p);
  }
  {
    // In the catalogue with its own, different checksum.
    ObjectPlan p;
    p.fileName = "1920SAND.DAT", p.type = Paths, p.sourceCode = k1920Sand.sourceCode, p.name = k1920Sand.name;
    p.object = OneString(Paths, "Sand path, own checksum", 1, 29);
    p.text = "Sand path, own checksum";
    p.status = Warning, p.details = "Verification failed: CRC";
    add(p);
  }
  {
    // The size and the checksum of the catalogue row; the digest cannot match.
    ObjectPlan p;
    p.fileName = "1920PATH.DAT", p.type = Paths, p.sourceCode = k1920Path.sourceCode, p.name = k1920Path.name,
    p.encoding = RleRepeat;
    p.object = OneString(Paths, "Roaring Twenties path", 4, 30);
    p.padTo = k1920Path.size;
    p.forgeTo = k1920Path.checksum;
    p.text = "Roaring Twenties path";
    p.status = Warning, p.details = "Verification failed: MD5";
    add(p);
  }
  {
    ObjectPlan p;
    p.fileName = "1920PTH2.DAT", p.type = Paths, p.sourceCode = k1920Path.sourceCode, p.name = k1920Path.name;
    p.object = OneString(Paths, "Roaring Twenties path, small", 2, 31);
    p.forgeTo = k1920Path.checksum;
    p.text = "Roaring Twenties path, small";
    p.status = Warning, p.details = "Verification failed: size MD5";
    add(p);
  }
  {
    ObjectPlan p;
    p.fileName = "1920PTH3.DAT", p.type = Paths, p.sourceCode = k1920Path.sourceCode, p.name = k1920Path.name,
    p.encoding = Rotate;
    p.object = OneString(Paths, "Roaring Twenties path, other", 1, 32);
    p.text = "Roaring Twenties path, other";
    p.status = Warning, p.details = "Verification failed: size CRC MD5";
    add(p);
  }
  {
    ObjectPlan p;
    p.fileName = "QVWARN3.DAT", p.type = Water, p.sourceCode = 0x0F, p.name = "        ";
    p.object = OneString(Water, "Three warnings", 1, 33);
    p.extraBytes = {0x55};
    p.text = "Three warnings";
    p.status = Warning, p.details = Joined({kExtraBytes, UnknownSource(0x0F), kInvalidName});
    add(p);
  }
  {
    ObjectPlan p;
    p.fileName = "1920PTH4.DAT", p.type = Paths, p.sourceCode = k1920Path.sourceCode, p.name = k1920Path.name,
    p.encoding = Uncompressed;
    p.object = OneString(Paths, "Roaring Twenties path, padded", 1, 34);
    p.extraBytes = std::vector<uint8_t>(7, 0xEE);
    p.text = "Roaring Twenties path, padded";
    p.status = Warning, p.details = Joined({kExtraBytes, "Verification failed: size CRC MD5"});
    add(p);
  }

  // Errors: the stored checksum is wrong.
  {
    ObjectPlan p;
    p.fileName = "QVBADCRC.DAT", p.type = SmallScenery, p.name = "QVBADCRC";
    p.object = OneString(SmallScenery, "Wrong checksum", 2, 35);
    p.storedChecksum = 0x12345678;
    p.text = "Wrong checksum";
    p.status = Error, p.details = kInvalidCrc;
    add(p);
  }
  {
    // In the catalogue, but a wrong checksum ends the check before the comparison.
    ObjectPlan p;
    p.fileName = "1920SENT.DAT", p.type = LargeScenery, p.sourceCode = k1920Sent.sourceCode, p.name = k1920Sent.name,
    p.encoding = RleRepeat;
    p.object = OneString(LargeScenery, "Sentinel with a bad checksum", 1, 36);
    p.storedChecksum = k1920Sent.checksum;
    p.text = "Sentinel with a bad checksum";
    p.status = Error, p.details = kInvalidCrc;
    add(p);
  }
  {
    ObjectPlan p;
    p.fileName = "QVALLBAD.DAT", p.type = ScenarioText, p.sourceCode = 5, p.name = "", p.encoding = Rotate;
    p.object = Strings(ScenarioText, {{{0, "Everything wrong"}}, {}, {{0, "but readable"}}}, 0, 37);
    p.extraBytes = {1, 2, 3};
    p.storedChecksum = 0;
    p.text = "Everything wrong\r\nbut readable";
    p.status = Error, p.details = Joined({kExtraBytes, UnknownSource(5), kInvalidName, kInvalidCrc});
    add(p);
  }
  return plans;
}

// Files the check refuses.
std::vector<SampleItem> RefusedItems() {
  std::vector<SampleItem> items;
  ObjectFileParts good;
  good.flagsByte0 = FlagsByte(Walls, kSourceCodeCustom);
  good.name = PadName("QVREFUSE");
  good.decoded = BuildObjectData(SampleObject(Walls, "Refused", 1));

  items.push_back(RefusedItem("QVEMPTY.DAT", {}, "File mapping error."));
  std::vector<uint8_t> whole = BuildObjectFile(good);
  items.push_back(RefusedItem("QVTINY.DAT", std::vector<uint8_t>(whole.begin(), whole.begin() + 10),
                              "File size too small."));
  items.push_back(RefusedItem("QVSHORT.DAT", std::vector<uint8_t>(whole.begin(), whole.end() - 1),
                              "File size too small."));
  ObjectFileParts huge = good;
  huge.length = 0xFFFFFFF0;
  items.push_back(RefusedItem("QVHUGE.DAT", BuildObjectFile(huge), "File size too small."));
  ObjectFileParts type11 = good;
  type11.flagsByte0 = 0x8B;
  items.push_back(RefusedItem("QVTYPE11.DAT", BuildObjectFile(type11), "Invalid object type."));
  ObjectFileParts badRle = good;
  badRle.encoding = Rle;
  badRle.chunk = std::vector<uint8_t>{0x02, 'A', 'B', 'C', 0x80, 'D'};
  items.push_back(RefusedItem("QVBADRLE.DAT", BuildObjectFile(badRle), "Decompression failed"));
  ObjectFileParts badEncoding = good;
  badEncoding.encoding = 4;
  badEncoding.chunk = good.decoded;
  items.push_back(RefusedItem("QVBADENC.DAT", BuildObjectFile(badEncoding), "Decompression failed"));
  ObjectFileParts empty = good;
  empty.encoding = Uncompressed;
  empty.chunk = std::vector<uint8_t>{};
  items.push_back(RefusedItem("QVNOCHNK.DAT", BuildObjectFile(empty), "Decompression failed"));
  return items;
}


const char* KindText(SampleKind kind) {
  switch (kind) {
    case SampleKind::ObjectFile: return "object";
    case SampleKind::Folder: return "folder";
    case SampleKind::OtherFile: return "other";
  }
  return "";
}

}  // namespace

std::vector<SampleItem> BuildSampleFolder() {
  std::vector<SampleItem> items;
  for (const ObjectPlan& plan : ObjectPlans()) items.push_back(BuildObjectItem(plan));
  for (SampleItem& item : RefusedItems()) items.push_back(std::move(item));

  SampleItem folder;
  folder.expected.fileName = "X.DAT";
  folder.expected.kind = SampleKind::Folder;
  items.push_back(folder);

  SampleItem notes;
  notes.expected.fileName = "README.TXT";
  notes.expected.kind = SampleKind::OtherFile;
  const std::string text = "Sample ObjData folder written by quarvel-sample.\r\n";
  notes.bytes.assign(text.begin(), text.end());
  items.push_back(notes);

  // The files whose objects share a name: the four 1920PATH variants, and the blank names
  // of three files of different types.
  const std::pair<const char*, const char*> kClashes[] = {
      {"1920PATH.DAT", "1920PTH2.DAT"}, {"1920PTH2.DAT", "1920PATH.DAT"}, {"1920PTH3.DAT", "1920PATH.DAT"},
      {"1920PTH4.DAT", "1920PATH.DAT"}, {"QVALLBAD.DAT", "QVBLNAME.DAT"}, {"QVBLNAME.DAT", "QVALLBAD.DAT"},
      {"QVWARN3.DAT", "QVALLBAD.DAT"},
  };
  for (SampleItem& item : items)
    for (const auto& [file, other] : kClashes)
      if (item.expected.fileName == file) item.expected.clash = std::string("Same object name as ") + other;
  return items;
}

std::string ScanDetails(const SampleExpectation& expected) {
  if (expected.clash.empty()) return expected.details;
  return expected.details.empty() ? expected.clash : expected.details + " / " + expected.clash;
}

void AddSampleClashes(std::vector<ObjectEntry>& rows, const std::vector<SampleExpectation>& expected) {
  for (ObjectEntry& row : rows) {
    const std::filesystem::path file = std::filesystem::path(row.path).filename();
    for (const SampleExpectation& e : expected)
      if (!e.clash.empty() && file == e.fileName) AddProblem(row, e.clash.c_str(), Warning);
  }
}

int32_t ScanStatus(const SampleExpectation& expected) {
  return expected.clash.empty() ? expected.status : std::min(expected.status, int32_t(Warning));
}

std::vector<SampleExpectation> WriteSampleFolder(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  std::vector<SampleExpectation> written;
  for (const SampleItem& item : BuildSampleFolder()) {
    const std::filesystem::path path = folder / item.expected.fileName;
    if (item.expected.kind == SampleKind::Folder) {
      std::filesystem::create_directories(path);
    } else {
      WriteFileBytes(path, item.bytes);
    }
    written.push_back(item.expected);
  }
  return written;
}

std::string SampleManifest(const std::vector<SampleExpectation>& expected) {
  std::string out =
      "file\tkind\tlisted\tstatus\tsource\ttype\tdetails\tname\ttext\timages\tdirectory\tdecoded\tfile_size\tchecksum\tmd5\n";
  for (const SampleExpectation& e : expected) {
    char checksum[16];
    std::snprintf(checksum, sizeof checksum, "%08X", e.checksum);
    out += TsvEscaped(e.fileName) + '\t' + KindText(e.kind) + '\t' + (e.listed ? "1" : "0") + '\t' +
           std::to_string(e.status) + '\t' + std::to_string(e.source) + '\t' + std::to_string(e.type) + '\t' +
           TsvEscaped(e.details) + '\t' + TsvEscaped(e.name) + '\t' + TsvEscaped(e.text) + '\t' +
           std::to_string(e.imageCount) + '\t' + std::to_string(e.imageDirectoryOffset) + '\t' +
           std::to_string(e.decodedSize) + '\t' + std::to_string(e.fileSize) + '\t' + checksum + '\t' +
           e.md5Text + '\n';
  }
  return out;
}

std::string TsvEscaped(const std::string& text) {
  std::string out;
  auto hex = [&out](uint8_t byte) {
    char code[5];
    std::snprintf(code, sizeof code, "\\x%02X", unsigned(byte));
    out += code;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = uint8_t(text[i]);
    switch (byte) {
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\\': out += "\\\\"; break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          hex(byte);
        } else if (byte == 0xC2 && i + 1 < text.size() && uint8_t(text[i + 1]) < 0xA0 && uint8_t(text[i + 1]) >= 0x80) {
          hex(byte);  // a C1 control character in UTF-8
          hex(uint8_t(text[++i]));
        } else {
          out += char(byte);
        }
    }
  }
  return out;
}

}  // namespace quarvel
