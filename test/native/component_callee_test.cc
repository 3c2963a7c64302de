// Component callees: identifiers, member names (bare and quoted keys), built-ins and their import
// order, `this`; and the same resolution over a renderer context that has no `this` lowering.
#include <gtest/gtest.h>

#include <algorithm>

#include "shared/component_callee.h"
#include "support/compact_code.h"
#include "support/dom_lowering.h"
#include "syntax/parser.h"

using namespace jsxc;
using namespace jsxc::test;

namespace {

// Builds an edit that replaces the configured built-ins with `names`. The lambda holds its own
// copy of the list, so the edit stays usable after this call's argument is gone.
DomConfigEdit built_ins(std::vector<std::string> names) {
  return [names](config::RendererConfig& c) { c.built_ins = names; };
}

struct CalleeCase {
  const char* jsx;
  const char* callee;
  const char* built_ins;  // imported built-ins, in order
};

// Lowers each row as a program of its own, so a built-in used by one row is expected again in the
// next: both `<For></For>` and `<For.Item/>` list "For". The expected props are a fixed `{}`, so a
// row can't have attributes or children.
void expect_callees(const std::vector<CalleeCase>& cases, const DomConfigEdit& edit = {}) {
  for (const CalleeCase& c : cases) {
    SCOPED_TRACE(c.jsx);
    DomLowering lowered = lower_dom("const v = " + std::string(c.jsx) + ";", edit);
    EXPECT_EQ(lowered.error, "");
    EXPECT_EQ(lowered.code, "const v = _$createComponent(" + std::string(c.callee) + ", {});");
    // Built-ins are reported in a field of their own, so this stays the same for rows that resolve
    // to `_$For`.
    EXPECT_EQ(lowered.imports, "createComponent");
    EXPECT_EQ(lowered.built_ins, c.built_ins);
  }
}

TEST(ComponentCallee, NamesAsWritten) {
  // A hyphenated key can't follow a dot, so only that segment is quoted: `a.b-c.d` becomes
  // `a["b-c"].d`, with the plain `.d` after it.
  expect_callees({
      {"<Foo/>", "Foo", ""},
      {"<_x/>", "_x", ""},
      {"<$y></$y>", "$y", ""},
      {"<ui.Button/>", "ui.Button", ""},
      {"<ui.forms.Input/>", "ui.forms.Input", ""},
      {"<ui.text-input/>", "ui[\"text-input\"]", ""},
      {"<a.b-c.d/>", "a[\"b-c\"].d", ""},
      {"<a.class/>", "a.class", ""},  // reserved words are valid keys
  });
  // The first name of a member callee must be a usable identifier, so a hyphen or a reserved word
  // there fails, though both are accepted after a dot.
  for (const char* jsx : {"<a-b.c/>", "<in.s/>", "<class.x.y/>", "<yield.z/>"}) {
    SCOPED_TRACE(jsx);
    EXPECT_EQ(lower_dom("const v = " + std::string(jsx) + ";").error, "GenericFailure, " + std::string(shared::kInvalidMemberObject));
  }
}

TEST(ComponentCallee, BuiltInsAreImportedOnceInOrderOfFirstUse) {
  expect_callees(
      {
          {"<For></For>", "_$For", "For"},
          {"<FOR/>", "FOR", ""},  // compared exactly
          {"<Fo/>", "Fo", ""},
          {"<For.Item/>", "_$For.Item", "For"},
          {"<x.For/>", "x.For", ""},  // only the object of a member name is resolved
      },
      built_ins({"For", "Show"}));
  // `each={list}` is a plain property: checked here once for the shape of the whole call.
  DomLowering each = lower_dom("const v = <For each={list}/>;", built_ins({"For"}));
  EXPECT_EQ(each.code, "const v = _$createComponent(_$For, { each: list });");

  // The configuration lists For first but the program uses Show first, so the result is "Show
  // For". The second `<Show/>` and `<For.Item/>` add no further entry.
  DomLowering order = lower_dom("const v = [<Show/>, <For/>, <Show/>, <For.Item/>];", built_ins({"For", "Show"}));
  EXPECT_EQ(order.code,
            "const v = [_$createComponent(_$Show, {}), _$createComponent(_$For, {}), _$createComponent(_$Show, {}), "
            "_$createComponent(_$For.Item, {})];");
  EXPECT_EQ(order.built_ins, "Show For");
}

TEST(ComponentCallee, ThisIsTheCapturedThis) {
  // Inside a getter, `this` would be the props object, so `this.y` has to read the captured
  // `_self$`. The callee and the getter share one declaration, placed before the return.
  expect_programs({
      {"class A { m() { return <this.Row/>; } }", "class A { m() { const _self$ = this; return _$createComponent(_self$.Row, {}); } }",
       "createComponent"},
      {"class A { m() { return <this/>; } }", "class A { m() { const _self$ = this; return _$createComponent(_self$, {}); } }",
       "createComponent"},
      {"class A { m() { return <this.ui.Row x={this.y}/>; } }",
       "class A { m() { const _self$ = this; return _$createComponent(_self$.ui.Row, { get x() { return _self$.y; } }); } }",
       "createComponent"},
  });
}

// A renderer without a `this` lowering, as the universal one is.
struct NoThisContext {
  // The test initialises this aggregate by position, so the order of the fields matters.
  syntax::Arena& arena_;
  std::vector<std::string> built_ins_{"Show"};
  std::vector<std::string> used_;

  const std::vector<std::string>& built_ins() const { return built_ins_; }
  void register_built_in(std::string_view name) {
    // Appending only unseen names keeps the order of first use without duplicates.
    if (std::find(used_.begin(), used_.end(), name) == used_.end()) used_.emplace_back(name);
  }
  shared::Expected<shared::Node*> lower_this_callee(shared::Span) {
    // The failure has to come through the callee lowering unchanged, even from the innermost
    // object of `this.a.Row`.
    return shared::fail("Universal this-component callees are not implemented in the AST-native milestone yet");
  }
  syntax::Arena& arena() { return arena_; }
};
static_assert(shared::ComponentCalleeContext<NoThisContext>);

TEST(ComponentCallee, GenericOverTheRendererContext) {
  struct Case {
    const char* jsx;
    const char* callee;  // or the failure message
  };
  for (const Case& c : std::vector<Case>{
           {"<Show.When/>", "_$Show.When"},
           {"<a.b-c/>", "a[\"b-c\"]"},
           {"<a:b/>", "Namespaced component callees are not implemented in the AST-native milestone yet"},
           {"<this/>", "Universal this-component callees are not implemented in the AST-native milestone yet"},
           {"<this.Row/>", "Universal this-component callees are not implemented in the AST-native milestone yet"},
           {"<this.a.Row/>", "Universal this-component callees are not implemented in the AST-native milestone yet"},
       }) {
    SCOPED_TRACE(c.jsx);
    syntax::Arena arena;
    std::string source = std::string(c.jsx) + ";";  // the tree's names are views of it
    auto parsed = syntax::parse(arena, source, syntax::SourceType::jsx_module());
    // Stops the test before the tree of a failed parse is read.
    ASSERT_TRUE(parsed.ok);
    auto* statement = parsed.program->body[0]->as<syntax::ExpressionStatement>();
    auto* element = statement->expression->as<syntax::JSXElement>();
    NoThisContext context{arena, {"Show"}, {}};
    auto callee = shared::component_callee_expression(context, element->openingElement->as<syntax::JSXOpeningElement>()->name);
    // One column serves both outcomes: printed code when a callee was built, otherwise the
    // failure's message.
    EXPECT_EQ(callee ? compact_code(*callee) : callee.error().message, c.callee);
  }
}

}  // namespace
