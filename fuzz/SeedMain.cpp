// quarvel-fuzz-seeds: writes the starting corpus of every fuzz target.
//   quarvel-fuzz-seeds OUT [FOLDER...]
// OUT/<target>/ receives seeds made from the test kit's sample folder and from the object
// files (*.DAT, any case) of each FOLDER: whole files, chunks, decoded data and image
// buffers, each cut to at most kMaxSeed bytes; hand-made settings documents and command
// lines; park, scenario and track design files (*.SV6, *.SC6, *.TD6, *.TD4, *.PARK, *.SEA) of
// each FOLDER whole, and ones the test kit makes. Seeds are named by their content, so
// writing twice changes nothing.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/ChunkEncoder.h"
#include "kit/ObjectFileBuilder.h"
#ifdef QUARVEL_PARK_SEEDS
#include "kit/ParkFileBuilder.h"
#endif
#include "kit/SampleFolder.h"
#include "objfile/ObjectLayout.h"
#include "objfile/ObjectFile.h"

using namespace quarvel;

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

constexpr size_t kMaxSeed = 128 * 1024;  // the -max_len tools/fuzz.sh gives the targets

class SeedWriter {
public:
  explicit SeedWriter(fs::path root) : root_(std::move(root)) {}

  void Add(const char* target, const Bytes& bytes) {
    if (bytes.size() > kMaxSeed) return;
    const fs::path folder = root_ / target;
    fs::create_directories(folder);
    uint64_t hash = 0xCBF29CE484222325ull;  // FNV-1a
    for (uint8_t b : bytes) hash = (hash ^ b) * 0x100000001B3ull;
    char name[32];
    std::snprintf(name, sizeof name, "seed-%016llx", static_cast<unsigned long long>(hash));
    WriteFileBytes(folder / name, bytes);
  }
  void Add(const char* target, const std::string& text) { Add(target, Bytes(text.begin(), text.end())); }

private:
  fs::path root_;
};

Bytes Prefixed(std::initializer_list<uint8_t> prefix, const Bytes& data, size_t from = 0) {
  Bytes out(prefix);
  out.insert(out.end(), data.begin() + std::ptrdiff_t(std::min(from, data.size())), data.end());
  return out;
}

// The object's data cut to fit a seed, its image directory keeping the first images
// whose data begins within what is kept: the fixed part and texts, then `kept` entries
// and as much image data as fits. Empty when no image fits.
Bytes ShrinkImages(const Bytes& decoded, uint32_t directory) {
  if (uint64_t(directory) + 8 > decoded.size() || directory > kMaxSeed / 2) return {};
  const uint32_t count = ReadU32(decoded, directory);
  const uint64_t dataStart = uint64_t(directory) + 8 + 16ull * count;
  if (dataStart > decoded.size()) return {};
  const size_t room = kMaxSeed - 16 - directory;  // the type byte and some slack
  const size_t maxEntries = std::max<size_t>(1, room / 4 / 16);
  const size_t entries = std::min<size_t>(count, maxEntries);
  const size_t dataRoom = room - 8 - 16 * entries;
  const size_t dataSize = std::min<size_t>({ReadU32(decoded, directory + 4), decoded.size() - dataStart, dataRoom});
  size_t kept = 0;
  while (kept < entries && ReadU32(decoded, directory + 8 + 16 * kept) < dataSize) ++kept;
  if (kept == 0) return {};

  Bytes out(decoded.begin(), decoded.begin() + directory);
  for (uint32_t v : {uint32_t(kept), uint32_t(dataSize)})
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
  const auto entryBegin = decoded.begin() + directory + 8;
  out.insert(out.end(), entryBegin, entryBegin + std::ptrdiff_t(16 * kept));
  const auto dataBegin = decoded.begin() + std::ptrdiff_t(dataStart);
  out.insert(out.end(), dataBegin, dataBegin + std::ptrdiff_t(dataSize));
  return out;
}

void AddObjectFile(SeedWriter& seeds, const Bytes& file) {
  seeds.Add("verify-object", file);
  ObjectHeader object;
  ChunkHeader chunk;
  if (!ReadFileHeaders(file, object, chunk)) return;
  const size_t length = std::min<uint64_t>(chunk.length, file.size() - kFileHeaderSize);
  const Bytes chunkBytes(file.begin() + kFileHeaderSize, file.begin() + std::ptrdiff_t(kFileHeaderSize + length));
  seeds.Add("decode-chunk", Prefixed({chunk.encoding}, chunkBytes));

  Bytes decoded;
  if (!DecodeChunk(chunk.encoding, chunkBytes.data(), uint32_t(chunkBytes.size()), decoded)) return;
  const uint8_t type = uint8_t(object.TypeBits());
  if (type >= kObjectTypeCount) return;
  char text[255] = {};
  int32_t imageCount = 0;
  uint32_t directory = 0;
  ScanObjectLayout(type, decoded.data(), uint32_t(decoded.size()), 0, text, imageCount, directory);

  // The layout walk needs the data only up to the directory's count.
  const Bytes layout = Prefixed({type, 0}, decoded);
  seeds.Add("object-layout", Bytes(layout.begin(), layout.begin() + std::ptrdiff_t(std::min(layout.size(), kMaxSeed))));
  if (imageCount < 1) return;
  const Bytes small = decoded.size() + 1 <= kMaxSeed ? decoded : ShrinkImages(decoded, directory);
  if (small.empty()) return;
  seeds.Add("object-images", Prefixed({type}, small));
  seeds.Add("render-image", Bytes(small.begin() + directory, small.end()));
  // The decoders also see the data as a chunk in every encoding.
  if (small.size() + 1 <= kMaxSeed / 2)
    for (uint8_t encoding = 0; encoding <= 3; ++encoding)
      seeds.Add("decode-chunk", Prefixed({encoding}, EncodeChunk(encoding, small)));
}

std::string UpperExtension(const fs::path& path) {
  std::string extension = path.extension().string();
  for (char& c : extension) c = char(std::toupper(static_cast<unsigned char>(c)));
  return extension;
}

bool IsParkFileName(const fs::path& path) {
  const std::string extension = UpperExtension(path);
  for (const char* park : {".SV6", ".SC6", ".TD6", ".TD4", ".PARK", ".SEA"})
    if (extension == park) return true;
  return false;
}

void AddFolder(SeedWriter& seeds, const fs::path& folder) {
  std::vector<fs::path> files;
  for (const fs::directory_entry& item : fs::directory_iterator(folder))
    if (item.is_regular_file()) files.push_back(item.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& path : files) {
    if (UpperExtension(path) == ".DAT") AddObjectFile(seeds, ReadFileBytes(path));
    if (IsParkFileName(path)) seeds.Add("park-file", ReadFileBytes(path));
    // OpenRCT2's own object files: the format byte, then the file.
    if (UpperExtension(path) == ".PARKOBJ") seeds.Add("openrct2-object", Prefixed({0}, ReadFileBytes(path)));
    if (UpperExtension(path) == ".JSON") seeds.Add("openrct2-object", Prefixed({1}, ReadFileBytes(path)));
  }
}

#ifdef QUARVEL_PARK_SEEDS
// Parks of every kind with packed objects in every encoding, one damaged and one with a
// wrong checksum among them.
void AddParks(SeedWriter& seeds, const std::vector<Bytes>& objects) {
  std::vector<Bytes> packed;
  for (uint8_t encoding = 0; encoding <= 3; ++encoding)
    packed.push_back(KitObjectFile("SEED" + std::to_string(encoding), encoding, 0x01, encoding));
  Bytes wrongChecksum = KitObjectFile("SEEDCRC", 9);
  wrongChecksum[12] ^= 1;
  packed.push_back(wrongChecksum);
  Bytes damaged = KitObjectFile("SEEDBAD", 8);
  damaged[21] = 0x80;
  packed.push_back(damaged);
  for (const bool scenario : {false, true}) {
    SavedGameParts recipe;
    recipe.scenario = scenario;
    recipe.packed = packed;
    for (size_t i = 0; i < objects.size() && i < 40; ++i) recipe.listSlots[128 + i] = EntryOfObjectFile(objects[i]);
    for (size_t i = 0; i < packed.size(); ++i) recipe.listSlots[i] = EntryOfObjectFile(packed[i]);
    recipe.listSlots[720] = MakeKitEntry(0x8A, "STEX01", 1);
    for (uint8_t encoding = 0; encoding <= 3; ++encoding) {
      recipe.headerEncoding = recipe.infoEncoding = recipe.listEncoding = recipe.stateEncoding = encoding;
      seeds.Add("park-file", BuildSavedGame(recipe));
    }
  }
  for (const uint8_t version : {uint8_t(2), uint8_t(3)})
    for (const bool maze : {false, true}) {
      TrackDesignParts recipe;
      recipe.version = version;
      recipe.maze = maze;
      for (size_t i = 0; i < objects.size() && i < 12; ++i) recipe.scenery.push_back(EntryOfObjectFile(objects[i % 4]));
      seeds.Add("park-file", BuildTrackDesign(recipe));
    }
  for (uint32_t compression = 0; compression <= 2; ++compression) {
    OpenRct2ParkSpec recipe;
    recipe.compression = compression;
    recipe.lists = {{0, {{KitParkItem::Dat, EntryOfObjectFile(packed[0]), "", ""}, {}}},
                  {15, {{KitParkItem::Json, {}, "rct2.footpath_surface.ash", "1.0.0"}}}};
    for (const Bytes& file : packed) recipe.packed.push_back({true, {}, "", file});
    recipe.packed.push_back({false, {}, "seed.ride.train", Bytes{1, 2, 3}});
    seeds.Add("park-file", BuildOpenRct2Park(recipe));
  }
}
#endif

void AddSettings(SeedWriter& seeds) {
  const char* kDocuments[] = {
      "<QUARVEL><Options><ObjInfoPos>10 20 30 40</ObjInfoPos><ObjViewPos>0 0 0 0</ObjViewPos>"
      "<WindowPos>-5 -6 700 800</WindowPos><ObjDataPath>C:\\Games\\ObjData</ObjDataPath></Options></QUARVEL>",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- kept -->\n<Other a=\"1\"><Extra/><Options>"
      "<WindowPos>1 2</WindowPos><ObjDataPath/><objdatapath>x</objdatapath></Options></Other>",
      "<q:QUARVEL xmlns:q=\"urn:x\"><q:Options><q:ObjDataPath>/home/\xC3\xA9t\xC3\xA9/ObjData</q:ObjDataPath>"
      "<q:ObjViewPos>99999999999 -99999999999 1e3 x</q:ObjViewPos></q:Options></q:QUARVEL>",
      "<QUARVEL><Options><ObjDataPath><![CDATA[a<b>&c]]>&amp;&#x41;&#13;</ObjDataPath></Options></QUARVEL>",
      "<!DOCTYPE QUARVEL [<!ENTITY p \"ObjData\">]><QUARVEL><Options><ObjDataPath>&p;</ObjDataPath>"
      "</Options></QUARVEL>",
      "<QUARVEL><Options>", "", "not xml at all",
  };
  for (const char* document : kDocuments) seeds.Add("settings", std::string(document));
}

void AddCommandLines(SeedWriter& seeds) {
  const char* kLines[] = {
      "-nogrid /noverify --custom /-language:12", "-language=0x1A -language:1=2 -language=1:2",
      "\"-language:5\" -custom", "a\\\\\"b c\"", "a\\\"b", "  -l -n -nov -c -nogridlines -customize",
      "-lang=5 - / x -language:-3 -language:abc -language:09 -language=010", "\"\"\"\" \"a\"\"b\" \\\\\\\\\"",
      "\t-NOGRID\t", "-language:99999999999999 -language:0x7FFFFFFF0",
  };
  for (const char* line : kLines) seeds.Add("command-line", std::string(line));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: quarvel-fuzz-seeds OUT [FOLDER...]\n", stderr);
    return 2;
  }
  try {
    SeedWriter seeds{fs::path(argv[1])};
    std::vector<Bytes> sampleObjects;
    for (const SampleItem& item : BuildSampleFolder())
      if (item.expected.kind == SampleKind::ObjectFile) {
        AddObjectFile(seeds, item.bytes);
        if (item.expected.listed) sampleObjects.push_back(item.bytes);
      }
#ifdef QUARVEL_PARK_SEEDS
    AddParks(seeds, sampleObjects);
#endif
    for (int i = 2; i < argc; ++i)
      if (fs::is_directory(argv[i])) AddFolder(seeds, argv[i]);
    AddSettings(seeds);
    AddCommandLines(seeds);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quarvel-fuzz-seeds: %s\n", e.what());
    return 1;
  }
  return 0;
}
