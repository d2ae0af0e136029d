// The dialogs' tests run on the thread that makes their windows, with the common
// controls registered.
#include <gtest/gtest.h>

#include "win32/WinApi.h"

int main(int argc, char** argv) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
