#include "syntax/source.h"

#include <algorithm>
#include <cstring>

#include "syntax/byte_scan.h"

namespace jsxc::syntax {

uint32_t utf16_length(const char* begin, const char* end) {
  uint32_t units = 0;
  auto* p = reinterpret_cast<const unsigned char*>(begin);
  auto* e = reinterpret_cast<const unsigned char*>(end);
  while (p < e) {
    unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      ++units;
      continue;
    }
    int len = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 1;
    if (c >= 0xF8) len = 1;
    // A truncated or malformed sequence counts its lead byte as one unit.
    int ok = 1;
    for (int i = 1; i < len; ++i) {
      if (p + i >= e || (p[i] & 0xC0) != 0x80) {
        ok = 0;
        break;
      }
    }
    if (!ok) len = 1;
    units += (len == 4) ? 2 : 1;
    p += len;
  }
  return units;
}

LineTable::LineTable(std::string_view text) : text_(text) {
  line_starts_.reserve(text.size() / 24 + 2);
  ascii_.reserve(text.size() / 24 + 2);
  auto start_line = [&](uint32_t at) {
    line_starts_.push_back(at);
    ascii_.push_back(1);
  };
  start_line(0);
  auto* s = reinterpret_cast<const unsigned char*>(text.data());
  uint32_t n = static_cast<uint32_t>(text.size());
  uint32_t i = 0;
  while (i < n) {
    // Sixteen ASCII bytes without '\n' or '\r' at a time, then straight to the byte that ends them.
    if (n - i >= 16) {
      uint32_t stops = line_or_non_ascii_mask16(s + i);
      // Line feeds start their lines without leaving the block.
      while (stops && s[i + __builtin_ctz(stops)] == '\n') {
        start_line(i + static_cast<uint32_t>(__builtin_ctz(stops)) + 1);
        stops &= stops - 1;
      }
      if (!stops) {
        i += 16;
        continue;
      }
      i += static_cast<uint32_t>(__builtin_ctz(stops));
    }
    unsigned char c = s[i++];
    if (c == '\n') {
      start_line(i);
    } else if (c == '\r') {
      if (i < n && s[i] == '\n') ++i;
      start_line(i);
    } else if (c >= 0x80) {
      if (c == 0xE2 && i + 1 < n && s[i] == 0x80 && (s[i + 1] == 0xA8 || s[i + 1] == 0xA9)) {
        i += 2;
        ascii_.back() = 0;  // the separator itself ends a line that may be ASCII otherwise
        start_line(i);
      } else {
        ascii_.back() = 0;
      }
    }
  }
}

uint32_t LineTable::line_of(uint32_t offset) const {
  if (offset > text_.size()) offset = static_cast<uint32_t>(text_.size());
  auto it = std::upper_bound(line_starts_.begin(), line_starts_.end(), offset);
  return static_cast<uint32_t>(it - line_starts_.begin()) - 1;
}

LineColumn LineTable::locate(uint32_t offset) const {
  if (offset > text_.size()) offset = static_cast<uint32_t>(text_.size());
  uint32_t line = line_of(offset);
  uint32_t start = line_starts_[line];
  // Step back to the start of the character that `offset` falls into.
  while (offset > start && (static_cast<unsigned char>(text_[offset]) & 0xC0) == 0x80 && offset < text_.size()) --offset;
  return {line, utf16_length(text_.data() + start, text_.data() + offset)};
}

}  // namespace jsxc::syntax
