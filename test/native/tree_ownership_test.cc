// Every text of a lowered tree outlives the options and the renderer that produced it: the program
// is lowered with options that are destroyed right after (the renderer is gone by then too), and
// only then printed. Under AddressSanitizer (.ci/sanitize) a name that still pointed into an option
// string, a renderer's own string or a temporary would be a read of freed memory here; in any build
// the printed program must equal what `transform` prints with everything alive.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "syntax/arena.h"
#include "syntax/printer.h"
#include "transform.h"

namespace {

using jsxc::config::RendererOption;
using jsxc::config::TransformOptions;

// One file that takes every kind of name: tags, attribute names and texts from the source; built-in
// components, module names and delegated events from the options; element, template, ref,
// condition, `this` and `await` locals from the renderer's counters; helper names from its tables;
// a generated name renamed because the program declares it too.
constexpr char kSource[] = R"(import { state } from "./state";
const _self$ = "a name the program takes";
const view = (
  <section class="card" data-label="Caf&eacute; &amp; bar" title={state.title()}>
    <h1 onClick={state.select} onMyevent={state.mine} on:pointerenter={state.hover} ref={state.node}>
      Hello, {state.name()}!
    </h1>
    {state.open() ? <p>open</p> : <p>closed</p>}
    <VeryLongBuiltInComponentName each={state.items()} label="x &lt; y">{(item) => <li>{item}</li>}</VeryLongBuiltInComponentName>
    <my-widget prop:value={state.value()} use:tooltip={state.tip} xlink:href={state.href()} />
    <Row ref={state.row()} label={"a" + state.suffix()} />
    <>{state.footer()} text</>
  </section>
);
class Panel {
  render() {
    return <Row label={this.label} />;
  }
}
async function load() {
  return <p>{await state.fetch()}</p>;
}
)";

// Long texts, so that no option string fits in the string object itself.
constexpr char kDomModule[] = "a-long-module-name-for-the-dom-runtime";
constexpr char kSsrModule[] = "a-long-module-name-for-the-server-runtime";
constexpr char kUniversalModule[] = "a-long-module-name-for-the-universal-runtime";
constexpr char kBuiltIn[] = "VeryLongBuiltInComponentName";

constexpr char kFilename[] = "components/some-long-file-name.jsx";

TransformOptions options_for(const std::string& generate, bool hydratable) {
  TransformOptions options;
  options.filename = std::string(kFilename);
  options.source_map = true;
  options.generate = generate;
  options.hydratable = hydratable;
  options.built_ins = std::vector<std::string>{kBuiltIn, "AnotherUnusedBuiltInComponentName"};
  options.delegated_events = std::vector<std::string>{"myevent", "another-long-delegated-event-name"};
  options.static_marker = std::string("@a-long-static-marker-from-the-options");
  if (generate == "dom") options.module_name = std::string(kDomModule);
  if (generate == "ssr") options.module_name = std::string(kSsrModule);
  if (generate == "universal" || generate == "dynamic") options.module_name = std::string(kUniversalModule);
  if (generate == "dynamic") {
    RendererOption dom;
    dom.name = "dom";
    dom.module_name = std::string(kDomModule);
    dom.elements = {"section", "h1", "p", "li", "my-widget"};
    options.renderers = std::vector<RendererOption>{dom};
  }
  return options;
}

struct Case {
  const char* generate;
  bool hydratable;
  std::vector<std::string> fragments;  // texts the printed program holds, each from one kind of owner
};

std::string built_in_import(const char* module) {
  return std::string("import { ") + kBuiltIn + " as _$" + kBuiltIn + " } from \"" + module + "\";";
}

TEST(TreeOwnership, PrintedAfterOptionsAndRendererAreGone) {
  const std::vector<Case> cases = {
      {"dom", false, {built_in_import(kDomModule), "_$" + std::string(kBuiltIn) + ",", "\"myevent\"", "_tmpl$2", "_el$2", "_ref$", "_self$_ = this", "_await$"}},
      {"dom", true, {built_in_import(kDomModule), "_$getNextElement(_tmpl$", "\"myevent\"", "_self$_ = this", "_await$"}},
      {"ssr", false, {built_in_import(kSsrModule), "import { ssr as _$ssr } from \"" + std::string(kSsrModule) + "\";", "_self$_ = this", "_await$"}},
      {"ssr", true, {built_in_import(kSsrModule), "_$ssrHydrationKey()", "_self$_ = this", "_await$"}},
      {"universal", false, {built_in_import(kUniversalModule), "_$createElement(\"section\")", "\"data-label\"", "\"Caf\xC3\xA9 & bar\"", "_self$_ = this", "_await$"}},
      {"dynamic", false, {"from \"" + std::string(kDomModule) + "\";", "from \"" + std::string(kUniversalModule) + "\";", "_tmpl$", "_self$_ = this", "_await$"}},
      {"dynamic", true, {"from \"" + std::string(kDomModule) + "\";", "_$getNextElement(_tmpl$", "_self$_ = this"}},
  };
  const std::string source = kSource;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.generate) + (c.hydratable ? " hydratable" : ""));
    auto expected = jsxc::transform(source, options_for(c.generate, c.hydratable));
    ASSERT_TRUE(expected.ok()) << expected.error().message;

    jsxc::syntax::Arena arena;
    auto lowered = [&] {
      auto options = std::make_unique<TransformOptions>(options_for(c.generate, c.hydratable));
      return jsxc::lower_program(arena, source, *options);
    }();
    ASSERT_TRUE(lowered.ok()) << lowered.error().message;
    // The printer names the identifiers of the map from the tree as well.
    jsxc::syntax::PrintOptions print_options;
    print_options.source_map = true;
    print_options.source_name = kFilename;
    jsxc::syntax::PrintResult printed = jsxc::syntax::print_program(*lowered->program, lowered->comments, source, print_options);
    ASSERT_TRUE(printed.ok) << printed.error;
    EXPECT_EQ(printed.code, expected->code);
    ASSERT_TRUE(expected->map.has_value());
    EXPECT_EQ(printed.map, *expected->map);
    for (const std::string& fragment : c.fragments) EXPECT_NE(printed.code.find(fragment), std::string::npos) << fragment << "\n" << printed.code;
  }
}

}  // namespace
