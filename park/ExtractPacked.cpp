#include "park/ExtractPacked.h"

#include <cctype>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

#include "park/ParkEntry.h"
#include "platform/FileStatus.h"
#include "platform/FolderSearch.h"
#include "platform/InputFile.h"
#include "platform/NewFile.h"

namespace quarvel {

namespace {

constexpr const char* kLastResortStem = "00000000";
// Far more names than a folder of objects ever takes; the bound keeps a folder that
// refuses every name from holding the loop.
constexpr int kMaxNameTries = 4096;
// How often a file held by another writer is asked again, 10 ms apart.
constexpr int kHeldTries = 200;

// Names that Windows gives to devices whatever their extension.
bool IsDeviceName(const std::string& stem) {
  std::string upper;
  for (char c : stem) upper.push_back(char(std::toupper(static_cast<unsigned char>(c))));
  for (const char* name : {"CON", "PRN", "AUX", "NUL"})
    if (upper == name) return true;
  return upper.size() == 4 && (upper.compare(0, 3, "COM") == 0 || upper.compare(0, 3, "LPT") == 0) &&
         upper[3] >= '1' && upper[3] <= '9';
}

bool IsFileNameCharacter(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte > 0x20 && byte < 0x7F && !std::strchr("\\/:*?\"<>|", c);
}

// An object written in this run, so that a second copy of it is not written again.
struct Written {
  ObjectIdentity identity;
  std::string fileName;
};

class Extractor {
public:
  Extractor(const ParkFile& park, const std::string& folder, FolderObjects& objects, const ExtractStepHook& hook)
      : park_(park), objects_(objects), folder_(folder), hook_(hook) {
    if (!folder_.empty() && !IsPathSeparator(folder_.back())) folder_.push_back(IsPathSeparator('\\') ? '\\' : '/');
  }

  ExtractResult Extract(size_t index) {
    ExtractResult result;
    result.packed = index;
    const PackedObject& packed = park_.packed[index];
    if (packed.kind != PackedKind::Dat) return Outcome(result, ExtractOutcome::NotADatFile);
    if (!packed.listed) return Outcome(result, ExtractOutcome::NotAnObject);
    if (!IsSoundPacked(packed)) return Outcome(result, ExtractOutcome::Damaged);

    ObjectIdentity identity;
    identity.header = EntryAt(packed.bytes.data());
    std::memcpy(identity.md5.data(), packed.check.md5, identity.md5.size());

    for (size_t row : objects_.Named(identity.header.name)) {
      if (SameIdentity(objects_.Identity(row), identity)) return Outcome(result, ExtractOutcome::AlreadyThere, objects_.FileName(row));
      result.sameName.push_back(objects_.FileName(row));
    }
    for (const Written& done : written_)
      if (SameIdentity(done.identity, identity)) return Outcome(result, ExtractOutcome::AlreadyThere, done.fileName);

    std::string stem = InstalledFileStem(identity.header.name);
    const std::string ownName = stem + ".DAT";
    bool lastResortTried = stem == kLastResortStem;
    for (int tries = 0; tries < kMaxNameTries; ++tries) {
      const std::string fileName = stem + ".DAT";
      const std::string path = folder_ + fileName;
      if (path.size() >= kMaxPath) return Outcome(result, ExtractOutcome::PathTooLong);
      if (!IsDeviceName(stem)) {
        const std::optional<ExtractOutcome> outcome = TryWrite(path, packed, identity, fileName, result.error);
        if (outcome) {
          result.renamed = *outcome == ExtractOutcome::Written && fileName != ownName;
          return Outcome(result, *outcome, fileName);
        }
      } else if (fileName == ownName) {
        result.deviceName = true;
      }
      if (!NextFileStem(stem)) {
        if (lastResortTried) break;
        stem = kLastResortStem;
        lastResortTried = true;
      }
    }
    return Outcome(result, ExtractOutcome::NoFreeName);
  }

private:
  static ExtractResult& Outcome(ExtractResult& result, ExtractOutcome outcome, std::string fileName = {}) {
    result.outcome = outcome;
    result.fileName = std::move(fileName);
    if (outcome != ExtractOutcome::CannotCreate && outcome != ExtractOutcome::WriteFailed) result.error = 0;
    return result;
  }

  // Whether the file at `path` is the object. A file that another extract is just
  // putting in place may be held for a moment: it is asked again.
  static bool IsTheObject(const std::string& path, const ObjectIdentity& identity) {
    for (int tries = 0; tries < kHeldTries; ++tries) {
      ObjectIdentity there;
      if (ReadObjectIdentity(path.c_str(), there)) return SameIdentity(there, identity);
      InputFile probe;
      if (probe.Open(path.c_str()) || !probe.OpenFailedLocked()) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  // Writes the object as `path` unless that is taken (nothing then). A failure's system
  // error code goes to `error`.
  std::optional<ExtractOutcome> TryWrite(const std::string& path, const PackedObject& packed, const ObjectIdentity& identity,
                          const std::string& fileName, uint32_t& error) {
    if (AnythingAt(path.c_str())) {
      if (IsTheObject(path, identity)) return ExtractOutcome::AlreadyThere;
      return std::nullopt;
    }
    NewFile file;
    if (!file.CreateBeside(path.c_str())) {
      error = file.LastError();
      return ExtractOutcome::CannotCreate;
    }
    const bool created = !hook_ || hook_(ExtractStep::FileCreated);
    if (!created || !file.Write(packed.bytes.data(), packed.bytes.size()) || (hook_ && !hook_(ExtractStep::FileWritten))) {
      error = file.LastError();
      file.Discard();  // nothing half-written stays
      return ExtractOutcome::WriteFailed;
    }
    switch (file.PlaceAs(path.c_str())) {
      case NewFile::PlaceResult::Placed: break;
      case NewFile::PlaceResult::Taken:
        // Taken meanwhile, maybe by another extract of the same object.
        file.Discard();
        if (IsTheObject(path, identity)) return ExtractOutcome::AlreadyThere;
        return std::nullopt;
      case NewFile::PlaceResult::Failed:
        error = file.LastError();
        file.Discard();
        return ExtractOutcome::WriteFailed;
    }
    written_.push_back({identity, fileName});
    return ExtractOutcome::Written;
  }

  const ParkFile& park_;
  FolderObjects& objects_;
  std::string folder_;
  const ExtractStepHook& hook_;
  std::vector<Written> written_;
};

}  // namespace

const char* ExtractOutcomeKey(ExtractOutcome outcome) {
  switch (outcome) {
    case ExtractOutcome::Written: return "written";
    case ExtractOutcome::AlreadyThere: return "alreadyThere";
    case ExtractOutcome::NotAnObject: return "notAnObject";
    case ExtractOutcome::Damaged: return "damaged";
    case ExtractOutcome::NotADatFile: return "notADatFile";
    case ExtractOutcome::NoFreeName: return "noFreeName";
    case ExtractOutcome::PathTooLong: return "pathTooLong";
    case ExtractOutcome::CannotCreate: return "cannotCreate";
    case ExtractOutcome::WriteFailed: return "writeFailed";
  }
  return "";
}

std::string InstalledFileStem(const char* name) {
  std::string stem;
  for (size_t i = 0; i < kObjectNameLength && name[i] != ' '; ++i)
    stem.push_back(IsFileNameCharacter(name[i]) ? char(std::toupper(static_cast<unsigned char>(name[i]))) : '_');
  return stem.empty() ? kLastResortStem : stem;
}

bool NextFileStem(std::string& stem) {
  for (size_t i = stem.size(); i > 0; --i) {
    char& c = stem[i - 1];
    if (c == 'Z') {
      c = '0';  // and carry
      continue;
    }
    if (c == '9')
      c = 'A';
    else if ((c >= '0' && c < '9') || (c >= 'A' && c < 'Z'))
      ++c;
    else
      c = '0';
    return true;
  }
  return false;
}

std::vector<ExtractResult> ExtractPackedObjects(const ParkFile& park, const std::string& folder, FolderObjects& objects,
                                                const ExtractStepHook& hook) {
  Extractor extractor(park, folder, objects, hook);
  std::vector<ExtractResult> results;
  for (size_t i = 0; i < park.packed.size(); ++i) results.push_back(extractor.Extract(i));
  return results;
}

}  // namespace quarvel
