#include "DialogTestSupport.h"

#include <cwchar>

#include "kit/ObjectFileBuilder.h"
#include "win32/DialogText.h"

using namespace quarvel;

namespace fs = std::filesystem;

OwnerWindow::OwnerWindow(RECT place) {
  window_ = CreateWindowExW(0, L"STATIC", L"Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, place.left, place.top,
                            place.right - place.left, place.bottom - place.top, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  PumpMessages();
}

OwnerWindow::~OwnerWindow() {
  if (window_ != nullptr) DestroyWindow(window_);
  PumpMessages();
}

ObjectEntry CheckedEntry(const fs::path& file) {
  ObjectEntry entry{};
  EXPECT_EQ(VerifyObjectPath(file.string().c_str(), entry, VerifyOptions{}), VerifyOutcome::Listed) << file;
  return entry;
}

