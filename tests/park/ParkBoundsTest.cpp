// The bounds of what one park file may make the reader hold: each answered with a clear
// message, none met by a real file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ParkTestSupport.h"
#include "kit/ParkFileBuilder.h"

using namespace quarvel;

namespace {

using Bytes = std::vector<uint8_t>;

void PutU64At(Bytes& bytes, size_t at, uint64_t value) {
  for (int i = 0; i < 8; ++i) bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
}

// A small zstd park whose header claims a payload of 1 GiB and whose chunk `index` (of
// the kit's table: authoring, objects, state, packed) claims `length` bytes of it.
Bytes ClaimingChunk(size_t index, uint64_t length) {
  OpenRct2ParkSpec recipe;
  recipe.lists = {{0, {{KitParkItem::Json, {}, "rct2.ride.a", ""}}}};
  recipe.packed = {{false, {}, "kit.ride.a", Bytes{1, 2, 3}}};
  Bytes park = BuildOpenRct2Park(recipe);
  constexpr uint64_t kClaimed = 1ull << 30;
  PutU64At(park, 16, kClaimed);
  PutU64At(park, 64 + index * 20 + 4, 0);
  PutU64At(park, 64 + index * 20 + 12, length);
  return park;
}

TEST(ParkBounds, ChunksKeptWholeHaveALimit) {
  struct Case { const char* what; Bytes park; const char* message; };
  const Case kCases[] = {
      {"object lists of 16 MiB and a byte", ClaimingChunk(1, kMaxObjectsChunkSize + 1),
       "The OpenRCT2 park's object lists take 16777217 bytes, more than any park's (at most 16777216)."},
      {"packed objects of 128 MiB and a byte", ClaimingChunk(3, kMaxPackedChunkSize + 1),
       "The OpenRCT2 park's packed objects take 134217729 bytes, more than any park's (at most 134217728)."},
  };
  for (const Case& c : kCases) {
    const ParkRead read = ReadKit(c.park, "kit.park");
    EXPECT_EQ(read.refusal, ParkRefusal::TooLarge) << c.what << ": " << read.message;
    EXPECT_EQ(read.message, c.message) << c.what;
  }
}

// OpenRCT2 takes 2,047 objects of a type; the reader counts no more, and says so.
TEST(ParkBounds, EntriesPastWhatOpenRct2TakesOfATypeAreNotCounted) {
  struct Case { const char* what; std::vector<size_t> lists; size_t needs; const char* warning; };
  const Case kCases[] = {
      {"2,047 of a type", {2047}, 2047, nullptr},
      {"2,049 of a type", {2049}, 2047,
       "2 entries of its object lists lie past the 2047 of a type that OpenRCT2 takes; OpenRCT2 ignores them, and "
       "they are not counted here."},
      {"two lists of one type", {2000, 100}, 2047,
       "53 entries of its object lists lie past the 2047 of a type that OpenRCT2 takes; OpenRCT2 ignores them, "
       "and they are not counted here."},
  };
  for (const Case& c : kCases) {
    OpenRct2ParkSpec recipe;
    size_t n = 0;
    for (const size_t count : c.lists) {
      KitParkList list{0, {}};
      for (size_t i = 0; i < count; ++i, ++n)
        list.items.push_back({KitParkItem::Json, {}, "kit.ride.r" + std::to_string(n), ""});
      recipe.lists.push_back(std::move(list));
    }
    const ParkRead read = ReadKit(BuildOpenRct2Park(recipe), "kit.park");
    ASSERT_TRUE(read.Ok()) << c.what << ": " << read.message;
    EXPECT_EQ(read.park.needs.size(), c.needs) << c.what;
    bool warned = false;
    for (const ParkProblem& problem : read.park.problems) warned = warned || problem.text == (c.warning ? c.warning : "");
    EXPECT_EQ(warned, c.warning != nullptr) << c.what;
    EXPECT_EQ(read.park.status, c.warning ? Warning : Ok) << c.what;
  }
}

// A file that needs more distinct objects than any park is refused; one that carries more
// objects than any park is read up to the limit, the rest said to be left.
TEST(ParkBounds, NeedsAndPackedObjectsHaveALimit) {
  OpenRct2ParkSpec many;
  size_t n = 0;
  for (uint32_t type = 0; n <= kMaxNeeds; ++type) {
    KitParkList list{type, {}};
    for (uint32_t i = 0; i < kMaxObjectsOfAType; ++i, ++n)
      list.items.push_back({KitParkItem::Json, {}, "k" + std::to_string(n), ""});
    many.lists.push_back(std::move(list));
  }
  const ParkRead needs = ReadKit(BuildOpenRct2Park(many), "kit.park");
  EXPECT_EQ(needs.refusal, ParkRefusal::TooLarge);
  EXPECT_EQ(needs.message, "The file names more than 65536 distinct objects, more than any park needs.");
  EXPECT_TRUE(needs.park.needs.empty());

  OpenRct2ParkSpec carrying;
  carrying.lists = {{0, {{KitParkItem::Json, {}, "rct2.ride.a", ""}}}};
  carrying.packed.assign(kMaxPackedObjects + 2, KitParkPacked{false, {}, "kit.ride.a", {}});
  const ParkRead packed = ReadKit(BuildOpenRct2Park(carrying), "kit.park");
  ASSERT_TRUE(packed.Ok()) << packed.message;
  EXPECT_EQ(packed.park.packed.size(), kMaxPackedObjects);
  EXPECT_EQ(packed.park.status, Error);
  ASSERT_FALSE(packed.park.problems.empty());
  EXPECT_EQ(packed.park.problems.back().text,
            "The OpenRCT2 park is damaged: it carries 65538 objects, more than any park carries; the first 65536 "
            "are read.");
}

}  // namespace
