#pragma once
// What the dialogs' tests share: prompts that record instead of showing, a modal dialog
// driven from inside its own loop, an owner window, a dialog's pixels as it paints them,
// and object files written by the test kit.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/UserPrompts.h"
#include "app/AppSettings.h"
#include "kit/ObjectBuilder.h"
#include "kit/SmallObjects.h"
#include "kit/TestSystem.h"
#include "objfile/Verify.h"
#include "win32/WinApi.h"

using namespace quarvel;

// Records every message box instead of showing it, answering Ok.
class RecordedPrompts final : public UserPrompts {
public:
  struct Message {
    std::string text, caption;
    MessageIcon icon;
  };

  MessageAnswer ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon,
                            MessageButtons buttons) override;
  void Beep() override {}
  std::optional<std::string> ChooseFolder(std::string_view, std::string_view) override { return std::nullopt; }

  std::vector<Message> messages;
};

// Runs `open`, which runs a modal dialog, and calls `drive` with the dialog from inside
// its modal loop as soon as it is on the screen. A dialog that `drive` leaves open is cancelled at
// once, or with LeftToClose, given time to close on what `drive` has posted to it
// (a failure when it has not closed within 5 seconds). True when a dialog was there to drive.
enum class AfterDrive { Cancel, LeftToClose };
bool WhileModal(const std::function<void()>& open, const std::function<void(HWND)>& drive,
                AfterDrive after = AfterDrive::Cancel);

// Hands every waiting message on.
void PumpMessages();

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

// A window's client area as WM_PRINTCLIENT draws it, top row first, 0x00RRGGBB.
struct Pixels {
  int width = 0, height = 0;
  std::vector<uint32_t> colours;
  uint32_t At(int x, int y) const { return colours[size_t(y) * size_t(width) + size_t(x)]; }
};
Pixels PrintClient(HWND window);

// A system colour as 0x00RRGGBB.
uint32_t SystemColour(int index);

// A rectangle in failure messages.
std::ostream& operator<<(std::ostream& out, const RECT& rect);
inline bool operator==(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

// The text of a window or of a dialog's control, UTF-8.
std::string TextOf(HWND window);
std::string ItemText(HWND dialog, int id);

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
  RecordedPrompts prompts_;
  OwnerWindow owner_;

private:
  AppSettingsRecord saved_;
};
