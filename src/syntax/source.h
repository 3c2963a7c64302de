// Source text, spans and the line table.
//
// Spans are UTF-8 byte offsets into the source. Line and column are computed on demand from a
// table of line starts; columns count UTF-16 code units, as JavaScript and source maps do. Lines
// end at "\n", "\r\n", "\r", U+2028 and U+2029 (ECMAScript's line terminators).
#pragma once

#include <cstdint>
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
  // `offset` may be anywhere in [0, text.size()]; an offset inside a multi-byte character counts the
  // units before that character.
  LineColumn locate(uint32_t offset) const;
  // 0-based line that byte `offset` (clamped to the text's size) falls on.
  uint32_t line_of(uint32_t offset) const;
  uint32_t line_count() const { return static_cast<uint32_t>(line_starts_.size()); }
  uint32_t line_start(uint32_t line) const { return line_starts_[line]; }
  // True when the line holds ASCII bytes only: its UTF-16 columns are byte offsets from its start.
  bool line_is_ascii(uint32_t line) const { return ascii_[line] != 0; }

 private:
  std::string_view text_;
  std::vector<uint32_t> line_starts_;
  std::vector<uint8_t> ascii_;  // per line
};

}  // namespace jsxc::syntax
