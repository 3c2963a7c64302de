// Word-at-a-time scanning of UTF-8 text: how many of the next eight bytes need no look of their own.
//
// Each test sets the high bit of every byte that needs a look. A test may also flag some bytes
// after the first flagged one (a borrow runs towards the higher bytes only), never one before it,
// so the count of leading unflagged bytes is exact. The caller guarantees eight readable bytes.
#pragma once

#include <cstdint>
#include <cstring>

namespace jsxc::syntax {

inline constexpr uint64_t kEachByteOne = 0x0101010101010101ull;
inline constexpr uint64_t kEachByteHigh = 0x8080808080808080ull;

inline uint64_t load_eight_bytes(const unsigned char* p) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

// The high bit of each byte of `w` that equals `c`.
inline uint64_t bytes_equal_to(uint64_t w, unsigned char c) {
  uint64_t x = w ^ (kEachByteOne * c);
  return (x - kEachByteOne) & ~x;
}

// The bytes before the lowest flagged one (eight when none is flagged); little-endian loads.
inline uint32_t bytes_before_flagged(uint64_t flagged) {
  flagged &= kEachByteHigh;
  return flagged ? static_cast<uint32_t>(__builtin_ctzll(flagged) >> 3) : 8;
}

// Of the eight bytes at `p`, the leading ones that are ASCII and neither '\n' nor '\r': plain
// characters of one line (a line or paragraph separator starts with a byte >= 0x80).
inline uint32_t plain_line_bytes(const unsigned char* p) {
  uint64_t w = load_eight_bytes(p);
  return bytes_before_flagged(w | bytes_equal_to(w, '\n') | bytes_equal_to(w, '\r'));
}

// Of the eight bytes at `p`, the leading ones that a JSON string holds as they are: ASCII, no
// control character, quote or backslash.
inline uint32_t plain_json_bytes(const unsigned char* p) {
  uint64_t w = load_eight_bytes(p);
  return bytes_before_flagged(w | ((w - kEachByteOne * 0x20) & ~w) | bytes_equal_to(w, '"') | bytes_equal_to(w, '\\'));
}

}  // namespace jsxc::syntax
