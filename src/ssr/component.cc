// Components, fragments and spread elements in "ssr" mode, and the preparation of the user
// expressions that they move into props and children.
#include "shared/ast.h"
#include "shared/this.h"
#include "shared/component_callee.h"
#include "shared/component_props.h"
#include "shared/dynamic.h"
#include "shared/jsx_forms.h"
#include "shared/utils.h"
#include "ssr/transform.h"

namespace jsxc::ssr {

using namespace syntax;

namespace {


bool contains_jsx_opening(std::string_view source, Span span) {
  if (span.start >= span.end || span.end > source.size()) return true;  // no source text to go by
  return source.substr(span.start, span.end - span.start).find('<') != std::string_view::npos;
}

Node* undefined_identifier(Arena& arena, Span span) { return shared::make_identifier(arena, span, "undefined"); }

Node* items_value(Arena& arena, Span span, const NodeList& items, Node* none) {
  if (items.empty()) return none;
  if (items.size() == 1) return items[0];
  auto* array = shared::make_generated<ArrayExpression>(arena, span);
  array->elements = items;
  return array;
}

// JSX text among component and fragment children, as the other renderers give it: trimmed, with
// its entities decoded, so that the same JSX shows the same text in every mode.
Node* text_item(Arena& arena, const JSXText* text) {
  shared::JsxTextScratch scratch;
  shared::TreeText value = shared::jsx_text_value(arena, *text, scratch);
  if (value.empty()) return nullptr;
  return shared::make_string_literal(arena, text->span(), value);
}

}  // namespace

// In place, not copied: the expression is the element's own, which is lowered once and not read
// again (the callers read what they need of it as written before).
Node* AstSsrTransform::transform_component_expression(Node*& slot) {
  const Span written = slot->span();
  if (this_search_.may_hold_this(slot)) shared::replace_this(*this, slot);
  // A function whose source holds no "<" holds no JSX either: the walk would find nothing.
  if ((slot->is<ArrowFunctionExpression>() || slot->is<FunctionExpression>()) && !contains_jsx_opening(source(), written))
    return slot;
  visit_expression(slot);
  return slot;
}

Expected<Node*> AstSsrTransform::ssr_children_expression(const NodeList& children) {
  NodeList items;
  Span span{0, 0};
  for (Node* child : children) {
    if (items.empty()) span.start = child->start;
    span.end = child->end;
    switch (child->kind) {
      case NodeKind::JSXText:
        if (Node* item = text_item(arena_, child->as<JSXText>())) items.push_back(arena_, item);
        break;
      case NodeKind::JSXElement: {
        auto lowered = lower_element(child->as<JSXElement>());
        if (!lowered) return lowered.error().locate(child->span());
        items.push_back(arena_, *lowered);
        break;
      }
      case NodeKind::JSXFragment: {
        auto lowered = lower_fragment(child->as<JSXFragment>());
        if (!lowered) return lowered;
        items.push_back(arena_, *lowered);
        break;
      }
      case NodeKind::JSXExpressionContainer: {
        Node*& expression = child->as<JSXExpressionContainer>()->expression;
        if (expression->is<JSXEmptyExpression>()) break;
        items.push_back(arena_, transform_component_expression(expression));
        break;
      }
      default: {  // JSXSpreadChild
        Node* copy = lowered_copy(child->as<JSXSpreadChild>()->expression);
        if (!copy) return Failure::reported();
        items.push_back(arena_, copy);
        break;
      }
    }
    if (failed()) return Failure::reported();
  }
  return items_value(arena_, span, items, undefined_identifier(arena_, span));
}

// `<></>` -> `null`, one child -> its value, several -> an array; no `_$ssr` or `_$escape` around.
Expected<Node*> AstSsrTransform::lower_fragment(JSXFragment* fragment) {
  shared::normalize_jsx_fragment(arena_, fragment);
  NodeList items;
  for (Node* child : fragment->children) {
    switch (child->kind) {
      case NodeKind::JSXText:
        if (Node* item = text_item(arena_, child->as<JSXText>())) items.push_back(arena_, item);
        break;
      case NodeKind::JSXElement: {
        auto lowered = lower_element(child->as<JSXElement>());
        if (!lowered) return lowered.error().locate(child->span());
        items.push_back(arena_, *lowered);
        break;
      }
      case NodeKind::JSXFragment: {
        auto lowered = lower_fragment(child->as<JSXFragment>());
        if (!lowered) return lowered;
        items.push_back(arena_, *lowered);
        break;
      }
      case NodeKind::JSXExpressionContainer: {
        Node*& expression = child->as<JSXExpressionContainer>()->expression;
        if (expression->is<JSXEmptyExpression>()) break;
        if (auto known = shared::static_jsx_expression(expression, shared::StaticValueTable::none())) {
          items.push_back(arena_, shared::make_string_literal(arena_, child->span(), shared::TreeText(arena_, shared::static_value_text(*known))));
          break;
        }
        items.push_back(arena_, transform_component_expression(expression));
        break;
      }
      default: {  // JSXSpreadChild
        Node* copy = lowered_copy(child->as<JSXSpreadChild>()->expression);
        if (!copy) return Failure::reported();
        items.push_back(arena_, copy);
        break;
      }
    }
    if (failed()) return Failure::reported();
  }
  auto* null = shared::make_generated<NullLiteral>(arena_, fragment->span());
  return items_value(arena_, fragment->span(), items, null);
}

// `<Comp a={x.y} b="t">c</Comp>` -> `Comp({ get a() { return x.y; }, b: "t", children: "c" })`:
// in this mode a component is called directly, with one props object.
Expected<Node*> AstSsrTransform::lower_component(JSXElement* element) {
  shared::normalize_jsx_element(arena_, element);
  auto* opening = element->openingElement->as<JSXOpeningElement>();
  auto callee = shared::component_callee_expression(*this, opening->name);
  if (!callee) return callee;
  const Span span = element->span();
  shared::PropsAssembly props;
  for (Node* item : opening->attributes) {
    if (auto* spread = item->as<JSXSpreadAttribute>()) {
      Node* argument = lowered_copy(spread->argument);
      if (!argument) return Failure::reported();
      // A call is read when the props are, not once here: `mergeProps(() => { return f(); })`.
      if (argument->is<CallExpression>()) {
        argument = shared::arrow_return_expression(arena_, argument->span(), argument);
        props.force_merge = true;
      }
      shared::append_props_source(arena_, props, span, argument);
      continue;
    }
    auto* attribute = item->as<JSXAttribute>();
    // A namespaced name is a prop named as written.
    shared::TreeText name = shared::qualified_attribute_name(arena_, shared::attribute_name(attribute));
    Node* value = attribute->value;
    Node* property = nullptr;
    if (!value) {
      property = shared::object_property(arena_, attribute->span(), name, shared::make_boolean_literal(arena_, attribute->span(), true));
    } else if (auto* literal = value->as<StringLiteral>()) {
      property = shared::object_property(arena_, attribute->span(), name,
                                         shared::make_string_literal(arena_, literal->span(), shared::attribute_string_value(arena_, literal)));
    } else {  // a container; an element written as the value is in one (shared/jsx_forms.h)
      auto* container = value->as<JSXExpressionContainer>();
      // "{/* @static */ a.b}": the marker anywhere between the braces makes the value static.
      bool getter = name != "ref" && !static_markers_.holds(container) && shared::is_dynamic_expression(container->expression);
      Node* prepared = transform_component_expression(container->expression);
      if (failed()) return Failure::reported();
      property = getter ? shared::object_getter_property_with_setup(arena_, attribute->span(), name, {}, prepared)
                        : shared::object_property(arena_, attribute->span(), name, prepared);
    }
    props.pending.push_back(arena_, property);
  }

  // Element children run inside the `children` getter, where `this` is the props object: their
  // `this` is captured as the props' is (expression children are prepared like props already).
  for (Node* child : element->children)
    if ((child->is<JSXElement>() || child->is<JSXFragment>()) && this_search_.may_hold_this(child)) shared::replace_this(*this, child);
  auto children = ssr_children_expression(element->children);
  if (!children) return children;
  auto* none = (*children)->as<Identifier>();
  if (!none || none->name != "undefined") {
    bool dynamic = false;
    for (const Node* child : element->children) dynamic = dynamic || !child->is<JSXText>();
    Span children_span = (*children)->span();
    props.pending.push_back(arena_, dynamic ? shared::object_getter_property_with_setup(arena_, children_span, "children", {}, *children)
                                            : shared::object_property(arena_, children_span, "children", *children));
  }
  shared::flush_component_props(arena_, props, span);
  Node* argument = shared::component_props_expression(*this, span, props);
  return static_cast<Node*>(call_expression(arena_, span, *callee, shared::make_list(arena_, {argument})));
}

// `<div {...a} id="x">text</div>` -> `_$ssrElement("div", _$mergeProps(a, { id: "x" }), "text", false)`:
// the runtime renders what a template cannot hold. Attribute values are passed as written.
//
// With `hydratable` the element is what the client makes of it: one template with its native
// children. So the children are one `_$ssr` template, without keys of their own; a template root
// gets its key from `_$ssrElement` (`true` as the last argument), which takes it before it renders
// the children, passed behind an arrow so that the keys inside come after it.
Expected<Node*> AstSsrTransform::lower_spread_element(JSXElement* element, SsrTemplate* parent) {
  shared::normalize_jsx_element(arena_, element);
  use(SsrHelper::SsrElement);
  auto* opening = element->openingElement->as<JSXOpeningElement>();
  auto tag = shared::element_name(arena_, opening->name);
  if (!tag) return tag.error();
  const Span span = element->span();
  shared::PropsAssembly props;
  for (const Node* item : opening->attributes) {
    if (auto* spread = item->as<JSXSpreadAttribute>()) {
      Node* argument = lowered_copy(spread->argument);
      if (!argument) return Failure::reported();
      shared::append_props_source(arena_, props, span, argument);
      continue;
    }
    auto* attribute = item->as<JSXAttribute>();
    auto shown = ssr_attribute(arena_, attribute);
    if (!shown) return shown.error();
    if (shown->kind == SsrAttribute::Kind::Drop || is_client_only_attribute(attribute)) continue;  // handlers, refs: the client's
    shared::TreeText name = shown->name;
    const Node* value = attribute->value;
    Node* prop_value = nullptr;
    if (shown->kind == SsrAttribute::Kind::Bool) {
      // `true` renders the bare name, `false` nothing.
      if (auto truthy = shared::static_truthiness(value)) {
        prop_value = shared::make_boolean_literal(arena_, attribute->span(), *truthy);
      } else {
        Node* copy = lowered_copy(value->as<JSXExpressionContainer>()->expression);
        if (!copy) return Failure::reported();
        prop_value = shared::make_not(arena_, attribute->span(), shared::make_not(arena_, attribute->span(), copy));
      }
    } else if (!value) {
      prop_value = shared::make_boolean_literal(arena_, attribute->span(), true);
    } else if (auto* literal = value->as<StringLiteral>()) {
      prop_value = shared::make_string_literal(arena_, literal->span(), shared::TreeText::of(*literal, &StringLiteral::value));
    } else {  // a container; an element written as the value is in one (shared/jsx_forms.h)
      prop_value = lowered_copy(value->as<JSXExpressionContainer>()->expression);
      if (!prop_value) return Failure::reported();
    }
    props.pending.push_back(arena_, shared::object_property(arena_, attribute->span(), name, prop_value));
  }
  shared::flush_component_props(arena_, props, span);
  // Unlike a component's props: no source is `undefined`, and one source is never merged.
  Node* props_value = nullptr;
  if (props.sources.empty())
    props_value = undefined_identifier(arena_, span);
  else if (props.sources.size() == 1)
    props_value = props.sources[0];
  else
    props_value = call_helper(span, SsrHelper::MergeProps, props.sources);

  // A select's value comes from its props here, known only at run time: its options compare with
  // it as they do with a value attribute's (see select_template).
  SelectScope scope;
  SelectScope* outer = select_;
  const bool select = *tag == "select";
  if (select) {
    scope.select = opening;
    select_ = &scope;
  }
  Node* children = nullptr;
  Expected<Node*> lowered = hydratable_ ? hydratable_children(element, *tag, parent) : ssr_children_expression(element->children);
  select_ = outer;
  if (!lowered) return lowered;
  children = *lowered;
  if (select && scope.runtime) {
    // `(_option$ = props, _select$ = _option$ == null ? undefined : _option$.value, _option$)`:
    // the props are read once, and the value is held before the options are written.
    auto local = [&](shared::TreeText name) { return shared::make_identifier(arena_, span, name); };
    auto* hold_props = shared::make_generated<AssignmentExpression>(arena_, span);
    hold_props->left = local(kOptionValue);
    hold_props->operator_ = Op::Assign;
    hold_props->right = props_value;
    auto* none = shared::make_generated<BinaryExpression>(arena_, span);
    none->left = local(kOptionValue);
    none->operator_ = Op::Eq;
    none->right = shared::make_generated<NullLiteral>(arena_, span);
    auto* read = shared::make_generated<MemberExpression>(arena_, span);
    read->object = local(kOptionValue);
    read->property = local("value");
    auto* value = shared::make_generated<ConditionalExpression>(arena_, span);
    value->test = none;
    value->consequent = local("undefined");
    value->alternate = read;
    auto* hold_value = shared::make_generated<AssignmentExpression>(arena_, span);
    hold_value->left = local(kSelectValue);
    hold_value->operator_ = Op::Assign;
    hold_value->right = shared::call_expression(arena_, span, local("String"), shared::make_list(arena_, {value}));
    auto* sequence = shared::make_generated<SequenceExpression>(arena_, span);
    sequence->expressions = shared::make_list(arena_, {hold_props, hold_value, local(kOptionValue)});
    props_value = sequence;
  }
  NodeList arguments = shared::make_list(arena_, {shared::make_string_literal(arena_, opening->name->span(), *tag), props_value, children,
                                                   shared::make_boolean_literal(arena_, span, hydratable_ && !parent)});
  Node* call = call_helper(span, SsrHelper::SsrElement, arguments);
  if (!select || !scope.runtime) return call;
  auto* arrow = shared::arrow_with_return(arena_, span, {kSelectValue, kOptionValue}, call);
  for (Node* text_local : scope.text_locals) arrow->params.push_back(arena_, text_local);
  return static_cast<Node*>(shared::call_expression(arena_, span, arrow, {}));
}

Expected<Node*> AstSsrTransform::hydratable_children(JSXElement* element, std::string_view tag, SsrTemplate* parent) {
  const Span span = element->span();
  bool empty = true;
  for (const Node* child : element->children) {
    if (auto* text = child->as<JSXText>())
      empty = empty && shared::jsx_text_is_blank(text->raw);
    else if (auto* container = child->as<JSXExpressionContainer>())
      empty = empty && container->expression->is<JSXEmptyExpression>();
    else
      empty = false;
  }
  if (empty) return undefined_identifier(arena_, span);  // `children` among the props, if any
  SsrTemplate inner;
  inner.deferred = parent && parent->deferred;
  if (shared::Status written = append_children(element->children, tag, inner); !written) return written.error();
  if (parent) parent->deferred = inner.deferred;
  use(SsrHelper::Ssr);
  Node* children = ssr_call(arena_, span, inner);
  if (!parent && !inner.values().empty()) children = shared::arrow_return_expression(arena_, span, children);
  return children;
}

}  // namespace jsxc::ssr
