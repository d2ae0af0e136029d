#include "kit/ParkFileBuilder.h"

#include <cstring>
#include <stdexcept>

#include <zlib.h>
#include <zstd.h>

#include "kit/ChunkEncoder.h"
#include "kit/ObjectBuilder.h"
#include "kit/ObjectFileBuilder.h"

namespace quarvel {

using Bytes = std::vector<uint8_t>;

namespace {

void PutU64(Bytes& out, uint64_t v) {
  PutU32(out, uint32_t(v));
  PutU32(out, uint32_t(v >> 32));
}

void Append(Bytes& out, std::span<const uint8_t> bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

void PutChunk(Bytes& out, uint8_t encoding, const Bytes& data) {
  const Bytes stored = EncodeChunk(encoding, data);
  out.push_back(encoding);
  PutU32(out, uint32_t(stored.size()));
  Append(out, stored);
}

// Bytes that are not all alike, so that every encoding has something to do.
Bytes StateBytes(size_t size, uint32_t seed) {
  Bytes data(size);
  for (size_t i = 0; i < size; ++i) data[i] = i % 7 < 3 ? 0 : uint8_t((i * 31 + seed) >> 2);
  return data;
}

Bytes Gzip(const Bytes& data) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2");
  Bytes out(deflateBound(&stream, uLong(data.size())) + 32);
  stream.next_in = const_cast<Bytef*>(data.data());
  stream.avail_in = uInt(data.size());
  stream.next_out = out.data();
  stream.avail_out = uInt(out.size());
  const int status = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (status != Z_STREAM_END) throw std::runtime_error("deflate");
  return out;
}

Bytes Zstd(const Bytes& data) { return KitZstdFrame(data); }

void PutText(Bytes& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}

}  // namespace

// One frame without a content size or checksum, as OpenRCT2 writes it.
std::vector<uint8_t> KitZstdFrame(std::span<const uint8_t> data, int level) {
  ZSTD_CCtx* context = ZSTD_createCCtx();
  ZSTD_CCtx_setParameter(context, ZSTD_c_compressionLevel, level);
  ZSTD_CCtx_setParameter(context, ZSTD_c_contentSizeFlag, 0);
  ZSTD_CCtx_setParameter(context, ZSTD_c_checksumFlag, 0);
  Bytes out(ZSTD_compressBound(data.size()));
  ZSTD_outBuffer output{out.data(), out.size(), 0};
  ZSTD_inBuffer input{data.data(), data.size(), 0};
  const size_t left = ZSTD_compressStream2(context, &output, &input, ZSTD_e_end);
  ZSTD_freeCCtx(context);
  if (ZSTD_isError(left) || left != 0) throw std::runtime_error("zstd");
  out.resize(output.pos);
  return out;
}

KitEntry MakeKitEntry(uint32_t flags, const std::string& name, uint32_t checksum) {
  Bytes bytes;
  PutU32(bytes, flags);
  const std::string padded = PadName(name);
  bytes.insert(bytes.end(), padded.begin(), padded.end());
  PutU32(bytes, checksum);
  KitEntry entry;
  std::memcpy(entry.data(), bytes.data(), entry.size());
  return entry;
}

KitEntry EntryOfObjectFile(std::span<const uint8_t> file) {
  if (file.size() < 16) throw std::invalid_argument("not an object file");
  KitEntry entry;
  std::memcpy(entry.data(), file.data(), entry.size());
  return entry;
}

KitEntry EmptyKitEntry() {
  KitEntry entry;
  entry.fill(0xFF);
  return entry;
}

Bytes KitObjectFile(const std::string& name, uint32_t seed, uint8_t flagsByte0, uint8_t encoding) {
  ObjectFileParts file;
  file.flagsByte0 = flagsByte0;
  file.name = name;
  file.encoding = encoding;
  file.decoded = BuildObjectData(SampleObject(flagsByte0 & 0x0F, "Kit object " + std::to_string(seed), 1 + seed % 3));
  return BuildObjectFile(file);
}

Bytes BuildSavedGame(const SavedGameParts& recipe) {
  Bytes out;
  Bytes header(32, 0);
  header[0] = recipe.scenario ? 1 : 0;
  const uint16_t count = recipe.packedCount ? *recipe.packedCount : uint16_t(recipe.packed.size());
  header[2] = uint8_t(count);
  header[3] = uint8_t(count >> 8);
  const uint32_t version = 120001;
  std::memcpy(header.data() + 4, &version, 4);  // the kit runs on little-endian machines
  std::memcpy(header.data() + 8, &recipe.buildNumber, 4);
  PutChunk(out, recipe.headerEncoding, header);

  Bytes list(721 * 16, 0xFF);
  for (const auto& [slot, entry] : recipe.listSlots) {
    if (slot >= 721) throw std::invalid_argument("slot beyond 720");
    std::memcpy(list.data() + slot * 16, entry.data(), 16);
  }
  if (recipe.scenario) {
    Bytes info(0x198, 0);
    std::memcpy(info.data() + 0x48, recipe.scenarioName.data(), std::min<size_t>(recipe.scenarioName.size(), 63));
    const KitEntry text = recipe.infoEntry ? *recipe.infoEntry : EntryOfObjectFile(std::span(list).subspan(720 * 16, 16));
    std::memcpy(info.data() + 0x188, text.data(), 16);
    PutChunk(out, recipe.infoEncoding, info);
  }
  for (const Bytes& file : recipe.packed) Append(out, file);
  PutChunk(out, recipe.listEncoding, list);
  const int stateChunks = recipe.scenario ? 10 : 3;
  for (int i = 0; i < stateChunks; ++i) {
    if (i + 1 == stateChunks && recipe.lastChunk) {
      out.push_back(recipe.stateEncoding);
      PutU32(out, uint32_t(recipe.lastChunk->size()));
      Append(out, *recipe.lastChunk);
    } else {
      PutChunk(out, recipe.stateEncoding, StateBytes(recipe.stateChunkSize, uint32_t(i)));
    }
  }
  uint32_t sum = 0;
  for (uint8_t b : out) sum += b;
  PutU32(out, recipe.checksum ? *recipe.checksum : sum);
  return out;
}

Bytes BuildKitScenario(std::span<const uint8_t> present, const Bytes& carried) {
  SavedGameParts recipe;
  recipe.scenario = true;
  recipe.scenarioName = "Kit Scenario";
  recipe.packed = {carried};
  recipe.listSlots[0] = EntryOfObjectFile(present);
  recipe.listSlots[1] = EntryOfObjectFile(carried);
  recipe.listSlots[2] = MakeKitEntry(0x00000001, "GONE", 5);
  return BuildSavedGame(recipe);
}

Bytes BuildTrackDesign(const TrackDesignParts& recipe) {
  Bytes d(0xA3, 0);
  d[0] = recipe.maze ? 0x14 : 0x34;
  d[7] = uint8_t(recipe.version << 2);
  std::memcpy(d.data() + 0x70, recipe.vehicle.data(), 16);
  if (recipe.maze) {
    for (int i = 0; i < 3; ++i) Append(d, Bytes{uint8_t(i), 1, 0x10, 0});
    Append(d, Bytes{0, 0, 0, 0});
  } else {
    const size_t pieces = 5;
    for (size_t i = 0; i < pieces; ++i) {
      d.push_back(uint8_t(i + 1));
      if (recipe.version == 3) d.push_back(0);
      d.push_back(0);
    }
    d.push_back(0xFF);
    if (recipe.version == 3) d.push_back(0xFF);
    Append(d, Bytes{0, 1, 2, 0, 3, 0});  // one station entrance
    d.push_back(0xFF);
  }
  for (size_t i = 0; i < recipe.scenery.size(); ++i) {
    Append(d, recipe.scenery[i]);
    Append(d, Bytes{uint8_t(i), uint8_t(i / 2), 2, 0, 5, 6});
  }
  if (recipe.sceneryEnd) d.push_back(0xFF);
  Append(d, recipe.filler);

  Bytes out = EncodeRle(d);
  uint32_t c = 0;
  for (uint8_t b : out) {
    c = (c & 0xFFFFFF00u) | ((c + b) & 0xFFu);
    c = (c << 3) | (c >> 29);
  }
  PutU32(out, recipe.checksum ? *recipe.checksum : c - recipe.constant);
  return out;
}

uint64_t KitParkHash(std::span<const uint8_t> payload) {
  uint64_t hash = 0xCBF29CE484222325ull;
  for (size_t at = 0; at < payload.size(); at += 8) {
    uint64_t word = 0;
    for (size_t i = 0; i < 8 && at + i < payload.size(); ++i) word |= uint64_t(payload[at + i]) << (8 * i);
    hash = (hash ^ word) * 0x100000001B3ull;
  }
  return hash;
}

Bytes BuildOpenRct2Park(const OpenRct2ParkSpec& recipe) {
  // The chunks: authoring, objects, then a filler of park state, then packed objects.
  std::vector<std::pair<uint32_t, Bytes>> chunks;
  Bytes authoring;
  PutText(authoring, "OpenRCT2, kit");
  PutU32(authoring, 0);
  PutU32(authoring, 0);
  PutText(authoring, "");
  PutU64(authoring, 0);
  PutU64(authoring, 0);
  chunks.push_back({0x01, authoring});

  Bytes objects;
  PutU32(objects, uint32_t(recipe.lists.size()));
  for (size_t l = 0; l < recipe.lists.size(); ++l) {
    const KitParkList& list = recipe.lists[l];
    PutU32(objects, list.type);
    PutU32(objects, uint32_t(list.items.size() + (l == 0 && recipe.unknownKind ? 1 : 0)));
    for (const KitParkItem& item : list.items) {
      PutU32(objects, item.kind);
      if (item.kind == KitParkItem::Dat) Append(objects, item.entry);
      if (item.kind == KitParkItem::Json) {
        PutText(objects, item.identifier);
        PutText(objects, item.version);
      }
    }
    if (l == 0 && recipe.unknownKind) PutU32(objects, *recipe.unknownKind);
  }
  chunks.push_back({0x02, objects});
  chunks.push_back({0x30, StateBytes(5000, 7)});

  if (!recipe.packed.empty()) {
    Bytes packed;
    PutU32(packed, uint32_t(recipe.packed.size()));
    for (const KitParkPacked& item : recipe.packed) {
      PutU32(packed, item.kind ? *item.kind : item.dat ? 0 : 1);
      if (item.dat)
        Append(packed, item.entry ? *item.entry : EntryOfObjectFile(item.file));
      else
        PutText(packed, item.identifier);
      PutU32(packed, uint32_t(item.file.size()));
      Append(packed, item.file);
    }
    chunks.push_back({0x80, packed});
  }

  Bytes payload, table;
  for (const auto& [id, data] : chunks) {
    PutU32(table, id);
    PutU64(table, payload.size());
    PutU64(table, data.size());
    Append(payload, data);
  }
  const Bytes stored = recipe.compression == 1 ? Gzip(payload) : recipe.compression == 2 ? Zstd(payload) : payload;

  Bytes out;
  PutU32(out, 0x4B524150);
  PutU32(out, recipe.targetVersion);
  PutU32(out, recipe.minimumVersion);
  PutU32(out, uint32_t(chunks.size()));
  PutU64(out, payload.size());
  PutU32(out, recipe.compression);
  PutU64(out, stored.size());
  PutU64(out, recipe.hash ? *recipe.hash : KitParkHash(payload));
  out.resize(64, 0);
  Append(out, table);
  Append(out, stored);
  return out;
}

Bytes BuildKitOpenRct2Park(std::span<const uint8_t> present) {
  OpenRct2ParkSpec recipe;
  recipe.lists = {
      {1,
       {KitParkItem{KitParkItem::Dat, EntryOfObjectFile(present), "", ""},
        KitParkItem{KitParkItem::Dat, MakeKitEntry(0x00000001, "TTRFWD01", 9), "", ""},
        KitParkItem{KitParkItem::Dat, MakeKitEntry(0x00000001, "NOWHERE", 7), "", ""}}},
      {15, {KitParkItem{KitParkItem::Json, {}, "rct2.footpath_surface.ash", "1.0.0"}}},
  };
  return BuildOpenRct2Park(recipe);
}

}  // namespace quarvel
