// The Properties texts: size and compression, checksum, image count, times, the text,
// and the path shortened in the middle.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "inspect/Properties.h"
#include "objfile/Verify.h"

using namespace quarvel;

namespace {

// One column per character: UTF-8 continuation bytes take none.
int Columns(std::string_view text) {
  int n = 0;
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

ObjectEntry EntryWith(uint32_t checksum, int32_t imageCount, const char* text) {
  ObjectEntry entry{};
  std::strcpy(entry.path, "/objects/WC1.DAT");
  entry.fileSize = 4321;
  entry.decodedSize = 10000;
  entry.checksum = checksum;
  entry.imageCount = imageCount;
  std::strncpy(entry.stringText, text, sizeof entry.stringText - 1);
  return entry;
}

}  // namespace

TEST(PropertiesSizeText, ShowsTheCompressionOnlyBetweenZeroAndAHundredPercent) {
  struct SizeCase { uint32_t fileSize, decodedSize; const char* text; };
  const SizeCase cases[] = {
      {4321, 10000, "4.2KB (4,321 bytes) Compressed: 43%"},   // 43.21
      {10021, 10000, "9.8KB (10,021 bytes)"},                 // stored plainly
      {10020, 10000, "9.8KB (10,020 bytes)"},                 // 100.2 rounds to 100
      {199, 40000, "199 bytes"},                              // 0.4975 rounds to 0
      {1, 200, "1 bytes Compressed: 1%"},                     // 0.5: halves round up
      {3, 200, "3 bytes Compressed: 2%"},                     // 1.5
      {9949, 10000, "9.7KB (9,949 bytes) Compressed: 99%"},   // 99.49
      {9950, 10000, "9.7KB (9,950 bytes)"},                   // 99.5 rounds to 100
      {500, 0, "500 bytes"},                                  // nothing decoded
      {0, 0, "0 bytes"},
  };
  for (const SizeCase& c : cases)
    EXPECT_EQ(PropertiesSizeText(c.fileSize, c.decodedSize), c.text) << c.fileSize << " of " << c.decodedSize;
  // 64-bit arithmetic: no overflow for the largest sizes.
  EXPECT_EQ(CompressionPercent(4000000000u, 4100000000u), 98);
  EXPECT_EQ(CompressionPercent(4294967295u, 4294967295u), 100);
}

TEST(PropertiesTexts, TakeTheEntrysValuesAndTheFileTimes) {
  const ObjectEntry entry = EntryWith(0xA1B2, 1500, "Toilets\r\nA place to go");
  FileTimes times;
  times.created = 133540407300000000ull;
  times.lastWrite = 133540407300000000ull + 36000000000ull;  // an hour later
  const PropertiesTexts t = MakePropertiesTexts(entry, times);
  EXPECT_EQ(t.path, "/objects/WC1.DAT");
  EXPECT_EQ(t.fileSize, "4.2KB (4,321 bytes) Compressed: 43%");
  EXPECT_EQ(t.checksum, "0x0000A1B2");
  EXPECT_EQ(t.imageCount, "1,500");
  EXPECT_EQ(t.stringText, "Toilets\r\nA place to go");
  EXPECT_NE(t.created, t.modified);
  EXPECT_NE(t.created.find("2024"), std::string::npos) << t.created;

  // No times (the file could not be opened): both empty, everything else still there.
  const PropertiesTexts without = MakePropertiesTexts(EntryWith(0, 0, ""), std::nullopt);
  EXPECT_EQ(without.created, "");
  EXPECT_EQ(without.modified, "");
  EXPECT_EQ(without.checksum, "0x00000000");
  EXPECT_EQ(without.imageCount, "0");
  EXPECT_EQ(without.stringText, "");

  // A file system without creation times.
  times.created.reset();
  EXPECT_EQ(MakePropertiesTexts(entry, times).created, "n/a");

  EXPECT_EQ(MakePropertiesTexts(EntryWith(0xFFFFFFFF, 0, ""), std::nullopt).checksum, "0xFFFFFFFF");
}

// An OpenRCT2 object's checksum is its originalId's, the DAT entry it stands for; without
// one it has none.
TEST(PropertiesTexts, AnOpenRct2ObjectShowsAChecksumOnlyWithItsDatEntry) {
  const struct {
    int32_t format;
    const char* name;
    const char* checksum;
  } cases[] = {
      {ParkObjFormat, "", "n/a"},         {JsonFormat, "", "n/a"},
      {ParkObjFormat, "TGG     ", "0x0000A1B2"}, {JsonFormat, "FUNCAKE ", "0x0000A1B2"},
      {DatFormat, "", "0x0000A1B2"},
  };
  for (const auto& c : cases) {
    ObjectEntry entry = EntryWith(0xA1B2, 4, "");
    entry.format = c.format;
    std::memset(entry.name, 0, sizeof entry.name);
    std::memcpy(entry.name, c.name, std::strlen(c.name));
    EXPECT_EQ(MakePropertiesTexts(entry, std::nullopt).checksum, c.checksum) << c.format << " '" << c.name << "'";
  }
}

TEST(ShortenPathMiddle, KeepsTheBeginningAndTheFileNameAroundAnEllipsis) {
  struct PathCase { const char* path; int width; const char* shown; };
  const PathCase cases[] = {
      {"C:\\Games\\RCT2\\ObjData\\LONGNAME.DAT", 40, "C:\\Games\\RCT2\\ObjData\\LONGNAME.DAT"},
      {"C:\\Games\\RCT2\\ObjData\\LONGNAME.DAT", 34, "C:\\Games\\RCT2\\ObjData\\LONGNAME.DAT"},
      {"C:\\Games\\RCT2\\ObjData\\LONGNAME.DAT", 33, "C:\\Games\\RCT2\\Obj...\\LONGNAME.DAT"},
      {"C:\\Games\\RCT2\\ObjData\\LONGNAME.DAT", 25, "C:\\Games\\...\\LONGNAME.DAT"},
      {"C:\\Games\\RCT2\\ObjData\\LONGNAME.DAT", 16, "...\\LONGNAME.DAT"},
      {"C:\\Games\\RCT2\\ObjData\\LONGNAME.DAT", 10, "...AME.DAT"},
      {"/home/user/objdata/PIZZA.DAT", 20, "/home/u.../PIZZA.DAT"},
      {"ABCDEFGHIJ", 7, "AB...IJ"},
      {"ABCDEFGHIJ", 8, "ABC...IJ"},
      {"/a/b", 2, "..."},
  };
  for (const PathCase& c : cases)
    EXPECT_EQ(ShortenPathMiddle(c.path, c.width, Columns), c.shown) << c.path << " in " << c.width;

  // Measured in bytes, cutting inside the second character would fit; the cut goes
  // before it instead.
  auto bytes = [](std::string_view text) { return int(text.size()); };
  EXPECT_EQ(ShortenPathMiddle("/h\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9/X.DAT", 14, bytes), "/h\xC3\xA9.../X.DAT");
}
