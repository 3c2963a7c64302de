// Attributes of native elements in "dom" mode: the dispatch over names, the effect form with and
// without `effectWrapper`, attribute and namespaced-attribute calls, stateful, one-time and child
// properties, namespaced names, listeners, directives, `attr:` and `bool:`, and element values.
#include <gtest/gtest.h>

#include "support/dom_lowering.h"

using namespace jsxc::test;

namespace {

const DomConfigEdit kNoEffects = dom_flags([](jsxc::config::DomFlags& f) { f.effect_wrapper = false; });

TEST(DomAttributes, DynamicAttributesInTheEffectForm) {
  expect_elements({
      {"<div title={t()}/>", "<div>", R"(_$effect(() => { return t(); }, (_v$) => { _$setAttribute(_el$, "title", _v$); });)",
       "effect setAttribute"},
      // One effect per attribute, in attribute order.
      {"<div title={x()} id={a.b}/>", "<div>",
       R"(_$effect(() => { return x(); }, (_v$) => { _$setAttribute(_el$, "title", _v$); }); )"
       R"(_$effect(() => { return a.b; }, (_v$) => { _$setAttribute(_el$, "id", _v$); });)",
       "effect setAttribute"},
      // Whatever reads state below an operator.
      {"<div title={n() === 1 ? \"item\" : \"items\"}/>", "<div>",
       R"(_$effect(() => { return n() === 1 ? "item" : "items"; }, (_v$) => { _$setAttribute(_el$, "title", _v$); });)", "effect setAttribute"},
      {"<div aria-label={`#${n()}`}/>", "<div>",
       R"(_$effect(() => { return `#${n()}`; }, (_v$) => { _$setAttribute(_el$, "aria-label", _v$); });)", "effect setAttribute"},
      // Static attributes keep their order in the markup; the dynamic one is left out of it.
      {"<div title=\"x\" data-a={a()} lang=\"en\"/>", "<div title=x lang=en>",
       R"(_$effect(() => { return a(); }, (_v$) => { _$setAttribute(_el$, "data-a", _v$); });)", "effect setAttribute"},
      // Names are matched exactly: these are plain attributes.
      {"<div Onclick={f}/>", "<div>", R"(_$setAttribute(_el$, "Onclick", f);)", "setAttribute"},
      {"<div Class={c.d}/>", "<div>", R"(_$effect(() => { return c.d; }, (_v$) => { _$setAttribute(_el$, "Class", _v$); });)",
       "effect setAttribute"},
  });
}

TEST(DomAttributes, ValuesThatReadNothingAreSetOnce) {
  expect_elements({
      {"<div title={x} id={y}/>", "<div>", R"(_$setAttribute(_el$, "title", x); _$setAttribute(_el$, "id", y);)", "setAttribute"},
      {"<div title={`#${n}`} data-n={n + 1} f={() => n()}/>", "<div>",
       R"(_$setAttribute(_el$, "title", `#${n}`); _$setAttribute(_el$, "data-n", n + 1); _$setAttribute(_el$, "f", () => n());)", "setAttribute"},
      {"<div classList={{a: x}}/>", "<div>", R"(_$setAttribute(_el$, "classList", { a: x });)", "setAttribute"},
      {"<div classList={{a: x()}}/>", "<div>", R"(_$effect(() => { return { a: x() }; }, (_v$) => { _$setAttribute(_el$, "classList", _v$); });)",
       "effect setAttribute"},
  });
}

TEST(DomAttributes, StatefulProperties) {
  expect_elements({
      {"<input value={v()}/>", "<input>", R"(_$effect(() => { return v(); }, (_v$) => { _el$.value = _v$; });)", "effect"},
      {"<input checked={on()}/>", "<input>", R"(_$effect(() => { return on(); }, (_v$) => { _el$.checked = _v$; });)", "effect"},
      {"<video muted={!m()}/>", "<video>", R"(_$effect(() => { return !m(); }, (_v$) => { _el$.muted = _v$; });)", "effect"},
      {"<input value={v}/>", "<input>", "_el$.value = v;", ""},  // reads nothing: set once
      // `value` is state only for the tags that hold it.
      {"<div value={v()}/>", "<div>", R"(_$effect(() => { return v(); }, (_v$) => { _$setAttribute(_el$, "value", _v$); });)", "effect setAttribute"},
  });
}

TEST(DomAttributes, OneTimeAndChildProperties) {
  // Neither kind is ever written into the markup; only dynamic child properties get an effect.
  expect_elements({
      {"<div prop:scrollTop={y}/>", "<div>", "_el$.scrollTop = y;", ""},
      {"<div prop:scrollTop={y()}/>", "<div>", "_el$.scrollTop = y();", ""},
      {"<div prop:hidden/>", "<div>", "_el$.hidden = true;", ""},
      {"<div prop:label=\"a &amp; b\"/>", "<div>", R"(_el$.label = "a & b";)", ""},
      {"<div textContent={\"a\"}/>", "<div>", R"(_el$.textContent = "a";)", ""},
      {"<div textContent={5}/>", "<div>", R"(_el$.textContent = "5";)", ""},
      {"<div innerText={null}/>", "<div>", R"(_el$.innerText = "null";)", ""},
      {"<div innerText={false}/>", "<div>", R"(_el$.innerText = "false";)", ""},
      {"<div innerHTML=\"a &amp; b\"/>", "<div>", R"(_el$.innerHTML = "a & b";)", ""},
      // `children` is no property (`el.children` is read only): the content, as between the tags.
      {"<div children/>", "<div>", "", ""},
      {"<div children={c()}/>", "<div>", "_$insert(_el$, c);", "insert"},
      {"<div children=\"a &amp; b\" id=\"i\"/>", "<div id=i>a &amp; b", "", ""},
      {"<div children={c}>k</div>", "<div>k", "", ""},
      {"<div textContent={html()}/>", "<div>", R"(_$effect(() => { return html(); }, (_v$) => { _el$.textContent = _v$; });)", "effect"},
      {"<div title=\"t\" innerHTML={h.html} id=\"i\"/>", "<div title=t id=i>",
       R"(_$effect(() => { return h.html; }, (_v$) => { _el$.innerHTML = _v$; });)", "effect"},
      {"<div innerHTML={h}/>", "<div>", "_el$.innerHTML = h;", ""},
  });
  DomLowering bound = lower_dom("const n = 2; const v = <div textContent={n}/>;");
  EXPECT_EQ(bound.code, R"(const n = 2; var _el$ = _tmpl$(); _el$.textContent = "2"; const v = _el$;)");
}

// A namespaced value that reads state is set again when it changes, as every other attribute; a
// value that reads nothing, or any value without the effect wrapper, is set once.
TEST(DomAttributes, NamespacedAttributesFollowTheirValues) {
  expect_elements({
      {"<svg xlink:href={h()}/>", "<svg>",
       R"(_$effect(() => { return h(); }, (_v$) => { _$setAttributeNS(_el$, "http://www.w3.org/1999/xlink", "xlink:href", _v$); });)", "effect setAttributeNS"},
      {"<svg xlink:href={`#${icon.name}`}/>", "<svg>",
       R"(_$effect(() => { return `#${icon.name}`; }, (_v$) => { _$setAttributeNS(_el$, "http://www.w3.org/1999/xlink", "xlink:href", _v$); });)",
       "effect setAttributeNS"},
      {"<svg xlink:href={h}/>", "<svg>", R"(_$setAttributeNS(_el$, "http://www.w3.org/1999/xlink", "xlink:href", h);)", "setAttributeNS"},
      {"<div xml:lang={l()}/>", "<div>",
       R"(_$effect(() => { return l(); }, (_v$) => { _$setAttributeNS(_el$, "http://www.w3.org/XML/1998/namespace", "xml:lang", _v$); });)", "effect setAttributeNS"},
      {"<svg svg:x={x}/>", "<svg>", R"(_$setAttributeNS(_el$, "http://www.w3.org/2000/svg", "svg:x", x);)", "setAttributeNS"},
      {"<math mathml:y={y}/>", "<math>", R"(_$setAttributeNS(_el$, "http://www.w3.org/1998/Math/MathML", "mathml:y", y);)",
       "setAttributeNS"},
  });
  expect_elements({
                      {"<svg xlink:href={h()}/>", "<svg>", R"(_$setAttributeNS(_el$, "http://www.w3.org/1999/xlink", "xlink:href", h());)", "setAttributeNS"},
                      {"<div xml:lang={l()}/>", "<div>", R"(_$setAttributeNS(_el$, "http://www.w3.org/XML/1998/namespace", "xml:lang", l());)", "setAttributeNS"},
                  },
                  kNoEffects);
}

TEST(DomAttributes, WithoutTheEffectWrapper) {
  expect_elements({
                      {"<div title={t()}/>", "<div>", R"(_$setAttribute(_el$, "title", t());)", "setAttribute"},
                      {"<input value={v}/>", "<input>", "_el$.value = v;", ""},
                      {"<div textContent={html()}/>", "<div>", "_el$.textContent = html();", ""},
                      {"<div prop:x={y}/>", "<div>", "_el$.x = y;", ""},
                  },
                  kNoEffects);
}

TEST(DomAttributes, JsxInsideAValueIsLowered) {
  DomLowering lowered = lower_dom("const v = <div title={ok ? <b/> : null}/>;");
  EXPECT_EQ(lowered.templates, (std::vector<std::string>{"<b>", "<div>"}));
  EXPECT_EQ(lowered.code,
            R"(var _el$ = _tmpl$2(); _$effect(() => { return ok ? _tmpl$() : null; }, (_v$) => { _$setAttribute(_el$, "title", _v$); }); const v = _el$;)");
}

// Namespaced names other than the directives are attributes named as written: into the markup when
// the value is known, through the namespaced setter when the prefix has a standard namespace.
TEST(DomAttributes, NamespacedNamesAsWritten) {
  expect_elements({
      {"<svg><use xlink:href=\"#a\"/></svg>", "<svg><use xlink:href=#a>", "", ""},
      {"<svg xmlns:xlink=\"http://www.w3.org/1999/xlink\"><use xlink:href/></svg>",
       "<svg xmlns:xlink=http://www.w3.org/1999/xlink><use xlink:href>", "", ""},
      {"<svg><text xml:space=\"preserve\" foo:bar=\"1\" x:y={2}/></svg>", "<svg><text xml:space=preserve foo:bar=1 x:y=2>", "", ""},
      {"<div foo:bar={b()}/>", "<div>", R"(_$effect(() => { return b(); }, (_v$) => { _$setAttribute(_el$, "foo:bar", _v$); });)",
       "effect setAttribute"},
      {"<div foo:bar={b}/>", "<div>", R"(_$setAttribute(_el$, "foo:bar", b);)", "setAttribute"},
      {"<svg xmlns:xlink={u}/>", "<svg>", R"(_$setAttributeNS(_el$, "http://www.w3.org/2000/xmlns/", "xmlns:xlink", u);)", "setAttributeNS"},
  });
}

// `on:` and `oncapture:` listen for the event named exactly as written, never delegated.
TEST(DomAttributes, Listeners) {
  expect_elements({
      {"<div on:Custom={f}/>", "<div>", R"(_el$.addEventListener("Custom", f);)", ""},
      {"<div oncapture:focus={() => g()}/>", "<div>", R"(_el$.addEventListener("focus", () => g(), true);)", ""},
      {"<div on:click={f} onClick={g}/>", "<div>", R"(_el$.addEventListener("click", f); _$addEvent(_el$, "click", g, true);)", "addEvent"},
  });
}

// `use:` directives run after every other attribute of their element and before its children.
TEST(DomAttributes, UseDirectives) {
  expect_elements({
      {"<div use:tip={t} title={x()}/>", "<div>",
       R"(_$effect(() => { return x(); }, (_v$) => { _$setAttribute(_el$, "title", _v$); }); _$use(tip, _el$, () => { return t; });)",
       "use effect setAttribute"},
      {"<div use:tip/>", "<div>", "_$use(tip, _el$, () => { return true; });", "use"},
      {"<div use:tip=\"a &amp; b\"/>", "<div>", R"(_$use(tip, _el$, () => { return "a & b"; });)", "use"},
      {"<div use:a={1} use:b={() => 2}/>", "<div>", "_$use(a, _el$, () => { return 1; }); _$use(b, _el$, () => { return () => 2; });", "use"},
      {"<div use:tip={t}><b>{x}</b></div>", "<div><b>", "_$use(tip, _el$, () => { return t; }); var _el$2 = _el$.firstChild; _$insert(_el$2, x);",
       "insert use"},
  });
}

// `attr:` is always an attribute; `bool:` is present exactly when its value is truthy.
TEST(DomAttributes, AttrAndBool) {
  expect_elements({
      {"<input attr:value=\"x\"/>", "<input value=x>", "", ""},
      {"<input attr:value={v()}/>", "<input>", R"(_$effect(() => { return v(); }, (_v$) => { _$setAttribute(_el$, "value", _v$); });)",
       "effect setAttribute"},
      {"<input attr:value={v}/>", "<input>", R"(_$setAttribute(_el$, "value", v);)", "setAttribute"},
      {"<div attr:x={1}/>", "<div x=1>", "", ""},
      {"<div bool:hidden/>", "<div hidden>", "", ""},
      {"<div bool:hidden=\"x\" bool:a={true}/>", "<div hidden a>", "", ""},
      {"<div bool:hidden={false} bool:a={0} bool:b=\"\" bool:c={null} bool:d={undefined}/>", "<div>", "", ""},
      {"<div bool:hidden={h()}/>", "<div>", R"(_$effect(() => { return h(); }, (_v$) => { _$setBoolAttribute(_el$, "hidden", _v$); });)",
       "effect setBoolAttribute"},
  });
  expect_elements({{"<div bool:hidden={h()}/>", "<div>", R"(_$setBoolAttribute(_el$, "hidden", h());)", "setBoolAttribute"}}, kNoEffects);
}

// An element written as an attribute value means the same as that element in braces.
TEST(DomAttributes, ElementValues) {
  expect_programs({
      {"const v = <div title=<b/>/>;", R"(var _el$ = _tmpl$2(); _$effect(() => { return _tmpl$(); }, (_v$) => { _$setAttribute(_el$, "title", _v$); }); const v = _el$;)",
       "effect setAttribute"},
      {"const v = <div prop:x=<b/>/>;", "var _el$ = _tmpl$2(); _el$.x = _tmpl$(); const v = _el$;", ""},
      {"const v = <div textContent=<b/>/>;", "var _el$ = _tmpl$2(); _$effect(() => { return _tmpl$(); }, (_v$) => { _el$.textContent = _v$; }); const v = _el$;",
       "effect"},
      {"const v = <div innerHTML=<></>/>;", "var _el$ = _tmpl$(); _el$.innerHTML = []; const v = _el$;", ""},
      {"const v = <div style=<b/>/>;", "var _el$ = _tmpl$2(); _$effect(() => { return _tmpl$(); }, (_v$, _$p) => { _$style(_el$, _v$, _$p); }); const v = _el$;",
       "style effect"},
      {"const v = <div title={t()} prop:x=<b/> attr:y={1}/>;",
       R"(var _el$ = _tmpl$2(); _$effect(() => { return t(); }, (_v$) => { _$setAttribute(_el$, "title", _v$); }); _el$.x = _tmpl$(); const v = _el$;)",
       "effect setAttribute"},
  });
  expect_programs({{"const v = <div style=<b/>/>;", "var _el$ = _tmpl$2(); _$style(_el$, _tmpl$()); const v = _el$;", "style"}},
                  dom_flags([](jsxc::config::DomFlags& f) {
                    f.inline_styles = false;
                    f.effect_wrapper = false;
                  }));
}

// What is refused is input without a meaning.
TEST(DomAttributes, Failures) {
  expect_failures({
      {"const v = <div use:my-tip={t}/>;", "A use: directive is named by an identifier, as in use:tooltip"},
      {"const v = <div use:class={t}/>;", "A use: directive is named by an identifier, as in use:tooltip"},
      {"const v = <div use:await/>;", "A use: directive is named by an identifier, as in use:tooltip"},
      {"const v = <div on:click=\"go()\"/>;", "An on: or oncapture: listener takes an expression, as in on:click={handler}"},
      {"const v = <div oncapture:click/>;", "An on: or oncapture: listener takes an expression, as in on:click={handler}"},
  });
}

}  // namespace
