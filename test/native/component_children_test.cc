// Component children in "dom" mode: none, one text, one expression, one element with setup, lists
// with memoised items, spread children, and fragments among them.
#include <gtest/gtest.h>

#include "support/dom_lowering.h"

using namespace jsxc;
using namespace jsxc::test;

namespace {

// `const v = <Comp>children</Comp>;` lowered to `const v = _$createComponent(Comp, <props>);`.
struct ChildrenCase {
  const char* children;
  const char* props;
  const char* imports;
};

void expect_children(const std::vector<ChildrenCase>& cases, const DomConfigEdit& edit = {}) {
  for (const ChildrenCase& c : cases) {
    SCOPED_TRACE(c.children);
    DomLowering lowered = lower_dom("const v = <Comp>" + std::string(c.children) + "</Comp>;", edit);
    EXPECT_EQ(lowered.error, "");
    EXPECT_EQ(lowered.code, "const v = _$createComponent(Comp, " + std::string(c.props) + ");");
    EXPECT_EQ(lowered.imports, c.imports);
  }
}

TEST(ComponentChildren, NoneOrOne) {
  expect_children({
      {"", "{}", "createComponent"},
      {"\n    \n  ", "{}", "createComponent"},
      {"{/* note */}", "{}", "createComponent"},
      {"Hello &amp; bye", "{ children: \"Hello & bye\" }", "createComponent"},
      {"\n  Hello\n  world\n", "{ children: \"Hello world\" }", "createComponent"},
      {" a ", "{ children: \" a \" }", "createComponent"},
      {"{count()}", "{ get children() { return count(); } }", "createComponent"},
      {"{a.b}", "{ get children() { return a.b; } }", "createComponent"},
      {"{name}", "{ children: name }", "createComponent"},
      {"{\"text\"}", "{ children: \"text\" }", "createComponent"},
      {"{<>b</>}", "{ children: \"b\" }", "createComponent"},  // a fragment in braces is an expression
      {"{(row) => row.name}", "{ children: (row) => row.name }", "createComponent"},
      {"{ok() ? a() : b}", "{ get children() { return _$memo(() => { return !!ok(); })() ? a() : b; } }", "memo createComponent"},
      // Elements are always read lazily, with their setup inside the getter.
      {"<div/>", "{ get children() { return _tmpl$(); } }", "createComponent"},
      {"{<div/>}", "{ get children() { return _tmpl$(); } }", "createComponent"},
      {"<div>{x()}</div>", "{ get children() { var _el$ = _tmpl$(); _$insert(_el$, x); return _el$; } }", "insert createComponent"},
      {"<Inner/>", "{ get children() { return _$createComponent(Inner, {}); } }", "createComponent"},
      {"<Inner ref={f()}/>",
       "{ get children() { var _ref$ = f(); return _$createComponent(Inner, { ref(r$) { (typeof _ref$ === \"function\" || "
       "Array.isArray(_ref$)) && _$applyRef(_ref$, r$); } }); } }",
       "createComponent applyRef"},
      // Spread children are passed as written, read lazily when they read something.
      {"{...items}", "{ children: items }", "createComponent"},
      {"{...a.b}", "{ get children() { return a.b; } }", "createComponent"},
      {"{...f()}", "{ get children() { return f(); } }", "createComponent"},
      // Operators pass the question on to their operands.
      {"{count() + 1}", "{ get children() { return count() + 1; } }", "createComponent"},
      {"{`hello ${name()}`}", "{ get children() { return `hello ${name()}`; } }", "createComponent"},
      {"{!done}", "{ children: !done }", "createComponent"},
  });
}

TEST(ComponentChildren, Lists) {
  expect_children({
      {"{a.b}and{c}", "{ get children() { return [_$memo(() => { return a.b; }), \"and\", c]; } }", "memo createComponent"},
      {"{count()}{x}", "{ get children() { return [_$memo(count), x]; } }", "memo createComponent"},
      {"{f(1)} {a?.b}", "{ get children() { return [_$memo(() => { return f(1); }), \" \", _$memo(() => { return a?.b; })]; } }",
       "memo createComponent"},
      {"a<b/>c", "{ get children() { return [\"a\", _tmpl$(), \"c\"]; } }", "createComponent"},
      {"a{\"b\"}c", "{ get children() { return [\"a\", \"b\", \"c\"]; } }", "createComponent"},
      {"x{...a.b}", "{ get children() { return [\"x\", _$memo(() => { return a.b; })]; } }", "memo createComponent"},
      // Only texts: a plain list.
      {"a{/* c */}b", "{ children: [\"a\", \"b\"] }", "createComponent"},
      {"<i>{x()}</i><b>{y()}</b>",
       "{ get children() { var _el$ = _tmpl$(); _$insert(_el$, x); var _el$2 = _tmpl$2(); _$insert(_el$2, y); return [_el$, _el$2]; } }",
       "insert createComponent"},
  });
  expect_children({{"{a.b}x{f()}", "{ get children() { return [() => { return a.b; }, \"x\", f]; } }", "createComponent"}},
                  dom_flags([](config::DomFlags& f) { f.memo_wrapper = false; }));
}

// A fragment among the children is replaced by its children, as if they were written there.
TEST(ComponentChildren, Fragments) {
  expect_children({
      {"<></>", "{}", "createComponent"},
      {"a<>b</>", "{ children: [\"a\", \"b\"] }", "createComponent"},
      {"<>\n  b\n</>", "{ children: \"b\" }", "createComponent"},
      {"<>{x.y}</>", "{ get children() { return x.y; } }", "createComponent"},
      {"<><>{...items}</><i/></>", "{ get children() { return [items, _tmpl$()]; } }", "createComponent"},
      {"a<>{count()}<>c</></>", "{ get children() { return [\"a\", _$memo(count), \"c\"]; } }", "memo createComponent"},
  });
}

}  // namespace
