#include "platform/ThreadStorage.h"

#include <windows.h>

#include <cstdlib>

namespace quarvel {

namespace {

// What a slot holds: the value and who gives it back, so that one callback in the
// system's calling convention serves every slot.
struct Held {
  ThreadStorage::Release release;
  void* value;
};

void NTAPI ReleaseHeld(void* data) {
  auto* held = static_cast<Held*>(data);
  if (held == nullptr) return;
  if (held->value != nullptr) held->release(held->value);
  delete held;
}

}  // namespace

// Fiber-local slots: their callback runs for each thread as it ends.
ThreadStorage::ThreadStorage(Release release) : release_(release) {
  const DWORD index = FlsAlloc(&ReleaseHeld);
  if (index == FLS_OUT_OF_INDEXES) std::abort();  // out of slots: nothing else can work
  key_ = uintptr_t(index);
}

void* ThreadStorage::Get() const {
  const auto* held = static_cast<const Held*>(FlsGetValue(DWORD(key_)));
  return held != nullptr ? held->value : nullptr;
}

void ThreadStorage::Set(void* value) {
  auto* held = static_cast<Held*>(FlsGetValue(DWORD(key_)));
  if (held == nullptr) {
    held = new Held{release_, nullptr};
    FlsSetValue(DWORD(key_), held);
  }
  held->value = value;
}

}  // namespace quarvel
