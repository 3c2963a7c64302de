// Whole-file lowering in "dom" mode: statement-level versus expression form, template calls and
// instantiation, custom elements, inserts and their markers, node walking and the prologue. Output
// is shown in the tests' one-line notation (support/compact_code.h); `T` and `I` abbreviate the
// imports of `template` and `insert`, which most cases need.
#include <gtest/gtest.h>

#include <functional>

#include "dom/transform.h"
#include "support/compact_code.h"
#include "support/dom_lowering.h"
#include "syntax/printer.h"

using namespace jsxc;

namespace {

using Options = std::function<void(config::DomFlags&)>;

std::string lower(std::string_view source, const Options& options = {}) {
  syntax::Arena arena;
  test::ParsedModule parsed = test::parse_module(arena, source);
  if (!parsed.program) return "test input: " + parsed.error;
  config::RendererConfig config;
  config.module_name = "r-dom";
  if (options) options(config.flags);
  dom::AstDomTransform transform(config, source, arena);
  transform.process_statements(parsed.program->body);
  if (transform.failed()) return transform.error_slot().failure().text();
  transform.prepend_helpers(parsed.program->body);
  return test::compact_code(parsed.program->body);
}

std::string expand(std::string expected) {
  auto replace = [&](std::string_view from, std::string_view to) {
    for (size_t at = 0; (at = expected.find(from, at)) != std::string::npos; at += to.size()) expected.replace(at, from.size(), to);
  };
  replace("T; ", "import { template as _$template } from \"r-dom\"; ");
  replace("I; ", "import { insert as _$insert } from \"r-dom\"; ");
  replace("CC; ", "import { createComponent as _$createComponent } from \"r-dom\"; ");
  replace("TPL(", "var _tmpl$ = /* @__PURE__ */ _$template(");
  replace("TPL2(", "var _tmpl$2 = /* @__PURE__ */ _$template(");
  return expected;
}

struct Case {
  const char* source;
  const char* output;
};

void expect_lowered(const std::vector<Case>& cases, const Options& options = {}) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(lower(c.source, options), expand(c.output));
  }
}

TEST(DomTransform, StatementLevelAndExpressionForm) {
  expect_lowered({
      {"function App() { return <div class=\"a\">{count()}</div>; }",
       "T; I; TPL(`<div class=a>`); function App() { var _el$ = _tmpl$(); _$insert(_el$, count); return _el$; }"},
      {"function App() { return (<div>{x}</div>); }",
       "T; I; TPL(`<div>`); function App() { var _el$ = _tmpl$(); _$insert(_el$, x); return _el$; }"},
      {"function f() { return (y); }", "function f() { return y; }"},
      {"const e = <p>{x}</p>;", "T; I; TPL(`<p>`); var _el$ = _tmpl$(); _$insert(_el$, x); const e = _el$;"},
      {"const e = <p>hi</p>;", "T; TPL(`<p>hi`); const e = _tmpl$();"},
      // Not candidates: two declarators, a parenthesized initializer, a plain expression statement.
      {"const a = <p>{x}</p>, b = 1;",
       "T; I; TPL(`<p>`); const a = (() => { var _el$ = _tmpl$(); _$insert(_el$, x); return _el$; })(), b = 1;"},
      {"const a = (<p>{x}</p>);", "T; I; TPL(`<p>`); const a = ((() => { var _el$ = _tmpl$(); _$insert(_el$, x); return _el$; })());"},
      {"<p>{x}</p>;", "T; I; TPL(`<p>`); (() => { var _el$ = _tmpl$(); _$insert(_el$, x); return _el$; })();"},
      // Static elements in expression position are plain template calls; their locals are still
      // numbered, so the next element that needs one skips ahead.
      {"const a = [<div/>, <div/>]; f(<span>{x}</span>);",
       "T; I; TPL(`<div>`); TPL2(`<span>`); const a = [_tmpl$(), _tmpl$()]; "
       "f((() => { var _el$3 = _tmpl$2(); _$insert(_el$3, x); return _el$3; })());"},
      {"const g = () => <b>{x}</b>;",
       "T; I; TPL(`<b>`); const g = () => (() => { var _el$ = _tmpl$(); _$insert(_el$, x); return _el$; })();"},
      {"const c = ok ? <b/> : <i/>;", "T; TPL(`<b>`); TPL2(`<i>`); const c = ok ? _tmpl$() : _tmpl$2();"},
      {"const x = 1;", "const x = 1;"},
  });
}

TEST(DomTransform, ClassFields) {
  expect_lowered({
      {"class A { a = () => <div>{x}</div>; }",
       "T; I; TPL(`<div>`); class A { a = () => { var _el$ = _tmpl$(); _$insert(_el$, x); return _el$; }; }"},
      {"class A { b = <div/>; }", "T; TPL(`<div>`); class A { b = _tmpl$(); }"},
      {"class A { c = <div>{x}</div>; }",
       "T; I; TPL(`<div>`); class A { c = (() => { var _el$ = _tmpl$(); _$insert(_el$, x); return _el$; })(); }"},
      {"class A { d = () => x ? <b/> : <i/>; }", "T; TPL(`<b>`); TPL2(`<i>`); class A { d = () => x ? _tmpl$() : _tmpl$2(); }"},
      {"class A { e = <>a</>; f; }", "class A { e = \"a\"; f; }"},
  });
}

// Where the `const _self$ = this;` of a capture lands: before the statement that captured, in the
// nearest list (so in the function whose `this` it is), ahead of that statement's setup; in a class
// field, inside the field's value. Once emitted, the next capture takes the next name.
TEST(DomTransform, ThisCapturePlacement) {
  expect_lowered({
      {"function a() { return <C x={this.v}/>; } function b() { return <C y={this.w}/>; }",
       "CC; function a() { const _self$ = this; return _$createComponent(C, { get x() { return _self$.v; } }); } "
       "function b() { const _self$2 = this; return _$createComponent(C, { get y() { return _self$2.w; } }); }"},
      {"function a() { return <C x={this} y={this.v}/>; }",
       "CC; function a() { const _self$ = this; return _$createComponent(C, { x: _self$, get y() { return _self$.v; } }); }"},
      // A nested block or arrow body declares its own captures.
      {"class A { m() { { return <C x={this}/>; } } }",
       "CC; class A { m() { { const _self$ = this; return _$createComponent(C, { x: _self$ }); } } }"},
      {"function f() { return () => { return <C x={this}/>; }; }",
       "CC; function f() { return () => { const _self$ = this; return _$createComponent(C, { x: _self$ }); }; }"},
      // A class nested in a function: the method whose `this` it is declares it, not the function.
      {"function withTheme(W) { return class extends B { render() { return <W theme={this.state.theme}/>; } }; }",
       "CC; function withTheme(W) { return class extends B { render() { const _self$ = this; "
       "return _$createComponent(W, { get theme() { return _self$.state.theme; } }); } }; }"},
      {"function f() { g(<C a={this.a}/>, function () { return <C b={this.b}/>; }); }",
       "CC; function f() { const _self$ = this; g(_$createComponent(C, { get a() { return _self$.a; } }), function () { const _self$2 = this; "
       "return _$createComponent(C, { get b() { return _self$2.b; } }); }); }"},
      // Ahead of the element's setup, which already uses the name.
      {"class A { m() { return <div><C x={this.v}/></div>; } }",
       "T; I; CC; TPL(`<div>`); class A { m() { const _self$ = this; var _el$ = _tmpl$(); "
       "_$insert(_el$, _$createComponent(C, { get x() { return _self$.v; } })); return _el$; } }"},
      {"class A { f = () => <div><C x={this.v}/></div>; }",
       "T; I; CC; TPL(`<div>`); class A { f = () => { const _self$ = this; var _el$ = _tmpl$(); "
       "_$insert(_el$, _$createComponent(C, { get x() { return _self$.v; } })); return _el$; }; }"},
      {"class A { g = <C x={this}/>; k = <C y={this}/>; }",
       "CC; class A { g = (() => { const _self$ = this; return _$createComponent(C, { x: _self$ }); })(); "
       "k = (() => { const _self$2 = this; return _$createComponent(C, { y: _self$2 }); })(); }"},
      // Any other field value that captured is run by an arrow of its own, where `this` is the instance.
      {"class A { h = f(<C x={this}/>); }", "CC; class A { h = (() => { const _self$ = this; return f(_$createComponent(C, { x: _self$ })); })(); }"},
      {"class A { h = () => f(<C x={this}/>); j = () => 1; }",
       "CC; class A { h = () => { const _self$ = this; return f(_$createComponent(C, { x: _self$ })); }; j = () => 1; }"},
      {"class A { v = <>{this.a}</>; }", "import { memo as _$memo } from \"r-dom\"; class A { v = (() => { const _self$ = this; return _$memo(() => { return _self$.a; }); })(); }"},
      // Children of nested components: one capture per function whose `this` it is, at any depth.
      {"class A { m() { return <C><D><E x={this.v}/></D></C>; } }",
       "CC; class A { m() { const _self$ = this; return _$createComponent(C, { get children() { return _$createComponent(D, { get children() { "
       "return _$createComponent(E, { get x() { return _self$.v; } }); } }); } }); } }"},
      {"class A { m() { return <C><D>{function () { return <E x={this.v}/>; }}</D></C>; } }",
       "CC; class A { m() { return _$createComponent(C, { get children() { return _$createComponent(D, { children: function () { "
       "const _self$ = this; return _$createComponent(E, { get x() { return _self$.v; } }); } }); } }); } }"},
      {"class A { m() { return <C><D>{() => <E x={this.v}/>}</D></C>; } }",
       "CC; class A { m() { const _self$ = this; return _$createComponent(C, { get children() { return _$createComponent(D, { children: () => "
       "_$createComponent(E, { get x() { return _self$.v; } }) }); } }); } }"},
      // A child without `this` next to one with it; `this` inside a child's own text only.
      {"class A { m() { return <C><D/><E x={this.v}/></C>; } }",
       "CC; class A { m() { const _self$ = this; return _$createComponent(C, { get children() { return [_$createComponent(D, {}), "
       "_$createComponent(E, { get x() { return _self$.v; } })]; } }); } }"},
      {"class A { m() { return <C><D>{\"this\"}</D></C>; } }",
       "CC; class A { m() { return _$createComponent(C, { get children() { return _$createComponent(D, { children: \"this\" }); } }); } }"},
      {"f(<C x={this}/>, class { g = <C y={this}/>; });",
       "CC; const _self$ = this; f(_$createComponent(C, { x: _self$ }), class { g = (() => { const _self$2 = this; "
       "return _$createComponent(C, { y: _self$2 }); })(); });"},
  });
}

// The output never holds JSX: every user expression kept in it has its JSX lowered, spread
// arguments, spread children and refs included.
TEST(DomTransform, NoJsxIsLeftInKeptExpressions) {
  expect_lowered({
      {"const v = <div ref={() => f(<i/>)}/>;",
       "T; import { ref as _$ref } from \"r-dom\"; TPL(`<i>`); TPL2(`<div>`); var _el$ = _tmpl$2(); "
       "_$ref(() => { return () => f(_tmpl$()); }, _el$); const v = _el$;"},
      {"const v = <div {...{ a: <i/> }}/>;",
       "T; import { spread as _$spread } from \"r-dom\"; TPL(`<i>`); TPL2(`<div>`); var _el$ = _tmpl$2(); "
       "_$spread(_el$, { a: _tmpl$() }, false); const v = _el$;"},
      {"const v = <div>{...list.map(() => <i/>)}</div>;",
       "T; I; TPL(`<i>`); TPL2(`<div>`); var _el$ = _tmpl$2(); _$insert(_el$, () => { return list.map(() => _tmpl$()); }); const v = _el$;"},
      {"const v = <C {...{ icon: <i/> }}/>;", "T; CC; TPL(`<i>`); const v = _$createComponent(C, { icon: _tmpl$() });"},
      {"const v = <C>{...list.map(() => <i/>)}</C>;",
       "T; CC; TPL(`<i>`); const v = _$createComponent(C, { get children() { return list.map(() => _tmpl$()); } });"},
  });
}

TEST(DomTransform, InstantiationAndCustomElements) {
  auto hydratable = [](config::DomFlags& f) { f.hydratable = true; };
  expect_lowered({{"const e = <div/>;",
                   "T; import { getNextElement as _$getNextElement } from \"r-dom\"; TPL(`<div>`); const e = _$getNextElement(_tmpl$);"},
                  {"const e = <div>{x}</div>;",
                   "T; import { getNextElement as _$getNextElement } from \"r-dom\"; I; TPL(`<div>`); "
                   "var _el$ = _$getNextElement(_tmpl$); _$insert(_el$, x); const e = _el$;"}},
                 hydratable);
  const char* owner = "import { getOwner as _$getOwner } from \"r-dom\"; ";
  expect_lowered({
      {"const e = <my-el/>;", (std::string("T; ") + owner + "TPL(`<my-el>`, 1); var _el$ = _tmpl$(); _el$._$owner = _$getOwner(); const e = _el$;").c_str()},
      {"const e = <div is=\"x-a\"/>;",
       (std::string("T; ") + owner + "TPL(`<div is=x-a>`, 1); var _el$ = _tmpl$(); _el$._$owner = _$getOwner(); const e = _el$;").c_str()},
      {"const e = <slot/>;", (std::string("T; ") + owner + "TPL(`<slot>`); var _el$ = _tmpl$(); _el$._$owner = _$getOwner(); const e = _el$;").c_str()},
      // The owner hand-over comes after the element's other setup.
      {"const e = <my-el>{x}</my-el>;",
       (std::string("T; ") + owner + "I; TPL(`<my-el>`, 1); var _el$ = _tmpl$(); _$insert(_el$, x); _el$._$owner = _$getOwner(); const e = _el$;")
           .c_str()},
  });
  expect_lowered({{"const e = <my-el/>;", "T; TPL(`<my-el>`, 1); const e = _tmpl$();"}},
                 [](config::DomFlags& f) { f.context_to_custom_elements = false; });
}

TEST(DomTransform, InsertsAndMarkers) {
  auto e = [](const char* body) { return expand(std::string("T; I; ") + body); };
  std::vector<std::string> outputs = {
      e("TPL(`<div>a<!>b`); var _el$ = _tmpl$(); var _el$2 = _el$.firstChild.nextSibling; _$insert(_el$, x, _el$2); const v = _el$;"),
      e("TPL(`<div>`); var _el$ = _tmpl$(); _$insert(_el$, x); const v = _el$;"),
      e("TPL(`<div>text`); var _el$ = _tmpl$(); _$insert(_el$, x, _el$.firstChild); const v = _el$;"),
      e("TPL(`<div>`); var _el$ = _tmpl$(); _$insert(_el$, () => { return props.name; }); const v = _el$;"),
      e("TPL(`<div>`); var _el$ = _tmpl$(); _$insert(_el$, () => { return a() + 1; }); const v = _el$;"),
      e("TPL(`<div>`); var _el$ = _tmpl$(); _$insert(_el$, () => { return a(1); }); const v = _el$;"),
      e("TPL(`<div>`); var _el$ = _tmpl$(); _$insert(_el$, () => { return a?.b; }); const v = _el$;"),
      e("TPL(`<div>`); var _el$ = _tmpl$(); _$insert(_el$, () => { return c ? a.b : 1; }); const v = _el$;"),
      e("TPL(`<div>`); var _el$ = _tmpl$(); _$insert(_el$, () => { return (a()); }); const v = _el$;"),
      e("TPL(`<div>Helloworld<span>`); var _el$ = _tmpl$(); var _el$2 = _el$.firstChild.nextSibling; _$insert(_el$2, x); const v = _el$;"),
      e("TPL(`<div>ab<i>`); var _el$ = _tmpl$(); var _el$2 = _el$.firstChild.nextSibling; _$insert(_el$2, x); const v = _el$;"),
      e("TPL(`<div>a<b>`); var _el$ = _tmpl$(); _$insert(_el$, x, _el$.firstChild.nextSibling); const v = _el$;"),
      e("TPL(`<div><i></i>text`); var _el$ = _tmpl$(); _$insert(_el$, x, _el$.firstChild.nextSibling); const v = _el$;"),
      e("TPL(`<div>`); var _el$ = _tmpl$(); _$insert(_el$, items); const v = _el$;"),
      e("TPL(`<div>`); var _el$ = _tmpl$(); _$insert(_el$, () => { return props.items; }); const v = _el$;"),
      e("TPL(`<div>a`); var _el$ = _tmpl$(); _$insert(_el$, items, _el$.firstChild); const v = _el$;"),
      e("TPL(`<span>`); TPL2(`<div>`); var _el$ = _tmpl$2(); _$insert(_el$, _tmpl$); const v = _el$;"),
      // A run shares one marker; a placeholder needs static text on both sides.
      e("TPL(`<div>a<!>b`); var _el$ = _tmpl$(); var _el$2 = _el$.firstChild.nextSibling; _$insert(_el$, x, _el$2); _$insert(_el$, y, _el$2); "
        "const v = _el$;"),
      e("TPL(`<div><b></b>c`); var _el$ = _tmpl$(); _$insert(_el$, x, _el$.firstChild.nextSibling); const v = _el$;"),
      // Every node the statements name is declared before the first insert, each walk starting at
      // the nearest node already named.
      e("TPL(`<div>a<!>b<!>c`); var _el$ = _tmpl$(); var _el$2 = _el$.firstChild.nextSibling; var _el$3 = _el$2.nextSibling.nextSibling; "
        "_$insert(_el$, x, _el$2); _$insert(_el$, y, _el$3); const v = _el$;"),
      // A spread child between two texts gets a placeholder like a run, or the texts would merge.
      e("TPL(`<div>a<!>b`); var _el$ = _tmpl$(); var _el$2 = _el$.firstChild.nextSibling; _$insert(_el$, items, _el$2); const v = _el$;"),
      // Nested elements are numbered before their descendants, their references declared first,
      // then their statements depth first.
      e("TPL(`<div><p>x</p><i>`); var _el$ = _tmpl$(); var _el$2 = _el$.firstChild; var _el$3 = _el$2.nextSibling; "
        "_$insert(_el$2, a, _el$2.firstChild); _$insert(_el$3, b); const v = _el$;"),
  };
  const char* sources[] = {
      "const v = <div>a{x}b</div>;",
      "const v = <div>{x}</div>;",
      "const v = <div>{x}text</div>;",
      "const v = <div>{props.name}</div>;",
      "const v = <div>{a() + 1}</div>;",
      "const v = <div>{a(1)}</div>;",
      "const v = <div>{a?.b}</div>;",
      "const v = <div>{c ? a.b : 1}</div>;",
      "const v = <div>{(a())}</div>;",
      "const v = <div>Hello{/* c */}world<span>{x}</span></div>;",
      "const v = <div>{\"a\"}{\"b\"}<i>{x}</i></div>;",
      "const v = <div>a{x}<b/></div>;",
      "const v = <div><i/>{x}text</div>;",
      "const v = <div>{...items}</div>;",
      "const v = <div>{...props.items}</div>;",
      "const v = <div>{...items}a</div>;",
      "const v = <div>{<span/>}</div>;",
      "const v = <div>a{x}{y}b</div>;",
      "const v = <div><b/>{x}c</div>;",
      "const v = <div>a{x}b{y}c</div>;",
      "const v = <div>a{...items}b</div>;",
      "const v = <div><p>{a}x</p><i>{b}</i></div>;",
  };
  ASSERT_EQ(std::size(sources), outputs.size());
  for (size_t i = 0; i < outputs.size(); ++i) {
    SCOPED_TRACE(sources[i]);
    EXPECT_EQ(lower(sources[i]), outputs[i]);
  }
}

// Components take no node of the template: their marker is the next node, or a placeholder when
// static text stands on both sides (the two texts would otherwise merge into one node).
TEST(DomTransform, ComponentChildrenOfNativeElements) {
  expect_lowered({
      {"const v = <div><Comp/></div>;",
       "T; I; CC; TPL(`<div>`); var _el$ = _tmpl$(); _$insert(_el$, _$createComponent(Comp, {})); const v = _el$;"},
      {"const v = <div><Comp/><b/></div>;",
       "T; I; CC; TPL(`<div><b>`); var _el$ = _tmpl$(); _$insert(_el$, _$createComponent(Comp, {}), _el$.firstChild); const v = _el$;"},
      {"const v = <div>a<Comp/>b</div>;",
       "T; I; CC; TPL(`<div>a<!>b`); var _el$ = _tmpl$(); var _el$2 = _el$.firstChild.nextSibling; "
       "_$insert(_el$, _$createComponent(Comp, {}), _el$2); const v = _el$;"},
      // Two inserts before one node name it first: after the first insert, `_el$.firstChild` is x.
      {"const v = <div>{x}<Comp/>text</div>;",
       "T; I; CC; TPL(`<div>text`); var _el$ = _tmpl$(); var _el$2 = _el$.firstChild; _$insert(_el$, x, _el$2); "
       "_$insert(_el$, _$createComponent(Comp, {}), _el$2); const v = _el$;"},
      // A spread child of a private field is inserted as it is, like an identifier.
      {"class A { #n; m() { return <div>{...this.#n}</div>; } }",
       "T; I; TPL(`<div>`); class A { #n; m() { var _el$ = _tmpl$(); _$insert(_el$, this.#n); return _el$; } }"},
  });
}

TEST(DomTransform, StaticBindingsInChildren) {
  expect_lowered({
      {"const title = \"Hi\"; const v = <div>{dyn}{title}</div>;",
       "T; I; TPL(`<div>`); const title = \"Hi\"; var _el$ = _tmpl$(); _$insert(_el$, dyn); _$insert(_el$, title); const v = _el$;"},
      {"const title = \"Hi\"; const v = <div>{title}{dyn}</div>;",
       "T; I; TPL(`<div>Hi`); const title = \"Hi\"; var _el$ = _tmpl$(); _$insert(_el$, dyn); const v = _el$;"},
  });
}

TEST(DomTransform, NodeWalkingForHydrationInDevelopment) {
  const char* walkers = "import { getNextElement as _$getNextElement } from \"r-dom\"; ";
  auto both = [](config::DomFlags& f) { f.hydratable = f.dev = true; };
  expect_lowered({{"const v = <div><span>{x}</span></div>;",
                   (std::string("T; ") + walkers +
                    "import { getFirstChild as _$getFirstChild } from \"r-dom\"; I; TPL(`<div><span>`); var _el$ = _$getNextElement(_tmpl$); "
                    "var _el$2 = _$getFirstChild(_el$, \"span\"); _$insert(_el$2, x); const v = _el$;")
                       .c_str()},
                  {"const v = <div>t<b>{x}</b></div>;",
                   (std::string("T; ") + walkers +
                    "import { getNextSibling as _$getNextSibling } from \"r-dom\"; I; TPL(`<div>t<b>`); var _el$ = _$getNextElement(_tmpl$); "
                    "var _el$2 = _$getNextSibling(_el$.firstChild, \"b\"); _$insert(_el$2, x); const v = _el$;")
                       .c_str()},
                  // Placeholders are always reached by member chains.
                  {"const v = <div>a{x}b</div>;",
                   (std::string("T; ") + walkers +
                    "I; TPL(`<div>a<!>b`); var _el$ = _$getNextElement(_tmpl$); var _el$2 = _el$.firstChild.nextSibling; "
                    "_$insert(_el$, x, _el$2); const v = _el$;")
                       .c_str()},
                  // An element child whose clone call has an argument is inserted through an arrow.
                  {"const v = <div>{<i/>}</div>;",
                   (std::string("T; ") + walkers +
                    "I; TPL(`<i>`); TPL2(`<div>`); var _el$ = _$getNextElement(_tmpl$2); "
                    "_$insert(_el$, () => { return _$getNextElement(_tmpl$); }); const v = _el$;")
                       .c_str()}},
                 both);
  expect_lowered({{"const v = <div><span>{x}</span></div>;",
                   (std::string("T; ") + walkers +
                    "I; TPL(`<div><span>`); var _el$ = _$getNextElement(_tmpl$); var _el$2 = _el$.firstChild; _$insert(_el$2, x); const v = _el$;")
                       .c_str()}},
                 [](config::DomFlags& f) { f.hydratable = true; });
}

TEST(DomTransform, Fragments) {
  expect_lowered({
      {"const f = <></>;", "const f = [];"},
      {"const f = <>\n  \n</>;", "const f = [];"},
      {"const f = <><></></>;", "const f = [];"},
      {"const f = <>Hello</>;", "const f = \"Hello\";"},
      {"const f = <>a &amp; b</>;", "const f = \"a & b\";"},
      {"const f = <><div/></>;", "T; TPL(`<div>`); const f = _tmpl$();"},
      {"const f = <>{name}</>;", "const f = name;"},
      {"const f = <>{count()}</>;", "import { memo as _$memo } from \"r-dom\"; const f = _$memo(count);"},
      {"const f = <>{user.name}</>;", "import { memo as _$memo } from \"r-dom\"; const f = _$memo(() => { return user.name; });"},
      {"const f = <>a<b/>{x.y}</>;",
       "T; import { memo as _$memo } from \"r-dom\"; TPL(`<b>`); const f = [\"a\", _tmpl$(), _$memo(() => { return x.y; })];"},
  });
  expect_lowered({{"const f = <>{user.name}</>;", "const f = () => { return user.name; };"}},
                 [](config::DomFlags& f) { f.memo_wrapper = false; });
}

TEST(DomTransform, TemplateLiteralsKeepTheMarkup) {
  expect_lowered({{"const v = <p title=\"a`b${c}\\d\"/>;", "T; TPL(`<p title=\"a\\`b\\${c}\\\\d\">`); const v = _tmpl$();"}});
}

// The generated shapes through the real printer: tabs, one statement per line, the pure annotation,
// the immediately invoked arrow in parentheses.
TEST(DomTransform, PrintedOutput) {
  struct Printed {
    const char* source;
    const char* code;
  } cases[] = {
      {"function App() { return <div class=\"a\">{count()}</div>; }",
       "import { template as _$template } from \"r-dom\";\n"
       "import { insert as _$insert } from \"r-dom\";\n"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div class=a>`);\n"
       "function App() {\n\tvar _el$ = _tmpl$();\n\t_$insert(_el$, count);\n\treturn _el$;\n}\n"},
      {"f(<p>{x}</p>);",
       "import { template as _$template } from \"r-dom\";\n"
       "import { insert as _$insert } from \"r-dom\";\n"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<p>`);\n"
       "f((() => {\n\tvar _el$ = _tmpl$();\n\t_$insert(_el$, x);\n\treturn _el$;\n})());\n"},
      // Decorators and computed keys of fields are walked like those of methods.
      {"class A { @d(<i/>) [<b/>] = 1; }",
       "import { template as _$template } from \"r-dom\";\n"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<i>`);\n"
       "var _tmpl$2 = /* @__PURE__ */ _$template(`<b>`);\n"
       "class A {\n\t@d(_tmpl$()) [_tmpl$2()] = 1;\n}\n"},
      // The registration of delegated events ends the module, after its exports.
      {"export const v = <b onClick={() => f()}/>; export default v;",
       "import { template as _$template } from \"r-dom\";\n"
       "import { delegateEvents as _$delegateEvents } from \"r-dom\";\n"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<b>`);\n"
       "export const v = (() => {\n\tvar _el$ = _tmpl$();\n\t_el$.$$click = () => f();\n\treturn _el$;\n})();\n"
       "export default v;\n"
       "_$delegateEvents([\"click\"]);\n"},
  };
  for (const Printed& c : cases) {
    SCOPED_TRACE(c.source);
    syntax::Arena arena;
    test::ParsedModule parsed = test::parse_module(arena, c.source);
    ASSERT_TRUE(parsed.program);
    config::RendererConfig config;
    config.module_name = "r-dom";
    config.static_marker = "";
    dom::AstDomTransform transform(config, c.source, arena);
    transform.process_statements(parsed.program->body);
    ASSERT_FALSE(transform.failed());
    transform.prepend_helpers(parsed.program->body);
    syntax::ArenaVec<syntax::Comment> comments;
    syntax::PrintResult printed = syntax::print_program(*parsed.program, comments, c.source);
    ASSERT_TRUE(printed.ok);
    EXPECT_EQ(printed.code, c.code);
  }
}

}  // namespace
