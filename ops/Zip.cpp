#include "ops/Zip.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/AsciiCase.h"
#include "platform/InputFile.h"
#include "platform/FileStatus.h"
#include "platform/FolderSearch.h"
#include "platform/NewFile.h"

namespace quarvel {

namespace {

constexpr uLong kCopyBufferSize = 64 * 1024;
constexpr uint16_t kZip64ExtraTag = 0x0001;
constexpr uLong kFlagEncrypted = 0x0001;
constexpr uLong kFlagLevelBits = 0x0006;
constexpr uLong kFlagDataDescriptor = 0x0008;

unzFile Unz(void* handle) { return static_cast<unzFile>(handle); }
zipFile Zip(void* handle) { return static_cast<zipFile>(handle); }

}  // namespace

bool AbsoluteArchivePath(const char* name, std::string& out) {
  if (name == nullptr || *name == 0) return false;
  char full[kMaxPath];
  if (!FullPathName(name, full, sizeof full)) return false;
  out = full;
  return true;
}

bool SomethingIsAt(const std::string& path) { return AnythingAt(path.c_str()); }

namespace {

// An entry name's file name: the part after its last '/' or '\'.
std::string_view EntryFileName(std::string_view name) {
  size_t at = name.find_last_of("/\\");
  return at == std::string_view::npos ? name : name.substr(at + 1);
}

// The current entry's full name. False when it cannot be read.
bool CurrentName(unzFile unz, std::string& name) {
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(unz, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
  std::vector<char> buffer(info.size_filename + 1, '\0');
  if (unzGetCurrentFileInfo64(unz, &info, buffer.data(), uLong(buffer.size()), nullptr, 0, nullptr, 0) != UNZ_OK)
    return false;
  name.assign(buffer.data(), info.size_filename);
  return true;
}

// The entry's name for a file: its file name, leading and trailing blanks and
// backslashes removed.
std::string EntryNameFor(std::string_view path) {
  std::string_view name = FileNamePart(path);
  auto trimmed = [](char c) { return c == ' ' || c == '\\'; };
  while (!name.empty() && trimmed(name.front())) name.remove_prefix(1);
  while (!name.empty() && trimmed(name.back())) name.remove_suffix(1);
  return std::string(name);
}

// Removes every block with `tag` from a zip extra field.
void RemoveExtraBlock(std::vector<char>& extra, uint16_t tag) {
  if (extra.empty()) return;
  int size = int(extra.size());
  if (zipRemoveExtraInfoBlock(extra.data(), &size, short(tag)) == ZIP_OK) extra.resize(size_t(size));
}

// Reads the whole open file in blocks of `block` bytes (the last one shorter), handing
// each to `take`; false as soon as `take` does. False too when a read fails or the file
// does not end where its length said when the reading began (it changed meanwhile).
template <class Take>
bool ReadInBlocks(const InputFile& file, size_t block, Take take) {
  const uint64_t size = file.Size();
  std::vector<uint8_t> buffer(block);
  uint64_t at = 0;
  for (;;) {
    const int64_t n = file.ReadAt(at, buffer.data(), block);
    if (n < 0) return false;
    if (n == 0) break;
    if (!take(buffer.data(), size_t(n))) return false;
    at += uint64_t(n);
  }
  return at == size && file.Size() == size;
}

}  // namespace

bool FileCrc(const InputFile& file, uint32_t& crc, uint64_t& size) {
  if (!file.IsOpen()) return false;
  uLong value = crc32(0L, Z_NULL, 0);
  size = 0;
  const bool read = ReadInBlocks(file, kCopyBufferSize, [&](const uint8_t* bytes, size_t n) {
    value = crc32(value, bytes, uInt(n));
    size += n;
    return true;
  });
  crc = uint32_t(value);
  return read;
}

// ---------------------------------------------------------------------------------------
// Reader

CArchiveReader::~CArchiveReader() { Close(); }

bool CArchiveReader::Open(const char* archiveName) {
  Close();
  std::string path;
  if (!AbsoluteArchivePath(archiveName, path)) return false;
  // Only a regular file: opening a pipe, say, could wait for ever.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  handle_ = unzOpen64(path.c_str());
  return handle_ != nullptr;
}

void CArchiveReader::Close() {
  if (handle_ == nullptr) return;
  unzCloseCurrentFile(Unz(handle_));
  unzClose(Unz(handle_));
  handle_ = nullptr;
}

bool CArchiveReader::Find(const char* fileName) {
  if (handle_ == nullptr || fileName == nullptr) return false;
  unzFile unz = Unz(handle_);
  if (unzLocateFile(unz, fileName, 2) == UNZ_OK) return true;  // 2: letter case ignored
  if (unzGoToFirstFile(unz) != UNZ_OK) return false;
  do {
    std::string name;
    if (CurrentName(unz, name) && EqualIgnoringAsciiCase(EntryFileName(name), fileName)) return true;
  } while (unzGoToNextFile(unz) == UNZ_OK);
  return false;
}

bool CArchiveReader::FindCopy(const char* fileName, uint32_t crc, uint64_t size) {
  if (handle_ == nullptr || fileName == nullptr) return false;
  unzFile unz = Unz(handle_);
  if (unzGoToFirstFile(unz) != UNZ_OK) return false;
  do {
    ArchiveEntryInfo info;
    if (CurrentEntry(info) && EqualIgnoringAsciiCase(EntryFileName(info.name), fileName) && info.crc == crc &&
        info.size == size && CurrentEntryDecodesTo(crc, size))
      return true;
  } while (unzGoToNextFile(unz) == UNZ_OK);
  return false;
}

bool CArchiveReader::LastEntryHolds(const char* name, uint32_t crc, uint64_t size) {
  if (handle_ == nullptr || name == nullptr) return false;
  unzFile unz = Unz(handle_);
  if (unzGoToFirstFile(unz) != UNZ_OK) return false;
  int step;
  while ((step = unzGoToNextFile(unz)) == UNZ_OK) {
  }
  if (step != UNZ_END_OF_LIST_OF_FILE) return false;
  ArchiveEntryInfo info;
  return CurrentEntry(info) && info.name == name && info.crc == crc && info.size == size &&
         CurrentEntryDecodesTo(crc, size);
}

bool CArchiveReader::ListsExactly(const std::vector<ArchiveEntryInfo>& entries) {
  if (handle_ == nullptr) return false;
  unzFile unz = Unz(handle_);
  unz_global_info64 global{};
  if (unzGetGlobalInfo64(unz, &global) != UNZ_OK || global.number_entry != entries.size()) return false;
  int step = unzGoToFirstFile(unz);
  for (const ArchiveEntryInfo& expected : entries) {
    ArchiveEntryInfo info;
    if (step != UNZ_OK || !CurrentEntry(info) || info.name != expected.name || info.crc != expected.crc ||
        info.size != expected.size || info.compressedSize != expected.compressedSize)
      return false;
    step = unzGoToNextFile(unz);
  }
  return step == UNZ_END_OF_LIST_OF_FILE;
}

bool CArchiveReader::CurrentEntry(ArchiveEntryInfo& info) {
  if (handle_ == nullptr) return false;
  unz_file_info64 raw{};
  if (!CurrentName(Unz(handle_), info.name) ||
      unzGetCurrentFileInfo64(Unz(handle_), &raw, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
    return false;
  info.crc = uint32_t(raw.crc);
  info.size = raw.uncompressed_size;
  info.compressedSize = raw.compressed_size;
  info.method = int(raw.compression_method);
  info.dosDate = uint32_t(raw.dosDate);
  info.internalAttributes = uint32_t(raw.internal_fa);
  info.externalAttributes = uint32_t(raw.external_fa);
  info.madeBy = uint32_t(raw.version);
  return true;
}

bool CArchiveReader::CurrentEntryDecodesTo(uint32_t crc, uint64_t size) {
  unzFile unz = Unz(handle_);
  if (unzOpenCurrentFile(unz) != UNZ_OK) return false;
  std::vector<uint8_t> buffer(kCopyBufferSize);
  uLong value = crc32(0L, Z_NULL, 0);
  uint64_t total = 0;
  int n;
  while ((n = unzReadCurrentFile(unz, buffer.data(), unsigned(buffer.size()))) > 0) {
    value = crc32(value, buffer.data(), uInt(n));
    total += uint64_t(n);
  }
  bool closed = unzCloseCurrentFile(unz) == UNZ_OK;
  return closed && n == 0 && total == size && uint32_t(value) == crc;
}

// ---------------------------------------------------------------------------------------
// Writer

// minizip writes the new archive through these calls into a NewFile, so that the file is
// created new, held without sharing, flushed before it is kept and removed when it is
// given up.
struct CArchiveWriter::Sink {
  NewFile file;
  uint64_t end = 0;
  bool failed = false;
  // The file's last bytes as written (from `tailStart` to `end`): the end records.
  uint64_t tailStart = 0;
  std::vector<uint8_t> tail;

  // Enough for the end record with the longest comment and the zip64 records before it.
  static constexpr size_t kTailKept = 22 + 65535 + 20 + 56;

  void Remember(uint64_t at, const uint8_t* data, size_t size) {
    if (at + size <= tailStart) return;
    if (at < tailStart) {
      data += tailStart - at;
      size -= size_t(tailStart - at);
      at = tailStart;
    }
    if (at - tailStart > tail.size()) {  // past the end: start the tail there
      tail.clear();
      tailStart = at;
    }
    const size_t offset = size_t(at - tailStart);
    if (offset + size > tail.size()) tail.resize(offset + size);
    std::memcpy(tail.data() + offset, data, size);
    if (tail.size() > 2 * kTailKept) {
      const size_t drop = tail.size() - kTailKept;
      tail.erase(tail.begin(), tail.begin() + std::ptrdiff_t(drop));
      tailStart += drop;
    }
  }

  static voidpf ZCALLBACK Open(voidpf opaque, const void*, int) {
    auto* sink = static_cast<Sink*>(opaque);
    return sink->file.IsOpen() ? sink : nullptr;
  }
  static uLong ZCALLBACK Read(voidpf, voidpf, void*, uLong) { return 0; }
  static uLong ZCALLBACK Write(voidpf, voidpf stream, const void* data, uLong size) {
    auto* sink = static_cast<Sink*>(stream);
    const uint64_t from = sink->file.Position();
    if (from == UINT64_MAX || !sink->file.Write(data, size)) {
      sink->failed = true;
      return 0;
    }
    sink->Remember(from, static_cast<const uint8_t*>(data), size);
    uint64_t at = sink->file.Position();
    if (at == UINT64_MAX) sink->failed = true;
    else sink->end = std::max(sink->end, at);
    return size;
  }
  static ZPOS64_T ZCALLBACK Tell(voidpf, voidpf stream) {
    uint64_t at = static_cast<Sink*>(stream)->file.Position();
    return at == UINT64_MAX ? ZPOS64_T(-1) : ZPOS64_T(at);
  }
  static long ZCALLBACK Seek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* sink = static_cast<Sink*>(stream);
    uint64_t base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR) base = sink->file.Position();
    else if (origin == ZLIB_FILEFUNC_SEEK_END) base = sink->end;
    else if (origin != ZLIB_FILEFUNC_SEEK_SET) return -1;
    if (base == UINT64_MAX || !sink->file.Seek(base + offset)) return -1;
    return 0;
  }
  static int ZCALLBACK Close(voidpf, voidpf) { return 0; }  // the NewFile is finished by the writer
  static int ZCALLBACK Error(voidpf, voidpf stream) { return static_cast<Sink*>(stream)->failed ? 1 : 0; }
};

CArchiveWriter::CArchiveWriter() = default;
CArchiveWriter::~CArchiveWriter() { Discard(); }

bool CArchiveWriter::IsOpen() const { return handle_ != nullptr; }

bool CArchiveWriter::Step(ArchiveStep step, uint64_t detail) { return !hook_ || hook_(step, detail); }

bool CArchiveWriter::Fail(Failure failure) {
  Discard();
  failure_ = failure;
  return false;
}

bool CArchiveWriter::Open(const char* archiveName, bool addToExisting) {
  Discard();
  failure_ = Failure::None;
  addedName_.clear();
  entries_.clear();
  if (!AbsoluteArchivePath(archiveName, archivePath_)) return Fail(Failure::CannotCreate);
  // A link is followed: the new version goes beside the archive it names and replaces it.
  std::error_code ec;
  if (std::filesystem::is_symlink(archivePath_, ec)) {
    const auto target = std::filesystem::canonical(archivePath_, ec);
    if (ec) return Fail(Failure::CannotCreate);
    archivePath_ = target.string();
  }

  // The lock keeps every other Quarvel writer of this archive out from here until it is
  // replaced; the archive is read only after it is held. A new archive has nothing to
  // lock: it is put in place only where nothing has taken its name meanwhile.
  existed_ = SomethingIsAt(archivePath_);
  if (existed_ && !addToExisting) return Fail(Failure::CannotCreate);
  if (existed_ && (IsReadOnlyFile(archivePath_.c_str()) || !lock_.Lock(archivePath_.c_str(), identity_)))
    return Fail(Failure::CannotCreate);

  sink_ = std::make_unique<Sink>();
  if (!sink_->file.CreateBeside(archivePath_.c_str())) return Fail(Failure::CannotCreate);
  if (!Step(ArchiveStep::NewArchiveCreated)) return Fail(Failure::CannotCreate);
  if (existed_ && !sink_->file.TakePermissionsOf(archivePath_.c_str())) return Fail(Failure::CannotCreate);

  zlib_filefunc64_def io{};
  io.zopen64_file = &Sink::Open;
  io.zread_file = &Sink::Read;
  io.zwrite_file = &Sink::Write;
  io.ztell64_file = &Sink::Tell;
  io.zseek64_file = &Sink::Seek;
  io.zclose_file = &Sink::Close;
  io.zerror_file = &Sink::Error;
  io.opaque = sink_.get();
  handle_ = zipOpen2_64(sink_->file.Path().c_str(), APPEND_STATUS_CREATE, nullptr, &io);
  if (handle_ == nullptr) return Fail(Failure::CannotCreate);

  if (existed_) {
    CArchiveReader source;
    if (!source.Open(archivePath_.c_str()) || !CopyEntries(source)) return Fail(Failure::CannotCopy);
  }
  return true;
}

bool CArchiveWriter::CopyEntries(CArchiveReader& source) {
  unzFile unz = Unz(source.Handle());
  zipFile zip = Zip(handle_);

  unz_global_info64 global{};
  if (unzGetGlobalInfo64(unz, &global) != UNZ_OK) return false;
  if (global.size_comment > 0) {
    std::vector<char> comment(global.size_comment + 1, '\0');
    if (unzGetGlobalComment(unz, comment.data(), uLong(comment.size())) != int(global.size_comment) ||
        std::strlen(comment.data()) != global.size_comment)
      return false;
    comment_.assign(comment.data(), global.size_comment);
  }

  int step = unzGoToFirstFile(unz);
  std::vector<uint8_t> buffer(kCopyBufferSize);
  for (uint64_t index = 0; step == UNZ_OK; ++index, step = unzGoToNextFile(unz)) {
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(unz, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
    std::vector<char> name(info.size_filename + 1, '\0');
    std::vector<char> extra(info.size_file_extra);
    std::vector<char> comment(info.size_file_comment + 1, '\0');
    if (unzGetCurrentFileInfo64(unz, &info, name.data(), uLong(name.size()), extra.data(), uLong(extra.size()),
                                comment.data(), uLong(comment.size())) != UNZ_OK)
      return false;
    // Texts that minizip can only pass on up to a zero byte, and encrypted entries whose
    // password check depends on a data descriptor, cannot be copied unchanged.
    if (std::strlen(name.data()) != info.size_filename || std::strlen(comment.data()) != info.size_file_comment)
      return false;
    if ((info.flag & kFlagEncrypted) && (info.flag & kFlagDataDescriptor)) return false;

    int method = 0, level = 0;
    if (unzOpenCurrentFile2(unz, &method, &level, 1) != UNZ_OK) return false;
    int localSize = unzGetLocalExtrafield(unz, nullptr, 0);
    if (localSize < 0) return false;
    std::vector<char> local(static_cast<size_t>(localSize));
    if (localSize > 0 && unzGetLocalExtrafield(unz, local.data(), unsigned(localSize)) != localSize) return false;
    // minizip writes its own zip64 blocks where they are needed.
    RemoveExtraBlock(local, kZip64ExtraTag);
    RemoveExtraBlock(extra, kZip64ExtraTag);

    zip_fileinfo zi{};
    zi.dosDate = info.dosDate;
    zi.internal_fa = info.internal_fa;
    zi.external_fa = info.external_fa;
    const int zip64 = (info.uncompressed_size >= 0xFFFFFFFFu || info.compressed_size >= 0xFFFFFFFFu) ? 1 : 0;
    if (zipOpenNewFileInZip4_64(zip, name.data(), &zi, local.empty() ? nullptr : local.data(), uInt(local.size()),
                                extra.empty() ? nullptr : extra.data(), uInt(extra.size()),
                                info.size_file_comment > 0 ? comment.data() : nullptr, method, level, 1,
                                -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, info.version,
                                info.flag & ~(kFlagLevelBits | kFlagDataDescriptor), zip64) != ZIP_OK)
      return false;
    uint64_t copied = 0;
    int n;
    while ((n = unzReadCurrentFile(unz, buffer.data(), unsigned(buffer.size()))) > 0) {
      if (zipWriteInFileInZip(zip, buffer.data(), unsigned(n)) != ZIP_OK) return false;
      copied += uint64_t(n);
    }
    if (n < 0 || copied != info.compressed_size || unzCloseCurrentFile(unz) != UNZ_OK) return false;
    if (zipCloseFileInZipRaw64(zip, info.uncompressed_size, info.crc) != ZIP_OK) return false;
    ArchiveEntryInfo copiedEntry;
    copiedEntry.name.assign(name.data(), info.size_filename);
    copiedEntry.crc = uint32_t(info.crc);
    copiedEntry.size = info.uncompressed_size;
    copiedEntry.compressedSize = info.compressed_size;
    entries_.push_back(std::move(copiedEntry));
    if (!Step(ArchiveStep::EntryCopied, index)) return false;
  }
  return step == UNZ_END_OF_LIST_OF_FILE && !sink_->failed;
}

bool CArchiveWriter::Add(const char* path, const InputFile& file) {
  if (handle_ == nullptr || path == nullptr || !file.IsOpen()) return false;
  const std::string name = EntryNameFor(path);
  if (name.empty()) return false;

  FileStamp stamp;
  ReadFileStamp(path, stamp);  // a time that cannot be told stays all 0
  zip_fileinfo zi{};
  zi.tmz_date.tm_year = stamp.year;
  zi.tmz_date.tm_mon = stamp.month > 0 ? stamp.month - 1 : 0;
  zi.tmz_date.tm_mday = stamp.day;
  zi.tmz_date.tm_hour = stamp.hour;
  zi.tmz_date.tm_min = stamp.minute;
  zi.tmz_date.tm_sec = stamp.second;
  zi.external_fa = stamp.attributes;

  zipFile zip = Zip(handle_);
  const uint64_t entryStart = sink_->end;
  const int zip64 = file.Size() >= 0xFFFFFFFFu ? 1 : 0;
  if (zipOpenNewFileInZip4_64(zip, name.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0,
                              stamp.madeBy, 0, zip64) != ZIP_OK)
    return false;
  if (!Step(ArchiveStep::EntryStarted)) return false;
  uLong crc = crc32(0L, Z_NULL, 0);
  uint64_t size = 0;
  // A file that changes while it is read is not added: what would be deleted afterwards
  // would not be what the archive holds.
  const bool read = ReadInBlocks(file, kArchiveBlockSize, [&](const uint8_t* bytes, size_t n) {
    if (zipWriteInFileInZip(zip, bytes, unsigned(n)) != ZIP_OK) return false;
    crc = crc32(crc, bytes, uInt(n));
    size += n;
    return Step(ArchiveStep::BlockWritten, n);
  });
  if (!read) return false;
  if (zipCloseFileInZip(zip) != ZIP_OK || sink_->failed) return false;
  if (!Step(ArchiveStep::EntryClosed)) return false;
  addedName_ = name;
  addedCrc_ = uint32_t(crc);
  addedSize_ = size;
  // The compressed size is what lies after the entry's local header (30 bytes and its
  // name, no extra field; zip64 entries carry one of 20 bytes).
  ArchiveEntryInfo added;
  added.name = name;
  added.crc = addedCrc_;
  added.size = size;
  added.compressedSize = sink_->end - entryStart - 30 - name.size() - (zip64 ? 20 : 0);
  entries_.push_back(std::move(added));
  return true;
}

namespace {

uint32_t Le32(const uint8_t* at) { return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24; }

void PutLe(std::vector<uint8_t>& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

constexpr uint32_t kEndRecord = 0x06054b50;
constexpr uint32_t kZip64EndRecord = 0x06064b50;
constexpr uint32_t kZip64EndLocator = 0x07064b50;

}  // namespace

// minizip writes the zip64 end records only for an archive of 4 GiB or more; an archive of
// 65,535 entries or more needs them too (its end record can only say 0xFFFF). They are
// written here, in the place of the end record, which follows them again.
bool CArchiveWriter::WriteZip64End() {
  const uint64_t count = entries_.size();
  if (count < 0xFFFF) return true;
  Sink& sink = *sink_;
  const size_t endSize = 22 + comment_.size();
  if (sink.tail.size() < endSize || sink.tailStart + sink.tail.size() != sink.end) return false;
  const uint8_t* end = sink.tail.data() + sink.tail.size() - endSize;
  if (Le32(end) != kEndRecord) return false;
  if (sink.tail.size() >= endSize + 20 && Le32(end - 20) == kZip64EndLocator) return true;  // written already
  const uint32_t directorySize = Le32(end + 12);
  const uint32_t directoryAt = Le32(end + 16);
  const uint64_t recordAt = sink.end - endSize;

  std::vector<uint8_t> records;
  PutLe(records, kZip64EndRecord, 4);
  PutLe(records, 44, 8);  // the size of the rest of the record
  PutLe(records, 45, 2);  // made by: zip 4.5
  PutLe(records, 45, 2);  // needed: zip 4.5
  PutLe(records, 0, 4);   // this disk
  PutLe(records, 0, 4);   // the disk of the directory
  PutLe(records, count, 8);
  PutLe(records, count, 8);
  PutLe(records, directorySize, 8);
  PutLe(records, directoryAt, 8);
  PutLe(records, kZip64EndLocator, 4);
  PutLe(records, 0, 4);  // the disk of the zip64 end record
  PutLe(records, recordAt, 8);
  PutLe(records, 1, 4);  // disks in all
  records.insert(records.end(), end, end + endSize);
  records[56 + 20 + 8] = records[56 + 20 + 9] = 0xFF;   // entries on this disk: see the zip64 record
  records[56 + 20 + 10] = records[56 + 20 + 11] = 0xFF;  // entries in all: the same
  if (!sink.file.Seek(recordAt) || !sink.file.Write(records.data(), records.size())) return false;
  sink.end = recordAt + records.size();
  return true;
}

bool CArchiveWriter::ArchiveUnchanged() const {
  if (!existed_) return !SomethingIsAt(archivePath_);
  FileIdentity now;
  return ReadPathIdentity(archivePath_.c_str(), now) && now == identity_;
}

bool CArchiveWriter::Close() {
  if (handle_ == nullptr) return false;
  const int closed = zipClose(Zip(handle_), comment_.empty() ? nullptr : comment_.c_str());
  handle_ = nullptr;
  if (closed != ZIP_OK || sink_->failed || !WriteZip64End() || !Step(ArchiveStep::ArchiveClosed))
    return Fail(Failure::None);
  if (!sink_->file.Flush() || !Step(ArchiveStep::ArchiveFlushed)) return Fail(Failure::None);
  // Released first: Windows replaces no file that someone holds open. Another Quarvel
  // writer that takes the lock now reads this archive or its replacement, and finds the
  // replacement when it checks in turn.
  lock_.Unlock();
  if (!ArchiveUnchanged()) return Fail(Failure::Changed);
  if (existed_) {
    if (sink_->file.ReplaceInto(archivePath_.c_str()) != ReplaceResult::Replaced) return Fail(Failure::None);
  } else {
    const NewFile::PlaceResult placed = sink_->file.PlaceAs(archivePath_.c_str());
    if (placed != NewFile::PlaceResult::Placed)
      return Fail(placed == NewFile::PlaceResult::Taken ? Failure::Changed : Failure::None);
  }
  sink_.reset();
  return Step(ArchiveStep::ArchiveReplaced);
}

void CArchiveWriter::Discard() {
  if (handle_ != nullptr) {
    zipClose(Zip(handle_), nullptr);  // frees minizip's state; the file is removed below
    handle_ = nullptr;
  }
  sink_.reset();  // an unfinished NewFile removes itself
  lock_.Unlock();
  comment_.clear();
}

}  // namespace quarvel
