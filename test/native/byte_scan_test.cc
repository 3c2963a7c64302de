// The sixteen-byte scan: the first flagged byte wherever it falls (in a whole block, in the last
// partial block, in a text shorter than a block), and no read outside the text (each text lives in
// a heap block of its exact size, so AddressSanitizer sees a byte read past it).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "syntax/byte_scan.h"

using namespace jsxc::syntax;

namespace {

uint32_t find_x(const unsigned char* s, uint32_t pos, uint32_t end) {
  return find_flagged16(s, pos, end, [](const unsigned char* b) { return any_of_four_mask16(b, 'x', 'x', 'x', 'x'); });
}

TEST(ByteScan, FirstFlaggedByteOrTheEnd) {
  for (uint32_t size = 0; size <= 40; ++size) {
    for (uint32_t from = 0; from <= size; ++from) {
      // No 'x' at all; then one 'x' at every position from `from` on, with another one after it.
      std::unique_ptr<unsigned char[]> text(new unsigned char[size ? size : 1]);
      for (uint32_t i = 0; i < size; ++i) text[i] = 'a';
      SCOPED_TRACE(std::to_string(size) + " from " + std::to_string(from));
      EXPECT_EQ(find_x(text.get(), from, size), size);
      for (uint32_t at = from; at < size; ++at) {
        for (uint32_t i = 0; i < size; ++i) text[i] = i == at || i == at + 5 ? 'x' : 'a';
        EXPECT_EQ(find_x(text.get(), from, size), at) << "x at " << at;
      }
      // A flagged byte before `from` is not seen, also where the last block reaches back over it.
      if (from > 0) {
        for (uint32_t i = 0; i < size; ++i) text[i] = i < from ? 'x' : 'a';
        EXPECT_EQ(find_x(text.get(), from, size), size);
      }
    }
  }
}

// A text shorter than a block is scanned in a zeroed copy: zero bytes after it are not taken for
// bytes of the text, even by a test that flags them.
TEST(ByteScan, ShortTextIsNotExtendedByTheZeroedBlock) {
  auto flags_zero = [](const unsigned char* b) { return any_of_four_mask16(b, 0, 0, 0, 0); };
  for (uint32_t size = 1; size < 16; ++size) {
    std::unique_ptr<unsigned char[]> text(new unsigned char[size]);
    for (uint32_t i = 0; i < size; ++i) text[i] = 'a';
    EXPECT_EQ(find_flagged16(text.get(), 0, size, flags_zero), size) << size;
    text[size - 1] = 0;
    EXPECT_EQ(find_flagged16(text.get(), 0, size, flags_zero), size - 1) << size;
  }
}

}  // namespace
