// Source text, spans and the line table.
//
// Spans are UTF-8 byte offsets into the source. Line and column are computed on demand from a
// table of line starts; columns count UTF-16 code units, as JavaScript and source maps do. Lines
// end at "\n", "\r\n", "\r", U+2028 and U+2029 (ECMAScript's line terminators).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace jsxc::syntax {

inline constexpr uint32_t kNoPos = UINT32_MAX;

struct Span {
  uint32_t start = 0;
  uint32_t end = 0;
};

struct LineColumn {
  uint32_t line = 0;    // 0-based
  uint32_t column = 0;  // 0-based, UTF-16 code units
};

// Number of UTF-16 code units that the UTF-8 bytes [begin, end) encode. Invalid bytes count as one
// unit each (they are decoded as U+FFFD).
uint32_t utf16_length(const char* begin, const char* end);

class LineTable {
 public:
  explicit LineTable(std::string_view text);
  // A table whose line ends come from a scan the caller makes anyway, that stops at every '\n',
  // '\r' and byte >= 0x80 of the text (as the JSON escaping of the text does): `note(offset)` for
  // each of them in order (other bytes, continuation bytes among them, may be noted too: they change
  // nothing), then `finish()`. The table is the one the text's own scan makes.
  struct Deferred {};
  LineTable(std::string_view text, Deferred);
  void note(uint32_t offset) {
    const unsigned char c = static_cast<unsigned char>(text_[offset]);
    if (c == '\n')
      add_line(offset + 1);
    else if (c == '\r')
      note_carriage_return(offset);
    else if (c >= 0x80)
      note_non_ascii(offset);
  }
  void finish();
  LineTable(const LineTable&) = delete;
  LineTable& operator=(const LineTable&) = delete;
  // `offset` may be anywhere in [0, text.size()]; an offset inside a multi-byte character counts the
  // units before that character.
  LineColumn locate(uint32_t offset) const;
  // 0-based line that byte `offset` (clamped to the text's size) falls on.
  uint32_t line_of(uint32_t offset) const;
  uint32_t line_count() const { return count_; }
  uint32_t line_start(uint32_t line) const { return starts_[line]; }
  // The line starts, followed by UINT32_MAX (at `line_count()`).
  const uint32_t* line_starts() const { return starts_.get(); }
  // True when the line holds ASCII bytes only: its UTF-16 columns are byte offsets from its start.
  bool line_is_ascii(uint32_t line) const { return non_ascii_.empty() || listed_ascii(line); }

 private:
  void add_line(uint32_t start) {
    if (count_ == capacity_) grow();
    starts_[count_++] = start;
  }
  void grow();
  bool listed_ascii(uint32_t line) const;
  void note_carriage_return(uint32_t offset);
  void note_non_ascii(uint32_t offset);

  std::string_view text_;
  std::unique_ptr<uint32_t[]> starts_;  // `count_` of `capacity_` written, and the sentinel
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
  std::vector<uint32_t> non_ascii_;  // the lines with a byte >= 0x80, in order: most texts have none
};

}  // namespace jsxc::syntax
