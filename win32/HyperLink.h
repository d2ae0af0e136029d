#pragma once
// A static control taken over to show a link: underlined, in the link colours, a hand
// cursor and a tooltip over it, and the shell's "open" verb on its target when it is
// clicked or activated with Enter or Space.
#include <functional>
#include <string>

#include "app/LinkColours.h"
#include "win32/GdiObjects.h"

namespace quarvel {

// What opening a link does; the shell's "open" verb on the target (UTF-8) unless
// replaced. Returns the one it replaces. Tests put their own here, so that nothing opens.
using LinkOpener = std::function<void(HWND owner, const std::string& target)>;
LinkOpener SetLinkOpener(LinkOpener opener);

class CHyperLink {
public:
  CHyperLink() = default;
  ~CHyperLink();
  CHyperLink(const CHyperLink&) = delete;
  CHyperLink& operator=(const CHyperLink&) = delete;

  // The text handed to the shell and the text shown (UTF-8); set before Init.
  void SetTarget(std::string target) { target_ = std::move(target); }
  void SetLabel(std::string label) { label_ = std::move(label); }

  // Takes over `control`, a static control. False when it could not; the control then
  // stays a plain text.
  bool Attach(HWND control);
  // Shows the label underlined in the link colours, with a tooltip of the target, and
  // lets the control take clicks. The clickable area is the label's text until
  // SetClickArea.
  void Init();
  // Where the control reacts to the mouse, in its client coordinates.
  void SetClickArea(const RECT& area);

  // Opens the target and shows the link as visited.
  void Activate();

  HWND Window() const { return control_; }
  HWND Tooltip() const { return tooltip_; }
  const RECT& ClickArea() const { return clickArea_; }
  // The underlined font the label is drawn in.
  HFONT Font() const { return font_.Get(); }
  bool Visited() const { return visited_; }
  const std::string& Target() const { return target_; }
  // The colour the label is drawn in now (0x00RRGGBB).
  uint32_t TextColour() const { return visited_ ? colours_.visited : colours_.normal; }

private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                               DWORD_PTR self);
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void Paint(HDC dc);
  RECT LabelRect(HDC dc) const;
  UINT TextFormat() const;
  bool InClickArea(POINT point) const;
  void Detach();

  HWND control_ = nullptr;
  HWND tooltip_ = nullptr;
  std::string target_, label_;
  std::wstring wideLabel_;
  CFontHandle font_;
  LinkColours colours_;
  RECT clickArea_{};
  bool visited_ = false;
  bool pressed_ = false;
};

}  // namespace quarvel
