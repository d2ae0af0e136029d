// quarvel-cli clone and archive: the window's commands from the shell, with the window's
// messages on stderr (control characters shown), --yes for its question, the usage from
// their option tables, and the exit statuses 0, 1 and 2 of every command.
#include <gtest/gtest.h>

#include <sstream>

#include "OpsTestSupport.h"
#include "app/ProgramVersion.h"
#include "cli/CollectionCommands.h"
#include "kit/ControlCharacters.h"
#include "kit/ObjectFileBuilder.h"
#include "objfile/ObjectFile.h"

using namespace quarvel;

namespace fs = std::filesystem;

namespace {

ProgramRun Clone(const std::vector<std::string>& args, const CloneStepHook& hook = {}) {
  std::ostringstream out, err;
  const int exit = RunCloneCommand(args, out, err, hook);
  return {exit, false, out.str(), err.str()};
}

ProgramRun Archive(const std::vector<std::string>& args, const ArchiveStepHook& hook = {}) {
  std::ostringstream out, err;
  const int exit = RunArchiveCommand(args, out, err, hook);
  return {exit, false, out.str(), err.str()};
}


std::vector<std::string> EntryNames(const fs::path& archive) {
  std::vector<ZipItem> items;
  std::string problem;
  EXPECT_TRUE(ReadZip(archive, items, nullptr, &problem)) << problem;
  std::vector<std::string> names;
  for (const ZipItem& item : items) names.push_back(item.name);
  return names;
}

class CliCollectionTest : public testing::Test {
protected:
  // A valid object file in the folder, of the game's own source or a custom one.
  std::string Object(const std::string& name, uint8_t sourceCode = kSourceCodeCustom) {
    const fs::path path = folder.Path() / (name + ".DAT");
    WriteObject(path, 1, sourceCode, name);
    return path.string();
  }

  TempFolder folder;
  const std::string zip = folder / "kept.zip";
};

TEST_F(CliCollectionTest, CloneWritesTheCopyAndPrintsItsPath) {
  const std::string original = Object("QVFIRST", kSourceCodeGame);
  const std::vector<uint8_t> before = ReadFileBytes(original);
  const ProgramRun run = Clone({original, "QVCOPY  "});
  EXPECT_EQ(run.exit, 0) << run.err;
  EXPECT_EQ(run.out, folder / "QVCOPY.DAT" + "\n") << "trailing blanks are dropped from the name";
  EXPECT_EQ(run.err, "");
  const ObjectEntry copy = CheckedEntry(folder / "QVCOPY.DAT");
  EXPECT_EQ(std::string(copy.name, 8), "QVCOPY  ");
  EXPECT_EQ(copy.source, Game) << "the copy keeps its source without --custom";
  EXPECT_EQ(ReadFileBytes(original), before);

  const ProgramRun custom = Clone({"--custom", original, "QVMINE"});
  EXPECT_EQ(custom.exit, 0) << custom.err;
  EXPECT_EQ(CheckedEntry(folder / "QVMINE.DAT").source, Custom);
  // A name that begins with '-' follows "--".
  EXPECT_EQ(Clone({original, "--", "-QVDASH"}).exit, 0);
  EXPECT_TRUE(Exists(folder / "-QVDASH.DAT"));
}

TEST_F(CliCollectionTest, CloneTellsEveryReasonTheWindowGivesAndOverwritesNothing) {
  const std::string original = Object("QVORIG");
  const std::string taken = Object("QVTAKEN");
  const std::vector<uint8_t> takenBytes = ReadFileBytes(taken);
  const std::string copyFailed = "quarvel-cli clone: Copy Failed: ";
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{original, "QVORIG"}, copyFailed + "The new name must be different from the current name.\n"},
      {{original, "QVNAMETOOLONG"}, copyFailed + "The new name is not valid.\n"},
      {{original, "QV/BAD"}, copyFailed + "The new name is not valid.\n"},
      {{original, "QVÄRGER"}, copyFailed + "The new name is not valid.\n"},
      {{original, ""}, copyFailed + "The new name is not valid.\n"},
      {{original, "QVTAKEN"}, copyFailed + "Could not create the new .DAT file: \"QVTAKEN.DAT\" exists already in the "
                                           "object's folder. Choose another name.\n"},
      {{original, "QV|PIPE"}, copyFailed + "Windows cannot hold \"|\" in a file name.\n"},
      {{folder / "README.TXT", "QVNEW"}, folder / "README.TXT" + ": File size too small.\n"},
  };
  WriteFileBytes(folder / "README.TXT", std::vector<uint8_t>{'h', 'i'});
  for (const auto& c : cases) {
    const ProgramRun run = Clone(c.args);
    EXPECT_EQ(run.exit, 1) << c.args[1];
    EXPECT_EQ(run.out, "") << c.args[1];
    if (c.err.empty()) {
      EXPECT_NE(run.err, "") << c.args[1];
    } else {
      EXPECT_EQ(run.err, c.err) << c.args[1];
    }
  }
  EXPECT_EQ(ReadFileBytes(taken), takenBytes) << "an existing file is never overwritten";
  EXPECT_EQ(Clone({folder / "MISSING.DAT", "QVNEW"}).exit, 2) << "a FILE that cannot be read";

  // A copy that cannot be written whole does not stay.
  const ProgramRun broken = Clone({original, "QVHALF"}, [](CloneStep step) { return step != CloneStep::HeaderWritten; });
  EXPECT_EQ(broken.exit, 1);
  EXPECT_EQ(broken.err, copyFailed + "Could not create the new .DAT file.\n");
  EXPECT_FALSE(Exists(folder / "QVHALF.DAT"));

  // A path that would be too long for the system's path buffer.
  // (247 characters of folder: the most a folder's path may have on Windows.)
  const fs::path deep = folder.Path() / std::string(246 - folder.Path().string().size(), 'd');
  fs::create_directories(deep);
  WriteObject(deep / "Q.DAT", 1, kSourceCodeCustom, "Q");
  const ProgramRun tooLong = Clone({(deep / "Q.DAT").string(), "QVLONGER"});
  EXPECT_EQ(tooLong.exit, 1);
  EXPECT_EQ(tooLong.err, copyFailed +
                             "The new .DAT file's path would be too long. Choose a shorter name or move the object "
                             "to a folder with a shorter path.\n");
}

TEST_F(CliCollectionTest, CloneAndArchiveTellWrongArgumentsAndShowTheirUsage) {
  const std::string object = Object("QVARGS");
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cloneCases[] = {
      {{}, "no FILE given"},
      {{object}, "no NEWNAME given"},
      {{object, "A", "B"}, "unexpected argument \"B\""},
      {{"--frobnicate", object, "QVNEW"}, "unknown option --frobnicate"},
      {{"--custom=1", object, "QVNEW"}, "option --custom takes no value"},
  }, archiveCases[] = {
      {{}, "no FILE given"},
      {{"--yes"}, "no FILE given"},
      {{object, "--archive"}, "option --archive needs a value"},
      {{"--archive=", object}, "--archive needs a file name"},
      {{"-y", object}, "unknown option -y"},
  };
  for (const auto& c : cloneCases) {
    const ProgramRun run = Clone(c.args);
    EXPECT_EQ(run.exit, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, std::string("quarvel-cli clone: ") + c.error +
                           "\nusage: quarvel-cli clone [--custom] FILE NEWNAME\nquarvel-cli clone --help explains it.\n");
  }
  for (const auto& c : archiveCases) {
    const ProgramRun run = Archive(c.args);
    EXPECT_EQ(run.exit, 2);
    EXPECT_EQ(run.err, std::string("quarvel-cli archive: ") + c.error +
                           "\nusage: quarvel-cli archive [--archive ZIP] [--yes] FILE...\n"
                           "quarvel-cli archive --help explains it.\n");
  }
  EXPECT_TRUE(Exists(object));
  EXPECT_FALSE(Exists(zip));

  // The help comes from the same table as the parsing, and wins over what follows it.
  const ProgramRun cloneHelp = Clone({"--help", "--frobnicate"});
  EXPECT_EQ(cloneHelp.exit, 0);
  EXPECT_EQ(cloneHelp.out.rfind("Usage: quarvel-cli clone [--custom] FILE NEWNAME\n\nWrites a copy", 0), 0u)
      << cloneHelp.out;
  const ProgramRun archiveHelp = Archive({"-h"});
  EXPECT_EQ(archiveHelp.exit, 0);
  EXPECT_EQ(archiveHelp.out.rfind("Usage: quarvel-cli archive [--archive ZIP] [--yes] FILE...\n\n", 0), 0u)
      << archiveHelp.out;
  for (const ProgramRun* help : {&cloneHelp, &archiveHelp}) {
    EXPECT_EQ(help->err, "");
    EXPECT_NE(help->out.find("\n  -h, --help "), std::string::npos) << help->out;
    EXPECT_NE(help->out.find("\nExit status: 0 "), std::string::npos) << help->out;
  }
  EXPECT_NE(cloneHelp.out.find("\n  --custom "), std::string::npos) << cloneHelp.out;
  EXPECT_NE(archiveHelp.out.find("\n  --archive ZIP "), std::string::npos) << archiveHelp.out;
  EXPECT_NE(archiveHelp.out.find("\n  --yes "), std::string::npos) << archiveHelp.out;
}

TEST_F(CliCollectionTest, ArchiveMovesFilesIntoTheArchiveAndTheGamesOwnOnlyWithYes) {
  const std::string mine = Object("QVMINE"), other = Object("QVOTHER"), game = Object("QVGAME", kSourceCodeGame);
  const std::vector<uint8_t> gameBytes = ReadFileBytes(game);

  // Without --yes the game's own object is refused; the others go all the same.
  const ProgramRun first = Archive({mine, game, "--archive", zip, other});
  EXPECT_EQ(first.exit, 1);
  EXPECT_EQ(first.out, mine + "\n" + other + "\n");
  EXPECT_EQ(first.err, "quarvel-cli archive: Confirm Archive: Are you sure you want to archive the object "
                       "\"QVGAME.DAT\"? No (--yes answers Yes)\n");
  EXPECT_FALSE(Exists(mine));
  EXPECT_FALSE(Exists(other));
  EXPECT_EQ(ReadFileBytes(game), gameBytes);
  EXPECT_EQ(EntryNames(zip), (std::vector<std::string>{"QVMINE.DAT", "QVOTHER.DAT"}));

  const ProgramRun second = Archive({"--yes", "--archive=" + zip, game});
  EXPECT_EQ(second.exit, 0) << second.err;
  EXPECT_EQ(second.out, game + "\n");
  EXPECT_EQ(second.err, "");
  EXPECT_FALSE(Exists(game));
  EXPECT_EQ(EntryNames(zip), (std::vector<std::string>{"QVMINE.DAT", "QVOTHER.DAT", "QVGAME.DAT"}));

  // A file the archive holds already, byte for byte, only goes.
  WriteObject(mine, 1, kSourceCodeCustom, "QVMINE");
  const ProgramRun again = Archive({"--archive", zip, mine});
  EXPECT_EQ(again.exit, 0) << again.err;
  EXPECT_FALSE(Exists(mine));
  EXPECT_EQ(EntryNames(zip).size(), 3u);
}

TEST_F(CliCollectionTest, ArchiveGoesToTheWindowsArchiveInTheWorkingFolderByDefault) {
  const std::string object = Object("QVHERE");
  const fs::path before = fs::current_path();
  fs::current_path(folder.Path());
  const ProgramRun run = Archive({object});
  fs::current_path(before);
  EXPECT_EQ(run.exit, 0) << run.err;
  EXPECT_EQ(EntryNames(folder.Path() / "Quarvel Archive.zip"), std::vector<std::string>{"QVHERE.DAT"});
}

TEST_F(CliCollectionTest, ArchiveTellsEveryFailureAndKeepsTheFile) {
  const std::string failed = "quarvel-cli archive: Archive Failed! ";
  const std::string busy = folder / "busy.zip";
  WriteZip(busy, {{"OTHER.DAT", {1, 2, 3}}});
  const std::vector<uint8_t> busyBytes = ReadFileBytes(busy);
  auto failAt = [](ArchiveStep failing) { return [failing](ArchiveStep step, uint64_t) { return step != failing; }; };
  struct Case {
    const char* label;
    std::string archive;
    ArchiveStepHook hook;
    std::string message;  // after "Archive Failed! "; %s is the archive, %n the file's name
  };
  const std::string missingFolder = folder / "no such folder/a.zip";
  const std::string text = folder / "text.zip";
  WriteFileBytes(text, std::vector<uint8_t>{'n', 'o', 't', ' ', 'z', 'i', 'p'});
  const std::string holding = folder / "holding.zip";
  const Case cases[] = {
      {"no folder for it", missingFolder, {}, "Could not create archive file \"%s\"."},
      {"not a zip archive", text, {},
       "Could not read archive file \"%s\". It is not a readable zip archive and was left as it is."},
      {"entries not copied", busy, failAt(ArchiveStep::EntryCopied),
       "Could not copy the entries of archive file \"%s\" unchanged. The archive was left as it is."},
      {"file not added", busy, failAt(ArchiveStep::BlockWritten), "Could not add \"%n\" to archive file \"%s\"."},
      {"not saved", busy, failAt(ArchiveStep::ArchiveFlushed),
       "Could not save archive file \"%s\". The object file was kept."},
      {"not read back", holding,
       [holding](ArchiveStep step, uint64_t) {
         if (step == ArchiveStep::ArchiveReplaced) WriteFileBytes(holding, std::vector<uint8_t>(64, 0));
         return true;
       },
       "Could not read \"%n\" back from archive file \"%s\". The object file was kept."},
      {"another file of the name", folder / "other.zip", {},
       "Archive file \"%s\" already holds a different \"%n\". The object file was kept."},
  };
  WriteZip(folder / "other.zip", {{"QVKEEP.DAT", {9, 9, 9}}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string object = Object("QVKEEP");
    const std::vector<uint8_t> bytes = ReadFileBytes(object);
    std::string message = c.message;
    message.replace(message.find("%s"), 2, c.archive);
    if (const size_t at = message.find("%n"); at != std::string::npos) message.replace(at, 2, "QVKEEP.DAT");
    const ProgramRun run = Archive({"--archive", c.archive, object}, c.hook);
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, failed + message + "\n");
    EXPECT_EQ(ReadFileBytes(object), bytes) << "nothing is deleted that the archive does not hold";
  }
  EXPECT_EQ(ReadFileBytes(busy), busyBytes) << "a failed update leaves the archive as it was";

  // Archived, but the file cannot be deleted: the window's message, and it stays.
  const std::string readOnly = Object("QVREAD");
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const ProgramRun kept = Archive({"--archive", zip, readOnly});
  EXPECT_EQ(kept.exit, 1);
  EXPECT_EQ(kept.err, "quarvel-cli archive: Could not delete " + readOnly + ".\n");
  EXPECT_TRUE(Exists(readOnly));
  EXPECT_EQ(EntryNames(zip), std::vector<std::string>{"QVREAD.DAT"});

  // A file the check refuses is not archived.
  WriteFileBytes(folder / "SHORT.DAT", std::vector<uint8_t>{1, 2, 3});
  const ProgramRun refused = Archive({"--archive", zip, folder / "SHORT.DAT"});
  EXPECT_EQ(refused.exit, 1);
  EXPECT_EQ(refused.err, folder / "SHORT.DAT" + ": File size too small.\n");
  EXPECT_TRUE(Exists(folder / "SHORT.DAT"));
}

TEST_F(CliCollectionTest, ArchiveChecksEveryFileBeforeItArchivesOne) {
  const std::string first = Object("QVFIRST"), second = Object("QVSECOND");
  const std::string missing = folder / "MISSING.DAT";

  // A FILE that cannot be read: nothing is archived, as a scan checks nothing then.
  const ProgramRun unread = Archive({"--archive", zip, first, missing, second});
  EXPECT_EQ(unread.exit, 2);
  EXPECT_EQ(unread.out, "");
  EXPECT_NE(unread.err.find(missing), std::string::npos) << unread.err;
  EXPECT_TRUE(Exists(first));
  EXPECT_TRUE(Exists(second));
  EXPECT_FALSE(Exists(zip));

  // A FILE the check refuses stays, the others go; a FILE named twice goes once.
  WriteFileBytes(folder / "SHORT.DAT", std::vector<uint8_t>{1, 2, 3});
  const ProgramRun mixed =
      Archive({"--archive", zip, first, folder / "SHORT.DAT", folder / "./QVFIRST.DAT", second, first});
  EXPECT_EQ(mixed.exit, 1);
  EXPECT_EQ(mixed.out, first + "\n" + second + "\n");
  EXPECT_EQ(mixed.err, folder / "SHORT.DAT" + ": File size too small.\n");
  EXPECT_TRUE(Exists(folder / "SHORT.DAT"));
  EXPECT_EQ(EntryNames(zip), (std::vector<std::string>{"QVFIRST.DAT", "QVSECOND.DAT"}));
}

TEST_F(CliCollectionTest, ControlCharactersInPathsAndMessagesAreShown) {
  // The archive's name is in the window's message.
  const std::string object = Object("QVESC");
  const ProgramRun failed = Archive({"--archive", folder / "no\x1B]0;title\x07/a.zip", object});
  EXPECT_EQ(failed.exit, 1);
  EXPECT_FALSE(HoldsControlCharacter(failed.err)) << failed.err;
  EXPECT_NE(failed.err.find("no\\x1B]0;title\\x07/a.zip"), std::string::npos) << failed.err;
  EXPECT_TRUE(Exists(object));

  // A folder whose name has them, where the file system takes such names.
  const fs::path odd = folder.Path() / "odd\x1B[2J";
  std::error_code made;
  if (!fs::create_directory(odd, made)) GTEST_SKIP() << "no control characters in folder names here";
  WriteObject(odd / "QVODD.DAT", 1, kSourceCodeCustom, "QVODD");
  const std::string shown = (folder.Path() / "odd\\x1B[2J" / "QVODD2.DAT").string() + "\n";
  const ProgramRun clone = Clone({(odd / "QVODD.DAT").string(), "QVODD2"});
  EXPECT_EQ(clone.exit, 0) << clone.err;
  EXPECT_EQ(clone.out, shown);
  const ProgramRun archive = Archive({"--archive", zip, (odd / "QVODD2.DAT").string()});
  EXPECT_EQ(archive.exit, 0) << archive.err;
  EXPECT_EQ(archive.out, shown);
}

TEST_F(CliCollectionTest, TheProgramRunsBothCommandsAndNamesItsVersion) {
  const std::string object = Object("QVPROG");
  const ProgramRun clone = RunProgram(QUARVEL_CLI_PATH, {"clone", object, "QVPROG2"});
  EXPECT_EQ(clone.exit, 0) << clone.err;
  EXPECT_EQ(clone.out, folder / "QVPROG2.DAT" + "\n");
  const ProgramRun archive = RunProgram(QUARVEL_CLI_PATH, {"archive", "--archive", zip, object, folder / "QVPROG2.DAT"});
  EXPECT_EQ(archive.exit, 0) << archive.err;
  EXPECT_EQ(EntryNames(zip), (std::vector<std::string>{"QVPROG.DAT", "QVPROG2.DAT"}));
  const ProgramRun gone = RunProgram(QUARVEL_CLI_PATH, {"clone", folder / "QVPROG.DAT", "QVPROG3"});
  EXPECT_EQ(gone.exit, 2) << "the file is in the archive now: it cannot be read";
  EXPECT_EQ(RunProgram(QUARVEL_CLI_PATH, {"archive"}).exit, 2);

  // Output that cannot be written: 2, as for every command (the work is done all the same).
  if (fs::exists("/dev/full")) {
    const std::string next = Object("QVFULL");
    const ProgramRun full = RunProgram(QUARVEL_CLI_PATH, {"clone", next, "QVFULL2"}, std::chrono::seconds(60), "/dev/full");
    EXPECT_EQ(full.exit, 2);
    EXPECT_EQ(full.err, "quarvel-cli clone: writing the path of the copy failed\n");
    const ProgramRun archived =
        RunProgram(QUARVEL_CLI_PATH, {"archive", "--archive", zip, next}, std::chrono::seconds(60), "/dev/full");
    EXPECT_EQ(archived.exit, 2);
    EXPECT_EQ(archived.err, "quarvel-cli archive: writing the list of files failed\n");
    EXPECT_FALSE(Exists(next));
  }

  const ProgramRun version = RunProgram(QUARVEL_CLI_PATH, {"--version"});
  EXPECT_EQ(version.exit, 0);
  EXPECT_EQ(version.out, std::string("quarvel-cli ") + ProgramVersion() + "\n");
  const ProgramRun help = RunProgram(QUARVEL_CLI_PATH, {"--help"});
  EXPECT_EQ(help.exit, 0);
  EXPECT_NE(help.out.find("\n  clone [--custom] FILE NEWNAME\n      write a copy"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("\n  archive [--archive ZIP] [--yes] FILE...\n      move object files"), std::string::npos)
      << help.out;
  EXPECT_NE(help.out.find("\n  version\n      show the program's version"), std::string::npos) << help.out;
}

}  // namespace
