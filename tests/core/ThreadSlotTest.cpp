// A thread's own storage is its own, and is freed when the thread ends, safely however
// many threads come and go (checking threads do, one set per scan).
#include "platform/ThreadSlot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "kit/SmallObjects.h"
#include "kit/TestSystem.h"
#include "kit/ObjectFileBuilder.h"
#include "objfile/Verify.h"
#include "platform/ExclusiveFile.h"

using namespace quarvel;

namespace {

std::atomic<int> liveAreas{0};

struct Area {
  Area() { ++liveAreas; }
  ~Area() { --liveAreas; }
  std::unique_ptr<unsigned char[]> bytes{new unsigned char[4096]};
};

TEST(ThreadSlot, EachThreadHasItsOwnObjectFreedWhenItEnds) {
  Area* mine = &ThreadObject<Area>();
  EXPECT_EQ(mine, &ThreadObject<Area>()) << "the same object on each call";
  const int before = liveAreas.load();
  Area* other = nullptr;
  std::thread([&] { other = &ThreadObject<Area>(); }).join();
  EXPECT_NE(other, mine);
  EXPECT_EQ(liveAreas.load(), before) << "freed when its thread ended";
}

TEST(ThreadSlot, ThreadsThatCheckFilesComeAndGoWhileOthersAllocate) {
  constexpr int kThreads = 8;
  TempFolder folder;
  // Four files for each thread, one in each chunk encoding, so that every thread sets
  // up all its storage for checking.
  WriteObjectFiles(folder.Path(), 4 * kThreads);
  std::vector<std::string> noise;
  std::atomic<int> listed{0};
  const int before = liveAreas.load();
  for (int round = 0; round < 100; ++round) {
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        ThreadObject<Area>().bytes[0] = 1;
        for (int i = 4 * t; i < 4 * t + 4; ++i) {
          char name[16];
          std::snprintf(name, sizeof name, "OBJ%05d.DAT", i);
          ObjectEntry entry{};
          std::snprintf(entry.path, sizeof entry.path, "%s", (folder.Path() / name).string().c_str());
          ExclusiveFile file;
          if (file.Open(entry.path) && VerifyObjectFile(file, entry, VerifyOptions{})) ++listed;
        }
      });
    }
    for (int i = 0; i < 500; ++i) noise.push_back(std::string(37, char('a' + i % 26)));
    for (std::thread& thread : threads) thread.join();
    noise.clear();
  }
  EXPECT_EQ(listed.load(), 100 * 4 * kThreads);
  EXPECT_EQ(liveAreas.load(), before) << "every thread's object was freed";
}

}  // namespace
