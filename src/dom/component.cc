/*
 * Turns a JSX component element into a call of the CreateComponent helper with the callee and one
 * props expression. Attributes and spreads are taken in source order and gathered in a
 * PropsAssembly, then the children join as a last property, and a flush comes before the props
 * expression is built. Statements that a ref needs go to a separate setup list, returned beside
 * the call. The first failure ends the lowering.
 */
#include "dom/component.h"

#include "dom/condition.h"
#include "dom/markup.h"
#include "dom/transform.h"
#include "shared/component_callee.h"
#include "dom/component_children.h"
#include "shared/component_props.h"
#include "shared/dynamic.h"
#include "shared/jsx_forms.h"
#include "dom/refs.h"
#include "shared/utils.h"

namespace jsxc::dom {

using namespace shared;
using namespace syntax;

namespace {

// True when the prop has to be read lazily: the expression is dynamic and its container holds no
// static marker. `a={x()}` becomes a getter, `a={1}` a plain property.
bool is_prop_getter(dom::AstDomTransform& t, const JSXExpressionContainer* container) {
  const Node* written = container->expression;
  return is_dynamic_expression(written) && !t.holds_static_marker(container);
}

// One attribute of a component: a property (or nothing, for some refs) and possibly setup.
Status lower_component_attribute(dom::AstDomTransform& t, JSXAttribute* attribute, PropsAssembly& props, NodeList& setup) {
  Arena& arena = t.arena();
  // A namespaced name is a prop named as written: `<Icon xlink:href="#a"/>` passes "xlink:href".
  TreeText name = qualified_attribute_name(arena, attribute_name(attribute));
  Span span = attribute->span();
  Node* value = nullptr;
  bool getter = false;
  // An attribute without a value means true: `<Comp big/>` passes `big: true`.
  if (!attribute->value) {
    auto* literal = shared::make_generated<BooleanLiteral>(arena, span);
    literal->value = true;
    value = literal;
  } else if (auto* string = attribute->value->as<StringLiteral>()) {
    value = make_string_literal(arena, string->span(), shared::attribute_string_value(arena, string));
  } else {  // a container; an element written as the value is in one (shared/jsx_forms.h)
    auto* container = attribute->value->as<JSXExpressionContainer>();
    // Decided before the next call, which rewrites the container's expression in place; afterwards
    // the test would see the lowered form. A ref is never a getter, since it takes its own path
    // below.
    getter = name != "ref" && is_prop_getter(t, container);  // as written
    value = transform_component_expression(t, container->expression);
    if (t.failed()) return Failure::reported();
  }
  if (name == "ref") {
    lower_component_ref(t, span, value, props, setup);
    return success();
  }
  props.pending.push_back(arena, getter ? object_getter_property_with_setup(arena, span, name, {}, value)
                                        : object_property(arena, span, name, value));
  return success();
}

}  // namespace

// Rewrites the expression in `slot` itself, so the caller's tree changes. A result comes back even
// if the visit failed, so callers must test `t.failed()` before using it.
Node* transform_component_expression(dom::AstDomTransform& t, Node*& slot) {
  // `this` goes first, so that the `this` of nested JSX attributes and children is replaced too.
  if (t.may_hold_this(slot)) replace_this(t, slot);
  t.visit_expression(slot);
  return dom::condition_component_expression(t, slot);
}

Expected<dom::ElementLowering> lower_component_with_setup(dom::AstDomTransform& t, JSXElement* element) {
  Arena& arena = t.arena();
  t.use(dom::Helper::CreateComponent);
  auto* opening = element->openingElement->as<JSXOpeningElement>();
  auto callee = component_callee_expression(t, opening->name);
  if (!callee) return callee.error();

  Span span = element->span();
  PropsAssembly props;
  NodeList setup;
  for (Node* item : opening->attributes) {
    if (auto* spread = item->as<JSXSpreadAttribute>()) {
      Node* argument = clone_tree(arena, spread->argument);
      t.visit_expression(argument);  // the output holds no JSX: `{...{icon: <i/>}}` is lowered inside
      if (t.failed()) return Failure::reported();
      // Tests the spread as written, not the visited clone. `{...f()}` is passed as `() => f()`,
      // and `force_merge` is set because that source is a function, not a plain object.
      if (spread->argument->is<CallExpression>()) {
        argument = arrow_return_expression(arena, spread->span(), argument);
        props.force_merge = true;
      }
      append_props_source(arena, props, span, argument);
      continue;
    }
    if (Status lowered = lower_component_attribute(t, item->as<JSXAttribute>(), props, setup); !lowered) return lowered.error();
  }

  auto children = component_children(t, element->children);
  if (!children) return children.error();
  // An empty result adds no children property. This has to precede the flush, or the property
  // would stay in `pending`.
  if (*children) props.pending.push_back(arena, component_children_property(arena, span, **children));

  flush_component_props(arena, props, span);
  Node* props_value = component_props_expression(t, span, props);
  Node* call = dom::call_identifier(arena, span, dom::helper_local(dom::Helper::CreateComponent), make_list(arena, {*callee, props_value}));
  return dom::ElementLowering{call, setup};
}

}  // namespace jsxc::dom
