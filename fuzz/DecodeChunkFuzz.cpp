// DecodeChunk on any chunk: byte 0 is the encoding, the rest the chunk.
//
// Besides the sanitizers' watch over every read and write, the result is compared with a
// plain byte-at-a-time decoder written from the format's rules, and every chunk is also
// encoded by the test kit and must decode back to itself. Decoding into storage of the
// caller's (DecodeChunkInto) gets a room of exactly the size it asks for, so that a write
// past it is seen, and must give the same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "FuzzSupport.h"
#include "kit/ChunkEncoder.h"
#include "objfile/ObjectFile.h"

using namespace quarvel;

namespace {

using Bytes = std::vector<uint8_t>;

std::optional<Bytes> PlainRle(std::span<const uint8_t> chunk) {
  Bytes out;
  size_t in = 0;
  while (in < chunk.size()) {
    const uint8_t code = chunk[in++];
    size_t count = 0;
    if (code <= 0x7F) {
      count = size_t(code) + 1;
      if (chunk.size() - in < count) return std::nullopt;
    } else if (code >= 0x82) {
      count = 257 - size_t(code);
      if (in >= chunk.size()) return std::nullopt;
    } else {
      return std::nullopt;
    }
    if (out.size() + count >= kDecodeLimit) return std::nullopt;
    if (code <= 0x7F) {
      for (size_t i = 0; i < count; ++i) out.push_back(chunk[in++]);
    } else {
      for (size_t i = 0; i < count; ++i) out.push_back(chunk[in]);
      ++in;
    }
  }
  return out;
}

std::optional<Bytes> PlainRepeat(const Bytes& codes) {
  Bytes out;
  size_t in = 0;
  while (in < codes.size()) {
    const uint8_t code = codes[in++];
    if (code == 0xFF) {
      if (in >= codes.size() || out.size() >= kDecodeLimit) return std::nullopt;
      out.push_back(codes[in++]);
      continue;
    }
    const size_t count = size_t(code & 7) + 1;
    const size_t distance = 32 - size_t(code >> 3);
    if (out.size() < distance || out.size() + count > kDecodeLimit) return std::nullopt;
    for (size_t i = 0; i < count; ++i) out.push_back(out[out.size() - distance]);
  }
  return out;
}

std::optional<Bytes> PlainDecode(uint8_t encoding, std::span<const uint8_t> chunk) {
  if (chunk.empty()) return std::nullopt;
  switch (encoding) {
    case 0: return Bytes(chunk.begin(), chunk.end());
    case 1: return PlainRle(chunk);
    case 2: {
      const std::optional<Bytes> codes = PlainRle(chunk);
      if (!codes) return std::nullopt;
      return PlainRepeat(*codes);
    }
    case 3: {
      if (chunk.size() >= kDecodeLimit) return std::nullopt;
      Bytes out(chunk.size());
      for (size_t i = 0; i < chunk.size(); ++i) {
        const unsigned n = unsigned(1 + 2 * (i % 4));
        out[i] = uint8_t((chunk[i] >> n) | (chunk[i] << (8 - n)));
      }
      return out;
    }
    default: return std::nullopt;
  }
}

// Room of exactly the size given, fresh on the heap: the least asked for the first time,
// the most the second time. The first room stays until the decoding is over, as the
// decoder may copy from it into the second.
class ExactRoom final : public DecodeTarget {
public:
  uint8_t* Room(size_t least, size_t most, size_t& given) override {
    FuzzCheck(++asked_ <= 2, "the room is asked for twice at most");
    FuzzCheck(least <= most && most <= kLongestRunLengthChunk, "the room asked for is bounded");
    given = asked_ == 1 ? least : most;
    FuzzCheck(asked_ == 1 || least == most, "a second room is the most");
    Bytes& room = rooms_[asked_ - 1];
    room.assign(given + kDecodeSlack, 0);
    most_ = given;
    return room.data();
  }
  const Bytes& Held() const { return rooms_[asked_ > 0 ? asked_ - 1 : 0]; }
  size_t Most() const { return most_; }

private:
  Bytes rooms_[2];
  size_t most_ = 0;
  int asked_ = 0;
};

// The first room over the chunk itself, from `lead` bytes before it to its end, as a scan
// gives it; the second either that room made longer (the same address, when `lengthen`)
// or one apart, each exactly as long as it is said to be.
class OverChunkRoom final : public DecodeTarget {
public:
  OverChunkRoom(std::span<const uint8_t> chunk, size_t lead, bool lengthen) : lead_(lead), lengthen_(lengthen) {
    // Never grown: the rooms are its start. Long enough for what the chunk can make.
    buffer_.assign(std::max(lead, chunk.size() * 64 + kDecodeSlack) + chunk.size() + kDecodeSlack, 0);
    std::copy(chunk.begin(), chunk.end(), buffer_.begin() + lead);
    chunkEnd_ = lead + chunk.size();
  }
  const uint8_t* Chunk() const { return buffer_.data() + lead_; }
  uint8_t* Room(size_t least, size_t most, size_t& given) override {
    FuzzCheck(++asked_ <= 2, "the room is asked for twice at most");
    given = least;
    if (asked_ == 1) {
      given = std::min(most, std::max(least, chunkEnd_ > kDecodeSlack ? chunkEnd_ - kDecodeSlack : 0));
      if (given + kDecodeSlack <= buffer_.size()) return buffer_.data();
      given = least;  // longer than the buffer (the repeat pass's bound): a room apart
      apart_.assign(least + kDecodeSlack, 0);
      return apart_.data();
    }
    if (lengthen_) {
      // Longer in place: what the decoder made and the chunk stay where they are.
      FuzzCheck(least + kDecodeSlack <= buffer_.size(), "a second room is no longer than the chunk can make");
      return buffer_.data();
    }
    apart_.assign(least + kDecodeSlack, 0);
    return apart_.data();
  }

private:
  Bytes buffer_, apart_;
  size_t lead_, chunkEnd_ = 0;
  bool lengthen_;
  int asked_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t encoding = data[0];
  const std::span<const uint8_t> chunk(data + 1, size - 1);

  // The output buffer starts out holding something, as a reused buffer does.
  Bytes out(17, 0xAB);
  const bool decoded = DecodeChunk(encoding, chunk.data(), uint32_t(chunk.size()), out);
  const std::optional<Bytes> expected = PlainDecode(encoding, chunk);
  FuzzCheck(decoded == expected.has_value(), "DecodeChunk succeeds exactly when the rules allow");
  if (decoded) FuzzCheck(out == *expected, "DecodeChunk gives the bytes the rules give");

  ExactRoom room;
  std::span<const uint8_t> into;
  const bool decodedInto = DecodeChunkInto(encoding, chunk.data(), uint32_t(chunk.size()), room, into);
  FuzzCheck(decodedInto == decoded, "DecodeChunkInto succeeds exactly when DecodeChunk does");
  if (decodedInto) {
    FuzzCheck(into.data() == room.Held().data() && into.size() <= room.Most(), "the result lies in the room");
    FuzzCheck(std::equal(into.begin(), into.end(), out.begin(), out.end()), "DecodeChunkInto gives the same bytes");
  }

  // Made over the chunk itself, whether it catches up with the bytes still to be read or
  // not, the data is the same.
  for (const size_t lead : {size_t(kInPlaceMargin + 1), chunk.size() / 4 + 600}) {
    for (const bool lengthen : {true, false}) {
      OverChunkRoom over(chunk, lead, lengthen);
      std::span<const uint8_t> made;
      const bool madeOver = DecodeChunkInto(encoding, over.Chunk(), uint32_t(chunk.size()), over, made);
      FuzzCheck(madeOver == decoded, "decoding over its own chunk succeeds exactly when DecodeChunk does");
      if (madeOver) FuzzCheck(std::equal(made.begin(), made.end(), out.begin(), out.end()), "and gives the same bytes");
    }
  }

  // The same bytes as data: encoded by the kit, they must decode back to themselves.
  if (!chunk.empty() && encoding <= 3) {
    const Bytes encoded = EncodeChunk(encoding, chunk);
    Bytes back;
    FuzzCheck(DecodeChunk(encoding, encoded.data(), uint32_t(encoded.size()), back),
              "an encoded chunk decodes");
    FuzzCheck(back == Bytes(chunk.begin(), chunk.end()), "an encoded chunk decodes to its data");
  }
  return 0;
}
