// `class`, `className` and `style` in "dom" mode: what folds into the markup, which entries become
// toggles or property calls (and which of those are reactive), the whole-value helpers, the
// give-up paths and the `inlineStyles` and `effectWrapper` switches.
#include <gtest/gtest.h>

#include "support/dom_lowering.h"

using namespace jsxc::test;

namespace {

const DomConfigEdit kNoEffects = dom_flags([](jsxc::config::DomFlags& f) { f.effect_wrapper = false; });
const DomConfigEdit kNoInlineStyles = dom_flags([](jsxc::config::DomFlags& f) { f.inline_styles = false; });

TEST(DomClass, ListsFoldIntoMarkupAndToggles) {
  expect_elements({
      {R"(<div class={["a", "  b  ", ""]}/>)", "<div class=\"a b\">", "", ""},
      {R"(<div className={["btn", {active: isActive(), big: true, hidden: false}]}/>)", "<div class=\"btn big\">",
       R"(_$effect(() => { return !!isActive(); }, (_v$) => { _el$.classList.toggle("active", _v$); });)", "effect"},
      // An identifier reads nothing reactive: applied once.
      {"<div class={[{on: flag}]}/>", "<div>", R"(_el$.classList.toggle("on", !!flag);)", ""},
      {R"(<div class={[{a: 1, b: 0, c: "", d: "x", e: null, f: undefined, g: true}]}/>)", "<div class=\"a d g\">", "", ""},
      // Every value that reads something gets an effect, in entry order; keys are texts of names,
      // strings, numbers.
      {R"(<div class={[{"x-y": a.b}, {2: s?.t, k: c() ? 1 : 0, m: p || q.r, n: o[i]}]}/>)", "<div>",
       R"(_$effect(() => { return !!a.b; }, (_v$) => { _el$.classList.toggle("x-y", _v$); }); )"
       R"(_$effect(() => { return !!s?.t; }, (_v$) => { _el$.classList.toggle("2", _v$); }); )"
       R"(_$effect(() => { return !!c() ? 1 : 0; }, (_v$) => { _el$.classList.toggle("k", _v$); }); )"
       R"(_$effect(() => { return !!p || q.r; }, (_v$) => { _el$.classList.toggle("m", _v$); }); )"
       R"(_$effect(() => { return !!o[i]; }, (_v$) => { _el$.classList.toggle("n", _v$); });)",
       "effect"},
      {"<div class={[{u: -x, w: `t`, k: c ? 1 : 0, m: p || q}]}/>", "<div>",
       R"(_el$.classList.toggle("u", !!-x); _el$.classList.toggle("w", !!`t`); _el$.classList.toggle("k", !!c ? 1 : 0); )"
       R"(_el$.classList.toggle("m", !!p || q);)",
       ""},
      {"<div class={[{done: !todo.open, big: n() > 9}]}/>", "<div>",
       R"(_$effect(() => { return !!!todo.open; }, (_v$) => { _el$.classList.toggle("done", _v$); }); )"
       R"(_$effect(() => { return !!n() > 9; }, (_v$) => { _el$.classList.toggle("big", _v$); });)",
       "effect"},
      // Accessors, methods and shorthands are keyed entries too: their value (the function) is toggled.
      {"<div class={[{get a() { return x; }, b() {}, c}]}/>", "<div>",
       R"(_el$.classList.toggle("a", !!function () { return x; }); _el$.classList.toggle("b", !!function () {}); _el$.classList.toggle("c", !!c);)",
       ""},
      // Names are JavaScript strings: what the class shows at run time, "&amp;" included, is what the
      // markup must show once parsed.
      {R"(<div class={["a&amp;b", "<c"]}/>)", "<div class=\"a&amp;amp;b <c\">", "", ""},
      // Static names of the list join the markup; the markup's blank rules still apply.
      {R"(<div class={["a\tb"]} id="i"/>)", "<div class=\"a b\" id=i>", "", ""},
  });
}

TEST(DomClass, ListsThatAreGivenUp) {
  auto whole = [](const char* array) {
    return std::string("_$effect(() => { return ") + array + "; }, (_v$, _$p) => { _$className(_el$, _v$, _$p); });";
  };
  struct GiveUp {
    const char* jsx;
    const char* array;
  };
  for (const GiveUp& c : std::vector<GiveUp>{
           {R"(<div class={["a", cond() && "b"]}/>)", R"(["a", cond() && "b"])"},
           {R"(<div class={["a", name()]}/>)", R"(["a", name()])"},
           {R"(<div class={[{a: true}, {...more.b}]}/>)", "[{ a: true }, { ...more.b }]"},
           {R"(<div class={[{[k]: x()}]}/>)", "[{ [k]: x() }]"},
           {R"(<div class={[...names()]}/>)", "[...names()]"},
       }) {
    std::string statements = whole(c.array);
    expect_elements({{c.jsx, "<div>", statements.c_str(), "className effect"}});
  }
  // A list that reads nothing is given up too, and set once.
  expect_elements({{R"(<div class={["a", cond && "b", name, ...names]}/>)", "<div>", R"(_$className(_el$, ["a", cond && "b", name, ...names]);)",
                    "className"}});
}

TEST(DomClass, ObjectsAndWholeValues) {
  expect_elements({
      // Each entry that reads something toggles in its own effect.
      {"<div class={{a: x(), b: true, c: flag}}/>", "<div>",
       R"({ _$effect(() => { return !!x(); }, (_v$) => { _el$.classList.toggle("a", _v$); }); _el$.classList.toggle("b", !!true); )"
       R"(_el$.classList.toggle("c", !!flag); })",
       "effect"},
      {"<div className={{}}/>", "<div>", "{}", ""},
      // The whole-object statement takes plain `key: value` entries only.
      {"<div class={{get a() { return x; }}}/>", "<div>", R"(_$className(_el$, { get a() { return x; } });)", "className"},
      {"<div class={{...o}}/>", "<div>", R"(_$className(_el$, { ...o });)", "className"},
      {"<div class={{...o.p}}/>", "<div>", R"(_$effect(() => { return { ...o.p }; }, (_v$, _$p) => { _$className(_el$, _v$, _$p); });)",
       "className effect"},
      {"<div class={cls()}/>", "<div>", R"(_$effect(() => { return cls(); }, (_v$, _$p) => { _$className(_el$, _v$, _$p); });)",
       "className effect"},
      // A parenthesized array is not an array literal to the folding.
      {R"(<div class={(["a"])}/>)", "<div>", R"(_$className(_el$, (["a"]));)", "className"},
      {R"(<div class={([a.b])}/>)", "<div>", R"(_$effect(() => { return ([a.b]); }, (_v$, _$p) => { _$className(_el$, _v$, _$p); });)",
       "className effect"},
      {R"(<div class="a  b"/>)", "<div class=\"a b\">", "", ""},
      {R"(<div class={"x"}/>)", "<div class=x>", "", ""},
  });
  expect_elements({
                      {"<div class={cls()}/>", "<div>", "_$className(_el$, cls());", "className"},
                      {"<div className={[{active: isActive()}]}/>", "<div>", R"(_el$.classList.toggle("active", !!isActive());)", ""},
                  },
                  kNoEffects);
}

TEST(DomStyle, ObjectsFoldIntoMarkupAndPropertyCalls) {
  expect_elements({
      {R"(<div style={{color: "red", width: w(), height: h}}/>)", "<div style=color:red>",
       R"(_$effect(() => { return w(); }, (_v$) => { _$setStyleProperty(_el$, "width", _v$); }); _$setStyleProperty(_el$, "height", h);)",
       "setStyleProperty effect"},
      {"<div style={{margin: 0, border: null}}/>", "<div style=margin:0>", "", ""},
      {"<div style={{}}/>", "<div>", "", ""},
      // What reads nothing is set once, whatever its operators.
      {R"(<div style={{"font-size": 12, top: a.b, left: s?.x, right: x + "px", bottom: c ? 1 : 2, z: o[k]}}/>)", "<div style=font-size:12>",
       R"(_$effect(() => { return a.b; }, (_v$) => { _$setStyleProperty(_el$, "top", _v$); }); )"
       R"(_$effect(() => { return s?.x; }, (_v$) => { _$setStyleProperty(_el$, "left", _v$); }); )"
       R"(_$setStyleProperty(_el$, "right", x + "px"); _$setStyleProperty(_el$, "bottom", c ? 1 : 2); )"
       R"(_$effect(() => { return o[k]; }, (_v$) => { _$setStyleProperty(_el$, "z", _v$); });)",
       "setStyleProperty effect"},
      // Operators pass the question on.
      {R"(<div style={{width: w() + "px", opacity: ok() ? 1 : 0.5}}/>)", "<div>",
       R"(_$effect(() => { return w() + "px"; }, (_v$) => { _$setStyleProperty(_el$, "width", _v$); }); )"
       R"(_$effect(() => { return ok() ? 1 : 0.5; }, (_v$) => { _$setStyleProperty(_el$, "opacity", _v$); });)",
       "setStyleProperty effect"},
      // Given up: the whole object goes to `style`, and `setStyleProperty` is not imported.
      {R"(<div style={{color: "red", ...rest}}/>)", "<div>", R"(_$style(_el$, { color: "red", ...rest });)", "style"},
      {R"(<div style={{color: "red", ...rest()}}/>)", "<div>",
       R"(_$effect(() => { return { color: "red", ...rest() }; }, (_v$, _$p) => { _$style(_el$, _v$, _$p); });)", "style effect"},
      {R"(<div style={{[k]: w()}}/>)", "<div>", R"(_$effect(() => { return { [k]: w() }; }, (_v$, _$p) => { _$style(_el$, _v$, _$p); });)",
       "style effect"},
      {"<div style={s()}/>", "<div>", R"(_$effect(() => { return s(); }, (_v$, _$p) => { _$style(_el$, _v$, _$p); });)", "style effect"},
      {R"(<div style={({color: "red"})}/>)", "<div>", R"(_$style(_el$, ({ color: "red" }));)", "style"},
  });
  expect_elements({
                      {"<div style={s()}/>", "<div>", "_$style(_el$, s());", "style"},
                      {"<div style={{width: w()}}/>", "<div>", R"(_$setStyleProperty(_el$, "width", w());)", "setStyleProperty"},
                  },
                  kNoEffects);
}

TEST(DomStyle, WithoutInlineStylesEveryStyleGoesToTheHelper) {
  // Values that read nothing are set once; the others in an effect.
  auto styled = [](const char* value) { return std::string("_$style(_el$, ") + value + ");"; };
  const std::string cases[][2] = {
      {R"(<div style="color: red"/>)", R"("color: red")"},
      {"<div style/>", R"("")"},
      {R"(<div style="a &amp; b"/>)", R"("a &amp; b")"},
      {R"(<div style={{color: "red"}}/>)", R"({ color: "red" })"},
      {R"(<div style={"x"}/>)", R"("x")"},
  };
  for (const auto& c : cases) {
    std::string statements = styled(c[1].c_str());
    expect_elements({{c[0].c_str(), "<div>", statements.c_str(), "style"}}, kNoInlineStyles);
  }
  expect_elements({{R"(<div style={{width: w() + "px"}}/>)", "<div>",
                    R"(_$effect(() => { return { width: w() + "px" }; }, (_v$, _$p) => { _$style(_el$, _v$, _$p); });)", "style effect"}},
                  kNoInlineStyles);
}

TEST(DomClassAndStyle, FoldedTextFollowsTheMarkupOptions) {
  expect_elements({
                      {R"(<div class={["a"]} id="i"/>)", R"(<div class="a"id="i">)", "", ""},
                      {R"(<div style={{color: "red", width: w()}}/>)", R"(<div style="color:red">)",
                       R"(_$effect(() => { return w(); }, (_v$) => { _$setStyleProperty(_el$, "width", _v$); });)", "setStyleProperty effect"},
                  },
                  dom_flags([](jsxc::config::DomFlags& f) { f.omit_quotes = false; }));
  expect_elements({{R"(<div class={["a"]} id="i"/>)", R"(<div class="a" id="i">)", "", ""}},
                  dom_flags([](jsxc::config::DomFlags& f) { f.omit_quotes = false, f.omit_attribute_spacing = false; }));
}

}  // namespace
