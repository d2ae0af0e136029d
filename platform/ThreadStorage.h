#pragma once
// A value of the calling thread's own that a function of the caller's gives back when the
// thread ends: per-thread buffers without C++ thread_local objects that have destructors.
// (MinGW-w64 frees the storage of such objects before it runs their destructors, so each
// thread that ends crashes in them; the system's own per-thread slots have no such fault.)
#include <cstdint>

namespace quarvel {

class ThreadStorage {
public:
  using Release = void (*)(void* value);

  // One slot for every thread; `release` is called on a thread's value (when not null) as
  // the thread ends. Meant to live as long as the process (a static): the slot is never
  // given back, since a thread may still end after the statics are gone.
  explicit ThreadStorage(Release release);

  // The calling thread's value; null until it Sets one.
  void* Get() const;
  void Set(void* value);

private:
  uintptr_t key_ = 0;
  [[maybe_unused]] Release release_;  // kept with each value on Windows; the key has it elsewhere
};

// The calling thread's own T (one slot for each type), made on first use and deleted as
// the thread ends. A type of the caller's own keeps two callers from sharing one.
template <class T>
T& ThreadOwned() {
  static ThreadStorage storage([](void* value) { delete static_cast<T*>(value); });
  auto* value = static_cast<T*>(storage.Get());
  if (value == nullptr) {
    value = new T();
    storage.Set(value);
  }
  return *value;
}

}  // namespace quarvel
