/*
 * Turns UTF-8 JavaScript and JSX source into tokens, one at a time, each written over the last in
 * tok_. start() checks the text and scans the first token; after it scan_next, or next_jsx_child
 * and next_jsx_tag within JSX, skip trivia and choose a scan by the first byte. pos_ links one
 * scan to the next, and the rescan methods set it back to read the current token another way. Fast
 * paths work on blocks of bytes and leave rare cases to slower scans. Token text is a view of the
 * source unless it had to be decoded through scratch_ into the arena. The first failure ends all
 * scanning.
 */
#include "syntax/lexer.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include "syntax/byte_scan.h"
#include "syntax/jsx_entities.h"
#include "syntax/unicode_id.h"

namespace jsxc::syntax {

namespace {

// kNameGoesOn: a byte after ASCII name characters where the name may go on ("\\", beyond ASCII).
enum : uint8_t { kIdStart = 1, kIdPart = 2, kDigit = 4, kHexDigit = 8, kSpace = 16, kJsxNamePart = 32, kNameGoesOn = 64 };

// One byte of flags for each byte value, built at compile time, so a test is one load and one
// mask. Lookups take unsigned char because a plain char may be negative and would index before the
// table. The hexadecimal flag is added with |= since the letters a to f already carry the name
// flags.
constexpr auto kCharClass = [] {
  struct Table {
    uint8_t v[256] = {};
  } t;
  for (int c = 'a'; c <= 'z'; ++c) t.v[c] = kIdStart | kIdPart;
  for (int c = 'A'; c <= 'Z'; ++c) t.v[c] = kIdStart | kIdPart;
  t.v['$'] = t.v['_'] = kIdStart | kIdPart;
  for (int c = '0'; c <= '9'; ++c) t.v[c] = kIdPart | kDigit | kHexDigit;
  for (int c = 'a'; c <= 'f'; ++c) t.v[c] |= kHexDigit;
  for (int c = 'A'; c <= 'F'; ++c) t.v[c] |= kHexDigit;
  t.v[' '] = t.v['\t'] = t.v['\v'] = t.v['\f'] = kSpace;
  for (int c = 0; c < 128; ++c)
    if (t.v[c] & kIdPart) t.v[c] |= kJsxNamePart;
  t.v['-'] |= kJsxNamePart;
  // A backslash and the bytes from 0x80 get no name flags, only this one. The ASCII tests
  // therefore stop at them, and scan_word can tell such a stop from the real end of a name.
  t.v['\\'] = kNameGoesOn;
  for (int c = 0x80; c < 256; ++c) t.v[c] = kNameGoesOn;
  return t;
}();

inline bool is_ascii_id_start(unsigned char c) { return kCharClass.v[c] & kIdStart; }
inline bool is_ascii_id_part(unsigned char c) { return kCharClass.v[c] & kIdPart; }
inline bool is_digit(unsigned char c) { return kCharClass.v[c] & kDigit; }
inline bool is_hex(unsigned char c) { return kCharClass.v[c] & kHexDigit; }
// Needs a hexadecimal digit, which callers test first; other bytes give a meaningless number.
// Setting bit 0x20 folds upper case to lower: 'F' becomes 'f', and 'f' - 'a' + 10 is 15.
inline int hex_value(unsigned char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

bool is_id_start_cp(uint32_t c) {
  return c < 0x80 ? is_ascii_id_start(static_cast<unsigned char>(c)) : is_id_start_non_ascii(c);
}
// The two joiners U+200C and U+200D may stand inside a JavaScript name but not begin one, so they
// are accepted here and not in is_id_start_cp.
bool is_id_part_cp(uint32_t c) {
  if (c < 0x80) return is_ascii_id_part(static_cast<unsigned char>(c));
  return c == 0x200C || c == 0x200D || is_id_continue_non_ascii(c);
}
// White space other than ASCII: NBSP, ZWNBSP and category Zs.
bool is_unicode_space(uint32_t c) {
  return c == 0xA0 || c == 0xFEFF || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

struct KeywordEntry {
  std::string_view text;
  Tok tok;
};
// TOKEN expands to nothing here, so punctuation in the .def file is passed over and only its
// KEYWORD lines become entries.
constexpr KeywordEntry kKeywords[] = {
#define TOKEN(N, S)
#define KEYWORD(N, S) {S, Tok::N},
#include "syntax/token_kinds.def"
#undef TOKEN
#undef KEYWORD
};

// Keyword lookup by a perfect hash: a name's first eight bytes (zero past its end) as a
// little-endian word, times a constant chosen so that the top six bits differ for every keyword,
// pick the one keyword the name can be; its word, length and bytes 8-9 are compared once.
inline constexpr uint64_t kKeywordHashFactor = 0x40d8286c96544693ull;
inline constexpr int kKeywordHashShift = 58;
struct KeywordSlot {
  uint64_t low = 0;   // bytes 0-7
  uint16_t high = 0;  // bytes 8-9
  uint8_t len = 0;    // 0: no keyword hashes here
  Tok tok = Tok::Identifier;
};
struct KeywordTable {
  KeywordSlot slots[64];
  bool perfect = true;
};
// The product wraps modulo 2^64, and shifting by 58 leaves its top six bits, so the result is 0 to
// 63 and always a valid index into the 64 slots.
inline constexpr uint32_t keyword_slot(uint64_t low) {
  return static_cast<uint32_t>((low * kKeywordHashFactor) >> kKeywordHashShift);
}
// Packs each keyword the way keyword_at sees it after loading a word: byte j goes to bits 8 * j,
// so "if" becomes 0x6669. Only two bytes fit after the eighth, so a keyword may have at most ten.
constexpr KeywordTable kKeywordTable = [] {
  KeywordTable t{};
  for (const KeywordEntry& k : kKeywords) {
    uint64_t low = 0;
    uint16_t high = 0;
    for (size_t j = 0; j < k.text.size(); ++j) {
      auto b = static_cast<unsigned char>(k.text[j]);
      if (j < 8) low |= static_cast<uint64_t>(b) << (8 * j);
      else high = static_cast<uint16_t>(high | (b << (8 * (j - 8))));
    }
    KeywordSlot& slot = t.slots[keyword_slot(low)];
    // A collision is only recorded here; the static_assert below makes it a build error. Adding a
    // keyword can therefore call for a new factor.
    if (slot.len) t.perfect = false;
    slot = {low, high, static_cast<uint8_t>(k.text.size()), k.tok};
  }
  return t;
}();
static_assert(kKeywordTable.perfect, "two keywords share a slot: choose another kKeywordHashFactor");

// The bytes of a name of 0 to 10 bytes within its first eight.
constexpr auto kNameWordMask = [] {
  struct Masks {
    uint64_t v[11] = {};
  } m;
  // From eight bytes on the mask is the full word, because shifting a 64-bit value by 64 is
  // undefined. Length 3 gives 0xFFFFFF, and the entry for length 0 stays zero.
  for (int len = 1; len <= 10; ++len) m.v[len] = len >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * len)) - 1;
  return m;
}();

// The keyword token of the `len` bytes at `s`, or Tok::Identifier; eight bytes are readable at `s`,
// and two more when `len` > 8.
inline Tok keyword_at(const unsigned char* s, uint32_t len) {
  // Must come before the mask lookup, whose table ends at length ten.
  if (len > 10) return Tok::Identifier;
  // The bytes after the name are masked off, so whatever follows it in the source has no effect on
  // the hash.
  uint64_t low = load_eight_bytes(s) & kNameWordMask.v[len];
  const KeywordSlot& slot = kKeywordTable.slots[keyword_slot(low)];
  // Any name hashes to some slot, so the word and the length must both match. An empty name has
  // the word 0: it meets either a keyword's slot, whose word differs, or a free slot, whose token
  // is Identifier.
  if (slot.low != low || slot.len != len) return Tok::Identifier;
  if (len > 8 && slot.high != static_cast<uint16_t>(s[8] | (len > 9 ? s[9] << 8 : 0))) return Tok::Identifier;
  return slot.tok;
}

// keyword_at for a name of 1 to 7 bytes: equal words mean equal lengths (a name byte is never zero,
// and a keyword of eight bytes or more has no zero byte in its word); a free slot's word is zero.
inline Tok short_keyword_at(const unsigned char* s, uint32_t len) {
  uint64_t low = load_eight_bytes(s) & kNameWordMask.v[len];
  const KeywordSlot& slot = kKeywordTable.slots[keyword_slot(low)];
  return slot.low == low ? slot.tok : Tok::Identifier;
}

// A name with fewer than eight bytes left from its start: its bytes copied to a buffer that
// keyword_at may read as a word.
[[gnu::noinline]] Tok keyword_near_end(const char* s, uint32_t len) {
  // The buffer starts as zeros, so keyword_at can load eight bytes and look at bytes 8 and 9
  // whatever the length. Callers must keep `len` within the buffer; those here pass at most ten.
  unsigned char bytes[16] = {};
  for (uint32_t j = 0; j < len; ++j) bytes[j] = static_cast<unsigned char>(s[j]);
  return keyword_at(bytes, len);
}

}  // namespace

// Goes through the copying lookup for every name, because a view does not tell how many bytes are
// readable after its end. The length test also keeps the copy within the buffer.
Tok keyword_token(std::string_view s) {
  if (s.size() > 10) return Tok::Identifier;
  return keyword_near_end(s.data(), static_cast<uint32_t>(s.size()));
}

namespace {

// Both macros yield a text here, in the order of the .def file. token_text indexes the list by the
// numeric value of Tok, so the enumerators must run in the same order from zero.
constexpr std::string_view kTokenTexts[] = {
#define TOKEN(N, S) S,
#define KEYWORD(N, S) S,
#include "syntax/token_kinds.def"
#undef TOKEN
#undef KEYWORD
};

// "1f" in radix 16 -> "31": BigInt literals carry their decimal digits, whatever the radix.
std::string radix_digits_to_decimal(const std::string& digits, int radix) {
  std::vector<uint32_t> limbs;  // base 1e9, least significant first
  // Each digit multiplies the whole number by the radix and adds itself, with the carry moving
  // from limb to limb. For "1f" the 1 makes the limbs {1}, then the f makes 1 * 16 + 15 = 31. A
  // limb is below 1e9, so the product and carry fit easily in 64 bits.
  for (char ch : digits) {
    uint64_t carry = static_cast<uint64_t>(hex_value(static_cast<unsigned char>(ch)));
    for (auto& limb : limbs) {
      uint64_t v = static_cast<uint64_t>(limb) * radix + carry;
      limb = static_cast<uint32_t>(v % 1000000000u);
      carry = v / 1000000000u;
    }
    while (carry) {
      limbs.push_back(static_cast<uint32_t>(carry % 1000000000u));
      carry /= 1000000000u;
    }
  }
  // Leading zeros never create a limb, so the digits of "0x0n" leave the list empty and need their
  // own answer.
  if (limbs.empty()) return "0";
  std::string out = std::to_string(limbs.back());
  for (size_t i = limbs.size() - 1; i-- > 0;) {
    std::string part = std::to_string(limbs[i]);
    // Every limb but the top one is padded to nine digits: the limbs {5, 1} stand for 1000000005
    // and would read as 15 without the zeros.
    out.append(9 - part.size(), '0');
    out += part;
  }
  return out;
}

}  // namespace

std::string_view token_text(Tok t) { return kTokenTexts[static_cast<int>(t)]; }

// Appends `cp` as UTF-8, but also accepts a lone surrogate, which JavaScript strings may hold, and
// writes it in three bytes. A low surrogate right after a high one at the end of `out` replaces it
// by the one character the pair stands for, so escapes can be decoded one by one.
void append_wtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    if (cp >= 0xDC00 && cp <= 0xDFFF && out.size() >= 3) {
      auto* b = reinterpret_cast<const unsigned char*>(out.data() + out.size() - 3);
      // ED followed by A0 to AF begins only an encoded high surrogate. Source text that passed
      // validate_utf8 never contains it, so a match comes from an earlier escape or reference, not
      // from copied text.
      if (b[0] == 0xED && b[1] >= 0xA0 && b[1] <= 0xAF) {
        // ED A0 BD gives 0xD000 | (0x20 << 6) | 0x3D = 0xD83D. With 0xDE00 after it the pair is
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which the nested call writes in four bytes.
        uint32_t hi = 0xD000 | ((b[1] & 0x3F) << 6) | (b[2] & 0x3F);
        out.resize(out.size() - 3);
        append_wtf8(out, 0x10000 + ((hi - 0xD800) << 10) + (cp - 0xDC00));
        return;
      }
    }
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Scans nothing yet; start() must come first. The lexer reads through a pointer into `source`, and
// many token values are views of it, so the text must outlive both. Offsets have 32 bits, which
// bounds the length of a source.
Lexer::Lexer(Arena& arena, std::string_view source, bool html_comments, ArenaVec<Comment>& comments, bool* parse_failed,
             Diagnostic* parse_error)
    : arena_(arena),
      src_(source),
      p_(source.data()),
      size_(static_cast<uint32_t>(source.size())),
      html_comments_(html_comments),
      trivia_(trivia_table_for(html_comments)),
      comments_(comments),
      parse_failed_(parse_failed),
      parse_error_(parse_error) {}

// Turns the current token into an Error over the given range; only the first failure is kept in
// error_. Inside a JSX tag the report is put off until scan_next is called again and reaches
// stay_failed. The flags of the token must therefore be set before any scan that can fail.
void Lexer::fail(std::string_view message, uint32_t start, uint32_t end) {
  if (!failed_) {
    failed_ = true;
    error_ = {message, start, end};
  }
  if (!(tok_.flags & kTokInTag)) report_failure();
  tok_.kind = Tok::Error;
  tok_.start = start;
  tok_.end = end;
  // With the position at the end, the next scan_next reads no more text and comes to stay_failed
  // through the end-of-input case of token_at.
  pos_ = size_;
}

// Gives the Error token again where EndOfFile would otherwise come, so text cut short by a failure
// does not look complete. It also makes the report that fail() put off inside a tag.
void Lexer::stay_failed() {
  report_failure();
  tok_.kind = Tok::Error;
  tok_.end = size_;
}

// The later scans depend on this pass over the whole text: decode_char reads continuation bytes
// without testing that they exist or are well formed. The error covers just the first byte of the
// bad sequence.
void Lexer::validate_utf8() {
  auto* s = reinterpret_cast<const unsigned char*>(p_);
  uint32_t i = 0;
  while (i < size_) {
    // 128, then sixty-four, then sixteen bytes at a time up to the next byte that is not ASCII.
    while (size_ - i >= 128 && !any_non_ascii128(s + i)) i += 128;
    while (size_ - i >= 64 && !any_non_ascii64(s + i)) i += 64;
    i = find_flagged16(s, i, size_, [](const unsigned char* b) { return non_ascii_mask16(b); });
    if (i >= size_) break;
    unsigned char c = s[i];
    uint32_t len = 0;
    bool ok = false;
    // C0 and C1 are left out because they could only begin an overlong form of an ASCII character.
    // A stray continuation byte falls in none of the ranges, so `ok` stays false for it too.
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
      ok = i + 1 < size_ && (s[i + 1] & 0xC0) == 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      // After E0 the second byte must be at least A0, or the character would fit in two bytes.
      // After ED it must be below A0, or the result is a surrogate: ED A0 80 would be U+D800.
      ok = i + 2 < size_ && (s[i + 1] & 0xC0) == 0x80 && (s[i + 2] & 0xC0) == 0x80 &&
           !(c == 0xE0 && s[i + 1] < 0xA0) && !(c == 0xED && s[i + 1] >= 0xA0);
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      // F0 with a second byte below 90 is overlong, and F4 with one from 90 up lies past the last
      // code point: F4 90 80 80 would be U+110000.
      ok = i + 3 < size_ && (s[i + 1] & 0xC0) == 0x80 && (s[i + 2] & 0xC0) == 0x80 &&
           (s[i + 3] & 0xC0) == 0x80 && !(c == 0xF0 && s[i + 1] < 0x90) && !(c == 0xF4 && s[i + 1] >= 0x90);
    }
    if (!ok) {
      fail("Invalid UTF-8", i, i + 1);
      return;
    }
    i += len;
  }
}

// `at` must be on the first byte of a character in text that validate_utf8 accepted. For E2 80 A8
// the result is (2 << 12) | (0 << 6) | 0x28 = 0x2028, with `len` 3.
uint32_t Lexer::decode_char(uint32_t at, uint32_t& len) const {
  auto* s = reinterpret_cast<const unsigned char*>(p_ + at);
  unsigned char c = s[0];
  if (c < 0x80) {
    len = 1;
    return c;
  }
  if (c < 0xE0) {
    len = 2;
    return ((c & 0x1F) << 6) | (s[1] & 0x3F);
  }
  if (c < 0xF0) {
    len = 3;
    return ((c & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F);
  }
  len = 4;
  return ((c & 0x07) << 18) | ((s[1] & 0x3F) << 12) | ((s[2] & 0x3F) << 6) | (s[3] & 0x3F);
}

// `len` is set only when the answer is true. CR LF counts as one terminator of two bytes, so a
// caller that steps over it does not meet a second line break.
bool Lexer::at_line_terminator(uint32_t at, uint32_t& len) const {
  if (at >= size_) return false;
  char c = p_[at];
  if (c == '\n') {
    len = 1;
    return true;
  }
  if (c == '\r') {
    len = at + 1 < size_ && p_[at + 1] == '\n' ? 2 : 1;
    return true;
  }
  // U+2028 / U+2029: E2 80 A8 / E2 80 A9.
  if (static_cast<unsigned char>(c) == 0xE2 && at + 2 < size_ && static_cast<unsigned char>(p_[at + 1]) == 0x80 &&
      (static_cast<unsigned char>(p_[at + 2]) & 0xFE) == 0xA8) {
    len = 3;
    return true;
  }
  return false;
}

// Must run once before any other scan. The order matters: the text is validated first, and a
// hashbang counts only at the very beginning, after a byte order mark at most. The result has no
// line terminator and is empty when there is no hashbang or the text is not valid UTF-8.
std::string_view Lexer::start() {
  validate_utf8();
  if (failed_) return {};
  if (size_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) pos_ = 3;
  std::string_view hashbang;
  if (pos_ + 1 < size_ && p_[pos_] == '#' && p_[pos_ + 1] == '!') {
    uint32_t s = pos_;
    uint32_t len;
    while (pos_ < size_ && !at_line_terminator(pos_, len)) ++pos_;
    hashbang = src_.substr(s, pos_ - s);
  }
  // While this is 0 no token has been passed, and skip_other_trivia accepts "-->" even without a
  // line break before it.
  prev_end_ = 0;
  tok_.end = 0;
  // The first token starts a line, and so does a comment before it.
  newline_ = false;
  line_clean_ = true;
  pure_comment_ = UINT32_MAX;
  skip_other_trivia();
  if (!failed_) scan_token_at(pos_, pos_ < size_ ? static_cast<unsigned char>(p_[pos_]) : 0, kTokNewlineBefore, pure_comment_);
  return hashbang;
}

void Lexer::add_comment(uint32_t start, uint32_t end, bool block) {
  Comment c;
  c.start = start;
  c.end = end;
  c.block = block;
  c.own_line = line_clean_;
  comments_.push_back(arena_, c);
  // Each comment clears the mark of the one before it, so only the last comment before a token can
  // make it pure.
  pure_comment_ = UINT32_MAX;
  if (block) {
    std::string_view text = src_.substr(start + 2, end - start - 4);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
      text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
      text.remove_suffix(1);
    if (text == "@__PURE__" || text == "#__PURE__") pure_comment_ = comments_.size() - 1;
  }
}

// Stops before the line terminator and leaves it to the loop in skip_other_trivia, which records
// the line break. `text_start` lies after the opening mark: two bytes for "//", four for "<!--"
// and three for "-->".
void Lexer::skip_line_comment(uint32_t start, uint32_t text_start) {
  auto* s = reinterpret_cast<const unsigned char*>(p_);
  uint32_t pos = text_start;
  uint32_t len;
  for (;; ++pos) {
    // Up to a line feed, a carriage return or a byte beyond ASCII (a line separator starts with one).
    pos = find_flagged16(s, pos, size_, [](const unsigned char* b) { return line_or_non_ascii_mask16(b); });
    if (pos >= size_) break;
    unsigned char c = s[pos];
    if (c == '\n' || c == '\r' || (c == 0xE2 && at_line_terminator(pos, len))) break;
  }
  pos_ = pos;
  add_comment(start, pos_, false);
  line_clean_ = false;
}

// The bytes of every character beyond ASCII stop the search too, and the loop steps past them one
// by one until a real line terminator or `to` is reached.
bool Lexer::has_line_break(uint32_t from, uint32_t to) const {
  auto* s = reinterpret_cast<const unsigned char*>(p_);
  for (uint32_t i = from;; ++i) {
    i = find_flagged16(s, i, to, [](const unsigned char* b) { return line_or_non_ascii_mask16(b); });
    if (i >= to) return false;
    unsigned char c = s[i];
    uint32_t len;
    if (c == '\n' || c == '\r' || (c == 0xE2 && at_line_terminator(i, len))) return true;
  }
}

void Lexer::skip_block_comment(uint32_t start) {
  // The first "*/" from "/*": straight from one "/" to the next (rarer in comments than "*"); the
  // first that can close is the fourth byte, as in "/**/".
  auto* s = reinterpret_cast<const unsigned char*>(p_);
  if (size_ - start < 4) return fail("Unterminated comment", start, start + 2);
  uint32_t slash = start + 3;
  for (;; ++slash) {
    slash = find_flagged16(s, slash, size_, [](const unsigned char* b) { return any_of_four_mask16(b, '/', '/', '/', '/'); });
    if (slash >= size_) return fail("Unterminated comment", start, start + 2);
    if (s[slash - 1] == '*') break;
  }
  pos_ = slash + 1;
  add_comment(start, pos_, true);
  // A line break inside the comment counts as one before the next token, as automatic semicolon
  // insertion requires.
  if (has_line_break(start + 2, slash - 1)) newline_ = true;
  line_clean_ = false;
}

namespace {

// What a byte can start between tokens.
enum : uint8_t { kTriviaNone, kTriviaSpace, kTriviaLineBreak, kTriviaSlash, kTriviaNonAscii, kTriviaHtml };
struct TriviaTable {
  uint8_t v[256] = {};
};
// Bytes not named here stay kTriviaNone, which is zero, and so begin a token. That includes the
// NUL byte, which is left for the token scan to reject.
constexpr TriviaTable trivia_table(bool html_comments) {
  TriviaTable t;
  t.v[' '] = t.v['\t'] = t.v['\v'] = t.v['\f'] = kTriviaSpace;
  t.v['\n'] = t.v['\r'] = kTriviaLineBreak;
  t.v['/'] = kTriviaSlash;
  for (int c = 0x80; c < 256; ++c) t.v[c] = kTriviaNonAscii;
  if (html_comments) t.v['<'] = t.v['-'] = kTriviaHtml;  // "<!--" and "-->" in scripts
  return t;
}
constexpr TriviaTable kTriviaStart = trivia_table(true);
constexpr TriviaTable kTriviaModule = trivia_table(false);

// Of the eight bytes at `p`, the leading spaces.
inline uint32_t leading_spaces(const unsigned char* p) {
  // A space becomes a zero byte under the XOR, so the lowest set bit lies in the first other byte.
  // For two spaces and an "x" that bit is number 19, and 19 >> 3 is 2. Eight spaces give zero, for
  // which the bit count is undefined, hence the separate answer.
  uint64_t x = load_eight_bytes(p) ^ (kEachByteOne * ' ');
  return x ? static_cast<uint32_t>(__builtin_ctzll(x) >> 3) : 8;
}

}  // namespace

const uint8_t* Lexer::trivia_table_for(bool html_comments) {
  return html_comments ? kTriviaStart.v : kTriviaModule.v;
}

// ASCII white space and line breaks, inline in the token scan. True with `pos` at the token's
// first byte `c` (0 at the end of the input); false at a comment, a character beyond ASCII or an
// HTML-like comment, for skip_other_trivia. Sets kTokNewlineBefore in `flags` at a line break.
inline bool Lexer::skip_plain_trivia(uint32_t& pos, unsigned char& c, uint8_t& flags) {
  auto* s = reinterpret_cast<const unsigned char*>(p_);
  const uint32_t size = size_;
  while (pos < size) {
    c = s[pos];
    // trivia_ depends on the mode: in a module "<" and "-" are plain token starts and never leave
    // this fast path.
    uint8_t kind = trivia_[c];
    if (kind == kTriviaNone) return true;
    if (kind == kTriviaSpace) {
      ++pos;
      continue;
    }
    if (kind == kTriviaLineBreak) {
      ++pos;
      flags |= kTokNewlineBefore;
      // Indentation, eight bytes at a time.
      while (size - pos >= 8) {
        uint32_t n = leading_spaces(s + pos);
        pos += n;
        // Fewer than eight means the run of spaces has ended. Tabs in the indentation are left to
        // the outer loop, one byte at a time.
        if (n < 8) break;
      }
      continue;
    }
    // A "/" that opens no comment is a token. Settling this here keeps divisions and regular
    // expressions off the slow path.
    if (kind == kTriviaSlash && !(pos + 1 < size && (s[pos + 1] == '/' || s[pos + 1] == '*'))) return true;
    return false;
  }
  // Zero marks the end of the input, but a NUL byte in the text gives zero as well; token_at tells
  // the two apart by the position.
  c = 0;
  return true;
}

// The rest of the trivia from `pos`, where skip_plain_trivia stopped, as skip_plain_trivia leaves
// it, with `pure` at the "@__PURE__" comment directly before the token. False after an error.
bool Lexer::skip_other_trivia_from(uint32_t& pos, unsigned char& c, uint8_t& flags, uint32_t& pure) {
  // Moves what the fast path kept in locals into the members that the comment scans work on; the
  // lines after the call take the result back. line_clean_ starts true only if a line break was
  // crossed, so a comment behind a token on the same line does not get own_line.
  pos_ = pos;
  newline_ = line_clean_ = (flags & kTokNewlineBefore) != 0;
  pure_comment_ = UINT32_MAX;
  tok_.flags = flags;  // for fail(): whether the scan is inside a JSX tag
  skip_other_trivia();
  if (failed_) return false;
  pos = pos_;
  if (newline_) flags |= kTokNewlineBefore;
  pure = pure_comment_;
  c = pos < size_ ? static_cast<unsigned char>(p_[pos]) : 0;
  return true;
}

// Leaves pos_ at the first byte of the next token. The position runs in a local: it is stored at
// the normal exits and read back after each comment scan, which moves pos_ itself.
void Lexer::skip_other_trivia() {
  uint32_t pos = pos_;
  while (pos < size_) {
    unsigned char c = static_cast<unsigned char>(p_[pos]);
    // The table for scripts serves modules too: there "<" and "-" take the kTriviaHtml case, find
    // html_comments_ false and end the trivia.
    switch (kTriviaStart.v[c]) {
      case kTriviaNone:
        pos_ = pos;
        return;
      case kTriviaSpace:
        ++pos;
        continue;
      case kTriviaLineBreak:
        ++pos;
        newline_ = true;
        line_clean_ = true;
        // Indentation, eight bytes at a time.
        while (size_ - pos >= 8) {
          uint32_t n = leading_spaces(reinterpret_cast<const unsigned char*>(p_) + pos);
          pos += n;
          if (n < 8) break;
        }
        continue;
      case kTriviaSlash:
        if (pos + 1 < size_ && p_[pos + 1] == '/') {
          skip_line_comment(pos, pos + 2);
          pos = pos_;
          continue;
        }
        if (pos + 1 < size_ && p_[pos + 1] == '*') {
          skip_block_comment(pos);
          if (failed_) return;
          pos = pos_;
          continue;
        }
        pos_ = pos;
        return;
      case kTriviaNonAscii: {
        uint32_t len;
        uint32_t cp = decode_char(pos, len);
        if (cp == 0x2028 || cp == 0x2029) {
          pos += len;
          newline_ = true;
          line_clean_ = true;
          continue;
        }
        if (is_unicode_space(cp)) {
          pos += len;
          continue;
        }
        pos_ = pos;
        return;
      }
      case kTriviaHtml:
        if (html_comments_) {
          if (c == '<' && src_.substr(pos, 4) == "<!--") {
            skip_line_comment(pos, pos + 4);
            pos = pos_;
            continue;
          }
          // "-->" is a comment only after a line break since the last token, or before the first
          // one. Otherwise "x-->0" would lose its decrement and comparison.
          if (c == '-' && (newline_ || prev_end_ == 0) && src_.substr(pos, 3) == "-->") {
            skip_line_comment(pos, pos + 3);
            pos = pos_;
            continue;
          }
        }
        pos_ = pos;
        return;
    }
  }
  pos_ = pos;
}

void Lexer::finish(Tok kind, uint32_t start) {
  tok_.kind = kind;
  tok_.start = start;
  tok_.end = pos_;
}

// The token at `pos`, whose first byte is `c` (0 at the end of the input). Sets every field of the
// token that the parser reads for its kind: `value` and `extra` only where they mean something.
[[gnu::always_inline]] inline void Lexer::token_at(uint32_t pos, unsigned char c, uint8_t flags, uint32_t pure) {
  // pure_index is written only together with kTokPure; without the flag it is left over from an
  // earlier token.
  if (pure != UINT32_MAX) {
    flags |= kTokPure;
    tok_.pure_index = pure;
  }
  tok_.flags = flags;
  tok_.start = pos;
  const uint32_t start = pos;
  auto* s = reinterpret_cast<const unsigned char*>(p_);
  // Lookahead past the end gives 0, which is no operator character, so the tests below for longer
  // operators need no bounds checks of their own.
  auto at = [&](uint32_t off) -> unsigned char { return pos + off < size_ ? s[pos + off] : 0; };
  auto op = [&](Tok kind, uint32_t len) {
    pos_ = pos + len;
    tok_.kind = kind;
    tok_.end = pos + len;
  };
  // The scans called from here start from `start` and set pos_ themselves.
  switch (c) {
    case '(': return op(Tok::LParen, 1);
    case ')': return op(Tok::RParen, 1);
    case '{': return op(Tok::LBrace, 1);
    case '}': return op(Tok::RBrace, 1);
    case '[': return op(Tok::LBracket, 1);
    case ']': return op(Tok::RBracket, 1);
    case ';': return op(Tok::Semicolon, 1);
    case ',': return op(Tok::Comma, 1);
    case ':': return op(Tok::Colon, 1);
    case '~': return op(Tok::Tilde, 1);
    case '@': return op(Tok::At, 1);
    case '#': return scan_private_name(start);
    case '.':
      if (is_digit(at(1))) return scan_number(start);
      if (at(1) == '.' && at(2) == '.') return op(Tok::Ellipsis, 3);
      return op(Tok::Dot, 1);
    case '?':
      if (at(1) == '?') return at(2) == '=' ? op(Tok::QuestionQuestionAssign, 3) : op(Tok::QuestionQuestion, 2);
      // "a?.5:b" is a conditional, not optional chaining.
      if (at(1) == '.' && !is_digit(at(2))) return op(Tok::QuestionDot, 2);
      return op(Tok::Question, 1);
    case '=':
      if (at(1) == '>') return op(Tok::Arrow, 2);
      if (at(1) == '=') return at(2) == '=' ? op(Tok::StrictEq, 3) : op(Tok::Eq, 2);
      return op(Tok::Assign, 1);
    case '!':
      if (at(1) == '=') return at(2) == '=' ? op(Tok::StrictNotEq, 3) : op(Tok::NotEq, 2);
      return op(Tok::Bang, 1);
    case '+':
      if (at(1) == '+') return op(Tok::PlusPlus, 2);
      if (at(1) == '=') return op(Tok::PlusAssign, 2);
      return op(Tok::Plus, 1);
    case '-':
      if (at(1) == '-') return op(Tok::MinusMinus, 2);
      if (at(1) == '=') return op(Tok::MinusAssign, 2);
      return op(Tok::Minus, 1);
    case '*':
      if (at(1) == '*') return at(2) == '=' ? op(Tok::StarStarAssign, 3) : op(Tok::StarStar, 2);
      if (at(1) == '=') return op(Tok::StarAssign, 2);
      return op(Tok::Star, 1);
    case '/':
      if (at(1) == '=') return op(Tok::SlashAssign, 2);
      return op(Tok::Slash, 1);
    case '%':
      if (at(1) == '=') return op(Tok::PercentAssign, 2);
      return op(Tok::Percent, 1);
    case '<':
      if (at(1) == '<') return at(2) == '=' ? op(Tok::ShlAssign, 3) : op(Tok::Shl, 2);
      if (at(1) == '=') return op(Tok::LtEq, 2);
      return op(Tok::Lt, 1);
    case '>':
      if (at(1) == '>') {
        if (at(2) == '>') return at(3) == '=' ? op(Tok::UShrAssign, 4) : op(Tok::UShr, 3);
        return at(2) == '=' ? op(Tok::ShrAssign, 3) : op(Tok::Shr, 2);
      }
      if (at(1) == '=') return op(Tok::GtEq, 2);
      return op(Tok::Gt, 1);
    case '&':
      if (at(1) == '&') return at(2) == '=' ? op(Tok::AmpAmpAssign, 3) : op(Tok::AmpAmp, 2);
      if (at(1) == '=') return op(Tok::AmpAssign, 2);
      return op(Tok::Amp, 1);
    case '|':
      if (at(1) == '|') return at(2) == '=' ? op(Tok::PipePipeAssign, 3) : op(Tok::PipePipe, 2);
      if (at(1) == '=') return op(Tok::PipeAssign, 2);
      return op(Tok::Pipe, 1);
    case '^':
      if (at(1) == '=') return op(Tok::CaretAssign, 2);
      return op(Tok::Caret, 1);
    case '"':
    case '\'':
      return scan_string(static_cast<char>(c), start);
    case 0:
      if (pos >= size_) {
        if (failed_) [[unlikely]] return stay_failed();
        return op(Tok::EndOfFile, 0);
      }
      return scan_other(start);
    case '`':
      pos_ = pos + 1;
      return scan_template(start);
    case '0': case '1': case '2': case '3': case '4':
    case '5': case '6': case '7': case '8': case '9':
      return scan_number(start);
    case 'a' ... 'z':
      return scan_word<true>(start);
    case 'A' ... 'Z':
    case '$':
      return scan_word<false>(start);  // every keyword starts with a lower-case letter
    case '_':
      return scan_underscore_word(start);
    case 0x80 ... 0xFF:  // with a case for every byte the jump needs no range check
      return scan_beyond_ascii(start);
    default:
      return scan_other(start);
  }
}

void Lexer::scan_next() {
  uint32_t pos = pos_;
  prev_end_ = pos;  // the end of the current token (after a failure, of the input)
  unsigned char c;
  uint8_t flags = 0;
  // Comments and the like in a tail call: this path calls nothing else, so saves no registers.
  if (!skip_plain_trivia(pos, c, flags)) [[unlikely]] return scan_after_other_trivia(pos, flags);
  token_at(pos, c, flags, UINT32_MAX);
}

void Lexer::scan_after_other_trivia(uint32_t pos, uint8_t flags) {
  unsigned char c;
  uint32_t pure;
  // After an error in the trivia the Error token is already in place, and scanning a token would
  // overwrite it.
  if (skip_other_trivia_from(pos, c, flags, pure)) token_at(pos, c, flags, pure);
}

// A callable copy of token_at for start() and the scans inside a JSX tag; scan_next and
// scan_after_other_trivia have theirs inlined.
void Lexer::scan_token_at(uint32_t pos, unsigned char c, uint8_t flags, uint32_t pure) { token_at(pos, c, flags, pure); }

template <bool kMayBeKeyword>
void Lexer::scan_word(uint32_t start) {
  // Most names are shorter than sixteen bytes and far from the end: one block of sixteen; whatever
  // else in scan_word_slow. Only tail calls here, so nothing is saved.
  if (size_ - start < 16) [[unlikely]] return scan_word_slow(start, start + 1);
  auto* w = reinterpret_cast<const unsigned char*>(p_) + start;
  uint32_t len;
  // One bit for each byte that is not an ASCII name character, the lowest for the first byte. In
  // "let x = 1" the space after "let" sets bit 3, so `len` becomes 3.
  uint32_t other = ~ascii_identifier_mask16(w) & 0xFFFF;
  if (!other) return scan_word_slow(start, start + 16);
  len = static_cast<uint32_t>(__builtin_ctz(other));  // from 1: the first byte is a name's
  if (kCharClass.v[w[len]] & kNameGoesOn) [[unlikely]] {
    pos_ = start;
    return scan_identifier_or_keyword(start);
  }
  // short_keyword_at compares only the first word, which is enough for at most seven bytes. Longer
  // names need their length and bytes 8 and 9 compared too.
  if (kMayBeKeyword && len >= 8) return finish_long_word(start, len);
  pos_ = start + len;
  tok_.kind = kMayBeKeyword ? short_keyword_at(w, len) : Tok::Identifier;
  tok_.end = start + len;
  tok_.value = std::string_view(p_ + start, len);
}

// Reached only from scan_word, where sixteen bytes are readable from `start`; that covers bytes 0
// to 9, the most keyword_at may read.
void Lexer::finish_long_word(uint32_t start, uint32_t len) {
  pos_ = start + len;
  tok_.kind = keyword_at(reinterpret_cast<const unsigned char*>(p_) + start, len);
  tok_.end = start + len;
  tok_.value = std::string_view(p_ + start, len);
}

// Hands the name to note_name, which scan_word does not do for plain ASCII names. After a failure
// tok_ holds an Error and no name, so it is left out.
void Lexer::scan_underscore_word(uint32_t start) {
  scan_word<false>(start);
  if (!failed_) note_name(tok_.value);
}

void Lexer::scan_word_slow(uint32_t start, uint32_t from) {
  auto* s = reinterpret_cast<const unsigned char*>(p_);
  // ASCII identifier characters, sixteen at a time.
  uint32_t pos = find_flagged16(s, from, size_, [](const unsigned char* b) { return ~ascii_identifier_mask16(b) & 0xFFFF; });
  // The name goes on with an escape or a character beyond ASCII, which this search can't judge, so
  // it is read again from its first byte.
  if (pos < size_ && (s[pos] == '\\' || s[pos] >= 0x80)) {
    pos_ = start;
    return scan_identifier_or_keyword(start);
  }
  uint32_t len = pos - start;
  pos_ = pos;
  // keyword_at may read ten bytes, so closer to the end than that the name is copied first. The
  // little text that remains also keeps `len` below ten in that case.
  tok_.kind = size_ - start >= 10 ? keyword_at(s + start, len) : keyword_near_end(p_ + start, len);
  tok_.end = pos;
  tok_.value = std::string_view(p_ + start, len);
}

// White space beyond ASCII was already skipped as trivia, so a character that gets here begins a
// name or is an error. The error covers all its bytes, so the message shows a whole character.
void Lexer::scan_beyond_ascii(uint32_t start) {
  uint32_t len;
  uint32_t cp = decode_char(start, len);
  if (is_id_start_cp(cp)) {
    pos_ = start;
    return scan_identifier_or_keyword(start);
  }
  return fail(arena_.concat(arena_.concat("Unexpected character `", src_.substr(start, len)), "`"), start, start + len);
}

void Lexer::scan_other(uint32_t start) {
  unsigned char c = static_cast<unsigned char>(p_[start]);
  if (c == '\\') {
    pos_ = start;
    return scan_identifier_or_keyword(start);
  }
  if (c >= 0x80) return scan_beyond_ascii(start);
  if (c == 0) return fail("Unexpected null character", start, start + 1);
  if (c < 0x20 || c == 0x7F) return fail("Unexpected character", start, start + 1);
  return fail(arena_.concat(arena_.concat("Unexpected character `", src_.substr(start, 1)), "`"), start, start + 1);
}

// On failure pos_ stays at the first digit, but `cp` may be partly filled, so it counts only when
// the result is true.
bool Lexer::read_hex4(uint32_t& cp) {
  if (pos_ + 4 > size_) return false;
  cp = 0;
  for (int i = 0; i < 4; ++i) {
    unsigned char c = static_cast<unsigned char>(p_[pos_ + i]);
    if (!is_hex(c)) return false;
    cp = cp * 16 + hex_value(c);
  }
  pos_ += 4;
  return true;
}

bool Lexer::read_code_point_escape(uint32_t& cp) {
  if (pos_ < size_ && p_[pos_] == '{') {
    ++pos_;
    cp = 0;
    uint32_t digits = 0;
    while (pos_ < size_ && is_hex(static_cast<unsigned char>(p_[pos_]))) {
      cp = cp * 16 + hex_value(static_cast<unsigned char>(p_[pos_]));
      // Tested after every digit, so `cp` is never above 0x10FFFF before the next multiplication
      // and can't overflow, however many digits are written.
      if (cp > 0x10FFFF) return false;
      ++pos_;
      ++digits;
    }
    if (!digits || pos_ >= size_ || p_[pos_] != '}') return false;
    ++pos_;
    return true;
  }
  return read_hex4(cp);
}

bool Lexer::read_identifier_escape(uint32_t& cp) {
  // pos_ at "\"
  if (pos_ + 1 >= size_ || p_[pos_ + 1] != 'u') return false;
  pos_ += 2;
  return read_code_point_escape(cp);
}

// Scans identifier characters from pos_; `decoded` (if not null) receives the name when escapes
// appear. Returns false after reporting an error.
bool Lexer::scan_identifier_rest(uint32_t start, bool escaped, std::string* decoded) {
  for (;;) {
    if (pos_ >= size_) return true;
    unsigned char c = static_cast<unsigned char>(p_[pos_]);
    if (is_ascii_id_part(c)) {
      if (decoded) decoded->push_back(static_cast<char>(c));
      ++pos_;
      continue;
    }
    if (c == '\\') {
      uint32_t esc = pos_;
      uint32_t cp;
      if (!read_identifier_escape(cp) || !is_id_part_cp(cp)) {
        fail("Invalid Unicode escape sequence", esc, pos_ > esc ? pos_ : esc + 1);
        return false;
      }
      if (!decoded) {
        // First escape: restart the name in the scratch buffer.
        scratch_.assign(p_ + start, esc - start);
        decoded = &scratch_;
      }
      append_wtf8(*decoded, cp);
      continue;
    }
    if (c < 0x80) return true;
    uint32_t len;
    uint32_t cp = decode_char(pos_, len);
    // A character that can't be in a name ends it without an error; the next scan decides what it
    // is.
    if (!is_id_part_cp(cp)) return true;
    if (decoded) decoded->append(p_ + pos_, len);
    pos_ += len;
  }
  (void)escaped;
}

// Reads a name in any form, with escapes and characters beyond ASCII. pos_ must equal `start`.
// Unless the name begins with a backslash, the caller must have checked its first character, which
// is not tested here.
void Lexer::scan_identifier_or_keyword(uint32_t start) {
  bool escaped = false;
  if (p_[pos_] == '\\') {
    uint32_t cp;
    if (!read_identifier_escape(cp) || !is_id_start_cp(cp)) {
      return fail("Invalid Unicode escape sequence", start, pos_ > start ? pos_ : start + 1);
    }
    scratch_.clear();
    append_wtf8(scratch_, cp);
    escaped = true;
  } else {
    // Fast path: ASCII identifier characters, counted in a local.
    uint32_t pos = pos_ + 1;
    if (static_cast<unsigned char>(p_[start]) >= 0x80) {
      uint32_t len;
      decode_char(start, len);
      pos = start + len;
    }
    while (pos < size_ && is_ascii_id_part(static_cast<unsigned char>(p_[pos]))) ++pos;
    pos_ = pos;
  }
  // After an escape at the start the rest must be scanned even if it is plain ASCII, because
  // scratch_ holds only the first character so far.
  if (pos_ < size_ && (p_[pos_] == '\\' || static_cast<unsigned char>(p_[pos_]) >= 0x80 || escaped)) {
    size_t before = scratch_.size();
    (void)before;
    if (escaped) {
      if (!scan_identifier_rest(start, true, &scratch_)) return;
    } else {
      if (!scan_identifier_rest(start, false, nullptr)) return;
      // A name consumes a backslash only as part of an escape, so finding one in its source text
      // shows that scan_identifier_rest moved the name into scratch_.
      escaped = pos_ - start != 0 && src_.substr(start, pos_ - start).find('\\') != std::string_view::npos;
    }
  }
  finish(Tok::Identifier, start);
  if (escaped) {
    tok_.flags |= kTokEscaped;
    tok_.value = arena_.copy(scratch_);
    note_name(tok_.value);
    // An escaped keyword stays an Identifier token; the parser rejects it where a keyword is meant.
    return;
  }
  tok_.value = src_.substr(start, pos_ - start);
  tok_.kind = keyword_token(tok_.value);
  note_name(tok_.value);
}

void Lexer::scan_private_name(uint32_t start) {
  pos_ = start + 1;
  if (pos_ >= size_) return fail("Unexpected character `#`", start, start + 1);
  unsigned char c = static_cast<unsigned char>(p_[pos_]);
  bool ok = is_ascii_id_start(c) || c == '\\';
  if (!ok && c >= 0x80) {
    uint32_t len;
    ok = is_id_start_cp(decode_char(pos_, len));
  }
  if (!ok) return fail("Unexpected character `#`", start, start + 1);
  uint32_t name_start = pos_;
  scan_identifier_or_keyword(name_start);
  // The Error token must not be relabelled as a name. Otherwise the lines below replace the
  // keyword kind that a name such as #if gets and move the start back to the "#"; the value stays
  // without it.
  if (failed_) return;
  tok_.kind = Tok::PrivateName;
  tok_.start = start;
}

// Tries three forms in order: a radix prefix, then a 0 followed by a digit, then ordinary
// decimals. Each is checked in place in the source; after that strip copies it to scratch_ without
// "_" for conversion. `start` is at a digit, or at a "." with a digit after it.
void Lexer::scan_number(uint32_t start) {
  pos_ = start;
  auto digit_ok = [](unsigned char c, int radix) {
    if (radix == 16) return is_hex(c);
    if (radix == 10) return is_digit(c);
    return c >= '0' && c < '0' + radix;
  };
  // Reads digits of `radix` with "_" separators; returns false on a misplaced separator.
  auto read_digits = [&](int radix, bool allow_separators) -> bool {
    // pos_ == first catches a separator before any digit, as in "0x_1"; last_sep catches "1__2"
    // and the end of "1_". Reading no digits at all is not an error here, so callers that need one
    // test for it.
    bool last_sep = false;
    uint32_t first = pos_;
    while (pos_ < size_) {
      unsigned char c = static_cast<unsigned char>(p_[pos_]);
      if (c == '_' && allow_separators) {
        if (last_sep || pos_ == first) {
          fail(last_sep ? "Only one underscore is allowed as numeric separator" : "Numeric separators are not allowed here", pos_, pos_ + 1);
          return false;
        }
        last_sep = true;
        ++pos_;
        continue;
      }
      if (!digit_ok(c, radix)) break;
      last_sep = false;
      ++pos_;
    }
    if (last_sep) {
      fail("Numeric separators are not allowed at the end of numeric literals", pos_ - 1, pos_);
      return false;
    }
    return true;
  };
  auto check_after = [&]() -> bool {
    if (pos_ >= size_) return true;
    unsigned char c = static_cast<unsigned char>(p_[pos_]);
    // Makes "3px" an error instead of a number and a name. Digits are included for literals like
    // "0b12", where reading stops at the 2 because it is no binary digit.
    bool bad = is_ascii_id_start(c) || is_digit(c) || c == '\\';
    if (!bad && c >= 0x80) {
      uint32_t len;
      bad = is_id_start_cp(decode_char(pos_, len));
    }
    if (bad) {
      fail("Identifier directly after number", pos_, pos_ + 1);
      return false;
    }
    return true;
  };
  auto strip = [&](uint32_t from, uint32_t to) {
    scratch_.clear();
    for (uint32_t i = from; i < to; ++i)
      if (p_[i] != '_') scratch_.push_back(p_[i]);
  };
  // Value of the digits in scratch_ in a power-of-two radix, correctly rounded: the digits are
  // regrouped as hexadecimal and read by from_chars, which rounds to nearest even.
  auto radix_value = [&](int bits_per_digit) -> double {
    // Octal 17 becomes the bits 001111, is padded on the left to 00001111 and read as hexadecimal
    // 0f, which is 15. Hexadecimal digits need no regrouping.
    std::string hex;
    if (bits_per_digit == 4) {
      hex = scratch_;
    } else {
      std::string bin;
      for (char ch : scratch_) {
        int v = ch - '0';
        for (int b = bits_per_digit - 1; b >= 0; --b) bin.push_back((v >> b) & 1 ? '1' : '0');
      }
      while (bin.size() % 4) bin.insert(bin.begin(), '0');
      for (size_t i = 0; i < bin.size(); i += 4) {
        int v = (bin[i] - '0') * 8 + (bin[i + 1] - '0') * 4 + (bin[i + 2] - '0') * 2 + (bin[i + 3] - '0');
        hex.push_back("0123456789abcdef"[v]);
      }
    }
    double d = 0;
    auto r = std::from_chars(hex.data(), hex.data() + hex.size(), d, std::chars_format::hex);
    // These literals have neither fraction nor exponent, so out of range can only mean too large.
    if (r.ec == std::errc::result_out_of_range) return HUGE_VAL;
    return d;
  };

  unsigned char c0 = static_cast<unsigned char>(p_[pos_]);
  // Setting bit 0x20 lets "0X", "0O" and "0B" match like their lower-case forms.
  char c1 = pos_ + 1 < size_ ? static_cast<char>(p_[pos_ + 1] | 0x20) : '\0';
  if (c0 == '0' && (c1 == 'x' || c1 == 'o' || c1 == 'b')) {
    int radix = c1 == 'x' ? 16 : c1 == 'o' ? 8 : 2;
    pos_ += 2;
    uint32_t digits_start = pos_;
    if (!read_digits(radix, true)) return;
    if (pos_ == digits_start) return fail("Expected number in radix", start, pos_);
    strip(digits_start, pos_);
    bool bigint = pos_ < size_ && p_[pos_] == 'n';
    if (bigint) ++pos_;
    if (!check_after()) return;
    finish(bigint ? Tok::BigInt : Tok::Number, start);
    // A BigInt carries text and a number a double: "0x1fn" gets the value "31", "0x1f" the number
    // 31.
    if (bigint) tok_.value = arena_.copy(radix_digits_to_decimal(scratch_, radix));
    else tok_.number = radix_value(radix == 16 ? 4 : radix == 8 ? 3 : 1);
    return;
  }
  // Legacy octal ("010") and non-octal decimal ("08", "019") integers start with 0 and a digit.
  if (c0 == '0' && pos_ + 1 < size_ && is_digit(static_cast<unsigned char>(p_[pos_ + 1]))) {
    uint32_t digits_start = pos_;
    bool octal = true;
    while (pos_ < size_ && is_digit(static_cast<unsigned char>(p_[pos_]))) {
      // A single 8 or 9 makes the whole integer decimal: "0777" is 511, but "0778" is 778.
      if (p_[pos_] >= '8') octal = false;
      ++pos_;
    }
    if (pos_ < size_ && p_[pos_] == '_') return fail("Numeric separators are not allowed here", pos_, pos_ + 1);
    if (octal) {
      if (pos_ < size_ && p_[pos_] == 'n') return fail("Invalid BigInt literal", start, pos_ + 1);
      if (!check_after()) return;
      // Drops the leading 0, so "010" leaves "10", which in radix 8 is 8. This branch needs a
      // second digit, so at least one is left.
      strip(digits_start + 1, pos_);
      finish(Tok::Number, start);
      tok_.number = radix_value(3);
      tok_.flags |= kTokLegacyOctal;
      tok_.escape_pos = start;
      return;
    }
    // "08.5" and "09e1" are decimal.
    if (pos_ < size_ && p_[pos_] == '.') {
      ++pos_;
      if (!read_digits(10, false)) return;
    }
    if (pos_ < size_ && (p_[pos_] | 0x20) == 'e') {
      uint32_t e = pos_++;
      if (pos_ < size_ && (p_[pos_] == '+' || p_[pos_] == '-')) ++pos_;
      if (pos_ >= size_ || !is_digit(static_cast<unsigned char>(p_[pos_]))) return fail("Invalid number", start, e + 1);
      if (!read_digits(10, false)) return;
    }
    if (pos_ < size_ && p_[pos_] == 'n') return fail("Invalid BigInt literal", start, pos_ + 1);
    if (!check_after()) return;
    strip(start, pos_);
    finish(Tok::Number, start);
    std::from_chars(scratch_.data(), scratch_.data() + scratch_.size(), tok_.number);
    tok_.flags |= kTokLegacyOctal;
    tok_.escape_pos = start;
    return;
  }
  bool is_integer = true;
  if (c0 != '.') {
    if (!read_digits(10, true)) return;
  }
  if (pos_ < size_ && p_[pos_] == '.') {
    is_integer = false;
    ++pos_;
    if (pos_ < size_ && p_[pos_] == '_') return fail("Numeric separators are not allowed here", pos_, pos_ + 1);
    if (!read_digits(10, true)) return;
  }
  if (pos_ < size_ && (p_[pos_] | 0x20) == 'e') {
    is_integer = false;
    uint32_t e = pos_++;
    if (pos_ < size_ && (p_[pos_] == '+' || p_[pos_] == '-')) ++pos_;
    if (pos_ >= size_ || !is_digit(static_cast<unsigned char>(p_[pos_]))) return fail("Invalid number", start, e + 1);
    if (!read_digits(10, true)) return;
  }
  bool bigint = false;
  if (pos_ < size_ && p_[pos_] == 'n') {
    // Only digits may stand before the "n": "1.5n" and "1e3n" are errors.
    if (!is_integer) return fail("Invalid BigInt literal", start, pos_ + 1);
    bigint = true;
    ++pos_;
  }
  if (!check_after()) return;
  // Leaves the "n" out of the copy, so "1_000n" gets the value "1000".
  strip(start, bigint ? pos_ - 1 : pos_);
  finish(bigint ? Tok::BigInt : Tok::Number, start);
  if (bigint) {
    tok_.value = arena_.copy(scratch_);
  } else {
    double d = 0;
    auto r = std::from_chars(scratch_.data(), scratch_.data() + scratch_.size(), d);
    if (r.ec == std::errc::result_out_of_range) {
      // Overflow to infinity or underflow to zero; from_chars leaves `d` untouched then.
      bool tiny = false;
      for (char ch : scratch_) {
        if (ch == 'e' || ch == 'E') {
          tiny = scratch_.find('-') != std::string::npos;
          break;
        }
      }
      d = tiny ? 0.0 : HUGE_VAL;
    }
    tok_.number = d;
  }
}

// Decodes the escape whose backslash lies just before pos_. `legacy` is set for octal escapes and
// for "\8" and "\9" but never cleared, so a caller can carry it through a whole string. When the
// result is false, pos_ is where reading stopped and the caller decides whether that is an error.
bool Lexer::read_escape(std::string& out, bool& legacy, bool in_template) {
  if (pos_ >= size_) return false;
  unsigned char c = static_cast<unsigned char>(p_[pos_]);
  uint32_t len;
  switch (c) {
    case 'n': out.push_back('\n'); ++pos_; return true;
    case 't': out.push_back('\t'); ++pos_; return true;
    case 'r': out.push_back('\r'); ++pos_; return true;
    case 'b': out.push_back('\b'); ++pos_; return true;
    case 'f': out.push_back('\f'); ++pos_; return true;
    case 'v': out.push_back('\v'); ++pos_; return true;
    // A backslash before a line break continues the line and adds nothing to the text; CR LF is
    // taken as one break.
    case '\r':
      ++pos_;
      if (pos_ < size_ && p_[pos_] == '\n') ++pos_;
      return true;
    case '\n': ++pos_; return true;
    case 'x': {
      ++pos_;
      if (pos_ + 2 > size_ || !is_hex(static_cast<unsigned char>(p_[pos_])) ||
          !is_hex(static_cast<unsigned char>(p_[pos_ + 1])))
        return false;
      append_wtf8(out, hex_value(static_cast<unsigned char>(p_[pos_])) * 16 + hex_value(static_cast<unsigned char>(p_[pos_ + 1])));
      pos_ += 2;
      return true;
    }
    case 'u': {
      ++pos_;
      uint32_t cp;
      if (!read_code_point_escape(cp)) return false;
      append_wtf8(out, cp);
      return true;
    }
    case '0':
      // "\0" is a NUL only when no digit follows. "\08" goes on to the octal case, gives the value
      // 0 marked as legacy, and leaves the 8 as an ordinary character.
      if (pos_ + 1 >= size_ || !is_digit(static_cast<unsigned char>(p_[pos_ + 1]))) {
        out.push_back('\0');
        ++pos_;
        return true;
      }
      [[fallthrough]];
    case '1': case '2': case '3': case '4': case '5': case '6': case '7': {
      if (in_template) return false;
      legacy = true;
      // Up to three octal digits, value at most 0377.
      uint32_t v = c - '0';
      ++pos_;
      // A first digit above 3 allows just one more: "\377" is 255, while "\400" is "\40", a space
      // (32), followed by the character 0.
      int max_digits = c <= '3' ? 2 : 1;
      for (int i = 0; i < max_digits && pos_ < size_ && p_[pos_] >= '0' && p_[pos_] <= '7'; ++i) v = v * 8 + (p_[pos_++] - '0');
      append_wtf8(out, v);
      return true;
    }
    case '8':
    case '9':
      if (in_template) return false;
      legacy = true;
      out.push_back(static_cast<char>(c));
      ++pos_;
      return true;
    default:
      if (c >= 0x80 && at_line_terminator(pos_, len)) {
        pos_ += len;  // line continuation with U+2028 / U+2029
        return true;
      }
      if (c >= 0x80) {
        decode_char(pos_, len);
        out.append(p_ + pos_, len);
        pos_ += len;
        return true;
      }
      // Any other character stands for itself without the backslash, which covers quotes and the
      // backslash as well as unknown escapes: "\q" is "q".
      out.push_back(static_cast<char>(c));
      ++pos_;
      return true;
  }
}

void Lexer::scan_string(char quote, uint32_t start) {
  // A string without escapes far from the end here, sixteen bytes at a time and with tail calls
  // only; escapes, line breaks and the end of the input in scan_string_slow.
  auto* s = reinterpret_cast<const unsigned char*>(p_);
  uint32_t pos = start + 1;
  while (size_ - pos >= 16) {
    // The loop condition leaves sixteen readable bytes here. U+2028 and U+2029 are not among the
    // stops, since JavaScript strings may contain them.
    uint32_t stops = any_of_four_mask16(s + pos, static_cast<unsigned char>(quote), '\\', '\n', '\r');
    if (stops) {
      pos += static_cast<uint32_t>(__builtin_ctz(stops));
      // At a backslash or a line break the fast scan gives up; scan_string_slow begins again at
      // the opening quote, so nothing found here needs to be kept.
      if (s[pos] != static_cast<unsigned char>(quote)) break;
      pos_ = pos + 1;
      tok_.kind = Tok::String;
      tok_.end = pos + 1;
      tok_.value = std::string_view(p_ + start + 1, pos - start - 1);
      return;
    }
    pos += 16;
  }
  scan_string_slow(quote, start);
}

void Lexer::scan_string_slow(char quote, uint32_t start) {
  pos_ = start + 1;
  // `chunk` is where the text not yet copied begins. For a\tb the "a" is copied at the backslash,
  // the tab is appended by read_escape, and the "b" is copied after the loop. A string without a
  // backslash is never copied.
  uint32_t chunk = pos_;
  bool decoded = false;
  bool legacy = false;
  uint32_t legacy_pos = 0;
  for (;;) {
    // Straight to the next quote, backslash or line break, sixteen bytes at a time.
    pos_ = find_flagged16(reinterpret_cast<const unsigned char*>(p_), pos_, size_, [quote](const unsigned char* b) {
      return any_of_four_mask16(b, static_cast<unsigned char>(quote), '\\', '\n', '\r');
    });
    if (pos_ >= size_ || p_[pos_] == '\n' || p_[pos_] == '\r') return fail("Unterminated string literal", start, pos_);
    if (p_[pos_] == quote) break;
    // Backslash.
    if (!decoded) {
      scratch_.clear();
      decoded = true;
    }
    scratch_.append(p_ + chunk, pos_ - chunk);
    uint32_t esc = pos_;
    ++pos_;
    bool was_legacy = legacy;
    if (!read_escape(scratch_, legacy, false)) {
      return fail(pos_ < size_ && (p_[esc + 1] == 'u') ? "Invalid Unicode escape sequence" : "Invalid hexadecimal escape sequence",
                  esc, pos_ > esc + 1 ? pos_ : esc + 2);
    }
    // Remembers only the first legacy escape of the string, which becomes escape_pos.
    if (legacy && !was_legacy) legacy_pos = esc;
    chunk = pos_;
  }
  uint32_t content_end = pos_;
  ++pos_;
  finish(Tok::String, start);
  if (decoded) {
    scratch_.append(p_ + chunk, content_end - chunk);
    tok_.value = arena_.copy(scratch_);
  } else {
    tok_.value = src_.substr(start + 1, content_end - start - 1);
  }
  if (legacy) {
    tok_.flags |= kTokLegacyOctal;
    tok_.escape_pos = legacy_pos;
  }
}

// Scans a template piece from pos_ (just after "`" or "}") up to and including "`" or "${".
void Lexer::scan_template(uint32_t start) {
  // Builds two texts: the cooked one for `value`, with escapes decoded, and the raw one for
  // `extra`, with escapes as written. CR and CR LF become a line feed in both. A piece with
  // neither escapes nor CR uses the source itself for both.
  bool head = p_[start] == '`';
  uint32_t chunk = pos_;
  uint32_t text_start = pos_;
  bool cooked_decoded = false;
  bool raw_has_cr = false;
  bool invalid = false;
  uint32_t invalid_pos = 0;
  scratch_.clear();
  for (;;) {
    if (pos_ >= size_) return fail("Unterminated template literal", start, start + 1);
    char c = p_[pos_];
    if (c == '`') break;
    if (c == '$' && pos_ + 1 < size_ && p_[pos_ + 1] == '{') break;
    if (c == '\r') {
      scratch_.append(p_ + chunk, pos_ - chunk);
      scratch_.push_back('\n');
      cooked_decoded = true;
      raw_has_cr = true;
      ++pos_;
      if (pos_ < size_ && p_[pos_] == '\n') ++pos_;
      chunk = pos_;
      continue;
    }
    if (c == '\\') {
      scratch_.append(p_ + chunk, pos_ - chunk);
      cooked_decoded = true;
      uint32_t esc = pos_;
      ++pos_;
      // read_escape takes a CR after the backslash as a line continuation, so the CR case above
      // never sees it, yet the raw text still has to be normalized.
      if (pos_ < size_ && p_[pos_] == '\r') raw_has_cr = true;
      bool legacy = false;
      if (!read_escape(scratch_, legacy, true)) {
        // A bad escape does not fail the scan, because JavaScript allows it in tagged templates.
        // The cooked text is given up, the raw text stays, and the token records the place of the
        // first one.
        if (!invalid) invalid_pos = esc;
        invalid = true;
        // Skip the bad escape's first character; the raw text still covers it.
        if (pos_ < size_ && pos_ == esc + 1) ++pos_;
      }
      chunk = pos_;
      continue;
    }
    ++pos_;
  }
  uint32_t text_end = pos_;
  bool tail = p_[pos_] == '`';
  pos_ += tail ? 1 : 2;
  // The kind follows from both ends of the piece: "`a`" is a whole template, "`a${" a head, "}b${"
  // a middle and "}c`" a tail.
  finish(head ? (tail ? Tok::NoSubstitutionTemplate : Tok::TemplateHead) : (tail ? Tok::TemplateTail : Tok::TemplateMiddle), start);
  if (invalid) {
    tok_.flags |= kTokInvalidEscape;
    tok_.escape_pos = invalid_pos;
    tok_.value = {};
  } else if (cooked_decoded) {
    scratch_.append(p_ + chunk, text_end - chunk);
    tok_.value = arena_.copy(scratch_);
  } else {
    tok_.value = src_.substr(text_start, text_end - text_start);
  }
  std::string_view raw = src_.substr(text_start, text_end - text_start);
  if (raw_has_cr) {
    std::string r;
    r.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == '\r') {
        r.push_back('\n');
        if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
      } else {
        r.push_back(raw[i]);
      }
    }
    tok_.extra = arena_.copy(r);
  } else {
    tok_.extra = raw;
  }
}

// For a current token "}" that closes a substitution. The scan begins again right after it, so it
// must run before another token is scanned. The new token keeps the start and flags of the brace.
void Lexer::rescan_template_continuation() {
  if (failed_) return;
  uint32_t start = tok_.start;  // at "}"
  pos_ = start + 1;
  scan_template(start);
}

// Reads the current "/" or "/=" again as a regular expression. It starts one byte after the "/",
// so the "=" of "/=" becomes part of the body. The pattern is scanned only to find its end:
// `value` holds the body and `extra` the flags, both as written.
void Lexer::rescan_regexp() {
  if (failed_) return;
  uint32_t start = tok_.start;
  pos_ = start + 1;
  bool in_class = false;
  for (;;) {
    uint32_t len;
    if (pos_ >= size_ || at_line_terminator(pos_, len)) return fail("Unterminated regular expression", start, pos_);
    char c = p_[pos_];
    if (c == '\\') {
      ++pos_;
      if (pos_ >= size_ || at_line_terminator(pos_, len)) return fail("Unterminated regular expression", start, pos_);
      if (static_cast<unsigned char>(p_[pos_]) >= 0x80) {
        decode_char(pos_, len);
        pos_ += len;
      } else {
        ++pos_;
      }
      continue;
    }
    // Inside a character class a "/" is an ordinary character: the body of /[/]/ is "[/]". A "\]"
    // does not end the class, since escapes were stepped over above.
    if (c == '[') in_class = true;
    else if (c == ']') in_class = false;
    else if (c == '/' && !in_class) break;
    ++pos_;
  }
  uint32_t body_end = pos_;
  ++pos_;
  uint32_t flags_start = pos_;
  while (pos_ < size_) {
    unsigned char c = static_cast<unsigned char>(p_[pos_]);
    // Takes any ASCII name characters; whether they are flags that exist is not checked here.
    if (is_ascii_id_part(c)) {
      ++pos_;
      continue;
    }
    if (c == '\\') return fail("Invalid regular expression flags", pos_, pos_ + 1);
    if (c >= 0x80) {
      uint32_t len;
      if (is_id_part_cp(decode_char(pos_, len))) return fail("Invalid regular expression flags", pos_, pos_ + len);
    }
    break;
  }
  finish(Tok::RegExp, start);
  tok_.value = src_.substr(start + 1, body_end - start - 1);
  tok_.extra = src_.substr(flags_start, pos_ - flags_start);
}

// Cuts a longer token such as "<<" or "<=" down to its first "<" and sets pos_ back, so the next
// scan reads the remainder as its own token. A token that is already "<" or begins with something
// else is left alone.
void Lexer::rescan_less_than() {
  if (failed_) return;
  if (tok_.kind == Tok::Lt || tok_.start >= size_ || p_[tok_.start] != '<') return;
  pos_ = tok_.start + 1;
  tok_.kind = Tok::Lt;
  tok_.end = pos_;
}

// The same for ">": in "a<b<c>>" the ">>" has to close two lists, so it must be taken one ">" at a
// time.
void Lexer::rescan_greater_than() {
  if (failed_) return;
  if (tok_.kind == Tok::Gt || tok_.start >= size_ || p_[tok_.start] != '>') return;
  pos_ = tok_.start + 1;
  tok_.kind = Tok::Gt;
  tok_.end = pos_;
}

// Appends JSX text [from, to) with "&name;", "&#N;" and "&#xN;" decoded. A numeric reference is
// the whole code point ("&#x1F600;" is U+1F600); one past U+10FFFF is no reference and stays as
// written.
void append_jsx_decoded(std::string& out, std::string_view text, bool normalize_newlines) {
  // Works in one pass and never reads its own output again, so "&amp;lt;" gives "&lt;" and not
  // "<".
  const uint32_t to = static_cast<uint32_t>(text.size());
  uint32_t i = 0;
  while (i < to) {
    char c = text[i];
    if (c == '\r' && normalize_newlines) {
      out.push_back('\n');
      i += (i + 1 < to && text[i + 1] == '\n') ? 2 : 1;
      continue;
    }
    if (c != '&') {
      out.push_back(c);
      ++i;
      continue;
    }
    // Look for ";" within the next ten characters.
    uint32_t j = i + 1;
    // Leaves at most nine bytes between "&" and ";". The longest numbers are thus eight decimal or
    // seven hexadecimal digits, and `v` can't overflow before it is compared with 0x10FFFF.
    uint32_t limit = i + 11 < to ? i + 11 : to;
    while (j < limit && text[j] != ';' && static_cast<unsigned char>(text[j]) < 0x80) ++j;
    bool done = false;
    if (j < limit && text[j] == ';') {
      std::string_view name = text.substr(i + 1, j - i - 1);
      if (!name.empty() && name[0] == '#') {
        bool hex = name.size() > 1 && name[1] == 'x';
        std::string_view digits = name.substr(hex ? 2 : 1);
        bool ok = !digits.empty();
        uint32_t v = 0;
        for (char d : digits) {
          unsigned char u = static_cast<unsigned char>(d);
          if (hex ? !is_hex(u) : !is_digit(u)) {
            ok = false;
            break;
          }
          v = v * (hex ? 16 : 10) + hex_value(u);
        }
        if (ok && v <= 0x10FFFF) {
          append_wtf8(out, v);
          done = true;
        }
      } else {
        std::string_view e = find_jsx_entity(name);
        if (e.data()) {
          out.append(e);
          done = true;
        }
      }
    }
    if (done) {
      i = j + 1;
    } else {
      // Only the "&" is put out, and the scan goes on with the byte after it. In "&&amp;" the
      // second reference is therefore still decoded, giving "&&".
      out.push_back('&');
      ++i;
    }
  }
}

// Scans the next piece between tags: a run of text, or the "<" or "{" that follows one. It starts
// right at the end of the current token and skips no trivia, because white space and comment marks
// are part of JSX text.
void Lexer::next_jsx_child() {
  if (failed_) return;
  const uint32_t start = tok_.end;
  prev_end_ = start;
  tok_.flags = 0;
  tok_.start = start;
  // "<", "{" and plain text far from the end here, with tail calls only; text that needs decoding,
  // errors and the end of the input in jsx_text_slow.
  auto* s = reinterpret_cast<const unsigned char*>(p_);
  if (start < size_ && (s[start] == '<' || s[start] == '{')) {
    pos_ = start + 1;
    tok_.kind = s[start] == '<' ? Tok::Lt : Tok::LBrace;
    tok_.end = start + 1;
    return;
  }
  uint32_t pos = start;
  while (size_ - pos >= 16) {
    // Six bytes stop the search, found by two calls that test four each, hence the repeated pair.
    // At "<" or "{" the text is complete and needs no copy; the other four are left to
    // jsx_text_slow, which goes over the text again from its start.
    uint32_t stops = any_of_four_mask16(s + pos, '<', '{', '>', '}') | any_of_four_mask16(s + pos, '&', '\r', '&', '\r');
    if (stops) {
      pos += static_cast<uint32_t>(__builtin_ctz(stops));
      if (s[pos] != '<' && s[pos] != '{') break;
      pos_ = pos;
      tok_.kind = Tok::JSXText;
      tok_.end = pos;
      tok_.value = std::string_view(p_ + start, pos - start);
      return;
    }
    pos += 16;
  }
  jsx_text_slow(start);
}

void Lexer::jsx_text_slow(uint32_t start) {
  pos_ = start;
  // The element is still open here, so the end of the input is an error even without any text
  // before it; EndOfFile never comes from this path.
  if (pos_ >= size_) return fail("Unterminated JSX contents", start, start);
  char c;
  bool plain = true;
  auto* s = reinterpret_cast<const unsigned char*>(p_);
  uint32_t pos = pos_;
  for (;; ++pos) {
    // Sixteen bytes at a time up to the byte that ends the text, is an error in it, or makes it
    // need decoding.
    pos = find_flagged16(s, pos, size_, [](const unsigned char* b) {
      return any_of_four_mask16(b, '<', '{', '>', '}') | any_of_four_mask16(b, '&', '\r', '&', '\r');
    });
    if (pos >= size_) return fail("Unterminated JSX contents", start, pos);
    c = p_[pos];
    if (c == '<' || c == '{') break;
    if (c == '>' || c == '}') {
      return fail(c == '>' ? "Unexpected token `>`. Did you mean `&gt;` or `{\">\"}`?"
                           : "Unexpected token `}`. Did you mean `&rbrace;` or `{\"}\"}`?",
                  pos, pos + 1);
    }
    plain = false;  // "&" or "\r"
  }
  pos_ = pos;
  finish(Tok::JSXText, start);
  if (plain) {
    tok_.value = src_.substr(start, pos_ - start);
  } else {
    scratch_.clear();
    append_jsx_decoded(scratch_, src_.substr(start, pos_ - start), true);
    tok_.value = arena_.copy(scratch_);
  }
}

void Lexer::next_jsx_tag() {
  if (failed_) return;
  prev_end_ = tok_.end;
  uint32_t pos = pos_;
  unsigned char c;
  // Set before the trivia is skipped, so that fail() also puts off its report for an unterminated
  // comment inside the tag.
  uint8_t flags = kTokInTag;
  // As in scan_next: only tail calls on the common paths.
  if (!skip_plain_trivia(pos, c, flags)) [[unlikely]] return jsx_tag_after_other_trivia(pos, flags);
  jsx_tag_token_at(pos, c, flags, UINT32_MAX);
}

void Lexer::jsx_tag_after_other_trivia(uint32_t pos, uint8_t flags) {
  unsigned char c;
  uint32_t pure;
  if (skip_other_trivia_from(pos, c, flags, pure)) jsx_tag_token_at(pos, c, flags, pure);
}

// Inside a tag: an attribute string, a name, a single ">" (never ">>" or ">="), or any other token.
[[gnu::always_inline]] inline void Lexer::jsx_tag_token_at(uint32_t pos, unsigned char c, uint8_t flags, uint32_t pure) {
  // The one-byte tokens of a tag here; what may be longer ("==", "=>", "/=") in scan_token_at.
  auto one = [&](Tok kind) {
    if (pure != UINT32_MAX) {
      flags |= kTokPure;
      tok_.pure_index = pure;
    }
    tok_.flags = flags;
    tok_.kind = kind;
    tok_.start = pos;
    tok_.end = pos + 1;
    pos_ = pos + 1;
  };
  auto next_is = [&](unsigned char a, unsigned char b) {
    return size_ - pos > 1 && (static_cast<unsigned char>(p_[pos + 1]) == a || static_cast<unsigned char>(p_[pos + 1]) == b);
  };
  switch (c) {
    case 'a' ... 'z':
    case 'A' ... 'Z':
    case '$':
    case '_':
      // Names in a tag get no keyword lookup: an attribute called class or for is an Identifier.
      return scan_jsx_name(pos, flags);
    case '>':
      return one(Tok::Gt);
    case '{':
      return one(Tok::LBrace);
    case '=':
      if (!next_is('=', '>')) return one(Tok::Assign);
      break;
    case '/':
      if (!next_is('=', '=')) return one(Tok::Slash);
      break;
    case '"':
    case '\'':
      return scan_jsx_string(pos, c, flags);
    case 0x80 ... 0xFF:
      return jsx_tag_beyond_ascii(pos, c, flags, pure);
    default:
      break;
  }
  scan_token_at(pos, c, flags, pure);
}

void Lexer::jsx_tag_beyond_ascii(uint32_t pos, unsigned char c, uint8_t flags, uint32_t pure) {
  uint32_t len;
  // Passing the start twice makes the rest scan read the first character again as a name part,
  // which every character that may begin a name also is.
  if (is_id_start_cp(decode_char(pos, len))) return scan_jsx_name_rest(pos, pos, flags);
  scan_token_at(pos, c, flags, pure);
}

// Reads an attribute string, where a backslash is an ordinary character and line breaks are
// allowed, so only the same quote ends it. The flags are stored first because fail() looks at
// them.
void Lexer::scan_jsx_string(uint32_t start, unsigned char quote, uint8_t flags) {
  tok_.flags = flags;
  bool plain = true;
  auto* s = reinterpret_cast<const unsigned char*>(p_);
  uint32_t pos = start + 1;
  for (;; ++pos) {
    pos = find_flagged16(s, pos, size_, [quote](const unsigned char* b) { return any_of_four_mask16(b, quote, '&', quote, '&'); });
    if (pos >= size_ || s[pos] == quote) break;
    plain = false;  // "&"
  }
  pos_ = pos;
  if (pos_ >= size_) return fail("Unterminated string literal", start, start + 1);
  ++pos_;
  finish(Tok::String, start);
  if (plain) {
    // pos_ is past the closing quote, so both quotes are taken off: for "ab" starting at 10, pos_
    // is 14 and the length 14 - 10 - 2 = 2.
    tok_.value = src_.substr(start + 1, pos_ - start - 2);
  } else {
    scratch_.clear();
    // Passes false, so line breaks in an attribute string stay as written, unlike those in JSX
    // text.
    append_jsx_decoded(scratch_, src_.substr(start + 1, pos_ - 1 - start - 1), false);
    tok_.value = arena_.copy(scratch_);
  }
}

// A tag or attribute name from an ASCII letter, "_" or "$": identifier characters and "-". As in
// scan_word, names shorter than a block far from the end in one block, with tail calls only.
void Lexer::scan_jsx_name(uint32_t start, uint8_t flags) {
  if (size_ - start < 16) [[unlikely]] return scan_jsx_name_rest(start, start, flags);
  auto* w = reinterpret_cast<const unsigned char*>(p_) + start;
  uint32_t other = ~(ascii_identifier_mask16(w) | any_of_four_mask16(w, '-', '-', '-', '-')) & 0xFFFF;
  if (!other) return scan_jsx_name_rest(start, start + 16, flags);
  uint32_t len = static_cast<uint32_t>(__builtin_ctz(other));
  // A character beyond ASCII may continue the name, and a name with "_" in front has to reach
  // note_name, which the rest scan calls. A backslash simply ends the name, since escapes are not
  // read here.
  if (w[len] >= 0x80 || w[0] == '_') [[unlikely]] return scan_jsx_name_rest(start, start + len, flags);
  tok_.flags = flags;
  tok_.kind = Tok::Identifier;
  tok_.start = start;
  tok_.end = start + len;
  tok_.value = std::string_view(p_ + start, len);
  pos_ = start + len;
}

// The rest of a tag or attribute name from `pos` (the bytes from `start` to it are name bytes).
void Lexer::scan_jsx_name_rest(uint32_t start, uint32_t pos, uint8_t flags) {
  while (pos < size_) {
    // ASCII name characters and "-", sixteen at a time.
    pos = find_flagged16(reinterpret_cast<const unsigned char*>(p_), pos, size_, [](const unsigned char* b) {
      return ~(ascii_identifier_mask16(b) | any_of_four_mask16(b, '-', '-', '-', '-')) & 0xFFFF;
    });
    if (pos >= size_) break;
    uint32_t len;
    // The block search stops at any byte beyond ASCII, so each such character is tested by itself;
    // if it belongs to the name, the search goes on after it.
    if (static_cast<unsigned char>(p_[pos]) < 0x80 || !is_id_part_cp(decode_char(pos, len))) break;
    pos += len;
  }
  tok_.flags = flags;
  pos_ = pos;
  finish(Tok::Identifier, start);
  tok_.value = src_.substr(start, pos - start);
  note_name(tok_.value);
}

}  // namespace jsxc::syntax
