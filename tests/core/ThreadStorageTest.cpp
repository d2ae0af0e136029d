// Per-thread values are given back as their threads end, and threads that decode and check
// objects end cleanly (MinGW-w64 crashed at the end of such threads while the buffers were
// thread_local objects with destructors).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "kit/SampleFolder.h"
#include "objfile/Verify.h"
#include "platform/ThreadStorage.h"

using namespace quarvel;

namespace {

std::atomic<int> gReleased{0};

TEST(ThreadStorage, EachThreadsValueIsGivenBackAsItEnds) {
  static ThreadStorage storage([](void* value) {
    delete static_cast<int*>(value);
    ++gReleased;
  });
  gReleased = 0;
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([i] {
      EXPECT_EQ(storage.Get(), nullptr) << "a new thread starts without a value";
      storage.Set(new int(i));
      EXPECT_EQ(*static_cast<int*>(storage.Get()), i);
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(gReleased, 8);
  EXPECT_EQ(storage.Get(), nullptr) << "the values were the other threads' own";
}

TEST(ThreadStorage, ThreadsThatCheckObjectsEndCleanly) {
  const std::vector<SampleItem> items = BuildSampleFolder();
  for (int round = 0; round < 4; ++round) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
      threads.emplace_back([&items] {
        for (const SampleItem& item : items) {
          if (item.expected.kind != SampleKind::ObjectFile) continue;
          ObjectEntry entry{};
          EXPECT_EQ(VerifyObjectBytes(item.bytes, entry, VerifyOptions{}), item.expected.listed);
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
  }
}

}  // namespace
