// The arena: alignment, growth past a chunk, and chunks handed from one arena to the next on a
// thread without their contents leaking into the new arena's bookkeeping.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>

#include "syntax/arena.h"

namespace jsxc::syntax {
namespace {

TEST(Arena, AlignsEachAllocation) {
  Arena arena;
  for (size_t align : {1, 2, 4, 8, 16, 64}) {
    arena.allocate(1, 1);
    void* p = arena.allocate(8, align);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % align, 0u) << align;
  }
}

TEST(Arena, GrowsPastOneChunkAndCountsEveryByte) {
  Arena arena;
  size_t total = 0;
  // 1000 blocks of 1000 bytes outgrow the first 64 KB chunk many times over.
  for (int i = 0; i < 1000; ++i) {
    auto* p = static_cast<char*>(arena.allocate(1000, 1));
    std::memset(p, i & 0xFF, 1000);
    total += 1000;
  }
  EXPECT_EQ(arena.bytes_allocated(), total);
  // A request larger than any chunk gets a chunk of its own.
  auto* big = static_cast<char*>(arena.allocate(size_t(80) << 20, 1));
  big[0] = 1;
  big[(size_t(80) << 20) - 1] = 2;
  EXPECT_EQ(arena.bytes_allocated(), total + (size_t(80) << 20));
}

TEST(Arena, ReusedChunksStartEmpty) {
  // The second arena on this thread takes the first one's chunks: what it hands out must not
  // overlap anything still live, and its byte count starts from zero.
  char* first = nullptr;
  {
    Arena a;
    a.expect(size_t(4) << 20);
    first = static_cast<char*>(a.allocate(100, 1));
    std::memset(first, 'a', 100);
  }
  Arena b;
  EXPECT_EQ(b.bytes_allocated(), 0u);
  auto* p = static_cast<char*>(b.allocate(100, 1));
  auto* q = static_cast<char*>(b.allocate(100, 1));
  std::memset(p, 'p', 100);
  std::memset(q, 'q', 100);
  EXPECT_EQ(p[99], 'p');
  EXPECT_EQ(q[0], 'q');
  EXPECT_EQ(b.bytes_allocated(), 200u);
}

TEST(Arena, ArenasOnOtherThreadsKeepTheirOwnChunks) {
  auto work = [](char fill, bool& ok) {
    for (int round = 0; round < 20; ++round) {
      Arena arena;
      auto* p = static_cast<char*>(arena.allocate(200000, 1));
      std::memset(p, fill, 200000);
      std::this_thread::yield();
      ok = ok && p[0] == fill && p[199999] == fill;
    }
  };
  bool ok1 = true, ok2 = true;
  std::thread t1(work, 'x', std::ref(ok1));
  std::thread t2(work, 'y', std::ref(ok2));
  t1.join();
  t2.join();
  EXPECT_TRUE(ok1);
  EXPECT_TRUE(ok2);
}

TEST(Arena, KeepsBoundedChunksForTheNextArenaOnItsThread) {
  // On a fresh thread: the cache starts empty, keeps a dead arena's chunks up to the bound, hands
  // them to the next arena, and lets a chunk beyond the bound go.
  std::thread([] {
    EXPECT_EQ(Arena::cached_bytes(), 0u);
    {
      Arena a;
      a.expect(size_t(4) << 20);
      a.allocate(100, 1);
    }
    size_t kept = Arena::cached_bytes();
    EXPECT_GE(kept, size_t(4) << 20);
    EXPECT_LE(kept, Arena::kMaxCachedChunkBytes);
    {
      Arena b;
      b.expect(size_t(4) << 20);
      b.allocate(100, 1);
      EXPECT_EQ(Arena::cached_bytes(), 0u);  // the chunk went back into use
    }
    EXPECT_EQ(Arena::cached_bytes(), kept);
    {
      Arena huge;
      auto* p = static_cast<char*>(huge.allocate(Arena::kMaxCachedChunkBytes + 1, 1));
      p[0] = 1;
    }
    EXPECT_LE(Arena::cached_bytes(), Arena::kMaxCachedChunkBytes);
    EXPECT_GE(Arena::cached_bytes(), kept);
  }).join();
}

TEST(Arena, CopiesAndConcatenatesIntoItsOwnMemory) {
  Arena arena;
  std::string s = "hello";
  std::string_view c = arena.copy(s);
  s[0] = 'j';
  EXPECT_EQ(c, "hello");
  EXPECT_EQ(arena.concat("ab", "cd"), "abcd");
  EXPECT_TRUE(arena.copy("").empty());
}

}  // namespace
}  // namespace jsxc::syntax
