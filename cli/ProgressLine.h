#pragma once
// "checked N of M files" on stderr while a scan runs, only when stderr is a terminal:
// first after half a second, then at most every tenth of a second; wiped at the end.
#include <chrono>
#include <cstddef>

namespace quarvel {

class ProgressLine {
public:
  // `toStderr`: the scan's messages go to the process's stderr.
  explicit ProgressLine(bool toStderr);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  void Update(size_t checked, size_t total);

private:
  using Clock = std::chrono::steady_clock;
  bool enabled_;
  Clock::time_point start_;
  Clock::time_point last_{};
  size_t width_ = 0;
};

}  // namespace quarvel
