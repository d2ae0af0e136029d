#include "cli/ProgressLine.h"

#include <algorithm>
#include <cstdio>

#include "platform/Terminal.h"

namespace quarvel {

ProgressLine::ProgressLine(bool toStderr) : enabled_(toStderr && IsStandardErrorTerminal()), start_(Clock::now()) {}

ProgressLine::~ProgressLine() {
  if (width_ == 0) return;
  std::fprintf(stderr, "\r%*s\r", int(width_), "");
  std::fflush(stderr);
}

void ProgressLine::Update(size_t checked, size_t total) {
  if (!enabled_) return;
  const auto now = Clock::now();
  if (now - start_ < std::chrono::milliseconds(500)) return;
  if (width_ != 0 && now - last_ < std::chrono::milliseconds(100)) return;
  last_ = now;
  const int written = std::fprintf(stderr, "\rchecked %zu of %zu files", checked, total);
  if (written > 0) width_ = std::max(width_, size_t(written));
  std::fflush(stderr);
}

}  // namespace quarvel
