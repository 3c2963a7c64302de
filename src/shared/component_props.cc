#include "shared/component_props.h"

namespace jsxc::shared {

void flush_component_props(Arena& arena, PropsAssembly& props, Span span) {
  if (props.pending.empty()) return;
  auto* object = make_generated<syntax::ObjectExpression>(arena, span);
  object->properties = props.pending;
  props.sources.push_back(arena, object);
  props.pending = NodeList();
}

void append_props_source(Arena& arena, PropsAssembly& props, Span span, Node* argument) {
  flush_component_props(arena, props, span);
  props.sources.push_back(arena, argument);
}

bool holds_static_marker(std::string_view source, const syntax::JSXExpressionContainer* container, std::string_view marker) {
  return source.substr(container->start, container->end - container->start).find(marker) != std::string_view::npos;
}

}  // namespace jsxc::shared
