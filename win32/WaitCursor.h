#pragma once
// The wait cursor for as long as it lives; the previous cursor comes back after, on every
// way out.
#include "win32/WinApi.h"

namespace quarvel {

class CWaitCursor {
public:
  CWaitCursor() : previous_(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
  ~CWaitCursor() { SetCursor(previous_); }
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
  HCURSOR previous_;
};

}  // namespace quarvel
