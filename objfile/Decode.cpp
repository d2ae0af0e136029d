// Decoding of a data chunk. Each thread keeps its own working areas of kDecodeLimit
// bytes (and a little slack), set aside at its first decode and reused afterwards.
//
// The passes are straight loops over the codes: literals and runs are written as whole
// 16-byte blocks where the chunk and the area leave room, and a repeat (DecodeRepeat.cpp)
// is one 8-byte store whatever its distance. Bytes written past the current end of the
// output are scratch: the next code overwrites them, and nothing reads them before that.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "objfile/DecodeRepeat.h"
#include "objfile/ObjectFile.h"
#include "objfile/UnalignedWords.h"
#include "platform/ThreadStorage.h"

namespace quarvel {

namespace {

// Room past kDecodeLimit for the block stores near the end of the output.
constexpr size_t kAreaSlack = 256;
static_assert(kAreaSlack >= kRepeatPassSlack);

struct WorkArea {
  std::unique_ptr<uint8_t[]> bytes;
  uint8_t* Get() {
    // Left uninitialised on purpose: pages a thread never writes stay unused.
    if (!bytes) bytes.reset(new uint8_t[kDecodeLimit + kAreaSlack]);
    return bytes.get();
  }
};

// The calling thread's two areas, given back when it ends.
struct WorkAreas {
  WorkArea rle;     // the run-length output (and the Rotate output)
  WorkArea repeat;  // the repeat pass's result (DecodeRepeat.cpp)
};
WorkAreas& ThreadAreas() { return ThreadOwned<WorkAreas>(); }

inline void Copy16(uint8_t* dst, const uint8_t* src) {
  uint8_t block[16];
  std::memcpy(block, src, 16);
  std::memcpy(dst, block, 16);
}

enum class RleResult { Done, Failed, OutOfRoom };

static_assert(kInPlaceMargin >= 128);  // a code writes at most a 128-byte block from the output's end

// How far `room` (with `bytes` bytes and the slack) lies before `chunk` when the two
// overlap with the room first: the decoding is then in place. SIZE_MAX when they do not
// overlap.
size_t InPlaceDistance(const uint8_t* room, size_t bytes, const uint8_t* chunk) {
  const uintptr_t r = reinterpret_cast<uintptr_t>(room), c = reinterpret_cast<uintptr_t>(chunk);
  if (c < r || c >= r + bytes + kDecodeSlack) return SIZE_MAX;
  return size_t(c - r);
}

// Run-length decoding into `work` (`room` bytes and the slack; room < kDecodeLimit), from
// chunk byte `in` and output byte `out` on (0 and 0 for a whole chunk). The output stays
// below kDecodeLimit: a literal or run that would bring it to kDecodeLimit fails; one
// that would take it past `room` (below that) stops with OutOfRoom, `in` and `out` then
// telling where the decoding can go on.
//
// InPlace: `work` lies `behind` bytes before `chunk` in one piece of memory, and the output
// may grow over the chunk bytes already decoded; a code that would bring it within
// kInPlaceMargin of the bytes still to be read stops with OutOfRoom, like the room's end.
template <bool InPlace>
RleResult DecodeRleCodes(const uint8_t* chunk, uint32_t length, uint8_t* work, size_t room, size_t& in, size_t& out,
                         size_t behind) {
  // One comparison per code: past `stop` the output either fails or leaves the room.
  const size_t stop = std::min<size_t>(room + 1, kDecodeLimit);
  while (in < length) {
    const size_t at = in;
    if constexpr (InPlace) {
      if (out + kInPlaceMargin > behind + in) return RleResult::OutOfRoom;
    }
    const uint8_t code = chunk[in++];
    if (code < 0x80) {
      const size_t count = size_t(code) + 1;
      const size_t left = length - in;
      if (left < count) return RleResult::Failed;
      if (out + count >= stop) {
        if (out + count >= kDecodeLimit) return RleResult::Failed;
        in = at;
        return RleResult::OutOfRoom;
      }
      if (count <= 32 && left >= 32) {
        // Two blocks whatever the count up to 32: one branch that rarely changes its way.
        Copy16(work + out, chunk + in);
        Copy16(work + out + 16, chunk + in + 16);
      } else if (left >= 128) {
        // A whole 128-byte block (the longest literal): no loop, no call.
        for (size_t k = 0; k < 128; k += 16) Copy16(work + out + k, chunk + in + k);
      } else {
        std::memcpy(work + out, chunk + in, count);
      }
      in += count;
      out += count;
    } else if (code >= 0x82) {
      if (in >= length) return RleResult::Failed;
      const size_t count = 257 - size_t(code);
      if (out + count >= stop) {
        if (out + count >= kDecodeLimit) return RleResult::Failed;
        in = at;
        return RleResult::OutOfRoom;
      }
      const uint64_t fill = uint64_t(chunk[in++]) * 0x0101010101010101ull;
      uint8_t* dst = work + out;
      Store64(dst, fill);
      Store64(dst + 8, fill);
      if (count > 16) {
        // A whole 128-byte block (the longest run is 127): no loop, no call.
        for (size_t k = 16; k < 128; k += 16) {
          Store64(dst + k, fill);
          Store64(dst + k + 8, fill);
        }
      }
      out += count;
    } else {
      return RleResult::Failed;  // 0x80 and 0x81 are not run codes
    }
  }
  return RleResult::Done;
}

RleResult DecodeRle(const uint8_t* chunk, uint32_t length, uint8_t* work, size_t room, size_t& in, size_t& out) {
  return DecodeRleCodes<false>(chunk, length, work, room, in, out, 0);
}

RleResult DecodeRle(const uint8_t* chunk, uint32_t length, uint8_t* work, size_t room, size_t& produced) {
  size_t in = 0, out = 0;
  const RleResult result = DecodeRle(chunk, length, work, room, in, out);
  if (result == RleResult::Done) produced = out;
  return result;
}

// How many bytes the codes from chunk byte `in` on make, `out` bytes having been made
// before them, without writing them; false where decoding them fails as DecodeRle fails.
bool RleOutputSize(const uint8_t* chunk, uint32_t length, size_t in, size_t out, size_t& total) {
  while (in < length) {
    const uint8_t code = chunk[in++];
    size_t count;
    if (code < 0x80) {
      count = size_t(code) + 1;
      if (length - in < count) return false;
      in += count;
    } else if (code >= 0x82) {
      if (in >= length) return false;
      count = 257 - size_t(code);
      ++in;
    } else {
      return false;
    }
    if (out + count >= kDecodeLimit) return false;
    out += count;
  }
  total = out;
  return true;
}

// The thread's working areas as the room for a result: the repeat pass's for RleRepeat
// (whose codes are in the other one), the run-length area for the rest.
class WorkAreaRoom final : public DecodeTarget {
public:
  explicit WorkAreaRoom(uint8_t encoding) : encoding_(encoding) {}
  uint8_t* Room(size_t, size_t most, size_t& given) override {
    given = most;
    return encoding_ == RleRepeat ? ThreadAreas().repeat.Get() : ThreadAreas().rle.Get();
  }

private:
  uint8_t encoding_;
};
static_assert(kAreaSlack >= kDecodeSlack);

// The most that the run-length pass can make of `length` chunk bytes: a run code and its
// byte give 127 bytes, a literal fewer than it takes; and less than kDecodeLimit. Its
// block stores write at most 128 bytes past the current end, within kDecodeSlack.
size_t RleOutputBound(uint32_t length) { return std::min<uint64_t>(uint64_t(length) * 64, kDecodeLimit - 1); }
// What the run-length pass of image data likely makes of `length` chunk bytes: a quarter
// more (sprites decode to a little more than their codes; more than half of the real
// objects' chunks to less). A room of that size for a chunk that makes more is made longer in
// place where the pages after it are free, else the data moves once.
size_t RleOutputGuess(uint32_t length) { return std::min<uint64_t>(uint64_t(length) * 5 / 4 + 64, RleOutputBound(length)); }
// The most that the repeat pass can make of `codeSize` code bytes: a repeat code gives at
// most 8, a literal code and its byte 1; and at most kDecodeLimit. It writes at most
// kRepeatPassSlack bytes past the current end.
size_t RepeatOutputBound(size_t codeSize) { return std::min<uint64_t>(uint64_t(codeSize) * 8, kDecodeLimit); }
static_assert(kDecodeSlack >= 128 && kDecodeSlack >= kRepeatPassSlack);

// Byte i rotated right by 1, 3, 5, 7, 1, ... bits. Four bytes per step with constant
// counts: plain enough for the compiler to spread over vector registers.
void DecodeRotate(const uint8_t* chunk, uint32_t length, uint8_t* out) {
  auto rotr = [](uint8_t b, unsigned n) { return uint8_t((b >> n) | (b << (8 - n))); };
  size_t i = 0;
  for (; i + 4 <= length; i += 4) {
    out[i] = rotr(chunk[i], 1);
    out[i + 1] = rotr(chunk[i + 1], 3);
    out[i + 2] = rotr(chunk[i + 2], 5);
    out[i + 3] = rotr(chunk[i + 3], 7);
  }
  for (; i < length; ++i) out[i] = rotr(chunk[i], unsigned(1 + 2 * (i % 4)));
}

// The same into a room that lies before the chunk in the same memory: a piece at a time
// through a buffer of its own, each piece read whole before it is written.
void DecodeRotateInPlace(const uint8_t* chunk, uint32_t length, uint8_t* out) {
  uint8_t piece[4096];
  for (size_t at = 0; at < length; at += sizeof piece) {
    const uint32_t n = uint32_t(std::min<size_t>(sizeof piece, length - at));
    DecodeRotate(chunk + at, n, piece);
    std::memcpy(out + at, piece, n);
  }
}

}  // namespace

bool ChunkLengthDecodable(uint8_t encoding, uint32_t length) {
  if (length == 0) return false;
  switch (encoding) {
    case Uncompressed: return length <= kLongestUncompressedChunk;
    case Rle:
    case RleRepeat: return length <= kLongestRunLengthChunk;
    case Rotate: return length < kDecodeLimit;
    default: return false;
  }
}

size_t LikelyDecodedSize(uint8_t encoding, uint32_t length) {
  switch (encoding) {
    case Uncompressed:
    case Rotate: return length;
    case Rle: return RleOutputGuess(length);
    default: return 0;
  }
}

bool DecodeChunkInto(uint8_t encoding, const uint8_t* chunk, uint32_t length, DecodeTarget& target,
                     std::span<const uint8_t>& decoded) {
  decoded = {};
  if (!chunk || !ChunkLengthDecodable(encoding, length)) return false;
  switch (encoding) {
    case Uncompressed: {
      if (length > kLongestRunLengthChunk) return false;  // such a chunk is read in pieces, never held
      size_t given = 0;
      uint8_t* out = target.Room(length, length, given);
      std::memmove(out, chunk, length);  // the room may lie over the chunk
      decoded = {out, length};
      return true;
    }
    case Rle: {
      const size_t most = RleOutputBound(length);
      size_t given = 0;
      uint8_t* out = target.Room(RleOutputGuess(length), most, given);
      size_t in = 0, made = 0;
      const size_t behind = InPlaceDistance(out, given, chunk);
      RleResult result = behind == SIZE_MAX ? DecodeRle(chunk, length, out, given, in, made)
                                            : DecodeRleCodes<true>(chunk, length, out, given, in, made, behind);
      if (result == RleResult::OutOfRoom) {
        // Longer than its room (or catching up with the chunk bytes still to be read): the
        // rest of the codes tell how long, the decoded part moves to a room of that size,
        // and the decoding goes on there.
        size_t total = 0;
        if (!RleOutputSize(chunk, length, in, made, total)) return false;
        // In place, the room also takes the chunk bytes still to be read, after the data.
        const size_t rest = behind == SIZE_MAX ? 0 : length - in;
        uint8_t* larger = target.Room(total + rest, total + rest, given);
        if (behind != SIZE_MAX && larger == out) {
          // The first room made longer: the rest of the chunk moves past the data's end.
          uint8_t* moved = out + total + kDecodeSlack;
          std::memmove(moved, chunk + in, rest);
          size_t from = 0;
          result = DecodeRle(moved, uint32_t(rest), out, total, from, made);
        } else {
          if (InPlaceDistance(larger, total, chunk) != SIZE_MAX) return false;  // a second room lies apart
          if (larger != out) std::memcpy(larger, out, made);
          out = larger;
          result = DecodeRle(chunk, length, out, total, in, made);
        }
      }
      if (result != RleResult::Done) return false;
      decoded = {out, made};
      return true;
    }
    case RleRepeat: {
      uint8_t* codes = ThreadAreas().rle.Get();
      size_t codeSize = 0;
      if (DecodeRle(chunk, length, codes, kDecodeLimit - 1, codeSize) != RleResult::Done) return false;
      const size_t most = RepeatOutputBound(codeSize);
      size_t given = 0;
      uint8_t* out = target.Room(most, most, given);
      size_t size = 0;
      if (!DecodeRepeatPass(codes, codeSize, out, size)) return false;
      decoded = {out, size};
      return true;
    }
    case Rotate: {
      size_t given = 0;
      uint8_t* out = target.Room(length, length, given);
      if (InPlaceDistance(out, given, chunk) == SIZE_MAX) {
        DecodeRotate(chunk, length, out);
      } else {
        DecodeRotateInPlace(chunk, length, out);
      }
      decoded = {out, length};
      return true;
    }
    default:
      return false;
  }
}

bool DecodeChunkView(uint8_t encoding, const uint8_t* chunk, uint32_t length, std::span<const uint8_t>& decoded) {
  if (encoding == Uncompressed) {
    decoded = {};
    if (length == 0 || !chunk) return false;
    decoded = {chunk, length};
    return true;
  }
  WorkAreaRoom room(encoding);
  return DecodeChunkInto(encoding, chunk, length, room, decoded);
}

bool DecodeChunk(uint8_t encoding, const uint8_t* chunk, uint32_t length, std::vector<uint8_t>& out) {
  if (encoding == Rotate && chunk && length != 0 && length < kDecodeLimit) {
    out.resize(length);  // straight into the caller's buffer: no copy afterwards
    DecodeRotate(chunk, length, out.data());
    return true;
  }
  std::span<const uint8_t> decoded;
  if (!DecodeChunkView(encoding, chunk, length, decoded)) return false;
  out.assign(decoded.begin(), decoded.end());
  return true;
}

}  // namespace quarvel
