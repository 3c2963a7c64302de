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
#include <vector>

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
//
// The marker's places in the source are found once, from the first text asked about onwards (the
// whole source if a later question starts before it), so nested containers do not search the same
// text again: all questions of a file cost one pass over it and a binary search each.
class StaticMarkerSearch {
 public:
  // Views that outlive the search.
  StaticMarkerSearch(std::string_view source, std::string_view marker) : source_(source), marker_(marker) {}

  // Whether the source text from `start` to `end` holds the marker.
  bool holds(uint32_t start, uint32_t end);
  bool holds(const syntax::JSXExpressionContainer* container) { return holds(container->start, container->end); }

 private:
  // Records the places that end at or before `to` and not before those recorded.
  void scan_to(size_t to);

  std::string_view source_;
  std::string_view marker_;
  std::vector<uint32_t> found_;  // the places found, in order
  bool started_ = false;
  size_t from_ = 0;  // the places from `from_` that end by `to_` are in `found_`
  size_t to_ = 0;
};

}  // namespace jsxc::shared
