// What a "dom" child reads decides how it is inserted: an expression that reads something below
// its operators is inserted as a function (or a memoised switch), one that reads nothing as its
// value. The children the renderer used to insert once, and so never updated.
#include <gtest/gtest.h>

#include "support/dom_lowering.h"

using namespace jsxc::test;

namespace {

TEST(DomReactivity, ChildrenThatReadBelowAnOperator) {
  auto insert = [](const char* value) { return std::string("var _el$ = _tmpl$(); _$insert(_el$, ") + value + "); const v = _el$;"; };
  struct Case {
    const char* child;
    std::string code;
  };
  for (const Case& c : std::vector<Case>{
           {"count() + 1", insert("() => { return count() + 1; }")},
           {"n() === 1 ? \"item\" : \"items\"", insert("() => { return n() === 1 ? \"item\" : \"items\"; }")},
           {"props.x === 1 ? \"a\" : \"b\"", insert("() => { return props.x === 1 ? \"a\" : \"b\"; }")},
           {"`hello ${name()}`", insert("() => { return `hello ${name()}`; }")},
           {"!done()", insert("() => { return !done(); }")},
           {"-n()", insert("() => { return -n(); }")},
           {"typeof v()", insert("() => { return typeof v(); }")},
           {"[a(), b]", insert("() => { return [a(), b]; }")},
           {"items.length", insert("() => { return items.length; }")},
           // Reading nothing: the value itself, once.
           {"count + 1", insert("count + 1")},
           {"ok ? a : b", insert("ok ? a : b")},
           {"`hello ${name}`", insert("`hello ${name}`")},
           {"() => n()", insert("() => n()")},
           // The special form stays: a call of a name without arguments is passed as the name.
           {"count()", insert("count")},
       }) {
    SCOPED_TRACE(c.child);
    DomLowering lowered = lower_dom("const v = <div>{" + std::string(c.child) + "}</div>;");
    EXPECT_EQ(lowered.error, "");
    EXPECT_EQ(lowered.code, c.code);
    EXPECT_EQ(lowered.imports, "insert");
  }
}

// A parenthesized element is an element: the conditional switches on a memoised test.
TEST(DomReactivity, ParenthesizedBranchesSwitch) {
  expect_programs({
      {"const v = <div>{n() > 0 ? (<b/>) : (<i/>)}</div>;",
       "var _el$ = _tmpl$3(); _$insert(_el$, (() => { var _c$ = _$memo(() => { return n() > 0; }); "
       "return () => { return _c$() ? (_tmpl$()) : (_tmpl$2()); }; })()); const v = _el$;",
       "insert memo"},
      {"const v = <div>{n() > 0 && (<b/>)}</div>;",
       "var _el$ = _tmpl$2(); _$insert(_el$, (() => { var _c$ = _$memo(() => { return n() > 0; }); "
       "return () => { return _c$() && (_tmpl$()); }; })()); const v = _el$;",
       "insert memo"},
      // In a component prop the same test is memoised inline.
      {"const v = <Comp x={n() > 0 ? (<b/>) : (<i/>)}/>;",
       "const v = _$createComponent(Comp, { get x() { return _$memo(() => { return n() > 0; })() ? (_tmpl$()) : (_tmpl$2()); } });",
       "memo createComponent"},
  });
}

}  // namespace
