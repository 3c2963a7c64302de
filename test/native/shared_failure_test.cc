// The error slot: the first failure is kept as the value it is; the mark of a failure already
// reported is never mistaken for one.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "shared/failure.h"

namespace {

using jsxc::shared::ErrorSlot;
using jsxc::shared::Failure;
using jsxc::syntax::Span;

// "start-end", or "none".
std::string place(std::optional<Span> span) { return span ? std::to_string(span->start) + "-" + std::to_string(span->end) : "none"; }

TEST(ErrorSlot, KeepsTheFirstFailureWithItsSpan) {
  ErrorSlot slot;
  EXPECT_FALSE(slot.is_set());
  EXPECT_EQ(place(slot.span()), "none");
  slot.set(Failure::generic("first").locate(Span{4, 9}));
  slot.set(Failure::generic("second").locate(Span{1, 2}));
  slot.set(Failure::reported());
  ASSERT_TRUE(slot.is_set());
  EXPECT_EQ(slot.failure().status, "GenericFailure");
  EXPECT_EQ(slot.failure().message, "first");
  EXPECT_EQ(slot.failure().text(), "GenericFailure, first");
  EXPECT_EQ(place(slot.span()), "4-9");
  EXPECT_FALSE(slot.failure().is_reported());
}

// A real failure may have an empty message; it is stored like any other. The reported mark on an
// empty slot means a lowering lost its failure: it is stored as an internal failure, never as a
// success and never with an empty message.
TEST(ErrorSlot, ReportedMarkIsNoFailureOfItsOwn) {
  ErrorSlot empty_message;
  empty_message.set(Failure::generic(""));
  ASSERT_TRUE(empty_message.is_set());
  EXPECT_EQ(empty_message.failure().text(), "GenericFailure, ");
  empty_message.set(Failure::generic("later"));
  EXPECT_EQ(empty_message.failure().message, "");

  EXPECT_TRUE(Failure::reported().is_reported());
  EXPECT_FALSE(Failure::generic("").is_reported());

  ErrorSlot lost;
  lost.set(Failure::reported().locate(Span{3, 5}));
  ASSERT_TRUE(lost.is_set());
  EXPECT_EQ(lost.failure().text(), std::string("GenericFailure, ") + std::string(jsxc::shared::kLostFailure));
  EXPECT_EQ(place(lost.span()), "3-5");
  lost.set(Failure::generic("real"));
  EXPECT_EQ(lost.failure().message, jsxc::shared::kLostFailure);
}

}  // namespace
