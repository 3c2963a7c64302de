// The configuration every renderer is built from, distilled from TransformOptions with the
// defaults applied.
//
// One `RendererConfig` per call, made once by the pipeline, constructs whichever renderer the
// mode names: `Renderer(config, source, arena)`. It holds views of the options, which outlive the
// call, so building it copies no string and allocates nothing. "dynamic" with a renderer entry
// named "dom" also fills `embedded_dom`: the universal transform then lowers the elements listed
// there through an embedded DOM transform, built from `embedded_dom_config(config)`.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/options.h"

namespace jsxc::config {

inline constexpr std::string_view kDefaultStaticMarker = "@static";

// The twelve switches of the DOM renderer (`hydratable` also serves "ssr").
struct DomFlags {
  bool hydratable = false;
  bool dev = false;
  bool context_to_custom_elements = true;
  bool delegate_events = true;
  bool omit_quotes = true;
  bool omit_attribute_spacing = true;
  bool inline_styles = true;
  bool effect_wrapper = true;
  bool wrap_conditionals = true;
  bool memo_wrapper = true;
  bool omit_nested_closing_tags = false;
  bool omit_last_closing_tag = true;
  bool operator==(const DomFlags&) const = default;
};

// The "dom" entry of `renderers`, in "dynamic" mode.
struct EmbeddedDom {
  std::span<const std::string> elements;  // tag names lowered by the DOM renderer
  std::string_view module_name;           // the entry's `moduleName`, else the top-level one
};

struct RendererConfig {
  std::string_view module_name;                    // `moduleName`
  std::span<const std::string> built_ins;          // `builtIns`
  std::span<const std::string> delegated_events;   // `delegatedEvents`, besides the built-in list
  std::string_view static_marker = kDefaultStaticMarker;
  DomFlags flags;
  std::optional<EmbeddedDom> embedded_dom;         // "dynamic" with a "dom" entry only
};

DomFlags dom_flags(const TransformOptions& options);
// `staticMarker`, or "@static" when absent (an empty marker stays empty).
std::string_view static_marker(const TransformOptions& options);
// The first entry named exactly "dom" (case-sensitive), or null.
const RendererOption* dom_renderer(const std::optional<std::vector<RendererOption>>& renderers);
// The configuration of a call; `dynamic` looks up the "dom" entry.
RendererConfig renderer_config(const TransformOptions& options, bool dynamic);
// The DOM transform that "dynamic" embeds: the entry's module, no built-ins (the universal side
// resolves them), nothing embedded of its own.
RendererConfig embedded_dom_config(const RendererConfig& dynamic);

}  // namespace jsxc::config
