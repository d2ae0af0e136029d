#include "platform/ThreadStorage.h"

#include <pthread.h>

#include <cstdlib>

namespace quarvel {

ThreadStorage::ThreadStorage(Release release) : release_(release) {
  pthread_key_t key;
  if (pthread_key_create(&key, release) != 0) std::abort();  // out of keys: nothing else can work
  key_ = uintptr_t(key);
}

void* ThreadStorage::Get() const { return pthread_getspecific(pthread_key_t(key_)); }

void ThreadStorage::Set(void* value) { pthread_setspecific(pthread_key_t(key_), value); }

}  // namespace quarvel
