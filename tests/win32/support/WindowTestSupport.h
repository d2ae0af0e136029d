#pragma once
// What the Win32 window tests share: prompts that record every message and answer from a
// script, driving a modal window from inside its own loop, handing the thread's messages
// on, and reading what windows show.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/AppSettings.h"
#include "app/UserPrompts.h"
#include "win32/WinApi.h"

using namespace quarvel;

// Records every prompt and answers from a script: Ok, or No for a question, once the
// script has run out. Never shows a window.
class ScriptedPrompts final : public UserPrompts {
public:
  struct Message {
    std::string text, caption;
    MessageIcon icon;
    MessageButtons buttons;
  };
  MessageAnswer ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon,
                            MessageButtons buttons) override;
  void Beep() override { ++beeps; }
  std::optional<std::string> ChooseFolder(std::string_view title, std::string_view start) override;
  std::optional<std::string> ChooseFile(std::string_view title, const FileFilter& filter,
                                        std::string_view start) override;

  std::vector<Message> messages;
  int beeps = 0;
  std::vector<MessageAnswer> answers;       // taken from the front
  std::optional<std::string> folderAnswer;  // what ChooseFolder returns
  std::vector<std::string> folderTitles, folderStarts;
  std::optional<std::string> fileAnswer;  // what ChooseFile returns
  std::vector<std::string> fileTitles, fileStarts;
  std::vector<FileFilter> fileFilters;
};

// Runs `open`, which runs a modal dialog or message box, and calls `drive` with it from
// inside its modal loop as soon as it is on the screen (the first enabled dialog window of
// the thread: the windows a modal one belongs to are disabled meanwhile). A window that
// `drive` leaves open is cancelled at once, or with LeftToClose, given time to close on
// what `drive` has posted to it (a failure when it has not closed within 5 seconds). True
// when a window was there to drive. `open` must hand no message on itself before the modal
// window comes (send, do not pump), or the window it opens from may be taken for it.
enum class AfterDrive { Cancel, LeftToClose };
bool WhileModal(const std::function<void()>& open, const std::function<void(HWND)>& drive,
                AfterDrive after = AfterDrive::Cancel);

// Closes a modal window with a command (IDOK, IDCANCEL), as its buttons would.
void EndModal(HWND window, int command);

// Hands every waiting message on.
void PumpMessages();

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

// A window's rectangle with its frame, as GetWindowRect gives it and SetWindowPos takes
// it (the rectangle the program remembers is the window's own area, WindowRectOf).
SettingsRect FrameRectOf(HWND window);

// The text of a window or of a dialog's control, UTF-8.
std::string TextOf(HWND window);
std::string ItemText(HWND dialog, int id);
// How wide `text` is in the font of `window`, in pixels.
int TextWidth(HWND window, const std::wstring& text);
