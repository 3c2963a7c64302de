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

void LineTable::grow() {
  capacity_ = capacity_ * 2 + 16;
  std::unique_ptr<uint32_t[]> bigger(new uint32_t[capacity_]);  // not zeroed: only written entries are read
  if (count_) std::memcpy(bigger.get(), starts_.get(), count_ * sizeof(uint32_t));
  starts_ = std::move(bigger);
}

LineTable::LineTable(std::string_view text, Deferred) : text_(text) {
  // Most lines are longer than 24 bytes: one allocation mostly holds them all.
  capacity_ = static_cast<uint32_t>(text.size() / 24 + 80);
  starts_.reset(new uint32_t[capacity_]);
  starts_[0] = 0;
  count_ = 1;
}

void LineTable::note_carriage_return(uint32_t offset) {
  // "\r\n" ends its line at the '\n', which is noted next.
  if (!(offset + 1 < text_.size() && text_[offset + 1] == '\n')) add_line(offset + 1);
}

void LineTable::note_non_ascii(uint32_t offset) {
  // The separators below end a line that is ASCII otherwise: it counts too.
  if (non_ascii_.empty() || non_ascii_.back() != count_ - 1) non_ascii_.push_back(count_ - 1);
  auto* s = reinterpret_cast<const unsigned char*>(text_.data());
  if (s[offset] == 0xE2 && offset + 2 < text_.size() && s[offset + 1] == 0x80 && (s[offset + 2] == 0xA8 || s[offset + 2] == 0xA9))
    add_line(offset + 3);
}

void LineTable::finish() {
  // The sentinel after the last start: a cursor steps forward over the starts without a bound.
  if (count_ == capacity_) grow();
  starts_[count_] = UINT32_MAX;
}

LineTable::LineTable(std::string_view text) : LineTable(text, Deferred{}) {
  auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const uint32_t n = static_cast<uint32_t>(text.size());
  uint32_t i = 0;
  while (i < n) {
    // Sixty-four bytes at a time (the last ones copied into a block of zeros): line feeds start
    // their lines without leaving the block, and a block with no other byte (a carriage return or
    // a byte >= 0x80) is done.
    LineMasks64 m;
    uint32_t block = 64;
    if (n - i >= 64) [[likely]] {
      m = line_masks64(s + i);
    } else {
      unsigned char last[64] = {};
      block = n - i;
      std::memcpy(last, s + i, block);
      m = line_masks64(last);
    }
    uint64_t feeds = m.feeds;
    uint32_t step = block;
    if (m.others) {
      // The line feeds before the first other byte, then that byte on its own.
      step = static_cast<uint32_t>(__builtin_ctzll(m.others));
      feeds &= (uint64_t{1} << step) - 1;
    }
    if (feeds) {
      // The starts after the line feeds, with room for all of them made first.
      if (capacity_ - count_ < 64) grow();
      uint32_t* out = starts_.get() + count_;
      for (; feeds; feeds &= feeds - 1) *out++ = i + static_cast<uint32_t>(__builtin_ctzll(feeds)) + 1;
      count_ = static_cast<uint32_t>(out - starts_.get());
    }
    i += step;
    if (!m.others) continue;
    unsigned char c = s[i++];
    if (c == '\r') {
      if (i < n && s[i] == '\n') ++i;
      add_line(i);
    } else {
      // The separators below end a line that is ASCII otherwise: it counts too.
      if (non_ascii_.empty() || non_ascii_.back() != count_ - 1) non_ascii_.push_back(count_ - 1);
      if (c == 0xE2 && i + 1 < n && s[i] == 0x80 && (s[i + 1] == 0xA8 || s[i + 1] == 0xA9)) {
        i += 2;
        add_line(i);
      }
    }
  }
  finish();
}

bool LineTable::listed_ascii(uint32_t line) const {
  return !std::binary_search(non_ascii_.begin(), non_ascii_.end(), line);
}

uint32_t LineTable::line_of(uint32_t offset) const {
  if (offset > text_.size()) offset = static_cast<uint32_t>(text_.size());
  const uint32_t* it = std::upper_bound(starts_.get(), starts_.get() + count_, offset);
  return static_cast<uint32_t>(it - starts_.get()) - 1;
}

LineColumn LineTable::locate(uint32_t offset) const {
  if (offset > text_.size()) offset = static_cast<uint32_t>(text_.size());
  uint32_t line = line_of(offset);
  uint32_t start = starts_[line];
  // Step back to the start of the character that `offset` falls into.
  while (offset > start && (static_cast<unsigned char>(text_[offset]) & 0xC0) == 0x80 && offset < text_.size()) --offset;
  return {line, utf16_length(text_.data() + start, text_.data() + offset)};
}

}  // namespace jsxc::syntax
