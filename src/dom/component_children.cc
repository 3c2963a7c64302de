#include "dom/component_children.h"

#include "dom/condition.h"
#include "dom/transform.h"
#include "dom/component.h"
#include "shared/ast.h"
#include "shared/dynamic.h"
#include "shared/jsx_forms.h"
#include "shared/utils.h"

namespace jsxc::dom {

using namespace shared;
using namespace syntax;

namespace {

struct ChildItem {
  Node* value;
  bool memoised;  // when it ends up in a list
};

// What the children pass collects: `single_dynamic` decides for a lone item, `list_dynamic` for a
// list of several.
struct ChildrenState {
  NodeList setup;
  std::vector<ChildItem> items;
  bool single_dynamic = false;
  bool list_dynamic = false;
};

Status add_element(dom::AstDomTransform& t, JSXElement* element, ChildrenState& state) {
  // The element's code runs inside the `children` getter, where `this` is the props object: its
  // `this` is captured as a prop's is (in place: the element is lowered once, right here).
  Node* node = element;
  if (t.may_hold_this(element)) replace_this(t, node);
  auto lowered = t.lower_element_with_setup(element);
  if (!lowered) return lowered.error().locate(element->span());
  // Hydration hands out the server's elements in render order: after a child that may render
  // elements of its own (a component, an expression), this element is made in its place in the
  // list, not ahead of the getter's return.
  bool in_place = false;
  if (t.flags().hydratable && !lowered->setup.empty()) {
    for (const ChildItem& item : state.items) in_place = in_place || !item.value->is<StringLiteral>();
  }
  if (in_place) {
    state.items.push_back({immediately_invoked_arrow(t.arena(), element->span(), lowered->setup, lowered->expression), false});
  } else {
    for (Node* stmt : lowered->setup) state.setup.push_back(t.arena(), stmt);
    state.items.push_back({lowered->expression, false});
  }
  state.single_dynamic = state.list_dynamic = true;
  return success();
}

Status add_child(dom::AstDomTransform& t, Node* child, ChildrenState& state) {
  Arena& arena = t.arena();
  switch (child->kind) {
    case NodeKind::JSXText: {
      TreeText text = jsx_text_value(arena, *child->as<JSXText>(), t.text_scratch());
      if (!text.empty()) state.items.push_back({make_string_literal(arena, child->span(), text), false});
      return success();
    }
    case NodeKind::JSXElement:
      return add_element(t, child->as<JSXElement>(), state);
    case NodeKind::JSXExpressionContainer: {
      Node*& expression = child->as<JSXExpressionContainer>()->expression;
      if (expression->is<JSXEmptyExpression>()) return success();
      if (auto* element = expression->as<JSXElement>()) return add_element(t, element, state);
      if (is_dynamic_expression(expression)) state.single_dynamic = true;
      Node* value = transform_component_expression(t, expression);
      if (t.failed()) return Failure::reported();
      state.items.push_back({value, is_dynamic_expression(value)});
      state.list_dynamic = true;
      return success();
    }
    case NodeKind::JSXSpreadChild: {
      // Passed on as written, without `this` replacement; only the JSX inside is lowered, so that
      // the output holds none.
      Node* value = clone_tree(arena, child->as<JSXSpreadChild>()->expression);
      t.visit_expression(value);
      if (t.failed()) return Failure::reported();
      if (is_dynamic_expression(value)) state.single_dynamic = true;
      state.items.push_back({value, is_dynamic_expression(value)});
      state.list_dynamic = true;
      return success();
    }
    default:  // fragments were spliced into the children before (shared/jsx_forms.h)
      return fail(kUnsplicedFragment);
  }
}

}  // namespace

Expected<std::optional<ComponentChildren>> component_children(dom::AstDomTransform& t, NodeList& children) {
  ChildrenState state;
  for (Node* child : children) {
    if (Status added = add_child(t, child, state); !added) return added.error();
  }
  if (state.items.empty()) return std::optional<ComponentChildren>();
  if (state.items.size() == 1) return std::optional<ComponentChildren>(ComponentChildren{state.setup, state.items[0].value, state.single_dynamic});
  Arena& arena = t.arena();
  auto* array = shared::make_generated<ArrayExpression>(arena, Span{children[0]->start, children[children.size() - 1]->end});
  array->elements.reserve(arena, static_cast<uint32_t>(state.items.size()));
  for (const ChildItem& item : state.items)
    array->elements.push_back(arena, item.memoised ? dom::memoized_dynamic_expression(t, item.value) : item.value);
  return std::optional<ComponentChildren>(ComponentChildren{state.setup, array, state.list_dynamic});
}

Node* component_children_property(Arena& arena, Span span, const ComponentChildren& children) {
  if (children.dynamic) return object_getter_property_with_setup(arena, span, "children", children.setup, children.value);
  return object_property(arena, span, "children", children.value);
}

}  // namespace jsxc::dom
