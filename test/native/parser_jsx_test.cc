// JSX: elements, fragments, names, attributes, children, entities and the JSX errors.
#include <gtest/gtest.h>

#include "parser_test_helpers.h"

using namespace jsxc::syntax;
using jsxc::syntax::test::error;
using jsxc::syntax::test::expression;

namespace {

// Holds the JSX parser to exact results: the printed tree or the error text of a source must equal
// a literal string. A table of Case rows, each a source with its expected outcome, covers the
// grammar through the expression helper, which yields `error: ` and a message for a rejected
// source. That text carries no offsets, so one test walks the nodes of a direct parse to read
// them, and another uses the error helper, which appends the span.
struct Case {
  const char* source;
  const char* tree;
};

TEST(ParserJsx, Trees) {
  // In the expected text `_` is an absent child, so a self-closing element ends in `[] _`: no
  // children and no closing element. The value of a JSXText is decoded: `&lt;&#65;&#x42;` gives
  // `<AB`, `&nope;` and an `&amp` without its semicolon stay as written, and CR LF becomes one
  // line feed. Its raw keeps the source characters.
  const Case cases[] = {
      {"<a/>", "(JSXElement (JSXOpeningElement (JSXIdentifier name=\"a\") [] :selfClosing) [] _)"},
      {"<a.b.c></a.b.c>",
       "(JSXElement (JSXOpeningElement (JSXMemberExpression (JSXMemberExpression (JSXIdentifier name=\"a\") (JSXIdentifier name=\"b\")) (JSXIdentifier name=\"c\")) []) [] "
       "(JSXClosingElement (JSXMemberExpression (JSXMemberExpression (JSXIdentifier name=\"a\") (JSXIdentifier name=\"b\")) (JSXIdentifier name=\"c\"))))"},
      {"<svg:rect xlink:href='x' data-a-b/>",
       "(JSXElement (JSXOpeningElement (JSXNamespacedName (JSXIdentifier name=\"svg\") (JSXIdentifier name=\"rect\")) "
       "[(JSXAttribute (JSXNamespacedName (JSXIdentifier name=\"xlink\") (JSXIdentifier name=\"href\")) \"x\") (JSXAttribute (JSXIdentifier name=\"data-a-b\") _)] :selfClosing) [] _)"},
      {"<a b=\"1\n&amp;2\" {...c} d={e}/>",
       "(JSXElement (JSXOpeningElement (JSXIdentifier name=\"a\") [(JSXAttribute (JSXIdentifier name=\"b\") \"1\\n&2\") (JSXSpreadAttribute c) "
       "(JSXAttribute (JSXIdentifier name=\"d\") (JSXExpressionContainer e))] :selfClosing) [] _)"},
      {"<>x{}{/* c */}{...y}</>",
       "(JSXFragment (JSXOpeningFragment) [(JSXText value=\"x\" raw=\"x\") (JSXExpressionContainer (JSXEmptyExpression)) "
       "(JSXExpressionContainer (JSXEmptyExpression)) (JSXSpreadChild y)] (JSXClosingFragment))"},
      {"<a>&lt;&#65;&#x42;&nope;&amp</a>",
       "(JSXElement (JSXOpeningElement (JSXIdentifier name=\"a\") []) [(JSXText value=\"<AB&nope;&amp\" raw=\"&lt;&#65;&#x42;&nope;&amp\")] "
       "(JSXClosingElement (JSXIdentifier name=\"a\")))"},
      {"<a>\r\n<b>{1}</b></a>",
       "(JSXElement (JSXOpeningElement (JSXIdentifier name=\"a\") []) [(JSXText value=\"\\n\" raw=\"\\x0d\\n\") "
       "(JSXElement (JSXOpeningElement (JSXIdentifier name=\"b\") []) [(JSXExpressionContainer 1)] (JSXClosingElement (JSXIdentifier name=\"b\")))] "
       "(JSXClosingElement (JSXIdentifier name=\"a\")))"},
      {"<a b=<c/> />",
       "(JSXElement (JSXOpeningElement (JSXIdentifier name=\"a\") [(JSXAttribute (JSXIdentifier name=\"b\") "
       "(JSXElement (JSXOpeningElement (JSXIdentifier name=\"c\") [] :selfClosing) [] _))] :selfClosing) [] _)"},
      {"<a></a> < b", "error: Adjacent JSX elements must be wrapped in an enclosing tag"},
      {"<a></b>", "error: Expected corresponding JSX closing tag for <a>"},
      {"<a.b></a.c>", "error: Expected corresponding JSX closing tag for <a.b>"},
      {"<></a>", "error: Expected corresponding JSX closing tag for <>"},
      {"<a>></a>", "error: Unexpected token `>`. Did you mean `&gt;` or `{\">\"}`?"},
      {"<a b={}/>", "error: JSX attributes must only be assigned a non-empty expression"},
      {"<a>", "error: Unterminated JSX contents"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(expression(c.source, SourceType::jsx_module()), c.tree);
  }
}

TEST(ParserJsx, EmptyExpressionSpansTheInsideOfTheBraces) {
  Arena arena;
  ParseResult r = parse(arena, "<a>{ }</a>", SourceType::jsx_module());
  // A failed parse has to stop the test here, since the lines below follow body[0] down the tree
  // unchecked.
  ASSERT_TRUE(r.ok);
  auto* el = r.program->body[0]->as<ExpressionStatement>()->expression->as<JSXElement>();
  auto* container = el->children[0]->as<JSXExpressionContainer>();
  // The braces of `<a>{ }</a>` sit at 3 and 5 and ends are exclusive, so the container is 3-6 and
  // the space inside it 4-5.
  EXPECT_EQ(container->start, 3u);
  EXPECT_EQ(container->end, 6u);
  EXPECT_EQ(container->expression->start, 4u);
  EXPECT_EQ(container->expression->end, 5u);
}

TEST(ParserJsx, DisabledOutsideJsxFiles) {
  EXPECT_EQ(error("x = <a/>"), "JSX syntax is disabled for this file; use a .jsx or .tsx file name @4-5");
  EXPECT_EQ(error("x = <a/>", SourceType::ts()), "JSX syntax is disabled for this file; use a .jsx or .tsx file name @4-5");
  // After an operand `<` stays a comparison; the JSX message is for a `<` where an expression must
  // begin.
  EXPECT_EQ(error("a < b > c"), "ok");
}

}  // namespace
