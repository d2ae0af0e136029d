#pragma once
// The check of one file in two parts, for a scan that hashes the decoded data of several
// files at once: everything but the MD5 digest, then the digest and what depends on it.
// Used by Verify.cpp and CheckBatch.cpp only.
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
};

// VerifyObjectPath as far as the digest, with the decoded data put into `target` when
// it is held in memory. When the outcome is Listed and `rest` is not complete, the entry
// waits for FinishCheck with the digest of `rest.data`; otherwise it is complete.
VerifyOutcome CheckPathUntilDigest(const char* path, ObjectEntry& entry, const VerifyOptions& options,
                                   DecodeTarget& target, DigestToCome& rest);

// The last steps of a listed file's check: the digest, and the comparison with the
// catalogue that needs it.
void FinishCheck(ObjectEntry& entry, const Md5Digest& digest, bool compare);

}  // namespace quarvel
