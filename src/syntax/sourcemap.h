// Source Map revision 3: the mappings encoder, the position cursor, and the map of a printed text.
//
// The printer records one (generated offset, source offset) pair per mapped node while it prints
// (`SourceMapPairs`) and converts them all in one pass at the end (`write_source_map`): the
// generated positions by one forward walk over the output, the source positions through the
// source's line table (a column is a subtraction on an ASCII line), the VLQ digits into one raw
// buffer, and the escaped source beside them in the JSON. Every mapping refers to source 0 and
// carries no name. Lines and columns are 0-based; columns count UTF-16 code units, as source-map
// consumers do.
//
// `PositionCursor` turns byte offsets into (line, UTF-16 column) for a text that is visited mostly
// front to back. Without a line table, moving forward costs the bytes passed over and moving back
// rescans from the start. With one, the cursor stays on one line: an offset on that line costs a
// subtraction when the line is ASCII and the bytes passed over otherwise, any other offset a line
// lookup first. The source is visited in a transformed order (a template hoisted to the top maps
// to the end of its component, the next statement back near the start), so the source side must
// not rescan whole stretches of lines.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "syntax/source.h"

namespace jsxc::syntax {

// (generated offset, source offset) pairs in printing order: generated offsets never decrease.
struct MappedOffset {
  uint32_t generated;
  uint32_t source;
};
using SourceMapPairs = std::vector<MappedOffset>;

// Appends the base64 VLQ of `value` (sign in the lowest bit, 5 bits per digit, low digits first).
void append_vlq(std::string& out, int64_t value);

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
  void add(uint32_t generated_line, uint32_t generated_column, uint32_t source_line, uint32_t source_column);
  char* room(size_t bytes) { return size_ + bytes <= capacity_ ? buf_.get() + size_ : grow(bytes); }
  char* grow(size_t bytes);
  void set_capacity(size_t bytes);

  std::unique_ptr<char[]> buf_;  // the digits are written in place, `size_` of `capacity_`
  size_t capacity_ = 0;
  size_t size_ = 0;
  uint32_t line_ = 0;             // generated line that the mappings have reached
  uint32_t prev_column_ = 0;      // generated column of the previous segment on this line
  uint32_t prev_source_line_ = 0;
  uint32_t prev_source_column_ = 0;
  bool line_has_segment_ = false;
};

class PositionCursor {
 public:
  // `lines`, when given, must be the line table of every text passed to `locate`.
  explicit PositionCursor(const LineTable* lines = nullptr) : lines_(lines) {}

  // Line and UTF-16 column of byte `offset` of `text` (clamped to its size). `text` may have grown
  // since the last call, but its bytes before the cursor must be unchanged.
  LineColumn locate(std::string_view text, uint32_t offset) {
    if (line_ascii_ && offset >= line_start_ && offset < line_end_ && offset <= text.size()) return LineColumn{at_.line, offset - line_start_};
    return locate_slow(text, offset);
  }

 private:
  LineColumn locate_slow(std::string_view text, uint32_t offset);

  // Moves the cursor to the start of the line that `offset` falls on (`lines_` is set).
  void seek_line(uint32_t offset);

  const LineTable* lines_;
  uint32_t offset_ = 0;
  LineColumn at_{};
  uint32_t line_start_ = 0;
  uint32_t line_end_ = 0;  // with `lines_`: start of the line after the cursor's (0 before the first call)
  bool line_ascii_ = false;  // with `lines_`: the cursor's line is ASCII
};


// Appends the source map of `generated`, printed from `source`, to `out`.
void write_source_map(std::string& out, const SourceMapPairs& pairs, std::string_view generated, std::string_view source,
                      std::string_view source_name);

}  // namespace jsxc::syntax
