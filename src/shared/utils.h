// Text and static-value rules that every renderer applies the same way: the numbering of generated
// locals and template ids, tag names of JSX elements, JSX text trimming, the decoding of character
// references, numbers in markup, attribute quoting, bare property keys and compile-time values.
//
// Everything here is a pure function of its arguments. Texts returned as `std::string` are owned by
// the caller; nothing here allocates in an arena.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "shared/failure.h"
#include "shared/tree_text.h"
#include "syntax/ast/ast.h"

namespace jsxc::shared {

// A set of bytes known at compile time, for the searches of markup and text: one table lookup per
// byte (std::string_view::find_first_of looks each byte up in the set with a call of its own).
class ByteSet {
 public:
  consteval explicit ByteSet(std::string_view bytes) {
    for (const char c : bytes) bits_[static_cast<unsigned char>(c) >> 6] |= uint64_t{1} << (static_cast<unsigned char>(c) & 63);
  }
  bool contains(unsigned char c) const { return (bits_[c >> 6] >> (c & 63)) & 1; }
  // Whether a byte of `text` is in the set.
  bool any_in(std::string_view text) const {
    for (const char c : text)
      if (contains(static_cast<unsigned char>(c))) return true;
    return false;
  }

 private:
  uint64_t bits_[4] = {};
};

// The k-th generated name of a prefix, k >= 1: "_el$", "_el$2", "_el$3", ... (never "_el$1").
std::string indexed_local(std::string_view prefix, uint32_t k);
// The id of template number `index` (0-based): "_tmpl$", "_tmpl$2", ...
std::string template_id(uint32_t index);

// The tag text of a JSX element name: "div", "my-el", "svg:rect". Member names (`a.b`) and `this`
// are refused; callers route them to component lowering first. A namespaced name is joined in the
// arena; every other result is a view of the name node's text.
Expected<TreeText> element_name(syntax::Arena& arena, const syntax::Node* name);

// Whether a JSX element name names a component rather than a native element: a member name
// (`a.b`), `this`, or a simple name without "-" that starts with an ASCII capital, "$" or "_".
// `div`, `my-el`, `svg:rect` and `Foo-bar` are native.
bool is_component_name(const syntax::Node* name);
inline constexpr std::string_view kOnlySimpleElementNames =
    "Only simple JSX element names are implemented in the AST-native milestone";

// Byte length of the Unicode White_Space character at `text[i]` (UTF-8), or 0 when there is none.
uint32_t whitespace_length(std::string_view text, size_t i);

// JSX text with JSX's whitespace rule, entities not yet decoded: the text is cut into lines (at
// "\n", "\r", U+2028, U+2029); every line but the first loses its leading whitespace, every line
// but the last its trailing whitespace; lines left empty are dropped and the rest joined with one
// blank. Whitespace inside a line stays. "  a  b  " -> "  a  b  ", "\n  Hello " -> "Hello ",
// "a\n\n  b" -> "a b", "   " -> "   ", "\n   " -> "".
std::string trim_jsx_text(std::string_view raw);
// `trim_jsx_text(raw)` appended to `out`.
void append_trimmed_jsx_text(std::string& out, std::string_view raw);
// Whether `trim_jsx_text(raw)` is empty (nothing but whitespace, across more than one line, or no
// text at all), without making it.
bool jsx_text_is_blank(std::string_view raw);

// Replaces every occurrence of `from` (non-empty) by `to`, left to right, in one pass.
void replace_all(std::string& text, std::string_view from, std::string_view to);

// JSX text or a JSX attribute string with its character references decoded once, as JSX reads them
// (the lexer's table of named references, "&#N;" and "&#xN;"): "&copy;" -> "©", "&#65;" -> "A",
// "&amp;lt;" -> "&lt;"; a reference JSX does not know ("&bigstar;") stays as written.
std::string decode_html_entities(std::string_view text);

// What a JSX text child says: `decode_html_entities(trim_jsx_text(raw))`. Text of one line without
// a "&" says what it is written as, and the view is `raw` itself; otherwise the text is made in the
// buffers of `scratch`, and the view lasts until they are used again.
struct JsxTextScratch {
  std::string trimmed;
  std::string decoded;
};
std::string_view jsx_text_value(std::string_view raw, JsxTextScratch& scratch);
// The same as a text of the tree: the node's own text when nothing changes, else a copy in the arena.
TreeText jsx_text_value(syntax::Arena& arena, const syntax::JSXText& text, JsxTextScratch& scratch);

// A number as markup shows it: integral values as integers ("1" for 1.0, "0" for -0), other values
// in positional notation with the shortest digits that read back ("0.0000001" for 1e-7). Integral
// values of magnitude 2^63 and more, and infinities, are written as JavaScript writes them
// ("1e+21", "Infinity") so that markup matches what the same value shows at run time.
std::string format_number(double x);

// The text after "=" in template markup: bare when allowed and safe, otherwise double-quoted with
// inner double quotes written as "&quot;".
std::string format_attribute_value_with_quotes(std::string_view value, bool omit_quotes);

// True for a non-empty ASCII identifier ([A-Za-z_$][A-Za-z0-9_$]*); reserved words included.
bool is_identifier_key(std::string_view text);

// A compile-time value: text or number. Booleans and null are the texts "true", "false", "null".
using StaticValue = std::variant<std::string, double>;

// Text of a static value as markup writes it (numbers through `format_number`).
std::string static_value_text(const StaticValue& value);

// The known static bindings: names with compile-time values, unique by name. Filled by
// `collect_static_bindings` (shared/bindings.h); the names are views into the source.
class StaticValueTable {
 public:
  // What records values the table does not hold yet (declarations the lowering put off reading):
  // called with `owner` before every lookup.
  using Pending = void (*)(void* owner);
  void set_pending(Pending pending, void* owner) {
    pending_ = pending;
    pending_owner_ = owner;
  }

  const StaticValue* find(std::string_view name) const {
    if (pending_) pending_(pending_owner_);
    auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second;
  }
  // Replaces any earlier value of the name.
  void set(std::string_view name, StaticValue value) { values_.insert_or_assign(name, std::move(value)); }
  bool empty() const { return values_.empty(); }

  // The empty table, for the child tests that look at literals only.
  static const StaticValueTable& none() {
    static const StaticValueTable kNone;
    return kNone;
  }

 private:
  std::unordered_map<std::string_view, StaticValue> values_;
  Pending pending_ = nullptr;
  void* pending_owner_ = nullptr;
};

std::optional<StaticValue> static_expression(const syntax::Node* expression, const StaticValueTable& bindings);
// As `static_expression`, plus booleans and null as their texts.
std::optional<StaticValue> static_jsx_expression(const syntax::Node* expression, const StaticValueTable& bindings);
std::optional<StaticValue> static_binary_expression(const syntax::Node* left, syntax::Op op, const syntax::Node* right,
                                                    const StaticValueTable& bindings);

// The text between the quotes of a JSX attribute string, as written: entities are not decoded.
TreeText attribute_string_text(const syntax::StringLiteral* literal);
// The string a JSX attribute string means: its text with character references decoded. Without a
// "&" that is the source text itself; otherwise a decoded copy in the arena.
TreeText attribute_string_value(syntax::Arena& arena, const syntax::StringLiteral* literal);

// ---- Static style text ---------------------------------------------------------------------------
// The text of an object key: an identifier as written, a string's value, a number's decimal text
// (`1.5`, `2` for `2.0`); none for computed keys and private names.
std::optional<std::string> static_style_key(const syntax::Node* key);

// A style property value: `null` and `undefined` leave the property out, numbers and strings are
// texts (into `text`), everything else is known only at run time.
enum class StyleValueKind : uint8_t { Text, Omit, Dynamic };
StyleValueKind static_style_value(const syntax::Node* value, std::string& text);

}  // namespace jsxc::shared
