#include <gtest/gtest.h>

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <climits>
#include <cstring>
#include <string>

#include "app/SettingsStore.h"
#include "ChromeTestSupport.h"

namespace {

class SettingsStoreTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    path_ = folder_.filePath(QStringLiteral("Quarvel.xml"));
  }
  void TearDown() override { ResetAppSettings(); }

  void WriteFile(const QByteArray& content) {
    QFile file(path_);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }
  QByteArray ReadFile() const {
    QFile file(path_);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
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

  QTemporaryDir folder_;
  QString path_;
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

  QDomDocument written;
  ASSERT_TRUE(written.setContent(ReadFile()));
  const QDomElement root = written.documentElement();
  EXPECT_EQ(root.tagName(), "QUARVEL");
  const QDomElement options = root.firstChildElement();
  EXPECT_EQ(options.tagName(), "Options");
  EXPECT_TRUE(options.nextSiblingElement().isNull());
  QStringList keys;
  for (QDomElement e = options.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
    keys << e.tagName() + "=" + e.text();
  EXPECT_EQ(keys, (QStringList{"ObjInfoPos=0 0 0 0", "ObjViewPos=0 0 0 0", "WindowPos=0 0 0 0",
                               "ObjDataPath=" + QString::fromLocal8Bit(DefaultObjDataPath())}));

  // The never-set rectangles read back as empty.
  Load();
  EXPECT_TRUE(AppSettings.WindowPos.IsEmpty());
}

TEST_F(SettingsStoreTest, RoundTripsTheStoredFieldsButNotTheOptions) {
  const char* const path = "/games/RCT2 <&> \"ObjData\" \xC3\xA9";
  Run([&] {
    AppSettings.WindowPos = Rect(20, 10, 40, 30);
    AppSettings.ObjInfoPos = Rect(-100, -50, 300, 400);
    AppSettings.ObjViewPos = Rect(1, 2, 3, 4);
    std::strcpy(AppSettings.ObjDataPath, path);
    AppSettings.custom = true;
    AppSettings.grid = false;
    AppSettings.language = 9;
  });
  // No declaration, no attributes, no indentation; rectangles as top left bottom right.
  EXPECT_EQ(ReadFile().toStdString(),
            "<QUARVEL><Options><ObjInfoPos>-50 -100 400 300</ObjInfoPos>"
            "<ObjViewPos>2 1 4 3</ObjViewPos><WindowPos>10 20 30 40</WindowPos>"
            "<ObjDataPath>/games/RCT2 &lt;&amp;> \"ObjData\" \xC3\xA9</ObjDataPath>"
            "</Options></QUARVEL>");

  Load();
  EXPECT_EQ(AppSettings.WindowPos, Rect(20, 10, 40, 30));
  EXPECT_EQ(AppSettings.ObjInfoPos, Rect(-100, -50, 300, 400));
  EXPECT_EQ(AppSettings.ObjViewPos, Rect(1, 2, 3, 4));
  EXPECT_STREQ(AppSettings.ObjDataPath, path);
  EXPECT_FALSE(AppSettings.custom);
  EXPECT_TRUE(AppSettings.grid);
  EXPECT_EQ(AppSettings.language, 0);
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
    WriteFile(QByteArray("<QUARVEL><Options><WindowPos>") + c.text +
              "</WindowPos></Options></QUARVEL>");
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
  // The empty key moved to the end; the missing ones were appended; all else unchanged
  // (the writer sets the declaration's quotes and puts line breaks after top-level
  // comments and declarations; whitespace-only text is not kept, so that never grows;
  // one attribute per element, as the writer's attribute order may vary).
  const std::string expected =
      "<?xml version='1.0' encoding='UTF-8'?>\n"
      "<!--before-->\n<Settings xmlns:q=\"urn:q\">"
      "<Other a=\"1\">text<b/></Other><!--between-->\n"
      "<q:Options extra=\"y\"><Foo>bar</Foo><objdatapath>lower</objdatapath>"
      "<WindowPos>10 20 30 40</WindowPos><ObjInfoPos>0 0 0 0</ObjInfoPos>"
      "<ObjViewPos>2 1 4 3</ObjViewPos><ObjDataPath>" +
      QString::fromLocal8Bit(DefaultObjDataPath()).toHtmlEscaped().toStdString() +
      "</ObjDataPath></q:Options>"
      "<Options><WindowPos>1 1 9 9</WindowPos></Options>tail</Settings>";
  EXPECT_EQ(ReadFile().toStdString(), expected);
  Run([] {});
  EXPECT_EQ(ReadFile().toStdString(), expected) << "a second run changes nothing";
}

TEST_F(SettingsStoreTest, RemovesAnEmptyKeyWhenReadingIt) {
  WriteFile("<QUARVEL><Options><ObjDataPath/><WindowPos>1 2 3 4</WindowPos></Options></QUARVEL>");
  CSettingsStore store("Quarvel", path_);
  LoadSettings(store);
  EXPECT_STREQ(AppSettings.ObjDataPath, DefaultObjDataPath());
  // Also the keys that were missing: found empty when read, they leave nothing behind.
  EXPECT_EQ(store.Serialize().toStdString(),
            "<QUARVEL><Options><WindowPos>1 2 3 4</WindowPos></Options></QUARVEL>");
}

TEST_F(SettingsStoreTest, BrokenFilesGiveDefaultsAndAreReplaced) {
  const QByteArray kBroken[] = {
      "<QUARVEL><Options><WindowPos>1 2 3 4</WindowPos>",  // cut short
      "<QUARVEL><Options></QUARVEL>",                      // mismatched
      "not xml at all",
      "",
      QByteArray("\x00\xFF\xFE<\x01>", 6),
      // Read, but written back as <?l` ?>, which does not read: the next run would lose it.
      "<QUARVEL><?l`?><Options><WindowPos>1 2 3 4</WindowPos></Options></QUARVEL>",
  };
  for (const QByteArray& content : kBroken) {
    WriteFile(content);
    Run([&] {
      EXPECT_TRUE(AppSettings.WindowPos.IsEmpty()) << content.toStdString();
      EXPECT_STREQ(AppSettings.ObjDataPath, DefaultObjDataPath()) << content.toStdString();
      AppSettings.WindowPos = Rect(20, 10, 40, 30);
    });
    Load();
    EXPECT_EQ(AppSettings.WindowPos, Rect(20, 10, 40, 30)) << content.toStdString();
  }
}

TEST_F(SettingsStoreTest, AFileThatCannotBeReadIsNeverWritten) {
  ASSERT_TRUE(QDir().mkpath(path_));  // something that is there but is no file
  CSettingsStore store("Quarvel", path_);
  EXPECT_FALSE(store.Open("QUARVEL"));
  EXPECT_FALSE(store.Open("QUARVEL")) << "opens only once";
  EXPECT_TRUE(store.FindOrCreateKey("Options", "WindowPos").isNull());
  EXPECT_FALSE(store.WriteRect("Options", "WindowPos", Rect(1, 2, 3, 4)));
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(QFileInfo(path_).isDir());
}

TEST_F(SettingsStoreTest, CutsLongPathsAtACharacterBoundary) {
  struct Case { std::string stored; size_t expectedLength; };
  const Case kCases[] = {
      {std::string(259, 'a'), 259},
      {std::string(300, 'b'), 259},
      {std::string(258, 'c') + "\xC3\xA9", 258},  // the two-byte letter does not fit
      {std::string(257, 'd') + "\xC3\xA9", 259},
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
  EXPECT_TRUE(store.FindOrCreateKey("Options", "WindowPos").isNull());
  EXPECT_FALSE(store.WriteString("Options", "ObjDataPath", "x"));
  EXPECT_FALSE(store.Save());
  char buffer[8];
  store.ReadString("Options", "ObjDataPath", buffer, sizeof buffer, "default text");
  EXPECT_STREQ(buffer, "default");
  ASSERT_TRUE(store.Open("Root"));
  EXPECT_FALSE(store.WriteString("Options", "ObjDataPath", nullptr));
  EXPECT_FALSE(QFile::exists(path_));
}

TEST_F(SettingsStoreTest, SavesAtomicallyIntoAFolderItCreates) {
  path_ = folder_.filePath(QStringLiteral("new/deeper/Quarvel.xml"));
  Run([] { AppSettings.WindowPos = Rect(1, 2, 3, 4); });
  ASSERT_TRUE(QFile::exists(path_));
  EXPECT_EQ(QDir(folder_.filePath("new/deeper")).entryList(QDir::Files | QDir::Hidden),
            QStringList{"Quarvel.xml"});

  // A save that cannot replace the file fails and leaves no temporary file behind.
  CSettingsStore store("Quarvel", path_);
  LoadSettings(store);
  ASSERT_TRUE(QFile::remove(path_));
  ASSERT_TRUE(QDir().mkpath(path_));
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(QDir(folder_.filePath("new/deeper")).entryList(QDir::Files | QDir::Hidden),
            QStringList{});
}

// Each file was read, saved, and read again: the second read must give what the first
// gave. The texts are those that made a fuzzed settings file read differently once saved.
TEST_F(SettingsStoreTest, APathReadsBackUnchangedAfterASave) {
  struct Case { const char* file; const char* path; };
  const Case kCases[] = {
      // A leading U+FEFF (here inside CDATA) is a character of the path, not a byte order mark.
      {"<QUARVEL><Options><ObjDataPath><![CDATA[\xEF\xBB\xBF" "b>&c]]></ObjDataPath></Options></QUARVEL>",
       "\xEF\xBB\xBF" "b>&c"},
  };
  for (const auto& c : kCases) {
    WriteFile(c.file);
    Run([] {});
    EXPECT_STREQ(AppSettings.ObjDataPath, c.path) << c.file;
    Load();
    EXPECT_STREQ(AppSettings.ObjDataPath, c.path) << "after the save: " << c.file;
  }
}

// A file nested deeper than 256 elements counts as broken: the DOM would take time that
// grows with the square of the depth to read it and would overflow the stack writing it
// back (a 20 KB file was enough to crash the exit).
TEST_F(SettingsStoreTest, TreatsAFileNestedTooDeepAsBroken) {
  struct Case { int depth; bool kept; };
  const Case kCases[] = {{256, true}, {257, false}, {100000, false}};
  for (const auto& c : kCases) {
    std::string file = "<QUARVEL><Options><ObjDataPath>kept</ObjDataPath></Options>";
    for (int i = 1; i < c.depth; ++i) file += "<a>";
    for (int i = 1; i < c.depth; ++i) file += "</a>";
    WriteFile(QByteArray::fromStdString(file + "</QUARVEL>"));
    Run([] {});
    EXPECT_STREQ(AppSettings.ObjDataPath, c.kept ? "kept" : DefaultObjDataPath()) << c.depth;
    EXPECT_EQ(ReadFile().contains("<a>"), c.kept) << c.depth;
  }
}

TEST(SettingsStoreLocation, UsesTheUserDataFolderOrTheOverride) {
  const QByteArray override = qgetenv("QUARVEL_SETTINGS_FILE");
  ASSERT_FALSE(override.isEmpty()) << "the test main sets the override";
  EXPECT_EQ(SettingsStore().Path(), QString::fromLocal8Bit(override));

  qunsetenv("QUARVEL_SETTINGS_FILE");
  const QString standard = CSettingsStore::DefaultPath("Quarvel");
  qputenv("QUARVEL_SETTINGS_FILE", override);
  EXPECT_EQ(standard,
            QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                .filePath("Quarvel.xml"));

  // The program's own store goes to the override.
  LoadSettings();
  AppSettings.WindowPos = Rect(5, 6, 7, 8);
  SaveSettings();
  ResetAppSettings();
  CSettingsStore reread("Quarvel", SettingsStore().Path());
  LoadSettings(reread);
  EXPECT_EQ(AppSettings.WindowPos, Rect(5, 6, 7, 8));
  ResetAppSettings();
}

}  // namespace
