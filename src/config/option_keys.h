// The JavaScript names of the option keys, in reading order, with the record member each fills.
//
// One table per record, shared by every reader of options (the add-on reads JavaScript objects,
// tools/jsxc-native reads JSON), so a key's name is written once. The order decides which error a
// caller sees when several keys are wrong.
#pragma once

#include <cstdint>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "config/options.h"

namespace jsxc::config {

template <class Field>
struct OptionKey {
  const char* name;
  Field field;
  bool required = false;  // absent is "Missing field `<name>`" (status InvalidArg)
};

using StringList = std::vector<std::string>;

using TransformField =
    std::variant<std::optional<std::string> TransformOptions::*, std::optional<bool> TransformOptions::*,
                 std::optional<StringList> TransformOptions::*, std::optional<std::vector<RendererOption>> TransformOptions::*>;

using RendererField = std::variant<std::string RendererOption::*, std::optional<std::string> RendererOption::*, StringList RendererOption::*>;

inline constexpr OptionKey<TransformField> kTransformOptionKeys[] = {
    {"filename", &TransformOptions::filename},
    {"moduleName", &TransformOptions::module_name},
    {"generate", &TransformOptions::generate},
    {"hydratable", &TransformOptions::hydratable},
    {"dev", &TransformOptions::dev},
    {"sourceMap", &TransformOptions::source_map},
    {"contextToCustomElements", &TransformOptions::context_to_custom_elements},
    {"delegateEvents", &TransformOptions::delegate_events},
    {"delegatedEvents", &TransformOptions::delegated_events},
    {"omitQuotes", &TransformOptions::omit_quotes},
    {"omitAttributeSpacing", &TransformOptions::omit_attribute_spacing},
    {"inlineStyles", &TransformOptions::inline_styles},
    {"effectWrapper", &TransformOptions::effect_wrapper},
    {"wrapConditionals", &TransformOptions::wrap_conditionals},
    {"memoWrapper", &TransformOptions::memo_wrapper},
    {"staticMarker", &TransformOptions::static_marker},
    {"omitNestedClosingTags", &TransformOptions::omit_nested_closing_tags},
    {"omitLastClosingTag", &TransformOptions::omit_last_closing_tag},
    {"builtIns", &TransformOptions::built_ins},
    {"renderers", &TransformOptions::renderers},
    {"typescript", &TransformOptions::typescript},
};

inline constexpr OptionKey<RendererField> kRendererOptionKeys[] = {
    {"name", &RendererOption::name, true},
    {"moduleName", &RendererOption::module_name},
    {"elements", &RendererOption::elements, true},
};

// Every key has a number, for readers that keep per-key data (the add-on caches its key strings):
// TransformOptions keys first, in table order, then the RendererOption keys.
inline constexpr uint32_t kRendererKeyBase = std::size(kTransformOptionKeys);
inline constexpr uint32_t kOptionKeyCount = kRendererKeyBase + std::size(kRendererOptionKeys);

constexpr const char* option_key_name(uint32_t id) {
  return id < kRendererKeyBase ? kTransformOptionKeys[id].name : kRendererOptionKeys[id - kRendererKeyBase].name;
}

}  // namespace jsxc::config
