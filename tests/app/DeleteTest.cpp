// Deleting object files: the questions by source, and files that cannot be deleted.
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <memory>

#include "OpsTestSupport.h"
#include "kit/ObjectFileBuilder.h"
#include "app/ObjectCommands.h"
#include "platform/InputFile.h"

using namespace quarvel;

namespace {

// A format string for snprintf; the %s takes the full path, not the object's name.
constexpr const char* kFirstQuestion = "Are you sure you want to delete the object file \"%s\"?";
constexpr const char* kSecondQuestion =
    "This file is part of RCT2 or an expansion pack. Are you REALLY sure you want to delete it?";

// The answers are handed out in order, one for each question. The number of questions is stated
// separately, since a first "no" must end the exchange before the second question is asked.
struct QuestionCase {
  const char* label;
  int32_t source;
  std::deque<bool> answers;
  size_t questions;
  bool deleted;
};

// An unknown source is treated like a custom one and asked about once. Only the game's own objects
// and the expansions' get the second question, and there both answers must be yes.
const QuestionCase kQuestionCases[] = {
    {"custom, yes", Custom, {true}, 1, true},
    {"custom, no", Custom, {false}, 1, false},
    {"unknown source, yes", Unknown, {true}, 1, true},
    {"game, yes yes", Game, {true, true}, 2, true},
    {"game, no", Game, {false}, 1, false},
    {"game, yes no", Game, {true, false}, 2, false},
    {"expansion WW, yes yes", ExpansionWW, {true, true}, 2, true},
    {"expansion TT, yes no", ExpansionTT, {true, false}, 2, false},
};

TEST(DeleteObject, AsksOnceForCustomTwiceForTheGamesObjects) {
  for (const QuestionCase& c : kQuestionCases) {
    SCOPED_TRACE(c.label);
    TempFolder folder;
    const auto path = folder / "QVDEL.DAT";
    // The file on disk is a custom object in every case, while the entry carries the source under
    // test. The number of questions therefore follows the entry and not the file's contents.
    WriteObject(path, 1, kSourceCodeCustom, "QVDEL");
    const ObjectEntry entry = HandEntry(path, "QVDEL   ", c.source);
    ScriptedPrompts prompts(c.answers);
    RecordingRows rows;

    DeleteObject(entry, prompts, rows);

    ASSERT_EQ(prompts.questions.size(), c.questions);
    char first[600];
    std::snprintf(first, sizeof first, kFirstQuestion, path.c_str());
    EXPECT_EQ(prompts.questions[0].caption, "Confirm File Deletion");
    EXPECT_EQ(prompts.questions[0].text, first);
    if (c.questions == 2) {
      EXPECT_EQ(prompts.questions[1].caption, "Confirm File Deletion");
      EXPECT_EQ(prompts.questions[1].text, kSecondQuestion);
    }
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(Exists(path), !c.deleted);
    if (c.deleted) {
      ASSERT_EQ(rows.removed.size(), 1u);
      // Compares addresses: the row to remove is identified by the very entry that was passed in,
      // not by an equal one.
      EXPECT_EQ(rows.removed[0], &entry);
    } else {
      EXPECT_TRUE(rows.removed.empty());
    }
  }
}

struct UndeletableCase {
  const char* label;
  // Prepares the path so that it cannot be deleted; what it returns is held until the end.
  std::function<std::shared_ptr<void>(const std::filesystem::path&)> prepare;
};

// On POSIX the system itself would remove a file that is open or read-only, as that depends on the
// folder's permissions. The same refusal is expected on every platform, so the deletion cannot
// rely on the system to give it.
const UndeletableCase kUndeletable[] = {
    {"held open by a reader",
     [](const std::filesystem::path& p) -> std::shared_ptr<void> {
       WriteObject(p, 1, kSourceCodeCustom, "QVDEL");
       // The pointer is returned as shared_ptr<void>, which still knows how to destroy an
       // InputFile. The file thus stays open until the last pointer is dropped.
       auto holder = std::make_shared<InputFile>();
       EXPECT_TRUE(holder->Open(p.string().c_str()));
       return holder;
     }},
    {"read-only",
     [](const std::filesystem::path& p) -> std::shared_ptr<void> {
       WriteObject(p, 1, kSourceCodeCustom, "QVDEL");
       std::filesystem::permissions(p, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
       return nullptr;
     }},
    {"a folder with files in it",
     [](const std::filesystem::path& p) -> std::shared_ptr<void> {
       std::filesystem::create_directory(p);
       // The file inside keeps the folder from being empty, since an empty one could be removed by
       // an ordinary delete call.
       WriteFileBytes(p / "inside.txt", std::vector<uint8_t>{'x'});
       return nullptr;
     }},
    {"already gone", [](const std::filesystem::path&) -> std::shared_ptr<void> { return nullptr; }},
};

TEST(DeleteObjectFile, FileThatCannotBeDeletedKeepsItsRow) {
  for (const UndeletableCase& c : kUndeletable) {
    SCOPED_TRACE(c.label);
    TempFolder folder;
    const auto path = folder / "QVDEL.DAT";
    // Held for the rest of this round. Locals are destroyed in reverse order, so the reader closes
    // before the temporary folder is cleaned up.
    auto held = c.prepare(path);
    // Remembered because the "already gone" case starts without a file; the last check asks for no
    // change, not for presence.
    const bool existed = Exists(path);
    const ObjectEntry entry = HandEntry(path, "QVDEL   ", Custom);
    ScriptedPrompts prompts;
    RecordingRows rows;

    // Called directly, without the questions, so the one message recorded can only be the failure
    // notice.
    EXPECT_FALSE(DeleteObjectFile(entry, prompts, rows));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, "Quarvel");
    EXPECT_EQ(prompts.messages[0].text, "Could not delete " + path + ".");
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Error);
    EXPECT_TRUE(rows.removed.empty());
    EXPECT_EQ(Exists(path), existed);
  }
}

}  // namespace
