// Source maps: VLQ digits, the JSON document, and mappings read back with a small decoder.
#include "syntax/sourcemap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "printer_test_support.h"
#include "syntax/ast/estree_json.h"
#include "syntax/parser.h"

using namespace jsxc::syntax;

namespace {

struct Segment {
  uint32_t generated_line, generated_column, source_line, source_column;
  bool operator==(const Segment& o) const {
    return generated_line == o.generated_line && generated_column == o.generated_column &&
           source_line == o.source_line && source_column == o.source_column;
  }
};

std::ostream& operator<<(std::ostream& os, const Segment& s) {
  return os << "(" << s.generated_line << ":" << s.generated_column << " -> " << s.source_line << ":"
            << s.source_column << ")";
}

int base64_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  return c == '+' ? 62 : 63;
}

// Decodes "mappings" with four fields per segment (all deltas, the generated column reset per line).
std::vector<Segment> decode(std::string_view mappings) {
  std::vector<Segment> out;
  int64_t line = 0, column = 0, source = 0, source_line = 0, source_column = 0;
  size_t i = 0;
  auto next = [&]() {
    int64_t value = 0;
    int shift = 0;
    for (;;) {
      int digit = base64_value(mappings[i++]);
      value |= static_cast<int64_t>(digit & 31) << shift;
      shift += 5;
      if (!(digit & 32)) break;
    }
    return (value & 1) ? -(value >> 1) : (value >> 1);
  };
  while (i < mappings.size()) {
    char c = mappings[i];
    if (c == ';') {
      ++line;
      column = 0;
      ++i;
      continue;
    }
    if (c == ',') {
      ++i;
      continue;
    }
    column += next();
    source += next();
    source_line += next();
    source_column += next();
    EXPECT_EQ(source, 0);
    out.push_back({static_cast<uint32_t>(line), static_cast<uint32_t>(column), static_cast<uint32_t>(source_line),
                   static_cast<uint32_t>(source_column)});
  }
  return out;
}

// The decoded "mappings" of a map the printer wrote.
std::vector<Segment> segments_of(std::string_view map) {
  size_t key = map.find("\"mappings\":\"");
  if (key == std::string_view::npos) {
    ADD_FAILURE() << "no mappings in " << map;
    return {};
  }
  return decode(map.substr(key + 12, map.size() - key - 14));
}

}  // namespace

TEST(SourceMap, VlqDigits) {
  struct {
    int64_t value;
    const char* digits;
  } cases[] = {
      {0, "A"}, {1, "C"}, {-1, "D"}, {15, "e"}, {-15, "f"}, {16, "gB"}, {-16, "hB"}, {123, "2H"}, {1000, "w+B"},
  };
  for (const auto& c : cases) {
    std::string out;
    append_vlq(out, c.value);
    EXPECT_EQ(out, c.digits) << c.value;
  }
}

TEST(SourceMap, BuilderSkipsRepeatsAndSeparatesLines) {
  SourceMapBuilder b;
  b.add_mapping(0, 0, 0, 0);
  b.add_mapping(0, 0, 5, 5);  // same generated position: the first one stays
  b.add_mapping(0, 4, 0, 0);  // same original position on the same line: nothing new
  b.add_mapping(0, 6, 0, 3);
  b.add_mapping(2, 1, 1, 0);
  EXPECT_EQ(b.mappings(), "AAAA,MAAG;;CACH");
  EXPECT_EQ(decode(b.mappings()), (std::vector<Segment>{{0, 0, 0, 0}, {0, 6, 0, 3}, {2, 1, 1, 0}}));
}

TEST(SourceMap, JsonShapeAndEscaping) {
  SourceMapBuilder b;
  b.add_mapping(0, 0, 0, 0);
  std::string json;
  b.write_json(json, "dir/a \"b\".jsx", std::string_view("x\"\\\n\0\xED\xA0\x80\xC3\xA9", 10));
  EXPECT_EQ(json,
            "{\"version\":3,\"sources\":[\"dir/a \\\"b\\\".jsx\"],\"sourcesContent\":[\"x\\\"\\\\\\n\\u0000\\ud800\\u00e9\"],"
            "\"names\":[],\"mappings\":\"AAAA\"}");
}

// The map is ASCII whatever the name and the content hold: each character past ASCII is written
// as the UTF-16 units a JSON reader turns back into it, and a byte that starts no character (cut
// off at the end, a stray continuation byte, an overlong form, past U+10FFFF) as U+FFFD.
TEST(SourceMap, JsonEscapesEveryCharacterPastAscii) {
  struct {
    std::string_view text, escaped;
  } cases[] = {
      {"\xC3\xA9t\xC3\xA9", "\\u00e9t\\u00e9"},                              // U+00E9, two bytes
      {"\xDF\xBF", "\\u07ff"},                                               // the last two-byte character
      {"a\xE2\x82\xAC", "a\\u20ac"},                                         // U+20AC, three bytes
      {"\xE2\x80\xA8\xE2\x80\xA9", "\\u2028\\u2029"},                        // line and paragraph separators
      {"\xEF\xBB\xBF\xEF\xBF\xBF", "\\ufeff\\uffff"},
      {"\xF0\x9F\x98\x80!", "\\ud83d\\ude00!"},                              // U+1F600: a surrogate pair
      {"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", "\\ud800\\udc00\\udbff\\udfff"},  // U+10000 and U+10FFFF
      {"\x80x", "\\ufffdx"},
      {"x\xE2\x82", "x\\ufffd\\ufffd"},
      {"\xE0\x80\x80", "\\ufffd\\ufffd\\ufffd"},
      {"\xF4\x90\x80\x80", "\\ufffd\\ufffd\\ufffd\\ufffd"},
  };
  for (const auto& c : cases) {
    // Alone (the byte-by-byte tail) and between sixteen plain bytes (inside a sixteen-byte block).
    for (std::string_view around : {std::string_view(), std::string_view("0123456789abcdef")}) {
      std::string content = std::string(around) + std::string(c.text) + std::string(around);
      std::string json;
      SourceMapBuilder().write_json(json, content, content);
      std::string escaped = std::string(around).append(c.escaped).append(around);
      std::string expected = "{\"version\":3,\"sources\":[\"";
      expected.append(escaped).append("\"],\"sourcesContent\":[\"").append(escaped).append("\"],\"names\":[],\"mappings\":\"\"}");
      EXPECT_EQ(json, expected) << c.escaped;
    }
  }
}

// Runs of escapes at every place of a sixteen-byte block, some of them characters that start in
// one block and end in the next: each one written as its own escape, in order.
TEST(SourceMap, JsonEscapesRunsAcrossBlocks) {
  const struct {
    std::string_view text, escaped;
  } pieces[] = {{"\n", "\\n"}, {"\"", "\\\""}, {"\\", "\\\\"}, {"\t", "\\t"}, {"\x01", "\\u0001"},
                {"\xC3\xA9", "\\u00e9"}, {"\xE2\x82\xAC", "\\u20ac"}, {"\xF0\x9F\x98\x80", "\\ud83d\\ude00"}, {"ab", "ab"}};
  std::string content, expected = "\"";
  for (uint32_t round = 0; round < 40; ++round) {
    content.append(round % 17, 'x');
    expected.append(round % 17, 'x');
    for (uint32_t k = 0; k < 9; ++k) {
      const auto& piece = pieces[(round + k * 4) % 9];
      content += piece.text;
      expected += piece.escaped;
    }
  }
  expected += "\"";
  std::string json;
  SourceMapBuilder().write_json(json, "", content);
  std::string_view key = "\"sourcesContent\":[";
  size_t at = json.find(key);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(json.substr(at + key.size(), expected.size()), expected);
  EXPECT_EQ(json.substr(at + key.size() + expected.size()), "],\"names\":[],\"mappings\":\"\"}");
}

TEST(SourceMap, PrintedProgramMapsTokensByUtf16Columns) {
  // Line 1 has a 2-byte character before `=`, and a 3-byte and a 4-byte one (one and two UTF-16
  // units) before `b`, both in the source and in the printed code.
  std::string_view source = "x;\n\xC3\xA9  =  \"\xE2\x82\xAC\xF0\x9F\x98\x80\"  +  b;\n";
  auto at = [&](std::string_view token) { return static_cast<uint32_t>(source.find(token)); };
  test::TreeBuilder t;
  auto spanned = [](Node* n, uint32_t start, uint32_t end) {
    n->flags = 0;
    n->start = start;
    n->end = end;
    return n;
  };
  uint32_t line1 = at("\xC3\xA9");
  uint32_t str = at("\"");
  uint32_t b = at("b;");
  auto* literal = t.str("\xE2\x82\xAC\xF0\x9F\x98\x80");
  literal->raw = source.substr(str, b - 5 - str);
  auto* sum = spanned(t.bin(Op::Add, spanned(literal, str, b - 5), spanned(t.id("b"), b, b + 1)), str, b + 1);
  auto* assignment = spanned(t.assign(spanned(t.id("\xC3\xA9"), line1, line1 + 2), sum), line1, b + 1);
  Program* program = t.program({spanned(t.stmt(spanned(t.id("x"), 0, 1)), 0, 2), spanned(t.stmt(assignment), line1, b + 2)});

  ArenaVec<Comment> no_comments;
  PrintOptions options;
  options.source_map = true;
  options.source_name = "in.jsx";
  PrintResult r = print_program(*program, no_comments, source, options);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.code, "x;\n\xC3\xA9 = \"\xE2\x82\xAC\xF0\x9F\x98\x80\" + b;\n");

  std::string prefix = "{\"version\":3,\"sources\":[\"in.jsx\"],\"sourcesContent\":[";
  ASSERT_EQ(r.map.substr(0, prefix.size()), prefix);
  EXPECT_EQ(r.map.find("\"file\""), std::string::npos);
  // Printed: `é = "€😀" + b;` puts the string at column 4 and `b` at 4 + 5 + 3 = 12; in the source
  // they are at 1 + 5 = 6 and 6 + 5 + 5 = 16.
  EXPECT_EQ(segments_of(r.map), (std::vector<Segment>{{0, 0, 0, 0}, {1, 0, 1, 0}, {1, 4, 1, 6}, {1, 12, 1, 16}}));
}

TEST(SourceMap, PositionCursorMovesBothWays) {
  std::string_view text = "ab\n\xF0\x9F\x98\x80" "c\r\nd\xE2\x80\xA8" "e";
  LineTable lines(text);
  PositionCursor cursor(lines);
  ForwardCursor forward;  // moving back, it starts over
  struct {
    uint32_t offset, line, column;
  } probes[] = {{8, 1, 3}, {1, 0, 1}, {11, 2, 1}, {14, 3, 0}, {15, 3, 1}, {0, 0, 0}, {12, 2, 1}, {9, 1, 4}, {99, 3, 1}};
  for (const auto& p : probes) {
    LineColumn lc = cursor.locate(text, p.offset);
    EXPECT_EQ(lc.line, p.line) << p.offset;
    EXPECT_EQ(lc.column, p.column) << p.offset;
    lc = forward.locate(text, p.offset);
    EXPECT_EQ(lc.line, p.line) << "forward at " << p.offset;
    EXPECT_EQ(lc.column, p.column) << "forward at " << p.offset;
  }
}

namespace {

// Lines of every length from 0 to `longest` bytes, ending in turn with each of `ends`, so that each
// kind of line end falls at every place of a sixteen-byte block and across blocks ("\r\n" split
// between two); with `accents`, every third line holds an "é" (two bytes, one unit) after its
// "x"s. The expected values are where the text was cut when it was built.
struct LinesText {
  std::string text;
  std::vector<uint32_t> starts = {0};
  std::vector<uint32_t> content_bytes;  // before the line end
  std::vector<uint32_t> content_units;
  std::vector<bool> ascii;
};

LinesText lines_text(std::vector<std::string_view> ends, uint32_t longest, bool accents) {
  LinesText t;
  for (uint32_t len = 0; len <= longest; ++len) {
    bool accented = accents && len % 3 == 1;
    t.text.append(len, 'x');
    if (accented) t.text += "\xC3\xA9";
    std::string_view end = ends[len % ends.size()];
    t.text += end;
    t.content_bytes.push_back(len + (accented ? 2 : 0));
    t.content_units.push_back(len + (accented ? 1 : 0));
    t.ascii.push_back(!accented && end.size() < 3);
    t.starts.push_back(static_cast<uint32_t>(t.text.size()));
  }
  t.text += "tail";
  t.content_bytes.push_back(4);
  t.content_units.push_back(4);
  t.ascii.push_back(true);
  return t;
}

std::vector<LinesText> long_texts() {
  return {lines_text({"\n", "\r\n", "\r", "\xE2\x80\xA8", "\xE2\x80\xA9"}, 40, true), lines_text({"\n"}, 90, false),
          lines_text({"\n", "\r\n"}, 90, false), lines_text({"\n"}, 70, true)};
}

// Where each line's offsets fall: its start, its last "x", the end of its content and, on a line
// with an "é", the middle of it (which counts the units before it), in text order.
struct Probe {
  uint32_t offset, line, column;
};

std::vector<Probe> line_probes(const LinesText& t) {
  std::vector<Probe> probes;
  for (uint32_t i = 0; i < t.content_bytes.size(); ++i) {
    uint32_t start = t.starts[i], bytes = t.content_bytes[i], units = t.content_units[i];
    probes.push_back({start, i, 0});
    bool accented = bytes != units;
    uint32_t xs = accented ? bytes - 2 : bytes;
    if (xs > 0) probes.push_back({start + xs - 1, i, xs - 1});
    if (accented) probes.push_back({start + xs + 1, i, xs});
    probes.push_back({start + bytes, i, units});
  }
  return probes;
}

}  // namespace

TEST(SourceMap, LineTableFindsEveryLineEndInLongText) {
  for (const LinesText& t : long_texts()) {
    LineTable lines(t.text);
    ASSERT_EQ(lines.line_count(), t.starts.size());
    for (uint32_t i = 0; i < t.starts.size(); ++i) {
      EXPECT_EQ(lines.line_start(i), t.starts[i]) << "line " << i;
      EXPECT_EQ(lines.line_is_ascii(i), t.ascii[i]) << "line " << i;
    }
  }
}

// The table that the escaping of a map's source fills in on the way is the one the text's own scan
// makes: every line start and which lines are ASCII, also where a byte is not UTF-8.
TEST(SourceMap, LineTableFromTheJsonEscapesFindsEveryLineEnd) {
  auto check = [](std::string_view text, const std::vector<uint32_t>& starts, const std::vector<bool>& ascii) {
    LineTable lines(text, LineTable::Deferred{});
    std::string json;
    append_json_string_ascii(json, text, lines);
    lines.finish();
    ASSERT_EQ(lines.line_count(), starts.size()) << text;
    for (uint32_t i = 0; i < starts.size(); ++i) {
      EXPECT_EQ(lines.line_start(i), starts[i]) << "line " << i;
      EXPECT_EQ(lines.line_is_ascii(i), ascii[i]) << "line " << i;
    }
  };
  for (const LinesText& t : long_texts()) check(t.text, t.starts, t.ascii);
  // A lead byte without its continuation, then a line separator; a byte that starts nothing, then
  // a line feed; a separator cut short at the end.
  check("a\xE2\xE2\x80\xA8" "b\xFF\nc\r\nd\xE2\x80", {0, 5, 8, 11}, {false, false, true, false});
}

// Both cursors over every line of the long texts: front to back (steps within a line, to the next
// line, and over a line), back to front, and a cursor moving back once.
TEST(SourceMap, CursorsLocateEveryLineOfLongText) {
  for (const LinesText& t : long_texts()) {
    LineTable lines(t.text);
    std::vector<Probe> probes = line_probes(t);
    auto check = [&](auto& cursor, const Probe& p, const char* what) {
      LineColumn lc = cursor.locate(t.text, p.offset);
      EXPECT_EQ(lc.line, p.line) << what << " at " << p.offset;
      EXPECT_EQ(lc.column, p.column) << what << " at " << p.offset;
    };
    PositionCursor table_cursor(lines);
    ForwardCursor forward;
    for (const Probe& p : probes) {
      check(table_cursor, p, "with the table");
      check(forward, p, "forward");
    }
    PositionCursor backwards(lines);
    for (size_t i = probes.size(); i-- > 0;) check(backwards, probes[i], "with the table, back to front");
    // Forward by a dozen lines or so at a time, past the steps a near line takes.
    PositionCursor far(lines);
    for (size_t i = 0; i < probes.size(); i += 41) check(far, probes[i], "with the table, far ahead");
    ForwardCursor every_other, back_once;
    for (size_t i = 0; i < probes.size(); i += 2) check(every_other, probes[i], "forward, every other");
    check(back_once, probes.back(), "forward, the last first");
    check(back_once, probes[probes.size() / 2], "forward, then back");
    check(back_once, probes[probes.size() / 2 + 1], "forward, then on");
  }
}

// Jumps of one line, of a few lines, of many lines, back, and past the end: the cursor stays on one
// line and looks the others up.
TEST(SourceMap, PositionCursorJumpsAcrossLines) {
  // Line starts: 0, 3, 9, 12, 15, 18, 21, 30; "é" is two bytes, one unit; the emoji four bytes, two units.
  std::string_view text = "l0\nl1 \xC3\xA9\nl2\nl3\nl4\nl5\nl6 \xF0\x9F\x98\x80x\nl7";
  LineTable lines(text);
  PositionCursor cursor(lines);
  struct {
    uint32_t offset, line, column;
  } probes[] = {{28, 6, 5}, {30, 7, 0}, {3, 1, 0}, {6, 1, 3}, {21, 6, 0}, {22, 6, 1},
                {9, 2, 0},  {15, 4, 0}, {16, 4, 1}, {32, 7, 2}, {40, 7, 2}, {0, 0, 0}};
  for (const auto& p : probes) {
    LineColumn lc = cursor.locate(text, p.offset);
    EXPECT_EQ(lc.line, p.line) << p.offset;
    EXPECT_EQ(lc.column, p.column) << p.offset;
  }
}

// Columns that carry across blocks of the text: a line whose other characters come before a long
// ASCII stretch, a line ended by a lone "\r" in the middle of a block, and offsets at the end of a
// text whose size is a whole number of blocks. Every cursor, including one that skips to each
// offset from the start.
TEST(SourceMap, ForwardCursorCarriesColumnsAcrossBlocks) {
  // Line 0: "ab", a euro sign (three bytes, one unit), 200 "x" (bytes 5..204), "\n" at 205.
  // Line 1: 20 "y" (206..225), "\r" at 226. Line 2: an emoji (four bytes, two units) at 227,
  // 100 "z" (231..330), end of text at 331.
  std::string text = "ab\xE2\x82\xAC" + std::string(200, 'x') + "\n" + std::string(20, 'y') + "\r\xF0\x9F\x98\x80" +
                     std::string(100, 'z');
  ASSERT_EQ(text.size(), 331u);
  struct {
    uint32_t offset, line, column;
  } probes[] = {{0, 0, 0},     {2, 0, 2},     {5, 0, 3},     {63, 0, 61},   {64, 0, 62},   {127, 0, 125},
                {200, 0, 198}, {205, 0, 203}, {206, 1, 0},   {225, 1, 19},  {226, 1, 20},  {227, 2, 0},
                {231, 2, 2},   {290, 2, 61},  {330, 2, 101}, {331, 2, 102}};
  ForwardCursor forward;
  for (const auto& p : probes) {
    LineColumn lc = forward.locate(text, p.offset);
    EXPECT_EQ(lc.line, p.line) << p.offset;
    EXPECT_EQ(lc.column, p.column) << p.offset;
    ForwardCursor fresh;
    lc = fresh.locate(text, p.offset);
    EXPECT_EQ(lc.line, p.line) << "from the start at " << p.offset;
    EXPECT_EQ(lc.column, p.column) << "from the start at " << p.offset;
  }
  // 128 bytes, two whole blocks: "q" then a line feed at 63, then 64 "w"; offsets at and past the end.
  std::string blocks = std::string(63, 'q') + "\n" + std::string(64, 'w');
  ForwardCursor ends;
  struct {
    uint32_t offset, line, column;
  } end_probes[] = {{63, 0, 63}, {64, 1, 0}, {127, 1, 63}, {128, 1, 64}, {500, 1, 64}};
  for (const auto& p : end_probes) {
    LineColumn lc = ends.locate(blocks, p.offset);
    EXPECT_EQ(lc.line, p.line) << p.offset;
    EXPECT_EQ(lc.column, p.column) << p.offset;
  }
}

namespace {

// The lines of a UTF-8 text as UTF-16 code units (lines end at \n, \r\n, \r, U+2028, U+2029).
std::vector<std::u16string> utf16_lines(std::string_view text) {
  std::vector<std::u16string> lines(1);
  for (size_t i = 0; i < text.size();) {
    unsigned char c = text[i];
    uint32_t cp = c;
    size_t len = 1;
    if (c >= 0xF0) cp = c & 7, len = 4;
    else if (c >= 0xE0) cp = c & 15, len = 3;
    else if (c >= 0xC0) cp = c & 31, len = 2;
    for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (text[i + k] & 0x3F);
    i += len;
    if (cp == '\r' && i < text.size() && text[i] == '\n') continue;
    if (cp == '\n' || cp == '\r' || cp == 0x2028 || cp == 0x2029) {
      lines.emplace_back();
    } else if (cp >= 0x10000) {
      lines.back() += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      lines.back() += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      lines.back() += static_cast<char16_t>(cp);
    }
  }
  return lines;
}

}  // namespace

namespace {

// `source` (JSX) parsed and printed with a map; not ok when either fails.
PrintResult print_with_map(std::string_view source) {
  Arena arena;
  ParseResult parsed = parse(arena, source, SourceType::jsx_module());
  if (!parsed.ok) {
    ADD_FAILURE() << parsed.diagnostic.message;
    PrintResult failed;
    failed.ok = false;
    return failed;
  }
  PrintOptions options;
  options.source_map = true;
  return print_program(*parsed.program, parsed.comments, source, options);
}

}  // namespace

// Every mapping of a parsed and printed program points from a printed token to the same token in
// the source: the first character matches on both sides (the printer keeps tokens as written).
TEST(SourceMap, ParsedProgramMapsEveryTokenToItself) {
  std::string_view source =
      "// caf\xC3\xA9\nconst \xC3\xA9t\xC3\xA9 = { a:   1, \"\xE2\x82\xAC\": [\xF0\x9D\x92\xB3, 2] };\r\n"
      "function   f(x){\n  return <div title=\"\xE2\x80\x94\">{x}  \xF0\x9F\x98\x80 text</div>;\u2028}\n"
      "if (a) b(); else { c = `\xC3\xA9${d}` }\n";
  PrintResult r = print_with_map(source);
  ASSERT_TRUE(r.ok);
  std::vector<Segment> segments = segments_of(r.map);
  std::vector<std::u16string> printed = utf16_lines(r.code), original = utf16_lines(source);
  ASSERT_FALSE(segments.empty());
  for (const Segment& s : segments) {
    ASSERT_LT(s.generated_line, printed.size());
    ASSERT_LT(s.source_line, original.size());
    ASSERT_LT(s.generated_column, printed[s.generated_line].size()) << s;
    ASSERT_LT(s.source_column, original[s.source_line].size()) << s;
    EXPECT_EQ(printed[s.generated_line][s.generated_column], original[s.source_line][s.source_column]) << s;
  }
}

// More mapped tokens than the pairs' first room holds (two source bytes each): every name of a
// long call and of a long array maps to itself, through the paths that record a pair as a store
// and the ones that grow the pairs first.
TEST(SourceMap, ManyMappedNamesEachMapToThemselves) {
  // A call of 600 names, then an array of 300 sums: the pairs fill up on a name of the call.
  std::string source = "f(";
  for (int i = 0; i < 600; ++i) {
    if (i) source += ',';
    source += static_cast<char>('a' + i % 26);
  }
  source += ");\n[";
  for (int i = 0; i < 300; ++i) {
    source += i ? ",(" : "(";
    source += static_cast<char>('a' + i % 26);
    source += "+1)";
  }
  source += "];\n";
  PrintResult r = print_with_map(source);
  ASSERT_TRUE(r.ok);
  std::vector<Segment> segments = segments_of(r.map);
  // Every name on both sides, in order: the k-th letter of the output came from the k-th of the source.
  auto names = [](std::string_view text) {
    std::vector<std::pair<uint32_t, uint32_t>> at;  // line, column
    uint32_t line = 0, column = 0;
    for (char c : text) {
      if (c == '\n') {
        ++line;
        column = 0;
        continue;
      }
      if (c >= 'a' && c <= 'z') at.push_back({line, column});
      ++column;
    }
    return at;
  };
  auto printed = names(r.code), original = names(source);
  ASSERT_EQ(printed.size(), 901u);  // "f" and the 900 names
  ASSERT_EQ(original.size(), printed.size());
  for (size_t k = 0; k < printed.size(); ++k) {
    Segment expected{printed[k].first, printed[k].second, original[k].first, original[k].second};
    EXPECT_NE(std::find(segments.begin(), segments.end(), expected), segments.end()) << "name " << k << " " << expected;
  }
}

