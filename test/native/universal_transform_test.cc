// Whole-file lowering in "universal" and "dynamic" modes through the pipeline, printed by the real
// printer and shown on one line (each line break and the tabs after it read as one blank). The
// imports are written as the list of helper names in import order; each name `n` stands for
// `import { n as _$n } from "r";` (with the "2" suffix in dynamic mode), a capitalised name for a
// built-in component, imported as `_$Name` and never suffixed.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "transform.h"

namespace {

using jsxc::config::RendererOption;
using jsxc::config::TransformOptions;

TransformOptions universal_options() {
  TransformOptions options;
  options.module_name = "r";
  options.generate = "universal";
  return options;
}

// "dynamic" with a "dom" entry listing `div` and `span`, importing from "r-dom".
TransformOptions dynamic_options() {
  TransformOptions options = universal_options();
  options.generate = "dynamic";
  options.renderers = std::vector<RendererOption>{{"dom", std::string("r-dom"), {"div", "span"}}};
  return options;
}

std::string one_line(const std::string& code) {
  std::string out;
  for (size_t i = 0; i < code.size(); ++i) {
    if (code[i] != '\n') {
      out += code[i];
      continue;
    }
    while (i + 1 < code.size() && code[i + 1] == '\t') ++i;
    if (i + 1 < code.size()) out += ' ';
  }
  return out;
}

std::string compile(const std::string& source, const TransformOptions& options) {
  auto result = jsxc::transform(source, options);
  if (!result.ok()) return result.error().status + ": " + result.error().message;
  return one_line(result->code);
}

std::string imports(const std::string& names, bool dynamic) {
  std::istringstream words(names);
  std::string out;
  for (std::string name; words >> name;) {
    const bool built_in = name[0] >= 'A' && name[0] <= 'Z';
    out += "import { " + name + " as _$" + name + (dynamic && !built_in ? "2" : "") + " } from \"r\"; ";
  }
  return out;
}

struct Case {
  const char* source;
  const char* imports;
  std::string code;
};

void expect_compiled(const std::vector<Case>& cases, const TransformOptions& options = universal_options()) {
  const bool dynamic = options.generate == "dynamic";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(compile(c.source, options), imports(c.imports, dynamic) + c.code);
  }
}

struct FailureCase {
  const char* source;
  const char* message;
};

void expect_failures(const std::vector<FailureCase>& cases, const TransformOptions& options = universal_options()) {
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(compile(c.source, options), std::string("GenericFailure: GenericFailure, ") + c.message);
  }
}

TEST(UniversalTransform, ElementLocalsAndStatementOrder) {
  expect_compiled({
      {"<view/>;", "createElement", "(() => { var _el$ = _$createElement(\"view\"); return _el$; })();"},
      {"const v = <view/>;", "createElement", "var _el$ = _$createElement(\"view\"); const v = _el$;"},
      // Locals are numbered in the order of lowering; a child's statements come after its parent's
      // attribute statements and before the statement that attaches it.
      {"const v = <a x=\"1\"><b y=\"2\"/><c/></a>;", "insertNode setProp createElement",
       "var _el$ = _$createElement(\"a\"); _$setProp(_el$, \"x\", \"1\"); "
       "var _el$2 = _$createElement(\"b\"); _$setProp(_el$2, \"y\", \"2\"); _$insertNode(_el$, _el$2); "
       "var _el$3 = _$createElement(\"c\"); _$insertNode(_el$, _el$3); const v = _el$;"},
      {"const v = <a><b><c/></b></a>;", "insertNode createElement",
       "var _el$ = _$createElement(\"a\"); var _el$2 = _$createElement(\"b\"); var _el$3 = _$createElement(\"c\"); "
       "_$insertNode(_el$2, _el$3); _$insertNode(_el$, _el$2); const v = _el$;"},
      // The counter is file-wide.
      {"f(<a/>); g(<b/>);", "createElement",
       "f((() => { var _el$ = _$createElement(\"a\"); return _el$; })()); "
       "g((() => { var _el$2 = _$createElement(\"b\"); return _el$2; })());"},
      // Namespaced and hyphenated tags are native.
      {"const v = <svg:rect/>, w = <my-el/>;", "createElement",
       "const v = (() => { var _el$ = _$createElement(\"svg:rect\"); return _el$; })(), "
       "w = (() => { var _el$2 = _$createElement(\"my-el\"); return _el$2; })();"},
  });
}

TEST(UniversalTransform, AttributeValues) {
  auto one = [](const char* attributes, const char* props) {
    return "var _el$ = _$createElement(\"v\"); " + std::string(props) + " const e = _el$;";
  };
  struct AttributeCase {
    const char* attributes;
    const char* statements;
  };
  const std::vector<AttributeCase> cases = {
      {"a", "_$setProp(_el$, \"a\", true);"},
      {"a=\"x\"", "_$setProp(_el$, \"a\", \"x\");"},
      {"a=\"x &amp; y &lt;z&gt; &quot;\"", "_$setProp(_el$, \"a\", \"x & y <z> \\\"\");"},
      {"a={\"s\"}", "_$setProp(_el$, \"a\", \"s\");"},
      {"a={1.5}", "_$setProp(_el$, \"a\", \"1.5\");"},
      {"a={1 + 2}", "_$setProp(_el$, \"a\", \"3\");"},
      {"a={\"w\" + 2}", "_$setProp(_el$, \"a\", \"w2\");"},
      {"a={true}", "_$setProp(_el$, \"a\", \"true\");"},
      {"a={false}", "_$setProp(_el$, \"a\", \"false\");"},
      {"a={null}", "_$setProp(_el$, \"a\", \"null\");"},
      // A value that reads nothing is passed as written, set once.
      {"a={x}", "_$setProp(_el$, \"a\", x);"},
      {"a={`t${x}`}", "_$setProp(_el$, \"a\", `t${x}`);"},
      {"a={-1}", "_$setProp(_el$, \"a\", -1);"},
      {"a={() => go()}", "_$setProp(_el$, \"a\", () => go());"},
      // No name is special but `children` (the content, below), and namespaced names are kept whole.
      {"ref={r} class=\"c\" style={s} onClick={go}",
       "_$setProp(_el$, \"ref\", r); _$setProp(_el$, \"class\", \"c\"); _$setProp(_el$, \"style\", s); "
       "_$setProp(_el$, \"onClick\", go);"},
      {"xlink:href=\"#a\" on:tap={t}", "_$setProp(_el$, \"xlink:href\", \"#a\"); _$setProp(_el$, \"on:tap\", t);"},
  };
  for (const AttributeCase& c : cases) {
    std::string source = std::string("const e = <v ") + c.attributes + "/>;";
    SCOPED_TRACE(source);
    EXPECT_EQ(compile(source, universal_options()), imports("setProp createElement", false) + one("", c.statements));
  }
  // `children` is the content of an element without JSX children, as the same value between the
  // tags; JSX children win over it.
  expect_compiled({
      {"const e = <v children=\"k &amp; l\" a=\"1\"/>;", "createTextNode insertNode setProp createElement",
       "var _el$ = _$createElement(\"v\"); _$setProp(_el$, \"a\", \"1\"); _$insertNode(_el$, _$createTextNode(\"k & l\")); const e = _el$;"},
      {"const e = <v children={n()}/>;", "insert createElement", "var _el$ = _$createElement(\"v\"); _$insert(_el$, n); const e = _el$;"},
      {"const e = <v children={x}>y</v>;", "createTextNode insertNode createElement",
       "var _el$ = _$createElement(\"v\"); _$insertNode(_el$, _$createTextNode(\"y\")); const e = _el$;"},
  });
  // A value that reads something is set inside an effect, again whenever what it read changes.
  auto effect = [](const char* name, const char* value) {
    return std::string("_$effect(() => { return ") + value + "; }, (_v$, _$p) => { _$setProp(_el$, \"" + name + "\", _v$, _$p); });";
  };
  expect_compiled({
      {"const e = <v a={count()} b={p.q} c={`#${n()}`} d={!done()} e={x}/>;", "setProp createElement effect",
       "var _el$ = _$createElement(\"v\"); " + effect("a", "count()") + " " + effect("b", "p.q") + " " + effect("c", "`#${n()}`") + " " +
           effect("d", "!done()") + " _$setProp(_el$, \"e\", x); const e = _el$;"},
      // JSX inside an attribute expression is lowered too; an element written as the value is made
      // once (what it reads, its own effects follow), an expression holding one is dynamic.
      {"const e = <v a={<w/>}/>;", "setProp createElement",
       "var _el$ = _$createElement(\"v\"); _$setProp(_el$, \"a\", (() => { var _el$2 = _$createElement(\"w\"); return _el$2; })()); const e = _el$;"},
      {"const e = <v a={ok ? <w/> : null}/>;", "setProp createElement effect",
       "var _el$ = _$createElement(\"v\"); " + effect("a", "ok ? (() => { var _el$2 = _$createElement(\"w\"); return _el$2; })() : null") + " const e = _el$;"},
  });
}

TEST(UniversalTransform, Children) {
  auto element = [](const char* statements) {
    return "var _el$ = _$createElement(\"v\"); " + std::string(statements) + " const e = _el$;";
  };
  struct ChildCase {
    const char* children;
    const char* imports;
    const char* statements;
  };
  const std::vector<ChildCase> cases = {
      {"hello", "createTextNode insertNode createElement", "_$insertNode(_el$, _$createTextNode(\"hello\"));"},
      {"  a   b  ", "createTextNode insertNode createElement", "_$insertNode(_el$, _$createTextNode(\"  a   b  \"));"},
      {"\n  a\n  b\n", "createTextNode insertNode createElement", "_$insertNode(_el$, _$createTextNode(\"a b\"));"},
      {"\n  \n", "createElement", ""},
      {"x &amp; y&nbsp;", "createTextNode insertNode createElement", "_$insertNode(_el$, _$createTextNode(\"x & y\u00a0\"));"},
      {"{}", "createElement", ""},
      {"{\"s\"}", "createTextNode insertNode createElement", "_$insertNode(_el$, _$createTextNode(\"s\"));"},
      {"{2 * 3}", "insert createElement", "_$insert(_el$, 2 * 3);"},
      {"{1 + 2}", "createTextNode insertNode createElement", "_$insertNode(_el$, _$createTextNode(\"3\"));"},
      {"{null}", "createTextNode insertNode createElement", "_$insertNode(_el$, _$createTextNode(\"null\"));"},
      {"{false}", "createTextNode insertNode createElement", "_$insertNode(_el$, _$createTextNode(\"false\"));"},
      // What reads state is inserted as a function: `count()` as `count`, others in an arrow.
      {"{count()}", "insert createElement", "_$insert(_el$, count);"},
      {"{count(1)}", "insert createElement", "_$insert(_el$, () => { return count(1); });"},
      {"{p.q}", "insert createElement", "_$insert(_el$, () => { return p.q; });"},
      {"{ok() ? a : b}", "insert createElement", "_$insert(_el$, () => { return ok() ? a : b; });"},
      {"{...p.items}", "insert createElement", "_$insert(_el$, () => { return p.items; });"},
      {"{a}{b}", "insert createElement", "_$insert(_el$, a); _$insert(_el$, b);"},
      {"{...items}", "insert createElement", "_$insert(_el$, items);"},
      {"a{b}c", "createTextNode insert insertNode createElement",
       "_$insertNode(_el$, _$createTextNode(\"a\")); _$insert(_el$, b); _$insertNode(_el$, _$createTextNode(\"c\"));"},
      // A fragment's children take its place, as if written there.
      {"<>x</>", "createTextNode insertNode createElement", "_$insertNode(_el$, _$createTextNode(\"x\"));"},
      {"<></>", "createElement", ""},
      {"<><w/>t</>", "createTextNode insertNode createElement",
       "var _el$2 = _$createElement(\"w\"); _$insertNode(_el$, _el$2); _$insertNode(_el$, _$createTextNode(\"t\"));"},
      {"a<>b<><w/></></>c", "createTextNode insertNode createElement",
       "_$insertNode(_el$, _$createTextNode(\"a\")); _$insertNode(_el$, _$createTextNode(\"b\")); var _el$2 = _$createElement(\"w\"); "
       "_$insertNode(_el$, _el$2); _$insertNode(_el$, _$createTextNode(\"c\"));"},
      // The inner elements become their own immediately invoked arrows before `insert` is emitted.
      {"{list.map(x => <i>{x}</i>)}", "insert createElement",
       "_$insert(_el$, () => { return list.map((x) => (() => { var _el$2 = _$createElement(\"i\"); _$insert(_el$2, x); return _el$2; })()); });"},
  };
  for (const ChildCase& c : cases) {
    std::string source = std::string("const e = <v>") + c.children + "</v>;";
    SCOPED_TRACE(source);
    std::string statements = c.statements;
    EXPECT_EQ(compile(source, universal_options()),
              imports(c.imports, false) + (statements.empty() ? "var _el$ = _$createElement(\"v\"); const e = _el$;" : element(c.statements)));
  }
}

TEST(UniversalTransform, StatementLevelAndExpressionForm) {
  const char* iife = "(() => { var _el$ = _$createElement(\"v\"); return _el$; })()";
  auto with_iife = [&](const char* before, const char* after) { return std::string(before) + iife + after; };
  const std::string exported = with_iife("export const e = ", ";");
  const std::string two = with_iife("const e = ", ", f = 1;");
  const std::string paren_two = with_iife("let e = (", "), f;");
  const std::string returned = with_iife("function g() { return ", "; }");
  const std::string returned_paren = with_iife("function g() { return (", "); }");
  const std::string assigned = with_iife("e = ", ";");
  const std::string arrow = with_iife("const g = () => ", ";");
  expect_compiled({
      // One declarator initialised with an element, parenthesized or not, of any kind: hoisted.
      {"const e = <v/>;", "createElement", "var _el$ = _$createElement(\"v\"); const e = _el$;"},
      {"let e = (<v/>);", "createElement", "var _el$ = _$createElement(\"v\"); let e = _el$;"},
      {"var e = <v/>;", "createElement", "var _el$ = _$createElement(\"v\"); var e = _el$;"},
      {"function g() { const e = <v/>; return e; }", "createElement",
       "function g() { var _el$ = _$createElement(\"v\"); const e = _el$; return e; }"},
      {"if (ok) { const e = <v/>; }", "createElement", "if (ok) { var _el$ = _$createElement(\"v\"); const e = _el$; }"},
      // One pair of parentheses around any other initializer is dropped.
      {"const e = (x);", "", "const e = x;"},
      {"const e = ((x));", "", "const e = (x);"},
      // Not hoisted: exports, several declarators, returns, other expressions.
      {"export const e = <v/>;", "createElement", exported.c_str()},
      {"const e = <v/>, f = 1;", "createElement", two.c_str()},
      {"let e = (<v/>), f;", "createElement", paren_two.c_str()},
      {"function g() { return <v/>; }", "createElement", returned.c_str()},
      {"function g() { return (<v/>); }", "createElement", returned_paren.c_str()},
      {"e = <v/>;", "createElement", assigned.c_str()},
      {"const g = () => <v/>;", "createElement", arrow.c_str()},
      // A fragment initializer is replaced in place; nothing is put before the declaration.
      {"const e = <>t</>;", "", "const e = \"t\";"},
      {"const e = (<></>);", "", "const e = null;"},
      // Class fields have no rule of their own: their values are visited.
      {"class A { f = <v/>; }", "createElement", "class A { f = (() => { var _el$ = _$createElement(\"v\"); return _el$; })(); }"},
      {"const x = 1;", "", "const x = 1;"},
  });
}

TEST(UniversalTransform, Fragments) {
  expect_compiled({
      {"f(<></>);", "", "f(null);"},
      {"f(<>\n  \n</>);", "", "f(null);"},
      {"f(<>a &amp; b</>);", "", "f(\"a & b\");"},
      {"f(<>{x}</>);", "", "f(x);"},
      {"f(<>{count()}</>);", "", "f(count);"},
      {"f(<>{a.b}{c}</>);", "", "f([() => { return a.b; }, c]);"},
      {"f(<>{1}</>);", "", "f(1);"},
      {"f(<>{...xs}</>);", "", "f(xs);"},
      {"f(<>{}</>);", "", "f(null);"},
      {"f(<><></></>);", "", "f(null);"},
      {"f(<><>a</>b</>);", "", "f([\"a\", \"b\"]);"},
      {"f(<><v/></>);", "createElement", "f((() => { var _el$ = _$createElement(\"v\"); return _el$; })());"},
      {"f(<>a{b}<v>c</v></>);", "createTextNode insertNode createElement",
       "f([\"a\", b, (() => { var _el$ = _$createElement(\"v\"); _$insertNode(_el$, _$createTextNode(\"c\")); return _el$; })()]);"},
  });
}

TEST(UniversalTransform, Spreads) {
  auto spread = [](const char* children, const char* props, bool has_children, const char* after) {
    return std::string("var _el$ = _$createElement(\"v\"); _$spread(_el$, ") + props + (has_children ? ", true); " : ", false); ") + after +
           "const e = _el$;";
  };
  struct SpreadCase {
    const char* jsx;
    const char* imports;
    const char* props;
    bool has_children;
    const char* after;
  };
  const std::vector<SpreadCase> cases = {
      {"<v {...p}/>", "spread createElement", "p", false, ""},
      {"<v {...p()}/>", "spread createElement", "p()", false, ""},
      {"<v {...a} {...b}/>", "mergeProps spread createElement", "_$mergeProps(a, b)", false, ""},
      // The values of `setProp`; what reads state is a getter.
      {"<v x {...a} y=\"1 &amp; 2\" z={1} w={q.r} u={u} n:s=\"t\"/>", "mergeProps spread createElement",
       "_$mergeProps({ x: true }, a, { y: \"1 & 2\", z: \"1\", get w() { return q.r; }, u: u, \"n:s\": \"t\" })", false, ""},
      {"<v {...a} k=\"1\"></v>", "mergeProps spread createElement", "_$mergeProps(a, { k: \"1\" })", false, ""},
      // Any child written in the source counts, whitespace and empty containers included.
      {"<v {...p}> </v>", "createTextNode spread insertNode createElement", "p", true, "_$insertNode(_el$, _$createTextNode(\" \")); "},
      {"<v {...p}>\n</v>", "spread createElement", "p", true, ""},
      {"<v {...p}>{}</v>", "spread createElement", "p", true, ""},
      {"<v {...p}>{x}</v>", "spread insert createElement", "p", true, "_$insert(_el$, x); "},
  };
  for (const SpreadCase& c : cases) {
    std::string source = std::string("const e = ") + c.jsx + ";";
    SCOPED_TRACE(source);
    EXPECT_EQ(compile(source, universal_options()), imports(c.imports, false) + spread("", c.props, c.has_children, c.after));
  }
  // The spread argument's own JSX is lowered.
  expect_compiled({{"const e = <v {...{ a: <w/> }}/>;", "spread createElement",
                    "var _el$ = _$createElement(\"v\"); "
                    "_$spread(_el$, { a: (() => { var _el$2 = _$createElement(\"w\"); return _el$2; })() }, false); const e = _el$;"}});
}

TEST(UniversalTransform, Components) {
  expect_compiled({
      // No statement is hoisted for a component, even as the only initializer.
      {"const e = <Comp/>;", "createComponent", "const e = _$createComponent(Comp, {});"},
      {"f(<$x/>, <_y/>, <a.b.c/>, <a.text-input/>);", "createComponent",
       "f(_$createComponent($x, {}), _$createComponent(_y, {}), _$createComponent(a.b.c, {}), _$createComponent(a[\"text-input\"], {}));"},
      // Props: no value, strings decoded, expressions as written; what reads something (a call, a
      // member, JSX, below any operator) through getters (unless the static marker is inside the
      // braces or the name is `ref`).
      {"f(<C a b=\"x &amp; y\" c={1} d={g()} e={this.v} h={o.p} i={o[k]} j={/* @static */ o.p} ref={o.r} k={o?.p} l={(o.p)}/>);",
       "createComponent",
       "const _self$ = this; f(_$createComponent(C, { a: true, b: \"x & y\", c: 1, get d() { return g(); }, get e() { return _self$.v; }, "
       "get h() { return o.p; }, get i() { return o[k]; }, j: /* @static */ o.p, ref: o.r, get k() { return o?.p; }, get l() { return (o.p); } }));"},
      {"f(<Label text={name() + \"?\"} flag={!done()} n={n + 1}/>);", "createComponent",
       "f(_$createComponent(Label, { get text() { return name() + \"?\"; }, get flag() { return !done(); }, n: n + 1 }));"},
      {"f(<C a={<v/>}/>);", "createComponent createElement",
       "f(_$createComponent(C, { get a() { return (() => { var _el$ = _$createElement(\"v\"); return _el$; })(); } }));"},
      {"f(<C aria-label=\"l\"/>);", "createComponent", "f(_$createComponent(C, { \"aria-label\": \"l\" }));"},
      // `this` inside props and children getters is the enclosing method's, captured before the
      // statement; `<this/>` and `<this.Row/>` call it.
      {"class A { m() { return <this.Row t={this.theme} f={() => this.x}>{this.c}<v>{this.d}</v></this.Row>; } }",
       "createComponent insert createElement",
       "class A { m() { const _self$ = this; return _$createComponent(_self$.Row, { get t() { return _self$.theme; }, f: () => _self$.x, "
       "get children() { return [_self$.c, (() => { var _el$ = _$createElement(\"v\"); _$insert(_el$, () => { return _self$.d; }); return _el$; })()]; } }); } }"},
      {"class A { m() { return <this/>; } n() { if (a) return <C v={this.v}/>; } }", "createComponent",
       "class A { m() { const _self$ = this; return _$createComponent(_self$, {}); } "
       "n() { const _self$2 = this; if (a) return _$createComponent(C, { get v() { return _self$2.v; } }); } }"},
      // A class field declares its own capture, inside its value.
      {"class A { el = <C v={this.v}/>; r = () => <C w={this.w}/>; }", "createComponent",
       "class A { el = (() => { const _self$ = this; return _$createComponent(C, { get v() { return _self$.v; } }); })(); "
       "r = () => { const _self$2 = this; return _$createComponent(C, { get w() { return _self$2.w; } }); }; }"},
      // Spreads: a call is read through an arrow and forces the merge.
      {"f(<C {...p}/>);", "createComponent", "f(_$createComponent(C, p));"},
      {"f(<C {...p()}/>);", "createComponent mergeProps", "f(_$createComponent(C, _$mergeProps(() => { return p(); })));"},
      {"f(<C x={1} {...a} y={2}>t</C>);", "createComponent mergeProps",
       "f(_$createComponent(C, _$mergeProps({ x: 1 }, a, { y: 2, children: \"t\" })));"},
      // Children: one text item is plain; anything else is read through a getter.
      {"f(<C>\n  \n</C>);", "createComponent", "f(_$createComponent(C, {}));"},
      {"f(<C>{}</C>);", "createComponent", "f(_$createComponent(C, {}));"},
      {"f(<C>a &amp; b</C>);", "createComponent", "f(_$createComponent(C, { children: \"a & b\" }));"},
      {"f(<C>{x}</C>);", "createComponent", "f(_$createComponent(C, { get children() { return x; } }));"},
      {"f(<C>{1}</C>);", "createComponent", "f(_$createComponent(C, { get children() { return 1; } }));"},
      {"f(<C>{...xs}</C>);", "createComponent", "f(_$createComponent(C, { get children() { return xs; } }));"},
      {"f(<C>a{b}</C>);", "createComponent", "f(_$createComponent(C, { get children() { return [\"a\", b]; } }));"},
      {"f(<C>a<>b</></C>);", "createComponent", "f(_$createComponent(C, { get children() { return [\"a\", \"b\"]; } }));"},
      {"f(<C children=\"x\">y</C>);", "createComponent", "f(_$createComponent(C, { children: \"x\", children: \"y\" }));"},
      {"f(<C><v/></C>);", "createComponent createElement",
       "f(_$createComponent(C, { get children() { return (() => { var _el$ = _$createElement(\"v\"); return _el$; })(); } }));"},
      {"f(<C><D/></C>);", "createComponent", "f(_$createComponent(C, { get children() { return _$createComponent(D, {}); } }));"},
      // Among a native element's children a component's value is inserted: it may be text, a
      // list, null or a function rather than one node.
      {"const e = <v><C/></v>;", "createComponent insert createElement",
       "var _el$ = _$createElement(\"v\"); _$insert(_el$, _$createComponent(C, {})); const e = _el$;"},
  });
  // The static marker is searched in the braces' source text; an empty marker is in every text.
  TransformOptions marked = universal_options();
  marked.static_marker = "";
  expect_compiled({{"f(<C h={o.p} a={<v/>}/>);", "createComponent createElement",
                    "f(_$createComponent(C, { h: o.p, a: (() => { var _el$ = _$createElement(\"v\"); return _el$; })() }));"}},
                  marked);
  marked.static_marker = "once";
  expect_compiled({{"f(<C h={o.p /* once */} i={o.q}/>);", "createComponent",
                    "f(_$createComponent(C, { h: o.p /* once */, get i() { return o.q; } }));"}},
                  marked);
}

TEST(UniversalTransform, BuiltIns) {
  TransformOptions options = universal_options();
  options.built_ins = std::vector<std::string>{"For", "Show"};
  expect_compiled({
      {"f(<Show/>, <For/>, <Show/>, <FOR/>);", "createComponent Show For",
       "f(_$createComponent(_$Show, {}), _$createComponent(_$For, {}), _$createComponent(_$Show, {}), _$createComponent(FOR, {}));"},
      {"f(<For.Item/>);", "createComponent For", "f(_$createComponent(_$For.Item, {}));"},
  },
                  options);
}

TEST(UniversalTransform, ImportOrder) {
  // Whatever the order of first use.
  expect_compiled({
      {"f(<v a=\"1\">{x}t<w/></v>);", "createTextNode insert insertNode setProp createElement",
       "f((() => { var _el$ = _$createElement(\"v\"); _$setProp(_el$, \"a\", \"1\"); _$insert(_el$, x); "
       "_$insertNode(_el$, _$createTextNode(\"t\")); var _el$2 = _$createElement(\"w\"); _$insertNode(_el$, _el$2); return _el$; })());"},
      {"f(<C {...a} {...b}><v {...c} x=\"1\">t</v></C>);", "createTextNode createComponent mergeProps spread insertNode createElement",
       "f(_$createComponent(C, _$mergeProps(a, b, { get children() { return (() => { var _el$ = _$createElement(\"v\"); "
       "_$spread(_el$, _$mergeProps(c, { x: \"1\" }), true); _$insertNode(_el$, _$createTextNode(\"t\")); return _el$; })(); } })));"},
      {"const a = 1; f(a);", "", "const a = 1; f(a);"},
      {"", "", ""},
  });
}

TEST(UniversalTransform, DynamicMode) {
  const std::string dom_imports = "import { template as _$template } from \"r-dom\"; ";
  const std::string insert_dom = "import { insert as _$insert } from \"r-dom\"; ";
  const std::string div = "var _tmpl$ = /* @__PURE__ */ _$template(`<div>`); ";
  const std::string nested = div + "var _el$ = _$createElement2(\"view\"); _$insertNode2(_el$, _tmpl$()); const e = _el$;";
  const std::string top = dom_imports + insert_dom + div + "const e = (() => { var _el$ = _tmpl$(); _$insert(_el$, x); return _el$; })();";
  // The inner element is lowered (and its template registered) before the outer one's template.
  const std::string inside = dom_imports + insert_dom + "var _tmpl$ = /* @__PURE__ */ _$template(`<view>`); " +
                             "var _tmpl$2 = /* @__PURE__ */ _$template(`<div>`); " +
                             "const e = (() => { var _el$ = _tmpl$2(); _$insert(_el$, _tmpl$); return _el$; })();";
  const std::string mixed = "var _tmpl$ = /* @__PURE__ */ _$template(`<span>t`); var _el$ = _$createElement2(\"view\"); "
                            "_$insertNode2(_el$, _$createTextNode2(\"a\")); _$insertNode2(_el$, _tmpl$()); "
                            "_$insert2(_el$, x); const e = _el$;";
  const std::string constant = dom_imports + insert_dom + div + "const t = \"a\"; const e = (() => { var _el$ = _tmpl$(); _$insert(_el$, t); return _el$; })();";
  const std::string captured = dom_imports + insert_dom + "import { createComponent as _$createComponent } from \"r-dom\"; " + div +
                               "class A { m() { if (ok) { const _self$ = this; const e = (() => { var _el$ = _tmpl$(); "
                               "_$insert(_el$, _$createComponent(C, { get v() { return _self$.v; } })); return _el$; })(); } } }";
  const std::string both = dom_imports + insert_dom + "import { createComponent as _$createComponent } from \"r-dom\"; " + div +
                           "class A { m() { const _self$2 = this; const _self$ = this; return _$createComponent2(Comp, { get a() { return _self$.a; }, "
                           "get children() { return (() => { var _el$ = _tmpl$(); _$insert(_el$, _$createComponent(C, { get v() { return _self$2.v; } })); "
                           "return _el$; })(); } }); } }";
  const std::string unlisted = "var _el$ = _$createElement2(\"dIV\"); const e = _el$;";
  expect_compiled({
      // A listed element nested in a universal one comes from the DOM renderer and is attached with
      // `insertNode`; every universal local carries the suffix, the DOM's keep the plain form.
      {"const e = <view><div/></view>;", "insertNode createElement", (dom_imports + nested).c_str()},
      {"const e = <div>{x}</div>;", "", top.c_str()},
      // The DOM renderer lowers the whole subtree by its own rules, JSX in expressions included.
      {"const e = <div>{<view/>}</div>;", "", inside.c_str()},
      {"const e = <view>a<span>t</span>{x}</view>;", "createTextNode insert insertNode createElement",
       (dom_imports + mixed).c_str()},
      // The comparison is exact.
      {"const e = <dIV/>;", "createElement", unlisted.c_str()},
      // The DOM side never processes statements: it knows no constant, so `t` stays a value.
      {"const t = \"a\"; const e = <div>{t}</div>;", "", constant.c_str()},
      // A `this` that the DOM side's component captured is declared before the statement that
      // captured it, in the nearest list, as the DOM renderer does.
      {"class A { m() { if (ok) { const e = <div><C v={this.v}/></div>; } } }", "", captured.c_str()},
      // Both sides capture in one statement: one numbering, two names, both declared there.
      {"class A { m() { return <Comp a={this.a}><div><C v={this.v}/></div></Comp>; } }", "createComponent", both.c_str()},
  },
                  dynamic_options());

  TransformOptions with_built_ins = dynamic_options();
  with_built_ins.built_ins = std::vector<std::string>{"For"};
  expect_compiled({{"f(<For {...a} {...b}/>, <C>{x}</C>);", "createComponent mergeProps For",
                    "f(_$createComponent2(_$For, _$mergeProps2(a, b)), _$createComponent2(C, { get children() { return x; } }));"}},
                  with_built_ins);

  // Without the entry's own module the DOM side imports from the top-level one.
  TransformOptions shared_module = dynamic_options();
  (*shared_module.renderers)[0].module_name.reset();
  EXPECT_EQ(compile("const e = <view><div/></view>;", shared_module),
            "import { insertNode as _$insertNode2 } from \"r\"; import { createElement as _$createElement2 } from \"r\"; "
            "import { template as _$template } from \"r\"; " + nested);

  // Without an entry named "dom" (or with no entries) it is "universal", suffixes and all.
  for (auto renderers : {std::vector<RendererOption>{}, std::vector<RendererOption>{{"DOM", std::nullopt, {"div"}}}}) {
    TransformOptions options = dynamic_options();
    options.renderers = renderers;
    EXPECT_EQ(compile("const e = <view><div/></view>;", options), compile("const e = <view><div/></view>;", universal_options()));
  }
  EXPECT_EQ(compile("const e = <div/>;", universal_options()),
            imports("createElement", false) + "var _el$ = _$createElement(\"div\"); const e = _el$;");
}

// Namespaced names (listeners, `attr:` and `bool:` included) reach `setProp` as written; `use:`
// directives are called after the element's props are set and before its children are attached;
// an element written as an attribute value means the same as in braces.
TEST(UniversalTransform, ShorthandForms) {
  expect_compiled({
      {"const e = <v a=<w/>/>;", "setProp createElement",
       "var _el$ = _$createElement(\"v\"); _$setProp(_el$, \"a\", (() => { var _el$2 = _$createElement(\"w\"); return _el$2; })()); const e = _el$;"},
      {"const e = <v a=<></>/>;", "setProp createElement", "var _el$ = _$createElement(\"v\"); _$setProp(_el$, \"a\", null); const e = _el$;"},
      {"const e = <v on:click={f} attr:x={y} bool:z use:tip={t} use:u/>;", "setProp createElement use",
       "var _el$ = _$createElement(\"v\"); _$setProp(_el$, \"on:click\", f); _$setProp(_el$, \"attr:x\", y); _$setProp(_el$, \"bool:z\", true); "
       "_$use(tip, _el$, () => { return t; }); _$use(u, _el$, () => { return true; }); const e = _el$;"},
      {"const e = <v use:tip={t}><w/></v>;", "insertNode createElement use",
       "var _el$ = _$createElement(\"v\"); _$use(tip, _el$, () => { return t; }); var _el$2 = _$createElement(\"w\"); _$insertNode(_el$, _el$2); "
       "const e = _el$;"},
      {"const e = <v {...p} use:tip={t} xlink:href=\"#a\"/>;", "mergeProps spread createElement use",
       "var _el$ = _$createElement(\"v\"); _$spread(_el$, _$mergeProps(p, { \"xlink:href\": \"#a\" }), false); _$use(tip, _el$, () => { return t; }); "
       "const e = _el$;"},
      {"f(<C a:b=\"1\"/>);", "createComponent", "f(_$createComponent(C, { \"a:b\": \"1\" }));"},
      {"f(<C a=<v/>/>);", "createComponent createElement",
       "f(_$createComponent(C, { get a() { return (() => { var _el$ = _$createElement(\"v\"); return _el$; })(); } }));"},
      {"f(<C a=<></>/>);", "createComponent", "f(_$createComponent(C, { a: null }));"},
      {"f(<C><>{x}</></C>);", "createComponent", "f(_$createComponent(C, { get children() { return x; } }));"},
  });
  expect_compiled({{"const e = <view use:tip={t}/>;", "createElement use",
                    "var _el$ = _$createElement2(\"view\"); _$use2(tip, _el$, () => { return t; }); const e = _el$;"}},
                  dynamic_options());
}

TEST(UniversalTransform, Failures) {
  expect_failures({
      {"const e = <v use:my-tip={t}/>;", "A use: directive is named by an identifier, as in use:tooltip"},
      // The first failure wins; the statements after it are not lowered.
      {"const a = <v use:a-b/>; const b = <v><w use:c-d/></v>;", "A use: directive is named by an identifier, as in use:tooltip"},
  });
}

// Elements handed to the DOM renderer take the same forms by the DOM rules, and its failures are
// the element's.
TEST(UniversalTransform, DomElementsInDynamicMode) {
  EXPECT_EQ(compile("const e = <view><div on:x={f} a=<span/>><>t</></div></view>;", dynamic_options()),
            "import { insertNode as _$insertNode2 } from \"r\"; import { createElement as _$createElement2 } from \"r\"; "
            "import { template as _$template } from \"r-dom\"; import { effect as _$effect } from \"r-dom\"; "
            "import { setAttribute as _$setAttribute } from \"r-dom\"; "
            "var _tmpl$ = /* @__PURE__ */ _$template(`<span>`); var _tmpl$2 = /* @__PURE__ */ _$template(`<div>t`); "
            "var _el$ = _$createElement2(\"view\"); _$insertNode2(_el$, (() => { var _el$ = _tmpl$2(); _el$.addEventListener(\"x\", f); "
            "_$effect(() => { return _tmpl$(); }, (_v$) => { _$setAttribute(_el$, \"a\", _v$); }); return _el$; })()); const e = _el$;");
  expect_failures({
      {"const e = <view><div use:a-b/></view>;", "A use: directive is named by an identifier, as in use:tooltip"},
      {"const e = <view><div>{f(<p on:x/>)}</div></view>;", "An on: or oncapture: listener takes an expression, as in on:click={handler}"},
  },
                  dynamic_options());
}

}  // namespace
