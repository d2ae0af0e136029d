#include "win32/AboutDlg.h"

#include <map>

#include "res/win32/DialogIds.h"
#include "win32/DialogPlacement.h"
#include "win32/DialogText.h"
#include "win32/MemorySurface.h"

namespace quarvel {

namespace {

constexpr UINT_PTR kDisclaimerSubclassId = 1;

// The boxes whose pulse runs, by their thread timer: a thread timer has no window that
// could say whose it is.
std::map<UINT_PTR, CAboutDlg*>& PulsingBoxes() {
  static std::map<UINT_PTR, CAboutDlg*> boxes;
  return boxes;
}

}  // namespace

CAboutDlg::~CAboutDlg() { StopPulse(); }

void CAboutDlg::Run(HWND owner) { RunModal(owner, IDD_ABOUTBOX); }

std::optional<LRESULT> CAboutDlg::OnMessage(UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      OnInit();
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL) return std::nullopt;
      End(LOWORD(wParam));
      return 0;
    case WM_DESTROY:
      StopPulse();
      return std::nullopt;
  }
  return std::nullopt;
}

void CAboutDlg::OnInit() {
  CenterWindow(Window(), GetWindow(Window(), GW_OWNER));

  struct Link {
    CHyperLink& link;
    int id;
    const char* target;
    const char* label;
  };
  for (const Link& l : {Link{mailLink_, IDC_ABOUT_MAIL_LINK, kAboutMailTarget, kAboutMailLabel},
                        Link{webLink_, IDC_ABOUT_WEB_LINK, kAboutWebTarget, kAboutWebLabel}}) {
    l.link.SetTarget(l.target);
    l.link.SetLabel(l.label);
    if (l.link.Attach(Item(l.id))) l.link.Init();
    // Anywhere in the control, also beside the text.
    RECT whole{};
    GetClientRect(Item(l.id), &whole);
    l.link.SetClickArea(whole);
  }

  disclaimer_ = Item(IDC_ABOUT_WARNING);
  disclaimerText_ = WideFromUtf8(AboutDisclaimerText());
  if (disclaimer_ != nullptr) {
    SetWindowTextW(disclaimer_, disclaimerText_.c_str());
    SetWindowSubclass(disclaimer_, DisclaimerProc, kDisclaimerSubclassId, reinterpret_cast<DWORD_PTR>(this));
  }

  SetWindowTextUtf8(Item(IDC_ABOUT_VERSION), AboutVersionText());
  SetWindowTextW(Window(), L"Quarvel");

  timer_ = SetTimer(nullptr, 0, kAboutPulseMilliseconds, OnPulse);
  if (timer_ != 0) PulsingBoxes()[timer_] = this;
}

void CAboutDlg::StopPulse() {
  if (timer_ == 0) return;
  KillTimer(nullptr, timer_);
  PulsingBoxes().erase(timer_);
  timer_ = 0;
}

void CALLBACK CAboutDlg::OnPulse(HWND, UINT, UINT_PTR timer, DWORD) {
  const auto found = PulsingBoxes().find(timer);
  if (found == PulsingBoxes().end()) return;
  HWND disclaimer = found->second->disclaimer_;
  if (disclaimer == nullptr) return;
  InvalidateRect(disclaimer, nullptr, FALSE);
  UpdateWindow(disclaimer);
}

void CAboutDlg::PaintDisclaimer(HDC target) {
  AdvanceRedLevel(redLevel_, step_);
  RECT client{};
  GetClientRect(disclaimer_, &client);
  CMemorySurface surface(target, client);
  HDC dc = surface.Dc();
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  SetTextColor(dc, RGB(redLevel_, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  RECT text = client;
  // The system centres vertically only single lines: the wrapped text starts at the top.
  DrawTextW(dc, disclaimerText_.c_str(), int(disclaimerText_.size()), &text,
            DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, old);
  surface.CopyToTarget();
}

LRESULT CALLBACK CAboutDlg::DisclaimerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                           DWORD_PTR self) {
  auto* box = reinterpret_cast<CAboutDlg*>(self);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      if (dc != nullptr) box->PaintDisclaimer(dc);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_PRINTCLIENT:
      box->PaintDisclaimer(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint covers the whole control
    case WM_NCDESTROY:
      RemoveWindowSubclass(window, DisclaimerProc, kDisclaimerSubclassId);
      box->disclaimer_ = nullptr;
      break;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace quarvel
