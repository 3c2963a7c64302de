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
    // The whole entry in one store: its last two bytes land past the digits, where the next
    // ones go (room for 7 covers them).
    uint32_t entry;
    std::memcpy(&entry, kShortVlqs.e[value + ShortVlqs::kBound], 4);
    std::memcpy(p, &entry, 4);
    return p + (entry >> 24);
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

void SourceMapPairs::set_capacity(size_t count) {
  std::unique_ptr<MappedOffset[]> bigger(new MappedOffset[count]);
  if (size_) std::memcpy(bigger.get(), data_.get(), size_ * sizeof(MappedOffset));
  data_ = std::move(bigger);
  capacity_ = count;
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

namespace {

// The digits that a segment adds at `p` after `state` (none when it adds nothing: see
// `add_mapping`), with room for `generated_line - state.line + kSegmentRoom` bytes there; returns
// the end. Three deltas of 32-bit values take at most 7 digits each.
constexpr size_t kSegmentRoom = 24;

// `kFirstOfLineMaybe` false: the mappings have a segment on their current line (every segment
// after the first).
template <bool kFirstOfLineMaybe = true>
[[gnu::always_inline]] inline char* put_segment(char* p, SegmentState& state, uint32_t generated_line, uint32_t generated_column,
                                                 uint32_t source_line, uint32_t source_column) {
  if (generated_line == state.line) {
    if (!kFirstOfLineMaybe || state.line_has_segment) {
      if (generated_column <= state.column) return p;
      if (source_line == state.source_line && source_column == state.source_column) return p;
      *p++ = ',';
    }
  } else if (generated_line > state.line) {
    uint32_t gap = generated_line - state.line;
    if (gap <= 8)
      std::memcpy(p, ";;;;;;;;", 8);  // mostly one or two: the segment writes over the rest
    else
      std::memset(p, ';', gap);
    p += gap;
    state.line = generated_line;
    state.column = 0;
  } else {
    return p;  // out of order: mappings only move forward
  }
  p = write_vlq(p, static_cast<int64_t>(generated_column) - state.column);
  // The source index delta (always source 0), then the source line's: mostly none, "AA" for both.
  if (source_line == state.source_line) {
    std::memcpy(p, "AA", 2);
    p += 2;
  } else {
    *p++ = 'A';
    p = write_vlq(p, static_cast<int64_t>(source_line) - state.source_line);
  }
  p = write_vlq(p, static_cast<int64_t>(source_column) - state.source_column);
  state.column = generated_column;
  state.source_line = source_line;
  state.source_column = source_column;
  state.line_has_segment = true;
  return p;
}

// Room for the segment `put_segment` writes on `generated_line`.
inline size_t segment_room(const SegmentState& state, uint32_t generated_line) {
  return (generated_line > state.line ? generated_line - state.line : 0) + kSegmentRoom;
}

}  // namespace

void SourceMapBuilder::add_mapping(uint32_t generated_line, uint32_t generated_column, uint32_t source_line,
                                   uint32_t source_column) {
  size_t room = segment_room(state_, generated_line);
  char* p = size_ + room <= capacity_ ? buf_.get() + size_ : grow(room);
  size_ = put_segment(p, state_, generated_line, generated_column, source_line, source_column) - buf_.get();
}

namespace {

// The map's JSON around its source and its mappings.
void append_head(std::string& out, std::string_view source_name) {
  out += "{\"version\":3,\"sources\":[";
  // ASCII throughout: the host makes a string of it without decoding UTF-8.
  append_json_string_ascii(out, source_name);
  out += "],\"sourcesContent\":[";
}

void append_tail(std::string& out, std::string_view mappings) {
  out += "],\"names\":[],\"mappings\":\"";
  out += mappings;  // base64 digits, ',' and ';' need no escaping
  out += "\"}";
}

// Room for the map's JSON but its mappings, and for the escaped strings as
// `append_json_string_ascii` grows the text for them, so that it stays in place.
size_t head_room(std::string_view source_name, std::string_view source_content) {
  return source_content.size() + source_content.size() / 16 + 2 * source_name.size() + 256;
}

}  // namespace

void SourceMapBuilder::write_json(std::string& out, std::string_view source_name, std::string_view source_content) const {
  out.reserve(out.size() + size_ + head_room(source_name, source_content));
  append_head(out, source_name);
  append_json_string_ascii(out, source_content);
  append_tail(out, mappings());
}

void write_source_map(std::string& out, const SourceMapPairs& pairs, std::string_view generated, std::string_view source,
                      std::string_view source_name) {
  // The JSON up to the mappings first: the escaping of the source finds its lines on the way. The
  // room holds the mappings of most maps too (about five bytes a segment, and a ';' a line).
  out.reserve(out.size() + head_room(source_name, source) + pairs.size() * 6 + generated.size() / 16);
  append_head(out, source_name);
  LineTable source_lines(source, LineTable::Deferred{});
  append_json_string_ascii(out, source, source_lines);
  source_lines.finish();
  PositionCursor source_cursor(source_lines);
  ForwardCursor::State output_at;  // a local: the loop keeps it in registers
  SourceMapBuilder map;
  // Room for every segment at its longest and a ';' for every printed line, made once: the loop
  // writes without checking.
  map.reserve(pairs.size() * kSegmentRoom + generated.size() + 64);
  SegmentState state = map.state_;
  char* p = map.buf_.get() + map.size_;
  const MappedOffset* pair = pairs.begin();
  const MappedOffset* const end = pairs.end();
  if (pair != end) {
    LineColumn g = ForwardCursor::step(generated, output_at, pair->generated);
    LineColumn o = source_cursor.locate(source, pair->source);
    p = put_segment(p, state, g.line, g.column, o.line, o.column);
    ++pair;
  }
  for (; pair != end; ++pair) {
    LineColumn g = ForwardCursor::step(generated, output_at, pair->generated);
    LineColumn o = source_cursor.locate(source, pair->source);
    p = put_segment<false>(p, state, g.line, g.column, o.line, o.column);
  }
  map.size_ = p - map.buf_.get();
  map.state_ = state;
  append_tail(out, map.mappings());
}

void scan_to(std::string_view text, ScanPoint& at, uint32_t to) {
  auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const uint32_t n = static_cast<uint32_t>(text.size());
  uint32_t i = at.pos;
  uint32_t line = at.line;
  uint32_t column = at.column;
  uint32_t start = at.line_start;
  while (i < to) {
    // Sixty-four, then sixteen bytes at a time: the ASCII bytes and line feeds before the first
    // other byte (a carriage return, or one >= 0x80) in bulk.
    if (to - i >= 64) {
      uint64_t others = carriage_return_or_non_ascii_mask16(s + i) | static_cast<uint64_t>(carriage_return_or_non_ascii_mask16(s + i + 16)) << 16 |
                        static_cast<uint64_t>(carriage_return_or_non_ascii_mask16(s + i + 32)) << 32 |
                        static_cast<uint64_t>(carriage_return_or_non_ascii_mask16(s + i + 48)) << 48;
      if (!others) {
        uint64_t feeds = line_feed_mask16(s + i) | static_cast<uint64_t>(line_feed_mask16(s + i + 16)) << 16 |
                         static_cast<uint64_t>(line_feed_mask16(s + i + 32)) << 32 | static_cast<uint64_t>(line_feed_mask16(s + i + 48)) << 48;
        if (feeds) {
          line += count_few_bits(feeds);
          start = i + 64 - static_cast<uint32_t>(__builtin_clzll(feeds));
          column = i + 64 - start;
        } else {
          column += 64;
        }
        i += 64;
        continue;
      }
    }
    if (n - i >= 16) {
      uint32_t len = to - i < 16 ? to - i : 16;
      uint32_t range = (1u << len) - 1;
      uint32_t others = carriage_return_or_non_ascii_mask16(s + i) & range;
      uint32_t bulk = others ? static_cast<uint32_t>(__builtin_ctz(others)) : len;
      uint32_t feeds = line_feed_mask16(s + i) & ((1u << bulk) - 1);
      if (feeds) {
        line += count_few_bits(feeds);
        start = i + 32 - static_cast<uint32_t>(__builtin_clz(feeds));
        column = i + bulk - start;
      } else {
        column += bulk;
      }
      i += bulk;
      if (!others) continue;
    }
    unsigned char c = s[i];
    if (c < 0x80) {
      ++i;
      if (c == '\n' || (c == '\r' && !(i < n && s[i] == '\n'))) {
        ++line;
        column = 0;
        start = i;
      } else {
        ++column;  // a '\r' before a '\n' too: an offset at the '\n' is past it
      }
      continue;
    }
    if (c == 0xE2 && i + 2 < n && s[i + 1] == 0x80 && (s[i + 2] == 0xA8 || s[i + 2] == 0xA9)) {
      i += 3;  // U+2028 / U+2029 end a line, as in the line table
      ++line;
      column = 0;
      start = i;
      continue;
    }
    // A lead byte starts one UTF-16 unit (two for a 4-byte sequence); continuation bytes add none.
    if ((c & 0xC0) != 0x80) column += c >= 0xF0 ? 2 : 1;
    ++i;
  }
  at = ScanPoint{i, line, start, column};
}

namespace {

// `offset` (at most the text's size) moved back to the start of the character it falls inside,
// when that starts at or after `floor`.
uint32_t character_start(std::string_view text, uint32_t offset, uint32_t floor) {
  auto* s = reinterpret_cast<const unsigned char*>(text.data());
  for (int k = 0; k < 3 && offset > floor && offset < text.size() && (s[offset] & 0xC0) == 0x80; ++k) --offset;
  return offset;
}

}  // namespace

LineMasks64 ForwardCursor::last_block_masks(std::string_view text, uint32_t base) {
  unsigned char block[64] = {};  // no line feed or other byte past the end
  if (text.size() > base) std::memcpy(block, text.data() + base, text.size() - base);
  return line_masks64(block);
}

ForwardCursor::State ForwardCursor::scan_slow(std::string_view text, State at, uint32_t offset) {
  ScanPoint point{at.pos, at.line, at.line_start, at.pos - at.line_start - at.bias};
  // An offset inside a multi-byte character counts the units before that character.
  scan_to(text, point, character_start(text, offset, point.pos));
  at.pos = point.pos;
  at.line = point.line;
  at.line_start = point.line_start;
  at.bias = point.pos - point.line_start - point.column;
  // The block of the new position, without the bytes before it.
  at.base = point.pos & ~uint32_t{63};
  const LineMasks64 m = text.size() - at.base >= 64 ? line_masks64(reinterpret_cast<const unsigned char*>(text.data()) + at.base)
                                                    : last_block_masks(text, at.base);
  const uint64_t from = ~((uint64_t{1} << (point.pos - at.base)) - 1);
  at.feeds = m.feeds & from;
  at.others = m.others & from;
  return at;
}

void PositionCursor::enter_line(uint32_t line, uint32_t text_size) {
  const uint32_t* starts = lines_.line_starts();
  const uint32_t start = starts[line];
  at_ = ScanPoint{start, line, start, 0};
  line_next_ = std::min(starts[line + 1], text_size + 1);  // past the last line: the sentinel
  ascii_end_ = lines_.line_is_ascii(line) ? line_next_ : start;
}

LineColumn PositionCursor::locate_slow(std::string_view text, uint32_t offset) {
  const uint32_t n = static_cast<uint32_t>(text.size());
  if (offset > n) offset = n;
  if (offset < at_.line_start || offset >= line_next_) {
    // The line is the last one that starts at or before `offset`.
    const uint32_t* starts = lines_.line_starts();
    uint32_t line;
    if (line_next_ != 0 && offset >= line_next_) {
      // Forward, mostly by a line or a few: a step per line (the sentinel after the last start
      // ends the walk), then by halves from where the steps stopped.
      line = at_.line + 1;
      int steps = 8;
      while (starts[line + 1] <= offset && --steps) ++line;
      if (!steps) line = static_cast<uint32_t>(std::upper_bound(starts + line, starts + lines_.line_count(), offset) - starts) - 1;
    } else {
      // Back (or the first call): by halves over the lines before the cursor's.
      const uint32_t end = line_next_ != 0 ? at_.line : lines_.line_count();
      line = static_cast<uint32_t>(std::upper_bound(starts, starts + end, offset) - starts) - 1;
    }
    enter_line(line, n);
    if (offset - at_.line_start < ascii_end_ - at_.line_start) return LineColumn{at_.line, offset - at_.line_start};
  } else if (offset < at_.pos) {
    at_ = ScanPoint{at_.line_start, at_.line, at_.line_start, 0};  // back on a line that is not ASCII: from its start
  }
  // An offset inside a multi-byte character counts the units before that character.
  scan_to(text, at_, character_start(text, offset, at_.pos));
  return LineColumn{at_.line, at_.column};
}

}  // namespace jsxc::syntax
