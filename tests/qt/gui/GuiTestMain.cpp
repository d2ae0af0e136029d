// The window tests run inside one QApplication, on the offscreen platform unless the
// environment chooses another, and never touch the user's own settings file.
#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("QUARVEL_SETTINGS_FILE")) {
    const auto file = std::filesystem::temp_directory_path() / "quarvel-gui-tests-settings.xml";
    qputenv("QUARVEL_SETTINGS_FILE", QByteArray::fromStdString(file.string()));
  }
  QApplication application(argc, argv);
  application.setQuitOnLastWindowClosed(false);
  return RUN_ALL_TESTS();
}
