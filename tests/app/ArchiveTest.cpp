// Archiving real files into real archives in a temporary folder: new and existing
// archives, the entry's name, time and attributes, names archived already, failures that
// keep everything, damaged archives left alone, and a process that dies at every step of
// an update.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <cstring>
#include <deque>
#include <sys/stat.h>
#include <zlib.h>

#include "ArchiveStepTool.h"
#include "OpsTestSupport.h"
#include "kit/ObjectFileBuilder.h"
#include "app/ObjectCommands.h"
#include "kit/TestSystem.h"
#include "platform/InputFile.h"

using namespace quarvel;

namespace {

namespace fs = std::filesystem;

constexpr const char* kAddFailed = "Could not add \"%s\" to archive file \"%s\".";
constexpr const char* kNotAnArchive =
    "Could not read archive file \"%s\". It is not a readable zip archive and was left as it is.";
constexpr const char* kDifferentCopy = "Archive file \"%s\" already holds a different \"%s\". The object file was kept.";

std::string Text(const char* format, const std::string& a, const std::string& b = "") {
  char text[1200];
  std::snprintf(text, sizeof text, format, a.c_str(), b.c_str());
  return text;
}

// 2021-03-04 05:06:08 in local time (an even second: zip times have two-second steps).
time_t KnownLocalTime() {
  struct tm parts {};
  parts.tm_year = 2021 - 1900;
  parts.tm_mon = 2;
  parts.tm_mday = 4;
  parts.tm_hour = 5;
  parts.tm_min = 6;
  parts.tm_sec = 8;
  parts.tm_isdst = -1;
  return mktime(&parts);
}
constexpr uint32_t kKnownDosDate = ((2021u - 1980u) << 25) | (3u << 21) | (4u << 16) | (5u << 11) | (6u << 5) | 4u;

void SetWriteTime(const fs::path& path, time_t when) {
  std::error_code error;
  fs::last_write_time(path, std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(when)), error);
  ASSERT_FALSE(error) << error.message();
}

// An entry's external attributes for a writable regular file, as each system keeps them:
// on POSIX the file type and permission bits in the upper 16 bits; on Windows the file's
// attributes, where a file written here has the archive attribute alone.
#ifdef _WIN32
constexpr uint32_t kMadeBySystem = 0;  // MS-DOS and Windows
uint32_t WritableFileAttributes(fs::perms) { return 0x20; }  // FILE_ATTRIBUTE_ARCHIVE
#else
constexpr uint32_t kMadeBySystem = 3;  // Unix
uint32_t WritableFileAttributes(fs::perms permissions) { return uint32_t(S_IFREG | uint32_t(permissions)) << 16; }
#endif

class ArchiveTest : public testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(objData);
    fs::create_directories(archive.parent_path());
  }

  // A valid object file of exactly `size` bytes (padded with extra bytes) in ObjData.
  ObjectEntry MakeObject(const std::string& fileName, uint8_t sourceCode = kSourceCodeCustom, size_t size = 0) {
    const fs::path path = objData / fileName;
    std::vector<uint8_t> bytes = WriteObject(path, 1, sourceCode, "QVOBJ");
    if (size > bytes.size()) {
      bytes.resize(size, 0xA5);
      WriteFileBytes(path, bytes);
    }
    return CheckedEntry(path);
  }

  void Archive(const ObjectEntry& entry, const ArchiveStepHook& hook = {}) {
    ArchiveObject(entry, archive.string().c_str(), prompts, rows, hook);
  }

  std::vector<ZipItem> Entries() {
    std::vector<ZipItem> items;
    std::string problem;
    EXPECT_TRUE(ReadZip(archive, items, nullptr, &problem)) << problem;
    return items;
  }

  // The archive's folder holds nothing but the archive: no new version was left beside it.
  bool NothingLeftBeside() { return LeftBeside() == 0; }
  size_t LeftBeside() {
    size_t count = 0;
    for (const auto& item : fs::directory_iterator(archive.parent_path())) count += item.path() != archive ? 1 : 0;
    return count;
  }

  TempFolder folder;
  fs::path objData = folder / "ObjData";
  fs::path archive = folder.Path() / "work" / "Quarvel Archive.zip";
  ScriptedPrompts prompts;
  RecordingRows rows;
};

TEST_F(ArchiveTest, FirstObjectCreatesTheArchiveNextOneIsAdded) {
  const ObjectEntry first = MakeObject("QVARCA.DAT", kSourceCodeCustom, 5000);
  const std::vector<uint8_t> firstBytes = ReadFileBytes(first.path);
  SetWriteTime(first.path, KnownLocalTime());
  fs::permissions(first.path, fs::perms(0640));
  std::vector<uint64_t> blocks;
  Archive(first, [&](ArchiveStep step, uint64_t detail) {
    if (step == ArchiveStep::BlockWritten) blocks.push_back(detail);
    return true;
  });

  EXPECT_TRUE(prompts.questions.empty());
  EXPECT_TRUE(prompts.messages.empty());
  EXPECT_FALSE(Exists(first.path));
  ASSERT_EQ(rows.removed.size(), 1u);
  EXPECT_EQ(rows.removed[0], &first);
  EXPECT_EQ(blocks, (std::vector<uint64_t>{2048, 2048, 904}));
  std::vector<ZipItem> items = Entries();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].name, "QVARCA.DAT") << "the file name alone, no folder";
  EXPECT_EQ(items[0].data, firstBytes);
  EXPECT_EQ(items[0].dosDate, kKnownDosDate);
  EXPECT_EQ(items[0].method, 8);
  EXPECT_EQ(items[0].flag & 0x6u, 0u) << "the default deflate level";
  EXPECT_EQ(items[0].madeBy >> 8, kMadeBySystem) << "this system's attributes";
  EXPECT_EQ(items[0].externalAttributes, WritableFileAttributes(fs::perms(0640)));

  // Blanks around the file name are not part of the entry name.
  const ObjectEntry second = MakeObject("  QVARCB.DAT");
  const std::vector<uint8_t> secondBytes = ReadFileBytes(second.path);
  Archive(second);
  EXPECT_TRUE(prompts.messages.empty());
  EXPECT_FALSE(Exists(second.path));
  items = Entries();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].name, "QVARCA.DAT");
  EXPECT_EQ(items[0].data, firstBytes);
  EXPECT_EQ(items[0].dosDate, kKnownDosDate);
  EXPECT_EQ(items[0].externalAttributes, WritableFileAttributes(fs::perms(0640)));
  EXPECT_EQ(items[1].name, "QVARCB.DAT");
  EXPECT_EQ(items[1].data, secondBytes);
  EXPECT_TRUE(NothingLeftBeside());
}

TEST_F(ArchiveTest, ReadOnlyFileIsArchivedWritableAndStaysWhenItCannotBeDeleted) {
  const ObjectEntry entry = MakeObject("QVRO.DAT");
  fs::permissions(entry.path, fs::perms(0444));
  Archive(entry);

  std::vector<ZipItem> items = Entries();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].externalAttributes, WritableFileAttributes(fs::perms(0644))) << "read-only cleared";
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].caption, "Quarvel");
  EXPECT_EQ(prompts.messages[0].text, std::string("Could not delete ") + entry.path + ".");
  EXPECT_TRUE(Exists(entry.path));
  EXPECT_TRUE(rows.removed.empty());
}

struct AskCase {
  const char* label;
  int32_t source;
  std::deque<bool> answers;
  bool asked;
  bool archived;
};

const AskCase kAskCases[] = {
    {"game, no", Game, {false}, true, false},
    {"game, yes", Game, {true}, true, true},
    {"expansion WW, no", ExpansionWW, {false}, true, false},
    {"expansion TT, yes", ExpansionTT, {true}, true, true},
    {"custom", Custom, {}, false, true},
    {"unknown source", Unknown, {}, false, true},
};

TEST_F(ArchiveTest, GamesObjectsAreArchivedOnlyAfterYes) {
  for (const AskCase& c : kAskCases) {
    SCOPED_TRACE(c.label);
    fs::remove(archive);
    MakeObject("QVASK.DAT");
    const ObjectEntry entry = HandEntry(objData / "QVASK.DAT", "QVOBJ   ", c.source);
    ScriptedPrompts asked(c.answers);
    RecordingRows removed;
    ArchiveObject(entry, archive.string().c_str(), asked, removed);

    ASSERT_EQ(asked.questions.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(asked.questions[0].caption, "Confirm Archive");
      EXPECT_EQ(asked.questions[0].text, "Are you sure you want to archive the object \"QVASK.DAT\"?");
    }
    EXPECT_TRUE(asked.messages.empty());
    EXPECT_EQ(Exists(archive), c.archived);
    EXPECT_EQ(Exists(entry.path), !c.archived);
    EXPECT_EQ(removed.removed.size(), c.archived ? 1u : 0u);
  }
}

TEST_F(ArchiveTest, NameArchivedAlreadyInAnyCaseOrFolderIsDeletedWithoutTouchingTheArchive) {
  const char* kNames[] = {"QVDUP.DAT", "qvdup.dat", "deep/folder/QvDup.Dat", "win\\style\\QVDUP.DAT"};
  for (const char* name : kNames) {
    SCOPED_TRACE(name);
    const ObjectEntry entry = MakeObject("QVDUP.DAT");
    WriteZip(archive, {{"readme.txt", {'h', 'i'}}, {name, ReadFileBytes(entry.path)}});
    const std::vector<uint8_t> before = ReadFileBytes(archive);
    ScriptedPrompts quiet;
    RecordingRows removed;
    ArchiveObject(entry, archive.string().c_str(), quiet, removed);

    EXPECT_TRUE(quiet.messages.empty());
    EXPECT_FALSE(Exists(entry.path));
    EXPECT_EQ(removed.removed.size(), 1u);
    EXPECT_EQ(ReadFileBytes(archive), before);
  }
}

TEST_F(ArchiveTest, SameNameWithOtherContentKeepsTheFile) {
  const ObjectEntry entry = MakeObject("QVDUP.DAT");
  std::vector<uint8_t> other = ReadFileBytes(entry.path);
  other.back() ^= 0xFF;  // same size, other bytes
  WriteZip(archive, {{"old/qvdup.dat", other}});
  const std::vector<uint8_t> before = ReadFileBytes(archive);
  Archive(entry);

  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].caption, "Archive Failed!");
  EXPECT_EQ(prompts.messages[0].text, Text(kDifferentCopy, archive.string(), "QVDUP.DAT"));
  EXPECT_TRUE(Exists(entry.path));
  EXPECT_TRUE(rows.removed.empty());
  EXPECT_EQ(ReadFileBytes(archive), before);
}

// Another program shortens the file while it is added: it is not archived and not deleted.
TEST_F(ArchiveTest, FileShortenedWhileAddedStays) {
#ifdef _WIN32
  GTEST_SKIP() << "a reader keeps every writer out on Windows";
#endif
  const ObjectEntry entry = MakeObject("QVSHRINK.DAT", kSourceCodeCustom, 5 * 4096);
  ShortenOnRead shorten(entry.path, 3000, 4096);
  Archive(entry);
  EXPECT_TRUE(shorten.Done());
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text, Text(kAddFailed, "QVSHRINK.DAT", archive.string()));
  EXPECT_TRUE(Exists(entry.path));
  EXPECT_TRUE(rows.removed.empty());
  EXPECT_FALSE(Exists(archive));
}

TEST_F(ArchiveTest, FailingAddKeepsFileRowAndArchive) {
  for (bool archiveExists : {false, true}) {
    SCOPED_TRACE(archiveExists ? "existing archive" : "no archive yet");
    fs::remove(archive);
    if (archiveExists) WriteZip(archive, {{"OTHER.DAT", {1, 2, 3}}});
    const std::vector<uint8_t> before = archiveExists ? ReadFileBytes(archive) : std::vector<uint8_t>{};
    const ObjectEntry entry = MakeObject("QVBUSY.DAT");
    FileHold writer(entry.path, FileHold::Writer);
    ASSERT_TRUE(writer.Held());
    ScriptedPrompts seen;
    RecordingRows removed;
    ArchiveObject(entry, archive.string().c_str(), seen, removed);

    ASSERT_EQ(seen.messages.size(), 1u);
    EXPECT_EQ(seen.messages[0].caption, "Archive Failed!");
    EXPECT_EQ(seen.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(seen.messages[0].text, Text(kAddFailed, "QVBUSY.DAT", archive.string()));
    EXPECT_TRUE(Exists(entry.path));
    EXPECT_TRUE(removed.removed.empty());
    EXPECT_EQ(Exists(archive), archiveExists) << "no empty archive is left behind";
    if (archiveExists) {
      EXPECT_EQ(ReadFileBytes(archive), before);
    }
    EXPECT_TRUE(NothingLeftBeside());
  }
}

TEST_F(ArchiveTest, ArchiveThatCannotBeReadIsLeftAsItIs) {
  std::vector<uint8_t> zip;
  {
    WriteZip(archive, {{"A.DAT", std::vector<uint8_t>(3000, 7)}, {"B.DAT", std::vector<uint8_t>(3000, 9)}});
    zip = ReadFileBytes(archive);
  }
  enum class Kind { File, Folder, Pipe };
  struct DamageCase {
    const char* label;
    std::vector<uint8_t> bytes;
    Kind kind;
  };
  const DamageCase kCases[] = {
      {"text file", {'n', 'o', 't', ' ', 'a', ' ', 'z', 'i', 'p'}, Kind::File},
      {"first half of an archive", std::vector<uint8_t>(zip.begin(), zip.begin() + zip.size() / 2), Kind::File},
      {"empty file", {}, Kind::File},
      {"a folder", {}, Kind::Folder},
      {"a pipe (never waited for)", {}, Kind::Pipe},
  };
  for (const DamageCase& c : kCases) {
    SCOPED_TRACE(c.label);
    if (c.kind == Kind::Pipe && !FoldersHoldNamedPipes()) continue;
    fs::remove_all(archive);
    if (c.kind == Kind::Folder) {
      fs::create_directory(archive);
      WriteFileBytes(archive / "inside", std::vector<uint8_t>{1});
    } else if (c.kind == Kind::Pipe) {
      ASSERT_TRUE(MakeNamedPipe(archive.string()));
    } else {
      WriteFileBytes(archive, c.bytes);
    }
    const ObjectEntry entry = MakeObject("QVKEEP.DAT");
    ScriptedPrompts seen;
    RecordingRows removed;
    ArchiveObject(entry, archive.string().c_str(), seen, removed);

    ASSERT_EQ(seen.messages.size(), 1u);
    EXPECT_EQ(seen.messages[0].caption, "Archive Failed!");
    EXPECT_EQ(seen.messages[0].text, Text(kNotAnArchive, archive.string()));
    EXPECT_TRUE(Exists(entry.path));
    EXPECT_TRUE(removed.removed.empty());
    if (c.kind == Kind::Folder) {
      EXPECT_TRUE(fs::is_directory(archive));
    } else if (c.kind == Kind::Pipe) {
      EXPECT_TRUE(fs::is_fifo(archive));
    } else {
      EXPECT_EQ(ReadFileBytes(archive), c.bytes);
    }
    EXPECT_TRUE(NothingLeftBeside());
  }
}

TEST_F(ArchiveTest, UpdateKeepsPermissionsAndLinksAndLeavesAReadOnlyArchiveAlone) {
  const std::vector<ZipItem> old = {{"OLD.DAT", {1, 2, 3}}};
  {
    SCOPED_TRACE("private archive");
    WriteZip(archive, old);
    fs::permissions(archive, fs::perms(0600));
    const fs::perms before = fs::status(archive).permissions() & fs::perms::all;
    Archive(MakeObject("QVPERM.DAT"));
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(Entries().size(), 2u);
    EXPECT_EQ(fs::status(archive).permissions() & fs::perms::all, before);
  }
  if (UsersMakeFileLinks()) {
    SCOPED_TRACE("archive behind a link");
    const fs::path real = folder.Path() / "kept" / "real.zip";
    fs::create_directories(real.parent_path());
    fs::remove(archive);
    WriteZip(real, old);
    fs::create_symlink(real, archive);
    ScriptedPrompts seen;
    RecordingRows removed;
    ArchiveObject(MakeObject("QVLINK.DAT"), archive.string().c_str(), seen, removed);
    EXPECT_TRUE(seen.messages.empty());
    EXPECT_TRUE(fs::is_symlink(archive)) << "the link stays a link";
    std::vector<ZipItem> items;
    ASSERT_TRUE(ReadZip(real, items));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].name, "QVLINK.DAT");
    EXPECT_FALSE(Exists(real.string() + ".part"));
    fs::remove(archive);
  }
  {
    SCOPED_TRACE("read-only archive");
    WriteZip(archive, old);
    fs::permissions(archive, fs::perms(0444));
    const std::vector<uint8_t> before = ReadFileBytes(archive);
    const ObjectEntry entry = MakeObject("QVRDONLY.DAT");
    ScriptedPrompts seen;
    RecordingRows removed;
    ArchiveObject(entry, archive.string().c_str(), seen, removed);
    ASSERT_EQ(seen.messages.size(), 1u);
    EXPECT_EQ(seen.messages[0].text, "Could not create archive file \"" + archive.string() + "\".");
    EXPECT_EQ(ReadFileBytes(archive), before);
    EXPECT_TRUE(Exists(entry.path));
    EXPECT_TRUE(NothingLeftBeside());
  }
}

// ---------------------------------------------------------------------------------------
// An update that dies or fails at any step.

class ArchiveUpdateTest : public ArchiveTest {
protected:
  // An archive with a deflated and a stored entry and comments, and an object of three
  // blocks to add.
  void Prepare() {
    fs::remove(archive);
    fs::remove(archive.string() + ".part");
    ZipItem deflated{"OLDA.DAT", std::vector<uint8_t>(4000, 0x11)};
    deflated.comment = "first";
    ZipItem stored{"sub/OLDB.DAT", std::vector<uint8_t>(700, 0x22)};
    stored.method = 0;
    WriteZip(archive, {deflated, stored}, "the collection");
    oldArchive = ReadFileBytes(archive);
    ASSERT_TRUE(ReadZip(archive, oldItems, nullptr));
    entry = MakeObject("QVNEW.DAT", kSourceCodeCustom, 5000);
    objectBytes = ReadFileBytes(entry.path);
  }

  // The archive in place is either the old one or the complete new one; says which.
  bool ArchiveIsOldOrComplete(bool& isNew) {
    const std::vector<uint8_t> now = ReadFileBytes(archive);
    if (now == oldArchive) {
      isNew = false;
      return true;
    }
    isNew = true;
    std::vector<ZipItem> items;
    std::string comment, problem;
    if (!ReadZip(archive, items, &comment, &problem)) {
      ADD_FAILURE() << problem;
      return false;
    }
    bool ok = comment == "the collection" && items.size() == 3;
    for (size_t i = 0; ok && i < 2; ++i)
      ok = items[i].name == oldItems[i].name && items[i].data == oldItems[i].data &&
           items[i].comment == oldItems[i].comment && items[i].method == oldItems[i].method &&
           items[i].dosDate == oldItems[i].dosDate;
    ok = ok && items[2].name == "QVNEW.DAT" && items[2].data == objectBytes;
    EXPECT_TRUE(ok) << "the new archive is not complete";
    return ok;
  }

  // How many steps a whole update reports.
  int CountSteps() {
    Prepare();
    int steps = 0;
    ScriptedPrompts quiet;
    RecordingRows removed;
    ArchiveObject(entry, archive.string().c_str(), quiet, removed, [&](ArchiveStep, uint64_t) {
      ++steps;
      return true;
    });
    EXPECT_TRUE(quiet.messages.empty());
    return steps;
  }

  std::vector<uint8_t> oldArchive;
  std::vector<ZipItem> oldItems;
  ObjectEntry entry{};
  std::vector<uint8_t> objectBytes;
};

TEST_F(ArchiveUpdateTest, FailureAtAnyStepKeepsTheObjectAndAWholeArchive) {
  const int steps = CountSteps();
  ASSERT_GT(steps, 8);
  for (int failAt = 0; failAt < steps; ++failAt) {
    SCOPED_TRACE("failing step " + std::to_string(failAt));
    Prepare();
    int step = 0;
    ScriptedPrompts seen;
    RecordingRows removed;
    ArchiveObject(entry, archive.string().c_str(), seen, removed, [&](ArchiveStep, uint64_t) { return step++ != failAt; });

    ASSERT_EQ(seen.messages.size(), 1u);
    EXPECT_EQ(seen.messages[0].caption, "Archive Failed!");
    EXPECT_TRUE(Exists(entry.path)) << "the object is kept";
    EXPECT_TRUE(removed.removed.empty());
    bool isNew = false;
    EXPECT_TRUE(ArchiveIsOldOrComplete(isNew));
    // Only a failure after the replacement itself leaves the new archive in place.
    EXPECT_EQ(isNew, failAt == steps - 1);
    EXPECT_TRUE(NothingLeftBeside());
  }
}

TEST_F(ArchiveUpdateTest, ProcessDeathAtAnyStepLosesNothingAndTheNextTryCompletes) {
  const int steps = CountSteps();
  for (int dieAt = 0; dieAt < steps; ++dieAt) {
    SCOPED_TRACE("dying at step " + std::to_string(dieAt));
    Prepare();
    // Another process archives the object and is killed at that step.
    const ProgramRun child =
        RunProgram(QUARVEL_ARCHIVE_STEP_TOOL, {archive.string(), entry.path, std::to_string(dieAt)});
    ASSERT_EQ(child.exit, kArchiveStepToolKilled) << child.err;

    bool isNew = false;
    EXPECT_TRUE(ArchiveIsOldOrComplete(isNew));
    EXPECT_TRUE(Exists(entry.path)) << "the object file is deleted only after the archive holds it";
    // A process killed outright leaves at most its own unfinished new version, under a
    // name of its own that no one else uses; the next try neither needs nor removes it.
    const size_t left = LeftBeside();
    EXPECT_LE(left, 1u);
    ScriptedPrompts again;
    RecordingRows removed;
    ArchiveObject(entry, archive.string().c_str(), again, removed);
    EXPECT_TRUE(again.messages.empty()) << (again.messages.empty() ? "" : again.messages[0].text);
    EXPECT_FALSE(Exists(entry.path));
    EXPECT_TRUE(ArchiveIsOldOrComplete(isNew));
    EXPECT_TRUE(isNew);
    EXPECT_EQ(LeftBeside(), left);
    fs::remove_all(archive.parent_path());
    fs::create_directories(archive.parent_path());
  }
}

TEST_F(ArchiveTest, WriterNeverStartsOverAnArchiveOrBesideAnotherWriter) {
  WriteZip(archive, {{"OLD.DAT", {1, 2, 3}}});
  const std::vector<uint8_t> before = ReadFileBytes(archive);
  const ObjectEntry entry = MakeObject("QVW.DAT");

  CArchiveWriter fresh;
  EXPECT_FALSE(fresh.Open(archive.string().c_str(), false)) << "an existing archive is never replaced by an empty one";
  EXPECT_EQ(fresh.LastFailure(), CArchiveWriter::Failure::CannotCreate);

  CArchiveWriter first;
  ASSERT_TRUE(first.Open(archive.string().c_str(), true));
  CArchiveWriter second;
  EXPECT_FALSE(second.Open(archive.string().c_str(), true)) << "one writer at a time";
  EXPECT_EQ(ReadFileBytes(archive), before);

  InputFile object;
  ASSERT_TRUE(object.Open(entry.path));
  ASSERT_TRUE(first.Add(entry.path, object));
  ASSERT_TRUE(first.Close());
  std::vector<ZipItem> items = Entries();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].name, "OLD.DAT");
  EXPECT_EQ(items[1].name, "QVW.DAT");
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Other programs at work on the object file or the archive meanwhile.

namespace {

constexpr const char* kReplacedMeanwhile =
    "%s was changed or replaced by another program after it was archived. The file there now was kept.";
constexpr const char* kArchiveChanged =
    "Archive file \"%s\" was changed by another program while \"%s\" was added to it. The archive was left "
    "as that program wrote it and the object file was kept.";
constexpr const char* kCannotReadBack = "Could not read \"%s\" back from archive file \"%s\". The object file was kept.";

// The archive's files beside it that are not the archive.
std::vector<std::string> Beside(const fs::path& archive) {
  std::vector<std::string> names;
  for (const auto& item : fs::directory_iterator(archive.parent_path()))
    if (item.path() != archive) names.push_back(item.path().filename().string());
  return names;
}

}  // namespace

// Only the file whose bytes the archive holds is deleted: a new version put at its name,
// or bytes written into it, after it was read, stay.
TEST_F(ArchiveTest, ObjectChangedAfterItWasReadIsKept) {
  struct Case {
    const char* label;
    bool inPlace;  // written into, rather than replaced by a new file
  };
  std::vector<Case> cases = {{"a new version renamed over it", false}};
#ifndef _WIN32
  cases.push_back({"bytes written into it", true});  // a reader keeps every writer out on Windows
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove(archive);
    const ObjectEntry entry = MakeObject("QVNEWER.DAT", kSourceCodeCustom, 3000);
    const std::vector<uint8_t> archived = ReadFileBytes(entry.path);
    std::vector<uint8_t> newer = archived;
    newer.push_back(0x5A);
    ScriptedPrompts seen;
    RecordingRows removed;
    std::error_code renamed;
    ArchiveObject(entry, archive.string().c_str(), seen, removed, [&](ArchiveStep step, uint64_t) {
      if (step != ArchiveStep::ArchiveReplaced) return true;
      if (c.inPlace) {
        WriteFileBytes(entry.path, newer);
      } else {
        WriteFileBytes(objData / "QVNEWER.new", newer);
        fs::rename(objData / "QVNEWER.new", entry.path, renamed);
      }
      return true;
    });
#ifdef _WIN32
    // Windows lets no file be renamed over one that is open: the file read is held from
    // its reading to its deletion, so it is the one deleted, and the other program's
    // rename is refused.
    EXPECT_TRUE(renamed) << "the rename over the held file is refused";
    EXPECT_TRUE(seen.messages.empty());
    EXPECT_FALSE(Exists(entry.path));
    EXPECT_EQ(Entries().size(), 1u);
    fs::remove(objData / "QVNEWER.new");
    continue;
#endif
    ASSERT_FALSE(renamed) << renamed.message();
    ASSERT_EQ(seen.messages.size(), 1u);
    EXPECT_EQ(seen.messages[0].caption, "Quarvel");
    EXPECT_EQ(seen.messages[0].text, Text(kReplacedMeanwhile, entry.path));
    EXPECT_TRUE(removed.removed.empty());
    EXPECT_EQ(ReadFileBytes(entry.path), newer) << "the newer version stays";
    std::vector<ZipItem> items = Entries();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].data, archived);
  }
}

// Another zip program writes the archive while an object is added: an archive changed,
// replaced or made meanwhile is never replaced, and one replaced right after is found
// when the entries are read back. The object file stays in every case.
TEST_F(ArchiveTest, ArchiveChangedByAnotherProgramIsLeftAsItWrote) {
  struct Case {
    const char* label;
    bool existed;       // an archive was there to begin with
    ArchiveStep at;     // when the other program writes
    const char* message;
  };
  const Case kCases[] = {
      {"rewritten before the replacement", true, ArchiveStep::ArchiveFlushed, kArchiveChanged},
      {"made before the new one is put in place", false, ArchiveStep::ArchiveFlushed, kArchiveChanged},
      {"rewritten right after the replacement", true, ArchiveStep::ArchiveReplaced, kCannotReadBack},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    fs::remove(archive);
    if (c.existed) WriteZip(archive, {{"OLD.DAT", {1, 2, 3}}});
    const ObjectEntry entry = MakeObject("QVRACE.DAT");
    ScriptedPrompts seen;
    RecordingRows removed;
    std::vector<uint8_t> theirs;
    ArchiveObject(entry, archive.string().c_str(), seen, removed, [&](ArchiveStep step, uint64_t) {
      if (step == c.at) {
        WriteZip(archive, {{"OLD.DAT", {1, 2, 3}}, {"THEIRS.TXT", {4, 5, 6, 7}}});
        theirs = ReadFileBytes(archive);
      }
      return true;
    });
    ASSERT_EQ(seen.messages.size(), 1u);
    EXPECT_EQ(seen.messages[0].caption, "Archive Failed!");
    const std::string expected = c.message == kArchiveChanged ? Text(kArchiveChanged, archive.string(), "QVRACE.DAT")
                                                              : Text(kCannotReadBack, "QVRACE.DAT", archive.string());
    EXPECT_EQ(seen.messages[0].text, expected);
    EXPECT_TRUE(Exists(entry.path));
    EXPECT_TRUE(removed.removed.empty());
    EXPECT_EQ(ReadFileBytes(archive), theirs) << "what the other program wrote stays";
    EXPECT_TRUE(Beside(archive).empty()) << "no new version left beside it";
  }
}

// Files beside the archive named like its temporary files are the user's: they stay, and
// one held by another program does not stop the update.
TEST_F(ArchiveTest, FilesNamedLikeTemporaryOnesAreLeftAlone) {
  WriteZip(archive, {{"OLD.DAT", {1, 2, 3}}});
  const std::string part = archive.string() + ".part";
  WriteFileBytes(part, std::vector<uint8_t>{'m', 'i', 'n', 'e'});
  {
    FileHold other(part, FileHold::Writer);
    ASSERT_TRUE(other.Held());
    Archive(MakeObject("QVHELD.DAT"));
  }
  Archive(MakeObject("QVFREE.DAT"));
  EXPECT_TRUE(prompts.messages.empty()) << (prompts.messages.empty() ? "" : prompts.messages[0].text);
  EXPECT_EQ(Entries().size(), 3u);
  EXPECT_EQ(ReadFileBytes(part), (std::vector<uint8_t>{'m', 'i', 'n', 'e'}));
  EXPECT_EQ(Beside(archive), std::vector<std::string>{"Quarvel Archive.zip.part"});
}

namespace {

void PutLe(std::vector<uint8_t>& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}
uint64_t LeAt(const std::vector<uint8_t>& bytes, size_t at, int count) {
  uint64_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[at + size_t(i)];
  return value;
}

// A zip archive of `count` stored one-byte entries with the zip64 end records, as other
// zip programs write one of more than 65,535 entries.
std::vector<uint8_t> Zip64Archive(uint32_t count) {
  std::vector<uint8_t> file, directory;
  for (uint32_t i = 0; i < count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "E%05u.TXT", unsigned(i));
    const uint8_t data = uint8_t(i);
    const uint32_t crc = uint32_t(crc32(0, &data, 1));
    const uint64_t at = file.size();
    for (std::vector<uint8_t>* record : {&file, &directory}) {
      const bool central = record == &directory;
      PutLe(*record, central ? 0x02014b50 : 0x04034b50, 4);
      if (central) PutLe(*record, 20, 2);  // made by
      PutLe(*record, 10, 2);               // needed
      PutLe(*record, 0, 2);                // flags
      PutLe(*record, 0, 2);                // stored
      PutLe(*record, 0, 2);                // time
      PutLe(*record, 0x21, 2);             // 1980-01-01
      PutLe(*record, crc, 4);
      PutLe(*record, 1, 4);
      PutLe(*record, 1, 4);
      PutLe(*record, std::strlen(name), 2);
      PutLe(*record, 0, 2);  // extra field
      if (central) {
        PutLe(*record, 0, 2);  // comment
        PutLe(*record, 0, 2);  // disk
        PutLe(*record, 0, 2);  // internal attributes
        PutLe(*record, 0, 4);  // external attributes
        PutLe(*record, at, 4);
      }
      record->insert(record->end(), name, name + std::strlen(name));
      if (!central) record->push_back(data);
    }
  }
  const uint64_t directoryAt = file.size();
  file.insert(file.end(), directory.begin(), directory.end());
  const uint64_t recordAt = file.size();
  PutLe(file, 0x06064b50, 4);
  PutLe(file, 44, 8);
  PutLe(file, 45, 2);
  PutLe(file, 45, 2);
  PutLe(file, 0, 4);
  PutLe(file, 0, 4);
  PutLe(file, count, 8);
  PutLe(file, count, 8);
  PutLe(file, directory.size(), 8);
  PutLe(file, directoryAt, 8);
  PutLe(file, 0x07064b50, 4);
  PutLe(file, 0, 4);
  PutLe(file, recordAt, 8);
  PutLe(file, 1, 4);
  PutLe(file, 0x06054b50, 4);
  PutLe(file, 0, 2);
  PutLe(file, 0, 2);
  PutLe(file, 0xFFFF, 2);
  PutLe(file, 0xFFFF, 2);
  PutLe(file, directory.size(), 4);
  PutLe(file, directoryAt, 4);
  PutLe(file, 0, 2);
  return file;
}

}  // namespace

// An archive of more than 65,535 entries keeps every one: the new version has the zip64
// end records that say how many it holds.
TEST_F(ArchiveTest, ArchiveOfMoreThan65535EntriesKeepsThemAll) {
  constexpr uint32_t kCount = 70000;
  WriteFileBytes(archive, Zip64Archive(kCount));
  std::vector<ZipItem> before;
  ASSERT_TRUE(ReadZip(archive, before));
  ASSERT_EQ(before.size(), kCount) << "the test's own archive reads whole";

  const ObjectEntry entry = MakeObject("QVMANY.DAT");
  const std::vector<uint8_t> object = ReadFileBytes(entry.path);
  Archive(entry);
  EXPECT_TRUE(prompts.messages.empty()) << (prompts.messages.empty() ? "" : prompts.messages[0].text);
  EXPECT_FALSE(Exists(entry.path));

  const std::vector<ZipItem> items = Entries();
  ASSERT_EQ(items.size(), kCount + 1);
  EXPECT_EQ(items[kCount - 1].name, "E69999.TXT");
  EXPECT_EQ(items[kCount].name, "QVMANY.DAT");
  EXPECT_EQ(items[kCount].data, object);

  // The end record says 0xFFFF and leads to the zip64 record, which holds the count.
  const std::vector<uint8_t> bytes = ReadFileBytes(archive);
  ASSERT_GT(bytes.size(), 22u + 20u + 56u);
  const size_t end = bytes.size() - 22;
  EXPECT_EQ(LeAt(bytes, end, 4), 0x06054b50u);
  EXPECT_EQ(LeAt(bytes, end + 10, 2), 0xFFFFu);
  ASSERT_EQ(LeAt(bytes, end - 20, 4), 0x07064b50u) << "the zip64 locator";
  const uint64_t recordAt = LeAt(bytes, end - 20 + 8, 8);
  ASSERT_EQ(recordAt, end - 20 - 56);
  EXPECT_EQ(LeAt(bytes, size_t(recordAt), 4), 0x06064b50u);
  EXPECT_EQ(LeAt(bytes, size_t(recordAt) + 32, 8), uint64_t(kCount) + 1);
}
