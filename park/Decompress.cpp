#include "park/Decompress.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <zlib.h>
#include <zstd.h>

namespace quarvel {

namespace {

constexpr size_t kPieceSize = 256 * 1024;

// Hands a piece to the sink, counting it against `expected`. False when it is too much.
bool Deliver(const uint8_t* data, size_t size, uint64_t expected, uint64_t& produced, const PayloadSink& sink) {
  if (size > expected - produced) return false;
  produced += size;
  if (size > 0) sink({data, size});
  return true;
}

}  // namespace

DecompressResult InflateGzip(std::span<const uint8_t> in, uint64_t expected, const PayloadSink& sink) {
  z_stream stream{};
  if (inflateInit2(&stream, 15 + 16) != Z_OK) return DecompressResult::Corrupt;  // gzip only
  std::vector<uint8_t> piece(kPieceSize);
  uint64_t produced = 0;
  size_t fed = 0;
  DecompressResult result = DecompressResult::Truncated;
  for (;;) {
    if (stream.avail_in == 0 && fed < in.size()) {
      const size_t take = std::min<size_t>(in.size() - fed, 1u << 30);
      stream.next_in = const_cast<Bytef*>(in.data() + fed);
      stream.avail_in = uInt(take);
      fed += take;
    }
    stream.next_out = piece.data();
    stream.avail_out = uInt(piece.size());
    const int status = inflate(&stream, Z_NO_FLUSH);
    if (!Deliver(piece.data(), piece.size() - stream.avail_out, expected, produced, sink)) {
      result = DecompressResult::TooLong;
      break;
    }
    if (status == Z_STREAM_END) {
      result = produced == expected ? DecompressResult::Done : DecompressResult::TooShort;
      break;
    }
    if (status == Z_BUF_ERROR && stream.avail_in == 0 && fed == in.size()) break;  // input ended first
    if (status != Z_OK && status != Z_BUF_ERROR) {
      result = DecompressResult::Corrupt;
      break;
    }
  }
  inflateEnd(&stream);
  return result;
}

DecompressResult InflateZstd(std::span<const uint8_t> in, uint64_t expected, const PayloadSink& sink) {
  const std::unique_ptr<ZSTD_DStream, size_t (*)(ZSTD_DStream*)> stream(ZSTD_createDStream(), ZSTD_freeDStream);
  if (!stream || ZSTD_isError(ZSTD_initDStream(stream.get()))) return DecompressResult::Corrupt;
  std::vector<uint8_t> piece(kPieceSize);
  ZSTD_inBuffer input{in.data(), in.size(), 0};
  uint64_t produced = 0;
  size_t pending = 1;  // not 0 while a frame is unfinished
  for (;;) {
    ZSTD_outBuffer output{piece.data(), piece.size(), 0};
    pending = ZSTD_decompressStream(stream.get(), &output, &input);
    if (ZSTD_isError(pending)) return DecompressResult::Corrupt;
    if (!Deliver(piece.data(), output.pos, expected, produced, sink)) return DecompressResult::TooLong;
    // Done when the frame ended with the input (asked again, the decoder would take the
    // end of the input for a next frame cut short), or when all input is used and the
    // decoder holds nothing more back.
    if (input.pos == input.size && (pending == 0 || output.pos < output.size)) break;
  }
  if (pending != 0) return DecompressResult::Truncated;
  return produced == expected ? DecompressResult::Done : DecompressResult::TooShort;
}

}  // namespace quarvel
