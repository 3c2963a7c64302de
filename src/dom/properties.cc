/*
 * Builds the assignment statements that set DOM properties on a native element. Both attribute
 * entry points first turn the attribute's value into an expression: `true` when there is none, a
 * string literal for quoted text, otherwise what `attribute_expression` makes of the container,
 * whose failure is passed on unchanged. One of them then assigns the expression once, while the
 * other goes through the dynamic form, which may put the assignment in an effect. Both end in the
 * same plain assignment builder.
 */
#include "dom/properties.h"

#include "dom/markup.h"
#include "shared/dynamic.h"
#include "shared/utils.h"

namespace jsxc::dom {

using namespace syntax;

Node* child_property_assignment_target(Arena& arena, Span span, TreeText local, TreeText property) {
  return static_member_expression(arena, span, local, property);
}

Node* static_child_property_statement(Arena& arena, Span span, TreeText local, TreeText property, Node* value) {
  auto* assign = shared::make_generated<AssignmentExpression>(arena, span);
  assign->left = child_property_assignment_target(arena, span, local, property);
  assign->operator_ = Op::Assign;
  assign->right = value;
  return shared::make_expression_statement(arena, span, assign);
}

Node* dynamic_property_statement(AstDomTransform& t, Span span, TreeText local, TreeText property, Node* value) {
  Arena& arena = t.arena();
  // An effect needs both conditions: with `effect_wrapper` off, or with a value that is not
  // dynamic, `value` itself is assigned once.
  if (!t.flags().effect_wrapper || !shared::is_dynamic_expression(value)) return static_child_property_statement(arena, span, local, property, value);
  // `value` goes to the effect and the assignment inside it reads the effect's own value, so the
  // node of `value` has one place in the tree.
  return effect_statement(t, span, value, static_child_property_statement(arena, span, local, property, effect_value(arena, span)));
}

Expected<Node*> one_time_property_statement(AstDomTransform& t, const JSXAttribute* attribute, TreeText local) {
  Arena& arena = t.arena();
  Span span = attribute->span();
  // The attribute must have a namespaced name, as the casts are not tested here; `prop:x` gives
  // the property `x`.
  TreeText property = shared::name_of(*attribute->name->as<JSXNamespacedName>()->name->as<JSXIdentifier>());
  const Node* value = attribute->value;
  Node* assigned = nullptr;
  if (!value) {
    assigned = shared::make_boolean_literal(arena, span, true);
  } else if (auto* str = value->as<StringLiteral>()) {
    assigned = shared::make_string_literal(arena, str->span(), shared::attribute_string_value(arena, str));
  } else {
    auto expression = attribute_expression(t, value->as<JSXExpressionContainer>());
    if (!expression) return expression;
    assigned = *expression;
  }
  return static_child_property_statement(arena, span, local, property, assigned);
}

Expected<Node*> child_property_statement(AstDomTransform& t, const JSXAttribute* attribute, TreeText local) {
  Arena& arena = t.arena();
  Span span = attribute->span();
  TreeText property = shared::name_of(*attribute->name->as<JSXIdentifier>());
  const Node* value = attribute->value;
  if (!value) return static_child_property_statement(arena, span, local, property, shared::make_boolean_literal(arena, span, true));
  if (auto* str = value->as<StringLiteral>())
    return static_child_property_statement(arena, span, local, property, shared::make_string_literal(arena, str->span(), shared::attribute_string_value(arena, str)));
  const auto* container = value->as<JSXExpressionContainer>();
  // `textContent={5}` assigns the text "5": a known value is written as the text it shows.
  if (auto known = shared::static_jsx_expression(container->expression, t.static_values())) {
    // The literal is a string whatever type the known value has. Returning here also skips
    // `dynamic_property_statement`, so a known value gets no effect even with `effectWrapper` on.
    TreeText text(arena, shared::static_value_text(*known));
    return static_child_property_statement(arena, span, local, property, shared::make_string_literal(arena, span, text));
  }
  auto expression = attribute_expression(t, container);
  if (!expression) return expression;
  return dynamic_property_statement(t, span, local, property, *expression);
}

}  // namespace jsxc::dom
