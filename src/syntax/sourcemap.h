// Source Map revision 3: the mappings encoder, the position cursor, and the map of a printed text.
//
// The printer records one (generated offset, source offset) pair per mapped node while it prints
// (`SourceMapPairs`) and converts them all in one pass at the end (`write_source_map`): the
// generated positions by one forward walk over the output (no table of its lines), the source
// positions through the source's line table (a column is a subtraction on an ASCII line), the VLQ
// digits into one raw buffer, and the escaped source beside them in the JSON. Every mapping
// refers to source 0 and carries no name. Lines and columns are 0-based; columns count UTF-16 code
// units, as source-map consumers do.
//
// `PositionCursor` turns byte offsets into (line, UTF-16 column) for a text that is visited mostly
// front to back, through its line table: the cursor stays on one line, where a column costs a
// subtraction when the line is ASCII and the bytes passed over otherwise; another line is looked
// up from the cursor's (a step per line for a near one, halves for a far one). The source is
// visited in a transformed order (a template hoisted to the top maps to the end of its component,
// the next statement back near the start), so the source side must not rescan whole stretches of
// lines. `ForwardCursor` does the same for the printed text, whose offsets never decrease, with no
// table: each block of sixty-four bytes is looked at once, as masks of its line ends.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "syntax/byte_scan.h"
#include "syntax/source.h"

namespace jsxc::syntax {

// (generated offset, source offset) pairs in printing order: generated offsets never decrease.
struct MappedOffset {
  uint32_t generated;
  uint32_t source;
};

// A growing array of pairs whose growth is out of line: an add is a compare and a store where the
// printer records it.
class SourceMapPairs {
 public:
  void reserve(size_t count) {
    if (count > capacity_) set_capacity(count);
  }
  void push_back(MappedOffset pair) {
    if (size_ == capacity_) [[unlikely]] grow();
    data_[size_++] = pair;
  }
  // For a path that makes no call: an add where has_room(), the growth left to push_back.
  bool has_room() const { return size_ != capacity_; }
  void push_in_room(MappedOffset pair) { data_[size_++] = pair; }
  size_t size() const { return size_; }
  const MappedOffset* begin() const { return data_.get(); }
  const MappedOffset* end() const { return data_.get() + size_; }

 private:
  [[gnu::noinline]] void grow() { set_capacity(capacity_ * 2 + 64); }
  void set_capacity(size_t count);

  std::unique_ptr<MappedOffset[]> data_;  // not zeroed: `size_` of `capacity_` written
  size_t size_ = 0;
  size_t capacity_ = 0;
};

// Appends the base64 VLQ of `value` (sign in the lowest bit, 5 bits per digit, low digits first).
void append_vlq(std::string& out, int64_t value);

// Where the mappings stand after their last segment.
struct SegmentState {
  uint32_t line = 0;           // generated line that the mappings have reached
  uint32_t column = 0;         // generated column of the previous segment on this line
  uint32_t source_line = 0;
  uint32_t source_column = 0;
  bool line_has_segment = false;
};

class SourceMapBuilder {
 public:
  void reserve(size_t bytes) {
    if (bytes > capacity_) set_capacity(bytes);
  }

  // Adds a segment; a segment at the same generated position as the previous one, or on the same
  // generated line with the same original position, adds nothing, and so does one that goes back.
  void add_mapping(uint32_t generated_line, uint32_t generated_column, uint32_t source_line, uint32_t source_column);

  std::string_view mappings() const { return {buf_.get(), size_}; }

  // Appends {"version":3,"sources":[name],"sourcesContent":[content],"names":[],"mappings":"..."},
  // all ASCII: the name and the content have every character past ASCII as \uXXXX escapes.
  void write_json(std::string& out, std::string_view source_name, std::string_view source_content) const;

 private:
  friend void write_source_map(std::string& out, const SourceMapPairs& pairs, std::string_view generated, std::string_view source,
                               std::string_view source_name);
  char* grow(size_t bytes);
  void set_capacity(size_t bytes);

  std::unique_ptr<char[]> buf_;  // the digits are written in place, `size_` of `capacity_`
  size_t capacity_ = 0;
  size_t size_ = 0;
  SegmentState state_;
};

// The number of bits set in `m`, which has few as a rule: one step per bit (the target may have
// no population count instruction, and the library's is a call).
inline uint32_t count_few_bits(uint64_t m) {
  uint32_t n = 0;
  for (; m; m &= m - 1) ++n;
  return n;
}

// A scan's place in a text: byte `pos`, at UTF-16 column `column` of line `line`, which starts at
// byte `line_start`.
struct ScanPoint {
  uint32_t pos = 0;
  uint32_t line = 0;
  uint32_t line_start = 0;
  uint32_t column = 0;
};

// Moves `at` forward to byte `to` of `text` (the start of a character, or the end), through line
// breaks, counting UTF-16 units.
void scan_to(std::string_view text, ScanPoint& at, uint32_t to);

class PositionCursor {
 public:
  // `lines` must be the line table of every text passed to `locate`.
  explicit PositionCursor(const LineTable& lines) : lines_(lines) {}

  // Line and UTF-16 column of byte `offset` of `text` (clamped to its size).
  LineColumn locate(std::string_view text, uint32_t offset) {
    if (offset - at_.line_start < ascii_end_ - at_.line_start) return LineColumn{at_.line, offset - at_.line_start};
    return locate_slow(text, offset);
  }

 private:
  LineColumn locate_slow(std::string_view text, uint32_t offset);
  // Moves the cursor to the start of line `line`.
  void enter_line(uint32_t line, uint32_t text_size);

  const LineTable& lines_;
  ScanPoint at_;
  uint32_t ascii_end_ = 0;  // offsets in [at_.line_start, ascii_end_) are at column `offset - line_start`
  uint32_t line_next_ = 0;  // start of the next line (the text's size + 1 on the last; 0 before the first call)
};

// The same for offsets that mostly move forward, without a line table: the text is looked at
// sixty-four bytes at a time, each block once, as masks of its line feeds and of its other bytes
// ('\r' and bytes >= 0x80). An offset in the block at hand costs a few mask operations; the
// stretch before it is scanned byte by byte only where it holds an other byte. A step back
// starts over from the start.
class ForwardCursor {
 public:
  LineColumn locate(std::string_view text, uint32_t offset) { return step(text, at_, offset); }

  // Where the cursor stands: `pos`, at column `pos - line_start - bias` of line `line`, in the
  // block of `base` whose masks hold the bytes at or after `pos` only.
  struct State {
    uint32_t pos = 0;
    uint32_t line = 0;
    uint32_t line_start = 0;
    uint32_t bias = 0;                // bytes less UTF-16 units in [line_start, pos)
    uint32_t base = uint32_t(0) - 64;  // before the first block, which has no bytes
    uint64_t feeds = 0;
    uint64_t others = 0;
  };

  // The same on a state that the caller holds (in registers, in a loop).
  [[gnu::always_inline]] static LineColumn step(std::string_view text, State& at, uint32_t offset) {
    if (offset > text.size()) offset = static_cast<uint32_t>(text.size());
    if (offset < at.pos) [[unlikely]] at = State{};  // back: from the start
    uint32_t k = offset - at.base;
    while (k >= 64) {
      // Past this block: its line feeds, unless an other byte needs a look.
      if (at.others) [[unlikely]] return slow(text, at, offset);
      if (at.feeds) enter_line_after(at, at.feeds);
      at.base += 64;
      at.pos = at.base;
      k -= 64;
      load_block(text, at);
    }
    const uint64_t before = (uint64_t{1} << k) - 1;
    if (at.others & before) [[unlikely]] return slow(text, at, offset);
    if (uint64_t feeds = at.feeds & before) {
      enter_line_after(at, feeds);
      at.feeds ^= feeds;
    }
    at.pos = offset;
    return LineColumn{at.line, offset - at.line_start - at.bias};
  }

 private:
  // The line after the last of the line feeds `feeds` flags in the block.
  static void enter_line_after(State& at, uint64_t feeds) {
    at.line += count_few_bits(feeds);
    at.line_start = at.base + 64 - static_cast<uint32_t>(__builtin_clzll(feeds));
    at.bias = 0;
  }
  static void load_block(std::string_view text, State& at) {
    const LineMasks64 m = text.size() - at.base >= 64 ? line_masks64(reinterpret_cast<const unsigned char*>(text.data()) + at.base)
                                                      : last_block_masks(text, at.base);
    at.feeds = m.feeds;
    at.others = m.others;
  }
  // The masks of the block at `base`, where the text ends less than sixty-four bytes on.
  [[gnu::noinline]] static LineMasks64 last_block_masks(std::string_view text, uint32_t base);
  // `offset` reached through the bytes before it, when one of them is an other byte. The state
  // goes out and back by value, so that the caller's can stay in registers.
  [[gnu::always_inline]] static LineColumn slow(std::string_view text, State& at, uint32_t offset) {
    at = scan_slow(text, at, offset);
    return LineColumn{at.line, at.pos - at.line_start - at.bias};
  }
  [[gnu::noinline]] static State scan_slow(std::string_view text, State at, uint32_t offset);

  State at_;
};

// Appends the source map of `generated`, printed from `source`, to `out`.
void write_source_map(std::string& out, const SourceMapPairs& pairs, std::string_view generated, std::string_view source,
                      std::string_view source_name);

}  // namespace jsxc::syntax
