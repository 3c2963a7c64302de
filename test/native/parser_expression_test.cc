// Expressions: precedence and associativity, unary and update, chains, literals, templates,
// arrows, the cover grammar and its reinterpretation as patterns.
#include <gtest/gtest.h>

#include "parser_test_helpers.h"

using namespace jsxc::syntax;
using jsxc::syntax::test::expression;

namespace {

struct Case {
  const char* source;
  const char* tree;
};

void check(const Case* cases, size_t n, SourceType type = SourceType::js_module()) {
  for (size_t i = 0; i < n; ++i) {
    SCOPED_TRACE(cases[i].source);
    EXPECT_EQ(expression(cases[i].source, type), cases[i].tree);
  }
}

TEST(ParserExpression, PrecedenceAndAssociativity) {
  const Case cases[] = {
      {"a + b * c", "(BinaryExpression a + (BinaryExpression b * c))"},
      {"a * b + c", "(BinaryExpression (BinaryExpression a * b) + c)"},
      {"a - b - c", "(BinaryExpression (BinaryExpression a - b) - c)"},
      {"a ** b ** c", "(BinaryExpression a ** (BinaryExpression b ** c))"},
      {"a * b ** c", "(BinaryExpression a * (BinaryExpression b ** c))"},
      {"(-a) ** b", "(BinaryExpression (ParenthesizedExpression (UnaryExpression - :prefix a)) ** b)"},
      {"a || b && c", "(LogicalExpression a || (LogicalExpression b && c))"},
      {"a ?? b ?? c", "(LogicalExpression (LogicalExpression a ?? b) ?? c)"},
      {"(a || b) ?? c", "(LogicalExpression (ParenthesizedExpression (LogicalExpression a || b)) ?? c)"},
      {"a | b ^ c & d", "(BinaryExpression a | (BinaryExpression b ^ (BinaryExpression c & d)))"},
      {"a == b < c << d", "(BinaryExpression a == (BinaryExpression b < (BinaryExpression c << d)))"},
      {"a instanceof b in c", "(BinaryExpression (BinaryExpression a instanceof b) in c)"},
      {"a ? b : c ? d : e", "(ConditionalExpression a b (ConditionalExpression c d e))"},
      {"a = b = c", "(AssignmentExpression a = (AssignmentExpression b = c))"},
      {"a ||= b", "(AssignmentExpression a ||= b)"},
      {"a ??= b", "(AssignmentExpression a ??= b)"},
      {"a >>>= 1", "(AssignmentExpression a >>>= 1)"},
      {"a, b, c", "(SequenceExpression [a b c])"},
      {"!typeof void -a", "(UnaryExpression ! :prefix (UnaryExpression typeof :prefix (UnaryExpression void :prefix (UnaryExpression - :prefix a))))"},
      {"a++ + ++b", "(BinaryExpression (UpdateExpression ++ a) + (UpdateExpression ++ :prefix b))"},
      {"a+++b", "(BinaryExpression (UpdateExpression ++ a) + b)"},
      {"#x in obj", "error: Private field `#x` must be declared in an enclosing class"},
  };
  check(cases, std::size(cases));
}

TEST(ParserExpression, MemberCallNewAndChains) {
  const Case cases[] = {
      {"a.b.c", "(MemberExpression (MemberExpression a b) c)"},
      {"a[b](c)", "(CallExpression (MemberExpression a b :computed) [c])"},
      {"a.if.class", "(MemberExpression (MemberExpression a if) class)"},
      {"f()()", "(CallExpression (CallExpression f []) [])"},
      {"f(...a, b,)", "(CallExpression f [(SpreadElement a) b])"},
      {"new A", "(NewExpression A [])"},
      {"new A.b(c)", "(NewExpression (MemberExpression A b) [c])"},
      {"new new A()()", "(NewExpression (NewExpression A []) [])"},
      {"new A()()", "(CallExpression (NewExpression A []) [])"},
      {"a?.b", "(ChainExpression (MemberExpression a b :optional))"},
      {"a?.b.c()", "(ChainExpression (CallExpression (MemberExpression (MemberExpression a b :optional) c) []))"},
      {"a?.[b]?.(c)", "(ChainExpression (CallExpression (MemberExpression a b :computed :optional) [c] :optional))"},
      {"(a?.b).c", "(MemberExpression (ParenthesizedExpression (ChainExpression (MemberExpression a b :optional))) c)"},
      {"a?.5:b", "(ConditionalExpression a 0.5 b)"},
      {"tag`x${y}z`", "(TaggedTemplateExpression tag (TemplateLiteral [(TemplateElement \"x\"=\"x\") (TemplateElement \"z\"=\"z\" :tail)] [y]))"},
      {"import(a, {with: b})", "(ImportExpression a (ObjectExpression [(Property with b)]))"},
      {"import.meta.url", "(MemberExpression (MetaProperty import meta) url)"},
      {"a?.b`c`", "error: Invalid tagged template on optional chain"},
      {"new a?.b()", "error: Invalid optional chain from new expression"},
  };
  check(cases, std::size(cases));
}

TEST(ParserExpression, Literals) {
  const Case cases[] = {
      {"0x10", "16"},
      {"0o17", "15"},
      {"0b101", "5"},
      {"1_000_000", "1000000"},
      {".5e1", "5"},
      {"0.1", "0.1"},
      {"1e400", "inf"},
      {"0x20000000000001", "9007199254740992"},  // 2^53 + 1 rounds to even
      {"0x20000000000003", "9007199254740996"},  // 2^53 + 3 rounds up to even
      {"0b100000000000000000000000000000000000000000000000000011", "9007199254740996"},
      {"9007199254740993", "9007199254740992"},
      {"'a\\x41\\u0042\\u{43}\\n'", "\"aABC\\n\""},
      {"'\\0'", "\"\\x00\""},
      {"'a\\\nb'", "\"ab\""},
      {"'\\d'", "\"d\""},
      {"10n", "(BigIntLiteral raw=\"10n\" bigint=\"10\")"},
      {"0x1f_0n", "(BigIntLiteral raw=\"0x1f_0n\" bigint=\"496\")"},
      {"/a[/]b/gi", "(RegExpLiteral raw=\"/a[/]b/gi\" /a[/]b/gi)"},
      {"`a\\u{41}${b}\\n`", "(TemplateLiteral [(TemplateElement \"a\\\\u{41}\"=\"aA\") (TemplateElement \"\\\\n\"=\"\\n\" :tail)] [b])"},
      {"`a\r\nb`", "(TemplateLiteral [(TemplateElement \"a\\nb\"=\"a\\nb\" :tail)] [])"},
      {"tag`\\unicode`", "(TaggedTemplateExpression tag (TemplateLiteral [(TemplateElement \"\\\\unicode\"=undefined :tail)] []))"},
      {"`\\unicode`", "error: Invalid escape sequence in template"},
      {"1_", "error: Numeric separators are not allowed at the end of numeric literals"},
      {"1__0", "error: Only one underscore is allowed as numeric separator"},
      {"3in x", "error: Identifier directly after number"},
      {"1.5n", "error: Invalid BigInt literal"},
      {"'abc", "error: Unterminated string literal"},
      {"'a\nb'", "error: Unterminated string literal"},
      {"'\\x4'", "error: Invalid hexadecimal escape sequence"},
      {"'\\u{110000}'", "error: Invalid Unicode escape sequence"},
  };
  check(cases, std::size(cases));
}

TEST(ParserExpression, LegacyOctalInSloppyModeOnly) {
  const Case sloppy[] = {
      {"010", "8"},
      {"08", "8"},
      {"08.5", "8.5"},
      {"'\\101'", "\"A\""},
      {"'\\8'", "\"8\""},
  };
  check(sloppy, std::size(sloppy), SourceType::js_script());
  const Case strict[] = {
      {"010", "error: Octal literals are not allowed in strict mode"},
      {"08", "error: Decimals with leading zeros are not allowed in strict mode"},
      {"'\\101'", "error: Octal escape sequences are not allowed in strict mode"},
      {"'\\8'", "error: \\8 and \\9 are not allowed in strict mode"},
  };
  check(strict, std::size(strict));
}

TEST(ParserExpression, LoneSurrogatesAreWtf8) {
  Arena arena;
  ParseResult r = parse(arena, "'\\uD83D\\uDE00\\uD800'", SourceType::js_module());
  ASSERT_TRUE(r.ok);
  auto* s = r.program->body[0]->as<ExpressionStatement>()->expression->as<StringLiteral>();
  EXPECT_EQ(s->value, "\xF0\x9F\x98\x80\xED\xA0\x80");  // the pair is one code point; the lone one is WTF-8
}

TEST(ParserExpression, ObjectsAndClassesAsExpressions) {
  const Case cases[] = {
      {"({a, b: 1, [c]: 2, 'd': 3, 4: 5})",
       "(ParenthesizedExpression (ObjectExpression [(Property a a :shorthand) (Property b 1) (Property c 2 :computed) (Property \"d\" 3) (Property 4 5)]))"},
      {"({get a() {}, set a(v) {}, async *b() {}, get() {}, async: 1})",
       "(ParenthesizedExpression (ObjectExpression [(Property a (FunctionExpression _ [] (BlockStatement [])) get) "
       "(Property a (FunctionExpression _ [v] (BlockStatement [])) set) "
       "(Property b (FunctionExpression _ [] (BlockStatement []) :async :generator) :method) "
       "(Property get (FunctionExpression _ [] (BlockStatement [])) :method) (Property async 1)]))"},
      {"({...a, __proto__: 1})", "(ParenthesizedExpression (ObjectExpression [(SpreadElement a) (Property __proto__ 1)]))"},
      {"[, a, , ...b]", "(ArrayExpression [_ a _ (SpreadElement b)])"},
      {"(class extends A { static #x = 1; static { } accessor y; })",
       "(ParenthesizedExpression (ClassExpression _ A (ClassBody [(PropertyDefinition (PrivateIdentifier name=\"x\") 1 :static) (StaticBlock []) (AccessorProperty y _)... "},
  };
  // The last case is checked by prefix only (a full class tree is long).
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    std::string got = expression(c.source);
    std::string want = c.tree;
    if (want.size() > 4 && want.substr(want.size() - 4) == "... ") {
      EXPECT_EQ(got.substr(0, want.size() - 4), want.substr(0, want.size() - 4)) << got;
    } else {
      EXPECT_EQ(got, want);
    }
  }
  EXPECT_EQ(expression("({__proto__: 1, __proto__: 2})"), "error: Redefinition of __proto__ property");
  EXPECT_EQ(expression("({__proto__: a, '__proto__': b} = x)"),
            "(ParenthesizedExpression (AssignmentExpression (ObjectPattern [(Property __proto__ a) (Property \"__proto__\" b)]) = x))");
}

TEST(ParserExpression, ArrowsAndAsync) {
  const Case cases[] = {
      {"x => x", "(ArrowFunctionExpression _ [x] x :expression)"},
      {"(a, b = 1, ...c) => {}", "(ArrowFunctionExpression _ [a (AssignmentPattern b 1) (RestElement c)] (BlockStatement []))"},
      {"() => ({})", "(ArrowFunctionExpression _ [] (ParenthesizedExpression (ObjectExpression [])) :expression)"},
      {"async x => x", "(ArrowFunctionExpression _ [x] x :async :expression)"},
      {"async (x) => await x", "(ArrowFunctionExpression _ [x] (AwaitExpression x) :async :expression)"},
      {"async(x)", "(CallExpression async [x])"},
      {"async\n(x)", "(CallExpression async [x])"},
      // A chain from "async" is a call, never the parameters of an arrow.
      {"async?.b(x) => y", "error: Unexpected token `=>`"},
      {"({a, b: [c]}) => 0", "(ArrowFunctionExpression _ [(ObjectPattern [(Property a a :shorthand) (Property b (ArrayPattern [c]))])] 0 :expression)"},
      {"a => b => c", "(ArrowFunctionExpression _ [a] (ArrowFunctionExpression _ [b] c :expression) :expression)"},
      {"x => {} + 1", "error: Unexpected token `+`"},
      {"(a, a) => 1", "error: Duplicate parameter name not allowed in this context"},
      {"(a)\n=> 1", "error: Unexpected token `=>`"},
      {"async (a = await 1) => 1", "error: Await expression cannot be a default value"},
      {"((a)) => 1", "error: Invalid destructuring assignment target"},
      {"(...a, b) => 1", "error: Comma is not permitted after the rest element"},
      {"(a, b)", "(ParenthesizedExpression (SequenceExpression [a b]))"},
      {"()", "error: Unexpected token `)`"},
      {"(a,)", "error: Unexpected token `,`"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    std::string got = expression(c.source);
    std::string want = c.tree;
    if (want.size() > 4 && want.substr(want.size() - 4) == "... ") {
      EXPECT_EQ(got.substr(0, want.size() - 4), want.substr(0, want.size() - 4)) << got;
    } else {
      EXPECT_EQ(got, want);
    }
  }
}

TEST(ParserExpression, AssignmentPatterns) {
  const Case cases[] = {
      {"[a, b] = c", "(AssignmentExpression (ArrayPattern [a b]) = c)"},
      {"({a = 1, b: {c}} = d)", "(ParenthesizedExpression (AssignmentExpression (ObjectPattern [(Property a (AssignmentPattern a 1) :shorthand) (Property b (ObjectPattern [(Property c c :shorthand)]))]) = d))"},
      {"[a.b, c[0], ...d] = e", "(AssignmentExpression (ArrayPattern [(MemberExpression a b) (MemberExpression c 0 :computed) (RestElement d)]) = e)"},
      {"[(a)] = b", "(AssignmentExpression (ArrayPattern [(ParenthesizedExpression a)]) = b)"},
      {"(a) = 1", "(AssignmentExpression (ParenthesizedExpression a) = 1)"},
      {"({a: (b.c)} = d)", "(ParenthesizedExpression (AssignmentExpression (ObjectPattern [(Property a (ParenthesizedExpression (MemberExpression b c)))]) = d))"},
      {"[[a] = [1]] = b", "(AssignmentExpression (ArrayPattern [(AssignmentPattern (ArrayPattern [a]) (ArrayExpression [1]))]) = b)"},
      {"({a = 1})", "error: Shorthand property assignments are valid only in destructuring patterns"},
      {"({a = 1}) => 1", "(ArrowFunctionExpression _ [(ObjectPattern [(Property a (AssignmentPattern a 1) :shorthand)])] 1 :expression)"},
      {"([a]) = 1", "error: Invalid destructuring assignment target"},
      {"[...a,] = b", "error: Comma is not permitted after the rest element"},
      {"[...a = 1] = b", "error: Rest elements cannot have a default value"},
      {"({get a() {}} = b)", "error: Object pattern can't contain getter or setter"},
      {"a + b = c", "error: Invalid left-hand side in assignment"},
      {"a?.b = c", "error: Optional chaining cannot appear in left-hand side"},
      {"f() = 1", "error: Invalid left-hand side in assignment"},
      {"++f()", "error: Invalid left-hand side in assignment"},
      {"[a] += 1", "error: Invalid left-hand side in assignment"},
      {"-a ** 2", "error: Unary operator used immediately before exponentiation expression; wrap either in parentheses"},
      {"a ?? b || c", "error: Logical expressions and coalesce expressions cannot be mixed; wrap either in parentheses"},
      {"a && b ?? c", "error: Logical expressions and coalesce expressions cannot be mixed; wrap either in parentheses"},
  };
  check(cases, std::size(cases));
}

TEST(ParserExpression, RegexpOrDivision) {
  const Case cases[] = {
      {"a / b / c", "(BinaryExpression (BinaryExpression a / b) / c)"},
      {"a\n/b/g", "(BinaryExpression (BinaryExpression a / b) / g)"},
      {"x = /=/", "(AssignmentExpression x = (RegExpLiteral raw=\"/=/\" /=/))"},
      {"(a) / 2", "(BinaryExpression (ParenthesizedExpression a) / 2)"},
      {"/[/]/.test(a)", "(CallExpression (MemberExpression (RegExpLiteral raw=\"/[/]/\" /[/]/) test) [a])"},
      {"/a\n/", "error: Unterminated regular expression"},
  };
  check(cases, std::size(cases));
  // The validator's own wording follows the diagnostic's "Invalid regular expression" prefix.
  for (const char* bad : {"/a/gg", "/(/", "/a/u\\u0067"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(expression(bad).rfind("error: Invalid regular expression", 0), 0u) << expression(bad);
  }
}

}  // namespace
