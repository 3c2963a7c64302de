#include "syntax/sourcemap.h"

#include <algorithm>
#include <cstring>

#include "syntax/ast/estree_json.h"
#include "syntax/byte_scan.h"

namespace jsxc::syntax {

namespace {
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The digits of every value of one or two digits, [-512, 512): most deltas. Entry `v + 512`
// holds the digits in [0] and [1] and their count in [3].
struct ShortVlqs {
  static constexpr int kBound = 512;
  char e[2 * kBound][4] = {};
  constexpr ShortVlqs() {
    for (int value = -kBound; value < kBound; ++value) {
      unsigned v = value < 0 ? (static_cast<unsigned>(-value) << 1) | 1 : static_cast<unsigned>(value) << 1;
      char* d = e[value + kBound];
      if (v < 32) {
        d[0] = kBase64[v];
        d[3] = 1;
      } else {
        d[0] = kBase64[(v & 31) | 32];
        d[1] = kBase64[v >> 5];
        d[3] = 2;
      }
    }
  }
};
constexpr ShortVlqs kShortVlqs;

// Writes the VLQ of `value` at `p` (room for 7 digits) and returns the end.
inline char* write_vlq(char* p, int64_t value) {
  if (value >= -ShortVlqs::kBound && value < ShortVlqs::kBound) {
    const char* d = kShortVlqs.e[value + ShortVlqs::kBound];
    std::memcpy(p, d, 2);
    return p + d[3];
  }
  uint64_t v = value < 0 ? ((static_cast<uint64_t>(-(value + 1)) + 1) << 1) | 1 : static_cast<uint64_t>(value) << 1;
  do {
    unsigned digit = v & 31;
    v >>= 5;
    if (v) digit |= 32;
    *p++ = kBase64[digit];
  } while (v);
  return p;
}

}  // namespace

void append_vlq(std::string& out, int64_t value) {
  char digits[16];
  out.append(digits, write_vlq(digits, value) - digits);
}

void SourceMapBuilder::set_capacity(size_t bytes) {
  std::unique_ptr<char[]> bigger(new char[bytes]);  // not zeroed: only written bytes are read
  if (size_) std::memcpy(bigger.get(), buf_.get(), size_);
  buf_ = std::move(bigger);
  capacity_ = bytes;
}

char* SourceMapBuilder::grow(size_t bytes) {
  set_capacity(std::max(capacity_ * 2, size_ + bytes + 64));
  return buf_.get() + size_;
}

// Inlined into the loop of `write_source_map`, which calls it once per pair.
[[gnu::always_inline]] inline void SourceMapBuilder::add(uint32_t generated_line, uint32_t generated_column, uint32_t source_line,
                                                          uint32_t source_column) {
  if (generated_line < line_) return;  // out of order: mappings only move forward
  if (generated_line == line_ && line_has_segment_) {
    if (generated_column <= prev_column_) return;
    if (source_line == prev_source_line_ && source_column == prev_source_column_) return;
  }
  uint32_t gap = generated_line - line_;
  // Three deltas of 32-bit values take at most 7 digits each.
  char* p = room(gap + 24);
  if (gap) {
    std::memset(p, ';', gap);
    p += gap;
    line_ = generated_line;
    prev_column_ = 0;
    line_has_segment_ = false;
  }
  if (line_has_segment_) *p++ = ',';
  p = write_vlq(p, static_cast<int64_t>(generated_column) - prev_column_);
  *p++ = 'A';  // source index delta: always source 0
  p = write_vlq(p, static_cast<int64_t>(source_line) - prev_source_line_);
  p = write_vlq(p, static_cast<int64_t>(source_column) - prev_source_column_);
  size_ = p - buf_.get();
  prev_column_ = generated_column;
  prev_source_line_ = source_line;
  prev_source_column_ = source_column;
  line_has_segment_ = true;
}

void SourceMapBuilder::add_mapping(uint32_t generated_line, uint32_t generated_column, uint32_t source_line,
                                   uint32_t source_column) {
  add(generated_line, generated_column, source_line, source_column);
}

void SourceMapBuilder::write_json(std::string& out, std::string_view source_name, std::string_view source_content) const {
  // Room for the escaped strings as `append_json_string` grows the text for them, so that it stays in place.
  out.reserve(out.size() + size_ + source_content.size() + source_content.size() / 16 + 2 * source_name.size() + 256);
  out += "{\"version\":3,\"sources\":[";
  // ASCII throughout: the host makes a string of it without decoding UTF-8.
  append_json_string_ascii(out, source_name);
  out += "],\"sourcesContent\":[";
  append_json_string_ascii(out, source_content);
  out += "],\"names\":[],\"mappings\":\"";
  out += mappings();  // base64 digits, ',' and ';' need no escaping
  out += "\"}";
}

void write_source_map(std::string& out, const SourceMapPairs& pairs, std::string_view generated, std::string_view source,
                      std::string_view source_name) {
  LineTable source_lines(source), output_lines(generated);
  PositionCursor source_cursor(&source_lines), output_cursor(&output_lines);
  SourceMapBuilder map;
  // Most segments take 5 to 8 digits and a comma; lines without one take a ';' each.
  map.reserve(pairs.size() * 8 + output_lines.line_count() + 64);
  for (const MappedOffset& pair : pairs) {
    LineColumn g = output_cursor.locate(generated, pair.generated);
    LineColumn o = source_cursor.locate(source, pair.source);
    map.add(g.line, g.column, o.line, o.column);
  }
  map.write_json(out, source_name, source);
}

void PositionCursor::seek_line(uint32_t offset) {
  uint32_t count = lines_->line_count();
  uint32_t line = at_.line;
  // Mostly the next line or one a little further: a few steps before a binary search.
  if (offset >= line_end_ && line_end_ != 0) {
    for (int k = 0; k < 4 && line + 1 < count && lines_->line_start(line + 1) <= offset; ++k) ++line;
    if (line + 1 < count && lines_->line_start(line + 1) <= offset) line = lines_->line_of(offset);
  } else {
    line = lines_->line_of(offset);
  }
  offset_ = line_start_ = lines_->line_start(line);
  at_ = {line, 0};
  line_end_ = line + 1 < count ? lines_->line_start(line + 1) : UINT32_MAX;
  line_ascii_ = lines_->line_is_ascii(line);
}

LineColumn PositionCursor::locate_slow(std::string_view text, uint32_t offset) {
  if (offset > text.size()) offset = static_cast<uint32_t>(text.size());
  if (lines_) {
    if (offset < line_start_ || offset >= line_end_) seek_line(offset);
    if (line_ascii_) return LineColumn{at_.line, offset - line_start_};
    if (offset < offset_) {
      offset_ = line_start_;
      at_.column = 0;
    }
  } else if (offset < offset_) {
    offset_ = 0;
    at_ = {};
  }
  auto* s = reinterpret_cast<const unsigned char*>(text.data());
  // An offset inside a multi-byte character counts the units before that character.
  for (int k = 0; k < 3 && offset > offset_ && offset < text.size() && (s[offset] & 0xC0) == 0x80; ++k) --offset;
  uint32_t i = offset_;
  uint32_t line = at_.line;
  uint32_t column = at_.column;
  while (i < offset) {
    // Eight ASCII bytes without '\n' or '\r' at a time: each is one unit of the same line.
    if (offset - i >= 8) {
      uint32_t plain = plain_line_bytes(s + i);
      i += plain;
      column += plain;
      if (plain == 8) continue;
    }
    unsigned char c = s[i];
    if (c < 0x80) {
      ++i;
      if (c == '\n' || (c == '\r' && !(i < text.size() && s[i] == '\n'))) {
        ++line;
        column = 0;
      } else if (c != '\r') {
        ++column;
      }
      continue;
    }
    if (c == 0xE2 && i + 2 < text.size() && s[i + 1] == 0x80 && (s[i + 2] == 0xA8 || s[i + 2] == 0xA9)) {
      i += 3;  // U+2028 / U+2029 end a line, as in the line table
      ++line;
      column = 0;
      continue;
    }
    // A lead byte starts one UTF-16 unit (two for a 4-byte sequence); continuation bytes add none.
    if ((c & 0xC0) != 0x80) column += c >= 0xF0 ? 2 : 1;
    ++i;
  }
  offset_ = offset;
  at_.line = line;
  at_.column = column;
  return LineColumn{line, column};  // from registers: reading `at_` back would stall on the stores
}

}  // namespace jsxc::syntax
