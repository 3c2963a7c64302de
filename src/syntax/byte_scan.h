// Word-at-a-time scanning of UTF-8 text: how many of the next eight bytes need no look of their own.
//
// Each test sets the high bit of every byte that needs a look. A test may also flag some bytes
// after the first flagged one (a borrow runs towards the higher bytes only), never one before it,
// so the count of leading unflagged bytes is exact. The caller guarantees eight readable bytes.
//
// The sixteen-byte masks below (bit i for byte i, exact for every byte) use SSE2 where the target
// has it and a plain loop elsewhere; the caller guarantees sixteen readable bytes.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Bit i set when byte i of the sixteen at `p` is >= 0x80 (not ASCII).
inline uint32_t non_ascii_mask16(const unsigned char* p) {
#if defined(__SSE2__)
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))));
#else
  uint32_t m = 0;
  for (int i = 0; i < 16; ++i) m |= static_cast<uint32_t>(p[i] >> 7) << i;
  return m;
#endif
}

// Whether one of the sixty-four bytes at `p` is >= 0x80 (not ASCII).
inline bool any_non_ascii64(const unsigned char* p) {
#if defined(__SSE2__)
  auto at = [p](int i) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)); };
  return _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(at(0), at(16)), _mm_or_si128(at(32), at(48)))) != 0;
#else
  return non_ascii_mask16(p) | non_ascii_mask16(p + 16) | non_ascii_mask16(p + 32) | non_ascii_mask16(p + 48);
#endif
}

// Whether one of the 128 bytes at `p` is >= 0x80 (not ASCII).
inline bool any_non_ascii128(const unsigned char* p) {
#if defined(__SSE2__)
  auto at = [p](int i) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)); };
  __m128i a = _mm_or_si128(_mm_or_si128(at(0), at(16)), _mm_or_si128(at(32), at(48)));
  __m128i b = _mm_or_si128(_mm_or_si128(at(64), at(80)), _mm_or_si128(at(96), at(112)));
  return _mm_movemask_epi8(_mm_or_si128(a, b)) != 0;
#else
  return any_non_ascii64(p) || any_non_ascii64(p + 64);
#endif
}

// Bit i set when byte i of the sixteen at `p` is '\n', '\r' or >= 0x80: every byte where a line
// may end (a line or paragraph separator starts with 0xE2) or that is not ASCII.
inline uint32_t line_or_non_ascii_mask16(const unsigned char* p) {
#if defined(__SSE2__)
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  __m128i breaks = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r')));
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(v, breaks)));
#else
  uint32_t m = 0;
  for (int i = 0; i < 16; ++i) m |= static_cast<uint32_t>(p[i] >= 0x80 || p[i] == '\n' || p[i] == '\r') << i;
  return m;
#endif
}

// Bit i set when byte i of the sixteen at `p` needs a look of its own in a JSON string: a control
// character, a quote, a backslash, or a byte >= 0x80.
inline uint32_t json_special_mask16(const unsigned char* p) {
#if defined(__SSE2__)
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  // Signed compares: bytes >= 0x80 are negative, so "below 0x20" catches them too.
  __m128i low = _mm_cmplt_epi8(v, _mm_set1_epi8(0x20));
  __m128i quote = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\\')));
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(low, quote)));
#else
  uint32_t m = 0;
  for (int i = 0; i < 16; ++i) m |= static_cast<uint32_t>(p[i] < 0x20 || p[i] >= 0x80 || p[i] == '"' || p[i] == '\\') << i;
  return m;
#endif
}

// Bit i set when byte i of the sixteen at `p` is one of `a`, `b`, `c` and `d`.
inline uint32_t any_of_four_mask16(const unsigned char* p, unsigned char a, unsigned char b, unsigned char c, unsigned char d) {
#if defined(__SSE2__)
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  __m128i ab = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(a))), _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(b))));
  __m128i cd = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(c))), _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(d))));
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(ab, cd)));
#else
  uint32_t m = 0;
  for (int i = 0; i < 16; ++i) m |= static_cast<uint32_t>(p[i] == a || p[i] == b || p[i] == c || p[i] == d) << i;
  return m;
#endif
}

// Bit i set when byte i of the sixteen at `p` is an ASCII identifier character: a-z, A-Z, 0-9,
// "_" or "$".
inline uint32_t ascii_identifier_mask16(const unsigned char* p) {
#if defined(__SSE2__)
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  // Unsigned range tests as signed ones: shifted so the range starts at -128.
  __m128i lower = _mm_or_si128(v, _mm_set1_epi8(0x20));
  __m128i letter = _mm_cmplt_epi8(_mm_add_epi8(lower, _mm_set1_epi8(static_cast<char>(0x80 - 'a'))), _mm_set1_epi8(-128 + 26));
  __m128i digit = _mm_cmplt_epi8(_mm_add_epi8(v, _mm_set1_epi8(static_cast<char>(0x80 - '0'))), _mm_set1_epi8(-128 + 10));
  __m128i other = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('_')), _mm_cmpeq_epi8(v, _mm_set1_epi8('$')));
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(letter, digit), other)));
#else
  uint32_t m = 0;
  for (int i = 0; i < 16; ++i) {
    unsigned char c = p[i];
    bool id = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
    m |= static_cast<uint32_t>(id) << i;
  }
  return m;
#endif
}

// find_flagged16 in a text shorter than sixteen bytes: its bytes copied into a zeroed block.
template <typename Mask>
[[gnu::noinline]] uint32_t find_flagged16_in_short_text(const unsigned char* s, uint32_t pos, uint32_t end, Mask mask16) {
  unsigned char block[16] = {};
  uint32_t left = end - pos;
  for (uint32_t i = 0; i < left; ++i) block[i] = s[pos + i];
  uint32_t m = mask16(block) & ((1u << left) - 1);
  return m ? pos + static_cast<uint32_t>(__builtin_ctz(m)) : end;
}

// The position of the first byte in [pos, end) that `mask16` flags, or `end` when none is.
// `mask16(p)` sets bit i (of sixteen) for each byte p[i] to stop at. Only bytes of [s, s + end)
// are read: the last partial block is loaded as the sixteen bytes that end at `end` (reaching
// back before `pos`), and a text shorter than sixteen bytes is copied into a zeroed block.
template <typename Mask>
inline uint32_t find_flagged16(const unsigned char* s, uint32_t pos, uint32_t end, Mask mask16) {
  while (end - pos >= 16) {
    uint32_t m = mask16(s + pos);
    if (m) return pos + static_cast<uint32_t>(__builtin_ctz(m));
    pos += 16;
  }
  uint32_t left = end - pos;
  if (!left) return end;
  if (end < 16) [[unlikely]] return find_flagged16_in_short_text(s, pos, end, mask16);
  uint32_t m = (mask16(s + end - 16) & 0xFFFF) >> (16 - left);
  return m ? pos + static_cast<uint32_t>(__builtin_ctz(m)) : end;
}

// Bit i set when byte i of the sixteen at `p` is '\n'.
inline uint32_t line_feed_mask16(const unsigned char* p) {
#if defined(__SSE2__)
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))));
#else
  uint32_t m = 0;
  for (int i = 0; i < 16; ++i) m |= static_cast<uint32_t>(p[i] == '\n') << i;
  return m;
#endif
}

// Bit i set when byte i of the sixteen at `p` is '\r' or >= 0x80: with the line feeds, every byte
// where a line may end or that is not ASCII.
inline uint32_t carriage_return_or_non_ascii_mask16(const unsigned char* p) {
#if defined(__SSE2__)
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(v, _mm_cmpeq_epi8(v, _mm_set1_epi8('\r')))));
#else
  uint32_t m = 0;
  for (int i = 0; i < 16; ++i) m |= static_cast<uint32_t>(p[i] >= 0x80 || p[i] == '\r') << i;
  return m;
#endif
}

// The sixty-four bytes at `p` as the lines see them: `feeds` has bit i set when byte i is '\n',
// `others` when it is '\r' or >= 0x80 (where a line may end otherwise, or that is not ASCII).
// Most blocks have no other byte: that is found with one mask for the four sixteen-byte parts.
struct LineMasks64 {
  uint64_t feeds;
  uint64_t others;
};

inline LineMasks64 line_masks64(const unsigned char* p) {
#if defined(__SSE2__)
  auto at = [p](int i) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)); };
  const __m128i a = at(0), b = at(16), c = at(32), d = at(48);
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
  auto mask = [](__m128i v) { return static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(v))); };
  LineMasks64 m;
  m.feeds = mask(_mm_cmpeq_epi8(a, lf)) | mask(_mm_cmpeq_epi8(b, lf)) << 16 | mask(_mm_cmpeq_epi8(c, lf)) << 32 |
            mask(_mm_cmpeq_epi8(d, lf)) << 48;
  const __m128i oa = _mm_or_si128(a, _mm_cmpeq_epi8(a, cr)), ob = _mm_or_si128(b, _mm_cmpeq_epi8(b, cr));
  const __m128i oc = _mm_or_si128(c, _mm_cmpeq_epi8(c, cr)), od = _mm_or_si128(d, _mm_cmpeq_epi8(d, cr));
  m.others = 0;
  if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(oa, ob), _mm_or_si128(oc, od))))
    m.others = mask(oa) | mask(ob) << 16 | mask(oc) << 32 | mask(od) << 48;
  return m;
#else
  LineMasks64 m{0, 0};
  for (int i = 0; i < 64; ++i) {
    m.feeds |= static_cast<uint64_t>(p[i] == '\n') << i;
    m.others |= static_cast<uint64_t>(p[i] >= 0x80 || p[i] == '\r') << i;
  }
  return m;
#endif
}

}  // namespace jsxc::syntax
