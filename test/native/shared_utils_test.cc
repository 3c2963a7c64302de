// Text and static-value rules, on literal inputs and hand-built expressions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "shared/ast.h"
#include "shared/constants.h"
#include "shared/utils.h"

using namespace jsxc;
using namespace jsxc::shared;
using syntax::Arena;
using syntax::Node;

namespace {

// What a JSX text child says: trimmed, then its references decoded. Text of one line without a
// reference is the source text itself; any other is made in the scratch buffers.
TEST(SharedUtils, JsxTextValue) {
  struct Case {
    const char* raw;
    const char* value;
    bool as_written;
  } cases[] = {
      {"", "", true},
      {"Hello, world", "Hello, world", true},
      {"  two  blanks  ", "  two  blanks  ", true},
      {"caf\xC3\xA9 \xE2\x80\x94 na\xC3\xAFve", "caf\xC3\xA9 \xE2\x80\x94 na\xC3\xAFve", false},  // the dash is looked at
      {"a &amp; b", "a & b", false},
      {"\n    Hello &lt;b&gt;\n  ", "Hello <b>", false},
      {"&#10;x\n y", "\nx y", false},  // a line break written as a reference is text
      {"\n    ", "", false},
      // Formatting between elements, and text that only starts like it.
      {"\r\n\t\t  \r\n                \n", "", false},
      {"\n                x\n", "x", false},
      {"\n        \n        \n       x", "x", false},
      {"\n \xC2\xA0 \n", "", false},  // a no-break space at the edges of a line goes too
      {"\n \v\f \n", "", false},
  };
  JsxTextScratch scratch;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    const std::string_view raw = c.raw;
    const std::string_view value = jsx_text_value(raw, scratch);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(value.data() == raw.data(), c.as_written);
    EXPECT_EQ(std::string(value), decode_html_entities(trim_jsx_text(raw)));
  }
}

TEST(SharedUtils, GeneratedNamesSkipTheOne) {
  EXPECT_EQ(indexed_local("_el", 1), "_el$");
  EXPECT_EQ(indexed_local("_el", 2), "_el$2");
  EXPECT_EQ(indexed_local("_self", 12), "_self$12");
  EXPECT_EQ(template_id(0), "_tmpl$");
  EXPECT_EQ(template_id(1), "_tmpl$2");
  EXPECT_EQ(template_id(9), "_tmpl$10");
}

TEST(SharedUtils, TrimJsxText) {
  struct Case {
    const char* raw;
    const char* trimmed;
  } cases[] = {
      // One line: kept as written, whitespace inside included.
      {"  a  ", "  a  "},
      {"   ", "   "},
      {"", ""},
      {"a    b", "a    b"},
      {" a\tb", " a\tb"},
      {"\xC2\xA0" "a", "\xC2\xA0" "a"},
      {"a\xE3\x80\x80" "b", "a\xE3\x80\x80" "b"},
      {"\xE2\x80\x8B" "a", "\xE2\x80\x8B" "a"},
      // Several lines: the first keeps its leading whitespace, the last its trailing whitespace;
      // empty lines go, the rest are joined by one blank.
      {"  a\n  ", "  a"},
      {"\n  a", "a"},
      {"  \n  a", "a"},
      {"\n  Hello ", "Hello "},
      {"\n    ", ""},
      {"a \n\t b", "a b"},
      {"a \n\n\n b", "a b"},
      {"\t a \t\r\n\t b\t", "\t a b\t"},
      {"x\r\ny", "x y"},
      {"x\ry", "x y"},
      {"\r", ""},
      {"a\xE2\x80\xA8" "b", "a b"},       // U+2028 and U+2029 end lines
      {"a\xE2\x80\xA9 b", "a b"},
      // Which characters trim at a line's edges: U+00A0, U+0085, U+200B, U+3000, U+FEFF, vertical
      // tab and form feed do; U+180E does not, nor an entity (decoded later).
      {"a\xC2\xA0\n\xC2\xA0" "b", "a b"},
      {"a\xC2\x85\n\xC2\x85" "b", "a b"},
      {"a\xE2\x80\x8B\n\xE2\x80\x8B" "b", "a b"},
      {"a\xE3\x80\x80\n\xE3\x80\x80" "b", "a b"},
      {"a\xEF\xBB\xBF\n\xEF\xBB\xBF" "b", "a b"},
      {"x\v\n\fy", "x y"},
      {"a\xE1\xA0\x8E\n\xE1\xA0\x8E" "b", "a\xE1\xA0\x8E \xE1\xA0\x8E" "b"},
      {"&nbsp;\n&nbsp;b", "&nbsp; &nbsp;b"},
      // Blank across lines, or not quite.
      {"\n\xC2\xA0\n", ""},
      {"\xE1\xA0\x8E\n", "\xE1\xA0\x8E"},
      {"&nbsp;\n", "&nbsp;"},
      {"\xE2\x80\xA8", ""},
      // Long indentation, and whitespace runs of several kinds at a line's end; a character that
      // only ends in the bytes of one (U+4E00 ends in 0x80 0x80 like U+2000) is text.
      {"\n\t\t\t\t\t\t\t\t\t  a\n                  b  \n        ", "a b"},
      {"\n \t \t \t \t \t a", "a"},
      {"a\xE3\x80\x80 \xC2\xA0\t\n b", "a b"},
      {"\xE4\xB8\x80\n\xE4\xB8\x80", "\xE4\xB8\x80 \xE4\xB8\x80"},
      {"a\xE2\x80\x80\n", "a"},
      // The formatting between elements, eight blanks at a time, and text or other whitespace after it.
      {"\n                  \n          ", ""},
      {"\r\n\t\t\t\t\t\t\t\t\t\t", ""},
      {"\n                x", "x"},
      {"\n                \v", ""},
      {"\n                \xC2\xA0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(trim_jsx_text(c.raw), c.trimmed);
    EXPECT_EQ(jsxc::shared::jsx_text_is_blank(c.raw), std::string(c.trimmed).empty());  // the check that makes no text
  }
}

TEST(SharedUtils, DecodeHtmlEntities) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"a &amp; b", "a & b"},
      {"&lt;p&gt;", "<p>"},
      {"x&nbsp;y", "x\xC2\xA0y"},
      {"wait&hellip;", "wait\xE2\x80\xA6"},
      {"&amp;lt;", "&lt;"},
      {"&quot;&copy;&#169;&#xA9;", "\"\xC2\xA9\xC2\xA9\xC2\xA9"},
      {"&#65;&#x41;", "AA"},
      {"&#x1F600;", "\xF0\x9F\x98\x80"},    // the whole code point
      {"&#x110000;", "&#x110000;"},             // past U+10FFFF: as written
      {"&bigstar;&amp;bigstar;", "&bigstar;&bigstar;"},  // HTML knows it, JSX does not
      {"&amp;&amp;amp;", "&&amp;"},             // decoded once
      {"&amp", "&amp"},
      {"& b;", "& b;"},
      {"no entities", "no entities"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(decode_html_entities(c.in), c.out);
  }
}

TEST(SharedUtils, FormatNumber) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {1.0, "1"},
      {0.5, "0.5"},
      {1e-7, "0.0000001"},
      {-0.0, "0"},
      {-42.0, "-42"},
      {1.5, "1.5"},
      {-0.25, "-0.25"},
      {0.1 + 0.2, "0.30000000000000004"},
      {123456789012.0, "123456789012"},
      {9007199254740993.0, "9007199254740992"},
      {4611686018427387904.0, "4611686018427387904"},  // 2^62: still the 64-bit integer digits
      // From 2^63 on, JavaScript's own conversion.
      {9223372036854775808.0, "9223372036854776000"},
      {-9223372036854775808.0, "-9223372036854776000"},
      {1e20, "100000000000000000000"},
      {1e21, "1e+21"},
      {1.5e300, "1.5e+300"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
      {std::nan(""), "NaN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(format_number(c.value), c.text);
  }
}

TEST(SharedUtils, FormatAttributeValueWithQuotes) {
  struct Case {
    const char* value;
    bool omit;
    const char* text;
  } cases[] = {
      {"main", true, "main"},       {"main", false, "\"main\""},  {"a b", true, "\"a b\""},
      {"", true, "\"\""},           {"a\"b", true, "\"a&quot;b\""}, {"a'b", true, "\"a'b\""},
      {"a=b", true, "\"a=b\""},     {"a<b", true, "\"a<b\""},     {"a>b", true, "\"a>b\""},
      {"a`b", true, "\"a`b\""},     {"a\tb", true, "\"a\tb\""},   {"a&b", true, "a&b"},
      {"x/y.png", true, "x/y.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(format_attribute_value_with_quotes(c.value, c.omit), c.text);
  }
}

TEST(SharedUtils, IdentifierKeys) {
  for (const char* yes : {"class", "a", "$x", "_y", "a1", "A_$"}) EXPECT_TRUE(is_identifier_key(yes)) << yes;
  for (const char* no : {"", "1a", "data-x", "a b", "\xC3\xA9t\xC3\xA9"}) EXPECT_FALSE(is_identifier_key(no)) << no;
}

// Expression builders for the folding tests.
struct Exprs {
  Arena arena;
  Node* num(double v) { return make_number_literal(arena, {}, v); }
  Node* str(const char* v) { return make_string_literal(arena, {}, TreeText(arena, v)); }
  Node* id(const char* v) { return make_identifier(arena, {}, TreeText(arena, v)); }
  Node* boolean(bool v) {
    auto* n = syntax::make_node<syntax::BooleanLiteral>(arena, 0, 0);
    n->value = v;
    return n;
  }
  Node* null() { return syntax::make_node<syntax::NullLiteral>(arena, 0, 0); }
  Node* bin(Node* l, syntax::Op op, Node* r) {
    auto* n = syntax::make_node<syntax::BinaryExpression>(arena, 0, 0);
    n->left = l;
    n->operator_ = op;
    n->right = r;
    return n;
  }
  Node* paren(Node* e) {
    auto* n = syntax::make_node<syntax::ParenthesizedExpression>(arena, 0, 0);
    n->expression = e;
    return n;
  }
};

std::string show(const std::optional<StaticValue>& v) {
  if (!v) return "none";
  if (auto* s = std::get_if<std::string>(&*v)) return "text:" + *s;
  return "number:" + format_number(std::get<double>(*v));
}

TEST(SharedUtils, StaticValues) {
  using syntax::Op;
  Exprs x;
  StaticValueTable bindings;
  bindings.set("title", std::string("Hi"));
  bindings.set("n", 2.0);
  struct Case {
    const char* what;
    Node* expr;
    const char* value;      // static_expression
    const char* jsx_value;  // static_jsx_expression
  } cases[] = {
      {"number", x.num(1.5), "number:1.5", "number:1.5"},
      {"string", x.str("a"), "text:a", "text:a"},
      {"known identifier", x.id("title"), "text:Hi", "text:Hi"},
      {"unknown identifier", x.id("other"), "none", "none"},
      {"1 + 2", x.bin(x.num(1), Op::Add, x.num(2)), "number:3", "number:3"},
      {"1 + 'px'", x.bin(x.num(1), Op::Add, x.str("px")), "text:1px", "text:1px"},
      {"'a' + n + 1", x.bin(x.bin(x.str("a"), Op::Add, x.id("n")), Op::Add, x.num(1)), "text:a21", "text:a21"},
      {"n + 1 + 'a'", x.bin(x.bin(x.id("n"), Op::Add, x.num(1)), Op::Add, x.str("a")), "text:3a", "text:3a"},
      {"0.5 + 'x'", x.bin(x.num(0.5), Op::Add, x.str("x")), "text:0.5x", "text:0.5x"},
      {"3 - 1", x.bin(x.num(3), Op::Sub, x.num(1)), "none", "none"},
      {"true + 1", x.bin(x.boolean(true), Op::Add, x.num(1)), "none", "none"},
      {"1 + other", x.bin(x.num(1), Op::Add, x.id("other")), "none", "none"},
      {"true", x.boolean(true), "none", "text:true"},
      {"false", x.boolean(false), "none", "text:false"},
      {"null", x.null(), "none", "text:null"},
      {"(1)", x.paren(x.num(1)), "none", "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(show(static_expression(c.expr, bindings)), c.value);
    EXPECT_EQ(show(static_jsx_expression(c.expr, bindings)), c.jsx_value);
  }
}

TEST(SharedUtils, ElementNames) {
  Arena arena;
  auto ident = [&](const char* name) {
    auto* n = syntax::make_node<syntax::JSXIdentifier>(arena, 0, 0);
    n->name = name;
    return n;
  };
  EXPECT_EQ(*element_name(arena, ident("div")), "div");
  EXPECT_EQ(*element_name(arena, ident("my-el")), "my-el");
  auto* ns = syntax::make_node<syntax::JSXNamespacedName>(arena, 0, 0);
  ns->namespace_ = ident("svg");
  ns->name = ident("rect");
  EXPECT_EQ(*element_name(arena, ns), "svg:rect");
  auto* member = syntax::make_node<syntax::JSXMemberExpression>(arena, 0, 0);
  member->object = ident("a");
  member->property = ident("b");
  for (Node* refused : {static_cast<Node*>(member), static_cast<Node*>(ident("this"))}) {
    auto name = element_name(arena, refused);
    ASSERT_FALSE(name.ok());
    EXPECT_EQ(std::string(name.error().status) + ", " + name.error().message, "GenericFailure, Only simple JSX element names are implemented in the AST-native milestone");
  }
}

// An attribute string means its text with references decoded; a text without "&" is the source's
// own bytes (no copy), any other is decoded into the arena.
TEST(SharedUtils, AttributeStringValues) {
  struct Row {
    const char* raw;
    const char* value;
  };
  const Row rows[] = {
      {"\"plain\"", "plain"},         {"'single'", "single"},          {"\"\"", ""},
      {"\"a &amp; b\"", "a & b"},     {"\"&#65;&#x42;\"", "AB"},      {"\"&bigstar; &\"", "&bigstar; &"},
      {"\"caf&eacute;\"", "caf\xC3\xA9"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.raw);
    Arena arena;
    const std::string source = row.raw;
    auto* literal = syntax::make_node<syntax::StringLiteral>(arena, 0, static_cast<uint32_t>(source.size()));
    literal->raw = source;
    TreeText value = attribute_string_value(arena, literal);
    EXPECT_EQ(value.view(), row.value);
    const bool in_source = value.view().data() >= source.data() && value.view().data() <= source.data() + source.size();
    EXPECT_EQ(in_source, source.find('&') == std::string::npos);
  }
}

TEST(SharedConstants, Tables) {
  for (const char* t : {"area", "br", "img", "input", "wbr", "source"}) EXPECT_TRUE(void_elements(t)) << t;
  for (const char* t : {"BR", "Img", "keygen", "div", ""}) EXPECT_FALSE(void_elements(t)) << t;
  for (const char* e : {"click", "beforeinput", "focusin", "touchstart", "pointerup"}) EXPECT_TRUE(delegated_events(e)) << e;
  for (const char* e : {"Click", "submit", "change", "scroll", "onclick"}) EXPECT_FALSE(delegated_events(e)) << e;
  for (const char* a : {"xlink:href", "xml:lang", "svg:x", "mathml:y", "xml:"}) EXPECT_TRUE(has_namespace(a)) << a;
  for (const char* a : {"xmlns:xlink", "on:click", "href", "XML:lang", "x:xml:a"}) EXPECT_FALSE(has_namespace(a)) << a;
  struct Pair {
    const char* tag;
    const char* attribute;
    bool stateful;
  } pairs[] = {
      {"select", "value", true},      {"VIDEO", "defaultMuted", true}, {"Input", "checked", true},
      {"option", "defaultSelected", true}, {"textarea", "defaultValue", true}, {"audio", "muted", true},
      {"select", "selected", false},  {"input", "Value", false},       {"div", "value", false},
      {"", "value", false},           {"input", "", false},            {"inputs", "value", false},
  };
  for (const Pair& p : pairs) EXPECT_EQ(dom_with_state(p.tag, p.attribute), p.stateful) << p.tag << " " << p.attribute;
}

}  // namespace
