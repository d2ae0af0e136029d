#include "win32/Win32Prompts.h"

#include "win32/WinApi.h"
#include <shlobj.h>
#include <shobjidl.h>
#include <commdlg.h>

#include <cwchar>

#include "platform/LocalText.h"
#include "win32/DialogText.h"

namespace quarvel {

namespace {

UINT IconStyle(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information: return MB_ICONINFORMATION;
    case MessageIcon::Warning: return MB_ICONWARNING;
    case MessageIcon::Error: return MB_ICONERROR;
    case MessageIcon::Question: return MB_ICONQUESTION;
    case MessageIcon::None: break;
  }
  return 0;
}

UINT ButtonStyle(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::OkCancel: return MB_OKCANCEL;
    case MessageButtons::YesNo: return MB_YESNO;
    case MessageButtons::YesNoCancel: return MB_YESNOCANCEL;
    case MessageButtons::Ok: break;
  }
  return MB_OK;
}

// The picker of Windows Vista and later.
std::optional<std::optional<std::string>> PickWithFileDialog(HWND owner, const std::wstring& title,
                                                             const std::wstring& start) {
  IFileOpenDialog* dialog = nullptr;
  if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog)))) {
    return std::nullopt;
  }
  DWORD options = 0;
  dialog->GetOptions(&options);
  dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_NOCHANGEDIR);
  dialog->SetTitle(title.c_str());
  if (!start.empty()) {
    IShellItem* folder = nullptr;
    if (SUCCEEDED(SHCreateItemFromParsingName(start.c_str(), nullptr, IID_PPV_ARGS(&folder)))) {
      dialog->SetFolder(folder);
      folder->Release();
    }
  }
  std::optional<std::string> chosen;
  if (SUCCEEDED(dialog->Show(owner))) {
    IShellItem* item = nullptr;
    if (SUCCEEDED(dialog->GetResult(&item))) {
      wchar_t* path = nullptr;
      // A virtual folder has no file-system path: the choice gives an empty text.
      chosen = std::string();
      if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)) && path != nullptr) {
        chosen = Utf8FromWide(path);
        CoTaskMemFree(path);
      }
      item->Release();
    }
  }
  dialog->Release();
  return chosen;
}

// The folder browser of older systems: no root, no flags, no callback.
std::optional<std::string> PickWithFolderBrowser(HWND owner, const std::wstring& title) {
  BROWSEINFOW info{};
  info.hwndOwner = owner;
  info.lpszTitle = title.c_str();
  PIDLIST_ABSOLUTE item = SHBrowseForFolderW(&info);
  if (item == nullptr) return std::nullopt;
  wchar_t path[MAX_PATH + 1] = {};
  const bool hasPath = SHGetPathFromIDListW(item, path) != FALSE;
  CoTaskMemFree(item);
  return hasPath ? Utf8FromWide(path) : std::string();
}

}  // namespace

MessageAnswer Win32Prompts::ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon,
                                        MessageButtons buttons) {
  const std::wstring wideText = WideFromUtf8(text);
  const std::wstring wideCaption = WideFromUtf8(caption);
  // An empty caption leaves the system's default title.
  const int answer = MessageBoxW(GetActiveWindow(), wideText.c_str(), caption.empty() ? nullptr : wideCaption.c_str(),
                                 IconStyle(icon) | ButtonStyle(buttons));
  switch (answer) {
    case IDOK: return MessageAnswer::Ok;
    case IDYES: return MessageAnswer::Yes;
    case IDNO: return MessageAnswer::No;
    default: return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
  }
}

void Win32Prompts::Beep() { MessageBeep(MB_ICONASTERISK); }

std::optional<std::string> Win32Prompts::ChooseFolder(std::string_view title, std::string_view start) {
  HWND owner = GetActiveWindow();
  const std::wstring wideTitle = WideFromUtf8(title);
  if (auto chosen = PickWithFileDialog(owner, wideTitle, WideFromUtf8(start))) return *chosen;
  return PickWithFolderBrowser(owner, wideTitle);
}

std::optional<std::string> Win32Prompts::ChooseFile(std::string_view title, const FileFilter& filter,
                                                    std::string_view start) {
  // "Name (*.a;*.b)\0*.a;*.b\0\0": the system matches the patterns without regard to case.
  std::wstring patterns;
  for (const std::string& pattern : filter.patterns) patterns += (patterns.empty() ? L"" : L";") + WideFromUtf8(pattern);
  std::wstring filterText = WideFromUtf8(filter.name) + L" (" + patterns + L")";
  filterText.push_back(L'\0');
  filterText += patterns;
  filterText.push_back(L'\0');
  filterText.push_back(L'\0');
  const std::wstring wideTitle = WideFromUtf8(title), wideStart = WideFromUtf8(start);
  std::wstring file(32768, L'\0');
  OPENFILENAMEW open{};
  open.lStructSize = sizeof open;
  open.hwndOwner = GetActiveWindow();
  open.lpstrFilter = filterText.c_str();
  open.nFilterIndex = 1;
  open.lpstrFile = file.data();
  open.nMaxFile = DWORD(file.size());
  open.lpstrInitialDir = wideStart.empty() ? nullptr : wideStart.c_str();
  open.lpstrTitle = wideTitle.c_str();
  open.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (!GetOpenFileNameW(&open)) return std::nullopt;
  file.resize(wcslen(file.c_str()));
  return Utf8FromWide(file);
}

void ShowPanicBox(const char* caption, const char* text) {
  const std::wstring wideCaption = WideFromUtf8(caption != nullptr ? caption : "");
  const std::wstring wideText = WideFromLocal(text != nullptr ? text : "");
  MessageBoxW(nullptr, wideText.c_str(), wideCaption.c_str(), MB_ICONERROR | MB_OK | MB_TASKMODAL);
}

}  // namespace quarvel
