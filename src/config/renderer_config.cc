#include "config/renderer_config.h"

namespace jsxc::config {

DomFlags dom_flags(const TransformOptions& o) {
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

std::string static_marker(const TransformOptions& options) {
  return options.static_marker ? *options.static_marker : std::string(kDefaultStaticMarker);
}

DomTransformConfig dom_transform_config(const TransformOptions& options, std::vector<std::string> built_ins) {
  return DomTransformConfig{
      .delegated_events = options.delegated_events.value_or(std::vector<std::string>{}),
      .static_marker = static_marker(options),
      .built_ins = std::move(built_ins),
      .flags = dom_flags(options),
  };
}

const RendererOption* dom_renderer(const std::optional<std::vector<RendererOption>>& renderers) {
  if (!renderers) return nullptr;
  for (const RendererOption& entry : *renderers) {
    if (entry.name == "dom") return &entry;
  }
  return nullptr;
}

DynamicDomConfig dynamic_dom_config(const TransformOptions& options, const RendererOption& dom_entry, std::string_view module_name) {
  DomTransformConfig dom = dom_transform_config(options, {});
  return DynamicDomConfig{
      .dom_elements = dom_entry.elements,
      .delegated_events = std::move(dom.delegated_events),
      .static_marker = std::move(dom.static_marker),
      .module_name = dom_entry.module_name ? std::string_view(*dom_entry.module_name) : module_name,
      .flags = dom.flags,
  };
}

}  // namespace jsxc::config
