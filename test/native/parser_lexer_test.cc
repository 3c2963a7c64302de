// Lexical grammar and robustness: white space and line terminators, identifiers, comments and
// pure annotations, hashbang, HTML-like comments, hostile input, deep nesting, source types.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "parser_test_helpers.h"

using namespace jsxc::syntax;
using jsxc::syntax::test::error;
using jsxc::syntax::test::expression;
using jsxc::syntax::test::program;

namespace {

struct Case {
  const char* source;
  const char* tree;
};

TEST(ParserLexer, WhiteSpaceIdentifiersAndLineTerminators) {
  const Case cases[] = {
      {"\xEF\xBB\xBF" "a", "(ExpressionStatement a)"},                           // BOM skipped
      {"a\xC2\xA0+\xE3\x80\x80" "b", "(ExpressionStatement (BinaryExpression a + b))"},  // NBSP, U+3000
      {"a\xE2\x80\xA8" "b", "(ExpressionStatement a) (ExpressionStatement b)"},     // U+2028 ends a line
      {"a\r\nb", "(ExpressionStatement a) (ExpressionStatement b)"},
      {"\xCF\x80\xE2\x84\x98 = 1", "(ExpressionStatement (AssignmentExpression \xCF\x80\xE2\x84\x98 = 1))"},  // π℘
      {"\\u{1d49c}\\u0062", "(ExpressionStatement \xF0\x9D\x92\x9C" "b)"},
      {"a\xE2\x80\x8D", "(ExpressionStatement a\xE2\x80\x8D)"},                     // ZWJ continues
      {"'\xE2\x80\xA8'", "(ExpressionStatement \"\xE2\x80\xA8\" directive=\"\xE2\x80\xA8\")"},
      {"", ""},
      {"/* only a comment */", ""},
      {"#!/usr/bin/env node\na", "(ExpressionStatement a)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(program(c.source), c.tree);
  }
}

TEST(ParserLexer, HostileBytes) {
  EXPECT_EQ(error(std::string_view("a\0b", 3)), "Unexpected null character @1-2");
  EXPECT_EQ(error(std::string_view("'a\0b'", 5)), "ok");
  EXPECT_EQ(error(std::string_view("`\0`", 3)), "ok");
  EXPECT_EQ(error(std::string_view("// \0\n/*\0*/", 10)), "ok");
  EXPECT_EQ(error("a \xFF"), "Invalid UTF-8 @2-3");
  EXPECT_EQ(error("'\xC0\x80'"), "Invalid UTF-8 @1-2");      // overlong
  EXPECT_EQ(error("// \xED\xA0\x80"), "Invalid UTF-8 @3-4");  // encoded surrogate
  EXPECT_EQ(error("'\xE2\x82'"), "Invalid UTF-8 @1-2");      // truncated
  EXPECT_EQ(error("a \xE2\x82"), "Invalid UTF-8 @2-3");
  EXPECT_EQ(error("/* never closed"), "Unterminated comment @0-2");
  EXPECT_EQ(error("`abc"), "Unterminated template literal @0-1");
  EXPECT_EQ(error("a @"), "Unexpected token `@` @2-3");
  EXPECT_EQ(error("\xE2\x82\xAC"), "Unexpected character `\xE2\x82\xAC` @0-3");
  EXPECT_EQ(error("(a"), "Expected `)` but found end of input @2-2");
  EXPECT_EQ(error("a +"), "Unexpected end of input @3-3");
  EXPECT_EQ(error("\\u0030"), "Invalid Unicode escape sequence @0-6");
}

// The check reads many bytes at a time: a bad byte is found wherever it falls in a block, and good
// sequences that straddle blocks pass. The text is a line comment of `k` letters after "// ".
TEST(ParserLexer, Utf8CheckedAtEveryOffsetOfLongText) {
  for (uint32_t k = 0; k < 280; k += 3) {
    SCOPED_TRACE(k);
    std::string head = "// " + std::string(k, 'x');
    std::string at = std::to_string(3 + k) + "-" + std::to_string(4 + k);
    EXPECT_EQ(error(head + "\xFF"), "Invalid UTF-8 @" + at);
    EXPECT_EQ(error(head + "\xE2\x82 tail"), "Invalid UTF-8 @" + at);  // truncated
    EXPECT_EQ(error(head + "\xE2\x82\xAC\xF0\x9F\x98\x80 tail"), "ok");
  }
}

// Names, strings and JSX text are scanned sixteen bytes at a time: what ends them, escapes and
// characters beyond ASCII count wherever they fall, before, in or after the first block, and
// keywords are told from names near the end of the input as well as far from it.
TEST(ParserLexer, TokensLongerThanABlock) {
  const Case expressions[] = {
      {"abcdefghijklmnopqrstuvwxyz_$0123456789+b", "(BinaryExpression abcdefghijklmnopqrstuvwxyz_$0123456789 + b)"},
      {"abcdefghijklmnopq\xCF\x80r", "abcdefghijklmnopq\xCF\x80r"},
      {"abcdefghijklmnopqrst\\u0062", "abcdefghijklmnopqrstb"},
      {"'abcdefghijklmnopqrs\\x41t'", "\"abcdefghijklmnopqrsAt\""},
      {"'abcdefghijklmnopqrstuvwxyz\"'", "\"abcdefghijklmnopqrstuvwxyz\\\"\""},
  };
  for (const Case& c : expressions) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(expression(c.source), c.tree);
  }
  const Case jsx[] = {
      {"<a>abcdefghijklmnopqrs&amp;t</a>",
       "(JSXElement (JSXOpeningElement (JSXIdentifier name=\"a\") []) [(JSXText value=\"abcdefghijklmnopqrs&t\" raw=\"abcdefghijklmnopqrs&amp;t\")] "
       "(JSXClosingElement (JSXIdentifier name=\"a\")))"},
      {"<a data-abcdefghijklmnop-qrstu='abcdefghijklmnopqrs&amp;t'/>",
       "(JSXElement (JSXOpeningElement (JSXIdentifier name=\"a\") [(JSXAttribute (JSXIdentifier name=\"data-abcdefghijklmnop-qrstu\") "
       "\"abcdefghijklmnopqrs&t\")] :selfClosing) [] _)"},
  };
  for (const Case& c : jsx) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(expression(c.source, SourceType::jsx_module()), c.tree);
  }
  const std::string far(20, ' ');
  const Case errors[] = {
      {"'abcdefghijklmnopqrst\nu'", "Unterminated string literal @0-21"},
      {"a = if", "Unexpected token `if` @4-6"},
      {"a = instanceof", "Unexpected token `instanceof` @4-14"},
      {"a = iff", "ok"},
      {"a = instanceofx", "ok"},
      {"a = nul", "ok"},
      {"a = null_", "ok"},
      {"a = typeofTypes", "ok"},
  };
  for (const Case& c : errors) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(error(c.source), c.tree);
    EXPECT_EQ(error(c.source + far), c.tree);
  }
  EXPECT_EQ(error("<a>abcdefghijklmnopqrst></a>", SourceType::jsx_module()),
            "Unexpected token `>`. Did you mean `&gt;` or `{\">\"}`? @23-24");
}

// Near the end of the input the scans read their last block back from the end (or a copy of a
// text shorter than a block): a token or comment that ends exactly there, of every length.
TEST(ParserLexer, TokensEndingAtTheEndOfInput) {
  for (uint32_t n = 1; n <= 40; ++n) {
    SCOPED_TRACE(n);
    std::string name(n, 'q');
    std::string text(n, 's');
    std::string size = std::to_string(n + 1);
    EXPECT_EQ(program(name), "(ExpressionStatement " + name + ")");
    EXPECT_EQ(program("'" + text + "'"), "(ExpressionStatement \"" + text + "\" directive=\"" + text + "\")");
    EXPECT_EQ(error("'" + text), "Unterminated string literal @0-" + size);
    EXPECT_EQ(program("a // " + text + "\xCF\x80"), "(ExpressionStatement a)");
    EXPECT_EQ(program("a /* " + text + " */"), "(ExpressionStatement a)");
    EXPECT_EQ(error("<a>" + text, SourceType::jsx_module()), "Unterminated JSX contents @3-" + std::to_string(n + 3));
    // A quote without its closing one is no quoted JSX text.
    EXPECT_EQ(error("<a b='" + text, SourceType::jsx_module()), "JSX value should be either an expression or a quoted JSX text @5-6");
    // The name runs to the end, where an attribute value, another attribute or ">" may come.
    EXPECT_EQ(error("<a " + name, SourceType::jsx_module()), "Unexpected end of input @" + std::to_string(n + 3) + "-" + std::to_string(n + 3));
  }
}

// Names, strings and tag names of every length from 1 to 40, so that what ends them falls on each
// byte of the first bytes read one by one, of the first block and of the blocks after it.
TEST(ParserLexer, TokensOfEveryLength) {
  for (uint32_t n = 1; n <= 40; ++n) {
    SCOPED_TRACE(n);
    std::string name, dashed, text(n, 's');
    for (uint32_t i = 0; i < n; ++i) name += static_cast<char>('a' + i % 26);
    for (uint32_t i = 0; i < n; ++i) dashed += i % 3 == 1 ? '-' : static_cast<char>('a' + i % 26);
    std::string end = std::to_string(n + 1);
    EXPECT_EQ(expression(name + "+b"), "(BinaryExpression " + name + " + b)");
    EXPECT_EQ(expression(name + "\xCF\x80+b"), "(BinaryExpression " + name + "\xCF\x80 + b)");
    EXPECT_EQ(expression(name + "\\u0062+b"), "(BinaryExpression " + name + "b + b)");
    EXPECT_EQ(expression("'" + text + "'+b"), "(BinaryExpression \"" + text + "\" + b)");
    EXPECT_EQ(expression("'" + text + "\\x41'+b"), "(BinaryExpression \"" + text + "A\" + b)");
    EXPECT_EQ(error("'" + text + "\n'+b"), "Unterminated string literal @0-" + end);
    EXPECT_EQ(expression("<p " + dashed + "='v' />", SourceType::jsx_module()),
              "(JSXElement (JSXOpeningElement (JSXIdentifier name=\"p\") [(JSXAttribute (JSXIdentifier name=\"" + dashed +
                  "\") \"v\")] :selfClosing) [] _)");
    auto element = [](const std::string& value, const std::string& raw) {
      return "(JSXElement (JSXOpeningElement (JSXIdentifier name=\"p\") []) [(JSXText value=\"" + value + "\" raw=\"" + raw +
             "\")] (JSXClosingElement (JSXIdentifier name=\"p\")))";
    };
    EXPECT_EQ(expression("<p>" + text + "</p>", SourceType::jsx_module()), element(text, text));
    EXPECT_EQ(expression("<p>" + text + "&amp;</p>", SourceType::jsx_module()), element(text + "&", text + "&amp;"));
    EXPECT_EQ(error("<p>" + text + "}</p>", SourceType::jsx_module()),
              "Unexpected token `}`. Did you mean `&rbrace;` or `{\"}\"}`? @" + std::to_string(n + 3) + "-" + std::to_string(n + 4));
    EXPECT_EQ(expression("<p " + dashed + "\xCF\x80>a</p>", SourceType::jsx_module()),
              "(JSXElement (JSXOpeningElement (JSXIdentifier name=\"p\") [(JSXAttribute (JSXIdentifier name=\"" + dashed +
                  "\xCF\x80\") _)]) [(JSXText value=\"a\" raw=\"a\")] (JSXClosingElement (JSXIdentifier name=\"p\")))");
  }
}

// What the parse tells the lowering about the whole program: whether anything suspends (an
// "await" or "yield" expression, not the words in strings, comments, names or properties), and
// whether a name has the form of a generated one ("_" first, a "$" in it), also written with
// escapes or as a JSX name, but not in strings or comments.
TEST(ParserLexer, ProgramWideFlags) {
  struct FlagCase {
    const char* source;
    bool suspends;
    bool underscore_dollar_names;
  };
  const FlagCase cases[] = {
      {"async function f() { await g(); }", true, false},
      {"function* g() { yield; }", true, false},
      {"await x;", true, false},  // a module's top level
      {"const s = 'await yield', awaitable = 1; x.await(); x.yield; // await\n/* yield */", false, false},
      {"const _el$ = 1;", false, true},
      {"x._self$2;", false, true},  // a property: no binding, but a name of that form
      {"const _\\u0065l$ = 1, b = _el\\u0024;", false, true},
      {"const \\u005f$ = 1;", false, true},
      {"const a = <_$X />;", false, true},
      {"const a = <p _$x='1' />;", false, true},
      {"const s = '_el$', t = `_$${x}`; // _$y", false, false},
      {"const $_ = 1, a_$ = 2, $$_ = 3, _ = 4, __ = 5;", false, false},
      {"class A { #_$x = 1; }", false, true},
      {"$(\"a\"); const $$x = 1; const a$ = 2; f(a_$b);", false, false},
      {"let _$insert;", false, true},
      {"const _el\\u{24} = 1;", false, true},
      {"const _el\\u{000024} = 1;", false, true},
      {"const s = \"\\u00a0\", t = \"\\u{1F600}\";", false, false},
      {"", false, false},
      {"_", false, false},
      {"_$", false, true},
      {"x = 1;_$", false, true},  // at the end of the input
      // A "$" far into a name (past a sixteen-byte block), several in one, names on both sides of one.
      {"x = _aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa$;", false, true},
      {"x = a$b$c$ + _ + $ + b_$;", false, false},
      {"x = $a$_$b;", false, false},
      {"$_$ + _x$y$", false, true},
  };
  for (const FlagCase& c : cases) {
    SCOPED_TRACE(c.source);
    Arena arena;
    ParseResult r = parse(arena, c.source, SourceType::jsx_module());
    ASSERT_TRUE(r.ok) << r.diagnostic.message;
    EXPECT_EQ(r.suspends, c.suspends);
    EXPECT_EQ(r.underscore_dollar_names, c.underscore_dollar_names);
  }
}

TEST(ParserLexer, HtmlCommentsOnlyInScripts) {
  EXPECT_EQ(program("a <!-- b\n--> c\nd", SourceType::js_script()), "(ExpressionStatement a) (ExpressionStatement d)");
  EXPECT_EQ(program("a --> b", SourceType::js_script()), "(ExpressionStatement (BinaryExpression (UpdateExpression -- a) > b))");
  // In a module "<!--" is three tokens.
  EXPECT_EQ(program("a <!-- b", SourceType::js_module()),
            "(ExpressionStatement (BinaryExpression a < (UnaryExpression ! :prefix (UpdateExpression -- :prefix b))))");
}

TEST(ParserLexer, CommentsAndPureAnnotations) {
  Arena arena;
  std::string_view src = "// a\nx = /* b */ 1; /* @__PURE__ */ f(); y = /*#__PURE__*/ new A(); /* @__PURE__ */ z.w;\n  /* c */";
  ParseResult r = parse(arena, src, SourceType::js_module());
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.comments.size(), 6u);  // the last, "/* c */", is checked below
  struct Want {
    std::string_view text;
    bool block, pure, own_line;
  } want[] = {
      {"// a", false, false, true},
      {"/* b */", true, false, false},
      {"/* @__PURE__ */", true, true, false},
      {"/*#__PURE__*/", true, true, false},
      {"/* @__PURE__ */", true, false, false},  // before a member expression: a plain comment
  };
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const Comment& c = r.comments[static_cast<uint32_t>(i)];
    EXPECT_EQ(src.substr(c.start, c.end - c.start), want[i].text);
    EXPECT_EQ(c.block, want[i].block);
    EXPECT_EQ(c.pure, want[i].pure);
    EXPECT_EQ(c.own_line, want[i].own_line);
  }
  auto* call = r.program->body[1]->as<ExpressionStatement>()->expression->as<CallExpression>();
  ASSERT_TRUE(call);
  EXPECT_TRUE(call->pure);
  auto* assign = r.program->body[2]->as<ExpressionStatement>()->expression->as<AssignmentExpression>();
  EXPECT_TRUE(assign->right->as<NewExpression>()->pure);
  EXPECT_TRUE(r.comments[5].own_line);
  Arena arena2;
  ParseResult r2 = parse(arena2, "a;\n  /* c */ b", SourceType::js_module());
  ASSERT_EQ(r2.comments.size(), 1u);
  EXPECT_TRUE(r2.comments[0].own_line);
}

// A block comment ends at its first "*/" after the "/*" (never at the "*" of the "/*" itself),
// wherever "/" and "*" fall around it, and a line break inside it counts for semicolon insertion.
TEST(ParserLexer, BlockCommentEnds) {
  const std::string far(40, 'x');
  const Case cases[] = {
      {"a /**/ + b", "(ExpressionStatement (BinaryExpression a + b))"},
      {"a /*/ */ + b", "(ExpressionStatement (BinaryExpression a + b))"},
      {"a /* x/y * / **/ + b", "(ExpressionStatement (BinaryExpression a + b))"},
      {"a /***/ + b", "(ExpressionStatement (BinaryExpression a + b))"},
      {"a /* //x */ + b", "(ExpressionStatement (BinaryExpression a + b))"},
      {"a /* */ */ b", "error: Unterminated regular expression"},  // "a * /..."
      {"a /*\n*/ b", "(ExpressionStatement a) (ExpressionStatement b)"},
      {"a /* \xE2\x80\xA8 */ b", "(ExpressionStatement a) (ExpressionStatement b)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(program(c.source), c.tree);
  }
  EXPECT_EQ(error("a /* " + far + "*/ + b"), "ok");
  EXPECT_EQ(error("a /* " + far + "\n*/ b"), "ok");
  EXPECT_EQ(error("a /* " + far + " */ b"), "Unexpected token `b` @49-50");
  for (const char* open : {"/*", "/*/", "/**", "/* *", "/* /", "/* * /"}) {
    SCOPED_TRACE(open);
    EXPECT_EQ(error(open), "Unterminated comment @0-2");
    EXPECT_EQ(error(std::string(open) + far), "Unterminated comment @0-2");
  }
}

// A character that starts no token ("#" not followed by a name) is reported where the parse
// reaches it: after a look-ahead that saw it and was taken back, after a typed attempt that was
// rolled back, and at the end of a tag, where the parser names what it expected instead.
TEST(ParserLexer, LexerErrorsWhereTheParseReachesThem) {
  struct ErrorCase {
    const char* source;
    SourceType type;
    const char* error;
  };
  const ErrorCase cases[] = {
      {"a = #", SourceType::js_module(), "Unexpected character `#` @4-5"},
      {"a /* x */ #", SourceType::js_module(), "Unexpected character `#` @10-11"},
      {"let #", SourceType::js_script(), "Unexpected character `#` @4-5"},  // "let" looks at "#"
      {"import { type # } from 'a'", SourceType::ts(), "Unexpected character `#` @14-15"},
      {"f<#>(x)", SourceType::ts(), "Unexpected character `#` @2-3"},  // not type arguments: "f < #"
      {"x = <a #>", SourceType::jsx_module(), "Unexpected character `#` @7-8"},
      {"x = <a b=#>", SourceType::jsx_module(), "JSX value should be either an expression or a quoted JSX text @9-10"},
      {"x = <a/#", SourceType::jsx_module(), "Expected `>` but found `#` @7-8"},
      {"x = <a {...b #}/>", SourceType::jsx_module(), "Unexpected character `#` @13-14"},
      {"x = <a>{#}</a>", SourceType::jsx_module(), "Unexpected character `#` @8-9"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(error(c.source, c.type), c.error);
  }
}

// The source may be a view of a longer buffer (the add-on reuses one): no byte after its end counts.
// "f<T" at the end is a comparison; a ">" read past the end made it the instantiation "f<T>", and
// changed the message of an unfinished "< <b".
TEST(ParserLexer, NoBytePastTheEndOfTheSourceIsRead) {
  {
    const std::string buffer = "x = f<T>";
    Arena arena;
    ParseResult r = parse(arena, std::string_view(buffer.data(), buffer.size() - 1), SourceType::ts());
    ASSERT_TRUE(r.ok);
    auto* stmt = r.program->body[0]->as<ExpressionStatement>();
    ASSERT_NE(stmt, nullptr);
    auto* assign = stmt->expression->as<AssignmentExpression>();
    ASSERT_NE(assign, nullptr);
    EXPECT_TRUE(assign->right->is<BinaryExpression>());
  }
  for (const char* text : {"(a = this < <b>", "x = a < <b<", "f(a <<b>"}) {
    std::string_view source(text, std::strlen(text) - 1);
    SCOPED_TRACE(std::string(source));
    EXPECT_EQ(error(source, SourceType::ts()), error(std::string(source), SourceType::ts()));
  }
}

TEST(ParserLexer, HashbangIsKeptOnTheProgram) {
  Arena arena;
  ParseResult r = parse(arena, "#!/bin/node\r\nx", SourceType::js_module());
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.program->hashbang, "#!/bin/node");
  EXPECT_EQ(r.comments.size(), 0u);
}

// 100,000 levels of each kind of nesting give the diagnostic, never a crash.
TEST(ParserLexer, DeepNestingIsAnError) {
  const size_t n = 100000;
  auto repeat = [](std::string_view s, size_t k) {
    std::string out;
    out.reserve(s.size() * k);
    for (size_t i = 0; i < k; ++i) out += s;
    return out;
  };
  struct Deep {
    const char* name;
    std::string source;
    SourceType type;
  } inputs[] = {
      {"parentheses", repeat("(", n) + "a" + repeat(")", n), SourceType::js_module()},
      {"arrays", repeat("[", n) + repeat("]", n), SourceType::js_module()},
      {"objects", "x = " + repeat("{a:", n) + "1" + repeat("}", n), SourceType::js_module()},
      {"arrows", repeat("a => ", n) + "a", SourceType::js_module()},
      {"templates", repeat("`${", n) + repeat("}`", n), SourceType::js_module()},
      {"blocks", repeat("{", n) + repeat("}", n), SourceType::js_module()},
      {"unary", repeat("!", n) + "a", SourceType::js_module()},
      {"exponents", repeat("a ** ", n) + "a", SourceType::js_module()},
      {"conditionals", repeat("a ? b : ", n) + "c", SourceType::js_module()},
      {"functions", repeat("function f() {", n) + repeat("}", n), SourceType::js_module()},
      {"jsx", repeat("<a>", n) + repeat("</a>", n), SourceType::jsx_module()},
      {"array patterns", "[" + repeat("[", n) + repeat("]", n) + "] = x", SourceType::js_module()},
      {"binding patterns", "let " + repeat("[", n) + "a" + repeat("]", n) + " = x", SourceType::js_module()},
      {"new", repeat("new ", n) + "A", SourceType::js_module()},
  };
  for (const Deep& d : inputs) {
    SCOPED_TRACE(d.name);
    Arena arena;
    ParseResult r = parse(arena, d.source, d.type);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.diagnostic.message, "too deeply nested");
  }
  // Long left-deep chains are loops, not recursion: they parse.
  for (const std::string& chain : {repeat("a + ", n) + "a", "a" + repeat(".b", n), "f" + repeat("()", n), repeat("a;", n)}) {
    Arena arena;
    EXPECT_TRUE(parse(arena, chain, SourceType::js_module()).ok);
  }
}

// A name or a literal that ends its expression ("[a]", "f(1)") is parsed without the operator
// layers, but counts toward the nesting bound as one that goes on ("[a.b]", "f(1 .x)"), and an
// arrow's parameter name as an "async" one: both forms are refused from the same depth on.
TEST(ParserLexer, NestingBoundTheSameForOperandsThatEndAndThatGoOn) {
  ParseOptions options;
  options.max_nesting = 40;
  auto ok = [&](const std::string& source) {
    Arena arena;
    return parse(arena, source, SourceType::js_module(), options).ok;
  };
  auto repeat = [](std::string_view s, int k) {
    std::string out;
    for (int i = 0; i < k; ++i) out += s;
    return out;
  };
  bool refused = false;
  for (int k = 1; k < 40; ++k) {
    SCOPED_TRACE(k);
    std::string open = repeat("[", k), close = repeat("]", k);
    EXPECT_EQ(ok(open + "a" + close), ok(open + "a.b" + close));
    EXPECT_EQ(ok(open + "1" + close), ok(open + "1 .x" + close));
    EXPECT_EQ(ok(repeat("f(", k) + "a" + repeat(")", k)), ok(repeat("f(", k) + "a.b" + repeat(")", k)));
    EXPECT_EQ(ok(repeat("x => ", k) + "a"), ok(repeat("async x => ", k) + "a"));
    refused = refused || !ok(open + "a" + close);
  }
  EXPECT_TRUE(refused);
}

TEST(ParserLexer, SourceTypeForPath) {
  struct PathCase {
    const char* path;
    Language language;
    ModuleKind module_kind;
    bool jsx;
    bool declaration;
  } cases[] = {
      {"a.js", Language::JavaScript, ModuleKind::Module, false, false},
      {"dir/a.mjs", Language::JavaScript, ModuleKind::Module, false, false},
      {"a.cjs", Language::JavaScript, ModuleKind::CommonJS, false, false},
      {"a.jsx", Language::JavaScript, ModuleKind::Module, true, false},
      {"a.ts", Language::TypeScript, ModuleKind::Module, false, false},
      {"a.mts", Language::TypeScript, ModuleKind::Module, false, false},
      {"a.cts", Language::TypeScript, ModuleKind::CommonJS, false, false},
      {"a.tsx", Language::TypeScript, ModuleKind::Module, true, false},
      {"a.d.ts", Language::TypeScript, ModuleKind::Module, false, true},
      {"a.d.mts", Language::TypeScript, ModuleKind::Module, false, true},
      {"a.d.cts", Language::TypeScript, ModuleKind::CommonJS, false, true},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.path);
    SourceTypeForPath r = source_type_for_path(c.path);
    EXPECT_EQ(r.error, PathError::None);
    EXPECT_EQ(r.type.language, c.language);
    EXPECT_EQ(r.type.module_kind, c.module_kind);
    EXPECT_EQ(r.type.jsx, c.jsx);
    EXPECT_EQ(r.type.declaration, c.declaration);
  }
  EXPECT_EQ(source_type_for_path("a.txt").error, PathError::InvalidExtension);
  EXPECT_EQ(source_type_for_path("README").error, PathError::InvalidExtension);
  EXPECT_EQ(source_type_for_path("dir/").error, PathError::InvalidName);
  EXPECT_EQ(source_type_for_path("\xFF.js").error, PathError::InvalidName);
}

}  // namespace
