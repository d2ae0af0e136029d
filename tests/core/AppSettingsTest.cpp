#include <gtest/gtest.h>

#include <cstring>

#include "app/AppSettings.h"

using namespace quarvel;

namespace {

void ExpectDefaults(const AppSettingsRecord& s, const char* label) {
  EXPECT_FALSE(s.custom) << label;
  EXPECT_TRUE(s.grid) << label;
  EXPECT_TRUE(s.verify) << label;
  EXPECT_EQ(s.language, 0) << label;
  EXPECT_TRUE(s.WindowPos.IsEmpty()) << label;
  EXPECT_TRUE(s.ObjInfoPos.IsEmpty()) << label;
  EXPECT_TRUE(s.ObjViewPos.IsEmpty()) << label;
}

TEST(AppSettings, ResetRestoresTheDefaults) {
  const AppSettingsRecord saved = AppSettings;
  AppSettings.custom = true;
  AppSettings.grid = false;
  AppSettings.verify = false;
  AppSettings.language = 7;
  AppSettings.WindowPos = {1, 2, 300, 400};
  AppSettings.ObjViewPos = {5, 5, 50, 50};
  std::strcpy(AppSettings.ObjDataPath, "somewhere");
  ResetAppSettings();
  ExpectDefaults(AppSettings, "after ResetAppSettings");
  EXPECT_EQ(AppSettings.WindowPos.right, 0);
  EXPECT_STREQ(AppSettings.ObjDataPath, "");
  AppSettings = saved;

  ExpectDefaults(AppSettingsRecord{}, "a fresh record");
}

struct RectCase {
  SettingsRect rect;
  bool empty;
};

constexpr RectCase kRects[] = {
    {{0, 0, 0, 0}, true},
    {{10, -50, 10, 900}, true},   // right equal to left, whatever top and bottom
    {{0, 10, 100, 10}, true},     // bottom equal to top
    {{50, 0, 40, 10}, true},      // right before left
    {{0, 30, 10, 20}, true},      // bottom above top
    {{0, 0, 1, 1}, false},
    {{-200, -100, -10, -5}, false},
};

TEST(AppSettings, RectIsEmptyUnlessItHasWidthAndHeight) {
  for (const RectCase& c : kRects) {
    EXPECT_EQ(c.rect.IsEmpty(), c.empty)
        << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom;
  }
}

}  // namespace
