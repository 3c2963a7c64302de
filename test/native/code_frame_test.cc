// Code frames on input that only native callers can pass: invalid UTF-8, offsets inside a
// character or past the end.
#include <gtest/gtest.h>

#include "syntax/code_frame.h"

using namespace jsxc::syntax;

namespace {

std::string frame_at(std::string_view text, uint32_t offset) { return code_frame(text, LineTable(text), offset); }

TEST(CodeFrame, InvalidBytesAreOneColumnEach) {
  // Each byte of "\xFF" and of a truncated three-byte sequence shows as U+FFFD, one column wide,
  // as the line table counts them.
  EXPECT_EQ(frame_at("a\xFF\xE6\x97 b", 5), "> 1 | a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD b\n    |      ^");
  EXPECT_EQ(LineTable("a\xFF\xE6\x97 b").locate(5).column, 5u);
}

TEST(CodeFrame, OffsetsInsideACharacterOrPastTheEnd) {
  // An offset inside "漢" (three bytes, two columns) points at it; past the end, after the line.
  EXPECT_EQ(frame_at("x漢y", 2), "> 1 | x漢y\n    |  ^");
  EXPECT_EQ(frame_at("ab", 99), "> 1 | ab\n    |   ^");
  EXPECT_EQ(frame_at("", 0), "> 1 |\n    | ^");
}

}  // namespace
