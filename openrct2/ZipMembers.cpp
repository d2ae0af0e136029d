#include "openrct2/ZipMembers.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cstring>

namespace quarvel {

std::string MemberName(std::string_view name) {
  std::string text(name);
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

// minizip's file functions over the bytes in memory: reads only, never past the end.
struct ZipMembers::Stream {
  std::span<const uint8_t> bytes;
  uint64_t position = 0;

  static voidpf Open(voidpf opaque, const void*, int) { return opaque; }
  static uLong Read(voidpf, voidpf stream, void* out, uLong size) {
    auto* s = static_cast<Stream*>(stream);
    const uint64_t left = s->position < s->bytes.size() ? s->bytes.size() - s->position : 0;
    const uLong count = uLong(std::min<uint64_t>(size, left));
    if (count != 0) std::memcpy(out, s->bytes.data() + s->position, count);
    s->position += count;
    return count;
  }
  static uLong Write(voidpf, voidpf, const void*, uLong) { return 0; }
  static ZPOS64_T Tell(voidpf, voidpf stream) { return static_cast<Stream*>(stream)->position; }
  static long Seek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* s = static_cast<Stream*>(stream);
    uint64_t base = 0;
    switch (origin) {
      case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
      case ZLIB_FILEFUNC_SEEK_CUR: base = s->position; break;
      case ZLIB_FILEFUNC_SEEK_END: base = s->bytes.size(); break;
      default: return -1;
    }
    if (offset > s->bytes.size() || base > s->bytes.size() - offset) return -1;
    s->position = base + offset;
    return 0;
  }
  static int Close(voidpf, voidpf) { return 0; }
  static int Error(voidpf, voidpf) { return 0; }
};

bool ZipMembers::Open(std::span<const uint8_t> bytes) {
  stream_ = std::make_unique<Stream>();
  stream_->bytes = bytes;
  zlib_filefunc64_def functions{};
  functions.zopen64_file = &Stream::Open;
  functions.zread_file = &Stream::Read;
  functions.zwrite_file = &Stream::Write;
  functions.ztell64_file = &Stream::Tell;
  functions.zseek64_file = &Stream::Seek;
  functions.zclose_file = &Stream::Close;
  functions.zerror_file = &Stream::Error;
  functions.opaque = stream_.get();
  unzFile unz = unzOpen2_64("object", &functions);
  if (unz == nullptr) return false;
  unz_ = unz;
  // The directory once, each name as OpenRCT2 compares it; of two members of one name
  // the first is the one found.
  for (int at = unzGoToFirstFile(unz); at == UNZ_OK; at = unzGoToNextFile(unz)) {
    unz_file_info64 info{};
    char name[1024];
    if (unzGetCurrentFileInfo64(unz, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
    if (info.size_filename >= sizeof name) continue;  // no name an object asks for is this long
    unz64_file_pos position{};
    if (unzGetFilePos64(unz, &position) != UNZ_OK) return false;
    members_.try_emplace(MemberName(std::string_view(name, info.size_filename)),
                         Member{position.pos_in_zip_directory, position.num_of_file});
  }
  return true;
}

ZipMembers::ZipMembers() = default;

ZipMembers::~ZipMembers() {
  if (unz_ != nullptr) unzClose(static_cast<unzFile>(unz_));
}

MemberRead ZipMembers::Read(std::string_view name, uint64_t limit, std::vector<uint8_t>& out) const {
  out.clear();
  auto found = members_.find(MemberName(name));
  if (found == members_.end() || unz_ == nullptr) return MemberRead::NoData;
  unzFile unz = static_cast<unzFile>(unz_);
  unz64_file_pos position{found->second.position, found->second.number};
  unz_file_info64 info{};
  if (unzGoToFilePos64(unz, &position) != UNZ_OK ||
      unzGetCurrentFileInfo64(unz, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
    return MemberRead::NoData;
  // Stored and deflated members only; an encrypted one has no data without its password.
  if ((info.compression_method != 0 && info.compression_method != Z_DEFLATED) || (info.flag & 1) != 0)
    return MemberRead::NoData;
  if (info.uncompressed_size > limit) return MemberRead::TooLarge;
  if (unzOpenCurrentFile(unz) != UNZ_OK) return MemberRead::NoData;
  // The stated size is not trusted: reading stops one block past the limit.
  uint8_t block[65536];
  bool failed = false;
  bool tooLarge = false;
  for (;;) {
    const int got = unzReadCurrentFile(unz, block, sizeof block);
    if (got < 0) { failed = true; break; }
    if (got == 0) break;
    if (out.size() + size_t(got) > limit) { tooLarge = true; break; }
    out.insert(out.end(), block, block + got);
  }
  const int closed = unzCloseCurrentFile(unz);
  if (tooLarge) { out.clear(); return MemberRead::TooLarge; }
  if (failed || (closed != UNZ_OK) || out.empty()) { out.clear(); return MemberRead::NoData; }
  return MemberRead::Data;
}

}  // namespace quarvel
