// The renderer configurations distilled from TransformOptions, with the defaults applied.
//
// "dom" gets a DomTransformConfig; "ssr" and "universal" take only the static marker; "dynamic" with
// a renderer entry named "dom" hands a DynamicDomConfig to the universal transform, which lowers the
// elements listed there through an embedded DOM transform.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "config/options.h"

namespace jsxc::config {

inline constexpr std::string_view kDefaultStaticMarker = "@static";

// The twelve switches of the DOM renderer, shared by both DOM configurations.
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

// Owned by the DOM transform for the whole call.
struct DomTransformConfig {
  std::vector<std::string> delegated_events;  // in addition to the built-in list
  std::string static_marker;
  std::vector<std::string> built_ins;  // empty in "dynamic" mode (the universal side keeps them)
  DomFlags flags;
};

struct DynamicDomConfig {
  std::vector<std::string> dom_elements;  // tag names lowered by the DOM renderer
  std::vector<std::string> delegated_events;
  std::string static_marker;
  // The "dom" entry's `moduleName`, else the top-level one. Borrowed from the options record, which
  // outlives the transform.
  std::string_view module_name;
  DomFlags flags;
};

DomFlags dom_flags(const TransformOptions& options);
// `built_ins` is stored as given: a copy of `builtIns` in "dom" mode, empty in "dynamic" mode.
DomTransformConfig dom_transform_config(const TransformOptions& options, std::vector<std::string> built_ins);
// `staticMarker`, or "@static" when absent (an empty marker stays empty).
std::string static_marker(const TransformOptions& options);
// The first entry named exactly "dom" (case-sensitive), or null.
const RendererOption* dom_renderer(const std::optional<std::vector<RendererOption>>& renderers);
DynamicDomConfig dynamic_dom_config(const TransformOptions& options, const RendererOption& dom_entry, std::string_view module_name);

}  // namespace jsxc::config
