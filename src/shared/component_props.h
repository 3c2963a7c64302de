// The props argument of a component call, for every renderer: the attributes in source order, cut
// into object literals at each spread, merged when there is more than one source.
//   <Comp/>                    -> {}
//   <Comp {...a}/>             -> a
//   <Comp x={1} {...a} y={2}/> -> _$mergeProps({ x: 1 }, a, { y: 2 })
//   <Comp {...f()}/>           -> _$mergeProps(() => { return f(); })   (a call forces the merge)
//
// Generic over `ComponentPropContext`. The assembly's lists live in the context's arena.
#pragma once

#include <concepts>
#include <string_view>

#include "shared/ast.h"

namespace jsxc::shared {

// What a renderer supplies to build the props argument:
//   arena()                                  where new nodes go
//   call_identifier(span, local, arguments)  its call of an imported helper (here "_$mergeProps")
//   use_merge_props()                        flags `mergeProps` for import
template <class C>
concept ComponentPropContext = requires(C& c, Span span, TreeText local, NodeList arguments) {
  { c.arena() } -> std::same_as<Arena&>;
  { c.call_identifier(span, local, arguments) } -> std::convertible_to<Node*>;
  c.use_merge_props();
};

inline constexpr std::string_view kMergePropsLocal = "_$mergeProps";

// The props of one component element while its attributes are read.
struct PropsAssembly {
  NodeList pending;          // properties since the last spread
  NodeList sources;          // the future arguments of `mergeProps`
  bool force_merge = false;  // a spread argument was a call
};

// The pending properties, if any, become one object literal (with `span`) at the end of the sources.
void flush_component_props(Arena& arena, PropsAssembly& props, Span span);

// A spread attribute's argument as a source: pending properties first, then the argument.
void append_props_source(Arena& arena, PropsAssembly& props, Span span, Node* argument);

template <ComponentPropContext C>
Node* component_props_expression(C& c, Span span, const PropsAssembly& props) {
  if (props.sources.empty()) {
    auto* object = make_generated<syntax::ObjectExpression>(c.arena(), span);
    return object;
  }
  if (props.sources.size() == 1 && !props.force_merge) return props.sources[0];
  c.use_merge_props();
  return c.call_identifier(span, kMergePropsLocal, props.sources);
}

// A container's value is read once, as a plain property, when the marker is written inside its
// braces: `value={/* @static */ count()}`. An empty marker is found in every text.
bool holds_static_marker(std::string_view source, const syntax::JSXExpressionContainer* container, std::string_view marker);

}  // namespace jsxc::shared
