// Attributes of native elements in "dom" mode: the dispatch over names, the effect form with and
// without `effectWrapper`, attribute and namespaced-attribute calls, stateful, one-time and child
// properties, and the failures of each path.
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
      {"<div title={x} id={y}/>", "<div>",
       R"(_$effect(() => { return x; }, (_v$) => { _$setAttribute(_el$, "title", _v$); }); )"
       R"(_$effect(() => { return y; }, (_v$) => { _$setAttribute(_el$, "id", _v$); });)",
       "effect setAttribute"},
      // Static attributes keep their order in the markup; the dynamic one is left out of it.
      {"<div title=\"x\" data-a={a} lang=\"en\"/>", "<div title=x lang=en>",
       R"(_$effect(() => { return a; }, (_v$) => { _$setAttribute(_el$, "data-a", _v$); });)", "effect setAttribute"},
      // Names are matched exactly: these are plain attributes.
      {"<div Onclick={f}/>", "<div>", R"(_$effect(() => { return f; }, (_v$) => { _$setAttribute(_el$, "Onclick", _v$); });)",
       "effect setAttribute"},
      {"<div Class={c}/>", "<div>", R"(_$effect(() => { return c; }, (_v$) => { _$setAttribute(_el$, "Class", _v$); });)",
       "effect setAttribute"},
      {"<div classList={{a: x}}/>", "<div>", R"(_$effect(() => { return { a: x }; }, (_v$) => { _$setAttribute(_el$, "classList", _v$); });)",
       "effect setAttribute"},
  });
}

TEST(DomAttributes, StatefulProperties) {
  expect_elements({
      {"<input value={v}/>", "<input>", R"(_$effect(() => { return v; }, (_v$) => { _el$.value = _v$; });)", "effect"},
      {"<input checked={on()}/>", "<input>", R"(_$effect(() => { return on(); }, (_v$) => { _el$.checked = _v$; });)", "effect"},
      {"<video muted={m}/>", "<video>", R"(_$effect(() => { return m; }, (_v$) => { _el$.muted = _v$; });)", "effect"},
      // `value` is state only for the tags that hold it.
      {"<div value={v}/>", "<div>", R"(_$effect(() => { return v; }, (_v$) => { _$setAttribute(_el$, "value", _v$); });)", "effect setAttribute"},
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
      {"<div innerHTML=\"a &amp; b\"/>", "<div>", R"(_el$.innerHTML = "a &amp; b";)", ""},
      {"<div children/>", "<div>", "_el$.children = true;", ""},
      {"<div textContent={html()}/>", "<div>", R"(_$effect(() => { return html(); }, (_v$) => { _el$.textContent = _v$; });)", "effect"},
      {"<div title=\"t\" innerHTML={h} id=\"i\"/>", "<div title=t id=i>", R"(_$effect(() => { return h; }, (_v$) => { _el$.innerHTML = _v$; });)",
       "effect"},
  });
  DomLowering bound = lower_dom("const n = 2; const v = <div textContent={n}/>;");
  EXPECT_EQ(bound.code, R"(const n = 2; var _el$ = _tmpl$(); _el$.textContent = "2"; const v = _el$;)");
}

TEST(DomAttributes, NamespacedAttributesAreNeverEffects) {
  for (const DomConfigEdit& edit : {DomConfigEdit(), kNoEffects}) {
    expect_elements({
                        {"<svg xlink:href={h}/>", "<svg>", R"(_$setAttributeNS(_el$, "http://www.w3.org/1999/xlink", "xlink:href", h);)", "setAttributeNS"},
                        {"<div xml:lang={l()}/>", "<div>", R"(_$setAttributeNS(_el$, "http://www.w3.org/XML/1998/namespace", "xml:lang", l());)",
                         "setAttributeNS"},
                        {"<svg svg:x={x}/>", "<svg>", R"(_$setAttributeNS(_el$, "http://www.w3.org/2000/svg", "svg:x", x);)", "setAttributeNS"},
                        {"<math mathml:y={y}/>", "<math>", R"(_$setAttributeNS(_el$, "http://www.w3.org/1998/Math/MathML", "mathml:y", y);)",
                         "setAttributeNS"},
                    },
                    edit);
  }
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

TEST(DomAttributes, Failures) {
  const char* kNamespaced = "Namespaced attributes are not implemented in the AST-native milestone yet";
  expect_failures({
      {"const v = <div prop:x=<b/>/>;", "JSX prop:* attribute element values are not implemented in the AST-native milestone yet"},
      {"const v = <div textContent=<b/>/>;", "JSX child-property attribute element values are not implemented in the AST-native milestone yet"},
      {"const v = <div innerHTML=<></>/>;", "JSX child-property attribute element values are not implemented in the AST-native milestone yet"},
      {"const v = <use xlink:href=\"#a\"/>;", "Only expression namespaced DOM attributes are implemented in the AST-native milestone"},
      {"const v = <use xlink:href/>;", "Only expression namespaced DOM attributes are implemented in the AST-native milestone"},
      {"const v = <div use:tip={t}/>;", kNamespaced},
      {"const v = <div on:click={f}/>;", kNamespaced},
      {"const v = <div attr:x={y}/>;", kNamespaced},
      {"const v = <div oncapture:click={f}/>;", kNamespaced},
      {"const v = <div title=<b/>/>;", "JSX attribute element values are not implemented in the AST-native milestone yet"},
      {"const v = <div style=<b/>/>;", "JSX attribute element values are not implemented in the AST-native milestone yet"},
      // The first failing attribute ends the element, whatever follows.
      {"const v = <div title={t()} prop:x=<b/> attr:y={1}/>;", "JSX prop:* attribute element values are not implemented in the AST-native milestone yet"},
  });
  expect_failures({{"const v = <div style=<b/>/>;", "JSX style attribute element values are not implemented in the AST-native milestone yet"}},
                  dom_flags([](jsxc::config::DomFlags& f) { f.inline_styles = false; }));
}

}  // namespace
