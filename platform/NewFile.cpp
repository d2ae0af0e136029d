// What NewFile does alike on every system: the names of new files beside their target,
// and the table of unfinished files.
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>

#include "platform/NewFile.h"
#include "platform/UnfinishedFiles.h"

namespace quarvel::unfinished {

Slot g_slots[kSlotCount];

int Claim(intptr_t handle, const std::string& path) {
  if (path.size() >= kSlotPathSize) return -1;
  for (int i = 0; i < kSlotCount; ++i) {
    int expected = Free;
    if (!g_slots[i].state.compare_exchange_strong(expected, Busy)) continue;
    g_slots[i].handle = handle;
    std::memcpy(g_slots[i].path, path.c_str(), path.size() + 1);
    g_slots[i].state.store(Holding);
    return i;
  }
  return -1;
}

void Release(int slot) {
  if (slot < 0 || slot >= kSlotCount) return;
  g_slots[slot].state.store(Busy);
  g_slots[slot].handle = -1;
  g_slots[slot].path[0] = 0;
  g_slots[slot].state.store(Free);
}

std::string BesideName(const char* target) {
  static std::mutex guard;
  static std::mt19937_64 generator = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device()};
    return std::mt19937_64(seed);
  }();
  uint32_t part;
  {
    std::lock_guard<std::mutex> hold(guard);
    part = uint32_t(generator());
  }
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, ".%08x.part", unsigned(part));
  return std::string(target) + suffix;
}

}  // namespace quarvel::unfinished

namespace quarvel {

bool NewFile::CreateBeside(const char* target, NewFileCare care) {
  if (target == nullptr || *target == 0) return Create(target, care);
  // A random part of 32 bits is taken by chance almost never; a few tries are plenty.
  for (int tries = 0; tries < 16; ++tries) {
    if (Create(unfinished::BesideName(target).c_str(), care)) return true;
    if (!NameWasTaken()) return false;
  }
  return false;
}

void NewFile::Forget() {
  unfinished::Release(slot_);
  slot_ = -1;
  handle_ = -1;
  path_.clear();
}

}  // namespace quarvel
