// Components of the universal renderer, and native elements with spread attributes: both build a
// props object through the shared props assembly.
//
//   <Row id="a" item={list.first} sel={pick()}>x{y}</Row>
//   ->  _$createComponent(Row, { id: "a", get item() { return list.first; }, sel: pick(),
//                                get children() { return ["x", y]; } })
//   <view {...p} a="1">t</view>
//   ->  var _el$ = _$createElement("view"); _$spread(_el$, _$mergeProps(p, { a: "1" }), true); ...
#include "shared/this.h"
#include "shared/component_callee.h"
#include "shared/component_props.h"
#include "shared/dynamic.h"
#include "shared/jsx_forms.h"
#include "shared/utils.h"
#include "universal/transform.h"

namespace jsxc::universal {

using namespace syntax;

namespace {


}  // namespace

Expected<LoweredElement> AstUniversalTransform::lower_component(JSXElement* element) {
  use(Helper::CreateComponent);
  auto* opening = element->openingElement->as<JSXOpeningElement>();
  auto callee = shared::component_callee_expression(*this, opening->name);
  if (!callee) return callee.error();
  const Span span = element->span();
  shared::PropsAssembly props;
  for (Node* item : opening->attributes) {
    if (auto* spread = item->as<JSXSpreadAttribute>()) {
      Node* argument = lowered_copy(spread->argument);
      if (!argument) return Failure::reported();
      // A spread of a call is read through a function, so that the merge can call it again.
      if (argument->is<CallExpression>()) {
        argument = shared::arrow_return_expression(arena_, spread->span(), argument);
        props.force_merge = true;
      }
      shared::append_props_source(arena_, props, span, argument);
      continue;
    }
    auto* attribute = item->as<JSXAttribute>();
    // A namespaced name is a prop named as written.
    shared::TreeText name = shared::qualified_attribute_name(arena_, shared::attribute_name(attribute));
    Span at = attribute->span();
    Node* value = nullptr;
    bool getter = false;
    if (!attribute->value) {
      value = shared::make_boolean_literal(arena_, at, true);
    } else if (auto* str = attribute->value->as<StringLiteral>()) {
      value = shared::make_string_literal(arena_, str->span(), shared::attribute_string_value(arena_, str));
    } else {  // a container; an element written as the value is in one (shared/jsx_forms.h)
      auto* container = attribute->value->as<JSXExpressionContainer>();
      value = lowered_copy(container->expression);
      if (!value) return Failure::reported();
      if (this_search_.may_hold_this(value)) shared::replace_this(*this, value);  // a getter's `this` would be the props object
      getter = name != "ref" && !static_markers_.holds(container) && shared::is_dynamic_expression(container->expression);
    }
    props.pending.push_back(arena_, getter ? shared::object_getter_property_with_setup(arena_, at, name, {}, value)
                                           : shared::object_property(arena_, at, name, value));
  }
  // One text child is a plain `children`; anything else that is there is read through a getter.
  bool non_text = false;
  auto items = jsx_child_items(element->children, non_text, true);
  if (!items) return items.error();
  if (items->size() == 1 && !non_text) {
    props.pending.push_back(arena_, shared::object_property(arena_, span, "children", (*items)[0]));
  } else if (!items->empty()) {
    Node* children = items->size() == 1 ? (*items)[0] : array_of(span, *items);
    props.pending.push_back(arena_, shared::object_getter_property_with_setup(arena_, span, "children", {}, children));
  }
  shared::flush_component_props(arena_, props, span);
  Node* props_expression = shared::component_props_expression(*this, span, props);
  return LoweredElement{{}, call_helper(span, Helper::CreateComponent, shared::make_list(arena_, {*callee, props_expression}))};
}

// All attributes become one props object for one `spread` call; its last argument tells whether
// the element has JSX children (whitespace and empty containers count), which the generated code
// attaches itself.
shared::Status AstUniversalTransform::lower_spread_attributes(const JSXElement* element, shared::TreeText local, NodeList& setup) {
  const Span span = element->span();
  shared::PropsAssembly props;
  for (Node* item : element->openingElement->as<JSXOpeningElement>()->attributes) {
    if (auto* spread = item->as<JSXSpreadAttribute>()) {
      Node* argument = lowered_copy(spread->argument);
      if (!argument) return Failure::reported();
      shared::append_props_source(arena_, props, span, argument);
      continue;
    }
    auto* attribute = item->as<JSXAttribute>();
    if (shared::attribute_name(attribute).form == shared::AttributeForm::Use) continue;  // lower_directives
    auto name = shared::element_name(arena_, attribute->name);
    if (!name) return name.error();
    auto value = attribute_value(attribute);
    if (!value) return value.error();
    // A dynamic value is a getter, so that `spread` reads it where it follows it.
    const auto* container = attribute->value ? attribute->value->as<JSXExpressionContainer>() : nullptr;
    const bool dynamic = container && !shared::static_jsx_expression(container->expression, shared::StaticValueTable::none()) &&
                         shared::is_dynamic_expression(container->expression);
    props.pending.push_back(arena_, dynamic ? shared::object_getter_property_with_setup(arena_, attribute->span(), *name, {}, *value)
                                            : shared::object_property(arena_, attribute->span(), *name, *value));
  }
  shared::flush_component_props(arena_, props, span);
  use(Helper::Spread);
  NodeList args = shared::make_list(arena_, {shared::make_identifier(arena_, span, local), shared::component_props_expression(*this, span, props),
                                             shared::make_boolean_literal(arena_, span, !element->children.empty())});
  setup.push_back(arena_, shared::make_expression_statement(arena_, span, call_helper(span, Helper::Spread, args)));
  return shared::success();
}

}  // namespace jsxc::universal
