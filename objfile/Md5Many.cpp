// Several MD5 messages at once: a scheduler that keeps the lanes of a vector kernel
// busy, and the choice of the kernel from what the processor has.
#include <algorithm>
#include <array>
#include <atomic>
#include <numeric>
#include <vector>

#include "objfile/Md5.h"
#include "objfile/Md5Blocks.h"

namespace quarvel {

namespace {

// Width lanes per register, two registers: the kernel runs the first one or both.
template <size_t Width>
using LaneKernel = void (*)(Md5LaneState<2 * Width>&, size_t groups, const uint8_t* const[], size_t blocks);

// One lane's message: its whole blocks straight from the message, then its last one or
// two blocks (the final bytes, the padding and the length) from `tail`.
struct Lane {
  bool busy = false;
  bool inTail = false;
  size_t message = 0;
  const uint8_t* at = nullptr;  // the next block
  size_t blocks = 0;            // blocks left from `at`
  uint8_t tail[128];
};

template <size_t Width>
class LaneScheduler {
public:
  static constexpr size_t kLanes = 2 * Width;

  LaneScheduler(LaneKernel<Width> kernel, std::span<const std::span<const uint8_t>> messages,
                std::span<Md5Digest> digests)
      : kernel_(kernel), messages_(messages), digests_(digests), order_(messages.size()) {
    // Longest first: the short ones at the end then fill the lanes that free up, and
    // the lanes run dry at nearly the same time.
    std::iota(order_.begin(), order_.end(), size_t(0));
    std::stable_sort(order_.begin(), order_.end(),
                     [&](size_t x, size_t y) { return messages_[x].size() > messages_[y].size(); });
  }

  void Run() {
    for (size_t j = 0; j < kLanes; ++j) StartNext(j);
    for (;;) {
      // Lanes are refilled at once, so fewer busy lanes than kLanes means that no
      // message is left: from here on the lanes only empty.
      size_t busy = 0;
      for (const Lane& lane : lanes_) busy += lane.busy ? 1 : 0;
      if (busy == 0) return;
      // The last message alone goes faster one block at a time than in a lane.
      if (busy == 1) {
        for (size_t j = 0; j < kLanes; ++j)
          if (lanes_[j].busy) FinishAlone(j);
        return;
      }
      // One register of lanes costs less than two: move the rest into it when they fit.
      const size_t groups = busy <= Width ? 1 : 2;
      if (groups == 1) Compact();

      // Run every lane as far as the busy one nearest to the end of its blocks.
      const size_t used = groups * Width;
      size_t some = 0, step = SIZE_MAX;
      for (size_t j = 0; j < used; ++j) {
        if (!lanes_[j].busy) continue;
        some = j;
        step = std::min(step, lanes_[j].blocks);
      }
      const uint8_t* at[kLanes];
      for (size_t j = 0; j < used; ++j) at[j] = lanes_[j].busy ? lanes_[j].at : lanes_[some].at;  // idle: any bytes
      kernel_(state_, groups, at, step);

      for (size_t j = 0; j < used; ++j) {
        Lane& lane = lanes_[j];
        if (!lane.busy) continue;
        lane.at += 64 * step;
        lane.blocks -= step;
        if (lane.blocks > 0) continue;
        if (!lane.inTail) {
          StartTail(j);
        } else {
          digests_[lane.message] = Md5DigestOf(Column(j).data());
          StartNext(j);
        }
      }
    }
  }

private:
  std::array<uint32_t, 4> Column(size_t j) const {
    return {state_.word[0][j], state_.word[1][j], state_.word[2][j], state_.word[3][j]};
  }

  void StartNext(size_t j) {
    Lane& lane = lanes_[j];
    lane.busy = next_ < order_.size();
    if (!lane.busy) return;
    lane.message = order_[next_++];
    lane.inTail = false;
    lane.at = messages_[lane.message].data();
    lane.blocks = messages_[lane.message].size() / 64;
    for (size_t w = 0; w < 4; ++w) state_.word[w][j] = kMd5Start[w];
    if (lane.blocks == 0) StartTail(j);
  }

  void StartTail(size_t j) {
    Lane& lane = lanes_[j];
    const std::span<const uint8_t> message = messages_[lane.message];
    const size_t whole = message.size() / 64 * 64;
    lane.inTail = true;
    lane.at = lane.tail;
    lane.blocks = Md5FinalBlocks(message.data() + whole, message.size() - whole, message.size(), lane.tail);
  }

  // Moves the busy lanes of the second register into the free lanes of the first.
  void Compact() {
    size_t free = 0;
    for (size_t j = Width; j < kLanes; ++j) {
      if (!lanes_[j].busy) continue;
      while (lanes_[free].busy) ++free;
      Lane& from = lanes_[j];
      Lane& to = lanes_[free];
      to = from;
      if (from.inTail) to.at = to.tail + (from.at - from.tail);
      for (size_t w = 0; w < 4; ++w) state_.word[w][free] = state_.word[w][j];
      from.busy = false;
    }
  }

  void FinishAlone(size_t j) {
    Lane& lane = lanes_[j];
    std::array<uint32_t, 4> words = Column(j);
    Md5BlocksScalar(words.data(), lane.at, lane.blocks);
    if (!lane.inTail) {
      StartTail(j);
      Md5BlocksScalar(words.data(), lane.at, lane.blocks);
    }
    digests_[lane.message] = Md5DigestOf(words.data());
    lane.busy = false;
  }

  const LaneKernel<Width> kernel_;
  const std::span<const std::span<const uint8_t>> messages_;
  const std::span<Md5Digest> digests_;
  std::vector<size_t> order_;  // message indexes, longest first
  size_t next_ = 0;            // in order_
  Lane lanes_[kLanes];
  Md5LaneState<kLanes> state_;
};

template <size_t Width>
void HashInLanes(LaneKernel<Width> kernel, std::span<const std::span<const uint8_t>> messages,
                 std::span<Md5Digest> digests) {
  LaneScheduler<Width>(kernel, messages, digests).Run();
}

// The forced path plus one; 0 when none is forced.
std::atomic<int> gForcedPath{0};

bool Avx2Available() {
#if QUARVEL_MD5_LANES
  static const bool available = Md5Avx2Supported();
  return available;
#else
  return false;
#endif
}

bool Avx512Available() {
#if QUARVEL_MD5_LANES
  static const bool available = Md5Avx512Supported();
  return available;
#else
  return false;
#endif
}

}  // namespace

bool Md5PathAvailable(Md5Path path) {
  switch (path) {
    case Md5Path::Scalar: return true;
    case Md5Path::Sse2: return QUARVEL_MD5_LANES != 0;
    case Md5Path::Avx2: return Avx2Available();
    case Md5Path::Avx512: return Avx512Available();
  }
  return false;
}

Md5Path BestMd5Path() {
  if (Md5PathAvailable(Md5Path::Avx512)) return Md5Path::Avx512;
  if (Md5PathAvailable(Md5Path::Avx2)) return Md5Path::Avx2;
  if (Md5PathAvailable(Md5Path::Sse2)) return Md5Path::Sse2;
  return Md5Path::Scalar;
}

void ForceMd5Path(std::optional<Md5Path> path) { gForcedPath.store(path ? int(*path) + 1 : 0); }

Md5Path DefaultMd5Path() {
  const int forced = gForcedPath.load(std::memory_order_relaxed);
  return forced > 0 ? Md5Path(forced - 1) : BestMd5Path();
}

size_t Md5PathLanes(Md5Path path) {
  switch (path) {
    case Md5Path::Scalar: return 1;
    case Md5Path::Sse2: return 8;
    case Md5Path::Avx2: return 16;
    case Md5Path::Avx512: return 32;
  }
  return 1;
}

const char* Md5PathName(Md5Path path) {
  switch (path) {
    case Md5Path::Scalar: return "scalar";
    case Md5Path::Sse2: return "sse2";
    case Md5Path::Avx2: return "avx2";
    case Md5Path::Avx512: return "avx512";
  }
  return "";
}

void Md5Many(std::span<const std::span<const uint8_t>> messages, std::span<Md5Digest> digests) {
  Md5Many(messages, digests, DefaultMd5Path());
}

void Md5Many(std::span<const std::span<const uint8_t>> messages, std::span<Md5Digest> digests, Md5Path path) {
  const size_t count = std::min(messages.size(), digests.size());
  messages = messages.first(count);
  digests = digests.first(count);
  if (path == Md5Path::Avx512 && !Md5PathAvailable(Md5Path::Avx512)) path = Md5Path::Avx2;
  if (path == Md5Path::Avx2 && !Md5PathAvailable(Md5Path::Avx2)) path = Md5Path::Sse2;
  if (path == Md5Path::Sse2 && !Md5PathAvailable(Md5Path::Sse2)) path = Md5Path::Scalar;
  if (count <= 1) path = Md5Path::Scalar;  // nothing to put side by side
#if QUARVEL_MD5_LANES
  if (path == Md5Path::Avx512) return HashInLanes<16>(Md5BlocksAvx512, messages, digests);
  if (path == Md5Path::Avx2) return HashInLanes<8>(Md5BlocksAvx2, messages, digests);
  if (path == Md5Path::Sse2) return HashInLanes<4>(Md5BlocksSse2, messages, digests);
#endif
  for (size_t i = 0; i < count; ++i) digests[i] = Md5Of(messages[i].data(), messages[i].size());
}

}  // namespace quarvel
