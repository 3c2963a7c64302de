/*
 * Turns the parsed options into what a renderer is constructed with. `renderer_config` gathers the
 * parts, using the small functions above it for lists, marker, flags and the "dom" entry, and
 * `embedded_dom_config` later derives a second configuration from its result. Only the flags are
 * copied values; the rest are views, so changing an option's string or vector while a
 * configuration is in use would leave it dangling.
 */
#include "config/renderer_config.h"

namespace jsxc::config {

namespace {

// An absent list and an empty one give the same empty span.
std::span<const std::string> list(const std::optional<std::vector<std::string>>& option) {
  return option ? std::span<const std::string>(*option) : std::span<const std::string>();
}

}  // namespace

DomFlags dom_flags(const TransformOptions& o) {
  // A default-constructed `DomFlags` supplies the defaults, so they are written once, in the
  // header. Only an absent option takes one: `omitQuotes: false` stays false although its default
  // is true.
  DomFlags defaults;
  return DomFlags{
      .hydratable = o.hydratable.value_or(defaults.hydratable),
      .dev = o.dev.value_or(defaults.dev),
      .context_to_custom_elements = o.context_to_custom_elements.value_or(defaults.context_to_custom_elements),
      .delegate_events = o.delegate_events.value_or(defaults.delegate_events),
      .omit_quotes = o.omit_quotes.value_or(defaults.omit_quotes),
      .omit_attribute_spacing = o.omit_attribute_spacing.value_or(defaults.omit_attribute_spacing),
      .inline_styles = o.inline_styles.value_or(defaults.inline_styles),
      .effect_wrapper = o.effect_wrapper.value_or(defaults.effect_wrapper),
      .wrap_conditionals = o.wrap_conditionals.value_or(defaults.wrap_conditionals),
      .memo_wrapper = o.memo_wrapper.value_or(defaults.memo_wrapper),
      .omit_nested_closing_tags = o.omit_nested_closing_tags.value_or(defaults.omit_nested_closing_tags),
      .omit_last_closing_tag = o.omit_last_closing_tag.value_or(defaults.omit_last_closing_tag),
  };
}

std::string_view static_marker(const TransformOptions& options) {
  // The view is taken from the stored string; `value_or` would return a temporary and leave the
  // view dangling.
  return options.static_marker ? std::string_view(*options.static_marker) : kDefaultStaticMarker;
}

const RendererOption* dom_renderer(const std::optional<std::vector<RendererOption>>& renderers) {
  if (!renderers) return nullptr;
  for (const RendererOption& entry : *renderers) {
    if (entry.name == "dom") return &entry;
  }
  return nullptr;
}

RendererConfig renderer_config(const TransformOptions& options, bool dynamic) {
  RendererConfig config{
      .module_name = options.module_name ? std::string_view(*options.module_name) : std::string_view(),
      .built_ins = list(options.built_ins),
      .delegated_events = list(options.delegated_events),
      .static_marker = static_marker(options),
      .flags = dom_flags(options),
      .embedded_dom = std::nullopt,
  };
  // Outside "dynamic" a "dom" entry is ignored. An entry whose module name is present but empty
  // keeps the empty name.
  if (const RendererOption* entry = dynamic ? dom_renderer(options.renderers) : nullptr)
    config.embedded_dom = EmbeddedDom{entry->elements, entry->module_name ? std::string_view(*entry->module_name) : config.module_name};
  return config;
}

RendererConfig embedded_dom_config(const RendererConfig& dynamic) {
  // Delegated events, static marker and flags carry over unchanged.
  RendererConfig dom = dynamic;
  dom.module_name = dynamic.embedded_dom ? dynamic.embedded_dom->module_name : dynamic.module_name;
  dom.built_ins = {};
  dom.embedded_dom = std::nullopt;
  return dom;
}

}  // namespace jsxc::config
