// Component props in "dom" mode: static and dynamic values, the static marker (and an empty one),
// string keys, spreads with and without calls and the force-merge rule, `mergeProps` grouping,
// `this` inside props in class methods, and the failures of component lowering.
#include <gtest/gtest.h>

#include "shared/component_props.h"
#include "support/dom_lowering.h"

using namespace jsxc;
using namespace jsxc::test;

namespace {

// Whether a text of the source holds the marker, asked in any order: the answers of a plain
// search of that text, nested texts, texts before those asked about first, markers that overlap
// themselves or straddle a text's edge included.
TEST(StaticMarkerSearch, AnswersAsASearchOfTheTextWould) {
  //                       0         1         2         3         4
  //                       0123456789012345678901234567890123456789012345
  const std::string source = "a={x} b={/*@static*/ y} c={{d: /*@sta*/z}} @static";
  struct Question {
    uint32_t start, end;
    bool holds;
  } questions[] = {
      {8, 23, true},    // b's braces
      {11, 18, true},   // exactly the marker
      {11, 17, false},  // one byte short
      {12, 25, false},  // from inside it
      {26, 42, false},  // c's braces: a shorter word only
      {2, 5, false},    // before everything asked so far
      {24, 47, false},  // not yet the one at the end...
      {24, 50, true},   // ...which ends there
      {0, 50, true},
      {43, 200, true},  // past the end of the source
      {30, 30, false},
  };
  jsxc::shared::StaticMarkerSearch search(source, "@static");
  for (const Question& q : questions) {
    SCOPED_TRACE(std::to_string(q.start) + ".." + std::to_string(q.end));
    const bool plain = source.substr(q.start, q.end - q.start).find("@static") != std::string::npos;
    EXPECT_EQ(plain, q.holds);
    EXPECT_EQ(search.holds(q.start, q.end), q.holds);
  }
  // A marker that overlaps itself: each place counts.
  jsxc::shared::StaticMarkerSearch overlapping("xaaay", "aa");
  EXPECT_FALSE(overlapping.holds(2, 3));
  EXPECT_TRUE(overlapping.holds(2, 4));
  EXPECT_TRUE(overlapping.holds(1, 3));
  EXPECT_FALSE(overlapping.holds(0, 2));
  // An empty marker is in every text.
  jsxc::shared::StaticMarkerSearch empty("abc", "");
  EXPECT_TRUE(empty.holds(1, 1));
  EXPECT_TRUE(empty.holds(0, 3));
}

// `const v = <jsx>;` lowered to `const v = _$createComponent(Comp, <props>);`.
struct PropsCase {
  const char* jsx;
  const char* props;
  const char* imports;
};

void expect_props(const std::vector<PropsCase>& cases, const DomConfigEdit& edit = {}) {
  for (const PropsCase& c : cases) {
    SCOPED_TRACE(c.jsx);
    DomLowering lowered = lower_dom("const v = " + std::string(c.jsx) + ";", edit);
    EXPECT_EQ(lowered.error, "");
    EXPECT_EQ(lowered.code, "const v = _$createComponent(Comp, " + std::string(c.props) + ");");
    EXPECT_EQ(lowered.imports, c.imports);
  }
}

DomConfigEdit marker(std::string text) {
  return [text](config::RendererConfig& c) { c.static_marker = text; };
}

TEST(ComponentProps, StaticAndDynamicValues) {
  expect_props({
      {"<Comp/>", "{}", "createComponent"},
      {"<Comp initial={5} label=\"Count\" onChange={fn} step={props.step}/>",
       "{ initial: 5, label: \"Count\", onChange: fn, get step() { return props.step; } }", "createComponent"},
      // Read lazily: whatever holds a call, an optional chain, a member access or an element.
      {"<Comp value={count()}/>", "{ get value() { return count(); } }", "createComponent"},
      {"<Comp value={a?.b}/>", "{ get value() { return a?.b; } }", "createComponent"},
      {"<Comp value={a[i]}/>", "{ get value() { return a[i]; } }", "createComponent"},
      {"<Comp value={a ?? b.c}/>", "{ get value() { return a ?? b.c; } }", "createComponent"},
      {"<Comp value={ok ? a : b()}/>", "{ get value() { return ok ? a : b(); } }", "createComponent"},
      {"<Comp value={(a.b)}/>", "{ get value() { return (a.b); } }", "createComponent"},
      {"<Comp o={{ a: b.c }} l={[c()]}/>", "{ get o() { return { a: b.c }; }, get l() { return [c()]; } }", "createComponent"},
      {"<Comp text={name() + \"?\"} double={n() * 2} flag={!done()} title={`#${n()}`}/>",
       "{ get text() { return name() + \"?\"; }, get double() { return n() * 2; }, get flag() { return !done(); }, "
       "get title() { return `#${n()}`; } }",
       "createComponent"},
      {"<Comp value={<div/>}/>", "{ get value() { return _tmpl$(); } }", "createComponent"},
      {"<Comp value={<Inner/>}/>", "{ get value() { return _$createComponent(Inner, {}); } }", "createComponent"},
      // Read once: what reads nothing (a function's body is not read here).
      {"<Comp value={x} f={() => x()} n={-1} s={a + b} o={{ a: b }} l={[c]} t={`${x}`}/>",
       "{ value: x, f: () => x(), n: -1, s: a + b, o: { a: b }, l: [c], t: `${x}` }", "createComponent"},
      {"<Comp value={a ?? b} c={ok ? a : b} p={(a)}/>", "{ value: a ?? b, c: ok ? a : b, p: (a) }", "createComponent"},
      {"<Comp disabled/>", "{ disabled: true }", "createComponent"},
      {"<Comp title=\"a &amp; b &lt;c&gt; &copy;\"/>", "{ title: \"a & b <c> \xC2\xA9\" }", "createComponent"},
      {"<Comp aria-label={x} data-id=\"1\" $s={y}/>", "{ \"aria-label\": x, \"data-id\": \"1\", $s: y }", "createComponent"},
      // An explicit `children` attribute and the JSX children both give a property, the children's last.
      {"<Comp children={x}>y</Comp>", "{ children: x, children: \"y\" }", "createComponent"},
  });
}

TEST(ComponentProps, ConditionalsGetMemoisedTests) {
  expect_props({
      {"<Comp value={a() ? b() : c}/>", "{ get value() { return _$memo(() => { return !!a(); })() ? b() : c; } }", "memo createComponent"},
      {"<Comp value={ready() && panel()}/>", "{ get value() { return _$memo(() => { return !!ready(); })() && panel(); } }",
       "memo createComponent"},
      {"<Comp value={flag ? b() : c}/>", "{ get value() { return flag ? b() : c; } }", "createComponent"},
  });
  expect_props({{"<Comp value={a() ? b() : c}/>", "{ get value() { return a() ? b() : c; } }", "createComponent"}},
               dom_flags([](config::DomFlags& f) { f.wrap_conditionals = false; }));
}

TEST(ComponentProps, TheStaticMarker) {
  expect_props({
      {"<Comp value={/* @static */ count()}/>", "{ value: count() }", "createComponent"},
      {"<Comp value={count() /* @static */}/>", "{ value: count() }", "createComponent"},
      {"<Comp value={/* @stat */ count()}/>", "{ get value() { return count(); } }", "createComponent"},
  });
  // An empty marker is in every text: no getters at all.
  expect_props({{"<Comp value={count()} m={a.b}>{x()}</Comp>", "{ value: count(), m: a.b, get children() { return x(); } }", "createComponent"}},
               marker(""));
  expect_props({{"<Comp a={/* keep */ a.b} b={/* @static */ a.b}/>", "{ a: a.b, get b() { return a.b; } }", "createComponent"}},
               marker("keep"));
}

TEST(ComponentProps, SpreadsAndMergeProps) {
  expect_props({
      {"<Comp {...a}/>", "a", "createComponent"},
      {"<Comp {...a.b}/>", "a.b", "createComponent"},
      {"<Comp {...rest} x={1}/>", "_$mergeProps(rest, { x: 1 })", "createComponent mergeProps"},
      {"<Comp {...a} {...b}/>", "_$mergeProps(a, b)", "createComponent mergeProps"},
      {"<Comp x={1} {...a} y={2}/>", "_$mergeProps({ x: 1 }, a, { y: 2 })", "createComponent mergeProps"},
      {"<Comp x={1} {...a} y={2}>text</Comp>", "_$mergeProps({ x: 1 }, a, { y: 2, children: \"text\" })", "createComponent mergeProps"},
      {"<Comp x={1} y={a.b} {...a}/>", "_$mergeProps({ x: 1, get y() { return a.b; } }, a)", "createComponent mergeProps"},
      // A call is wrapped, and forces the merge even alone.
      {"<Comp {...getProps()}/>", "_$mergeProps(() => { return getProps(); })", "createComponent mergeProps"},
      {"<Comp {...a.get()} {...b}/>", "_$mergeProps(() => { return a.get(); }, b)", "createComponent mergeProps"},
      // An optional call is a chain, not a call.
      {"<Comp {...a?.()}/>", "a?.()", "createComponent"},
  });
}

TEST(ComponentProps, ThisInClassMethods) {
  expect_programs({
      {"class A { m() { return <Comp owner={this} onClick={() => this.save()} o={{ f() { return this; } }}/>; } }",
       "class A { m() { const _self$ = this; return _$createComponent(Comp, { owner: _self$, onClick: () => _self$.save(), "
       "o: { f() { return this; } } }); } }",
       "createComponent"},
      // Replaced before the inner JSX is lowered, so it reaches nested elements' props too.
      {"class A { m() { return <Comp el={<Inner x={this.x}/>}/>; } }",
       "class A { m() { const _self$ = this; return _$createComponent(Comp, { get el() { return _$createComponent(Inner, { get x() { return "
       "_self$.x; } }); } }); } }",
       "createComponent"},
      // Element children run in the `children` getter too: their `this` is captured like the props'.
      {"class A { m() { return <Dialog title={this.t}><div>{this.body()}</div></Dialog>; } }",
       "class A { m() { const _self$ = this; return _$createComponent(Dialog, { get title() { return _self$.t; }, get children() { "
       "var _el$ = _tmpl$(); _$insert(_el$, () => { return _self$.body(); }); return _el$; } }); } }",
       "insert createComponent"},
      {"class A { m() { return <Dialog><b onClick={() => this.close()}>{function () { return this; }}</b></Dialog>; } }",
       "class A { m() { const _self$ = this; return _$createComponent(Dialog, { get children() { var _el$ = _tmpl$(); "
       "_el$.$$click = () => _self$.close(); _$insert(_el$, function () { return this; }); return _el$; } }); } }",
       "insert createComponent delegateEvents"},
      {"class A { m() { return <Comp>{this.label}</Comp>; } }",
       "class A { m() { const _self$ = this; return _$createComponent(Comp, { get children() { return _self$.label; } }); } }",
       "createComponent"},
      // A private field is read once: nothing else can write it.
      {"class A { #n; m() { return <Comp n={this.#n}>{this.#n}</Comp>; } }",
       "class A { #n; m() { const _self$ = this; return _$createComponent(Comp, { n: _self$.#n, children: _self$.#n }); } }",
       "createComponent"},
      // A spread argument is passed as written.
      {"class A { m() { return <Comp {...this.props}/>; } }", "class A { m() { return _$createComponent(Comp, this.props); } }",
       "createComponent"},
  });
}

// A namespaced name is a prop named as written, whatever the namespace; an element or fragment
// written as the value means what the same in braces means.
TEST(ComponentProps, NamespacedNamesAndElementValues) {
  expect_props({
      {"<Comp a:b=\"1\"/>", "{ \"a:b\": \"1\" }", "createComponent"},
      {"<Comp on:click={f} use:x={y} xlink:href={h} prop:p/>", "{ \"on:click\": f, \"use:x\": y, \"xlink:href\": h, \"prop:p\": true }",
       "createComponent"},
      {"<Comp icon=<Icon/>/>", "{ get icon() { return _$createComponent(Icon, {}); } }", "createComponent"},
      {"<Comp icon={<Icon/>}/>", "{ get icon() { return _$createComponent(Icon, {}); } }", "createComponent"},
      {"<Comp icon=<></>/>", "{ icon: [] }", "createComponent"},
      {"<Comp a:b=\"1\" icon=<Icon/>/>", "{ \"a:b\": \"1\", get icon() { return _$createComponent(Icon, {}); } }", "createComponent"},
      {"<Comp icon=<Icon/>><></></Comp>", "{ get icon() { return _$createComponent(Icon, {}); } }", "createComponent"},
      {"<Comp slot=<div>{x()}</div>/>", "{ get slot() { return (() => { var _el$ = _tmpl$(); _$insert(_el$, x); return _el$; })(); } }",
       "insert createComponent"},
      {"<Comp x={<Inner a:b=\"1\"/>}/>", "{ get x() { return _$createComponent(Inner, { \"a:b\": \"1\" }); } }", "createComponent"},
      {"<Comp x={<>{...a}</>}/>", "{ x: a }", "createComponent"},
      {"<Comp><span a:b=\"1\"/></Comp>", "{ get children() { return _tmpl$(); } }", "createComponent"},
  });
}

}  // namespace
