/*
 * Lets tests work with real windows on their own thread: prompts are answered from a script, modal
 * dialogs are driven from inside, and texts, pixels and sizes are read back for comparison. A
 * modal dialog holds up the code that opens it, so WhileModal starts a thread timer first; the
 * dialog's own message loop then runs the timer's callback, which finds the dialog and hands it to
 * the test. The callbacks have no parameter for the test's state and reach it through one shared
 * pointer, valid only while WhileModal runs.
 */
#include "WindowTestSupport.h"

#include <cwchar>

#include "win32/DialogText.h"

// Answers are used up from the front. With one Yes prepared, the first question gets Yes and a
// second one gets No, the default where No can be chosen; other boxes get Ok.
MessageAnswer ScriptedPrompts::ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon,
                                           MessageButtons buttons) {
  messages.push_back({std::string(text), std::string(caption), icon, buttons});
  if (!answers.empty()) {
    const MessageAnswer answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
  return buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel ? MessageAnswer::No
                                                                                     : MessageAnswer::Ok;
}

// Unlike the answers to messages, folderAnswer is not used up: each call returns it until the test
// changes it.
std::optional<std::string> ScriptedPrompts::ChooseFolder(std::string_view title, std::string_view start) {
  folderTitles.emplace_back(title);
  folderStarts.emplace_back(start);
  return folderAnswer;
}

std::optional<std::string> ScriptedPrompts::ChooseFile(std::string_view title, const FileFilter& filter,
                                                       std::string_view start) {
  fileTitles.emplace_back(title);
  fileFilters.push_back(filter);
  fileStarts.emplace_back(start);
  return fileAnswer;
}

namespace {

// Lives on the stack of WhileModal; a fallback of 0 means that no such timer was started.
struct ModalDrive {
  std::function<void(HWND)> drive;
  AfterDrive after;
  bool found = false;
  HWND dialog = nullptr;
  UINT_PTR fallback = 0;  // the timer that cancels a dialog left to close
};
// Null outside WhileModal. There is only one, and WhileModal sets it back to null at its end, so
// its calls must not be nested.
ModalDrive* driving = nullptr;

void CALLBACK CancelLeftOpen(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  // The tick counts only if it belongs to the current drive and the dialog is still there. Closing
  // the dialog then lets the opening call return, so the test fails instead of hanging.
  if (driving == nullptr || driving->fallback != timer || !IsWindow(driving->dialog)) return;
  ADD_FAILURE() << "the dialog did not close by itself";
  PostMessageW(driving->dialog, WM_COMMAND, IDCANCEL, 0);
}

BOOL CALLBACK TakeEnabledDialog(HWND window, LPARAM found) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  // Message boxes have this window class too. A modal dialog disables its owner, so with a dialog
  // open over the main one only the upper one is taken. FALSE ends the search.
  if (std::wcscmp(name, L"#32770") != 0 || !IsWindowEnabled(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

void CALLBACK DriveWhenThere(HWND, UINT, UINT_PTR timer, DWORD) {
  if (driving == nullptr || driving->found) return;
  HWND dialog = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), TakeEnabledDialog, reinterpret_cast<LPARAM>(&dialog));
  // Driven once it is up: the dialog shows itself when its loop first finds nothing to do.
  if (dialog == nullptr || !IsWindowVisible(dialog)) return;
  // Marked and stopped before the drive, because the drive may run a message loop itself, in which
  // another tick would drive the dialog a second time.
  driving->found = true;
  driving->dialog = dialog;
  KillTimer(nullptr, timer);
  driving->drive(dialog);
  // The drive may have closed the dialog already.
  if (!IsWindow(dialog)) return;
  if (driving->after == AfterDrive::Cancel)
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  else
    driving->fallback = SetTimer(nullptr, 0, 5000, CancelLeftOpen);
}

}  // namespace

bool WhileModal(const std::function<void()>& open, const std::function<void(HWND)>& drive, AfterDrive after) {
  ModalDrive state{drive, after};
  driving = &state;
  // Has to be started before open, which returns only after the dialog has closed.
  const UINT_PTR timer = SetTimer(nullptr, 0, 1, DriveWhenThere);
  open();
  if (!state.found) KillTimer(nullptr, timer);
  // A tick after this would find the state gone, since it ends with this call.
  if (state.fallback != 0) KillTimer(nullptr, state.fallback);
  driving = nullptr;
  return state.found;
}

// Passes messages on without the dialog keyboard handling that PumpWaiting adds.
void PumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void EndModal(HWND window, int command) {
  // The same message a click on the button sends: its id, the click code and its handle. It is
  // posted, so the caller finishes before the window closes.
  PostMessageW(window, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), LPARAM(GetDlgItem(window, command)));
}

Pixels PrintClient(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  Pixels out;
  out.width = client.right;
  out.height = client.bottom;
  if (out.width <= 0 || out.height <= 0) return out;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = out.width;
  info.bmiHeader.biHeight = -out.height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  // GDI may collect drawing calls; they must be carried out before the bits are read directly.
  GdiFlush();
  const auto* from = static_cast<const uint32_t*>(bits);
  out.colours.assign(from, from + size_t(out.width) * size_t(out.height));
  // The top byte of a 32-bit pixel has no defined value, so it is cleared to let colours be
  // compared as 0xRRGGBB.
  for (uint32_t& colour : out.colours) colour &= 0xFFFFFF;
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  return out;
}

uint32_t SystemColour(int index) {
  const COLORREF c = GetSysColor(index);
  // Windows keeps red in the lowest byte; red and blue are swapped to match PrintClient. Red 10,
  // green 20, blue 30 goes from 0x1E140A to 0x0A141E.
  return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

std::ostream& operator<<(std::ostream& out, const RECT& rect) {
  return out << "{" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << "}";
}

std::string TextOf(HWND window) { return WindowTextUtf8(window); }
std::string ItemText(HWND dialog, int id) { return WindowTextUtf8(GetDlgItem(dialog, id)); }

SettingsRect FrameRectOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return SettingsRect{rect.left, rect.top, rect.right, rect.bottom};
}

int TextWidth(HWND window, const std::wstring& text) {
  HDC dc = GetDC(window);
  // A window that uses the system font returns null here; the selection then fails and the device
  // context keeps its default, which is that font.
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return size.cx;
}
