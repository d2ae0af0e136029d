// The application layer's headers compile beside windows.h, as the Win32 front end will
// include them: none of their names is one of its macros (min, max, DrawText, ...).
#ifdef _WIN32
#include <windows.h>
#endif

#include <gtest/gtest.h>

#include "app/AboutTexts.h"
#include "app/AppSettings.h"
#include "app/CloneFlow.h"
#include "app/CommandLine.h"
#include "app/ImageViewerFlow.h"
#include "app/MainWindow.h"
#include "app/ObjectCommands.h"
#include "app/ObjectRows.h"
#include "app/PropertiesFlow.h"
#include "app/ScanSession.h"
#include "app/ScanWorker.h"
#include "app/SettingsStore.h"
#include "app/StartUp.h"
#include "app/UserPrompts.h"
#include "app/WindowPlacement.h"

using namespace quarvel;

TEST(WindowsNames, TheApplicationLayersHeadersCompileBesideWindowsH) {
  EXPECT_EQ(int(RowCommand::View), 0);
  EXPECT_EQ(kIdCancel, 2);
}
