/*
 * Lowers a JSX fragment to an ordinary expression. The children are handled in source order after
 * normalisation, each adding at most one item, and the first failure ends the lowering. Dynamic
 * items are wrapped in a memo one by one, since no getter surrounds them as it does a component's
 * children.
 */
#include "dom/fragment.h"

#include "dom/condition.h"
#include "dom/transform.h"
#include "dom/component.h"
#include "shared/dynamic.h"
#include "shared/jsx_forms.h"
#include "shared/utils.h"

namespace jsxc::dom {

using namespace shared;
using namespace syntax;

Expected<Node*> lower_fragment(dom::AstDomTransform& t, JSXFragment* fragment) {
  Arena& arena = t.arena();
  // Must run before the loop: a nested fragment that is still among the children ends in the
  // failure of the default case.
  normalize_jsx_fragment(arena, fragment);
  NodeList items;
  for (Node* child : fragment->children) {
    switch (child->kind) {
      case NodeKind::JSXText: {
        TreeText text = jsx_text_value(arena, *child->as<JSXText>(), t.text_scratch());
        if (!text.empty()) items.push_back(arena, make_string_literal(arena, child->span(), text));
        break;
      }
      case NodeKind::JSXElement: {
        // An item has to be one expression, so an element with setup arrives here as an invoked
        // arrow.
        auto lowered = t.lower_element(child->as<JSXElement>());
        if (!lowered) return lowered.error().locate(child->span());
        items.push_back(arena, *lowered);
        break;
      }
      case NodeKind::JSXExpressionContainer: {
        Node*& expression = child->as<JSXExpressionContainer>()->expression;
        if (expression->is<JSXEmptyExpression>()) break;
        Node* value = transform_component_expression(t, expression);
        // The error is kept in the transform, not in the returned node, so this check has to come
        // before `value` is used.
        if (t.failed()) return Failure::reported();
        // Applies to a lone item as well: `<>{count()}</>` becomes `_$memo(count)`.
        if (is_dynamic_expression(value)) value = dom::memoized_dynamic_expression(t, value);
        items.push_back(arena, value);
        break;
      }
      case NodeKind::JSXSpreadChild: {
        // As among a component's children: passed on as written, with the JSX inside it lowered.
        Node* value = clone_tree(arena, child->as<JSXSpreadChild>()->expression);
        t.visit_expression(value);
        if (t.failed()) return Failure::reported();
        if (is_dynamic_expression(value)) value = dom::memoized_dynamic_expression(t, value);
        items.push_back(arena, value);
        break;
      }
      default:  // fragments were spliced into the children before (shared/jsx_forms.h)
        return fail(kUnsplicedFragment);
    }
  }
  // One item is returned bare. No items at all give an empty array.
  if (items.size() == 1) return items[0];
  auto* array = shared::make_generated<ArrayExpression>(arena, fragment->span());
  array->elements = items;
  return static_cast<Node*>(array);
}

}  // namespace jsxc::dom
