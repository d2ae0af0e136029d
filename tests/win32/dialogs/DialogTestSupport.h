#pragma once
// What the dialogs' tests share besides the window tests' support: an owner window and
// object files written by the test kit.
#include <filesystem>

#include "app/AppSettings.h"
#include "kit/ObjectBuilder.h"
#include "kit/SmallObjects.h"
#include "kit/TestSystem.h"
#include "objfile/Verify.h"
#include "WindowTestSupport.h"

// A plain visible top-level window that owns the dialogs under test.
class OwnerWindow {
public:
  explicit OwnerWindow(RECT place = {200, 150, 800, 600});
  ~OwnerWindow();
  OwnerWindow(const OwnerWindow&) = delete;
  OwnerWindow& operator=(const OwnerWindow&) = delete;
  HWND Get() const { return window_; }

private:
  HWND window_ = nullptr;
};

// Image objects for the dialogs under test.
class ObjectFolder : public ImageObjectFolder {
public:
  ObjectFolder() : ImageObjectFolder("quarvel-dialogs-") {}
};

// The entry the check makes of a file (the file must pass the check).
ObjectEntry CheckedEntry(const std::filesystem::path& file);

// A dialog's test: a folder for its objects, prompts that record, an owner window, and
// the settings record as it was before the test.
class DialogTest : public testing::Test {
protected:
  void SetUp() override { saved_ = AppSettings; }
  void TearDown() override { AppSettings = saved_; }

  ObjectFolder folder_;
  ScriptedPrompts prompts_;
  OwnerWindow owner_;

private:
  AppSettingsRecord saved_;
};
