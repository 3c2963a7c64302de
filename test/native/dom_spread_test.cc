// Native elements with spread attributes in "dom" mode: one `spread` call over the props value
// (`mergeProps` for several sources), getters chosen by the value's kind, the key and the static
// marker, the children flag, and the failures.
#include <gtest/gtest.h>

#include "support/dom_lowering.h"

using namespace jsxc::test;

namespace {

TEST(DomSpread, OneSpreadCallOverThePropsValue) {
  expect_elements({
      {"<div {...props}/>", "<div>", "_$spread(_el$, props, false);", "spread"},
      {"<div {...props}>text</div>", "<div>text", "_$spread(_el$, props, true);", "spread"},
      {"<div {...props}> </div>", "<div> ", "_$spread(_el$, props, true);", "spread"},
      {"<div id=\"a\" {...p} title={t()}/>", "<div>", R"(_$spread(_el$, _$mergeProps({ id: "a" }, p, { get title() { return t(); } }), false);)",
       "spread mergeProps"},
      {"<div {...getProps()}/>", "<div>", "_$spread(_el$, () => { return getProps(); }, false);", "spread"},
      {"<div {...a} {...b}/>", "<div>", "_$spread(_el$, _$mergeProps(a, b), false);", "spread mergeProps"},
      {"<div {...a.b} x=\"1\" y=\"2\" {...c()}/>", "<div>", R"(_$spread(_el$, _$mergeProps(a.b, { x: "1", y: "2" }, () => { return c(); }), false);)",
       "spread mergeProps"},
  });
}

TEST(DomSpread, EntriesAndGetters) {
  auto entries = [](const char* object) { return std::string("_$spread(_el$, _$mergeProps(") + object + ", p), false);"; };
  struct Case {
    const char* attributes;
    const char* object;
  };
  for (const Case& c : std::vector<Case>{
           {"class={c}", "{ get class() { return c; } }"},
           {"className={c} style={s}", "{ get className() { return c; }, get style() { return s; } }"},
           {"title={x}", "{ title: x }"},
           {"items={[1]} cfg={{}} at={a[i]} m={a.b}", "{ get items() { return [1]; }, get cfg() { return {}; }, get at() { return a[i]; }, get m() { return a.b; } }"},
           {"c={x?.y} t={`t`} f={() => 1}", "{ get c() { return x?.y; }, t: `t`, f: () => 1 }"},
           {"title={`#${n()}`} w={w() + 1} n={n + 1}", "{ get title() { return `#${n()}`; }, get w() { return w() + 1; }, n: n + 1 }"},
           {"title={/* @static */ a.b}", "{ title: a.b }"},
           {"class={/* @static */ c}", "{ class: c }"},
           {"title={(t())}", "{ get title() { return (t()); } }"},
           {"disabled", "{ disabled: true }"},
           {"title=\"a &amp; b\"", R"({ title: "a & b" })"},
           {"prop:value={v}", "{ value: v }"},
           {"data-x={1}", "{ \"data-x\": 1 }"},
           // No special treatment for events, refs, child properties or class arrays here.
           {"onClick={f} ref={r} textContent={t} class={[\"a\"]}", "{ onClick: f, ref: r, textContent: t, get class() { return [\"a\"]; } }"},
       }) {
    SCOPED_TRACE(c.attributes);
    std::string statements = entries(c.object);
    expect_elements({{("<div " + std::string(c.attributes) + " {...p}/>").c_str(), "<div>", statements.c_str(), "spread mergeProps"}});
  }
}

TEST(DomSpread, TheStaticMarkerOption) {
  auto marker = [](std::string text) { return DomConfigEdit([text](jsxc::config::RendererConfig& c) { c.static_marker = text; }); };
  // An empty marker is in every text: no getters at all.
  expect_elements({{"<div {...p} title={t()} class={c}/>", "<div>", "_$spread(_el$, _$mergeProps(p, { title: t(), class: c }), false);",
                    "spread mergeProps"}},
                  marker(""));
  expect_elements({{"<div {...p} title={/* @static */ t()} class={/* keep */ c}/>", "<div>",
                    "_$spread(_el$, _$mergeProps(p, { get title() { return t(); }, class: c }), false);", "spread mergeProps"}},
                  marker("keep"));
}

// Namespaced names are props named as written (`prop:x` as `x`); listeners, directives, `attr:` and
// `bool:` keep their own statements after the spread; an element as a value is lowered.
TEST(DomSpread, NamespacedNamesAndElementValues) {
  expect_elements({
      {"<div {...p} xlink:href={h} prop:v={1}/>", "<div>", "_$spread(_el$, _$mergeProps(p, { \"xlink:href\": h, v: 1 }), false);",
       "spread mergeProps"},
      {"<div on:click={f} {...p} use:tip={t} bool:x={y()} attr:a=\"1\"/>", "<div>",
       "_$spread(_el$, p, false); _el$.addEventListener(\"click\", f); "
       "_$effect(() => { return y(); }, (_v$) => { _$setBoolAttribute(_el$, \"x\", _v$); }); _$setAttribute(_el$, \"a\", \"1\"); "
       "_$use(tip, _el$, () => { return t; });",
       "spread use effect setAttribute setBoolAttribute"},
      {"<div {...p} bool:x attr:b={false}/>", "<div>",
       "_$spread(_el$, p, false); _$setBoolAttribute(_el$, \"x\", true); _$setAttribute(_el$, \"b\", false);",
       "spread setAttribute setBoolAttribute"},
  });
  expect_programs({{"const v = <div {...p} a=<b/>/>;", "var _el$ = _tmpl$2(); _$spread(_el$, _$mergeProps(p, { get a() { return _tmpl$(); } }), false); const v = _el$;",
                    "spread mergeProps"}});
}

}  // namespace
