// Whole-file lowering in "ssr" mode: string templates, escaping, `_$escape` values, hydration keys
// and deferred children, fragments, `_$ssrElement` for spreads, `this` capture, the import order
// and the failures. Output is the printer's, folded onto one line (each line break and its
// indentation become one blank). Import abbreviations: E escape, S ssr, H ssrHydrationKey,
// SE ssrElement, MP mergeProps, SS ssrStyle, SC ssrClassName, SA ssrAttribute.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ssr/transform.h"
#include "transform.h"
#include "syntax/parser.h"
#include "syntax/printer.h"

using namespace jsxc;

namespace {

struct Options {
  bool hydratable = false;
  std::vector<std::string> built_ins;
  std::string static_marker = "@static";
};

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

std::string lower(std::string_view source, const Options& options) {
  syntax::Arena arena;
  syntax::ParseResult parsed = syntax::parse(arena, source, syntax::SourceType::jsx_module());
  if (!parsed.ok) return "test input: " + std::string(parsed.diagnostic.message);
  config::RendererConfig config;
  config.module_name = "r";
  config.built_ins = options.built_ins;
  config.flags.hydratable = options.hydratable;
  config.static_marker = options.static_marker;
  ssr::AstSsrTransform transform(config, source, arena);
  transform.process_statements(parsed.program->body);
  if (transform.failed()) return transform.error_slot().failure().text();
  transform.prepend_helpers(parsed.program->body);
  syntax::PrintResult printed = syntax::print_program(*parsed.program, parsed.comments, source);
  if (!printed.ok) return "print: " + std::string(printed.error);
  return one_line(printed.code);
}

// Expands the leading import abbreviations ("E; S; a = ...").
std::string expand(std::string_view expected) {
  static const std::pair<std::string_view, std::string_view> kImports[] = {
      {"E", "escape"},     {"S", "ssr"},         {"H", "ssrHydrationKey"}, {"SE", "ssrElement"},
      {"MP", "mergeProps"}, {"SS", "ssrStyle"}, {"SC", "ssrClassName"},   {"SA", "ssrAttribute"}};
  std::string out;
  for (bool more = true; more;) {
    more = false;
    for (auto [abbreviation, name] : kImports) {
      if (expected.substr(0, abbreviation.size() + 2) != std::string(abbreviation) + "; ") continue;
      out.append("import { ").append(name).append(" as _$").append(name).append(" } from \"r\"; ");
      expected.remove_prefix(abbreviation.size() + 2);
      more = true;
    }
  }
  return out.append(expected);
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

Options hydratable() {
  Options options;
  options.hydratable = true;
  return options;
}

TEST(SsrTemplate, PartsAndValues) {
  expect_lowered({
      // No values: one string, never an array.
      {"a = <div/>;", "S; a = _$ssr(\"<div></div>\");"},
      {"a = <div><p>x</p><p>y</p></div>;", "S; a = _$ssr(\"<div><p>x</p><p>y</p></div>\");"},
      // A value at the end leaves the closing tag as the next part; at the start, a part ending in ">".
      {"a = <div>x{v}</div>;", "E; S; a = _$ssr([\"<div>x\", \"</div>\"], _$escape(v));"},
      {"a = <div>{v}x</div>;", "E; S; a = _$ssr([\"<div>\", \"x</div>\"], _$escape(v));"},
      // Adjacent values are separated by an empty part.
      {"a = <div>{v}{w}</div>;", "E; S; a = _$ssr([\"<div>\", \"\", \"</div>\"], _$escape(v), _$escape(w));"},
      // Native children join the parent's template, values and all.
      {"a = <div><p>{v}</p>{w}</div>;", "E; S; a = _$ssr([\"<div><p>\", \"</p>\", \"</div>\"], _$escape(v), _$escape(w));"},
      {"a = <ul><li>{v}</li><li/></ul>;", "E; S; a = _$ssr([\"<ul><li>\", \"</li><li></li></ul>\"], _$escape(v));"},
      // Every element has its own call and literals, even with equal parts.
      {"a = [<i/>, <i/>];", "S; a = [_$ssr(\"<i></i>\"), _$ssr(\"<i></i>\")];"},
      // Void elements close nothing and drop their children; other tags are always closed.
      {"a = <div><br/><input disabled/><img src=\"a.png\"/></div>;", "S; a = _$ssr(\"<div><br><input disabled><img src=\\\"a.png\\\"></div>\");"},
      {"a = <br>{v}<b/></br>;", "S; a = _$ssr(\"<br>\");"},
      {"a = <my-el/>;", "S; a = _$ssr(\"<my-el></my-el>\");"},
      {"a = <svg:rect/>;", "S; a = _$ssr(\"<svg:rect></svg:rect>\");"},
      // A return keeps its parentheses: the element is lowered where it stands.
      {"function f() { return (<p/>); }", "S; function f() { return (_$ssr(\"<p></p>\")); }"},
      {"const x = 1;", "const x = 1;"},
  });
}

TEST(SsrTemplate, TextEscaping) {
  expect_lowered({
      // JSX text is trimmed like markup, and written as it is: entities stay as written.
      {"a = <p>a &amp; b &lt; c</p>;", "S; a = _$ssr(\"<p>a &amp; b &lt; c</p>\");"},
      {"a = <p>\n  Hello\n  world\n</p>;", "S; a = _$ssr(\"<p>Hello world</p>\");"},
      {"a = <p> a <b/> </p>;", "S; a = _$ssr(\"<p> a <b></b> </p>\");"},
      // Compile-time values are escaped: "&" first, then "<".
      {"a = <p>{\"x<y & z\"}</p>;", "S; a = _$ssr(\"<p>x&lt;y &amp; z</p>\");"},
      {"a = <p>{\"&lt;\"}</p>;", "S; a = _$ssr(\"<p>&amp;lt;</p>\");"},
      {"a = <p>{1.5}{2}{true}{false}{null}</p>;", "S; a = _$ssr(\"<p>1.52truefalsenull</p>\");"},
      {"a = <p>{\"a\" + 1 + 2}</p>;", "S; a = _$ssr(\"<p>a12</p>\");"},
      {"a = <p>{1 + 2}</p>;", "S; a = _$ssr(\"<p>3</p>\");"},
      // Empty containers and comments render nothing.
      {"a = <p>{}{ }</p>;", "S; a = _$ssr(\"<p></p>\");"},
      // Only literals are known: a constant's name is still a dynamic value.
      {"const s = \"k\"; a = <p>{s}</p>;", "E; S; const s = \"k\"; a = _$ssr([\"<p>\", \"</p>\"], _$escape(s));"},
  });
}

TEST(SsrTemplate, Attributes) {
  expect_lowered({
      // String values arrive with their entities decoded and are escaped once: & " < (not > or ').
      {"a = <a title=\"&amp;&quot;&lt;>'\"/>;", "S; a = _$ssr(\"<a title=\\\"&amp;&quot;&lt;>'\\\"></a>\");"},
      {"a = <a title='say \"hi\"'/>;", "S; a = _$ssr(\"<a title=\\\"say &quot;hi&quot;\\\"></a>\");"},
      {"a = <a title={\"a&\\\"<\"}/>;", "S; a = _$ssr(\"<a title=\\\"a&amp;&quot;&lt;\\\"></a>\");"},
      // Literal booleans and absent values are decided here: `true` is the bare name, `false`,
      // `null` and `undefined` leave the attribute out, except where the text means something.
      {"a = <a n={1} m={0.5} t={true} f={false} z={null} u={undefined} aria-t={true} data-f={false} aria-n={null}/>;",
       "S; a = _$ssr(\"<a n=\\\"1\\\" m=\\\"0.5\\\" t aria-t=\\\"true\\\" data-f=\\\"false\\\"></a>\");"},
      {"a = <input disabled value=\"\"/>;", "S; a = _$ssr(\"<input disabled value=\\\"\\\">\");"},
      // Dynamic values: one `_$ssrAttribute` piece each, with its own leading blank.
      {"a = <a href={url}/>;", "S; SA; a = _$ssr([\"<a\", \"></a>\"], _$ssrAttribute(\"href\", url));"},
      {"a = <a x={u} y={v}>t</a>;", "S; SA; a = _$ssr([\"<a\", \"\", \">t</a>\"], _$ssrAttribute(\"x\", u), _$ssrAttribute(\"y\", v));"},
      {"a = <a aria-busy={b} data-x={x}/>;",
       "S; SA; a = _$ssr([\"<a\", \"\", \"></a>\"], _$ssrAttribute(\"aria-busy\", b, true), _$ssrAttribute(\"data-x\", x, true));"},
      // Handlers written as expressions, `ref` and `prop:` never reach the markup; a handler
      // written as a string is the page's own markup; `children` is the content, not an attribute.
      {"a = <b onClick={go} on:x={go} oncapture:y={go} ref={r} onmouseover=\"h()\" children=\"k\"/>;",
       "S; a = _$ssr(\"<b onmouseover=\\\"h()\\\">k</b>\");"},
      // Class and style: what is known is folded, the rest goes through its helper.
      {"a = <b className={c} style={s} class=\"x\" classList={{ on: o, big: true, no: 0 }}/>;",
       "S; SS; SC; a = _$ssr([\"<b class=\\\"x big \", \"\\\" style=\\\"\", \"\\\"></b>\"], _$ssrClassName([c, { on: o }]), _$ssrStyle(s));"},
      {"a = <b class={{ a: false }} style={{ width: \"1px\", top: 0, left: null, right: false }}/>;",
       "S; a = _$ssr(\"<b style=\\\"width:1px;top:0\\\"></b>\");"},
      {"a = <b style={{ a: \"1\", b: m, c: \"2\" }}/>;", "S; SS; a = _$ssr([\"<b style=\\\"a:1;\", \"\\\"></b>\"], _$ssrStyle({ b: m, c: \"2\" }));"},
      {"a = <b style={{ [k]: 1 }} class={[...l]}/>;",
       "S; SS; SC; a = _$ssr([\"<b style=\\\"\", \"\\\" class=\\\"\", \"\\\"></b>\"], _$ssrStyle({ [k]: 1 }), _$ssrClassName([...l]));"},
      // Namespaces: "prop" is dropped with its value; svg, xml, xlink and mathml are written.
      {"a = <use prop:value={v} xlink:href=\"#i\" xml:lang={l}/>;",
       "S; SA; a = _$ssr([\"<use xlink:href=\\\"#i\\\"\", \"></use>\"], _$ssrAttribute(\"xml:lang\", l));"},
      // JSX inside an attribute expression is lowered too.
      {"a = <a x={<i/>}/>;", "S; SA; a = _$ssr([\"<a\", \"></a>\"], _$ssrAttribute(\"x\", _$ssr(\"<i></i>\")));"},
      // `this` in a template's own expressions stays as written.
      {"class C { m() { return <a x={this.u}>{this.v}</a>; } }",
       "E; S; SA; class C { m() { return _$ssr([\"<a\", \">\", \"</a>\"], _$ssrAttribute(\"x\", this.u), _$escape(this.v)); } }"},
  });
}

// `innerHTML`, `textContent`, `innerText` and a `children` attribute are the element's content.
TEST(SsrTemplate, ContentProperties) {
  expect_lowered({
      // Text is escaped: at compile time when known ("&" first, then "<"), by `_$escape` otherwise.
      {"a = <p textContent=\"a<b>&c\"/>;", "S; a = _$ssr(\"<p>a&lt;b>&amp;c</p>\");"},
      {"a = <p textContent={1 + 2} id=\"i\"/>;", "S; a = _$ssr(\"<p id=\\\"i\\\">3</p>\");"},
      {"a = <p innerText={t}/>;", "E; S; a = _$ssr([\"<p>\", \"</p>\"], _$escape(t));"},
      // Markup is written as the author gave it.
      {"a = <p innerHTML=\"<b>x</b> &amp;\"/>;", "S; a = _$ssr(\"<p><b>x</b> &</p>\");"},
      {"a = <p innerHTML={\"<i>\" + 1}/>;", "S; a = _$ssr(\"<p><i>1</p>\");"},
      {"a = <p innerHTML={h}/>;", "S; a = _$ssr([\"<p>\", \"</p>\"], _$ssr(String(h ?? \"\")));"},
      // `null` and `undefined` leave the element empty.
      {"a = [<p textContent={null}/>, <p innerHTML={undefined}/>];", "S; a = [_$ssr(\"<p></p>\"), _$ssr(\"<p></p>\")];"},
      // The property wins over the JSX children, which are not rendered; the last property counts.
      {"a = <p textContent={t}>kid {x}<b/></p>;", "E; S; a = _$ssr([\"<p>\", \"</p>\"], _$escape(t));"},
      {"a = <p innerHTML=\"<b/>\" textContent=\"<b/>\"/>;", "S; a = _$ssr(\"<p>&lt;b/></p>\");"},
      // A `children` attribute is content only where there are no JSX children.
      {"a = <p children={c}/>;", "E; S; a = _$ssr([\"<p>\", \"</p>\"], _$escape(c));"},
      {"a = <p children={<b/>}>{}</p>;", "E; S; a = _$ssr([\"<p>\", \"</p>\"], _$escape(_$ssr(\"<b></b>\")));"},
      {"a = <p children=\"k\">kid</p>;", "S; a = _$ssr(\"<p>kid</p>\");"},
      // Void elements have no content.
      {"a = <input textContent={t}/>;", "S; a = _$ssr(\"<input>\");"},
  });
}

// Form fields show what their properties mean: a textarea's value is its text, a select's value
// marks the option that matches it, and an input's defaults are the attributes they reflect.
TEST(SsrTemplate, FormFields) {
  expect_lowered({
      // A textarea's value (or default value) is its escaped text and wins over its children; a
      // text that may start with a line break gets one in front, which the HTML parser drops.
      {"a = <textarea name=\"n\" value={note}/>;", "E; S; a = _$ssr([\"<textarea name=\\\"n\\\">\\n\", \"</textarea>\"], _$escape(note));"},
      {"a = <p><textarea value={\"\\nx\"}/><textarea defaultValue=\"x\"/></p>;", "S; a = _$ssr(\"<p><textarea>\\n\\nx</textarea><textarea>x</textarea></p>\");"},
      {"a = <textarea value=\"a</textarea>&\" defaultValue=\"d\">kid {x}</textarea>;", "S; a = _$ssr(\"<textarea>a&lt;/textarea>&amp;</textarea>\");"},
      {"a = [<textarea value={null}/>, <textarea defaultValue={1 + 2}/>];", "S; a = [_$ssr(\"<textarea></textarea>\"), _$ssr(\"<textarea>3</textarea>\")];"},
      // A known select value against known option values (or texts) is decided here; an option's
      // own `selected` gives way to the select's value.
      {"a = <select value=\"b\"><option value=\"a\">A</option><option>\n  b\n</option><option selected value=\"c\">C</option></select>;",
       "S; a = _$ssr(\"<select><option value=\\\"a\\\">A</option><option selected>b</option><option value=\\\"c\\\">C</option></select>\");"},
      {"a = <select value={2}><optgroup><option value={2}>two</option></optgroup></select>;",
       "S; a = _$ssr(\"<select><optgroup><option value=\\\"2\\\" selected>two</option></optgroup></select>\");"},
      // No value: the options are as written.
      {"a = <select value={null}><option selected>a</option></select>;", "S; a = _$ssr(\"<select><option selected>a</option></select>\");"},
      // A dynamic value is held once as a string, in its place, and compared by each option, direct
      // or produced by an expression, until one matched (it is then cleared: a select shows the
      // first option its value names); a dynamic option value is held the same way.
      {"a = <select id={i} value={v()}><option value=\"s\">S</option>{xs.map((x) => <option value={x}>{x}</option>)}</select>;",
       "E; S; SA; a = ((_select$, _option$) => { return _$ssr([\"<select\", \"\", \"><option value=\\\"s\\\"\", \">S</option>\", \"</select>\"], "
       "_$ssrAttribute(\"id\", i), (_select$ = String(v()), \"\"), _$ssrAttribute(\"selected\", \"s\" === _select$ && !(_select$ = null)), "
       "_$escape(xs.map((x) => _$ssr([\"<option\", \"\", \">\", \"</option>\"], _$ssrAttribute(\"value\", _option$ = x), "
       "_$ssrAttribute(\"selected\", String(_option$) === _select$ && !(_select$ = null)), _$escape(x))))); })();"},
      {"a = <p><select value=\"m\"><option value={x}>X</option></select></p>;",
       "S; SA; a = _$ssr([\"<p>\", \"</p>\"], ((_select$, _option$) => { return _$ssr([\"<select><option\", \"\", \">X</option></select>\"], "
       "_$ssrAttribute(\"value\", _option$ = x), _$ssrAttribute(\"selected\", String(_option$) === _select$ && !(_select$ = null))); })(\"m\"));"},
      // Only the first option the value names is chosen, now or when the page is rendered.
      {"a = <select value=\"a\"><option>a</option><option value=\"a\">A</option></select>;",
       "S; a = _$ssr(\"<select><option selected>a</option><option value=\\\"a\\\">A</option></select>\");"},
      {"a = <select value=\"a\"><option value={x}>X</option><option>a</option></select>;",
       "S; SA; a = ((_select$, _option$) => { return _$ssr([\"<select><option\", \"\", \">X</option><option\", \">a</option></select>\"], "
       "_$ssrAttribute(\"value\", _option$ = x), _$ssrAttribute(\"selected\", String(_option$) === _select$ && !(_select$ = null)), "
       "_$ssrAttribute(\"selected\", \"a\" === _select$ && !(_select$ = null))); })(\"a\");"},
      // Input defaults are the `value` and `checked` attributes, unless the field sets those itself.
      {"a = <input defaultValue=\"d&\" defaultChecked type=\"checkbox\"/>;", "S; a = _$ssr(\"<input value=\\\"d&amp;\\\" checked type=\\\"checkbox\\\">\");"},
      {"a = <input defaultValue={d} defaultChecked={k}/>;", "S; SA; a = _$ssr([\"<input\", \"\", \">\"], _$ssrAttribute(\"value\", d), _$ssrAttribute(\"checked\", k));"},
      {"a = <input value={v} defaultValue=\"d\" checked={c} defaultChecked/>;",
       "S; SA; a = _$ssr([\"<input\", \"\", \">\"], _$ssrAttribute(\"value\", v), _$ssrAttribute(\"checked\", c));"},
  });
  expect_lowered({{"a = <select value={v}><option value=\"a\">A</option></select>;",
                   "S; H; SA; a = ((_select$, _option$) => { return _$ssr([\"<select\", \"\", \"><option value=\\\"a\\\"\", \">A</option></select>\"], "
                   "_$ssrHydrationKey(), (_select$ = String(v), \"\"), _$ssrAttribute(\"selected\", \"a\" === _select$ && !(_select$ = null))); })();"}},
                 hydratable());
}

TEST(SsrTemplate, DynamicChildren) {
  expect_lowered({
      {"a = <p>{a.b}{f()}</p>;", "E; S; a = _$ssr([\"<p>\", \"\", \"</p>\"], _$escape(a.b), _$escape(f()));"},
      {"a = <p>{...xs}</p>;", "E; S; a = _$ssr([\"<p>\", \"</p>\"], _$escape(xs));"},
      // Nested JSX in a child expression is lowered before it is escaped.
      {"a = <p>{ok ? <b/> : <i>{v}</i>}</p>;",
       "E; S; a = _$ssr([\"<p>\", \"</p>\"], _$escape(ok ? _$ssr(\"<b></b>\") : _$ssr([\"<i>\", \"</i>\"], _$escape(v))));"},
      {"a = <p>{list.map(x => <li>{x}</li>)}</p>;",
       "E; S; a = _$ssr([\"<p>\", \"</p>\"], _$escape(list.map((x) => _$ssr([\"<li>\", \"</li>\"], _$escape(x)))));"},
  });
}

TEST(SsrTemplate, Hydratable) {
  expect_lowered(
      {
          // The outermost element always has the key right after its tag name, so always an array.
          {"a = <div/>;", "S; H; a = _$ssr([\"<div\", \"></div>\"], _$ssrHydrationKey());"},
          {"a = <div class=\"a\">t{x}</div>;",
           "E; S; H; a = _$ssr([\"<div\", \" class=\\\"a\\\">t<!--[-->\", \"<!--]--></div>\"], _$ssrHydrationKey(), _$escape(x));"},
          // Children joined into the template get no key of their own.
          {"a = <div><p/></div>;", "S; H; a = _$ssr([\"<div\", \"><p></p></div>\"], _$ssrHydrationKey());"},
          // Children that may render nodes are deferred behind an arrow; plain values are not. Every
          // child value sits between the comments "<!--[-->" and "<!--]-->".
          {"a = <div>{f()}{x}</div>;",
           "E; S; H; a = _$ssr([\"<div\", \"><!--[-->\", \"<!--]--><!--[-->\", \"<!--]--></div>\"], _$ssrHydrationKey(), () => { return _$escape(f()); }, _$escape(x));"},
          {"a = <div>{props.children}{props.child}{p?.children}</div>;",
           "E; S; H; a = _$ssr([\"<div\", \"><!--[-->\", \"<!--]--><!--[-->\", \"<!--]--><!--[-->\", \"<!--]--></div>\"], _$ssrHydrationKey(), () => { return _$escape(props.children); }, "
           "_$escape(props.child), () => { return _$escape(p?.children); });"},
          {"a = <div>{ok ? <b/> : x}{ok ? x : y}{a && f()}{f() || x}{p?.()}</div>;",
           "E; S; H; a = _$ssr([\"<div\", \"><!--[-->\", \"<!--]--><!--[-->\", \"<!--]--><!--[-->\", \"<!--]--><!--[-->\", \"<!--]--><!--[-->\", \"<!--]--></div>\"], _$ssrHydrationKey(), "
           "() => { return _$escape(ok ? _$ssr([\"<b\", \"></b>\"], _$ssrHydrationKey()) : x); }, _$escape(ok ? x : y), "
           "() => { return _$escape(a && f()); }, _$escape(f() || x), _$escape(p?.()));"},
          {"a = <title>{t}</title>;", "E; S; H; a = _$ssr([\"<title\", \">\", \"</title>\"], _$ssrHydrationKey(), _$escape(t));"},  // text only
          {"a = <div>{...xs}</div>;", "E; S; H; a = _$ssr([\"<div\", \"><!--[-->\", \"<!--]--></div>\"], _$ssrHydrationKey(), () => { return _$escape(xs); });"},
          // A child through `_$ssrElement` is part of the client's template: in place, no region, no
          // key; a plain call until something before it was deferred.
          {"a = <div><i {...s}/>{f()}<b {...t}/></div>;",
           "E; S; H; SE; a = _$ssr([\"<div\", \">\", \"<!--[-->\", \"<!--]-->\", \"</div>\"], _$ssrHydrationKey(), _$ssrElement(\"i\", s, undefined, false), "
           "() => { return _$escape(f()); }, () => { return _$ssrElement(\"b\", t, undefined, false); });"},
          // The deferral holds across nested elements: the component renders after `f()`.
          {"a = <div><p>{f()}</p><C/></div>;",
           "E; S; H; a = _$ssr([\"<div\", \"><p><!--[-->\", \"<!--]--></p><!--[-->\", \"<!--]--></div>\"], _$ssrHydrationKey(), () => { return _$escape(f()); }, () => { return C({}); });"},
      },
      hydratable());
}

TEST(SsrFragments, Values) {
  expect_lowered({
      {"a = <></>;", "a = null;"},
      {"a = <>\n  \n</>;", "a = null;"},
      {"a = <>Hi</>;", "a = \"Hi\";"},
      // Fragment text is decoded like the other renderers' fragment text.
      {"a = <>a &amp; b</>;", "a = \"a & b\";"},
      {"a = <><i/></>;", "S; a = _$ssr(\"<i></i>\");"},
      {"a = <>{1}</>;", "a = \"1\";"},
      {"a = <>{x}{f()}{\"<\"}</>;", "a = [x, f(), \"<\"];"},
      {"a = <><></></>;", "a = null;"},
      {"a = <>a<>b{c}</></>;", "a = [\"a\", \"b\", c];"},  // a nested fragment's children take its place
      {"a = <>{...xs}</>;", "a = xs;"},
      {"a = <>{}</>;", "a = null;"},
  });
  expect_lowered({{"a = <><i/>{x}</>;", "S; H; a = [_$ssr([\"<i\", \"></i>\"], _$ssrHydrationKey()), x];"}}, hydratable());
}

TEST(SsrSpreadElements, Calls) {
  expect_lowered({
      {"a = <div {...p}>t</div>;", "SE; a = _$ssrElement(\"div\", p, \"t\", false);"},
      {"a = <div {...f()}/>;", "SE; a = _$ssrElement(\"div\", f(), undefined, false);"},
      // Pending attributes become one object per run between spreads.
      {"a = <div {...a} id=\"x\" hidden {...b}/>;", "SE; MP; a = _$ssrElement(\"div\", _$mergeProps(a, { id: \"x\", hidden: true }, b), undefined, false);"},
      // Expression values are passed as written: no getters, no static folding, no `_$escape`.
      {"a = <div x={f()} y={1} aria-label={l} {...a}/>;",
       "SE; MP; a = _$ssrElement(\"div\", _$mergeProps({ x: f(), y: 1, \"aria-label\": l }, a), undefined, false);"},
      {"a = <div {...a} prop:x={1}/>;", "SE; a = _$ssrElement(\"div\", a, undefined, false);"},
      // Handlers written as expressions and refs stay on the client, as in a template.
      {"a = <div {...a} onClick={f} on:x={f} oncapture:y={f} ref={r} id=\"i\"/>;",
       "SE; MP; a = _$ssrElement(\"div\", _$mergeProps(a, { id: \"i\" }), undefined, false);"},
      // A string value reaches the runtime as the text it means (the runtime escapes it), as in a template.
      {"a = <div {...a} t=\"a &amp; b\"/>;", "SE; MP; a = _$ssrElement(\"div\", _$mergeProps(a, { t: \"a & b\" }), undefined, false);"},
      // Children: text, native elements (each its own call), fragments.
      {"a = <div {...a}><p>{x}</p>text<>y</></div>;",
       "E; S; SE; a = _$ssrElement(\"div\", a, [_$ssr([\"<p>\", \"</p>\"], _$escape(x)), \"text\", \"y\"], false);"},
      {"a = <div {...a}>{x}</div>;", "SE; a = _$ssrElement(\"div\", a, x, false);"},
      // A native child that a template cannot hold goes through `_$ssrElement` itself.
      {"a = <div><span {...s}>q</span></div>;", "S; SE; a = _$ssr([\"<div>\", \"</div>\"], _$ssrElement(\"span\", s, \"q\", false));"},
  });
  // With `hydratable` the element and its native children are one template, as on the client: the
  // children are one `_$ssr` call without keys; a root takes its key in `_$ssrElement` (`true`),
  // before its children, which wait behind an arrow when they hold values.
  expect_lowered({{"a = <div {...a}><p/></div>;", "S; SE; a = _$ssrElement(\"div\", a, _$ssr(\"<p></p>\"), true);"},
                  {"a = <div {...a}/>;", "SE; a = _$ssrElement(\"div\", a, undefined, true);"},
                  {"a = <div {...a}>{x}<C/>t &amp; u</div>;",
                   "E; S; SE; a = _$ssrElement(\"div\", a, () => { return _$ssr([\"<!--[-->\", \"<!--]--><!--[-->\", \"<!--]-->t &amp; u\"], _$escape(x), C({})); }, true);"},
                  {"a = <p><b {...a}><i>{f()}</i></b><C/></p>;",
                   "E; S; H; SE; a = _$ssr([\"<p\", \">\", \"<!--[-->\", \"<!--]--></p>\"], _$ssrHydrationKey(), () => { return _$ssrElement(\"b\", a, "
                   "_$ssr([\"<i><!--[-->\", \"<!--]--></i>\"], () => { return _$escape(f()); }), false); }, () => { return C({}); });"}},
                 hydratable());
}

TEST(SsrComponents, Props) {
  expect_lowered({
      {"a = <Comp/>;", "a = Comp({});"},
      // What reads something (a call, a member, JSX, below any operator) is read through a getter;
      // everything else is a value.
      {"a = <Comp a={x.y} b={x[k]} c={f()} d={ok ? 1 : 2} e={v} g={() => 1} h={p?.q}/>;",
       "a = Comp({ get a() { return x.y; }, get b() { return x[k]; }, get c() { return f(); }, d: ok ? 1 : 2, e: v, g: () => 1, "
       "get h() { return p?.q; } });"},
      {"a = <Label text={name() + \"?\"} double={n() * 2} flag={!done()} title={`#${n()}`} n={n + 1}/>;",
       "a = Label({ get text() { return name() + \"?\"; }, get double() { return n() * 2; }, get flag() { return !done(); }, "
       "get title() { return `#${n()}`; }, n: n + 1 });"},
      {"class C { #p; m() { return <Comp a={this.#p}/>; } }", "class C { #p; m() { const _self$ = this; return Comp({ a: _self$.#p }); } }"},
      {"a = <Comp icon={<i/>}/>;", "S; a = Comp({ get icon() { return _$ssr(\"<i></i>\"); } });"},
      // The static marker between the braces makes a member read a plain value; so does the name `ref`.
      {"a = <Comp a={/* @static */ x.y} ref={r.s}/>;", "a = Comp({ a: /* @static */ x.y, ref: r.s });"},
      // Keys that are not identifiers are quoted; a bare attribute is `true`; entities are decoded.
      {"a = <Comp aria-label={x.y} disabled t=\"a &amp; b\"/>;",
       "a = Comp({ get \"aria-label\"() { return x.y; }, disabled: true, t: \"a & b\" });"},
      // Spreads: one source is passed as it is; more are merged; a call is deferred and always merged.
      {"a = <Comp {...p}/>;", "a = Comp(p);"},
      {"a = <Comp {...p} {...q}/>;", "MP; a = Comp(_$mergeProps(p, q));"},
      {"a = <Comp {...f()}/>;", "MP; a = Comp(_$mergeProps(() => { return f(); }));"},
      {"a = <Comp x={1} {...p} y={2}>t</Comp>;", "MP; a = Comp(_$mergeProps({ x: 1 }, p, { y: 2, children: \"t\" }));"},
  });
  Options no_marker;
  no_marker.static_marker = "";
  expect_lowered({{"a = <Comp a={x.y}>{x.z}</Comp>;", "a = Comp({ a: x.y, get children() { return x.z; } });"}}, no_marker);
}

TEST(SsrComponents, Children) {
  expect_lowered({
      // Only text: a plain property, decoded like the other renderers' component text.
      {"a = <Comp>text</Comp>;", "a = Comp({ children: \"text\" });"},
      {"a = <Comp>a &amp; b</Comp>;", "a = Comp({ children: \"a & b\" });"},
      {"a = <Comp>\n  \n</Comp>;", "a = Comp({});"},
      // Anything else written among the children, even an empty container, makes a getter.
      {"a = <Comp>t{}</Comp>;", "a = Comp({ get children() { return \"t\"; } });"},
      {"a = <Comp>{undefined}</Comp>;", "a = Comp({});"},
      {"a = <Comp>{x}</Comp>;", "a = Comp({ get children() { return x; } });"},
      {"a = <Comp>{f()}{ok ? x : y}</Comp>;", "a = Comp({ get children() { return [f(), ok ? x : y]; } });"},
      {"a = <Comp><b/>{x}</Comp>;", "S; a = Comp({ get children() { return [_$ssr(\"<b></b>\"), x]; } });"},
      {"a = <Comp><>a</></Comp>;", "a = Comp({ children: \"a\" });"},  // as if `a` were written there
      {"a = <Comp>{...xs}</Comp>;", "a = Comp({ get children() { return xs; } });"},
      {"a = <Comp>{(v) => <i>{v}</i>}</Comp>;",
       "E; S; a = Comp({ get children() { return (v) => _$ssr([\"<i>\", \"</i>\"], _$escape(v)); } });"},
      {"a = <Comp><Inner x={y.z}/></Comp>;", "a = Comp({ get children() { return Inner({ get x() { return y.z; } }); } });"},
      // In a template a component is a value, not escaped.
      {"a = <div>x<A/></div>;", "S; a = _$ssr([\"<div>x\", \"</div>\"], A({}));"},
  });
  // Under `hydratable`, a component after a deferred child is deferred too.
  expect_lowered({{"a = <div><A/>{f()}<B/></div>;",
                   "E; S; H; a = _$ssr([\"<div\", \"><!--[-->\", \"<!--]--><!--[-->\", \"<!--]--><!--[-->\", \"<!--]--></div>\"], _$ssrHydrationKey(), A({}), "
                   "() => { return _$escape(f()); }, () => { return B({}); });"}},
                 hydratable());
}

TEST(SsrComponents, Callees) {
  Options built_ins;
  built_ins.built_ins = {"For", "Show"};
  expect_lowered({
      {"a = <ui.forms.Input/>;", "a = ui.forms.Input({});"},
      {"a = <ui.text-input/>;", "a = ui[\"text-input\"]({});"},
      {"a = <$x/>; b = <_y/>;", "a = $x({}); b = _y({});"},
      // Built-ins are imported once each, in order of first use, after the helpers.
      {"a = <Show when={ok}><For each={xs}>{f}</For></Show>; b = <Show/>;",
       "import { Show as _$Show } from \"r\"; import { For as _$For } from \"r\"; "
       "a = _$Show({ when: ok, get children() { return _$For({ each: xs, get children() { return f; } }); } }); b = _$Show({});"},
      {"a = <For.Item/>; b = <FOR/>;", "import { For as _$For } from \"r\"; a = _$For.Item({}); b = FOR({});"},
      {"a = <div><For each={xs}/></div>;", "S; import { For as _$For } from \"r\"; a = _$ssr([\"<div>\", \"</div>\"], _$For({ each: xs }));"},
  },
                 built_ins);
}

TEST(SsrTransform, ThisCapture) {
  expect_lowered({
      // Expressions moved into fragment items capture `this`; the declaration goes right before the
      // statement, in whatever list it is.
      {"class C { m() { return <>{this.a}</>; } }", "class C { m() { const _self$ = this; return _self$.a; } }"},
      {"class C { m() { f(<>{this.a}{this.b}</>); g(<>{this}</>); } }",
       "class C { m() { const _self$ = this; f([_self$.a, _self$.b]); const _self$2 = this; g(_self$2); } }"},
      // Class fields: a concise arrow gets a block body; another value is wrapped when it captured.
      {"class C { r = () => <a/>; }", "S; class C { r = () => { return _$ssr(\"<a></a>\"); }; }"},
      {"class C { r = () => <>{this.a}</>; }", "class C { r = () => { const _self$ = this; return _self$.a; }; }"},
      {"class C { m() { return <Comp owner={this} v={this.v} on={() => this.save()}>{this.c}</Comp>; } }",
       "class C { m() { const _self$ = this; return Comp({ owner: _self$, get v() { return _self$.v; }, on: () => _self$.save(), "
       "get children() { return _self$.c; } }); } }"},
      {"class C { m() { return <this.Row/>; } n() { return <this/>; } }",
       "class C { m() { const _self$ = this; return _self$.Row({}); } n() { const _self$2 = this; return _self$2({}); } }"},
      {"class C { f = <Comp v={this.v}/>; }", "class C { f = (() => { const _self$ = this; return Comp({ get v() { return _self$.v; } }); })(); }"},
      {"class C { v = <>{this.a}</>; w = <b/>; }",
       "S; class C { v = (() => { const _self$ = this; return _self$.a; })(); w = _$ssr(\"<b></b>\"); }"},
      // A name captured before the walk enters a nested list stays with the statement that captured
      // it: the `if` test, the call holding a class. A nested list declares only its own captures; a
      // function's own `this` is left as written.
      // Element children run in the `children` getter: their `this` is captured like the props'.
      {"class A { m() { return <Dialog title={this.t}><div>{this.body()}</div></Dialog>; } }",
       "E; S; class A { m() { const _self$ = this; return Dialog({ get title() { return _self$.t; }, get children() { "
       "return _$ssr([\"<div>\", \"</div>\"], _$escape(_self$.body())); } }); } }"},
      {"function withTheme(W) { return class extends B { render() { return <W theme={this.state.theme}><i>{this.x}</i></W>; } }; }",
       "E; S; function withTheme(W) { return class extends B { render() { const _self$ = this; return W({ get theme() { return _self$.state.theme; }, "
       "get children() { return _$ssr([\"<i>\", \"</i>\"], _$escape(_self$.x)); } }); } }; }"},
      {"class C { m() { if (<Comp a={this.a}/>) { g(); } } }",
       "class C { m() { const _self$ = this; if (Comp({ get a() { return _self$.a; } })) { g(); } } }"},
      {"class C { m() { return <Comp a={this.a} render={function () { return <i>{this.x}</i>; }}/>; } }",
       "E; S; class C { m() { const _self$ = this; return Comp({ get a() { return _self$.a; }, "
       "render: function() { return _$ssr([\"<i>\", \"</i>\"], _$escape(this.x)); } }); } }"},
      {"class C { m() { f(<>{this.a}</>, class { g = () => 1; }); } }",
       "class C { m() { const _self$ = this; f(_self$.a, class { g = () => { return 1; }; }); } }"},
      {"class C { m() { return xs.map((x) => { return <Comp v={this.v}/>; }); } }",
       "class C { m() { return xs.map((x) => { const _self$ = this; return Comp({ get v() { return _self$.v; } }); }); } }"},
      {"a = <Comp v={this.v}/>; b = <Comp w={this.w}/>;",
       "const _self$ = this; a = Comp({ get v() { return _self$.v; } }); const _self$2 = this; b = Comp({ get w() { return _self$2.w; } });"},
  });
}

TEST(SsrTransform, ImportOrder) {
  // Whatever the order of first use: escape, ssr, ssrHydrationKey, ssrElement, mergeProps.
  expect_lowered({{"a = <div {...a} {...b}/>; b = <p>{x}</p>;",
                   "E; S; H; SE; MP; a = _$ssrElement(\"div\", _$mergeProps(a, b), undefined, true); "
                   "b = _$ssr([\"<p\", \"><!--[-->\", \"<!--]--></p>\"], _$ssrHydrationKey(), _$escape(x));"}},
                 hydratable());
}

// The pipeline builds the renderer from the options: hydratable, builtIns and staticMarker.
TEST(SsrTransform, ThroughThePipeline) {
  config::TransformOptions options;
  options.module_name = "r";
  options.generate = "ssr";
  options.hydratable = true;
  options.built_ins = std::vector<std::string>{"For"};
  options.static_marker = "@s";
  auto result = jsxc::transform("a = <For each={/* @s */ x.y} of={x.z}/>; b = <p>{v}</p>;", options);
  ASSERT_TRUE(result.ok()) << result.error().message;
  EXPECT_EQ(one_line(result->code),
            expand("E; S; H; import { For as _$For } from \"r\"; a = _$For({ each: /* @s */ x.y, get of() { return x.z; } }); "
                   "b = _$ssr([\"<p\", \"><!--[-->\", \"<!--]--></p>\"], _$ssrHydrationKey(), _$escape(v));"));

  // The built-ins' import names outlive the renderer, which is gone when the tree is printed.
  config::TransformOptions two;
  two.module_name = "r";
  two.generate = "ssr";
  two.built_ins = std::vector<std::string>{"For", "Show"};
  auto imports = jsxc::transform("a = <Show><For/></Show>;", two);
  ASSERT_TRUE(imports.ok()) << imports.error().message;
  EXPECT_EQ(one_line(imports->code),
            "import { Show as _$Show } from \"r\"; import { For as _$For } from \"r\"; "
            "a = _$Show({ get children() { return _$For({}); } });");

  auto failed = jsxc::transform("a = <div use:a-b/>;", options);
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error().message, "GenericFailure, A use: directive is named by an identifier, as in use:tooltip");
}

// Namespaced names render as written; `attr:x` as `x`; `bool:x` bare when truthy; `prop:`, `on:`,
// `oncapture:` and `use:` are client-side only. Fragments among the children put their children in
// their place; an element written as an attribute value means the same as in braces.
TEST(SsrTransform, ShorthandForms) {
  expect_lowered({
      {"a = <svg xmlns:xlink=\"x\"><use xlink:href=\"#i\" foo:bar=\"1\"/></svg>;",
       "S; a = _$ssr(\"<svg xmlns:xlink=\\\"x\\\"><use xlink:href=\\\"#i\\\" foo:bar=\\\"1\\\"></use></svg>\");"},
      {"a = <use xlink:href={h}/>;", "S; SA; a = _$ssr([\"<use\", \"></use>\"], _$ssrAttribute(\"xlink:href\", h));"},
      {"a = <div on:click={f} oncapture:focus={g} use:tip={t} prop:p={1}/>;", "S; a = _$ssr(\"<div></div>\");"},
      {"a = <input attr:value=\"v\" attr:x={x}/>;", "S; SA; a = _$ssr([\"<input value=\\\"v\\\"\", \">\"], _$ssrAttribute(\"x\", x));"},
      {"a = <p bool:a bool:b={false} bool:c=\"\" bool:d={1}/>;", "S; a = _$ssr(\"<p a d></p>\");"},
      {"a = <p bool:h={h()}/>;", "S; SA; a = _$ssr([\"<p\", \"></p>\"], _$ssrAttribute(\"h\", !!h()));"},
      {"a = <div>a<>b<i/>{x}</>c</div>;", "E; S; a = _$ssr([\"<div>ab<i></i>\", \"c</div>\"], _$escape(x));"},
      {"a = <div><></></div>;", "S; a = _$ssr(\"<div></div>\");"},
      {"a = <div><p><>a</></p></div>;", "S; a = _$ssr(\"<div><p>a</p></div>\");"},
      {"a = <a x=<i/>/>;", "S; SA; a = _$ssr([\"<a\", \"></a>\"], _$ssrAttribute(\"x\", _$ssr(\"<i></i>\")));"},
      // Spread elements: the same names as props; what renders nothing is left out.
      {"a = <div {...p} xlink:href=\"#i\" on:click={f} use:t={u} attr:v={w} bool:x={y} bool:z/>;",
       "SE; MP; a = _$ssrElement(\"div\", _$mergeProps(p, { \"xlink:href\": \"#i\", v: w, x: !!y, z: true }), undefined, false);"},
      {"a = <div {...p} x=<i/>/>;", "S; SE; MP; a = _$ssrElement(\"div\", _$mergeProps(p, { x: _$ssr(\"<i></i>\") }), undefined, false);"},
      // Components: namespaced props named as written, element values as in braces.
      {"a = <Comp a:b=\"1\" on:c={d}/>;", "a = Comp({ \"a:b\": \"1\", \"on:c\": d });"},
      {"a = <Comp icon=<i/>/>;", "S; a = Comp({ get icon() { return _$ssr(\"<i></i>\"); } });"},
      {"a = <Comp icon=<></>/>;", "a = Comp({ icon: null });"},
      {"a = <Comp><>a{b}</></Comp>;", "a = Comp({ get children() { return [\"a\", b]; } });"},
  });
}

TEST(SsrTransform, Failures) {
  const std::string kPrefix = "GenericFailure, ";
  const std::string use_name = kPrefix + "A use: directive is named by an identifier, as in use:tooltip";
  const std::string listener = kPrefix + "An on: or oncapture: listener takes an expression, as in on:click={handler}";
  struct Failing {
    const char* source;
    std::string message;
  };
  for (const Failing& c : std::vector<Failing>{
           {"a = <a use:my-tip={t}/>;", use_name},
           {"a = <div><a on:click=\"f()\"/></div>;", listener},  // the child's fallback fails alike
           {"a = <div {...p} oncapture:x/>;", listener},
           // Raw text that holds its element's end tag would end the element early, as in "dom".
           {"a = <p><script>{\"x </Script> y\"}</script></p>;",
            kPrefix + "the text of <script> cannot contain \"</script\": the HTML parser ends the element there"},
           // The first failure wins, and the rest of the file is left alone.
           {"a = <div><a use:a-b/></div>; b = <a on:x/>;", use_name},
       }) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(lower(c.source, {}), c.message);
  }
}

}  // namespace
