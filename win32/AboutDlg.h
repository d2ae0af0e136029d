#pragma once
// The About box (dialog 203): the program's version, the credits, the maker's two links
// and the disclaimer about the game, pulsing in red.
#include <cstdint>
#include <string>

#include "app/AboutTexts.h"
#include "win32/DialogBase.h"
#include "win32/HyperLink.h"

namespace quarvel {

class CAboutDlg final : public CDialogBase {
public:
  CAboutDlg() = default;
  ~CAboutDlg() override;

  // Runs the box modally over `owner`, centred over it.
  void Run(HWND owner);

  CHyperLink& MailLink() { return mailLink_; }
  CHyperLink& WebLink() { return webLink_; }
  // The disclaimer's red level, changed on every paint of it, and its step.
  int32_t RedLevel() const { return redLevel_; }
  int32_t RedStep() const { return step_; }
  // Whether the pulse's timer runs.
  bool Pulsing() const { return timer_ != 0; }

private:
  std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnInit();
  void StopPulse();
  // One paint of the disclaimer into `target`: the next red level, through a memory
  // surface of the control's client size.
  void PaintDisclaimer(HDC target);

  static void CALLBACK OnPulse(HWND, UINT, UINT_PTR timer, DWORD);
  static LRESULT CALLBACK DisclaimerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                         DWORD_PTR self);

  int32_t redLevel_ = kAboutFirstRedLevel;
  int32_t step_ = kAboutFirstRedStep;
  UINT_PTR timer_ = 0;
  CHyperLink mailLink_;
  CHyperLink webLink_;
  HWND disclaimer_ = nullptr;
  std::wstring disclaimerText_;
};

}  // namespace quarvel
