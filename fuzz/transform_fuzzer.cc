// jsxc::transform with options chosen from the input.
//
// Checks, beyond the sanitizers: a transform that succeeds leaves no JSX behind, and its output
// parses again, as TypeScript when the file name says TypeScript and as JavaScript otherwise (the
// same module kind, except that CommonJS input may come back with imports and so as a module).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "config/options.h"
#include "config/source_type.h"
#include "fuzz_support.h"
#include "syntax/arena.h"
#include "syntax/ast/visitor.h"
#include "syntax/parser.h"
#include "syntax/stack.h"
#include "transform.h"

namespace {

using namespace jsxc;

// The name picked here fixes the language and module kind the output is checked against, since
// check_output derives both from it.
constexpr const char* kFileNames[] = {"input.jsx", "input.tsx", "input.js", "input.ts",
                                      "input.mjs", "input.cjs", "input.d.ts", "input.cts"};
constexpr const char* kModes[] = {"dom", "ssr", "universal", "dynamic"};
constexpr const char* kModuleNames[] = {"r", "r-dom", "./runtime.js", ""};
constexpr const char* kEvents[] = {"click", "input", "pointerdown", "custom-event", "Click", ""};
constexpr const char* kBuiltIns[] = {"For", "Show", "Portal", "Box", "el", ""};
constexpr const char* kMarkers[] = {"@static", "@once", "", "*"};
constexpr const char* kRendererNames[] = {"dom", "universal", "Dom"};
constexpr const char* kElements[] = {"div", "span", "svg", "input", "a", "my-el", "b", "path", "template"};

// Unset is drawn as its own case, so a default is exercised separately from an explicit false.
std::optional<bool> maybe_bool(FuzzedDataProvider& fdp) {
  switch (fdp.ConsumeIntegralInRange<int>(0, 2)) {
    case 0: return std::nullopt;
    case 1: return false;
    default: return true;
  }
}

// Picks zero to three items independently, so duplicates occur: a count of 2 followed by index 4
// twice in kBuiltIns gives "el", "el". `count` must be at least 1, because count - 1 would wrap
// around at zero.
std::vector<std::string> some_of(FuzzedDataProvider& fdp, const char* const* items, size_t count) {
  std::vector<std::string> out;
  size_t n = fdp.ConsumeIntegralInRange<size_t>(0, 3);
  for (size_t i = 0; i < n; ++i) out.emplace_back(items[fdp.ConsumeIntegralInRange<size_t>(0, count - 1)]);
  return out;
}

// Takes the length from the array's type; the three-argument call inside resolves to the overload
// above, not back to this one.
template <size_t N>
std::vector<std::string> some_of(FuzzedDataProvider& fdp, const char* const (&items)[N]) {
  return some_of(fdp, items, N);
}

// Unset for one value in eight. An exhausted provider returns the low end of a range, so an input
// that has run out of bytes gets nullopt here.
template <size_t N>
std::optional<std::string> maybe_one_of(FuzzedDataProvider& fdp, const char* const (&items)[N]) {
  if (fdp.ConsumeIntegralInRange<int>(0, 7) == 0) return std::nullopt;
  return std::string(fdp.PickValueInArray(items));
}

// The order of the draws is the input format: adding, removing or moving one changes what the
// bytes of a saved input mean for every option after it.
config::TransformOptions options_from(FuzzedDataProvider& fdp) {
  config::TransformOptions o;
  o.filename = maybe_one_of(fdp, kFileNames);
  // Left unset for only one value in 32, against one in eight for the options that go through
  // maybe_one_of.
  o.module_name = fdp.ConsumeIntegralInRange<int>(0, 31) == 0 ? std::nullopt : std::optional<std::string>(fdp.PickValueInArray(kModuleNames));
  o.generate = maybe_one_of(fdp, kModes);
  o.hydratable = maybe_bool(fdp);
  o.dev = maybe_bool(fdp);
  o.source_map = maybe_bool(fdp);
  o.context_to_custom_elements = maybe_bool(fdp);
  o.delegate_events = maybe_bool(fdp);
  // A false draw leaves the list unset, which differs from the set but empty list that some_of may
  // return.
  if (fdp.ConsumeBool()) o.delegated_events = some_of(fdp, kEvents);
  o.omit_quotes = maybe_bool(fdp);
  o.omit_attribute_spacing = maybe_bool(fdp);
  o.inline_styles = maybe_bool(fdp);
  o.effect_wrapper = maybe_bool(fdp);
  o.wrap_conditionals = maybe_bool(fdp);
  o.memo_wrapper = maybe_bool(fdp);
  o.static_marker = maybe_one_of(fdp, kMarkers);
  o.omit_nested_closing_tags = maybe_bool(fdp);
  o.omit_last_closing_tag = maybe_bool(fdp);
  if (fdp.ConsumeBool()) o.built_ins = some_of(fdp, kBuiltIns);
  if (fdp.ConsumeBool()) {
    std::vector<config::RendererOption> renderers;
    size_t n = fdp.ConsumeIntegralInRange<size_t>(0, 2);
    for (size_t i = 0; i < n; ++i) {
      config::RendererOption r;
      r.name = fdp.PickValueInArray(kRendererNames);
      r.module_name = maybe_one_of(fdp, kModuleNames);
      r.elements = some_of(fdp, kElements);
      renderers.push_back(std::move(r));
    }
    o.renderers = std::move(renderers);
  }
  return o;
}

// Finds JSX nodes left in a tree.
class JsxFinder : public syntax::MutableVisitor<JsxFinder> {
 public:
  // Never reset, so each tree needs a fresh finder.
  bool found = false;
  // Once something is found, remaining siblings may still be visited but are not descended into.
  void visit_expression(syntax::Node*& slot) {
    if (slot->kind == syntax::NodeKind::JSXElement || slot->kind == syntax::NodeKind::JSXFragment) found = true;
    if (!found) walk_children(slot);
  }
};

void check_output(const config::TransformOptions& options, std::string_view code) {
  Result<syntax::SourceType> input_type = config::source_type_for_filename(options.filename);
  if (!input_type) fuzz::fail("a transform succeeded on a file name it refuses");
  syntax::SourceType type = *input_type;
  syntax::ParseOptions parse_options;
  // Output nested beyond this limit would fail to parse and be reported as a failure.
  parse_options.max_nesting = 20000;
  syntax::Arena arena;
  syntax::ParseResult reparsed = syntax::parse(arena, code, type, parse_options);
  // Only the module kind changes for the second attempt, so TypeScript is still parsed as
  // TypeScript. If this attempt fails too, its diagnostic is the one reported below.
  if (!reparsed.ok && type.module_kind == syntax::ModuleKind::CommonJS) {
    type.module_kind = syntax::ModuleKind::Module;
    reparsed = syntax::parse(arena, code, type, parse_options);
  }
  if (!reparsed.ok) {
    fuzz::fail("the transform's output does not parse", code, reparsed.diagnostic.message);
  }
  JsxFinder finder;
  finder.visit_statement_list(reparsed.program->body);
  if (finder.found) fuzz::fail("the transform's output still holds JSX", code);
}

}  // namespace

// Options are drawn before the source, because the source takes all the bytes that remain. A
// refused transform counts as a normal outcome; only a successful one has its output checked, on a
// large stack because parsing and walking deep output recurses.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider fdp(data, size);
  config::TransformOptions options = options_from(fdp);
  std::string source = fdp.ConsumeRemainingBytesAsString();
  Result<config::TransformResult> result = transform(source, options);
  if (!result) return 0;
  syntax::run_with_large_stack([&] { check_output(options, result->code); });
  return 0;
}
