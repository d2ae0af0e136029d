#include "platform/ThreadSlot.h"

#include <windows.h>

#include <cstdlib>

namespace quarvel {

namespace {

// What a thread's slot holds: its object and the slot's way of freeing it.
struct Held {
  void* object;
  ThreadSlot::Release release;
};

void NTAPI ReleaseHeld(void* value) {
  auto* held = static_cast<Held*>(value);
  if (held == nullptr) return;
  held->release(held->object);
  delete held;
}

}  // namespace

ThreadSlot::ThreadSlot(Release release) : release_(release) {
  const DWORD key = FlsAlloc(&ReleaseHeld);
  // Without a slot nothing of a thread can be kept: the program cannot go on.
  if (key == FLS_OUT_OF_INDEXES) std::abort();
  key_ = key;
}

void* ThreadSlot::Get() const {
  const auto* held = static_cast<const Held*>(FlsGetValue(DWORD(key_)));
  return held != nullptr ? held->object : nullptr;
}

void ThreadSlot::Set(void* object) {
  auto* held = static_cast<Held*>(FlsGetValue(DWORD(key_)));
  if (held == nullptr) {
    held = new Held{object, release_};
    FlsSetValue(DWORD(key_), held);
  } else {
    held->object = object;
  }
}

}  // namespace quarvel
