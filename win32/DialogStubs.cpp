// Stand-ins for the dialogs of the row commands and the About box, until the real ones
// join the front end: a modal box over the owner with the dialog's name, the object's
// file, OK and Cancel. The build leaves this file out once win32/ImageViewDlg.cpp exists.
#include "win32/Dialogs.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/FolderSearch.h"
#include "win32/Win32Text.h"

namespace quarvel {

namespace {

// A dialog template in memory: the caption, a line of text, OK and Cancel.
std::vector<WORD> StandInTemplate(const std::wstring& caption, const std::wstring& text) {
  std::vector<WORD> words;
  const auto put = [&words](const void* data, size_t bytes) {
    const auto* from = static_cast<const WORD*>(data);
    words.insert(words.end(), from, from + bytes / sizeof(WORD));
  };
  const auto putText = [&words](const std::wstring& value) {
    words.insert(words.end(), value.begin(), value.end());
    words.push_back(0);
  };
  const auto align = [&words] {
    if (words.size() % 2 != 0) words.push_back(0);
  };
  DLGTEMPLATE head{};
  head.style = DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  head.cdit = 3;
  head.cx = 220;
  head.cy = 62;
  put(&head, sizeof head);
  words.push_back(0);  // no menu
  words.push_back(0);  // the dialog class
  putText(caption);
  words.push_back(8);
  putText(L"MS Shell Dlg");
  struct Item {
    DWORD style;
    short x, y, cx, cy;
    WORD id;
    WORD kind;  // 0x0080 button, 0x0082 static
    std::wstring text;
  };
  const Item items[] = {
      {SS_LEFT | SS_NOPREFIX, 7, 7, 206, 24, 0xFFFF, 0x0082, text},
      {BS_DEFPUSHBUTTON | WS_TABSTOP, 109, 41, 50, 14, IDOK, 0x0080, L"OK"},
      {BS_PUSHBUTTON | WS_TABSTOP, 163, 41, 50, 14, IDCANCEL, 0x0080, L"Cancel"},
  };
  for (const Item& item : items) {
    align();
    DLGITEMTEMPLATE entry{};
    entry.style = item.style | WS_CHILD | WS_VISIBLE;
    entry.x = item.x;
    entry.y = item.y;
    entry.cx = item.cx;
    entry.cy = item.cy;
    entry.id = item.id;
    put(&entry, sizeof entry);
    words.push_back(0xFFFF);
    words.push_back(item.kind);
    putText(item.text);
    words.push_back(0);  // no creation data
  }
  return words;
}

INT_PTR CALLBACK StandInProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

INT_PTR RunStandIn(HWND owner, const wchar_t* name, const ObjectEntry* entry) {
  std::wstring text = std::wstring(name) + L" (stand-in)";
  if (entry != nullptr) text += L"\n" + WideFromLocal(FileNamePart(entry->path));
  std::vector<WORD> dialog = StandInTemplate(name, text);
  return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<DLGTEMPLATE*>(dialog.data()), owner,
                                 &StandInProc, 0);
}

}  // namespace

void RunImageViewer(HWND owner, const ObjectEntry& entry, UserPrompts&) { RunStandIn(owner, L"Image viewer", &entry); }

void RunPropertiesDialog(HWND owner, const ObjectEntry& entry) { RunStandIn(owner, L"Properties", &entry); }

bool RunCloneDialog(HWND owner, const ObjectEntry& entry, UserPrompts&) {
  return RunStandIn(owner, L"Clone", &entry) == IDOK;
}

void RunAboutBox(HWND owner) { RunStandIn(owner, L"About Quarvel", nullptr); }

}  // namespace quarvel
