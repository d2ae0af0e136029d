// The dialogs' flows without a window: the clone dialog's name rule, the image viewer's
// opening, stepping and remembered rectangle, the Properties texts, the About texts, the
// window placement rules, the link colours and the start-up sequence.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "AppTestSupport.h"
#include "OpsTestSupport.h"
#include "app/AboutTexts.h"
#include "app/CloneFlow.h"
#include "app/ImageViewerFlow.h"
#include "app/LinkColours.h"
#include "app/PropertiesFlow.h"
#include "platform/FolderSearch.h"
#include "app/SettingsStore.h"
#include "app/StartUp.h"
#include "app/WindowPlacement.h"
#include "kit/ObjectFileBuilder.h"

using namespace quarvel;

namespace fs = std::filesystem;

namespace {

// AppSettings is a program-wide object that several flows write to, so TearDown puts it back after
// each test. Tests declared with plain TEST get no such help and must call ResetAppSettings
// themselves when they touch it.
class FlowsTest : public testing::Test {
protected:
  void TearDown() override { ResetAppSettings(); }

  // GoogleTest builds a new fixture object for each test, so no files or recorded messages carry
  // over from one to the next.
  TempFolder folder;
  ScriptedPrompts prompts;
};

TEST_F(FlowsTest, CloneDialogEnablesOkByTheNameRuleAndStaysOpenOnAFailure) {
  // Written with the game's source code on purpose: the copy made at the end must come out as
  // Custom, which then can't simply be inherited from the original.
  WriteObject(folder / "QVORIG.DAT", 1, kSourceCodeGame, "QVORIG");
  const ObjectEntry entry = CheckedEntry(folder / "QVORIG.DAT");
  CloneDialogFlow flow(entry, prompts);
  EXPECT_EQ(flow.InitialName(), "QVORIG  ") << "the 8 stored bytes";
  // A name byte above 0x7F shows as the list shows it: Windows-1252.
  const ObjectEntry odd = HandEntry(folder / "QVODD.DAT", "QV\x80\xE9ODD", 3);
  // 0x80 is the euro sign in Windows-1252 and becomes the three bytes E2 82 AC in UTF-8; 0xE9 is
  // an accented e and becomes C3 A9. The ASCII letters pass through unchanged.
  EXPECT_EQ(CloneDialogFlow(odd, prompts).InitialName(), "QV\xE2\x82\xAC\xC3\xA9ODD");

  // OK is enabled for a name the rule accepts and Windows can hold as a file name; the
  // hint says why it is not.
  struct NameCase { const char* text; bool ok; const char* kept; const char* hint; };
  // The text is what is typed, in UTF-8; kept is what NewName makes of it. Blanks and tabs at the
  // end are dropped, so "QVNEW \t " is accepted as QVNEW, while a leading blank stays and is
  // refused. The accented e is kept as the single byte E9, but the euro sign turns into "?", which
  // is why its hint speaks of "?". COM10 passes because the reserved device names with one digit
  // end at COM9.
  const NameCase kNames[] = {
      {"QVORIG  ", true, "QVORIG", ""},
      {"", false, "", "Type the new name: 1 to 8 characters."},
      {"ABCDEFGHI", false, "ABCDEFGHI", "An object's name has at most 8 characters; this one has 9."},
      {"QV?NAME", false, "QV?NAME", "\"?\" is not allowed in an object's name (nor any of \\ / : * ? \" < > |)."},
      {" QV", false, " QV", "An object's name cannot begin with a blank."},
      {"QV\tX", false, "QV\tX", "An object's name cannot hold a control character."},
      {"QVNEW \t ", true, "QVNEW", ""},
      {"QV\xC3\xA9", false, "QV\xE9",
       "\"\xC3\xA9\" is not allowed in an object's name: only the letters, digits and signs of ASCII are."},
      {"QV\xE2\x82\xAC", false, "QV?", "\"?\" is not allowed in an object's name (nor any of \\ / : * ? \" < > |)."},
      {"QV|X", false, "QV|X", "Windows cannot hold \"|\" in a file name."},
      {"Nul", false, "Nul", "Windows cannot hold a file named Nul.DAT: Nul names a device."},
      {"COM10", true, "COM10", ""},
  };
  // One flow takes all the names in turn, as the dialog's box does while the user types, so each
  // call must replace the state of the one before: the accepted QVNEW has to clear the hint left
  // by the control character.
  for (const NameCase& c : kNames) {
    EXPECT_EQ(flow.NameChanged(c.text), c.ok) << c.text;
    EXPECT_EQ(flow.NewName(), c.kept) << c.text;
    EXPECT_EQ(flow.NameHint(), c.hint) << c.text;
  }
  // 302 characters go in. The cut to 259 falls inside the run of A's, so the two blanks at the end
  // are gone before trimming could matter, and what is left is still too long for a name.
  EXPECT_TRUE(flow.NameChanged(std::string(300, 'A') + "  ") == false);
  EXPECT_EQ(flow.NewName().size(), 259u) << "the box reads at most 259 characters";

  // OK with the current name: the message, and the dialog stays open.
  ASSERT_TRUE(flow.NameChanged("QVORIG"));
  // The name rule accepts the current name, so OK is enabled and it is Accept that refuses it. The
  // count of exactly one message also shows that the refused names above were reported through the
  // hint and not through prompts.
  EXPECT_FALSE(flow.Accept(false));
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].caption, "Copy Failed");
  EXPECT_EQ(prompts.messages[0].text, "The new name must be different from the current name.");

  // The same flow goes on after the refusal. WrittenPath is still empty at this point because the
  // failed Accept wrote nothing, and the trimmed name gives QVCOPY.DAT beside the original.
  ASSERT_TRUE(flow.NameChanged("QVCOPY  "));
  EXPECT_EQ(flow.WrittenPath(), "");
  EXPECT_TRUE(flow.Accept(true));
  EXPECT_EQ(flow.WrittenPath(), (folder.Path() / "QVCOPY.DAT").string());
  const ObjectEntry copy = CheckedEntry(folder / "QVCOPY.DAT");
  EXPECT_EQ(copy.source, Custom) << "marked as a custom object";
}

TEST_F(FlowsTest, ImageViewerOpensOnlyWithItsDataAndRemembersWhereItWas) {
  WriteObject(folder / "QVIMG.DAT", 1, kSourceCodeCustom, "QVIMG");
  ObjectEntry entry = CheckedEntry(folder / "QVIMG.DAT");
  // The viewer checks below mean nothing for an object without images, so the test stops here if
  // the kit built none.
  ASSERT_GT(entry.imageCount, 0);
  EXPECT_TRUE(HasImagesToView(entry, prompts));
  {
    // The block ends this viewer before its file is removed further down.
    ImageViewerFlow flow(entry, prompts);
    ASSERT_TRUE(flow.Open());
    EXPECT_TRUE(flow.ShowImage(0));
    // Image indices start at 0 but the caption counts from 1.
    EXPECT_EQ(flow.Viewer().Caption(), "Image #1 of " + std::to_string(entry.imageCount));
    // Scroll returns whether another image was shown. Position 1 of a ThumbTrack is ignored while
    // the thumb is still held, so the viewer stays on the first image.
    EXPECT_FALSE(flow.Scroll(ScrollCode::LineLeft)) << "already the first";
    EXPECT_FALSE(flow.Scroll(ScrollCode::ThumbTrack, 1)) << "the thumb being dragged shows nothing";
    EXPECT_TRUE(flow.GridShown());
    flow.Close(Rect(1, 2, 300, 400));
    EXPECT_EQ(AppSettings.ObjViewPos, Rect(1, 2, 300, 400));
  }
  EXPECT_TRUE(prompts.messages.empty());

  // The entry in memory still says it has images; only its file is gone. Open therefore has to
  // report the failed read itself. The remembered rectangle is emptied first, since the viewer
  // above has filled it and the last check would otherwise see that old value.
  fs::remove(entry.path);
  AppSettings.ObjViewPos = SettingsRect{};
  ImageViewerFlow gone(entry, prompts);
  EXPECT_FALSE(gone.Open());
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text, "Could not read in existing .DAT file.");
  EXPECT_EQ(prompts.messages[0].caption, "Quarvel");
  EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Error);
  // Close may follow a failed Open. It gets the same rectangle that was stored above, so the
  // difference in result comes from the failed Open alone.
  gone.Close(Rect(1, 2, 300, 400));
  EXPECT_TRUE(AppSettings.ObjViewPos.IsEmpty()) << "a viewer that never opened stores nothing";

  entry.imageCount = 0;
  // The count in the entry decides here, without the file, which no longer exists. The message
  // from the failed Open is still in the list, hence back() below.
  EXPECT_FALSE(HasImagesToView(entry, prompts));
  EXPECT_EQ(prompts.messages.back().text, "This object does not have any images associated with it.");
  EXPECT_EQ(prompts.messages.back().icon, MessageIcon::Information);
}

TEST_F(FlowsTest, PropertiesShowTheTextLinesAndTheTimesOfTheFile) {
  WriteObject(folder / "QVPROP.DAT", 1, kSourceCodeCustom, "QVPROP");
  ObjectEntry entry = CheckedEntry(folder / "QVPROP.DAT");
  // Changes the entry in memory, not the file, so the view must take this text from the entry. The
  // byte E9 is to come out as the UTF-8 pair C3 A9.
  std::strcpy(entry.stringText, "Line one\r\nLine two \xE9");
  PropertiesView view = MakePropertiesView(entry);
  EXPECT_EQ(view.path, entry.path);
  EXPECT_FALSE(view.modified.empty());
#ifndef _WIN32
  EXPECT_EQ(view.stringText, "Line one\nLine two \xC3\xA9");
#endif
  // The times come from the file at the moment the view is made. With the file gone they are empty
  // texts, and making the view still succeeds.
  fs::remove(entry.path);
  view = MakePropertiesView(entry);
  EXPECT_EQ(view.created, "");
  EXPECT_EQ(view.modified, "");
  ClosePropertiesAt(Rect(5, 6, 7, 8));
  EXPECT_EQ(PropertiesStoredRect(), Rect(5, 6, 7, 8));
}

TEST(AboutTexts, ShowTheVersionWithTheBuildTimeAndPulseBetween25And255) {
  // The time and date have the form of the compiler's __TIME__ and __DATE__, where a day below 10
  // is padded with a blank; the two blanks before the 5 must survive.
  EXPECT_EQ(AboutVersionText("v1.10", "09:07:03", "Mar  5 2024"), "v1.10 as of\n09:07:03 Mar  5 2024");
  // The default arguments carry a build time that differs from build to build, so the check covers
  // just the start of the text.
  EXPECT_EQ(AboutVersionText().rfind("v1.10 as of\n", 0), 0u);
  EXPECT_NE(AboutDisclaimerText().find("\"ROLLERCOASTER TYCOON 2\""), std::string::npos);
  EXPECT_NE(AboutCreditsText().find("MD5 Message-Digest Algorithm"), std::string::npos);

  int32_t level = kAboutFirstRedLevel, step = kAboutFirstRedStep;
  std::vector<int32_t> levels;
  // 47 paints are one more than a full cycle. The first gives 245, 22 more in steps of 10 reach 25
  // at index 22, the next turns upwards to 35, and another 22 reach 255 at index 45. The extra
  // paint shows the turn back down to 245.
  for (int i = 0; i < 47; ++i) {
    AdvanceRedLevel(level, step);
    levels.push_back(level);
  }
  EXPECT_EQ(levels[0], 245);
  EXPECT_EQ(levels[22], 25);
  EXPECT_EQ(levels[23], 35);
  EXPECT_EQ(levels[45], 255) << "a cycle takes 46 paints";
  EXPECT_EQ(levels[46], 245);
}

TEST(LinkColours, TakeTheBrowsersAnchorColoursWhereTheyReadElseBlueAndPurple) {
  struct ColourCase {
    const char* text;
    std::optional<uint32_t> colour;
  };
  // Decimal red, green and blue become 0xRRGGBB: 12, 34 and 56 are 0x0C, 0x22 and 0x38. Blanks
  // around a number are allowed. A wrong count of numbers, a value outside 0 to 255 or "00255"
  // with its extra zeros yields no colour at all.
  const ColourCase kColours[] = {
      {"0,0,255", 0x0000FF},    {"128,0,128", 0x800080}, {" 12 , 34 ,56 ", 0x0C2238},
      {"255,255,255", 0xFFFFFF}, {"256,0,0", std::nullopt}, {"1,2", std::nullopt},
      {"1,2,3,4", std::nullopt}, {"", std::nullopt},       {"a,b,c", std::nullopt},
      {"-1,0,0", std::nullopt},  {"00255,0,0", std::nullopt},
  };
  for (const ColourCase& c : kColours) EXPECT_EQ(ParseAnchorColour(c.text), c.colour) << '"' << c.text << '"';

  // A missing setting falls back to blue for normal links and purple for visited ones.
  const LinkColours defaults = MakeLinkColours(std::nullopt, std::nullopt);
  EXPECT_EQ(defaults.normal, 0x0000FFu);
  EXPECT_EQ(defaults.visited, 0x800080u);
  const LinkColours set = MakeLinkColours("0,128,0", "1,2,3");
  EXPECT_EQ(set.normal, 0x008000u);
  EXPECT_EQ(set.visited, 0x010203u);
  EXPECT_EQ(MakeLinkColours("red", std::nullopt).normal, kLinkColour) << "an unreadable setting counts as none";
}

TEST(WindowPlacement, UsesTheStoredRectangleOnlyWhenItMeetsAWorkArea) {
  // Rectangles are left, top, right, bottom. The two work areas share the edge at x = 1920 and
  // differ in height.
  const std::vector<SettingsRect> areas = {Rect(0, 0, 1920, 1040), Rect(1920, 0, 3200, 1024)};
  struct Case { const char* what; SettingsRect rect; bool used; };
  // Some overlap is enough, so a window hanging over an edge keeps its place. Right and bottom
  // edges are exclusive: a rectangle starting at x = 3200 touches the second area without sharing
  // a pixel with it. Rectangles without width or height count as never stored.
  const Case kCases[] = {
      {"inside", Rect(100, 80, 400, 380), true},
      {"partly outside", Rect(1800, 900, 2100, 1100), true},
      {"on the second screen", Rect(2000, 100, 2400, 500), true},
      {"never stored", Rect(0, 0, 0, 0), false},
      {"only top and left stored", Rect(2, 1, 0, 0), false},
      {"right equal to left", Rect(100, 100, 100, 400), false},
      {"wholly outside", Rect(5000, 0, 5300, 300), false},
      {"touching the edge only", Rect(3200, 0, 3500, 300), false},
  };
  for (const Case& c : kCases) EXPECT_EQ(UsesStoredRect(c.rect, areas), c.used) << c.what;
  EXPECT_FALSE(UsesStoredRect(Rect(100, 80, 400, 380), {})) << "no work area known";
}

// Edges far beyond every screen are brought within reach, so that no front end works out
// a width, a height or a frame that overflows.
TEST(WindowPlacement, BringsExtremeEdgesWithinReach) {
  const std::vector<SettingsRect> areas = {Rect(0, 0, 1920, 1040)};
  constexpr int32_t kMax = kMaxWindowCoordinate;
  struct Case { const char* what; SettingsRect rect; std::optional<SettingsRect> placed; };
  // Each edge is limited to the range from -kMax to kMax on its own, so ordinary edges stay as
  // they are. When both left and right lie beyond kMax, both become kMax, the width drops to 0 and
  // there is nothing to place.
  const Case kCases[] = {
      {"an ordinary one", Rect(100, 80, 400, 380), Rect(100, 80, 400, 380)},
      {"the whole 32-bit range", Rect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX), Rect(-kMax, -kMax, kMax, kMax)},
      {"far to the left", Rect(INT32_MIN, 10, 500, 300), Rect(-kMax, 10, 500, 300)},
      {"far beyond on both sides of nothing", Rect(INT32_MAX - 1, 0, INT32_MAX, 300), std::nullopt},
      {"empty once brought within reach", Rect(40000, 0, 50000, 300), std::nullopt},
      {"never stored", Rect(0, 0, 0, 0), std::nullopt},
  };
  for (const Case& c : kCases) {
    const std::optional<SettingsRect> placed = StoredRectToPlace(c.rect, areas);
    EXPECT_EQ(placed, c.placed) << c.what;
    if (placed) {
      // Widened before the subtraction, so that the check itself cannot overflow if the edges were
      // left unlimited: INT32_MAX minus INT32_MIN does not fit in 32 bits.
      EXPECT_LE(int64_t(placed->right) - placed->left, 2 * int64_t(kMax)) << c.what;
    }
  }
}

TEST(WindowPlacement, CentresOverTheReferenceWithinTheWorkArea) {
  const SettingsRect area = Rect(0, 0, 1920, 1040);
  struct Case { const char* what; SettingsRect reference; int32_t x, y; };
  // The window is 240 by 160. Over the owner in the middle, x is 150 + (400 - 240) / 2 = 230 and y
  // is 120 + (300 - 160) / 2 = 190. In the bottom-right corner centring gives 1770 and 940, which
  // would leave the work area, so the point moves back to 1920 - 240 = 1680 and 1040 - 160 = 880.
  const Case kCases[] = {
      {"over the work area", area, 840, 440},
      {"over an owner in the middle", Rect(150, 120, 550, 420), 230, 190},
      {"owner at the top-left corner", Rect(0, 0, 60, 40), 0, 0},
      {"owner at the bottom-right corner", Rect(1860, 1000, 1920, 1040), 1680, 880},
  };
  for (const Case& c : kCases) {
    const WindowPoint at = CentredPoint(c.reference, 240, 160, area);
    EXPECT_EQ(at.x, c.x) << c.what;
    EXPECT_EQ(at.y, c.y) << c.what;
  }
  // -100 + (100 - 240) / 2 = -170. An empty work area switches the limits off, so the negative
  // value stays.
  const WindowPoint free = CentredPoint(Rect(-100, -100, 0, 0), 240, 160, SettingsRect{});
  EXPECT_EQ(free.x, -170) << "no work area: nothing moves it";
}

TEST(StartUp, LoadsBeforeTheWindowAppliesTheOptionsAndSavesAfterIt) {
  TempFolder folder;
  const fs::path file = folder.Path() / "Quarvel.xml";
  WriteTextFile(file, "<QUARVEL><Options><WindowPos>30 50 430 750</WindowPos>"
                      "<ObjDataPath>/games/RCT2/ObjData</ObjDataPath></Options></QUARVEL>");
  CSettingsStore store("Quarvel", file.string());
  ScriptedPrompts prompts;
  // The language is given in hexadecimal, 0x0C for 12. The argument without a dash is a relative
  // path, which the sequence must resolve to the same full path as FullPathName does here.
  const char* const argv[] = {"quarvel", "-custom", "-language:0x0C", "More ObjData", "-nogrid"};
  char named[kMaxPath];
  ASSERT_TRUE(FullPathName("More ObjData", named, sizeof named));
  // The checks inside the callback would be skipped unnoticed if it were never called, so this
  // flag records that it ran.
  bool ran = false;
  const int code = RunStartUpSequence(int(std::size(argv)), argv, prompts, store, [&](const StartArguments& start) {
    ran = true;
    EXPECT_EQ(start.file, "") << "\"More ObjData\" is no file there";
    EXPECT_EQ(start.folder, named) << "the folder to check at once, from the working folder";
    EXPECT_EQ(AppSettings.WindowPos, Rect(50, 30, 750, 430)) << "stored as top left bottom right";
    EXPECT_STREQ(AppSettings.ObjDataPath, "/games/RCT2/ObjData");
    EXPECT_TRUE(AppSettings.custom);
    EXPECT_FALSE(AppSettings.grid);
    EXPECT_EQ(AppSettings.language, 12);
    // Changed while the "window" is open, so the saved file shows whether saving comes after the
    // callback: left 40 and top 20 must appear there as "20 40".
    AppSettings.WindowPos = Rect(40, 20, 760, 430);
    return 2;
  });
  EXPECT_TRUE(ran);
  EXPECT_EQ(code, 2) << "the closing command is the exit code";
  EXPECT_TRUE(prompts.messages.empty()) << "no warning on this system";
  const std::string saved = ReadTextFile(file);
  EXPECT_NE(saved.find("<WindowPos>20 40 430 760</WindowPos>"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<ObjDataPath>/games/RCT2/ObjData</ObjDataPath>"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("custom"), std::string::npos) << "options are never stored";
  EXPECT_STREQ(kOldWindowsWarning,
               "This version of Windows does not support all of the features of Quarvel.  Your mileage may vary.");

  // A main window that cannot be made ends the program with 0, the settings unwritten.
  WriteTextFile(file, "<QUARVEL/>");
  CSettingsStore again("Quarvel", file.string());
  // An argument count of 1 hides the options in argv. The unchanged file shows that no save took
  // place, since the run above wrote its settings under Options.
  EXPECT_EQ(RunStartUpSequence(1, argv, prompts, again, [](const StartArguments&) { return kMainWindowNotCreated; }), 0);
  EXPECT_EQ(ReadTextFile(file), "<QUARVEL/>");
  ResetAppSettings();
}

// A settings file the user made read-only is left as it is; the run says so once, after
// its save, and only when it changed something that is then not kept.
TEST(StartUp, SaysOnceThatAReadOnlySettingsFileKeepsNothingOfTheRun) {
  TempFolder folder;
  const fs::path file = folder.Path() / "Quarvel.xml";
  const char* const argv[] = {"quarvel"};
  struct Case { const char* what; bool moved; size_t notices; };
  const Case kCases[] = {{"a window moved", true, 1}, {"nothing changed", false, 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    {
      // Lets the program write the file itself, so that a run which changes nothing has nothing
      // left to store. The file must exist before its write permission can be taken away.
      CSettingsStore first("Quarvel", file.string());
      LoadSettings(first);
      SaveSettings(first);
    }
    const std::string before = ReadTextFile(file);
    fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    CSettingsStore store("Quarvel", file.string());
    ScriptedPrompts prompts;
    RunStartUpSequence(1, argv, prompts, store, [&](const StartArguments&) {
      if (c.moved) AppSettings.WindowPos = Rect(1, 2, 3, 4);
      return 2;
    });
    EXPECT_EQ(ReadTextFile(file), before);
    // The count is checked with ASSERT because the message is indexed next. The unchanged run
    // expects none, though its file is just as read-only.
    ASSERT_EQ(prompts.messages.size(), c.notices);
    if (c.notices == 1) {
      EXPECT_EQ(prompts.messages[0].caption, kProgramCaption);
      EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Information);
      EXPECT_EQ(prompts.messages[0].text, "The settings file " + file.string() +
                                              " is read-only, so Quarvel has left it as it is: the window "
                                              "places and the folder of this run are not kept.");
    }
    // Write permission comes back before the removal, and the next case starts without a settings
    // file.
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    fs::remove(file);
  }
  ResetAppSettings();
}

}  // namespace
