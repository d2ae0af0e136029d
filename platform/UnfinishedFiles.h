#pragma once
// The files that NewFile has open and not finished, kept where a signal handler (POSIX)
// or a console control handler (Windows) can reach them without taking a lock or
// allocating: a fixed table of slots, each free, being filled, or holding one file.
#include <atomic>
#include <cstdint>
#include <string>

namespace quarvel::unfinished {

constexpr int kSlotCount = 64;
constexpr size_t kSlotPathSize = 4096;

enum SlotState : int { Free = 0, Busy = 1, Holding = 2 };

struct Slot {
  std::atomic<int> state{Free};
  intptr_t handle = -1;
  char path[kSlotPathSize] = {};
};

extern Slot g_slots[kSlotCount];

// Records an unfinished file; the slot's index, or -1 when the table is full or the path
// does not fit (the file is then not removed when the process is stopped).
int Claim(intptr_t handle, const std::string& path);
// The file is finished, given its name or removed: its slot is free again.
void Release(int slot);

// "<target>.<8 random hex digits>.part", another random part at every call.
std::string BesideName(const char* target);

}  // namespace quarvel::unfinished
