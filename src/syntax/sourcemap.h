// Source Map revision 3: a streaming builder of mappings and the JSON writer.
//
// Mappings are added in generated order (line by line, columns increasing within a line) and are
// VLQ-encoded as they arrive, so the builder holds one growing string and no per-mapping records.
// Every mapping refers to source 0 and carries no name. Lines and columns are 0-based; columns
// count UTF-16 code units, as source-map consumers do.
//
// `PositionCursor` turns byte offsets into (line, UTF-16 column) for a text that is visited mostly
// front to back (the source while printing, the output as it grows). Without a line table, moving
// forward costs the bytes passed over and moving back rescans from the start. With one, the cursor
// stays on one line: an offset on that line ahead of it costs the bytes passed over, any other
// offset costs a line lookup and the bytes from its line's start. The source is visited in a
// transformed order (a template hoisted to the top maps to the end of its component, the next
// statement back near the start), so the source side must not rescan whole stretches of lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "syntax/source.h"

namespace jsxc::syntax {

// Appends the base64 VLQ of `value` (sign in the lowest bit, 5 bits per digit, low digits first).
void append_vlq(std::string& out, int64_t value);

class SourceMapBuilder {
 public:
  void reserve(size_t bytes) { mappings_.reserve(bytes); }

  // Adds a segment; a segment at the same generated position as the previous one, or on the same
  // generated line with the same original position, adds nothing.
  void add_mapping(uint32_t generated_line, uint32_t generated_column, uint32_t source_line, uint32_t source_column);

  std::string_view mappings() const { return mappings_; }

  // Appends {"version":3,"sources":[name],"sourcesContent":[content],"names":[],"mappings":"..."}.
  void write_json(std::string& out, std::string_view source_name, std::string_view source_content) const;

 private:
  std::string mappings_;
  uint32_t line_ = 0;             // generated line that `mappings_` has reached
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
  LineColumn locate(std::string_view text, uint32_t offset);

 private:
  // Moves the cursor to the start of the line that `offset` falls on (`lines_` is set).
  void seek_line(uint32_t offset);

  const LineTable* lines_;
  uint32_t offset_ = 0;
  LineColumn at_{};
  uint32_t line_end_ = 0;  // with `lines_`: start of the line after the cursor's (0 before the first call)
};

}  // namespace jsxc::syntax
