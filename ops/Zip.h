#pragma once
// The zip layer of archiving, over minizip: reading an archive's entries, and writing a
// new version of an archive beside it that takes its place in one step.
//
// An archive may hold the only copy of objects that are gone from the folder, so it is
// never changed in place: an update is a new archive written beside the old one (the old
// entries copied unchanged, then the new one), flushed to disk and put in the old one's
// place in one step. An object file is deleted only after every entry has been read back
// from the archive now in place, and an existing file of the archive's name that cannot
// be read as a zip archive is never touched.
//
// Quarvel's writers keep each other out with a lock on the archive (FileLock). Other zip
// programs take no such lock: an archive that changed after it was read is never
// replaced, and the entries are read back after the replacement; what another program
// writes in the moment between the check and the replacement, or writes later from a
// copy it read earlier, Quarvel cannot see.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/FileLock.h"
#include "platform/FileStatus.h"

namespace quarvel {

// The object file goes into its entry in blocks of this many bytes.
constexpr uint32_t kArchiveBlockSize = 2048;

// The steps of an archive update, reported to a hook for fault tests. `detail` is the
// index of a copied entry or the size of a written block, else 0.
enum class ArchiveStep {
  NewArchiveCreated,  // the new archive beside the old one exists, still empty
  EntryCopied,        // one entry of the old archive copied into the new one
  EntryStarted,       // the object's entry started
  BlockWritten,       // one block of the object file written into its entry
  EntryClosed,        // the object's entry complete
  ArchiveClosed,      // the new archive's directory written
  ArchiveFlushed,     // the new archive flushed to disk (still held)
  ArchiveReplaced,    // the new archive in the old one's place
};
// Returns false to make the step fail there.
using ArchiveStepHook = std::function<bool(ArchiveStep step, uint64_t detail)>;

// `name` made absolute (FullPathName). False for an empty name or one that cannot be.
bool AbsoluteArchivePath(const char* name, std::string& out);
// Whether anything at all is at `path`; when that cannot be told, something is.
bool SomethingIsAt(const std::string& path);
class InputFile;
// The CRC-32 and size of a whole open file; false when it cannot be read or changes while
// it is read.
bool FileCrc(const InputFile& file, uint32_t& crc, uint64_t& size);

// What an archive entry says of itself.
struct ArchiveEntryInfo {
  std::string name;  // the full name in the archive
  uint32_t crc = 0;
  uint64_t size = 0;            // uncompressed
  uint64_t compressedSize = 0;
  int method = 0;
  uint32_t dosDate = 0;
  uint32_t internalAttributes = 0;
  uint32_t externalAttributes = 0;
  uint32_t madeBy = 0;
};

// An archive open for reading.
class CArchiveReader {
public:
  CArchiveReader() = default;
  ~CArchiveReader();
  CArchiveReader(const CArchiveReader&) = delete;
  CArchiveReader& operator=(const CArchiveReader&) = delete;

  // Closes any archive held, then opens `archiveName` (made absolute). False for an empty
  // name, a name that cannot be made absolute, or anything but a regular file that is a
  // readable zip archive.
  bool Open(const char* archiveName);
  bool IsOpen() const { return handle_ != nullptr; }
  void Close();

  // True when an entry in any folder of the archive has `fileName` as its file name
  // (the part after its last '/' or '\'), ignoring ASCII letter case. That entry is then
  // the current one.
  bool Find(const char* fileName);
  // True when an entry of that file name holds exactly `size` bytes with this CRC-32:
  // the entry says so and its data decompresses to that. The archive then holds a
  // copy of such a file.
  bool FindCopy(const char* fileName, uint32_t crc, uint64_t size);
  // True when the archive's last entry is named `name` exactly and decompresses to
  // `size` bytes with this CRC-32.
  bool LastEntryHolds(const char* name, uint32_t crc, uint64_t size);
  // True when the archive's entries are exactly `entries`, in that order: each of the same
  // name, CRC-32, size and compressed size.
  bool ListsExactly(const std::vector<ArchiveEntryInfo>& entries);

  // The current entry's description. False when there is none.
  bool CurrentEntry(ArchiveEntryInfo& info);

  // The minizip unzip handle, or null.
  void* Handle() const { return handle_; }

private:
  bool CurrentEntryDecodesTo(uint32_t crc, uint64_t size);

  void* handle_ = nullptr;
};

// A new version of an archive, written beside it and put in its place by Close.
class CArchiveWriter {
public:
  enum class Failure {
    None,
    CannotCreate,
    CannotCopy,
    Changed,  // Close: the archive was changed, replaced or made by another program since it was read
  };

  CArchiveWriter();
  // An archive not closed with success is discarded: the old one stays as it was.
  ~CArchiveWriter();
  CArchiveWriter(const CArchiveWriter&) = delete;
  CArchiveWriter& operator=(const CArchiveWriter&) = delete;

  void SetStepHook(ArchiveStepHook hook) { hook_ = std::move(hook); }

  // Discards any archive held, then starts the new version of `archiveName` (made
  // absolute; a symbolic link is followed to the archive it names) beside it, under a
  // name of its own (NewFile::CreateBeside), holding the archive's lock. When an archive of that name exists, all its entries (names, times,
  // attributes, extra fields, comments, data as stored) and its comment are copied first,
  // and the new version gets its permissions; it must be a readable zip archive that is
  // not read-only, and `addToExisting` must be set, else nothing is written (an existing
  // archive is never replaced by a new, empty one). False when the new version cannot be
  // started (LastFailure() tells why): CannotCreate when the name cannot be made
  // absolute, an archive exists without `addToExisting` or is read-only, another writer
  // holds the archive's lock, or the new file cannot be created; CannotCopy when the
  // existing archive or one of its entries cannot be read or copied unchanged.
  bool Open(const char* archiveName, bool addToExisting);
  bool IsOpen() const;
  Failure LastFailure() const { return failure_; }

  // Adds the file at `path` as an entry named after its file name alone (leading and
  // trailing blanks and backslashes removed): its last-write time in local time, its
  // attributes with read-only cleared, deflated at the default level, read in blocks of
  // kArchiveBlockSize, from `file`, open on `path`. False when no archive is open, or the
  // file cannot be read or written into the archive, or it changed while it was read.
  bool Add(const char* path, const InputFile& file);
  // What the last successful Add wrote: the entry's name, and the CRC-32 and size of the
  // file's bytes.
  const std::string& AddedName() const { return addedName_; }
  uint32_t AddedCrc() const { return addedCrc_; }
  uint64_t AddedSize() const { return addedSize_; }

  // Writes the new version's directory (with the zip64 end records when it holds 65,535
  // entries or more), flushes it to disk and puts it in the place of the archive, only
  // when the archive is still the one that was read (or, for a new archive, nothing has
  // taken its name meanwhile: Changed). True when that all succeeded. On false the archive
  // in place is the old one, unless the replacement itself happened but could not be
  // made durable.
  bool Close();
  // Every entry the new version holds, in order, as written.
  const std::vector<ArchiveEntryInfo>& Entries() const { return entries_; }
  // Gives up the new version; the old archive stays as it was.
  void Discard();

private:
  bool Step(ArchiveStep step, uint64_t detail = 0);
  bool Fail(Failure failure);
  bool CopyEntries(CArchiveReader& source);
  bool WriteZip64End();
  bool ArchiveUnchanged() const;

  struct Sink;
  std::unique_ptr<Sink> sink_;
  void* handle_ = nullptr;  // the minizip zip handle
  std::string archivePath_;
  bool existed_ = false;         // an archive was there when it was read
  FileIdentity identity_;        // and this was it
  FileLock lock_;
  std::vector<ArchiveEntryInfo> entries_;
  std::string comment_;
  Failure failure_ = Failure::None;
  ArchiveStepHook hook_;
  std::string addedName_;
  uint32_t addedCrc_ = 0;
  uint64_t addedSize_ = 0;
};

}  // namespace quarvel
