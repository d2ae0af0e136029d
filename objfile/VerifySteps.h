#pragma once
// The check of one file in two parts, for a scan that hashes the decoded data of several
// files at once: everything but the MD5 digest, then the digest and what depends on it.
// Used by Verify.cpp and CheckBatch.cpp only.
#include <optional>
#include <span>

#include "objfile/Md5.h"
#include "objfile/ObjectFile.h"
#include "objfile/Verify.h"

namespace quarvel {

// What the check of a listed file still needs once everything but its digest is in the
// entry.
struct DigestToCome {
  bool complete = false;          // nothing is to come: the data was read in pieces and hashed
  std::span<const uint8_t> data;  // the decoded data, in the caller's DecodeTarget
  bool compare = false;           // to be compared with the catalogue once the digest is known
  std::optional<ObjectHeader> stored;  // the file's object header as read, once it was read
};

// Where a batch keeps the files it checks: the decoded data (DecodeTarget), and the
// bytes of a file too long for the thread's own buffer.
class BatchTarget : public DecodeTarget {
public:
  // Room for the first `bytes` bytes of the file being checked (its headers and chunk),
  // held until its data is decoded; `likely` bytes of data (LikelyDecodedSize) are to
  // come, which the room may keep beside them.
  virtual uint8_t* ChunkRoom(size_t bytes, size_t likely) = 0;

protected:
  ~BatchTarget() = default;
};

// VerifyObjectPath as far as the digest, with the decoded data put into `target` when
// it is held in memory, and the file's bytes too when they are more than the first read
// of kFirstFileRead bytes took into the thread's own buffer. When the outcome is Listed and `rest` is not complete, the entry
// waits for FinishCheck with the digest of `rest.data`; otherwise it is complete.
VerifyOutcome CheckPathUntilDigest(const char* path, ObjectEntry& entry, const VerifyOptions& options,
                                   BatchTarget& target, DigestToCome& rest);
constexpr uint64_t kFirstFileRead = 256 * 1024;

// The last steps of a listed file's check: the digest, and the comparison with the
// catalogue that needs it.
void FinishCheck(ObjectEntry& entry, const Md5Digest& digest, bool compare);

}  // namespace quarvel
