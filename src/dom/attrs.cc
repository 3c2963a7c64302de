/*
 * Splits an element's attributes between template markup and run-time statements.
 * `lower_template_attributes` drives it: with a spread, it hands the whole list to the spread
 * lowering and adds only the listener, directive, `attr:` and `bool:` statements. Without one, it
 * offers each attribute in turn to the listener and directive, state property, property-like,
 * class and style folding, static markup and finally dynamic lowering. A step claims the attribute
 * or declines with a null or false result, so the order of the steps decides which one wins. The
 * first failure ends the element.
 */
#include "dom/attrs.h"

#include "dom/class.h"
#include "dom/events.h"
#include "dom/markup.h"
#include "dom/properties.h"
#include "dom/spread.h"
#include "dom/style.h"
#include "shared/constants.h"
#include "shared/dynamic.h"
#include "shared/jsx_forms.h"
#include "shared/utils.h"
#include "dom/refs.h"

namespace jsxc::dom {

using namespace syntax;

namespace {

// Empty for a namespaced name, so `prop:style` is not mistaken for `style` by the comparisons
// below.
std::string_view plain_name(const JSXAttribute* attribute) {
  auto* id = attribute->name->as<JSXIdentifier>();
  return id ? id->name : std::string_view();
}

std::string_view namespace_of(const JSXAttribute* attribute) {
  auto* ns = attribute->name->as<JSXNamespacedName>();
  return ns ? ns->namespace_->as<JSXIdentifier>()->name : std::string_view();
}

// Null both for an attribute without a value and for one whose value is of another kind, such as a
// string.
const JSXExpressionContainer* container_of(const JSXAttribute* attribute) {
  return attribute->value ? attribute->value->as<JSXExpressionContainer>() : nullptr;
}

// The standard namespace of a prefix, or "" for prefixes that have none.
TreeText namespace_uri(std::string_view prefix) {
  if (prefix == "xlink") return "http://www.w3.org/1999/xlink";
  if (prefix == "xml") return "http://www.w3.org/XML/1998/namespace";
  if (prefix == "xmlns") return "http://www.w3.org/2000/xmlns/";
  if (prefix == "svg") return "http://www.w3.org/2000/svg";
  if (prefix == "mathml") return "http://www.w3.org/1998/Math/MathML";
  return {};
}

// `_$helper(el, "name", value);` (`setAttribute`, `setBoolAttribute`)
Node* attribute_call_statement(AstDomTransform& t, Helper helper, Span span, TreeText local, TreeText name, Node* value) {
  Arena& arena = t.arena();
  // Marks the helper as used; every call built in this file is paired with such a mark for the
  // helper it names.
  t.use(helper);
  NodeList args = shared::make_list(arena, {shared::make_identifier(arena, span, local), shared::make_string_literal(arena, span, name), value});
  return shared::make_expression_statement(arena, span, call_identifier(arena, span, helper_local(helper), args));
}

// The call in the effect form, or once with `effectWrapper` off (or for a value known already, or
// one that reads nothing).
Node* reactive_attribute_call(AstDomTransform& t, Helper helper, Span span, TreeText local, TreeText name, Node* value,
                              bool once = false) {
  // `is_dynamic_expression` decides whether an effect is worth it: a value that reads nothing
  // would never make the effect run again.
  if (once || !t.flags().effect_wrapper || !shared::is_dynamic_expression(value)) return attribute_call_statement(t, helper, span, local, name, value);
  // The value goes into the compute arrow only; the call itself receives the identifier `_v$`, so
  // the expression is evaluated once per run.
  return effect_statement(t, span, value, attribute_call_statement(t, helper, span, local, name, effect_value(t.arena(), span)));
}

// `xlink:href={h}`: `_$setAttributeNS(el, uri, "xlink:href", h);`, in an effect when the value reads
// state (`xlink:href={icon()}` follows the icon) as every other attribute; a prefix without a
// standard namespace is an attribute named as written.
Expected<Node*> namespaced_attribute_statement(AstDomTransform& t, const JSXAttribute* attribute, const shared::AttributeName& parts,
                                               TreeText local) {
  auto value = attribute_expression(t, container_of(attribute));
  if (!value) return value;
  Arena& arena = t.arena();
  Span span = attribute->span();
  TreeText qualified = shared::qualified_attribute_name(arena, parts);
  TreeText uri = namespace_uri(parts.prefix);
  // Returns before `SetAttributeNS` is marked, so a prefix without a URI leaves that helper
  // unmarked. The qualified name keeps the prefix: `foo:bar={x}` sets "foo:bar".
  if (uri.empty()) return reactive_attribute_call(t, Helper::SetAttribute, span, local, qualified, *value);
  t.use(Helper::SetAttributeNS);
  // Shared by both forms below, which differ only in the last argument: the value itself or `_v$`.
  // One call is built per attribute, so the value node ends up in a single place in the tree.
  auto set_call = [&](Node* set_value) -> Node* {
    NodeList args = shared::make_list(arena, {shared::make_identifier(arena, span, local), shared::make_string_literal(arena, span, uri),
                                              shared::make_string_literal(arena, span, qualified), set_value});
    return shared::make_expression_statement(arena, span, call_identifier(arena, span, helper_local(Helper::SetAttributeNS), args));
  };
  if (!t.flags().effect_wrapper || !shared::is_dynamic_expression(*value)) return set_call(*value);
  return effect_statement(t, span, *value, set_call(effect_value(arena, span)));
}

// `attr:x` and `bool:x` by their value: a string (or no value) is known, a container is lowered.
Expected<Node*> attribute_directive_value(AstDomTransform& t, const JSXAttribute* attribute, bool& known) {
  Arena& arena = t.arena();
  // `known` is an output: it tells the caller that the value is a literal and needs no effect.
  // Without a value the attribute counts as `true`.
  known = true;
  if (!attribute->value) return static_cast<Node*>(shared::make_boolean_literal(arena, attribute->span(), true));
  if (auto* str = attribute->value->as<StringLiteral>())
    return static_cast<Node*>(shared::make_string_literal(arena, str->span(), shared::attribute_string_value(arena, str)));
  known = false;
  return attribute_expression(t, container_of(attribute));
}

// `attr:x={v}` and `bool:x={v}` that are not in the markup. `known` values (on elements with a
// spread, whose markup holds no attribute) are set once.
Expected<Node*> attribute_directive_statement(AstDomTransform& t, const JSXAttribute* attribute, const shared::AttributeName& parts,
                                              TreeText local) {
  bool known = false;
  auto value = attribute_directive_value(t, attribute, known);
  if (!value) return value;
  // A `bool:` value matters only by its truthiness. When that can be told at compile time, the
  // expression is replaced by a literal `true` or `false` and set once, even if it came from a
  // container. `attr:` values are left alone, since their text matters.
  if (parts.form == shared::AttributeForm::Bool) {
    if (auto truthy = shared::static_truthiness(*value)) {
      *value = shared::make_boolean_literal(t.arena(), attribute->span(), *truthy);
      known = true;
    }
  }
  Helper helper = parts.form == shared::AttributeForm::Bool ? Helper::SetBoolAttribute : Helper::SetAttribute;
  return reactive_attribute_call(t, helper, attribute->span(), local, parts.local, *value, known);
}

// `use:tip={v}` -> `_$use(tip, el, () => { return v; });` (`() => true` without a value).
Expected<Node*> use_directive_statement(AstDomTransform& t, const JSXAttribute* attribute, const shared::AttributeName& parts,
                                        TreeText local) {
  // The local name becomes an identifier in the generated call, so it is checked first, before the
  // value is lowered. The failure is located at the attribute.
  if (!shared::is_directive_name(parts.local)) return Failure(shared::fail(shared::kUseDirectiveName)).locate(attribute->span());
  // Filled in but not consulted: a directive receives its value through an arrow, known or not,
  // and no effect is built here.
  bool known = false;
  auto value = attribute_directive_value(t, attribute, known);
  if (!value) return value;
  Arena& arena = t.arena();
  Span span = attribute->span();
  t.use(Helper::Use);
  NodeList args = shared::make_list(arena, {shared::make_identifier(arena, span, parts.local), shared::make_identifier(arena, span, local),
                                            shared::arrow_return_expression(arena, span, *value)});
  return static_cast<Node*>(shared::make_expression_statement(arena, span, call_identifier(arena, span, helper_local(Helper::Use), args)));
}

// An attribute that the markup rules left to run time, by name.
Expected<Node*> lower_dynamic_attribute(AstDomTransform& t, const JSXAttribute* attribute, const ElementParts& element) {
  // Prefixed forms are settled first, so that the name comparisons below see only the remaining
  // attributes: `xlink:href` never reaches the tests for "on" or "ref".
  const shared::AttributeName parts = shared::attribute_name(attribute);
  if (parts.form == shared::AttributeForm::Named) return namespaced_attribute_statement(t, attribute, parts, element.local);
  if (parts.form == shared::AttributeForm::Attr || parts.form == shared::AttributeForm::Bool)
    return attribute_directive_statement(t, attribute, parts, element.local);
  TreeText name = parts.local;
  Span span = attribute->span();
  // Only containers are dynamic: the markup rules write every other plain value.
  const auto* container = container_of(attribute);
  // Tested before the value is lowered because `event_statement` takes the whole attribute;
  // lowering here as well would process the expression twice. Any name starting with "on" goes
  // this way, whatever follows.
  if (name.substr(0, 2) == "on") return event_statement(t, attribute, element.local);
  auto value = attribute_expression(t, container);
  if (!value) return value;
  if (name == "ref") return dom_ref_statement(t, span, element.local, *value);
  if (name == "style") return dynamic_style_statement(t, span, element.local, *value);
  if (name == "class" || name == "className") {
    // Null means the value is not one this helper takes; the general class statement then handles
    // it.
    if (Node* toggles = class_object_statement(t, span, element.local, *value)) return toggles;
    return dynamic_class_statement(t, span, element.local, *value);
  }
  // Names that hold element state for this tag are set as properties; what is left falls through
  // to `setAttribute`.
  if (shared::dom_with_state(element.tag, name)) return dynamic_property_statement(t, span, element.local, name, *value);
  return reactive_attribute_call(t, Helper::SetAttribute, span, element.local, name, *value);
}

// The statements of the attributes that are code whatever their value: `on:` and `oncapture:`
// listeners, in attribute order, and `use:` directives, which go to `directives` so that they run
// after every other attribute is set. Null when `attribute` is none of them.
Expected<Node*> lower_listener_or_directive(AstDomTransform& t, const JSXAttribute* attribute, const ElementParts& element,
                                            NodeList& directives) {
  // A null result has two meanings: the attribute is none of these forms, or it is a directive
  // already stored in `directives`. Callers that must tell them apart ask
  // `is_listener_or_directive` first.
  const shared::AttributeName parts = shared::attribute_name(attribute);
  switch (parts.form) {
    case shared::AttributeForm::On:
    case shared::AttributeForm::OnCapture:
      return listener_statement(t, attribute, element.local, parts.form == shared::AttributeForm::OnCapture);
    case shared::AttributeForm::Use: {
      auto directive = use_directive_statement(t, attribute, parts, element.local);
      if (!directive) return directive;
      directives.push_back(t.arena(), *directive);
      // Null keeps the caller from appending the directive at its own position as well.
      return static_cast<Node*>(nullptr);
    }
    default:
      return static_cast<Node*>(nullptr);
  }
}

// Must name the same forms as the switch above. A form missing here would go on to the later steps
// of the loop without a spread.
bool is_listener_or_directive(const JSXAttribute* attribute) {
  auto form = shared::attribute_name(attribute).form;
  return form == shared::AttributeForm::On || form == shared::AttributeForm::OnCapture || form == shared::AttributeForm::Use;
}

// The attributes that never reach the markup rules: `style` without inline styles, `prop:x` and the
// child properties. Null when `attribute` is none of them.
Expected<Node*> lower_property_like_attribute(AstDomTransform& t, const JSXAttribute* attribute, const ElementParts& element) {
  std::string_view name = plain_name(attribute);
  // Has to precede the class and style folding, which would otherwise put a style object into the
  // markup despite the switch.
  if (name == "style" && !t.flags().inline_styles) return style_attribute_statement(t, attribute, element.local);
  if (namespace_of(attribute) == "prop") return one_time_property_statement(t, attribute, element.local);
  if (is_child_property_name(name)) return child_property_statement(t, attribute, element.local);
  return static_cast<Node*>(nullptr);
}

// Class arrays and style objects fold what they can into the markup; false when given up.
Expected<bool> fold_class_or_style(AstDomTransform& t, const JSXAttribute* attribute, const ElementParts& element, std::string& markup,
                                   NodeList& statements) {
  const auto* container = container_of(attribute);
  if (!container) return false;
  std::string_view name = plain_name(attribute);
  if (name == "class" || name == "className") {
    // Only a literal array qualifies. `class={["a", b]}` is offered for folding, while
    // `class={names}` returns false and goes on to the later steps.
    auto* array = container->expression->as<ArrayExpression>();
    if (!array) return false;
    return fold_class_list(t, array, element.local, markup, statements);
  }
  if (name == "style") {
    auto* object = container->expression->as<ObjectExpression>();
    if (!object) return false;
    return fold_style_object(t, object, element.local, markup, statements);
  }
  return false;
}

}  // namespace

Node* effect_value(Arena& arena, Span span) { return shared::make_identifier(arena, span, kEffectValue); }

// `value` and `apply` must be separate nodes: the first is returned by the compute arrow, the
// second is the whole body of the applier and is expected to refer to `_v$`. With `with_previous`
// the applier also takes `_p$`.
Node* effect_statement(AstDomTransform& t, Span span, Node* value, Node* apply, bool with_previous) {
  Arena& arena = t.arena();
  t.use(Helper::Effect);
  Node* compute = arrow_with_return(arena, span, {}, value);
  Node* applier = with_previous ? arrow_with_statements(arena, span, {kEffectValue, kEffectPrevious}, shared::make_list(arena, {apply}))
                                : arrow_with_statements(arena, span, {kEffectValue}, shared::make_list(arena, {apply}));
  return shared::make_expression_statement(arena, span, call_identifier(arena, span, helper_local(Helper::Effect), shared::make_list(arena, {compute, applier})));
}

Expected<Node*> attribute_expression(AstDomTransform& t, const JSXExpressionContainer* container) {
  // Null signals a failure that was already recorded, so only a marker is returned and no second
  // message is made.
  Node* value = t.lowered_expression_copy(container);
  if (!value) return Failure::reported();
  return value;
}

bool is_child_property_name(std::string_view name) {
  return name == "children" || name == "textContent" || name == "innerHTML" || name == "innerText";
}

bool is_state_property(std::string_view tag, const Node* item) {
  auto* attribute = item->as<JSXAttribute>();
  // A value that is itself JSX is excluded, as are spreads, which are not a `JSXAttribute`.
  // `state_property_statement` thus only meets no value, a string or a container.
  if (!attribute || (attribute->value && (attribute->value->is<JSXElement>() || attribute->value->is<JSXFragment>()))) return false;
  auto* id = attribute->name->as<JSXIdentifier>();
  if (!id || !shared::dom_with_state(tag, id->name)) return false;
  // "default" has 7 letters, so `defaultValue` and a bare `defaultChecked` qualify, provided
  // `dom_with_state` accepts them for the tag.
  if (id->name.substr(0, 7) == "default") return true;
  if (id->name != "value" || !attribute->value) return false;
  // A select and a textarea have no `value` attribute that a browser reads.
  auto named = [&](std::string_view name) {
    if (tag.size() != name.size()) return false;
    // Setting bit 0x20 lowers an ASCII capital: 'S' is 0x53 and becomes 0x73, 's'. `SELECT`
    // therefore matches "select". `name` must be given in lower case.
    for (size_t i = 0; i < name.size(); ++i)
      if ((tag[i] | 0x20) != name[i]) return false;
    return true;
  };
  return named("select") || named("textarea");
}

namespace {

// Call only after `is_state_property` accepted the attribute: the name is dereferenced as a plain
// identifier without a check.
Expected<Node*> state_property_statement(AstDomTransform& t, const JSXAttribute* attribute, const ElementParts& element) {
  Arena& arena = t.arena();
  TreeText name = shared::name_of(*attribute->name->as<JSXIdentifier>());
  // Literals are assigned once as a property; only a container goes through
  // `dynamic_property_statement`.
  if (!attribute->value) return static_child_property_statement(arena, attribute->span(), element.local, name, shared::make_boolean_literal(arena, attribute->span(), true));
  if (auto* str = attribute->value->as<StringLiteral>()) {
    Node* text = shared::make_string_literal(arena, str->span(), shared::attribute_string_value(arena, str));
    return static_child_property_statement(arena, attribute->span(), element.local, name, text);
  }
  auto value = attribute_expression(t, container_of(attribute));
  if (!value) return value;
  return dynamic_property_statement(t, attribute->span(), element.local, name, *value);
}

}  // namespace

// On failure, whatever was already appended to `markup`, `statements` and `after_children` stays
// there, so the caller must not use them as a finished element.
Status lower_template_attributes(AstDomTransform& t, const NodeList& attributes, const ElementParts& element, std::string& markup,
                                 NodeList& statements, NodeList& after_children) {
  NodeList directives;
  // Both successful exits go through here, which puts the directives behind all other entries of
  // `statements`. `after_children` is a separate list and is not touched.
  auto finish = [&]() {
    for (Node* directive : directives) statements.push_back(t.arena(), directive);
    return shared::success();
  };
  // The first spread found settles the element: its statement covers the whole list, and the
  // function returns inside this iteration, so a second spread adds no second statement. Nothing
  // is written to `markup` or `after_children` on this path.
  for (const Node* item : attributes) {
    if (!item->is<JSXSpreadAttribute>()) continue;
    auto spread = spread_statement(t, attributes, element);
    if (!spread) return spread.error();
    statements.push_back(t.arena(), *spread);
    // Listeners, directives, `attr:` and `bool:` are no props: they keep their own statements.
    for (const Node* other : attributes) {
      const auto* attribute = other->as<JSXAttribute>();
      if (!attribute) continue;
      auto form = shared::attribute_name(attribute).form;
      // Stays null for plain attributes, which the spread statement already covers; the check
      // below then skips them.
      Expected<Node*> lowered = static_cast<Node*>(nullptr);
      if (form == shared::AttributeForm::Attr || form == shared::AttributeForm::Bool)
        lowered = attribute_directive_statement(t, attribute, shared::attribute_name(attribute), element.local);
      else
        lowered = lower_listener_or_directive(t, attribute, element, directives);
      if (!lowered) return lowered.error();
      if (*lowered) statements.push_back(t.arena(), *lowered);
    }
    return finish();
  }
  // No spread is left at this point, so each item is used as a `JSXAttribute` without a null
  // check.
  for (const Node* item : attributes) {
    const auto* attribute = item->as<JSXAttribute>();
    // Asked separately because a directive also returns null; without the `continue` it would run
    // on into the markup rules.
    if (is_listener_or_directive(attribute)) {
      auto lowered = lower_listener_or_directive(t, attribute, element, directives);
      if (!lowered) return lowered.error();
      if (*lowered) statements.push_back(t.arena(), *lowered);
      continue;
    }
    // Comes before the markup step, which would otherwise be offered a select's `value`. The
    // statement goes to `after_children`, not `statements`, because the options must exist before
    // one can be picked.
    if (is_state_property(element.tag, attribute)) {
      auto lowered = state_property_statement(t, attribute, element);
      if (!lowered) return lowered.error();
      after_children.push_back(t.arena(), *lowered);
      continue;
    }
    auto property = lower_property_like_attribute(t, attribute, element);
    if (!property) return property.error();
    if (*property) {
      statements.push_back(t.arena(), *property);
      continue;
    }
    // Folding may write to `markup` and `statements` both. True means the attribute is finished;
    // false passes it on to the markup rules untouched by any claim.
    auto folded = fold_class_or_style(t, attribute, element, markup, statements);
    if (!folded) return folded.error();
    if (*folded) continue;
    // The markup rules answer in two ways besides failing: `Static` means the text was written,
    // and any other status leaves the attribute to a run-time statement.
    auto status = append_static_template_attribute(t, attribute, markup);
    if (!status) return status.error();
    if (*status == AttributeStatus::Static) continue;
    auto lowered = lower_dynamic_attribute(t, attribute, element);
    if (!lowered) return lowered.error();
    statements.push_back(t.arena(), *lowered);
  }
  return finish();
}

}  // namespace jsxc::dom
