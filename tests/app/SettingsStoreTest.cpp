#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/SettingsStore.h"
#include "kit/TestSystem.h"
#include "platform/LocalText.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace quarvel;

namespace fs = std::filesystem;

namespace {

std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& item : fs::directory_iterator(folder))
    if (!item.is_directory()) names.push_back(item.path().filename().string());
  return names;
}

class SettingsStoreTest : public testing::Test {
protected:
  void SetUp() override { path_ = folder_ / "Quarvel.xml"; }
  void TearDown() override { ResetAppSettings(); }

  void WriteFile(const std::string& content) { WriteTextFile(path_, content); }
  std::string ReadFile() const { return ReadTextFile(path_); }
  // Loads the settings from the file as it stands, in a fresh store, as a new run does.
  void Load() {
    CSettingsStore store("Quarvel", path_);
    LoadSettings(store);
  }
  // A whole run: load, let `change` act on AppSettings, save.
  template <class Change>
  void Run(Change change) {
    CSettingsStore store("Quarvel", path_);
    LoadSettings(store);
    change();
    SaveSettings(store);
  }

  TempFolder folder_;
  std::string path_;
};

TEST_F(SettingsStoreTest, FirstRunUsesDefaultsAndWritesTheFourKeysInOrder) {
  Run([] {
    EXPECT_FALSE(AppSettings.custom);
    EXPECT_TRUE(AppSettings.grid);
    EXPECT_TRUE(AppSettings.verify);
    EXPECT_EQ(AppSettings.language, 0);
    EXPECT_TRUE(AppSettings.WindowPos.IsEmpty());
    EXPECT_TRUE(AppSettings.ObjInfoPos.IsEmpty());
    EXPECT_TRUE(AppSettings.ObjViewPos.IsEmpty());
    EXPECT_STREQ(AppSettings.ObjDataPath, DefaultObjDataPath());
  });

  pugi::xml_document written;
  ASSERT_TRUE(written.load_string(ReadFile().c_str()));
  const pugi::xml_node root = written.document_element();
  EXPECT_STREQ(root.name(), "QUARVEL");
  const pugi::xml_node options = root.first_child();
  EXPECT_STREQ(options.name(), "Options");
  EXPECT_FALSE(options.next_sibling());
  std::vector<std::string> keys;
  for (pugi::xml_node e = options.first_child(); e; e = e.next_sibling())
    keys.push_back(std::string(e.name()) + "=" + e.text().get());
  EXPECT_EQ(keys, (std::vector<std::string>{"ObjInfoPos=0 0 0 0", "ObjViewPos=0 0 0 0", "WindowPos=0 0 0 0",
                                            std::string("ObjDataPath=") + DefaultObjDataPath()}));

  // The never-set rectangles read back as empty.
  Load();
  EXPECT_TRUE(AppSettings.WindowPos.IsEmpty());
}

TEST_F(SettingsStoreTest, RoundTripsTheStoredFieldsButNotTheOptions) {
  // The field holds the system's 8-bit text; the file holds UTF-8.
  const std::string path = LocalTextFromUtf8("/games/RCT2 <&> \"ObjData\" \xC3\xA9");
  Run([&] {
    AppSettings.WindowPos = Rect(20, 10, 40, 30);
    AppSettings.ObjInfoPos = Rect(-100, -50, 300, 400);
    AppSettings.ObjViewPos = Rect(1, 2, 3, 4);
    std::strcpy(AppSettings.ObjDataPath, path.c_str());
    AppSettings.Subfolders = true;
    AppSettings.custom = true;
    AppSettings.grid = false;
    AppSettings.language = 9;
  });
  // No declaration, no attributes, no indentation; rectangles as top left bottom right.
  EXPECT_EQ(ReadFile(),
            "<QUARVEL><Options><ObjInfoPos>-50 -100 400 300</ObjInfoPos>"
            "<ObjViewPos>2 1 4 3</ObjViewPos><WindowPos>10 20 30 40</WindowPos>"
            "<ObjDataPath>/games/RCT2 &lt;&amp;&gt; \"ObjData\" \xC3\xA9</ObjDataPath>"
            "<Subfolders>1</Subfolders></Options></QUARVEL>");

  Load();
  EXPECT_EQ(AppSettings.WindowPos, Rect(20, 10, 40, 30));
  EXPECT_EQ(AppSettings.ObjInfoPos, Rect(-100, -50, 300, 400));
  EXPECT_EQ(AppSettings.ObjViewPos, Rect(1, 2, 3, 4));
  EXPECT_EQ(AppSettings.ObjDataPath, path);
  EXPECT_TRUE(AppSettings.Subfolders);
  EXPECT_FALSE(AppSettings.custom);
  EXPECT_TRUE(AppSettings.grid);
  EXPECT_EQ(AppSettings.language, 0);
}

// The Subfolders check box: on only for "1"; a file written before the key existed, or
// with an empty key, reads as off and keeps its other keys.
TEST_F(SettingsStoreTest, ReadsSubfoldersAsOnOnlyForOne) {
  struct Case { const char* options; bool on; };
  const Case kCases[] = {
      {"<WindowPos>1 2 3 4</WindowPos>", false},
      {"<Subfolders>1</Subfolders>", true},
      {"<Subfolders>0</Subfolders>", false},
      {"<Subfolders/>", false},
      {"<Subfolders>yes</Subfolders>", false},
      {"<subfolders>1</subfolders>", false},
  };
  for (const auto& c : kCases) {
    WriteFile(std::string("<QUARVEL><Options>") + c.options + "</Options></QUARVEL>");
    AppSettings.Subfolders = !c.on;
    Load();
    EXPECT_EQ(AppSettings.Subfolders, c.on) << c.options;
  }
  WriteFile("<QUARVEL><Options><WindowPos>1 2 3 4</WindowPos></Options></QUARVEL>");
  Load();
  EXPECT_EQ(AppSettings.WindowPos, Rect(2, 1, 4, 3)) << "a file without the key reads as before";

  // Once written, turning it off is written too.
  Run([] { AppSettings.Subfolders = true; });
  EXPECT_NE(ReadFile().find("<Subfolders>1</Subfolders>"), std::string::npos) << ReadFile();
  Run([] { AppSettings.Subfolders = false; });
  EXPECT_NE(ReadFile().find("<Subfolders>0</Subfolders>"), std::string::npos) << ReadFile();
  Load();
  EXPECT_FALSE(AppSettings.Subfolders);
}

TEST_F(SettingsStoreTest, ReadsRectangleTextsAsTopLeftBottomRight) {
  struct Case { const char* text; SettingsRect expected; };
  const Case kCases[] = {
      {"10 20 30 40", Rect(20, 10, 40, 30)},
      {"1 2", Rect(2, 1, 0, 0)},
      {"0 0 0 0", Rect(0, 0, 0, 0)},
      {"  -5\t7\n 8   9 ", Rect(7, -5, 9, 8)},
      {"+3 4 5 6 7", Rect(4, 3, 6, 5)},
      {"1 x 3 4", Rect(0, 1, 0, 0)},
      {"12abc 5", Rect(0, 12, 0, 0)},
      {"abc", Rect(0, 0, 0, 0)},
      {"99999999999 -99999999999 0 0", Rect(INT32_MIN, INT32_MAX, 0, 0)},
  };
  for (const auto& c : kCases) {
    WriteFile(std::string("<QUARVEL><Options><WindowPos>") + c.text + "</WindowPos></Options></QUARVEL>");
    Load();
    EXPECT_EQ(AppSettings.WindowPos, c.expected) << '"' << c.text << '"';
  }
  EXPECT_TRUE(Rect(2, 1, 0, 0).IsEmpty());
  EXPECT_EQ(RectText(Rect(20, 10, 40, 30)), "10 20 30 40");

  // Fields after the last number keep the given default.
  WriteFile("<QUARVEL><Options><WindowPos>1 2</WindowPos></Options></QUARVEL>");
  CSettingsStore store("Quarvel", path_);
  ASSERT_TRUE(store.Open("QUARVEL"));
  SettingsRect rect;
  const SettingsRect fallback = Rect(5, 6, 7, 8);
  store.ReadRect("Options", "WindowPos", rect, &fallback);
  EXPECT_EQ(rect, Rect(2, 1, 7, 8));
  store.ReadRect("Options", "ObjViewPos", rect, &fallback);
  EXPECT_EQ(rect, fallback);
}

TEST_F(SettingsStoreTest, KeepsForeignContentAndMatchesLocalNamesExactly) {
  WriteFile(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      "<!--before--><Settings xmlns:q=\"urn:q\">"
      "<Other a=\"1\">text<b/></Other><!--between-->"
      "<q:Options extra=\"y\"><Foo>bar</Foo><objdatapath>lower</objdatapath>"
      "<WindowPos>10 20 30 40</WindowPos><ObjInfoPos></ObjInfoPos></q:Options>"
      "<Options><WindowPos>1 1 9 9</WindowPos></Options>tail</Settings>");
  Run([] {
    EXPECT_EQ(AppSettings.WindowPos, Rect(20, 10, 40, 30)) << "the prefixed section is the first";
    EXPECT_STREQ(AppSettings.ObjDataPath, DefaultObjDataPath()) << "names match case-sensitively";
    EXPECT_TRUE(AppSettings.ObjInfoPos.IsEmpty());
    AppSettings.ObjViewPos = Rect(1, 2, 3, 4);
  });
  // The empty key moved to the end; the missing ones were appended; all else unchanged,
  // the declaration and the comments included, byte for byte.
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      "<!--before--><Settings xmlns:q=\"urn:q\">"
      "<Other a=\"1\">text<b/></Other><!--between-->"
      "<q:Options extra=\"y\"><Foo>bar</Foo><objdatapath>lower</objdatapath>"
      "<WindowPos>10 20 30 40</WindowPos><ObjInfoPos>0 0 0 0</ObjInfoPos>"
      "<ObjViewPos>2 1 4 3</ObjViewPos><ObjDataPath>" +
      std::string(DefaultObjDataPath()) +
      "</ObjDataPath></q:Options>"
      "<Options><WindowPos>1 1 9 9</WindowPos></Options>tail</Settings>";
  EXPECT_EQ(ReadFile(), expected);
  Run([] {});
  EXPECT_EQ(ReadFile(), expected) << "a second run changes nothing";
}

TEST_F(SettingsStoreTest, RemovesAnEmptyKeyWhenReadingIt) {
  WriteFile("<QUARVEL><Options><ObjDataPath/><WindowPos>1 2 3 4</WindowPos></Options></QUARVEL>");
  CSettingsStore store("Quarvel", path_);
  LoadSettings(store);
  EXPECT_STREQ(AppSettings.ObjDataPath, DefaultObjDataPath());
  // Also the keys that were missing: found empty when read, they leave nothing behind.
  EXPECT_EQ(store.Serialize(), "<QUARVEL><Options><WindowPos>1 2 3 4</WindowPos></Options></QUARVEL>");
}

TEST_F(SettingsStoreTest, BrokenFilesGiveDefaultsAndAreReplaced) {
  const std::string kBroken[] = {
      "<QUARVEL><Options><WindowPos>1 2 3 4</WindowPos>",  // cut short
      "<QUARVEL><Options></QUARVEL>",                      // mismatched
      "not xml at all",
      "",
      std::string("\x00\xFF\xFE<\x01>", 6),
      "<!-- only a comment -->",
  };
  for (const std::string& content : kBroken) {
    WriteFile(content);
    Run([&] {
      EXPECT_TRUE(AppSettings.WindowPos.IsEmpty()) << content;
      EXPECT_STREQ(AppSettings.ObjDataPath, DefaultObjDataPath()) << content;
      AppSettings.WindowPos = Rect(20, 10, 40, 30);
    });
    Load();
    EXPECT_EQ(AppSettings.WindowPos, Rect(20, 10, 40, 30)) << content;
  }
}

TEST_F(SettingsStoreTest, AFileThatCannotBeReadIsNeverWritten) {
  fs::create_directories(path_);  // something that is there but is no file
  CSettingsStore store("Quarvel", path_);
  EXPECT_FALSE(store.Open("QUARVEL"));
  EXPECT_FALSE(store.Open("QUARVEL")) << "opens only once";
  EXPECT_FALSE(store.FindOrCreateKey("Options", "WindowPos"));
  EXPECT_FALSE(store.WriteRect("Options", "WindowPos", Rect(1, 2, 3, 4)));
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(fs::is_directory(path_));
}

// What is at the settings path and is no settings file to read is neither waited for
// nor read whole, and is left as it is: a named pipe, a device, a file too large.
TEST_F(SettingsStoreTest, ReadsOnlyARegularFileOfASettingsFileSize) {
  struct Case { const char* what; std::function<bool(const fs::path&)> make; };
  const Case kCases[] = {
      {"a file of 2 MiB", [](const fs::path& p) {
         WriteTextFile(p, "<QUARVEL><Options><ObjDataPath>big</ObjDataPath></Options></QUARVEL>");
         fs::resize_file(p, 2 * 1024 * 1024);
         return true;
       }},
#ifndef _WIN32
      {"a named pipe", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; }},
      {"a link to /dev/zero", [](const fs::path& p) {
         std::error_code error;
         fs::create_symlink("/dev/zero", p, error);
         return !error;
       }},
#endif
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    fs::remove(path_);
    ASSERT_TRUE(c.make(path_));
    const fs::file_status before = fs::symlink_status(path_);
    const uintmax_t size = fs::is_regular_file(before) ? fs::file_size(path_) : 0;
    CSettingsStore store("Quarvel", path_);
    EXPECT_FALSE(store.Open("QUARVEL"));
    LoadSettings(store);
    EXPECT_STREQ(AppSettings.ObjDataPath, DefaultObjDataPath());
    AppSettings.WindowPos = Rect(1, 2, 3, 4);
    SaveSettings(store);
    EXPECT_EQ(fs::symlink_status(path_).type(), before.type());
    if (size != 0) {
      EXPECT_EQ(fs::file_size(path_), size);
    }
    EXPECT_EQ(FilesIn(folder_.Path()), std::vector<std::string>{"Quarvel.xml"});
  }
}

TEST_F(SettingsStoreTest, CutsLongPathsAtACharacterBoundary) {
  struct Case { std::string stored; size_t expectedLength; };
  // What stays of 258 and of 257 letters followed by an e with acute accent.
#ifdef _WIN32
  // The ANSI code page gives it one byte: both fit whole.
  constexpr size_t k258AndAccented = 259, k257AndAccented = 258;
#else
  // UTF-8 gives it two bytes, which never part: after 258 letters it does not fit.
  constexpr size_t k258AndAccented = 258, k257AndAccented = 259;
#endif
  const Case kCases[] = {
      {std::string(259, 'a'), 259},
      {std::string(300, 'b'), 259},
      {std::string(258, 'c') + LocalTextFromUtf8("\xC3\xA9"), k258AndAccented},
      {std::string(257, 'd') + LocalTextFromUtf8("\xC3\xA9"), k257AndAccented},
  };
  for (const auto& c : kCases) {
    // Written directly: the field itself holds at most 259 bytes.
    CSettingsStore writer("Quarvel", path_);
    ASSERT_TRUE(writer.Open("QUARVEL"));
    ASSERT_TRUE(writer.WriteString("Options", "ObjDataPath", c.stored.c_str()));
    ASSERT_TRUE(writer.Save());
    Load();
    EXPECT_EQ(std::string(AppSettings.ObjDataPath), c.stored.substr(0, c.expectedLength))
        << c.stored.size() << " bytes";
  }
}

TEST_F(SettingsStoreTest, ClosedStoreAndNullTextWriteNothing) {
  CSettingsStore store("Quarvel", path_);
  EXPECT_FALSE(store.FindOrCreateKey("Options", "WindowPos"));
  EXPECT_FALSE(store.WriteString("Options", "ObjDataPath", "x"));
  EXPECT_FALSE(store.Save());
  char buffer[8];
  store.ReadString("Options", "ObjDataPath", buffer, sizeof buffer, "default text");
  EXPECT_STREQ(buffer, "default");
  ASSERT_TRUE(store.Open("Root"));
  EXPECT_FALSE(store.WriteString("Options", "ObjDataPath", nullptr));
  EXPECT_FALSE(fs::exists(path_));
}

TEST_F(SettingsStoreTest, SavesAtomicallyIntoAFolderItCreates) {
  path_ = (folder_.Path() / "new" / "deeper" / "Quarvel.xml").string();
  Run([] { AppSettings.WindowPos = Rect(1, 2, 3, 4); });
  ASSERT_TRUE(fs::exists(path_));
  EXPECT_EQ(FilesIn(folder_.Path() / "new" / "deeper"), std::vector<std::string>{"Quarvel.xml"});

  // A save that cannot replace the file fails and leaves no temporary file behind.
  CSettingsStore store("Quarvel", path_);
  LoadSettings(store);
  ASSERT_TRUE(fs::remove(path_));
  fs::create_directories(path_);
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(FilesIn(folder_.Path() / "new" / "deeper"), std::vector<std::string>{});
}

TEST_F(SettingsStoreTest, SaveThroughALinkReplacesTheFileItNames) {
  if (!UsersMakeFolderLinks()) GTEST_SKIP() << "no symbolic links here";
  const fs::path real = folder_.Path() / "real.xml";
  WriteTextFile(real, "<QUARVEL/>");
  fs::create_symlink(real, path_);
  Run([] { AppSettings.WindowPos = Rect(1, 2, 3, 4); });
  EXPECT_TRUE(fs::is_symlink(path_));
  EXPECT_NE(ReadTextFile(real).find("<WindowPos>2 1 4 3</WindowPos>"), std::string::npos);
}

// A link at the settings path that names anything but a settings document is left as it
// is, and so is what it names: a text of the user's, a device, nothing at all.
TEST_F(SettingsStoreTest, SavesThroughALinkOnlyToASettingsDocument) {
  if (!UsersMakeFolderLinks()) GTEST_SKIP() << "no symbolic links here";
  struct Case { const char* what; const char* target; const char* content; };
  const Case kCases[] = {
      {"a text file", "notes.txt", "my own notes\n"},
      {"an empty file", "empty.txt", ""},
      {"nothing", "missing.xml", nullptr},
      {"a folder", "folder", nullptr},
      {"itself", "Quarvel.xml", nullptr},
#ifndef _WIN32
      {"a device", "/dev/null", nullptr},
#endif
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const fs::path target = fs::path(c.target).is_absolute() ? fs::path(c.target) : folder_.Path() / c.target;
    if (c.content != nullptr) WriteTextFile(target, c.content);
    if (std::string(c.what) == "a folder") fs::create_directory(target);
    fs::remove(path_);
    fs::create_symlink(target, path_);
    const fs::file_status before = fs::symlink_status(target);
    Run([] {
      EXPECT_STREQ(AppSettings.ObjDataPath, DefaultObjDataPath());
      AppSettings.WindowPos = Rect(1, 2, 3, 4);
    });
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_EQ(fs::read_symlink(path_), target);
    EXPECT_EQ(fs::symlink_status(target).type(), before.type());
    if (c.content != nullptr) {
      EXPECT_EQ(ReadTextFile(target), c.content);
    }
  }
  // Nothing was made beside them.
  for (const auto& item : fs::directory_iterator(folder_.Path()))
    EXPECT_EQ(item.path().filename().string().find(".part"), std::string::npos) << item.path();
}

// Save replaces only what was read: a link put in the place of the file, or a file in
// the place of the link's target, while the program ran, is left as it is.
TEST_F(SettingsStoreTest, LeavesWhatTookThePlaceOfTheFileReadAsItIs) {
  if (!UsersMakeFolderLinks()) GTEST_SKIP() << "no symbolic links here";
  const fs::path other = folder_.Path() / "other.xml";
  const fs::path real = folder_.Path() / "real.xml";
  struct Case { const char* what; bool linkAtFirst; };
  for (const Case& c : {Case{"a file, then a link", false}, Case{"a link, then a link to another file", true}}) {
    SCOPED_TRACE(c.what);
    fs::remove(path_);
    WriteTextFile(other, "<QUARVEL/>");
    WriteTextFile(real, "<QUARVEL/>");
    if (c.linkAtFirst) fs::create_symlink(real, path_);
    else WriteFile("<QUARVEL/>");
    CSettingsStore store("Quarvel", path_);
    LoadSettings(store);
    fs::remove(path_);
    fs::create_symlink(other, path_);
    AppSettings.WindowPos = Rect(1, 2, 3, 4);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(fs::read_symlink(path_), other);
    EXPECT_EQ(ReadTextFile(other), "<QUARVEL/>");
    EXPECT_EQ(ReadTextFile(real), "<QUARVEL/>");
  }
}

// A read-only file is left as it is; the store says so when that loses something.
TEST_F(SettingsStoreTest, LeavesAReadOnlyFileAsItIs) {
  const fs::perms kWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  struct Case { const char* what; bool change; bool saved; bool notice; };
  const Case kCases[] = {{"changed", true, false, true}, {"unchanged", false, true, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Run([] {});
    const std::string before = ReadFile();
    fs::permissions(path_, kWrite, fs::perm_options::remove);
    CSettingsStore store("Quarvel", path_);
    LoadSettings(store);
    if (c.change) AppSettings.WindowPos = Rect(1, 2, 3, 4);
    SaveSettings(store);
    EXPECT_EQ(ReadFile(), before);
    EXPECT_EQ(store.Notice().empty(), !c.notice) << store.Notice();
    EXPECT_EQ(store.Save(), c.saved);
    fs::permissions(path_, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(FilesIn(folder_.Path()), std::vector<std::string>{"Quarvel.xml"});
    fs::remove(path_);
    ResetAppSettings();
  }
}

// Each file was read, saved, and read again: the second read must give what the first
// gave. The texts are those that made a fuzzed settings file read differently once saved.
TEST_F(SettingsStoreTest, APathReadsBackUnchangedAfterASave) {
  struct Case { const char* file; const char* path; };
  const Case kCases[] = {
      // A leading U+FEFF (here inside CDATA) is a character of the path, not a byte order mark.
      {"<QUARVEL><Options><ObjDataPath><![CDATA[\xEF\xBB\xBF" "b>&c]]></ObjDataPath></Options></QUARVEL>",
       "\xEF\xBB\xBF" "b>&c"},
      // A carriage return, given as a character reference, is a character of the path.
      {"<QUARVEL><Options><ObjDataPath><![CDATA[a<b>&c]]>&amp;&#x41;&#13;</ObjDataPath></Options></QUARVEL>",
       "a<b>&c&A\r"},
      // Text and CDATA of an element and of the elements inside it count together.
      {"<QUARVEL><Options><ObjDataPath>/a<i>/b</i><![CDATA[/c]]></ObjDataPath></Options></QUARVEL>", "/a/b/c"},
  };
  for (const auto& c : kCases) {
    WriteFile(c.file);
    Run([] {});
    // The field holds the path in the system's 8-bit text.
    const std::string expected = LocalTextFromUtf8(c.path);
    EXPECT_EQ(AppSettings.ObjDataPath, expected) << c.file;
    Load();
    EXPECT_EQ(AppSettings.ObjDataPath, expected) << "after the save: " << c.file;
  }
}

// A path holding characters that XML does not read back as they are: written as
// references, it reads back the same, in this store and in any XML reader.
TEST_F(SettingsStoreTest, WritesCharactersXmlWouldChangeAsReferences) {
  struct Case { const char* file; const char* path; const char* written; };
  constexpr char kLatin1[] = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><QUARVEL/>";
  const Case kCases[] = {
      // XML reads a carriage return, alone or before a line feed, as a line feed.
      {nullptr, "/a\rb", "/a&#xD;b"},
      {nullptr, "C:\\Obj\r\nData\r", "C:\\Obj&#xD;\nData&#xD;"},
      // Tabs and line feeds in a text read back as they are.
      {nullptr, "/a\tb\nc", "/a\tb\nc"},
      {nullptr, "/\x01\x02\x1B\x1F", "/&#x1;&#x2;&#x1B;&#x1F;"},
      // White space alone is no text to a reader that drops indentation.
      {nullptr, " ", "&#x20;"},
      {nullptr, "\t\r\n ", "&#x9;&#xD;&#xA;&#x20;"},
      {nullptr, " a ", " a "},
      // Latin-1 holds no euro sign; UTF-8 holds it as it is.
      {kLatin1, "/\xE2\x82\xAC\xC3\xA9", "/&#x20AC;\xE9"},
      {nullptr, "/\xE2\x82\xAC", "/\xE2\x82\xAC"},
      // Read as UTF-8, the text before the declaration not kept: the declaration, at
      // the start now, names the encoding the document is written in.
      {"/<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><QUARVEL/>", "/\xE2\x82\xAC", "/\xE2\x82\xAC"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.path)));
    if (c.file != nullptr) WriteFile(c.file);
    else fs::remove(path_);
    const std::string path = LocalTextFromUtf8(c.path);
    Run([&] { std::strcpy(AppSettings.ObjDataPath, path.c_str()); });
    EXPECT_NE(ReadFile().find(std::string("<ObjDataPath>") + c.written + "</ObjDataPath>"), std::string::npos)
        << ReadFile();

    Load();
    EXPECT_EQ(AppSettings.ObjDataPath, path);
    // An XML reader keeping white space gives the same text.
    pugi::xml_document document;
    ASSERT_TRUE(document.load_file(path_.c_str(), pugi::parse_default | pugi::parse_ws_pcdata));
    EXPECT_EQ(document.child("QUARVEL").child("Options").child("ObjDataPath").text().as_string(),
              std::string(c.path));
  }
}

// Attributes and CDATA of other content keep their characters too.
TEST_F(SettingsStoreTest, KeepsCharactersOfOtherContentThroughASave) {
  WriteFile("<QUARVEL note=\"a&#xD;&#x9;&#xA;b&quot;\"><Other><![CDATA[x]]>&#xD;<![CDATA[<y>]]></Other>"
            "<Options/></QUARVEL>");
  Run([] {});
  pugi::xml_document document;
  ASSERT_TRUE(document.load_file(path_.c_str())) << ReadFile();
  EXPECT_STREQ(document.child("QUARVEL").attribute("note").value(), "a\r\t\nb\"") << ReadFile();
  EXPECT_STREQ(document.child("QUARVEL").child("Other").text().get(), "x") << ReadFile();
  std::string other;
  for (pugi::xml_node n : document.child("QUARVEL").child("Other").children()) other += n.value();
  EXPECT_EQ(other, "x\r<y>") << ReadFile();
}

// A file nested deeper than 256 elements counts as broken.
TEST_F(SettingsStoreTest, TreatsAFileNestedTooDeepAsBroken) {
  struct Case { int depth; bool kept; };
  const Case kCases[] = {{256, true}, {257, false}, {100000, false}};
  for (const auto& c : kCases) {
    std::string file = "<QUARVEL><Options><ObjDataPath>kept</ObjDataPath></Options>";
    for (int i = 1; i < c.depth; ++i) file += "<a>";
    for (int i = 1; i < c.depth; ++i) file += "</a>";
    WriteFile(file + "</QUARVEL>");
    Run([] {});
    EXPECT_STREQ(AppSettings.ObjDataPath, c.kept ? "kept" : DefaultObjDataPath()) << c.depth;
    EXPECT_EQ(ReadFile().find("<a>") != std::string::npos, c.kept) << c.depth;
  }
}

// Sets an environment variable for the life of the object, then puts back what was there.
class ScopedEnvironment {
public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    if (old != nullptr) old_ = old;
    had_ = old != nullptr;
    Set(value);
  }
  ~ScopedEnvironment() { Set(had_ ? old_.c_str() : nullptr); }

private:
  void Set(const char* value) {
#ifdef _WIN32
    _putenv_s(name_, value != nullptr ? value : "");
#else
    if (value != nullptr) setenv(name_, value, 1);
    else unsetenv(name_);
#endif
  }
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST(SettingsStoreLocation, UsesTheUserDataFolderOrTheOverride) {
  TempFolder folder;
  const std::string file = folder / "chosen.xml";
  {
    ScopedEnvironment override("QUARVEL_SETTINGS_FILE", file.c_str());
    EXPECT_EQ(CSettingsStore::DefaultPath("Quarvel"), file);
    EXPECT_EQ(CSettingsStore("Quarvel").Path(), file);
  }
  ScopedEnvironment none("QUARVEL_SETTINGS_FILE", nullptr);
#ifndef _WIN32
  {
    ScopedEnvironment xdg("XDG_DATA_HOME", folder.Path().string().c_str());
    EXPECT_EQ(CSettingsStore::DefaultPath("Quarvel"), (folder.Path() / "Quarvel.xml").string());
  }
  {
    ScopedEnvironment relative("XDG_DATA_HOME", "relative/data");
    ScopedEnvironment home("HOME", folder.Path().string().c_str());
    EXPECT_EQ(CSettingsStore::DefaultPath("Quarvel"), (folder.Path() / ".local/share/Quarvel.xml").string())
        << "a relative XDG_DATA_HOME is not taken";
  }
#else
  EXPECT_EQ(fs::path(CSettingsStore::DefaultPath("Quarvel")).filename(), "Quarvel.xml");
#endif
}

// Files that the window program wrote before its store was rewritten: each reads as it
// did then, and a run that changes nothing writes back the same document, its foreign
// content included.
struct Fixture {
  const char* name;
  const char* values;  // what the program read from the file, as a .values file says it
};

SettingsRect RectFromStoredText(const std::string& text) {
  SettingsRect r;
  std::istringstream in(text);
  in >> r.top >> r.left >> r.bottom >> r.right;
  return r;
}

TEST(SettingsStoreFixtures, FilesOfTheEarlierStoreReadTheSameAndKeepTheirContent) {
  const fs::path fixtures = fs::path(QUARVEL_APP_FIXTURES) / "settings";
  for (const char* name : {"first-run", "normal-run", "foreign-content", "namespaced", "other-root"}) {
    SCOPED_TRACE(name);
    TempFolder folder;
    const fs::path copy = folder.Path() / "Quarvel.xml";
    fs::copy_file(fixtures / (std::string(name) + ".xml"), copy);
    const std::string original = ReadTextFile(copy);
    ASSERT_FALSE(original.empty());

    CSettingsStore store("Quarvel", copy.string());
    LoadSettings(store);
    std::istringstream values(ReadTextFile(fixtures / (std::string(name) + ".values")));
    for (std::string line; std::getline(values, line);) {
      const size_t equals = line.find('=');
      ASSERT_NE(equals, std::string::npos) << line;
      const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
      if (key == "ObjDataPath") EXPECT_EQ(std::string(AppSettings.ObjDataPath), LocalTextFromUtf8(value));
      else if (key == "WindowPos") EXPECT_EQ(AppSettings.WindowPos, RectFromStoredText(value));
      else if (key == "ObjInfoPos") EXPECT_EQ(AppSettings.ObjInfoPos, RectFromStoredText(value));
      else if (key == "ObjViewPos") EXPECT_EQ(AppSettings.ObjViewPos, RectFromStoredText(value));
      else ADD_FAILURE() << "unknown key " << key;
    }
    SaveSettings(store);

    // The same document: every node, name, attribute and text as before.
    pugi::xml_document before, after;
    const unsigned all = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments | pugi::parse_pi;
    ASSERT_TRUE(before.load_string(original.c_str(), all));
    ASSERT_TRUE(after.load_string(ReadTextFile(copy).c_str(), all));
    std::ostringstream a, b;
    before.save(a, "", pugi::format_raw | pugi::format_no_declaration);
    after.save(b, "", pugi::format_raw | pugi::format_no_declaration);
    EXPECT_EQ(b.str(), a.str());
  }
  ResetAppSettings();
}

}  // namespace
