// Damaged and unusual OpenRCT2 objects, made here: each fault the engine refuses, crashes
// on or only warns about, in a .parkobj and in a loose JSON file where the two differ.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <zlib.h>

#include "kit/ParkObjBuilder.h"
#include "kit/TestSystem.h"
#include "objfile/ObjectFile.h"
#include "objfile/Verify.h"
#include "openrct2/OpenRct2Object.h"
#include "openrct2/PngImage.h"

using namespace quarvel;

namespace {

constexpr const char* kCrash = "OpenRCT2 0.5.2 stops with a crash while indexing this file";
constexpr const char* kRefused = "OpenRCT2 refuses this object";
constexpr const char* kNoLoad = "OpenRCT2 cannot load this object";

enum class As { ParkObj, Json };

// A definition of `type` with the given further members ("" for none).
std::string Definition(const std::string& type, const std::string& more = "") {
  return R"({"id": "test.)" + type + R"(.sample", "objectType": ")" + type +
         R"(", "version": "1.0", "authors": ["A", "B"], "sourceGame": "custom",
   "strings": {"name": {"en-GB": "Sample", "de-DE": "Probe"}})" + (more.empty() ? "" : ", " + more) + "}";
}

const std::string kRide = Definition("ride", R"("properties": {"type": "merry_go_round"})");

// A 2 x 1 paletted PNG: a game colour, then `second`.
std::vector<uint8_t> SmallPng(uint32_t second = 0x172323) { return MakePng(2, 1, {0, 0x172323, second}, {1, 2}); }

std::vector<uint8_t> Lgx(uint32_t images) {
  std::vector<uint8_t> out(8 + 16 * images + 4, 0);
  out[0] = uint8_t(images);
  out[4] = 4;
  for (uint32_t i = 0; i < images; ++i) {
    out[8 + 16 * i + 4] = 2;  // 2 x 2 raw
    out[8 + 16 * i + 6] = 2;
    out[8 + 16 * i + 12] = 1;
  }
  return out;
}

std::vector<uint8_t> Shortened(std::vector<uint8_t> bytes) {
  bytes.pop_back();
  return bytes;
}

struct DamagedCase {
  const char* what;
  As as;
  std::string definition;            // object.json, or the loose file ("" for none)
  std::vector<ZipMember> others;     // further members, or files beside the loose file
  int32_t status;
  const char* details;               // a part of the details line ("" for an empty one)
  int32_t imageCount = -1;           // -1: not compared
  VerifyOutcome outcome = VerifyOutcome::Listed;
};

std::vector<DamagedCase> Cases() {
  const std::string images = R"("images": [{"path": "images/0.png"}])";
  return {
      {"a sound object", As::ParkObj, kRide, {}, Ok, "", 0},
      {"comments and a byte-order mark", As::Json, "\xEF\xBB\xBF// note\n" + Definition("ride", "/* ok */ \"properties\": {\"type\": \"wooden_rc\"}"), {}, Ok, "", 0},
      {"a trailing comma", As::Json, Definition("ride", R"("properties": {"type": "wooden_rc",}})"), {}, Error, "is not valid JSON"},
      {"bad JSON in a .parkobj", As::ParkObj, "{\"id\": ", {}, Error, "its object.json is not valid JSON"},
      {"bad JSON in a .json", As::Json, "{\"id\" \"x\"}", {}, Error, "the file is not valid JSON"},
      {"a root array in a .json", As::Json, "[1, 2]", {}, Error, "the JSON is not a JSON object"},
      {"a root number in a .parkobj", As::ParkObj, "5", {}, Error, "its object.json is not a JSON object"},
      {"no objectType in a .json", As::Json, R"({"name": "package", "version": "1.0.0"})", {}, Error,
       "Not an OpenRCT2 object: it has no objectType", -1, VerifyOutcome::NotAnObject},
      {"an unknown objectType in a .json", As::Json, R"({"objectType": "Ride"})", {}, Error,
       "its objectType is not one OpenRCT2 knows", -1, VerifyOutcome::NotAnObject},
      {"no objectType in a .parkobj", As::ParkObj, R"({"id": "x"})", {}, Error, "OpenRCT2 refuses this object: it has no objectType"},
      {"no object.json", As::ParkObj, "", {{"images/0.png", SmallPng()}}, Error, "no readable object.json"},
      {"Object.json", As::ParkObj, "", {{"Object.json", BytesOf(kRide)}}, Error, "no readable object.json"},
      {"object.json in a folder", As::ParkObj, "", {{"x/object.json", BytesOf(kRide)}}, Error, "no readable object.json"},
      {"an empty object.json", As::ParkObj, "", {{"object.json", {}}}, Error, "no readable object.json"},
      {"an old identifier", As::ParkObj, R"({"id": "rct2.funcake", "objectType": "water"})", {}, Warning, "Mixed install detected"},
      {"an old expansion identifier", As::Json, R"({"id": "rct2.ww.iceent", "objectType": "water"})", {}, Warning, "an old one that OpenRCT2 renamed"},
      {"an early footpath identifier", As::ParkObj, R"({"id": "rct2.pathsurface.tarmac", "objectType": "footpath_surface"})", {}, Warning, "Mixed install"},
      {"an old identifier read whole first", As::Json, R"({"id": "rct2.funcake", "objectType": "water", "version": "1.0.0.1"})", {}, Error, kCrash},
      {"a three-part identifier", As::ParkObj, R"({"id": "official.water.x", "objectType": "water"})", {}, Ok, ""},
      {"a four-part version", As::ParkObj, R"({"objectType": "ride", "version": "1.0.0.1"})", {}, Error, kCrash},
      {"a four-part version in a .json", As::Json, R"({"objectType": "water", "version": "1.0.0.1"})", {}, Error, kCrash},
      {"a malformed version", As::ParkObj, R"({"objectType": "water", "version": "1.x.3"})", {}, Warning, "OpenRCT2 reads 1.0.0"},
      {"a version too high", As::ParkObj, R"({"objectType": "water", "version": "70000.1"})", {}, Warning, "above 65535: OpenRCT2 reads 65535.1.0"},
      {"an originalId without hex digits in a .json", As::Json, R"({"objectType": "water", "originalId": "zzzzzzzz|WTRCYAN |qqqqqqqq"})", {}, Error, kCrash},
      {"an originalId without hex digits in a .parkobj", As::ParkObj, R"({"objectType": "water", "originalId": "zzzzzzzz|WTRCYAN |qqqqqqqq"})", {}, Error, kRefused},
      {"an originalId of another type", As::ParkObj, R"({"objectType": "water", "originalId": "00000008|WTRCYAN |00000000"})", {}, Warning, "is of another object type: OpenRCT2 ignores it"},
      {"an originalId of another length", As::ParkObj, R"({"objectType": "water", "originalId": "00000009|WTRCYAN|0"})", {}, Ok, ""},
      {"a sourceGame number", As::ParkObj, R"({"objectType": "water", "sourceGame": 2})", {}, Warning, "sourceGame is not a game name"},
      {"an empty sourceGame list", As::ParkObj, R"({"objectType": "water", "sourceGame": []})", {}, Warning, "counts the object as custom"},
      {"a station style not built in", As::ParkObj, R"({"id": "me.station.neon", "objectType": "station"})", {}, Error, "not one of OpenRCT2's station styles"},
      {"a built-in station style", As::ParkObj, R"({"id": "rct2.station.plain", "objectType": "station"})", {}, Ok, ""},
      {"an unknown ride type", As::ParkObj, Definition("ride", R"("properties": {"type": ["wooden_rc", "warp_drive"]})"), {}, Error, "unknown ride type 'warp_drive'"},
      {"no ride type", As::ParkObj, Definition("ride"), {}, Error, "it names no ride type"},
      {"an unknown shop item", As::ParkObj, Definition("ride", R"("properties": {"type": "food_stall", "sells": ["burger", "caviar"]})"), {}, Warning, "Unknown shop item 'caviar'"},
      {"sprite groups not powers of 2", As::ParkObj, Definition("ride", R"("properties": {"type": "wooden_rc", "cars": [{"spriteGroups": {"slopeFlat": 32, "slopes25": 12}}]})"), {}, Error, "'slopes25' is not a power of 2"},
      {"a short $DAT: entry", As::ParkObj, Definition("scenery_group", R"("properties": {"entries": ["$DAT:00000001|TGG"]})"), {}, Error, "malformed DAT entry"},
      {"a $DAT: entry with bad flags", As::ParkObj, Definition("scenery_group", R"("properties": {"entries": ["$DAT:0000000G|TGG     ", "rct2.x"]})"), {}, Error, "malformed flags"},
      {"a music track without source", As::ParkObj, Definition("music", R"("properties": {"tracks": [{"source": "a.ogg"}, {"name": "b"}]})"), {}, Error, "a music track has no source file"},
      {"an audio sample without source in a .json", As::Json, Definition("audio", R"("samples": [{"source": "a.wav"}, {"x": 1}])"), {}, Error, kCrash},
      {"an audio sample without source in a .parkobj", As::ParkObj, Definition("audio", R"("samples": [{"x": 1}])"), {}, Error, kRefused},
      {"peep names of the wrong type in a .json", As::Json, Definition("peep_names", R"("given_names": ["Ann", 3], "surnames": ["B"])"), {}, Error, kCrash},
      {"peep names of the wrong type in a .parkobj", As::ParkObj, Definition("peep_names", R"("given_names": ["Ann"], "surnames": 7)"), {}, Error, kRefused},
      {"peep names as they should be", As::Json, Definition("peep_names", R"("given_names": ["Ann"], "surnames": ["B"])"), {}, Ok, ""},
      {"an animation without sequence in a .json", As::Json, Definition("peep_animations", R"("animationGroups": [{"animations": {"walking": {"offset": 1}}}])"), {}, Error, kCrash},
      {"an animation without sequence in a .parkobj", As::ParkObj, Definition("peep_animations", R"("animationGroups": [{"animations": {"walking": {"offset": 1}}}])"), {}, Error, kRefused},
      {"a climate without weather", As::ParkObj, Definition("climate"), {}, Error, "no weather for march"},
      {"a climate month without weights", As::Json, Definition("climate", R"("weather": {"march": {"distribution": {"sunny": 1}}, "april": {"distribution": {"sunny": 1}}, "may": {"distribution": {"sunny": 0, "rain": 0}}})"), {}, Error, "no weather for may"},
      {"an unknown locale", As::ParkObj, Definition("water", R"("strings": {"name": {"en-GB": "W", "ar-Eg": "x", "en": "y"}})"), {}, Warning, "Locales 'ar-Eg', 'en' are not ones OpenRCT2 reads"},
      {"a missing image file", As::ParkObj, Definition("water", images), {}, Error, "cannot load this object: image file 'images/0.png' is missing"},
      {"an image file of another case", As::ParkObj, Definition("water", images), {{"Images/0.png", SmallPng()}}, Error, kNoLoad},
      {"an image file named with '\\'", As::ParkObj, Definition("water", images), {{"images\\0.png", SmallPng()}}, Ok, "", 1},
      {"a damaged image file", As::ParkObj, Definition("water", images), {{"images/0.png", BytesOf("not a png at all")}}, Error, "is not a readable PNG"},
      {"a missing image file of a loose object", As::Json, Definition("water", images), {}, Error, kNoLoad},
      {"an image file beside a loose object", As::Json, Definition("water", images), {{"images/0.png", SmallPng()}}, Ok, "", 1},
      {"a range that is not a number", As::ParkObj, Definition("water", R"("images": ["$G1[0..x]"])"), {}, Error, "not made of whole numbers"},
      {"a gx that is not text", As::ParkObj, Definition("water", R"("images": [{"gx": 5}])"), {}, Error, kNoLoad},
      {"a bare image file name", As::ParkObj, Definition("water", R"("images": ["images/0.png"])"), {{"images/0.png", SmallPng()}}, Warning, "is a bare file name", 1},
      {"an image over 256x256", As::ParkObj, Definition("water", images), {{"images/0.png", MakePng(257, 1, {0, 0x172323}, std::vector<uint8_t>(257, 1))}}, Warning, "larger than 256x256", 1},
      {"a cut of a large sheet", As::ParkObj, Definition("water", R"("images": [{"path": "images/0.png", "srcX": 1, "srcWidth": 256, "srcHeight": 1}])"), {{"images/0.png", MakePng(257, 1, {0, 0x172323}, std::vector<uint8_t>(257, 1))}}, Ok, "", 1},
      {"colours outside the palette", As::ParkObj, Definition("water", images), {{"images/0.png", SmallPng(0x123456)}}, Warning, "colours outside the game palette", 1},
      {"an image entry without path or gx", As::ParkObj, Definition("water", R"("images": [{"x": 1}, "", 3, null])"), {}, Warning, "name no \"path\" or \"gx\"", 2},
      {"game and RCT2 images", As::ParkObj, Definition("water", R"("images": ["$G1[10..12]", "$CSG[5]", "$RCT2:OBJDATA/WTRCYAN.DAT[3..0]", "$G1", {"gx": "$G1[1..2]", "x": 4}])"), {}, Ok, "", 10},
      {"an LGX table", As::ParkObj, Definition("water", R"("images": ["$LGX:images.dat[1..2]", "$LGX:images.dat"])"), {{"images.dat", Lgx(3)}}, Ok, "", 5},
      {"images beyond an LGX table", As::ParkObj, Definition("water", R"("images": ["$LGX:images.dat[2..5]"])"), {{"images.dat", Lgx(3)}}, Warning, "3 images are beyond the end of 'images.dat'", 4},
      {"a missing LGX table", As::ParkObj, Definition("water", R"("images": ["$LGX:images.dat[0..9]", "$LGX:images2.dat"])"), {}, Warning, "'images.dat' is missing or damaged", 10},
      {"a short LGX table", As::ParkObj, Definition("water", R"("images": ["$LGX:images.dat[0..1]"])"), {{"images.dat", Shortened(Lgx(2))}}, Warning, "missing or damaged", 2},
      {"water palettes", As::ParkObj, Definition("water", R"("properties": {"palettes": {"general": {}, "waves-0": {}, "other": {}}})"), {}, Ok, "", 2},
      {"the old combined footpath", As::ParkObj, Definition("footpath_legacy", R"("images": ["images/0.png"])"), {}, Ok, "", 0},
      {"a fallback list's problem", As::ParkObj, Definition("water", R"("images": ["$CSG[0..3]"], "noCsgImages": [{"path": "x.png"}])"), {}, Error, "'x.png' is missing", 4},
  };
}

class OpenRct2DamagedTest : public ::testing::Test {
protected:
  std::string Write(const DamagedCase& c, int number) {
    const auto folder = temp_.Path() / std::to_string(number);
    std::filesystem::create_directories(folder);
    if (c.as == As::ParkObj) {
      std::vector<ZipMember> members;
      if (!c.definition.empty()) members.push_back({"object.json", BytesOf(c.definition)});
      members.insert(members.end(), c.others.begin(), c.others.end());
      const std::string path = (folder / "object.parkobj").string();
      EXPECT_TRUE(WriteZipFile(path, members));
      return path;
    }
    for (const auto& other : c.others) {
      const auto at = folder / other.name;
      std::filesystem::create_directories(at.parent_path());
      std::ofstream(at, std::ios::binary).write(reinterpret_cast<const char*>(other.bytes.data()), std::streamsize(other.bytes.size()));
    }
    const std::string path = (folder / "object.json").string();
    std::ofstream(path, std::ios::binary) << c.definition;
    return path;
  }

  TempFolder temp_{"quarvel-openrct2-"};
};

TEST_F(OpenRct2DamagedTest, EachFaultGetsTheEnginesStatus) {
  int number = 0;
  for (const auto& c : Cases()) {
    const std::string path = Write(c, number++);
    ObjectEntry entry;
    EXPECT_EQ(CheckOpenRct2ObjectPath(path.c_str(), entry, {}), c.outcome) << c.what;
    EXPECT_EQ(entry.status, c.status) << c.what << ": " << entry.details;
    if (*c.details == 0) {
      EXPECT_STREQ(entry.details, "") << c.what;
    } else {
      EXPECT_NE(std::string(entry.details).find(c.details), std::string::npos) << c.what << ": " << entry.details;
    }
    if (c.imageCount >= 0) {
      EXPECT_EQ(entry.imageCount, c.imageCount) << c.what << ": " << entry.details;
    }
    EXPECT_EQ(entry.format, c.as == As::ParkObj ? ParkObjFormat : JsonFormat) << c.what;
    // None names a game: refused or not, none is taken for one of the game's own.
    if (c.definition.find("sourceGame") == std::string::npos) {
      EXPECT_EQ(entry.source, Custom) << c.what;
    }
  }
}

// A PNG that claims `width` x `height` pixels (its data is that of one pixel).
std::vector<uint8_t> ClaimingPng(uint32_t width, uint32_t height) {
  std::vector<uint8_t> png = MakePng(1, 1, {0, 0x172323}, {1});
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = uint8_t(width >> (24 - 8 * i));
    png[20 + i] = uint8_t(height >> (24 - 8 * i));
  }
  const uint32_t crc = uint32_t(crc32(0, png.data() + 12, 17));
  for (int i = 0; i < 4; ++i) png[29 + i] = uint8_t(crc >> (24 - 8 * i));
  return png;
}

// Files that are no zip, or whose members are too large to read whole: a clear message,
// and no more memory than the bounds allow.
TEST_F(OpenRct2DamagedTest, BrokenAndHugeFilesAreBounded) {
  const auto folder = temp_.Path();
  const std::string notZip = (folder / "text.parkobj").string();
  std::ofstream(notZip, std::ios::binary) << kRide;
  const std::string empty = (folder / "empty.parkobj").string();
  std::ofstream(empty, std::ios::binary).flush();
  const std::string good = (folder / "good.parkobj").string();
  ASSERT_TRUE(WriteZipFile(good, {{"object.json", BytesOf(kRide)}, {"filler.bin", std::vector<uint8_t>(4000, 7), true}}));
  std::ifstream in(good, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string truncated = (folder / "truncated.parkobj").string();
  std::ofstream(truncated, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  // 65 MiB of blanks deflate to a small member, which is not read whole.
  const std::string bomb = (folder / "bomb.parkobj").string();
  ASSERT_TRUE(WriteZipFile(bomb, {{"object.json", std::vector<uint8_t>(65u << 20, ' ')}}));
  const std::string hugeImage = (folder / "huge-image.parkobj").string();
  ASSERT_TRUE(WriteZipFile(hugeImage, {{"object.json", BytesOf(Definition("water", R"("images": [{"path": "a.png", "srcWidth": 8, "srcHeight": 8}])"))},
                                       {"a.png", ClaimingPng(10000, 10000)}}));
  // A file refused before its objectType is read has no type (21).
  struct FileCase { std::string path; int32_t status; const char* details; uint32_t type; };
  const FileCase kFiles[] = {
      {notZip, Error, "OpenRCT2 refuses this object: it is not a readable zip file", 21},
      {empty, Error, "it is not a readable zip file", 21},
      {truncated, Error, "it is not a readable zip file", 21},
      {good, Ok, "", 0},
      {bomb, Error, "its object.json is over 64 MiB", 21},
      {hugeImage, Warning, "Image 'a.png' is too large for Quarvel to check", 9},
  };
  for (const auto& c : kFiles) {
    ObjectEntry entry;
    ASSERT_EQ(CheckOpenRct2ObjectPath(c.path.c_str(), entry, {}), VerifyOutcome::Listed) << c.path;
    EXPECT_EQ(entry.status, c.status) << c.path << ": " << entry.details;
    if (*c.details == 0) {
      EXPECT_STREQ(entry.details, "") << c.path;
    } else {
      EXPECT_NE(std::string(entry.details).find(c.details), std::string::npos) << c.path << ": " << entry.details;
    }
    EXPECT_EQ(entry.fileSize, std::filesystem::file_size(c.path));
    EXPECT_EQ(entry.type, c.type) << c.path;
  }
}

// The entry's fields for a sound object: what the list and the scan outputs show.
TEST_F(OpenRct2DamagedTest, AnEntryCarriesTheObjectsFields) {
  const std::string path = temp_ / "water.parkobj";
  ASSERT_TRUE(WriteZipFile(path, {{"object.json", BytesOf(R"({"id": "me.water.blue", "objectType": "water",
      "version": "2.1", "authors": ["Ann", 5, "Bo"], "sourceGame": ["rct2ww", "rct2"],
      "originalId": "00000009|WTRBLUE |1234ABCD",
      "strings": {"name": {"en-GB": "Blue", "fr-FR": "Bleu", "ja-JP": "青"}}})")}}));
  struct LanguageCase { int32_t language; const char* text; };
  for (const auto& c : {LanguageCase{0, "Blue"}, {2, "Bleu"}, {3, "Blue"}, {8, "?"}}) {
    VerifyOptions options;
    options.language = c.language;
    ObjectEntry entry;
    ASSERT_EQ(CheckOpenRct2ObjectPath(path.c_str(), entry, options), VerifyOutcome::Listed);
    EXPECT_STREQ(entry.stringText, c.text) << c.language;
    EXPECT_EQ(entry.status, Ok) << entry.details;
    EXPECT_STREQ(entry.identifier, "me.water.blue");
    EXPECT_STREQ(entry.version, "2.1.0");
    EXPECT_STREQ(entry.authors, "Ann, Bo");
    EXPECT_EQ(entry.source, ExpansionWW);
    EXPECT_EQ(entry.type, 9u);
    EXPECT_STREQ(entry.name, "WTRBLUE ");
    EXPECT_EQ(entry.checksum, 0x1234ABCDu);
    EXPECT_EQ(entry.decodedSize, entry.fileSize);
  }
  // A game object is left out when only custom objects are asked for.
  VerifyOptions custom;
  custom.custom = true;
  ObjectEntry entry;
  EXPECT_EQ(CheckOpenRct2ObjectPath(path.c_str(), entry, custom), VerifyOutcome::LeftOut);
}

}  // namespace
