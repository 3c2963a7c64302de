#include "addon/utf16.h"

#include <cstdint>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace jsxc::addon {
namespace {

// After a run of ASCII ends, this many units or bytes are converted one by one before the next
// block is tried: text that is mostly not ASCII pays for a failed try seldom.
constexpr size_t kSlowStretch = 16;

#if defined(__SSE2__)
inline __m128i load16(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
#endif

// The units of `in[i, n)` that are ASCII and come in whole blocks of thirty-two, packed to `out`;
// the number converted.
inline size_t pack_ascii_units(const char16_t* in, size_t i, size_t n, char* out) {
  size_t start = i;
#if defined(__SSE2__)
  // A unit of 0x80 or more gets its high bit set by a saturating add of 0x7F80.
  const __m128i lift = _mm_set1_epi16(0x7F80);
  for (; n - i >= 32; i += 32) {
    __m128i a = load16(in + i), b = load16(in + i + 8), c = load16(in + i + 16), d = load16(in + i + 24);
    __m128i any = _mm_adds_epu16(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d)), lift);
    if (_mm_movemask_epi8(any) & 0xAAAA) break;
    auto* o = reinterpret_cast<__m128i*>(out + (i - start));
    _mm_storeu_si128(o, _mm_packus_epi16(a, b));
    _mm_storeu_si128(o + 1, _mm_packus_epi16(c, d));
  }
#else
  for (; n - i >= 8; i += 8) {
    uint64_t w[2];
    std::memcpy(w, in + i, 16);
    if ((w[0] | w[1]) & 0xFF80FF80FF80FF80ull) break;
    for (int k = 0; k < 8; ++k) out[i - start + k] = static_cast<char>(in[i + k]);
  }
#endif
  return i - start;
}

// The bytes of `in[i, n)` that are ASCII and come in whole blocks of sixteen, widened to `out`;
// the number converted.
inline size_t widen_ascii_bytes(const unsigned char* in, size_t i, size_t n, char16_t* out) {
  size_t start = i;
#if defined(__SSE2__)
  for (; n - i >= 16; i += 16) {
    __m128i v = load16(in + i);
    if (_mm_movemask_epi8(v) != 0) break;
    auto* o = reinterpret_cast<__m128i*>(out + (i - start));
    _mm_storeu_si128(o, _mm_unpacklo_epi8(v, _mm_setzero_si128()));
    _mm_storeu_si128(o + 1, _mm_unpackhi_epi8(v, _mm_setzero_si128()));
  }
#else
  for (; n - i >= 8; i += 8) {
    uint64_t w;
    std::memcpy(&w, in + i, 8);
    if (w & 0x8080808080808080ull) break;
    for (int k = 0; k < 8; ++k) out[i - start + k] = in[i + k];
  }
#endif
  return i - start;
}

inline bool continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

size_t utf16_to_utf8(const char16_t* in, size_t n, char* out) {
  char* o = out;
  size_t i = 0;
  while (i < n) {
    size_t packed = pack_ascii_units(in, i, n, o);
    i += packed;
    o += packed;
    for (size_t stop = i + kSlowStretch < n ? i + kSlowStretch : n; i < stop;) {
      uint32_t c = in[i++];
      if (c < 0x80) {
        *o++ = static_cast<char>(c);
      } else if (c < 0x800) {
        *o++ = static_cast<char>(0xC0 | c >> 6);
        *o++ = static_cast<char>(0x80 | (c & 0x3F));
      } else if (c - 0xD800 >= 0x800) {
        *o++ = static_cast<char>(0xE0 | c >> 12);
        *o++ = static_cast<char>(0x80 | (c >> 6 & 0x3F));
        *o++ = static_cast<char>(0x80 | (c & 0x3F));
      } else if (c < 0xDC00 && i < n && static_cast<uint32_t>(in[i] - 0xDC00) < 0x400) {
        uint32_t cp = 0x10000 + ((c - 0xD800) << 10) + (in[i++] - 0xDC00u);
        *o++ = static_cast<char>(0xF0 | cp >> 18);
        *o++ = static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        *o++ = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        *o++ = static_cast<char>(0x80 | (cp & 0x3F));
      } else {
        // A high surrogate without its low half, or a low one alone.
        *o++ = static_cast<char>(0xEF);
        *o++ = static_cast<char>(0xBF);
        *o++ = static_cast<char>(0xBD);
      }
    }
  }
  return static_cast<size_t>(o - out);
}

namespace {

struct ThreadText {
  std::unique_ptr<char[]> bytes;
  size_t capacity = 0;
};
thread_local ThreadText thread_text;

// Room kept for the next text: the UTF-8 of 256 Ki units.
constexpr size_t kKeptBytes = utf8_capacity(size_t{1} << 18);

}  // namespace

std::string_view thread_utf8(const char16_t* units, size_t size) {
  char* bytes = thread_bytes(utf8_capacity(size));
  size_t written = utf16_to_utf8(units, size, bytes);
  bytes[written] = '\0';  // the buffer keeps a longer source's bytes after this one's end
  return {bytes, written};
}

void trim_thread_utf8() {
  if (thread_text.capacity > kKeptBytes) thread_text = ThreadText{};
}

char* thread_bytes(size_t bytes) {
  ThreadText& text = thread_text;
  if (bytes > text.capacity || !text.bytes) {
    text.bytes.reset(new char[bytes + 1]);
    text.capacity = bytes;
  }
  return text.bytes.get();
}

size_t thread_bytes_capacity() { return thread_text.capacity; }

namespace {

// latin1_to_utf8_in_place past its first `ascii` bytes, which are ASCII.
size_t widen_latin1_in_place(char* text, size_t size, size_t ascii) {
  auto* p = reinterpret_cast<unsigned char*>(text);
  size_t wide = 0;
  for (size_t i = ascii; i < size; ++i) wide += p[i] >> 7;
  // From the end backwards: a character's bytes land at or after its own place.
  size_t to = size + wide;
  for (size_t i = size; i-- > ascii;) {
    unsigned char c = p[i];
    if (c < 0x80) {
      p[--to] = c;
    } else {
      p[--to] = static_cast<unsigned char>(0x80 | (c & 0x3F));
      p[--to] = static_cast<unsigned char>(0xC0 | c >> 6);
    }
  }
  return size + wide;
}

}  // namespace

size_t latin1_to_utf8_in_place(char* text, size_t size) {
  size_t ascii = ascii_prefix({text, size});
  return ascii == size ? size : widen_latin1_in_place(text, size, ascii);
}

std::string_view latin1_utf8(const char* text, size_t size) {
  size_t ascii = ascii_prefix({text, size});
  if (ascii == size) return {text, size};
  char* bytes = thread_bytes(latin1_utf8_capacity(size));
  std::memcpy(bytes, text, size);
  return {bytes, widen_latin1_in_place(bytes, size, ascii)};
}

size_t ascii_prefix(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  size_t n = text.size(), i = 0;
#if defined(__SSE2__)
  for (; n - i >= 64; i += 64) {
    __m128i any = _mm_or_si128(_mm_or_si128(load16(p + i), load16(p + i + 16)), _mm_or_si128(load16(p + i + 32), load16(p + i + 48)));
    if (_mm_movemask_epi8(any) != 0) break;
  }
  for (; n - i >= 16; i += 16) {
    if (int mask = _mm_movemask_epi8(load16(p + i))) return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
  }
#else
  for (; n - i >= 8; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    if (w & 0x8080808080808080ull) break;
  }
#endif
  while (i < n && p[i] < 0x80) ++i;
  return i;
}

size_t utf8_to_utf16(std::string_view text, char16_t* out) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  size_t n = text.size(), i = 0;
  char16_t* o = out;
  while (i < n) {
    size_t widened = widen_ascii_bytes(s, i, n, o);
    i += widened;
    o += widened;
    for (size_t stop = i + kSlowStretch < n ? i + kSlowStretch : n; i < stop;) {
      uint32_t b0 = s[i];
      if (b0 < 0x80) {
        *o++ = static_cast<char16_t>(b0);
        i += 1;
      } else if (b0 < 0xC2) {
        return kNotUtf8;  // a continuation byte first, or an overlong two-byte form
      } else if (b0 < 0xE0) {
        if (n - i < 2 || !continuation(s[i + 1])) return kNotUtf8;
        *o++ = static_cast<char16_t>((b0 & 0x1F) << 6 | (s[i + 1] & 0x3F));
        i += 2;
      } else if (b0 < 0xF0) {
        if (n - i < 3 || !continuation(s[i + 1]) || !continuation(s[i + 2])) return kNotUtf8;
        uint32_t cp = (b0 & 0x0F) << 12 | (s[i + 1] & 0x3Fu) << 6 | (s[i + 2] & 0x3F);
        if (cp < 0x800 || (cp >= 0xD800 && cp < 0xE000)) return kNotUtf8;
        *o++ = static_cast<char16_t>(cp);
        i += 3;
      } else if (b0 < 0xF5) {
        if (n - i < 4 || !continuation(s[i + 1]) || !continuation(s[i + 2]) || !continuation(s[i + 3])) return kNotUtf8;
        uint32_t cp = (b0 & 0x07) << 18 | (s[i + 1] & 0x3Fu) << 12 | (s[i + 2] & 0x3Fu) << 6 | (s[i + 3] & 0x3F);
        if (cp < 0x10000 || cp > 0x10FFFF) return kNotUtf8;
        *o++ = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
        *o++ = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        i += 4;
      } else {
        return kNotUtf8;
      }
    }
  }
  return static_cast<size_t>(o - out);
}

void find_text_form(std::string_view text, TextForm& form) {
  form.ascii = ascii_prefix(text) == text.size();
  if (form.ascii) return;
  form.units.reset(new char16_t[text.size()]);
  form.size = utf8_to_utf16(text, form.units.get());
  if (form.size == kNotUtf8) form.units.reset();
}

}  // namespace jsxc::addon
