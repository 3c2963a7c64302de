// Event handlers in "dom" mode: delegated handlers with and without data, the `addEvent` helper and
// native listeners, the names that decide between them (constant and function declarations seen so
// far), the delegation options, `hydratable`, and the one trailing `delegateEvents` call.
#include <gtest/gtest.h>

#include "support/dom_lowering.h"

using namespace jsxc::test;

namespace {

// Each case is one element; `delegated` is the trailing call's list (empty: no call).
struct EventCase {
  const char* jsx;
  // Pasted between the template call and `const v = _el$;`, so it must bring its own semicolons
  // and braces and match the printed spacing exactly.
  const char* statements;
  // Helper names separated by single spaces, compared as one string, so order counts. `_tmpl$`
  // appears in the expected code but is not listed here.
  const char* imports;
  // Pasted between the square brackets as it stands, so the event name needs its own double
  // quotes, as in `"click"`.
  const char* delegated;
};

// Lowers each case as the initializer of `const v` with the same `edit`, then compares error,
// code, imports and epilogue. The checks are non-fatal, so a failing case does not hide those
// after it, and the trace names the snippet that failed.
void expect_events(const std::vector<EventCase>& cases, const DomConfigEdit& edit = {}) {
  for (const EventCase& c : cases) {
    SCOPED_TRACE(c.jsx);
    DomLowering lowered = lower_dom("const v = " + std::string(c.jsx) + ";", edit);
    EXPECT_EQ(lowered.error, "");
    EXPECT_EQ(lowered.code, "var _el$ = _tmpl$(); " + std::string(c.statements) + " const v = _el$;");
    EXPECT_EQ(lowered.imports, c.imports);
    // The copy to std::string is needed for `empty()` and for joining with the literals on the
    // next line.
    std::string delegated = c.delegated;
    EXPECT_EQ(lowered.epilogue, delegated.empty() ? "" : "_$delegateEvents([" + delegated + "]);");
  }
}

// The event name is the attribute without `on`, lower-cased: `onFocusIn` gives `$$focusin`. In an
// array the first item becomes the handler and the second the `$$clickData` value; a third is
// dropped, and with one item no data is written. Two assignments share a block so that they remain
// one statement.
TEST(DomEvents, DelegatedEvents) {
  expect_events({
      {"<button onClick={() => save()}/>", "_el$.$$click = () => save();", "delegateEvents", R"("click")"},
      {"<button onclick={function () {}}/>", "_el$.$$click = function () {};", "delegateEvents", R"("click")"},
      {"<button onClick={[select, id]}/>", "{ _el$.$$click = select; _el$.$$clickData = id; }", "delegateEvents", R"("click")"},
      {"<button onClick={[select, id, ignored]}/>", "{ _el$.$$click = select; _el$.$$clickData = id; }", "delegateEvents", R"("click")"},
      {"<button onClick={[select]}/>", "_el$.$$click = select;", "delegateEvents", R"("click")"},
      {R"(<button onClick={[props.select, "id"]}/>)", R"({ _el$.$$click = props.select; _el$.$$clickData = "id"; })", "delegateEvents", R"("click")"},
      {"<button onClick={[make(), 2]}/>", "{ _el$.$$click = make(); _el$.$$clickData = 2; }", "delegateEvents", R"("click")"},
      {"<button onClick={[(e) => go(e), x]}/>", "{ _el$.$$click = (e) => go(e); _el$.$$clickData = x; }", "delegateEvents", R"("click")"},
      {"<div onFocusIn={() => f()}/>", "_el$.$$focusin = () => f();", "delegateEvents", R"("focusin")"},
  });
}

// Here the array reaches the helper whole instead of being split. A function expression or `a[0]`
// as the handler, an object literal as data, a hole or a spread each prevent the split. The
// trailing call's list stays empty in these cases, even though the event is delegatable.
TEST(DomEvents, DelegatableEventsThroughTheHelper) {
  // Handlers that may change, and arrays without a valid handler (and data), keep the delegate flag.
  expect_events({
      {"<button onClick={handler}/>", R"(_$addEvent(_el$, "click", handler, true);)", "addEvent", ""},
      {"<button onClick={props.onClick}/>", R"(_$addEvent(_el$, "click", props.onClick, true);)", "addEvent", ""},
      {"<button onClick={make()}/>", R"(_$addEvent(_el$, "click", make(), true);)", "addEvent", ""},
      {"<button onClick={[]}/>", R"(_$addEvent(_el$, "click", [], true);)", "addEvent", ""},
      {"<button onClick={[function () {}, 1]}/>", R"(_$addEvent(_el$, "click", [function () {}, 1], true);)", "addEvent", ""},
      {"<button onClick={[a[0], 1]}/>", R"(_$addEvent(_el$, "click", [a[0], 1], true);)", "addEvent", ""},
      {"<button onClick={[f, {x: 1}]}/>", R"(_$addEvent(_el$, "click", [f, { x: 1 }], true);)", "addEvent", ""},
      {"<button onClick={[, f]}/>", R"(_$addEvent(_el$, "click", [, f], true);)", "addEvent", ""},
      {"<button onClick={[...fs]}/>", R"(_$addEvent(_el$, "click", [...fs], true);)", "addEvent", ""},
      // Parentheses stay: this is not an arrow function to the tests.
      {"<button onClick={(() => go())}/>", R"(_$addEvent(_el$, "click", (() => go()), true);)", "addEvent", ""},
  });
}

// Without delegation the helper call has no fourth argument. An undeclared name such as `handler`
// still goes through the helper, while `a.b` is attached directly. An array with usable data
// becomes a wrapper that passes the data first: `[fn, 7]` calls `fn(7, e)`.
TEST(DomEvents, EventsThatAreNotDelegated) {
  expect_events({
      {"<div onScroll={() => f()}/>", R"(_el$.addEventListener("scroll", () => f());)", "", ""},
      {"<div onScroll={handler}/>", R"(_$addEvent(_el$, "scroll", handler);)", "addEvent", ""},
      {"<div onScroll={[fn, 7]}/>", R"(_el$.addEventListener("scroll", (e) => { return fn(7, e); });)", "", ""},
      {"<div onScroll={[fn]}/>", R"(_el$.addEventListener("scroll", fn);)", "", ""},
      {"<div onScroll={[]}/>", R"(_el$.addEventListener("scroll", []);)", "", ""},
      {"<div onScroll={[fn, {}]}/>", R"(_el$.addEventListener("scroll", [fn, {}]);)", "", ""},
      {"<div onScroll={a.b}/>", R"(_el$.addEventListener("scroll", a.b);)", "", ""},
      {"<div on-Click={() => f()}/>", R"(_el$.addEventListener("-click", () => f());)", "", ""},
      {"<div on={() => f()}/>", R"(_el$.addEventListener("", () => f());)", "", ""},
  });
}

// The two kinds of event treat declarations in opposite ways. For click, a constant arrow function
// or an import is assigned directly, while a `let` or function declaration goes through the
// helper. For scroll, the function declaration is attached natively and the constant uses the
// helper. A constant declared after the element does not count.
TEST(DomEvents, DeclarationsSeenSoFarDecide) {
  // Holds whole programs, since the declarations around the element are what is being tested and
  // `expect_events` has no place for them.
  struct Case {
    const char* source;
    const char* code;
  };
  for (const Case& c : std::vector<Case>{
           {"const handler = () => 1; const v = <button onClick={handler}/>;",
            "const handler = () => 1; var _el$ = _tmpl$(); _el$.$$click = handler; const v = _el$;"},
           {"import { handler } from \"h\"; const v = <button onClick={handler}/>;",
            "import { handler as handler } from \"h\"; var _el$ = _tmpl$(); _el$.$$click = handler; const v = _el$;"},
           {"let handler = make(); const v = <button onClick={handler}/>;",
            R"(let handler = make(); var _el$ = _tmpl$(); _$addEvent(_el$, "click", handler, true); const v = _el$;)"},
           {"function handler() {} const v = <button onClick={handler}/>;",
            R"(function handler() {} var _el$ = _tmpl$(); _$addEvent(_el$, "click", handler, true); const v = _el$;)"},
           {"const v = <button onClick={handler}/>; const handler = () => 1;",
            R"(var _el$ = _tmpl$(); _$addEvent(_el$, "click", handler, true); const v = _el$; const handler = () => 1;)"},
           {"function fn() {} const v = <div onScroll={fn}/>;",
            R"(function fn() {} var _el$ = _tmpl$(); _el$.addEventListener("scroll", fn); const v = _el$;)"},
           {"const fn = () => 1; const v = <div onScroll={fn}/>;",
            R"(const fn = () => 1; var _el$ = _tmpl$(); _$addEvent(_el$, "scroll", fn); const v = _el$;)"},
       }) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(lower_dom(c.source).code, c.code);
  }
}

TEST(DomEvents, DelegationOptions) {
  // With delegation off, click takes the same forms as scroll above: `[select, id]` becomes a
  // wrapper calling `select(id, e)`, and the helper loses its `true`.
  expect_events({
                    {"<button onClick={() => save()}/>", R"(_el$.addEventListener("click", () => save());)", "", ""},
                    {"<button onClick={[select, id]}/>", R"(_el$.addEventListener("click", (e) => { return select(id, e); });)", "", ""},
                    {"<button onClick={handler}/>", R"(_$addEvent(_el$, "click", handler);)", "addEvent", ""},
                },
                dom_flags([](jsxc::config::DomFlags& f) { f.delegate_events = false; }));
  // The names are captured by value because the returned edit runs after this lambda's parameter
  // is gone.
  auto extra = [](std::vector<std::string> names) {
    return DomConfigEdit([names](jsxc::config::RendererConfig& c) { c.delegated_events = names; });
  };
  expect_events({{"<div onScroll={() => f()}/>", "_el$.$$scroll = () => f();", "delegateEvents", R"("scroll")"},
                 {"<div onScroll={h}/>", R"(_$addEvent(_el$, "scroll", h, true);)", "addEvent", ""}},
                extra({"scroll"}));
  // Listed names are compared exactly with the lower-cased event name.
  expect_events({{"<div onScroll={() => f()}/>", R"(_el$.addEventListener("scroll", () => f());)", "", ""}}, extra({"Scroll"}));
}

// The hydration call follows the handler and its data inside the same block, so both are set
// before it runs. A data pair keeps its own inner block.
TEST(DomEvents, HydrationRunsEventsAfterDelegatedHandlers) {
  auto hydratable = dom_flags([](jsxc::config::DomFlags& f) { f.hydratable = true; });
  // `expect_events` cannot be used here: it expects `_tmpl$()`, whereas hydration passes the
  // uncalled template to `_$getNextElement`.
  struct Case {
    const char* jsx;
    const char* statements;
  };
  for (const Case& c : std::vector<Case>{
           {"<button onClick={() => go()}/>", "{ _el$.$$click = () => go(); _$runHydrationEvents(); }"},
           {"<button onClick={[select, id]}/>", "{ { _el$.$$click = select; _el$.$$clickData = id; } _$runHydrationEvents(); }"},
       }) {
    SCOPED_TRACE(c.jsx);
    DomLowering lowered = lower_dom("const v = " + std::string(c.jsx) + ";", hydratable);
    EXPECT_EQ(lowered.code, "var _el$ = _$getNextElement(_tmpl$); " + std::string(c.statements) + " const v = _el$;");
    EXPECT_EQ(lowered.imports, "getNextElement delegateEvents runHydrationEvents");
  }
  // A native listener brings in neither `delegateEvents` nor `runHydrationEvents`, even with
  // hydration on.
  EXPECT_EQ(lower_dom("const v = <div onScroll={() => f()}/>;", hydratable).imports, "getNextElement");
}

// Names are gathered across both statements in order of first use and without repeats: click,
// input, then a second click that adds nothing, then dblclick from an array handler.
TEST(DomEvents, OneDelegateEventsCallPerModule) {
  DomLowering lowered = lower_dom(
      "const a = <div><button onClick={() => a()}/><input onInput={() => b()}/></div>;"
      "const b = <button onClick={() => c()} onDblClick={[d, 1]}/>;");
  EXPECT_EQ(lowered.error, "");
  EXPECT_EQ(lowered.epilogue, R"(_$delegateEvents(["click", "input", "dblclick"]);)");
  // A string value for `onClick` registers no delegated event, so no trailing call is written.
  EXPECT_EQ(lower_dom("const v = <div onClick=\"go()\"/>;").epilogue, "");
}

}  // namespace
