// Fragments in "dom" mode: empty, single, nested, memoised items, entity decoding, `this`, the
// options that change memos, and spread children.
#include <gtest/gtest.h>

#include "support/dom_lowering.h"

using namespace jsxc;
using namespace jsxc::test;

namespace {

// `const v = <fragment>;` lowered to `const v = <value>;`.
struct FragmentCase {
  const char* jsx;
  const char* value;
  // Space-separated helper names without their `_$` prefix, compared in exactly this order. It
  // need not follow the output: `<><A/>text{x.y}</>` calls `_$createComponent` first but lists
  // "memo createComponent". `_tmpl$` is not listed.
  const char* imports;
};

// Whole programs are compared as text, so one changed space in the output fails a case. The checks
// are EXPECT, so a failing case does not stop those after it.
void expect_fragments(const std::vector<FragmentCase>& cases, const DomConfigEdit& edit = {}) {
  for (const FragmentCase& c : cases) {
    SCOPED_TRACE(c.jsx);
    DomLowering lowered = lower_dom("const v = " + std::string(c.jsx) + ";", edit);
    EXPECT_EQ(lowered.error, "");
    EXPECT_EQ(lowered.code, "const v = " + std::string(c.value) + ";");
    EXPECT_EQ(lowered.imports, c.imports);
  }
}

// The number of items left decides the shape: none gives `[]`, one gives the bare value, more give
// an array. Whitespace holding a line break and comments leave no item. `count()` has no
// arguments, so the callee itself goes to `_$memo`; `f(1)` needs an arrow around it.
TEST(Fragments, Values) {
  expect_fragments({
      {"<></>", "[]", ""},
      {"<>\n  \n</>", "[]", ""},
      {"<>{/* note */}</>", "[]", ""},
      {"<>Hello</>", "\"Hello\"", ""},
      {"<>a &amp; b&nbsp;&hellip;</>", "\"a & b\u00a0\u2026\"", ""},
      {"<><div/></>", "_tmpl$()", ""},
      {"<><div>{x()}</div></>", "(() => { var _el$ = _tmpl$(); _$insert(_el$, x); return _el$; })()", "insert"},
      {"<>{count()}</>", "_$memo(count)", "memo"},
      {"<>{user.name}</>", "_$memo(() => { return user.name; })", "memo"},
      {"<>{f(1)}</>", "_$memo(() => { return f(1); })", "memo"},
      {"<>{name}</>", "name", ""},
      {"<>{1}</>", "1", ""},
      {"<><A/>text{x.y}</>", "[_$createComponent(A, {}), \"text\", _$memo(() => { return x.y; })]", "memo createComponent"},
      {"<>\n  <A/>\n  <b>B</b>\n</>", "[_$createComponent(A, {}), _tmpl$()]", "createComponent"},
  });
}

// Inner fragments are flattened before items are counted: `<><>a</><>b{c}</></>` gives one array
// of three, while `<><>a</></>` has a single item and stays a bare string.
TEST(Fragments, Nested) {
  expect_fragments({
      {"<><></></>", "[]", ""},
      {"<><>a</></>", "\"a\"", ""},
      {"<><>a</><>b{c}</></>", "[\"a\", \"b\", c]", ""},
      {"<>a<>\n  b\n  <>{x.y}</>\n</></>", "[\"a\", \"b\", _$memo(() => { return x.y; })]", "memo"},
      {"<>{<>x</>}</>", "\"x\"", ""},
  });
}

// A test that holds a call, as `a()` does, gets a memo of its own inside the outer one. The plain
// name `a` gets only the outer memo.
TEST(Fragments, ConditionalsAndMemoOptions) {
  expect_fragments({
      {"<>{a() ? b() : c}</>", "_$memo(() => { return _$memo(() => { return !!a(); })() ? b() : c; })", "memo"},
      {"<>{a ? b() : c}</>", "_$memo(() => { return a ? b() : c; })", "memo"},
  });
  // Without the memo wrapper the function that would have been its argument is left as the value,
  // so nothing is imported.
  expect_fragments({{"<>{user.name}</>", "() => { return user.name; }", ""}, {"<>{count()}</>", "count", ""}},
                   dom_flags([](config::DomFlags& f) { f.memo_wrapper = false; }));
  // This flag removes only the inner memo around the test. The outer one stays, and so does the
  // import.
  expect_fragments({{"<>{a() ? b() : c}</>", "_$memo(() => { return a() ? b() : c; })", "memo"}},
                   dom_flags([](config::DomFlags& f) { f.wrap_conditionals = false; }));
}

// `_self$` is declared at the top of the method even where no memo is made, as for `this.#n`,
// which is passed bare. A class field that does not use `this` gets no such constant.
TEST(Fragments, InStatementsAndClasses) {
  expect_programs({
      {"function f() { return <>{x}<i/></>; }", "function f() { return [x, _tmpl$()]; }", ""},
      {"class A { m() { return <>{this.x}</>; } }", "class A { m() { const _self$ = this; return _$memo(() => { return _self$.x; }); } }",
       "memo"},
      {"class A { f = <>a{b}</>; }", "class A { f = [\"a\", b]; }", ""},
      {"class A { #n; m() { return <>{this.#n}</>; } }", "class A { #n; m() { const _self$ = this; return _self$.#n; } }", ""},
  });
}

// Spread children are items as among a component's children: as written, memoised when they read a
// member, with the JSX inside them lowered.
TEST(Fragments, SpreadChildren) {
  // The dots are dropped and the argument becomes one item: `["a", items]`, not `["a", ...items]`.
  expect_fragments({
      {"<>{...items}</>", "items", ""},
      {"<>a<>{...items}</></>", "[\"a\", items]", ""},
      {"<>{...a.b}</>", "_$memo(() => { return a.b; })", "memo"},
      {"<>{...xs.map((x) => <i>{x}</i>)}</>",
       "_$memo(() => { return xs.map((x) => (() => { var _el$ = _tmpl$(); _$insert(_el$, x); return _el$; })()); })", "insert memo"},
      {"<><Comp a:b=\"1\"/>{...items}</>", "[_$createComponent(Comp, { \"a:b\": \"1\" }), items]", "createComponent"},
  });
}

}  // namespace
