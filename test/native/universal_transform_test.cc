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
  const char* code;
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
      {"a=\"x &amp; y &lt;z&gt; &quot;\"", "_$setProp(_el$, \"a\", \"x & y <z> &quot;\");"},
      {"a={\"s\"}", "_$setProp(_el$, \"a\", \"s\");"},
      {"a={1.5}", "_$setProp(_el$, \"a\", \"1.5\");"},
      {"a={1 + 2}", "_$setProp(_el$, \"a\", \"3\");"},
      {"a={\"w\" + 2}", "_$setProp(_el$, \"a\", \"w2\");"},
      {"a={true}", "_$setProp(_el$, \"a\", \"true\");"},
      {"a={false}", "_$setProp(_el$, \"a\", \"false\");"},
      {"a={null}", "_$setProp(_el$, \"a\", \"null\");"},
      // Everything else is passed as written, read once: no effect, no function around it.
      {"a={x}", "_$setProp(_el$, \"a\", x);"},
      {"a={count()}", "_$setProp(_el$, \"a\", count());"},
      {"a={`t`}", "_$setProp(_el$, \"a\", `t`);"},
      {"a={-1}", "_$setProp(_el$, \"a\", -1);"},
      // No name is special, and namespaced names are kept whole.
      {"ref={r} class=\"c\" style={s} onClick={go} children=\"k\"",
       "_$setProp(_el$, \"ref\", r); _$setProp(_el$, \"class\", \"c\"); _$setProp(_el$, \"style\", s); "
       "_$setProp(_el$, \"onClick\", go); _$setProp(_el$, \"children\", \"k\");"},
      {"xlink:href=\"#a\" on:tap={t}", "_$setProp(_el$, \"xlink:href\", \"#a\"); _$setProp(_el$, \"on:tap\", t);"},
  };
  for (const AttributeCase& c : cases) {
    std::string source = std::string("const e = <v ") + c.attributes + "/>;";
    SCOPED_TRACE(source);
    EXPECT_EQ(compile(source, universal_options()), imports("setProp createElement", false) + one("", c.statements));
  }
  // JSX inside an attribute expression is lowered too.
  expect_compiled({{"const e = <v a={<w/>}/>;", "setProp createElement",
                    "var _el$ = _$createElement(\"v\"); "
                    "_$setProp(_el$, \"a\", (() => { var _el$2 = _$createElement(\"w\"); return _el$2; })()); const e = _el$;"}});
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
      {"  a   b  ", "createTextNode insertNode createElement", "_$insertNode(_el$, _$createTextNode(\" a b \"));"},
      {"\n  a\n  b\n", "createTextNode insertNode createElement", "_$insertNode(_el$, _$createTextNode(\"a b\"));"},
      {"\n  \n", "createElement", ""},
      {"x &amp; y&nbsp;", "createTextNode insertNode createElement", "_$insertNode(_el$, _$createTextNode(\"x & y\u00a0\"));"},
      {"{}", "createElement", ""},
      {"{\"s\"}", "createTextNode insertNode createElement", "_$insertNode(_el$, _$createTextNode(\"s\"));"},
      {"{2 * 3}", "insert createElement", "_$insert(_el$, 2 * 3);"},
      {"{1 + 2}", "createTextNode insertNode createElement", "_$insertNode(_el$, _$createTextNode(\"3\"));"},
      {"{null}", "createTextNode insertNode createElement", "_$insertNode(_el$, _$createTextNode(\"null\"));"},
      {"{false}", "createTextNode insertNode createElement", "_$insertNode(_el$, _$createTextNode(\"false\"));"},
      {"{count()}", "insert createElement", "_$insert(_el$, count());"},
      {"{a}{b}", "insert createElement", "_$insert(_el$, a); _$insert(_el$, b);"},
      {"{...items}", "insert createElement", "_$insert(_el$, items);"},
      {"a{b}c", "createTextNode insert insertNode createElement",
       "_$insertNode(_el$, _$createTextNode(\"a\")); _$insert(_el$, b); _$insertNode(_el$, _$createTextNode(\"c\"));"},
      {"<>x</>", "insert createElement", "_$insert(_el$, \"x\");"},
      {"<></>", "insert createElement", "_$insert(_el$, null);"},
      {"<><w/>t</>", "insert createElement",
       "_$insert(_el$, [(() => { var _el$2 = _$createElement(\"w\"); return _el$2; })(), \"t\"]);"},
      // The inner elements become their own immediately invoked arrows before `insert` is emitted.
      {"{list.map(x => <i>{x}</i>)}", "insert createElement",
       "_$insert(_el$, list.map((x) => (() => { var _el$2 = _$createElement(\"i\"); _$insert(_el$2, x); return _el$2; })()));"},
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
      {"f(<>{count()}</>);", "", "f(count());"},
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

TEST(UniversalTransform, ImportOrder) {
  // Whatever the order of first use.
  expect_compiled({
      {"f(<v a=\"1\">{x}t<w/></v>);", "createTextNode insert insertNode setProp createElement",
       "f((() => { var _el$ = _$createElement(\"v\"); _$setProp(_el$, \"a\", \"1\"); _$insert(_el$, x); "
       "_$insertNode(_el$, _$createTextNode(\"t\")); var _el$2 = _$createElement(\"w\"); _$insertNode(_el$, _el$2); return _el$; })());"},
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
  },
                  dynamic_options());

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

TEST(UniversalTransform, Failures) {
  expect_failures({
      {"const e = <v a=<w/>/>;", "Universal JSX attribute values are not implemented in the AST-native milestone yet"},
      {"const e = <v a=<></>/>;", "Universal JSX attribute values are not implemented in the AST-native milestone yet"},
      {"f(<v><w a=<x/>/></v>);", "Universal JSX attribute values are not implemented in the AST-native milestone yet"},
      {"f(<>{g(<w a=<x/>/>)}</>);", "Universal JSX attribute values are not implemented in the AST-native milestone yet"},
  });
  // The first failure wins; the statements after it are not lowered.
  expect_failures({{"const a = <v a=<w/>/>; const b = <v b=<></>/>;",
                    "Universal JSX attribute values are not implemented in the AST-native milestone yet"}});
}

TEST(UniversalTransform, DomFailuresSurfaceThroughTheEmbeddedTransform) {
  expect_failures({
      // A failure of the DOM-handed element's own parts, and one met by the DOM transform's walk of
      // an expression it keeps.
      {"const e = <view><div a=<b/>/></view>;", "JSX attribute element values are not implemented in the AST-native milestone yet"},
      {"const e = <view><div><></></div></view>;", "Fragments and spread children are not implemented in the AST-native milestone yet"},
      {"const e = <view><div>{f(<>{...xs}</>)}</div></view>;",
       "Fragment spread children are not implemented in the AST-native milestone yet"},
      {"f(<div>{f(<>{...xs}</>)}</div>); const e = <v a=<w/>/>;",
       "Fragment spread children are not implemented in the AST-native milestone yet"},
  },
                  dynamic_options());
}

}  // namespace
