// Comments on trees with source spans: every comment printed once, in order, and never able to
// swallow code. The trees are built by hand over the source text; the comment list comes from a
// small scanner (the sources here hold no strings or regular expressions).
#include <functional>

#include "printer_test_support.h"

using namespace jsxc::syntax;
using jsxc::syntax::test::TreeBuilder;

namespace {

ArenaVec<Comment> scan_comments(Arena& arena, std::string_view src) {
  ArenaVec<Comment> out;
  for (size_t i = 0; i + 1 < src.size(); ++i) {
    if (src[i] != '/' || (src[i + 1] != '/' && src[i + 1] != '*')) continue;
    Comment c;
    c.start = static_cast<uint32_t>(i);
    c.block = src[i + 1] == '*';
    size_t end = c.block ? src.find("*/", i + 2) + 2 : src.find('\n', i);
    if (end == std::string_view::npos) end = src.size();
    c.end = static_cast<uint32_t>(end);
    std::string_view text = src.substr(i, end - i);
    c.pure = c.block && (text.find("@__PURE__") != std::string_view::npos);
    size_t b = i;
    while (b > 0 && (src[b - 1] == ' ' || src[b - 1] == '\t')) --b;
    c.own_line = b == 0 || src[b - 1] == '\n';
    out.push_back(arena, c);
    i = end - 1;
  }
  return out;
}

// Builds nodes whose spans point at tokens of `src`.
struct Spans {
  TreeBuilder& t;
  std::string_view src;
  uint32_t at(std::string_view token, int nth = 0) const {
    size_t p = src.find(token);
    while (nth-- > 0) p = src.find(token, p + 1);
    return static_cast<uint32_t>(p);
  }
  template <class N>
  N* span(N* n, uint32_t start, uint32_t end) const {
    n->flags = 0;
    n->start = start;
    n->end = end;
    return n;
  }
  Identifier* id(std::string_view name, int nth = 0) const {
    uint32_t s = at(name, nth);
    return span(t.id(name), s, s + static_cast<uint32_t>(name.size()));
  }
  // `name;` as a statement.
  ExpressionStatement* stmt(std::string_view name, int nth = 0) const {
    Identifier* e = id(name, nth);
    return span(t.stmt(e), e->start, e->end + 1);
  }
};

struct Case {
  const char* source;
  const char* expected;
  std::function<Program*(const Spans&)> build;
};

void expect_cases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    TreeBuilder t;
    Spans s{t, c.source};
    Program* program = c.build(s);
    ArenaVec<Comment> comments = scan_comments(t.arena, c.source);
    PrintResult r = print_program(*program, comments, c.source);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.code, c.expected);
  }
}

}  // namespace

TEST(PrinterComments, StatementLevelCommentsKeepTheirLines) {
  expect_cases({
      {"// lead\nq; // trail\n/* own */\nz;\n// end", "// lead\nq; // trail\n/* own */\nz;\n// end\n",
       [](const Spans& s) { return s.t.program({s.stmt("q"), s.stmt("z")}); }},
      {"/* a */ x;", "/* a */ x;\n", [](const Spans& s) { return s.t.program({s.stmt("x")}); }},
      {"x; /* a */ y;", "x; /* a */\ny;\n", [](const Spans& s) { return s.t.program({s.stmt("x"), s.stmt("y")}); }},
      {"/** doc\n * more\n */\nx;", "/** doc\n * more\n */\nx;\n", [](const Spans& s) { return s.t.program({s.stmt("x")}); }},
      {"// only", "// only\n", [](const Spans& s) { return s.t.program({}); }},
  });
}

TEST(PrinterComments, CommentsBeforeAClosingBraceStayInside) {
  expect_cases({
      {"{\n  a;\n  // c\n}", "{\n\ta;\n\t// c\n}\n",
       [](const Spans& s) {
         auto* b = s.span(s.t.block({s.stmt("a")}), 0, s.at("}") + 1);
         return s.t.program({b});
       }},
      {"{ /* c */ }", "{\n\t/* c */\n}\n",
       [](const Spans& s) { return s.t.program({s.span(s.t.block({}), 0, s.at("}") + 1)}); }},
  });
}

TEST(PrinterComments, LineCommentsInsideExpressionsBecomeBlockComments) {
  expect_cases({
      {"return // c\n x;", "return /* c */ x;\n",
       [](const Spans& s) {
         auto* r = s.span(s.t.ret(s.id("x")), 0, s.at(";") + 1);
         return s.t.program({r});
       }},
      {"return /* c */ x;", "return /* c */ x;\n",
       [](const Spans& s) { return s.t.program({s.span(s.t.ret(s.id("x")), 0, s.at(";") + 1)}); }},
      {"return // a */ b\n x;", "return /* a * / b */ x;\n",
       [](const Spans& s) { return s.t.program({s.span(s.t.ret(s.id("x")), 0, s.at(";") + 1)}); }},
      {"f(a /* c */);", "f(a /* c */);\n",
       [](const Spans& s) {
         auto* c = s.span(s.t.call(s.id("f"), {s.id("a")}), 0, s.at(")") + 1);
         return s.t.program({s.span(s.t.stmt(c), 0, s.at(";") + 1)});
       }},
      {"f(a, // c\n  b);", "f(a, /* c */ b);\n",
       [](const Spans& s) {
         auto* c = s.span(s.t.call(s.id("f"), {s.id("a"), s.id("b", 0)}), 0, s.at(")") + 1);
         return s.t.program({s.span(s.t.stmt(c), 0, s.at(";") + 1)});
       }},
  });
}

TEST(PrinterComments, PureCommentsComeFromTheFlagOnly) {
  expect_cases({
      {"/* @__PURE__ */ f();", "f();\n",
       [](const Spans& s) {
         auto* c = s.span(s.t.call(s.id("f")), s.at("f"), s.at(")") + 1);
         return s.t.program({s.span(s.t.stmt(c), 0, s.at(";") + 1)});
       }},
      {"/* @__PURE__ */ f();", "/* @__PURE__ */ f();\n",
       [](const Spans& s) {
         auto* c = s.span(s.t.call(s.id("f")), s.at("f"), s.at(")") + 1);
         c->pure = true;
         return s.t.program({s.span(s.t.stmt(c), 0, s.at(";") + 1)});
       }},
  });
}

TEST(PrinterComments, GeneratedNodesDoNotPullCommentsOutOfOrder) {
  expect_cases({
      // A generated statement before the first source statement leaves the comment with `a`.
      {"// c\na;", "g;\n// c\na;\n",
       [](const Spans& s) { return s.t.program({s.t.stmt(s.t.id("g")), s.stmt("a")}); }},
      // A node printed again, or moved before the nodes it followed, does not move the cursor back.
      {"a; // one\nb; // two\n", "a; // one\nb; // two\nb;\n",
       [](const Spans& s) { return s.t.program({s.stmt("a"), s.stmt("b"), s.stmt("b")}); }},
      {"x;\n// after\ny;", "// after\ny;\nx;\n",
       [](const Spans& s) { return s.t.program({s.stmt("y"), s.stmt("x")}); }},
  });
}

TEST(PrinterComments, ReorderedStatementsKeepCommentsWithTheirCode) {
  expect_cases({
      // The comment waits for the statement after it, wherever that one is printed.
      {"a;\nb;\n// c\nd;\n", "b;\na;\n// c\nd;\n",
       [](const Spans& s) { return s.t.program({s.stmt("b"), s.stmt("a"), s.stmt("d")}); }},
      // A comment on a statement's line stays on it when that statement moves up ...
      {"a;\nb; // t\n", "b; // t\na;\n", [](const Spans& s) { return s.t.program({s.stmt("b"), s.stmt("a")}); }},
      // ... and one after a statement printed later is placed before the first statement past it.
      {"a; // t\nb;\n", "// t\nb;\na;\n", [](const Spans& s) { return s.t.program({s.stmt("b"), s.stmt("a")}); }},
      // A pure comment without the flag is left out; the comment after it still ends its line.
      {"a; /* @__PURE__ */\nb; // t\n", "b; // t\na;\n",
       [](const Spans& s) { return s.t.program({s.stmt("b"), s.stmt("a")}); }},
  });
}
