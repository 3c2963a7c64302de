// How a renderer transform plugs into the pipeline.
//
// Each mode builds one renderer transform per call and drives it through three operations:
//   process_statements(body)  rewrites the program's top-level statements in place (the JSX
//                             traversal); records a failure in the error slot instead of failing
//   prepend_helpers(body)     inserts the helper imports and hoisted declarations at the top of the
//                             program (and any trailing registration call at its end); cannot fail
//   error_slot()              the first failure, if any, with the span it is placed at
// The universal transform in its dynamic form shares its slot with the DOM transform it embeds.
// The pipeline is a template over this contract, so the calls are
// direct (no virtual dispatch).
#pragma once

#include <concepts>
#include <optional>
#include <string_view>

#include "dom/transform.h"
#include "ssr/transform.h"
#include "universal/transform.h"
#include "syntax/ast/ast.h"

namespace jsxc {

// Any slot type with `is_set()`, `failure()` (a value with `text()`) and `span()` serves
// (shared::ErrorSlot is the usual one).
template <class T>
concept RendererTransform = requires(T& renderer, const T& const_renderer, syntax::NodeList& body) {
  renderer.process_statements(body);
  renderer.prepend_helpers(body);
  { const_renderer.error_slot().is_set() } -> std::convertible_to<bool>;
  { const_renderer.error_slot().failure().text() } -> std::convertible_to<std::string>;
  { const_renderer.error_slot().span() } -> std::convertible_to<std::optional<syntax::Span>>;
};

// The renderer transform of each mode. Each is built the same way, `Renderer(config, source, arena)`:
// the call's config::RendererConfig (views of the options) and source, which outlive the renderer,
// and the call's arena. "dynamic" is the universal renderer with `config.embedded_dom` set.
using DomRenderer = dom::AstDomTransform;
using SsrRenderer = ssr::AstSsrTransform;
using UniversalRenderer = universal::AstUniversalTransform;

static_assert(RendererTransform<DomRenderer>);
static_assert(RendererTransform<SsrRenderer>);
static_assert(RendererTransform<UniversalRenderer>);

}  // namespace jsxc
