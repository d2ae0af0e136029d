#pragma once
// GDI objects that free themselves, and the fonts the dialogs make.
#include <utility>

#include "win32/WinApi.h"

namespace quarvel {

// Owns one GDI object (font, pen, bitmap, brush) and deletes it when it goes.
template <typename Handle>
class CGdiObject {
public:
  CGdiObject() = default;
  explicit CGdiObject(Handle handle) : handle_(handle) {}
  ~CGdiObject() { Reset(); }
  CGdiObject(CGdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  CGdiObject& operator=(CGdiObject&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.handle_, nullptr));
    return *this;
  }
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  void Reset(Handle handle = nullptr) {
    if (handle_ != nullptr) ::DeleteObject(handle_);
    handle_ = handle;
  }
  Handle Get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

private:
  Handle handle_ = nullptr;
};

using CFontHandle = CGdiObject<HFONT>;
using CPenHandle = CGdiObject<HPEN>;
using CBitmapHandle = CGdiObject<HBITMAP>;

// Selects an object into a device context for as long as it lives.
class CSelectObject {
public:
  CSelectObject(HDC dc, HGDIOBJ object) : dc_(dc), old_(object != nullptr ? SelectObject(dc, object) : nullptr) {}
  ~CSelectObject() {
    if (old_ != nullptr) SelectObject(dc_, old_);
  }
  CSelectObject(const CSelectObject&) = delete;
  CSelectObject& operator=(const CSelectObject&) = delete;

private:
  HDC dc_;
  HGDIOBJ old_;
};

// The screen's pixels per logical inch, vertically, measured through a memory device
// context that is released again.
int ScreenPixelsPerInchY();

// A font of `points` at the screen's resolution (a height of -points x pixels per inch
// / 72, rounded), of `weight` and `pitchAndFamily`, no face name, every other attribute
// zero: the system picks the face of the family.
HFONT CreateFamilyFont(int points, int weight, BYTE pitchAndFamily);

}  // namespace quarvel
