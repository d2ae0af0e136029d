#pragma once
// Storage of one thread that is freed when that thread ends: each thread that asks for
// the object of a slot gets its own, made on first use.
//
// No thread_local object with a destructor is used for this: with the MinGW-w64 runtime
// such a destructor may run after the object's storage has been given back, and a thread
// that ends then frees memory that is in use elsewhere. The slot keeps only a pointer,
// and the system frees the object when the thread ends (fiber-local storage on Windows,
// a pthread key elsewhere).
namespace quarvel {

class ThreadSlot {
public:
  using Release = void (*)(void* object);
  // A slot whose objects are freed by `release`. Made once and never destroyed (a
  // function-local static).
  explicit ThreadSlot(Release release);
  ThreadSlot(const ThreadSlot&) = delete;
  ThreadSlot& operator=(const ThreadSlot&) = delete;

  // The calling thread's object, or null before it has set one.
  void* Get() const;
  // Sets the calling thread's object, which the slot frees when the thread ends.
  void Set(void* object);

private:
  Release release_;
  unsigned long key_ = 0;
};

// The calling thread's T, made with new on first use and deleted when the thread ends.
template <class T>
T& ThreadObject() {
  static ThreadSlot slot([](void* object) { delete static_cast<T*>(object); });
  auto* object = static_cast<T*>(slot.Get());
  if (object == nullptr) {
    object = new T();
    slot.Set(object);
  }
  return *object;
}

}  // namespace quarvel
