// JavaScript's UTF-16 strings to the compiler's UTF-8 and back, blocks of units (or bytes) at a time
// over runs of ASCII, one character at a time elsewhere.
//
// No Node-API here: the add-on copies a string's units out of the engine (or hands it units to
// copy in) and converts them with these, on whichever thread suits (a batch converts its sources
// on the pool's threads).
#pragma once

#include <cstddef>
#include <limits>
#include <memory>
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

// The calling thread's buffer (the one thread_utf8 writes into), grown to room for `bytes` bytes
// and a NUL when it has less: its old contents are then gone. Valid until the thread's next call
// here or to thread_utf8 or trim_thread_utf8.
char* thread_bytes(size_t bytes);
// The bytes the calling thread's buffer has room for (0 before its first use).
size_t thread_bytes_capacity();

// Room for the UTF-8 form of `size` Latin-1 characters: two bytes each at most.
inline constexpr size_t latin1_utf8_capacity(size_t size) { return size * 2; }

// The Latin-1 text `text[0, size)` as UTF-8: `text` itself when it is ASCII, else its UTF-8 form
// in the calling thread's buffer (valid as thread_utf8's).
std::string_view latin1_utf8(const char* text, size_t size);

// Rewrites the Latin-1 text `text[0, size)` as UTF-8 in place, where `text` has room for
// latin1_utf8_capacity(size) bytes, and returns the number of UTF-8 bytes: `size` for ASCII text,
// which is only looked at.
size_t latin1_to_utf8_in_place(char* text, size_t size);

inline constexpr size_t kNotUtf8 = std::numeric_limits<size_t>::max();

// Writes UTF-8 `text` as UTF-16 to `out`, which has room for text.size() units, and returns the
// number of units written; kNotUtf8 (and `out` partly written) when `text` is not well-formed
// UTF-8 (an overlong form, a surrogate, a code point above U+10FFFF, a cut sequence).
size_t utf8_to_utf16(std::string_view text, char16_t* out);

// What is known of a text before its string is made, found on the thread that made the text so
// that the JavaScript thread, which makes every string of a batch in turn, need not: whether it is
// ASCII, and otherwise its UTF-16 form (null when the text is not well-formed UTF-8).
struct TextForm {
  bool ascii = false;
  std::unique_ptr<char16_t[]> units;
  size_t size = 0;
};

void find_text_form(std::string_view text, TextForm& form);

}  // namespace jsxc::addon
