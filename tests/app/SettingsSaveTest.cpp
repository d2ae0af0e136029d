// The settings file's save beside other programs' files: the new file it writes has a
// name of its own, so a file named like a temporary one is never removed and another
// program's save under way never makes this one fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "AppTestSupport.h"
#include "app/AppSettings.h"
#include "app/SettingsStore.h"
#include "kit/SettingsRects.h"
#include "kit/TestSystem.h"

using namespace quarvel;

namespace {

namespace fs = std::filesystem;

TEST(SettingsSaveTest, OthersFilesBesideTheSettingsStayAndNeverStopASave) {
  struct Case {
    const char* label;
    bool held;  // held open for writing, as another program in the middle of its own save
  };
  for (const Case& c : {Case{"the user's own file", false}, Case{"another program's file, held", true}}) {
    SCOPED_TRACE(c.label);
    TempFolder folder;
    const std::string path = folder / "Quarvel.xml";
    const std::string beside = path + ".part";
    WriteTextFile(beside, "not the settings");
    {
      std::optional<FileHold> other;
      if (c.held) {
        other.emplace(beside, FileHold::Writer);
        ASSERT_TRUE(other->Held());
      }
      CSettingsStore store("Quarvel", path);
      LoadSettings(store);
      AppSettings.WindowPos = Rect(1, 2, 3, 4);
      SaveSettings(store);
    }
    ResetAppSettings();
    EXPECT_EQ(ReadTextFile(beside), "not the settings");
    EXPECT_EQ(FileNamesIn(folder.Path()), (std::set<std::string>{"Quarvel.xml", "Quarvel.xml.part"}));
    EXPECT_NE(ReadTextFile(path).find("<WindowPos>2 1 4 3</WindowPos>"), std::string::npos)
        << "the save went through";
  }
}

}  // namespace
