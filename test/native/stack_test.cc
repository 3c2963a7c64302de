#include "syntax/stack.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <string>

namespace {

// Each level keeps a buffer alive across the recursive call (the empty asm statements make its
// address escape), so neither inlining nor a loop can flatten it: 100,000 levels need about
// 100 MB, far beyond any thread's own stack.
[[gnu::noinline]] int recurse(int depth) {
  char pad[1024];
  pad[depth % sizeof pad] = 1;
  asm volatile("" : : "r"(pad) : "memory");
  if (depth == 0) return 0;
  int below = recurse(depth - 1);
  asm volatile("" : : "r"(pad) : "memory");
  return below + 1;
}

TEST(LargeStack, RecursionFarDeeperThanTheThreadStack) {
  int depth = jsxc::syntax::run_with_large_stack([] { return recurse(100000); });
  EXPECT_EQ(depth, 100000);
}

// A 1 MiB pthread stands for a host thread with a small stack (Node workers have about 4 MB).
TEST(LargeStack, WorksOnASmallThreadStackAndIsReusedAcrossCalls) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 1 << 20);
  pthread_t thread;
  static int results[3];
  auto body = [](void*) -> void* {
    for (int& r : results) r = jsxc::syntax::run_with_large_stack([] { return recurse(100000); });
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attr, body, nullptr), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  for (int r : results) EXPECT_EQ(r, 100000);
}

TEST(LargeStack, ResultsAndSideEffectsComeBack) {
  int calls = 0;
  jsxc::syntax::run_with_large_stack([&] { ++calls; });
  std::string text = jsxc::syntax::run_with_large_stack([&] { return std::string(100, 'x'); });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(text, std::string(100, 'x'));
  // A nested call runs in place on the stack it is already on.
  int nested = jsxc::syntax::run_with_large_stack([] { return jsxc::syntax::run_with_large_stack([] { return recurse(50000); }); });
  EXPECT_EQ(nested, 50000);
}

}  // namespace
