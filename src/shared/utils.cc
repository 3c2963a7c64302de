/*
 * Computes the strings that lowered JSX is built from: generated names, tag names, trimmed and
 * decoded text, numbers, attribute values and constants folded at compile time. JSX text goes
 * through a cheap byte scan first, and what the scan cannot rule out is trimmed line by line and
 * then has its entities decoded. Constant folding recurses between static_expression and
 * static_binary_expression, with an empty optional meaning the value is not known. Results are
 * owned strings, views of the source, arena text, or views into a scratch the caller supplies,
 * which last until that scratch is used again.
 */
#include "shared/utils.h"

#include "syntax/byte_scan.h"
#include "syntax/lexer.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace jsxc::shared {

using namespace syntax;

// Both 0 and 1 give the bare name, so counting starts at 1: "_self$", then "_self$2", "_self$3".
std::string indexed_local(std::string_view prefix, uint32_t k) {
  std::string name(prefix);
  name += '$';
  if (k >= 2) name += std::to_string(k);
  return name;
}

// The index counts from 0, hence the shift: 0 gives "_tmpl$" and 1 gives "_tmpl$2".
std::string template_id(uint32_t index) { return indexed_local("_tmpl", index + 1); }

Expected<TreeText> element_name(Arena& arena, const Node* name) {
  if (auto* id = name->as<JSXIdentifier>()) {
    // A tag spelled this parses as a plain identifier, so it has to be refused by its text. Member
    // expressions fall through to the same failure at the end.
    if (id->name == "this") return fail(kOnlySimpleElementNames);
    return TreeText::of(*id, &JSXIdentifier::name);
  }
  if (auto* ns = name->as<JSXNamespacedName>()) {
    std::string_view prefix = ns->namespace_->as<JSXIdentifier>()->name;
    // Joined in two steps, both in the arena: "svg" and "rect" become "svg:" and then "svg:rect".
    return TreeText::concat(arena, arena.concat(prefix, ":"), ns->name->as<JSXIdentifier>()->name);
  }
  return fail(kOnlySimpleElementNames);
}

// Unlike line_edge_space_length below, this counts line terminators (LF, CR, U+2028, U+2029) as
// whitespace and leaves out U+200B and U+FEFF.
uint32_t whitespace_length(std::string_view text, size_t i) {
  // Positions past the end read as 0, which matches no case below, so a sequence cut off by the
  // end of the text counts as no whitespace.
  auto byte = [&](size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
  unsigned c = byte(i);
  if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
  if (c < 0x80) return 0;
  unsigned c1 = byte(i + 1), c2 = byte(i + 2);
  if (c == 0xC2) return (c1 == 0x85 || c1 == 0xA0) ? 2 : 0;
  if (c == 0xE1) return (c1 == 0x9A && c2 == 0x80) ? 3 : 0;
  if (c == 0xE2) {
    if (c1 == 0x80) return (c2 <= 0x8A && c2 >= 0x80) || c2 == 0xA8 || c2 == 0xA9 || c2 == 0xAF ? 3 : 0;
    if (c1 == 0x81) return c2 == 0x9F ? 3 : 0;
    return 0;
  }
  if (c == 0xE3) return (c1 == 0x80 && c2 == 0x80) ? 3 : 0;
  return 0;
}

namespace {

// Whitespace that JSX text loses at the edges of a line: blank, tab, vertical tab, form feed, the
// no-break spaces, U+0085, U+1680, U+2000 to U+200B, U+202F, U+205F, U+3000 and U+FEFF. A space
// written as an entity (`&nbsp;`, `&#32;`) is text, never trimmed.
uint32_t line_edge_space_length(std::string_view text, size_t i) {
  auto byte = [&](size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
  unsigned c = byte(i);
  if (c == ' ' || c == '\t' || c == '\v' || c == '\f') return 1;
  if (c < 0x80) return 0;
  unsigned c1 = byte(i + 1), c2 = byte(i + 2);
  if (c == 0xC2) return (c1 == 0x85 || c1 == 0xA0) ? 2 : 0;
  if (c == 0xE1) return (c1 == 0x9A && c2 == 0x80) ? 3 : 0;
  if (c == 0xE2) {
    // 0xA8 and 0xA9 are missing on purpose: U+2028 and U+2029 end a line and are handled by
    // line_break_length.
    if (c1 == 0x80) return (c2 >= 0x80 && c2 <= 0x8B) || c2 == 0xAF ? 3 : 0;
    if (c1 == 0x81) return c2 == 0x9F ? 3 : 0;
    return 0;
  }
  if (c == 0xE3) return (c1 == 0x80 && c2 == 0x80) ? 3 : 0;
  if (c == 0xEF) return (c1 == 0xBB && c2 == 0xBF) ? 3 : 0;
  return 0;
}

// Byte length of the whitespace of `line_edge_space_length` that ends `text`, or 0. Read from the
// end: in UTF-8 a lead byte is never a continuation byte, so the last character is found there.
uint32_t trailing_space_length(std::string_view text) {
  const size_t n = text.size();
  if (n == 0) return 0;
  const auto last = static_cast<unsigned char>(text[n - 1]);
  if (last == ' ' || last == '\t' || last == '\v' || last == '\f') return 1;
  if (last < 0x80) return 0;
  if (n >= 2 && static_cast<unsigned char>(text[n - 2]) == 0xC2 && (last == 0x85 || last == 0xA0)) return 2;
  // The length must be exactly 3: with a blank followed by a two-byte letter, the character at n -
  // 3 is the blank, which yields 1 and does not end the text.
  if (n >= 3 && line_edge_space_length(text, n - 3) == 3) return 3;
  return 0;
}

// Byte length of the line terminator at `text[i]` ("\n", "\r", U+2028, U+2029), or 0. "\r\n" is
// two terminators around an empty line, which is dropped anyway.
uint32_t line_break_length(std::string_view text, size_t i) {
  char c = text[i];
  if (c == '\n' || c == '\r') return 1;
  if (c == '\xE2' && i + 2 < text.size() && text[i + 1] == '\x80' && (text[i + 2] == '\xA8' || text[i + 2] == '\xA9')) return 3;
  return 0;
}

}  // namespace

std::string trim_jsx_text(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  append_trimmed_jsx_text(out, raw);
  return out;
}

// Appends to out without clearing it, and puts no joining blank before its first line. Traced on
// "\n  a \n  b\n": the lines are "", "  a ", "  b" and "", the empty ones are dropped, and "a b"
// is appended.
void append_trimmed_jsx_text(std::string& out, std::string_view raw) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(raw.data());
  bool first_line = true;
  bool any_line = false;
  size_t line_start = 0;
  for (size_t i = 0;;) {
    // Eight bytes at a time over ASCII without "\n" and "\r", which hold no line break.
    while (i + 8 <= raw.size()) {
      const uint32_t plain = syntax::plain_line_bytes(bytes + i);
      i += plain;
      if (plain < 8) break;
    }
    const bool at_end = i >= raw.size();
    // The end of the text closes the last line just as a break does, but with no break to step
    // over.
    const uint32_t brk = at_end ? 0 : line_break_length(raw, i);
    if (!at_end && !brk) {
      ++i;
      continue;
    }
    std::string_view line = raw.substr(line_start, i - line_start);
    // Whitespace goes only where a line touches a break: the first line keeps its leading blanks
    // and the last one its trailing blanks, so " a " on a single line stays whole.
    if (!first_line) {
      size_t blanks = 0;  // blanks and tabs first, eight at a time: the indentation of a line
      const auto* at = reinterpret_cast<const unsigned char*>(line.data());
      while (blanks + 8 <= line.size()) {
        const uint64_t w = syntax::load_eight_bytes(at + blanks);
        // Eight blanks or eight tabs pass at once; a mixed group is left to the byte loop that
        // follows.
        if (w != syntax::kEachByteOne * ' ' && w != syntax::kEachByteOne * '\t') break;
        blanks += 8;
      }
      while (blanks < line.size() && (line[blanks] == ' ' || line[blanks] == '\t')) ++blanks;
      line.remove_prefix(blanks);
      while (uint32_t n = line_edge_space_length(line, 0)) line.remove_prefix(n);
    }
    if (!at_end)
      while (uint32_t n = trailing_space_length(line)) line.remove_suffix(n);
    // Lines that trimmed to nothing add no separator, so several blank lines between two words
    // still give one blank.
    if (!line.empty()) {
      if (any_line) out += ' ';
      out.append(line);
      any_line = true;
    }
    if (at_end) break;
    first_line = false;
    i += brk;
    line_start = i;
  }
}

namespace {

// Whether `raw` may hold a line break or a character reference: a "\n", "\r", "&", or the first
// byte of U+2028 and U+2029.
bool may_change(std::string_view raw) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(raw.data());
  size_t i = 0;
  for (; i + 8 <= raw.size(); i += 8) {
    const uint64_t w = syntax::load_eight_bytes(bytes + i);
    const uint64_t flagged = syntax::bytes_equal_to(w, '\n') | syntax::bytes_equal_to(w, '\r') | syntax::bytes_equal_to(w, '&') |
                             syntax::bytes_equal_to(w, 0xE2);
    if (flagged & syntax::kEachByteHigh) return true;
  }
  for (; i < raw.size(); ++i) {
    const unsigned char c = bytes[i];
    if (c == '\n' || c == '\r' || c == '&' || c == 0xE2) return true;
  }
  return false;
}

// Whether `raw` is nothing but blanks, tabs and line breaks: given a line break (`may_change`
// found one when the text has no other byte), the formatting between elements, which trims to nothing.
bool only_formatting(std::string_view raw) {
  constexpr uint64_t kFormatting = (1ull << ' ') | (1ull << '\t') | (1ull << '\n') | (1ull << '\r');
  const auto* bytes = reinterpret_cast<const unsigned char*>(raw.data());
  const size_t n = raw.size();
  for (size_t i = 0; i < n; ++i) {
    while (i + 8 <= n && syntax::load_eight_bytes(bytes + i) == syntax::kEachByteOne * ' ') i += 8;  // indentation
    // The eight-byte skip can land exactly on the end, where bytes[i] would be out of range.
    if (i == n) break;
    // The comparison with the blank comes first because shifting a 64-bit value by 64 or more is
    // undefined.
    if (bytes[i] > ' ' || !((kFormatting >> bytes[i]) & 1)) return false;
  }
  return true;
}

}  // namespace

// The result views raw or one of the two scratch buffers, so it must be used or copied before the
// scratch serves another text.
std::string_view jsx_text_value(std::string_view raw, JsxTextScratch& scratch) {
  if (!may_change(raw)) return raw;
  if (only_formatting(raw)) return std::string_view();
  std::string_view text = raw;
  static constexpr ByteSet kLineBreakStarts("\n\r\xE2");
  // Trimming runs before decoding so that whitespace written as an entity survives: "a&#32;\n b"
  // is trimmed to "a&#32; b" and then decoded to "a  b", with two blanks.
  if (kLineBreakStarts.any_in(text)) {
    scratch.trimmed.clear();
    append_trimmed_jsx_text(scratch.trimmed, text);
    text = scratch.trimmed;
  }
  if (text.find('&') == std::string_view::npos) return text;
  // Decoding needs a buffer of its own, because text may be a view of scratch.trimmed at this
  // point.
  scratch.decoded.clear();
  syntax::append_jsx_decoded(scratch.decoded, text, false);
  return scratch.decoded;
}

TreeText jsx_text_value(Arena& arena, const JSXText& text, JsxTextScratch& scratch) {
  std::string_view value = jsx_text_value(text.raw, scratch);
  // The same pointer and length mean nothing changed, and the node's own text can be shared. Any
  // other non-empty value sits in the scratch and has to be copied into the arena.
  if (value.data() == text.raw.data() && value.size() == text.raw.size()) return TreeText::of(text, &JSXText::raw);
  return TreeText(arena, value);
}

bool jsx_text_is_blank(std::string_view raw) {
  // Each line loses its whitespace at the edges that touch a line break, so text of one line
  // keeps all of it; over several lines, text that is only whitespace goes entirely.
  if (!raw.empty() && (raw[0] == '\n' || raw[0] == '\r') && only_formatting(raw)) return true;  // the formatting between elements
  bool several_lines = false;
  size_t i = 0;
  for (; i < raw.size(); ++i) {  // ASCII first
    const char c = raw[i];
    if (c == '\n' || c == '\r')
      several_lines = true;
    else if (!(c == ' ' || c == '\t' || c == '\v' || c == '\f'))
      break;
  }
  // The ASCII loop stopped either at visible text, which settles the answer, or at a multi-byte
  // character, which the next loop examines from the same position.
  if (i < raw.size() && static_cast<unsigned char>(raw[i]) < 0x80) return false;
  for (; i < raw.size();) {
    if (uint32_t n = line_break_length(raw, i)) {
      several_lines = true;
      i += n;
    } else if (uint32_t m = line_edge_space_length(raw, i)) {
      i += m;
    } else {
      return false;
    }
  }
  // "  " is not blank because a single line keeps its spaces, while "\n  " and the empty text are.
  return raw.empty() || several_lines;
}

namespace {

// ECMAScript's Number::toString for finite non-zero values, from the shortest round-trip digits.
std::string js_number_text(double x) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x < 0 ? "-Infinity" : "Infinity";
  if (x == 0) return "0";
  char buf[64];
  // Without a precision, to_chars yields the fewest digits that read back as the same double. The
  // sign is set aside here and put in front later.
  auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific);
  std::string_view sci(buf, static_cast<size_t>(r.ptr - buf));  // "d.ddde+XX"
  size_t e = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e))
    if (c != '.') digits += c;
  int exponent = 0;
  // from_chars accepts a minus but no plus, so a plus is stepped over together with the "e".
  std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exponent);
  int k = static_cast<int>(digits.size());
  int n = exponent + 1;  // the decimal point sits after n digits
  std::string out = x < 0 ? "-" : "";
  // Whole numbers of up to 21 digits are padded with zeros: 2 to the 63rd has the 16 digits
  // 9223372036854776 and n = 19, giving 9223372036854776000.
  if (k <= n && n <= 21) {
    out += digits;
    out.append(static_cast<size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    // The point falls inside the digits: 12.5 has digits "125" and n = 2, so "12", "." and "5".
    out.append(digits, 0, static_cast<size_t>(n)).append(".").append(digits, static_cast<size_t>(n), std::string::npos);
  } else if (-6 < n && n <= 0) {
    // Small fractions need zeros after the point: 0.05 has digits "5" and n = -1, so one zero goes
    // between "0." and "5".
    out.append("0.").append(static_cast<size_t>(-n), '0').append(digits);
  } else {
    // Everything else takes an exponent of n - 1: 1e21 has n = 22 and prints as "1e+21".
    out += digits[0];
    if (k > 1) out.append(".").append(digits, 1, std::string::npos);
    out += n - 1 >= 0 ? "e+" : "e-";
    out += std::to_string(std::abs(n - 1));
  }
  return out;
}

}  // namespace

// Matches are taken left to right without overlap, and inserted text is not searched again:
// replacing "aa" by "b" in "aaa" gives "ba". The pattern must not be empty, since the search
// advances by its length.
void replace_all(std::string& text, std::string_view from, std::string_view to) {
  if (text.find(from) == std::string::npos) return;
  std::string out;
  out.reserve(text.size());
  size_t at = 0;
  for (size_t hit; (hit = text.find(from, at)) != std::string::npos; at = hit + from.size()) {
    out.append(text, at, hit - at);
    out += to;
  }
  out.append(text, at, std::string::npos);
  text = std::move(out);
}

std::string decode_html_entities(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  syntax::append_jsx_decoded(out, text, false);
  return out;
}

std::string format_number(double x) {
  if (std::isnan(x)) return "NaN";
  constexpr double kTwo63 = 9223372036854775808.0;
  // Below this bound a truncated double fits int64_t; at or beyond it the cast further down would
  // be undefined.
  if (std::isinf(x) || std::fabs(x) >= kTwo63) return js_number_text(x);
  // Whole values print without a fraction, and negative zero becomes "0" through the integer cast.
  if (x - std::trunc(x) == 0) return std::to_string(static_cast<int64_t>(x));
  char buf[512];  // the longest fixed shortest form of a double below 2^63 is well under this
  // Fixed notation has no exponent, so 1e-7 comes out as "0.0000001".
  auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
  return std::string(buf, static_cast<size_t>(r.ptr - buf));
}

std::string format_attribute_value_with_quotes(std::string_view value, bool omit_quotes) {
  static constexpr ByteSet kQuoted("\t\n\r \"'=<>`");
  // An empty value keeps its quotes even when they may be omitted, as nothing would be left after
  // the equals sign.
  if (omit_quotes && !value.empty() && !kQuoted.any_in(value)) return std::string(value);
  std::string out;
  out.reserve(value.size() + 2);
  out += '"';
  for (char c : value) {
    // Within double quotes only this character would end the value, so it alone is rewritten;
    // entities already in the value pass through as written.
    if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  out += '"';
  return out;
}

// Accepts ASCII names only, so a key with other letters is reported as no identifier. Reserved
// words such as "class" pass, which JavaScript allows as property names.
bool is_identifier_key(std::string_view text) {
  if (text.empty() || (text[0] >= '0' && text[0] <= '9')) return false;
  for (char c : text) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
    if (!ok) return false;
  }
  return true;
}

std::string static_value_text(const StaticValue& value) {
  if (auto* text = std::get_if<std::string>(&value)) return *text;
  return format_number(std::get<double>(value));
}

// Knows number and string literals, names found in the bindings and sums of these. The node must
// not be null.
std::optional<StaticValue> static_expression(const Node* e, const StaticValueTable& bindings) {
  switch (e->kind) {
    case NodeKind::NumericLiteral:
      return StaticValue(e->as<NumericLiteral>()->value);
    case NodeKind::StringLiteral:
      return StaticValue(std::string(e->as<StringLiteral>()->value));
    case NodeKind::Identifier:
      if (const StaticValue* v = bindings.find(e->as<Identifier>()->name)) return *v;
      return std::nullopt;
    case NodeKind::BinaryExpression: {
      auto* b = e->as<BinaryExpression>();
      return static_binary_expression(b->left, b->operator_, b->right, bindings);
    }
    default:
      return std::nullopt;
  }
}

// Booleans and null are turned into text only when they are the whole expression. Inside a sum
// they stay unknown: in JavaScript true + 1 is 2, whereas joining their texts would give "true1".
std::optional<StaticValue> static_jsx_expression(const Node* e, const StaticValueTable& bindings) {
  if (auto* b = e->as<BooleanLiteral>()) return StaticValue(std::string(b->value ? "true" : "false"));
  if (e->is<NullLiteral>()) return StaticValue(std::string("null"));
  return static_expression(e, bindings);
}

std::optional<StaticValue> static_binary_expression(const Node* left, Op op, const Node* right, const StaticValueTable& bindings) {
  auto l = static_expression(left, bindings);
  if (!l) return std::nullopt;
  auto r = static_expression(right, bindings);
  if (!r || op != Op::Add) return std::nullopt;
  // Two numbers are added and any other pair is joined as text, as JavaScript does. Because sums
  // nest to the left, 1 + 2 + "px" gives "3px" and "a" + 1 + 2 gives "a12".
  if (auto* a = std::get_if<double>(&*l))
    if (auto* b = std::get_if<double>(&*r)) return StaticValue(*a + *b);
  return StaticValue(static_value_text(*l) + static_value_text(*r));
}

bool is_component_name(const syntax::Node* name) {
  using namespace syntax;
  // Member names such as Foo.Bar are components whatever their case; namespaced names fail the
  // identifier test that follows and are not.
  if (name->is<JSXMemberExpression>()) return true;
  auto* id = name->as<JSXIdentifier>();
  if (!id || id->name.empty()) return false;
  const std::string_view text = id->name;
  const char first = text[0];
  // The first letter decides: "Foo", "$x" and "_x" go on to the hyphen test, "div" does not, and
  // "this" is the one lowercase name accepted.
  if (!((first >= 'A' && first <= 'Z') || first == '$' || first == '_')) return text == "this";
  return text.find('-') == std::string_view::npos;
}

TreeText attribute_string_text(const syntax::StringLiteral* literal) {
  // The raw text includes its quotes, so one byte is cut from either side and entities stay as
  // written. A raw text under two bytes cannot hold both quotes, and the value is taken instead.
  if (literal->raw.size() >= 2) return TreeText::of(*literal, &syntax::StringLiteral::raw).substr(1, literal->raw.size() - 2);
  return TreeText::of(*literal, &syntax::StringLiteral::value);
}

TreeText attribute_string_value(Arena& arena, const syntax::StringLiteral* literal) {
  TreeText text = attribute_string_text(literal);
  if (text.view().find('&') == std::string_view::npos) return text;
  // The decoded string is a temporary, so it is copied into the arena; text without an ampersand
  // is returned above as a view.
  return TreeText(arena, decode_html_entities(text));
}

// Sees the key node alone and cannot tell [color] from color, so the caller has to rule out
// computed keys first.
std::optional<std::string> static_style_key(const syntax::Node* key) {
  if (auto* id = key->as<syntax::Identifier>()) return std::string(id->name);
  if (auto* str = key->as<syntax::StringLiteral>()) return std::string(str->value);
  if (auto* num = key->as<syntax::NumericLiteral>()) return format_number(num->value);
  return std::nullopt;
}

// Writes text only when it returns Text; for the other kinds the caller's string is left
// untouched. Only plain literals count as static, so a value such as a template or a call is
// Dynamic.
StyleValueKind static_style_value(const syntax::Node* value, std::string& text) {
  if (value->is<syntax::NullLiteral>()) return StyleValueKind::Omit;
  if (auto* id = value->as<syntax::Identifier>()) return id->name == "undefined" ? StyleValueKind::Omit : StyleValueKind::Dynamic;
  if (auto* num = value->as<syntax::NumericLiteral>()) {
    text = format_number(num->value);
    return StyleValueKind::Text;
  }
  if (auto* str = value->as<syntax::StringLiteral>()) {
    text = std::string(str->value);
    return StyleValueKind::Text;
  }
  return StyleValueKind::Dynamic;
}

}  // namespace jsxc::shared
