// The options of one `transform` call and its result, as plain records.
//
// Every key is optional at this level: an empty optional is a key that was absent (or `undefined`).
// Defaults are applied where the settings are read (renderer_config.h), never here, so that "absent"
// and "given the default value" stay distinguishable (an empty `staticMarker` stays empty).
// Fields are declared in the order in which the add-on reads them from JavaScript.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace jsxc::config {

// One entry of `renderers`. `name` and `elements` are required (the add-on refuses an entry
// without them); `module_name` absent means the top-level `moduleName` applies.
struct RendererOption {
  std::string name;
  std::optional<std::string> module_name;
  std::vector<std::string> elements;
};

struct TransformOptions {
  std::optional<std::string> filename;
  std::optional<std::string> module_name;
  std::optional<std::string> generate;  // "dom" when absent
  std::optional<bool> hydratable;       // false
  std::optional<bool> dev;              // false
  std::optional<bool> source_map;       // false
  std::optional<bool> context_to_custom_elements;  // true
  std::optional<bool> delegate_events;             // true
  std::optional<std::vector<std::string>> delegated_events;  // empty
  std::optional<bool> omit_quotes;             // true
  std::optional<bool> omit_attribute_spacing;  // true
  std::optional<bool> inline_styles;           // true
  std::optional<bool> effect_wrapper;          // true
  std::optional<bool> wrap_conditionals;       // true
  std::optional<bool> memo_wrapper;            // true
  std::optional<std::string> static_marker;    // "@static"
  std::optional<bool> omit_nested_closing_tags;  // false
  std::optional<bool> omit_last_closing_tag;     // true
  std::optional<std::vector<std::string>> built_ins;          // empty
  std::optional<std::vector<RendererOption>> renderers;       // empty; used by "dynamic" only
  std::optional<std::string> typescript;  // "preserve": types kept; "strip": removed (syntax/strip_types.h)
};

struct TransformResult {
  std::string code;
  std::optional<std::string> map;  // Source Map revision 3 JSON, only when `sourceMap` is true
};

}  // namespace jsxc::config
