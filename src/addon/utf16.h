// JavaScript's UTF-16 strings to the compiler's UTF-8 and back, blocks of units (or bytes) at a time
// over runs of ASCII, one character at a time elsewhere.
//
// No Node-API here: the add-on copies a string's units out of the engine (or hands it units to
// copy in) and converts them with these, on whichever thread suits (a batch converts its sources
// on the pool's threads).
#pragma once

#include <cstddef>
#include <limits>
#include <string_view>

namespace jsxc::addon {

// Room for the UTF-8 form of `units` UTF-16 units: three bytes each at most (a surrogate pair,
// two units, takes four).
inline constexpr size_t utf8_capacity(size_t units) { return units * 3; }

// Writes `units[0, size)` as UTF-8 to `out`, which has room for utf8_capacity(size) bytes, and
// returns the number of bytes written. A lone surrogate becomes U+FFFD (EF BF BD), as the engine
// writes one.
size_t utf16_to_utf8(const char16_t* units, size_t size, char* out);

// The number of leading bytes of `text` that are ASCII (below 0x80): text.size() for ASCII text.
size_t ascii_prefix(std::string_view text);

// `units[0, size)` as UTF-8 (utf16_to_utf8) in a buffer of the calling thread's, kept from call to
// call so that the text lands in memory already there: valid until the thread's next call here
// or to trim_thread_utf8.
std::string_view thread_utf8(const char16_t* units, size_t size);

// Frees the calling thread's buffer when a text far larger than most left it large.
void trim_thread_utf8();

inline constexpr size_t kNotUtf8 = std::numeric_limits<size_t>::max();

// Writes UTF-8 `text` as UTF-16 to `out`, which has room for text.size() units, and returns the
// number of units written; kNotUtf8 (and `out` partly written) when `text` is not well-formed
// UTF-8 (an overlong form, a surrogate, a code point above U+10FFFF, a cut sequence).
size_t utf8_to_utf16(std::string_view text, char16_t* out);

}  // namespace jsxc::addon
