#include "win32/PropertiesDlg.h"

#include "res/win32/DialogIds.h"
#include "win32/ContentFit.h"
#include "win32/DialogPlacement.h"
#include "win32/DialogText.h"

namespace quarvel {

void CPropertiesDlg::Run(HWND owner) { RunModal(owner, IDD_OBJECT_PROPERTIES); }

std::optional<LRESULT> CPropertiesDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OnInit();
      return FALSE;  // the focus is set, with nothing selected
    case WM_COMMAND:
      if (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL) return std::nullopt;
      ClosePropertiesAt(WindowRectOf(Window()));
      End(LOWORD(wParam));
      return 0;
    case WM_SIZE:
      resize_.OnSize(wParam);
      ShowPath();  // the path's room changed
      InvalidateRect(Window(), nullptr, TRUE);
      return 0;
    case WM_GETMINMAXINFO:
      resize_.OnGetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam));
      return 0;
  }
  return std::nullopt;
}

void CPropertiesDlg::OnInit() {
  resize_.Init(Window(),
               {
                   {IDC_PROPERTIES_FILE_NAME, Follow::Stretches, Follow::Stays},
                   {IDC_PROPERTIES_FILE_SIZE, Follow::Stretches, Follow::Stays},
                   {IDC_PROPERTIES_CREATED, Follow::Stretches, Follow::Stays},
                   {IDC_PROPERTIES_MODIFIED, Follow::Stretches, Follow::Stays},
                   {IDC_PROPERTIES_CRC, Follow::Stretches, Follow::Stays},
                   {IDC_PROPERTIES_IMAGE_COUNT, Follow::Moves, Follow::Stays},
                   {IDC_PROPERTIES_IMAGE_COUNT_LABEL, Follow::Moves, Follow::Stays},
                   {IDC_PROPERTIES_STRING_TABLE, Follow::Stretches, Follow::Stretches},
               },
               true);
  // Bold, 9 points, the family of constant stroke width.
  valueFont_.Reset(CreateFamilyFont(9, FW_BOLD, FF_MODERN | DEFAULT_PITCH));
  view_ = MakePropertiesView(entry_);

  SendMessageW(Item(IDC_PROPERTIES_FILE_NAME), WM_SETFONT, WPARAM(valueFont_.Get()), TRUE);
  ShowPath();
  struct Value {
    int id;
    const std::string& text;
  };
  const Value values[] = {
      {IDC_PROPERTIES_FILE_SIZE, view_.fileSize},     {IDC_PROPERTIES_CREATED, view_.created},
      {IDC_PROPERTIES_MODIFIED, view_.modified},      {IDC_PROPERTIES_CRC, view_.checksum},
      {IDC_PROPERTIES_IMAGE_COUNT, view_.imageCount},
  };
  for (const Value& value : values) {
    SendMessageW(Item(value.id), WM_SETFONT, WPARAM(valueFont_.Get()), TRUE);
    SetWindowTextUtf8(Item(value.id), value.text);
  }
  HWND strings = Item(IDC_PROPERTIES_STRING_TABLE);
  SendMessageW(strings, WM_SETFONT, WPARAM(valueFont_.Get()), TRUE);
  SetWindowTextW(strings, WithControlLineEnds(WideFromUtf8(view_.stringText)).c_str());
  // The template's size is the least; it opens larger where that shows a value whole:
  // first across for the path and the one-line values (the image count's box keeps its
  // width), then down for the text, which wraps at the width it then has. A remembered
  // rectangle is used as it stands.
  GrowWindowBy(Window(), {Shortfall({TextFitAcross(Item(IDC_PROPERTIES_FILE_NAME), WideFromUtf8(view_.path),
                                                   valueFont_.Get()),
                                     EditFitAcross(Item(IDC_PROPERTIES_FILE_SIZE)),
                                     EditFitAcross(Item(IDC_PROPERTIES_CREATED)),
                                     EditFitAcross(Item(IDC_PROPERTIES_MODIFIED)),
                                     EditFitAcross(Item(IDC_PROPERTIES_CRC))}),
                          0});
  GrowWindowBy(Window(), {0, Shortfall({WrappedTextFitDown(strings)})});
  RestoreWindowRect(Window(), PropertiesStoredRect());
  // On the first value, without the selection the dialog would give it: nothing here is
  // to be typed over.
  SetFocus(Item(IDC_PROPERTIES_FILE_SIZE));
  SendMessageW(Item(IDC_PROPERTIES_FILE_SIZE), EM_SETSEL, 0, 0);
}

void CPropertiesDlg::ShowPath() {
  if (valueFont_) ShowShortenedPath(Item(IDC_PROPERTIES_FILE_NAME), view_.path, valueFont_.Get());
}

}  // namespace quarvel
