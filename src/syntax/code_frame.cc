#include "syntax/code_frame.h"

#include <algorithm>
#include <iterator>

namespace jsxc::syntax {
namespace {

constexpr uint32_t kTabStop = 4;
constexpr uint32_t kWindow = 120;  // columns of code shown per line at most
constexpr std::string_view kCut = "\xE2\x80\xA6";          // …
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

struct Range {
  char32_t first, last;
};

// East Asian Wide and Fullwidth characters, and emoji shown in emoji presentation.
constexpr Range kWide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},   {0x23F3, 0x23F3},
    {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
    {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},   {0x26D4, 0x26D4},   {0x26EA, 0x26EA},
    {0x26F2, 0x26F3},   {0x26F5, 0x26F5},   {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},
    {0x2728, 0x2728},   {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},
    {0x27B0, 0x27B0},   {0x27BF, 0x27BF},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x2E80, 0x303E},
    {0x3041, 0x3096},   {0x309B, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xA960, 0xA97F},
    {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},
    {0x16FE0, 0x16FE4}, {0x17000, 0x18CFF}, {0x1B000, 0x1B2FF}, {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E},
    {0x1F191, 0x1F19A}, {0x1F200, 0x1F202}, {0x1F210, 0x1F23B}, {0x1F240, 0x1F248}, {0x1F250, 0x1F251}, {0x1F260, 0x1F265},
    {0x1F300, 0x1F320}, {0x1F32D, 0x1F335}, {0x1F337, 0x1F37C}, {0x1F37E, 0x1F393}, {0x1F3A0, 0x1F3CA}, {0x1F3CF, 0x1F3D3},
    {0x1F3E0, 0x1F3F0}, {0x1F3F4, 0x1F3F4}, {0x1F3F8, 0x1F3FA}, {0x1F400, 0x1F43E}, {0x1F440, 0x1F440}, {0x1F442, 0x1F4FC},
    {0x1F4FF, 0x1F53D}, {0x1F54B, 0x1F54E}, {0x1F550, 0x1F567}, {0x1F57A, 0x1F57A}, {0x1F595, 0x1F596}, {0x1F5A4, 0x1F5A4},
    {0x1F5FB, 0x1F64F}, {0x1F680, 0x1F6C5}, {0x1F6CC, 0x1F6CC}, {0x1F6D0, 0x1F6D2}, {0x1F6D5, 0x1F6D7}, {0x1F6DC, 0x1F6DF},
    {0x1F6EB, 0x1F6EC}, {0x1F6F4, 0x1F6FC}, {0x1F7E0, 0x1F7EB}, {0x1F7F0, 0x1F7F0}, {0x1F90C, 0x1F93A}, {0x1F93C, 0x1F945},
    {0x1F947, 0x1F9FF}, {0x1FA70, 0x1FAFF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

// Combining marks and other characters drawn on the one before them, or not at all.
constexpr Range kZeroWidth[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2}, {0x05C4, 0x05C5},
    {0x05C7, 0x05C7}, {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670}, {0x06D6, 0x06DC}, {0x06DF, 0x06E4},
    {0x06E7, 0x06E8}, {0x06EA, 0x06ED}, {0x0900, 0x0902}, {0x093A, 0x093A}, {0x093C, 0x093C}, {0x0941, 0x0948},
    {0x094D, 0x094D}, {0x0951, 0x0957}, {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E}, {0x1160, 0x11FF},
    {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200B, 0x200D}, {0x2060, 0x2064}, {0x20D0, 0x20FF}, {0x302A, 0x302D},
    {0x3099, 0x309A}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF}, {0x1F3FB, 0x1F3FF}, {0xE0000, 0xE0FFF},
};

template <size_t N>
bool in(const Range (&table)[N], char32_t c) {
  auto it = std::upper_bound(std::begin(table), std::end(table), c, [](char32_t v, const Range& r) { return v < r.first; });
  return it != std::begin(table) && c <= std::prev(it)->last;
}

// Controls that reorder the text around them on display.
bool is_bidi_control(char32_t c) { return c == 0x061C || (c >= 0x200E && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); }

// One character as shown: its text and how many columns it takes.
struct Glyph {
  uint32_t byte;    // offset of the character in the source
  uint32_t size;    // its bytes
  uint32_t column;  // first column it takes, from the line's start
  uint32_t width;
  std::string_view text;  // a view of the source, or of a static replacement
  char picture[3];        // a control's picture (U+2400 + c), when `text` is empty
};

// Decodes one character at `p` (before `end`): its code point, or -1 for an invalid sequence
// (which then takes one byte), and its length.
std::pair<int32_t, uint32_t> decode(const unsigned char* p, const unsigned char* end) {
  unsigned char c = *p;
  if (c < 0x80) return {c, 1};
  uint32_t len = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
  if (len == 0 || static_cast<uint32_t>(end - p) < len) return {-1, 1};
  int32_t cp = c & (0xFF >> (len + 1));
  for (uint32_t i = 1; i < len; ++i) {
    if ((p[i] & 0xC0) != 0x80) return {-1, 1};
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not characters.
  if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF)) return {-1, 1};
  return {cp, len};
}

// Calls `visit` with each character of the bytes [begin, end) as shown, in order, until it
// returns false. Nothing is kept: a frame of a long line costs no memory of its size.
template <class Visit>
void for_each_glyph(std::string_view source, uint32_t begin, uint32_t end, Visit visit) {
  auto* base = reinterpret_cast<const unsigned char*>(source.data());
  uint32_t column = 0;
  for (uint32_t at = begin; at < end;) {
    auto [cp, len] = decode(base + at, base + end);
    Glyph g{at, len, column, 1, {}, {}};
    if (cp == '\t') {
      g.width = kTabStop - column % kTabStop;
      g.text = std::string_view("    ", g.width);
    } else if (cp >= 0 && (cp < 0x20 || cp == 0x7F)) {
      char32_t picture = cp == 0x7F ? 0x2421 : 0x2400 + cp;  // in U+2400..U+2421: three bytes
      g.picture[0] = static_cast<char>(0xE0 | (picture >> 12));
      g.picture[1] = static_cast<char>(0x80 | ((picture >> 6) & 0x3F));
      g.picture[2] = static_cast<char>(0x80 | (picture & 0x3F));
    } else if (cp < 0 || (cp >= 0x80 && cp <= 0x9F) || is_bidi_control(static_cast<char32_t>(cp))) {
      g.text = kReplacement;
    } else {
      g.text = source.substr(at, len);
      if (cp >= 0x300) g.width = in(kZeroWidth, static_cast<char32_t>(cp)) ? 0 : in(kWide, static_cast<char32_t>(cp)) ? 2 : 1;
    }
    if (!visit(g)) return;
    column += g.width;
    at += len;
  }
}

// The bytes of line `line` without its terminator; the first line without a byte order mark.
std::pair<uint32_t, uint32_t> line_bytes(std::string_view source, const LineTable& lines, uint32_t line) {
  uint32_t begin = lines.line_start(line);
  uint32_t end = line + 1 < lines.line_count() ? lines.line_start(line + 1) : static_cast<uint32_t>(source.size());
  std::string_view text = source.substr(begin, end - begin);
  if (text.ends_with("\r\n")) end -= 2;
  else if (text.ends_with("\n") || text.ends_with("\r")) end -= 1;
  else if (text.ends_with("\xE2\x80\xA8") || text.ends_with("\xE2\x80\xA9")) end -= 3;
  if (line == 0 && source.substr(0, end).starts_with("\xEF\xBB\xBF")) begin = 3;
  return {begin, end};
}

// The characters of [begin, end) that fit in columns [from, from + kWindow), with the cut marks.
void append_window(std::string& out, std::string_view source, uint32_t begin, uint32_t end, uint32_t from) {
  if (from > 0) out.append(kCut);
  bool cut_after = false;
  for_each_glyph(source, begin, end, [&](const Glyph& g) {
    if (g.column < from) return true;
    if (g.column + g.width > from + kWindow) {
      cut_after = true;
      return false;
    }
    if (g.text.empty() && g.picture[0]) out.append(g.picture, 3);
    else out.append(g.text);
    return true;
  });
  if (cut_after) out.append(kCut);
}

void append_number(std::string& out, uint32_t number, size_t width) {
  std::string digits = std::to_string(number);
  out.append(width - digits.size(), ' ').append(digits);
}

}  // namespace

std::string code_frame(std::string_view source, const LineTable& lines, uint32_t offset) {
  offset = std::min<uint32_t>(offset, static_cast<uint32_t>(source.size()));
  const uint32_t line = lines.line_of(offset);
  const uint32_t first = line > 0 ? line - 1 : line;
  const uint32_t last = line + 1 < lines.line_count() ? line + 1 : line;

  // The column of the character that holds `offset`, or of the end of the line.
  auto [line_begin, line_end] = line_bytes(source, lines, line);
  uint32_t caret = 0;
  for_each_glyph(source, line_begin, line_end, [&](const Glyph& g) {
    caret = g.column;
    if (offset < g.byte + g.size) return false;
    caret += g.width;
    return true;
  });

  // The window starts at 0 unless the caret would fall out of it; then it is centred on the caret,
  // starting at a character's first column.
  uint32_t from = 0;
  if (caret + 10 > kWindow) {
    const uint32_t wanted = caret - kWindow / 2;
    from = caret;
    for_each_glyph(source, line_begin, line_end, [&](const Glyph& g) {
      if (g.column < wanted) return true;
      from = g.column;
      return false;
    });
  }

  const size_t gutter = std::to_string(last + 1).size();
  std::string out;
  for (uint32_t l = first; l <= last; ++l) {
    if (l != first) out.push_back('\n');
    out.append(l == line ? "> " : "  ");
    append_number(out, l + 1, gutter);
    out.append(" |");
    auto [begin, end] = line_bytes(source, lines, l);
    if (begin < end) {
      out.push_back(' ');
      append_window(out, source, begin, end, from);
    }
    if (l != line) continue;
    out.append("\n  ").append(gutter, ' ').append(" | ");
    out.append(caret - from + (from > 0 ? 1 : 0), ' ').push_back('^');
  }
  return out;
}

}  // namespace jsxc::syntax
