#include "platform/ThreadSlot.h"

#include <pthread.h>

#include <cstdlib>

namespace quarvel {

ThreadSlot::ThreadSlot(Release release) : release_(release) {
  pthread_key_t key;
  // Without a key nothing of a thread can be kept: the program cannot go on.
  if (pthread_key_create(&key, release) != 0) std::abort();
  key_ = static_cast<unsigned long>(key);
}

void* ThreadSlot::Get() const { return pthread_getspecific(static_cast<pthread_key_t>(key_)); }

void ThreadSlot::Set(void* object) { pthread_setspecific(static_cast<pthread_key_t>(key_), object); }

}  // namespace quarvel
