// `ref` bindings in "dom" mode: native elements (`_$ref` with the run-time callable test and the
// assignment fallback), component refs (plain property, setup plus method, method with fallback,
// nothing), and the `_ref$` numbering shared by both.
#include <gtest/gtest.h>

#include "support/dom_lowering.h"

using namespace jsxc;
using namespace jsxc::test;

namespace {

// The statement of `ref={value}` on a native element, and whether it needs a `_ref$` local.
std::string guarded(const char* value, const char* fallback) {
  // The name `_ref$` is fixed here, so this text fits only the first ref of a program. Cases with
  // later refs, such as `_ref$2`, write their output in full.
  std::string test = "(typeof _ref$ === \"function\" || Array.isArray(_ref$))";
  std::string call = "_$ref(() => { return _ref$; }, _el$)";
  // A null fallback means the value cannot be assigned to, so the statement ends in `&&` and does
  // nothing for a value that is neither function nor array. With "node = _el$" it becomes a
  // conditional whose other branch is that assignment.
  std::string statement = fallback ? test + " ? " + call + " : " + fallback : test + " && " + call;
  return "{ var _ref$ = " + std::string(value) + "; " + statement + "; }";
}

TEST(Refs, NativeElements) {
  // These strings own the text that the `c_str()` pointers in the table refer to, so they must
  // live until `expect_elements` returns.
  std::string node = guarded("node", "node = _el$");
  std::string member = guarded("state.el", "state.el = _el$");
  std::string computed = guarded("els[i]", "els[i] = _el$");
  // JavaScript does not allow assignment to `a?.b`, so the fallback tests `a` first and then
  // assigns to the plain member `a.b`.
  std::string optional = guarded("a?.b", "!!a && (a.b = _el$)");
  // A call result is no assignment target, and neither is `this`. The longer or computed optional
  // chains below get no fallback either; of the optional forms here only `a?.b` has one.
  std::string call = guarded("getRef()", nullptr);
  std::string chain = guarded("a?.b.c", nullptr);
  std::string optional_computed = guarded("a?.[k]", nullptr);
  std::string deep_optional = guarded("a.b?.c", nullptr);
  std::string self = guarded("this", nullptr);
  // A function written in place is passed straight to `_$ref`: it is known to be callable, so it
  // needs neither the run-time test nor a `_ref$` local. Any other expression here is first stored
  // in the local, so it is evaluated once for both the test and the call.
  expect_elements({
      {"<div ref={el => (node = el)}/>", "<div>", "_$ref(() => { return (el) => (node = el); }, _el$);", "ref"},
      {"<div ref={function (el) { node = el; }}/>", "<div>", "_$ref(() => { return function (el) { node = el; }; }, _el$);", "ref"},
      {"<div ref={node}/>", "<div>", node.c_str(), "ref"},
      {"<div ref={state.el}/>", "<div>", member.c_str(), "ref"},
      {"<div ref={els[i]}/>", "<div>", computed.c_str(), "ref"},
      {"<div ref={a?.b}/>", "<div>", optional.c_str(), "ref"},
      {"<div ref={getRef()}/>", "<div>", call.c_str(), "ref"},
      {"<div ref={a?.b.c}/>", "<div>", chain.c_str(), "ref"},
      {"<div ref={a?.[k]}/>", "<div>", optional_computed.c_str(), "ref"},
      {"<div ref={a.b?.c}/>", "<div>", deep_optional.c_str(), "ref"},
      {"<div ref={this}/>", "<div>", self.c_str(), "ref"},
  });
  // A string `ref` is an ordinary attribute of the markup.
  expect_elements({{"<div ref=\"x\"/>", "<div ref=x>", "", ""}});
}

TEST(Refs, Components) {
  // Builds the method form, where the value is read inside `ref(r$)`, each time the method runs,
  // and `r$` is what the fallback stores. Unlike in `guarded`, the fallback must not be null,
  // because it is appended directly.
  auto method = [](const char* value, const char* fallback) {
    return std::string("{ ref(r$) { var _ref$ = ") + value +
           "; (typeof _ref$ === \"function\" || Array.isArray(_ref$)) ? _$applyRef(_ref$, r$) : " + fallback + "; } }";
  };
  std::string let_ref = "let setRef; const v = _$createComponent(Comp, " + method("setRef", "setRef = r$") + ");";
  // JavaScript lets the name of a function declaration be reassigned, so it is treated like a
  // `let` and keeps the assignment fallback.
  std::string function_ref = "function setRef() {} const v = _$createComponent(Comp, " + method("setRef", "setRef = r$") + ");";
  std::string member_ref = "const v = _$createComponent(Comp, " + method("props.ref", "props.ref = r$") + ");";
  std::string optional_ref = "const v = _$createComponent(Comp, " + method("a?.b", "!!a && (a.b = r$)") + ");";
  std::string later_const = "const v = _$createComponent(Comp, " + method("r", "r = r$") + "); const r = 1;";
  // What the name is bound to decides the form. An import or an earlier `const` cannot be
  // reassigned, so its value is passed as a plain `ref` property with no test. Setup for a call
  // goes before the statement in a declaration, but inside an argument such as `f(<Comp .../>)` it
  // needs a function run on the spot. In the array case the first three refs use up `_ref$`,
  // `_ref$2` and `_ref$3` without printing them, so the fourth prints `_ref$4`.
  expect_programs({
      {"import { setRef } from \"x\"; const v = <Comp ref={setRef}/>;",
       "import { setRef as setRef } from \"x\"; const v = _$createComponent(Comp, { ref: setRef });", "createComponent"},
      {"const setRef = f; const v = <Comp ref={setRef}/>;", "const setRef = f; const v = _$createComponent(Comp, { ref: setRef });",
       "createComponent"},
      {"let setRef; const v = <Comp ref={setRef}/>;", let_ref.c_str(), "createComponent applyRef"},
      {"function setRef() {} const v = <Comp ref={setRef}/>;", function_ref.c_str(), "createComponent applyRef"},
      // A `const` declared after the element is not known yet.
      {"const v = <Comp ref={r}/>; const r = 1;", later_const.c_str(), "createComponent applyRef"},
      {"const v = <Comp ref={el => x = el}/>;", "const v = _$createComponent(Comp, { ref: (el) => x = el });", "createComponent"},
      {"const v = <Comp ref={props.ref}/>;", member_ref.c_str(), "createComponent applyRef"},
      {"const v = <Comp ref={a?.b}/>;", optional_ref.c_str(), "createComponent applyRef"},
      // A call is evaluated once, before the component: a setup statement.
      {"const v = <Comp ref={makeRef()}/>;",
       "var _ref$ = makeRef(); const v = _$createComponent(Comp, { ref(r$) { (typeof _ref$ === \"function\" || Array.isArray(_ref$)) && "
       "_$applyRef(_ref$, r$); } });",
       "createComponent applyRef"},
      {"f(<Comp ref={makeRef()} x={1}/>);",
       "f((() => { var _ref$ = makeRef(); return _$createComponent(Comp, { ref(r$) { (typeof _ref$ === \"function\" || "
       "Array.isArray(_ref$)) && _$applyRef(_ref$, r$); }, x: 1 }); })());",
       "createComponent applyRef"},
      // Nothing can receive the value: no property, but the name is taken.
      {"const v = [<Comp ref=\"x\"/>, <Comp ref/>, <Comp ref={f()?.g}/>, <Comp ref={r}/>];",
       "const v = [_$createComponent(Comp, {}), _$createComponent(Comp, {}), _$createComponent(Comp, {}), _$createComponent(Comp, { ref(r$) { "
       "var _ref$4 = r; (typeof _ref$4 === \"function\" || Array.isArray(_ref$4)) ? _$applyRef(_ref$4, r$) : r = r$; } })];",
       "createComponent applyRef"},
      {"class A { m() { return <Comp ref={this.el}/>; } }",
       "class A { m() { const _self$ = this; return _$createComponent(Comp, { ref(r$) { var _ref$ = _self$.el; (typeof _ref$ === "
       "\"function\" || Array.isArray(_ref$)) ? _$applyRef(_ref$, r$) : _self$.el = r$; } }); } }",
       "createComponent applyRef"},
  });
}

// `var` is not block scoped, so the braces around an element's ref would not keep two locals of
// the same name apart; the number does. It runs on in source order across both kinds: the `div`
// takes `_ref$` and the `Comp` inside it `_ref$2`. In the second program it continues even though
// each ref sits in its own function, while the element counter is separate and still starts at
// `_el$`.
TEST(Refs, OneCounterForElementsAndComponents) {
  expect_programs({
      {"let a, b; const v = <div ref={a}><Comp ref={b}/></div>;",
       "let a, b; var _el$ = _tmpl$(); { var _ref$ = a; (typeof _ref$ === \"function\" || Array.isArray(_ref$)) ? _$ref(() => { return "
       "_ref$; }, _el$) : a = _el$; } _$insert(_el$, _$createComponent(Comp, { ref(r$) { var _ref$2 = b; (typeof _ref$2 === \"function\" || "
       "Array.isArray(_ref$2)) ? _$applyRef(_ref$2, r$) : b = r$; } })); const v = _el$;",
       "insert createComponent applyRef ref"},
      {"const v = [<Comp ref={f()}/>, <i ref={g()}/>];",
       "const v = [(() => { var _ref$ = f(); return _$createComponent(Comp, { ref(r$) { (typeof _ref$ === \"function\" || "
       "Array.isArray(_ref$)) && _$applyRef(_ref$, r$); } }); })(), (() => { var _el$ = _tmpl$(); { var _ref$2 = g(); (typeof _ref$2 === "
       "\"function\" || Array.isArray(_ref$2)) && _$ref(() => { return _ref$2; }, _el$); } return _el$; })()];",
       "createComponent applyRef ref"},
  });
}

}  // namespace
