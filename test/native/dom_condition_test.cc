// Conditional and logical expressions in "dom" mode: the dynamic tests, the memoised-test rewrites
// of children (with `wrapConditionals` and `memoWrapper` on and off) and of component values.
#include <gtest/gtest.h>

#include "dom/condition.h"
#include "support/compact_code.h"
#include "support/dom_lowering.h"
#include "syntax/parser.h"

using namespace jsxc;
using namespace jsxc::test;

namespace {

// The one insert of `<div>{child}</div>`: its value.
struct ChildCase {
  // Source text that goes between the braces, so it is written without them.
  const char* child;
  // The second argument expected in the `_$insert` call, spelled exactly as the lowered code
  // prints it.
  const char* value;
};

// Each case is lowered by its own `lower_dom` call, so the numbering of `_el$` and `_c$` starts
// afresh for each one. `imports` holds for the whole list: cases that need different helpers
// belong in separate calls.
void expect_children(const std::vector<ChildCase>& cases, const DomConfigEdit& edit, const char* imports) {
  for (const ChildCase& c : cases) {
    SCOPED_TRACE(c.child);
    DomLowering lowered = lower_dom("const v = <div>{" + std::string(c.child) + "}</div>;", edit);
    EXPECT_EQ(lowered.error, "");
    // The whole output is compared, so a stray statement fails the case too. The child has no
    // sibling, hence no third argument to `_$insert`.
    EXPECT_EQ(lowered.code, "var _el$ = _tmpl$(); _$insert(_el$, " + std::string(c.value) + "); const v = _el$;");
    EXPECT_EQ(lowered.imports, imports);
  }
}

// The outer arrow is called on the spot and creates `_c$` once; the function it returns reads
// `_c$()` in place of the test. For `count() > 5`, a count going from 6 to 7 leaves the memoised
// value true. Only the outermost test gets a name, while inner ones become a memo called where it
// stands.
TEST(DomConditions, ChildrenWithMemoisedTests) {
  expect_children(
      {
          {"user() ? a() : b()", "(() => { var _c$ = _$memo(() => { return !!user(); }); return () => { return _c$() ? a() : b(); }; })()"},
          // A binary test yields its own value: no `!!`.
          {"count() > 5 ? \"many\" : few()", "(() => { var _c$ = _$memo(() => { return count() > 5; }); return () => { return _c$() ? \"many\" : few(); }; })()"},
          {"a.b > 1 && c.d", "(() => { var _c$ = _$memo(() => { return a.b > 1; }); return () => { return _c$() && c.d; }; })()"},
          {"ready() && panel()", "(() => { var _c$ = _$memo(() => { return !!ready(); }); return () => { return _c$() && panel(); }; })()"},
          {"a() && b() || c()", "(() => { var _c$ = _$memo(() => { return !!a(); }); return () => { return _c$() && b() || c(); }; })()"},
          // Inner conditionals are inlined; a parenthesized branch is left as it is.
          {"a() ? b() ? x() : y() : z()",
           "(() => { var _c$ = _$memo(() => { return !!a(); }); return () => { return _c$() ? _$memo(() => { return !!b(); })() ? x() : y() : z(); }; })()"},
          {"a() ? (b() ? x() : y()) : z()",
           "(() => { var _c$ = _$memo(() => { return !!a(); }); return () => { return _c$() ? (b() ? x() : y()) : z(); }; })()"},
          {"a() ? x() : b() && y()",
           "(() => { var _c$ = _$memo(() => { return !!a(); }); return () => { return _c$() ? x() : _$memo(() => { return !!b(); })() && y(); }; })()"},
      },
      {}, "insert memo");
}

// The expected import list is `insert` alone, so a memo helper pulled in for any of these fails
// the test.
TEST(DomConditions, ChildrenLeftAsTheyAre) {
  // No dynamic test, no dynamic branch, `??`, `||` without an `&&` guard: only the usual wrapping.
  expect_children(
      {
          {"flag ? a() : b()", "() => { return flag ? a() : b(); }"},
          {"x() ? \"a\" : \"b\"", "() => { return x() ? \"a\" : \"b\"; }"},
          {"a() ?? b()", "() => { return a() ?? b(); }"},
          {"a() || b()", "() => { return a() || b(); }"},
          {"ok && b()", "() => { return ok && b(); }"},
          {"(a() ? b() : c())", "() => { return (a() ? b() : c()); }"},
          {"a > 1 ? b() : c()", "() => { return a > 1 ? b() : c(); }"},
      },
      {}, "insert");
}

TEST(DomConditions, Switches) {
  // Without the memo wrapper the shape stays the same, but each test is a plain arrow: bound to
  // `_c$` when outermost, called in place when nested.
  expect_children({{"user() ? a() : b()", "(() => { var _c$ = () => { return !!user(); }; return () => { return _c$() ? a() : b(); }; })()"},
                   {"a() ? b() ? x() : y() : z()",
                    "(() => { var _c$ = () => { return !!a(); }; return () => { return _c$() ? (() => { return !!b(); })() ? x() : y() : z(); }; })()"}},
                  dom_flags([](config::DomFlags& f) { f.memo_wrapper = false; }), "insert");
  // With `wrap_conditionals` off the expression stays whole inside the usual arrow, and `memo` is
  // not imported although `memo_wrapper` was left alone.
  expect_children({{"user() ? a() : b()", "() => { return user() ? a() : b(); }"}, {"ready() && panel()", "() => { return ready() && panel(); }"}},
                  dom_flags([](config::DomFlags& f) { f.wrap_conditionals = false; }), "insert");
}

// Names are numbered across the whole template, not per element: the conditional inside `<p>` gets
// `_c$2`. The last child reads nothing, so it takes no name and is passed bare.
TEST(DomConditions, EachRewrittenChildTakesTheNextName) {
  DomLowering lowered = lower_dom("const v = <div>{a() ? x() : y()}<p>{b() && z()}</p>{c ? 1 : 2}</div>;");
  // `_el$2` is looked up before the first insert, which puts content ahead of `<p>` and would
  // change what `firstChild` finds. That insert passes `_el$2` as its position; the last one has
  // no sibling after it and passes none.
  EXPECT_EQ(lowered.code,
            "var _el$ = _tmpl$(); var _el$2 = _el$.firstChild; "
            "_$insert(_el$, (() => { var _c$ = _$memo(() => { return !!a(); }); return () => { return _c$() ? x() : y(); }; })(), _el$2); "
            "_$insert(_el$2, (() => { var _c$2 = _$memo(() => { return !!b(); }); return () => { return _c$2() && z(); }; })()); "
            "_$insert(_el$, c ? 1 : 2); const v = _el$;");
}

// One expression, parsed from `x = <expression>;` into `arena`.
syntax::Node* parse_expression(syntax::Arena& arena, const std::string& source) {
  syntax::ParseResult parsed = syntax::parse(arena, source, syntax::SourceType::jsx_module());
  if (!parsed.ok) return nullptr;
  // The casts rely on the source being a single assignment statement. The returned node belongs to
  // `arena`, which must outlive its use.
  return parsed.program->body[0]->as<syntax::ExpressionStatement>()->expression->as<syntax::AssignmentExpression>()->right;
}

// Calls `fn` directly on the parsed expression, with no element around it. A parse failure comes
// back as text, so the caller's comparison fails instead of a null node being passed on.
std::string rewrite(std::string_view expression, syntax::Node* (*fn)(dom::AstDomTransform&, syntax::Node*), bool wrap_conditionals = true) {
  syntax::Arena arena;
  std::string source = "x = " + std::string(expression) + ";";
  syntax::Node* parsed = parse_expression(arena, source);
  if (!parsed) return "parse error";
  config::RendererConfig config;
  config.module_name = "r-dom";
  config.static_marker = "";
  config.flags.wrap_conditionals = wrap_conditionals;
  // The transform shares the arena and source text of the parsed node; all three live until the
  // result has been printed.
  dom::AstDomTransform t(config, source, arena);
  return compact_code(fn(t, parsed));
}

TEST(DomConditions, ComponentValues) {
  struct Case {
    const char* expression;
    const char* rewritten;
  };
  for (const Case& c : std::vector<Case>{
           {"a() ? b() : c()", "_$memo(() => { return !!a(); })() ? b() : c()"},
           {"flag ? b() : c()", "flag ? b() : c()"},
           {"a() ? 1 : 2", "a() ? 1 : 2"},
           {"a() && b()", "_$memo(() => { return !!a(); })() && b()"},
           {"a() || b() && c()", "a() || _$memo(() => { return !!b(); })() && c()"},
           {"a() ?? (b() && c())", "a() ?? (b() && c())"},
           {"x()", "x()"},
       }) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(rewrite(c.expression, dom::condition_component_expression), c.rewritten);
    // With the switch off the output must equal the input text, so each `expression` has to be
    // spelled the way `compact_code` prints it.
    EXPECT_EQ(rewrite(c.expression, dom::condition_component_expression, false), c.expression);
  }
}

}  // namespace
