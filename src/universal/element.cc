// Native elements of the universal renderer: the element's local, its attributes (`setProp` calls,
// or one `spread` call when there is a spread), its children (`insertNode` and `insert` calls), and
// the hand-over of DOM-listed elements in dynamic mode.
//
// What reads state is read again when that state changes: a dynamic prop is set inside `effect`,
// a dynamic child is inserted as a function. Static values are set and inserted once.
//
//   <view a b="x &amp; y" c={1} d={t()}>hi{v}{n()}{p.q}<text/></view>
//   ->  var _el$ = _$createElement("view");
//       _$setProp(_el$, "a", true);
//       _$setProp(_el$, "b", "x & y");
//       _$setProp(_el$, "c", "1");
//       _$effect(() => { return t(); }, (_v$, _$p) => { _$setProp(_el$, "d", _v$, _$p); });
//       _$insertNode(_el$, _$createTextNode("hi"));
//       _$insert(_el$, v);
//       _$insert(_el$, n);
//       _$insert(_el$, () => p.q);
//       var _el$2 = _$createElement("text");
//       _$insertNode(_el$, _el$2);
#include "shared/ast.h"
#include "shared/dynamic.h"
#include "shared/jsx_forms.h"
#include "shared/utils.h"
#include "universal/transform.h"

namespace jsxc::universal {

using namespace syntax;

namespace {


Node* string_arg(Arena& arena, Span span, shared::TreeText text) { return shared::make_string_literal(arena, span, text); }

// A prop value that is read again when what it reads changes: an expression container whose
// value is not known now and that reads something.
bool is_dynamic_attribute(const JSXAttribute* attribute) {
  auto* container = attribute->value ? attribute->value->as<JSXExpressionContainer>() : nullptr;
  if (!container || container->expression->is<JSXEmptyExpression>()) return false;
  // An element written as the value is made once; what it reads, its own effects follow.
  if (container->expression->is<JSXElement>() || container->expression->is<JSXFragment>()) return false;
  if (shared::static_jsx_expression(container->expression, shared::StaticValueTable::none())) return false;
  return shared::is_dynamic_expression(container->expression);
}

bool has_spread(const JSXOpeningElement* opening) {
  for (const Node* attribute : opening->attributes)
    if (attribute->is<JSXSpreadAttribute>()) return true;
  return false;
}

}  // namespace

Expected<LoweredElement> AstUniversalTransform::lower_element_with_setup(JSXElement* element) {
  shared::normalize_jsx_element(arena_, element);
  auto* opening = element->openingElement->as<JSXOpeningElement>();
  if (shared::is_component_name(opening->name)) return lower_component(element);
  auto tag = shared::element_name(arena_, opening->name);
  if (!tag) return tag.error();
  if (is_dom_element(*tag)) {
    auto lowered = lower_dom_element(element);
    if (!lowered) return lowered.error();
    return LoweredElement{{}, *lowered};
  }
  return lower_native_element(element, *tag);
}

Expected<Node*> AstUniversalTransform::lower_element(JSXElement* element) {
  auto lowered = lower_element_with_setup(element);
  if (!lowered) return lowered.error();
  return setup_iife(element->span(), *lowered);
}

// Only the dynamic form has a list; it is compared with the whole tag, case-sensitively. The list
// is the handful of names the caller gave, so a scan is cheapest.
bool AstUniversalTransform::is_dom_element(std::string_view tag) const {
  for (const std::string& name : dom_elements_)
    if (name == tag) return true;
  return false;
}

// The whole subtree, still JSX, goes to the DOM renderer: its templates, helpers and counters grow,
// and nothing of it comes back here but the expression.
// The two transforms share the error slot: a failure that the DOM transform's nested traversal
// recorded is already there, with its own status, message and span, and the lowering hands back
// the `reported()` mark.
Expected<Node*> AstUniversalTransform::lower_dom_element(JSXElement* element) {
  auto lowered = dom_->lower_element(element);
  if (lowered && failed()) return Failure::reported();
  return lowered;
}

Expected<LoweredElement> AstUniversalTransform::lower_native_element(JSXElement* element, shared::TreeText tag) {
  Span span = element->span();
  shared::TreeText local = next_element_local();
  use(Helper::CreateElement);
  NodeList setup;
  Node* created = call_helper(span, Helper::CreateElement, shared::make_list(arena_, {string_arg(arena_, span, tag)}));
  setup.push_back(arena_, shared::variable_statement(arena_, span, VarKind::Var, local, created));
  const bool spread = has_spread(element->openingElement->as<JSXOpeningElement>());
  if (auto done = spread ? lower_spread_attributes(element, local, setup) : lower_attributes(element, local, setup); !done)
    return done.error();
  if (auto done = lower_directives(element, local, setup); !done) return done.error();
  if (auto done = lower_children(element, local, setup); !done) return done.error();
  return LoweredElement{setup, shared::make_identifier(arena_, span, local)};
}

// No value: `true`; a string: its decoded text; a static expression: its text (`{1}` -> "1",
// `{true}` -> "true"); any other expression: as written, with the JSX inside it lowered.
Expected<Node*> AstUniversalTransform::attribute_value(const JSXAttribute* attribute) {
  const Node* value = attribute->value;
  if (!value) return shared::make_boolean_literal(arena_, attribute->span(), true);
  if (auto* str = value->as<StringLiteral>())
    return string_arg(arena_, str->span(), shared::attribute_string_value(arena_, str));
  auto* container = value->as<JSXExpressionContainer>();  // an element written as the value is in one
  if (auto known = shared::static_jsx_expression(container->expression, shared::StaticValueTable::none()))
    return string_arg(arena_, container->span(), shared::TreeText(arena_, shared::static_value_text(*known)));
  Node* copy = lowered_copy(container->expression);
  if (!copy) return Failure::reported();
  return copy;
}

// `_$setProp(local, "name", value);` for each attribute; no name is special (`ref`, `class`,
// `style`, `onClick` and `children` are props like any other).
shared::Status AstUniversalTransform::lower_attributes(const JSXElement* element, shared::TreeText local, NodeList& setup) {
  for (const Node* item : element->openingElement->as<JSXOpeningElement>()->attributes) {
    auto* attribute = item->as<JSXAttribute>();
    if (shared::attribute_name(attribute).form == shared::AttributeForm::Use) continue;  // lower_directives
    auto name = shared::element_name(arena_, attribute->name);  // "a", or "ns:a" joined
    if (!name) return name.error();
    auto value = attribute_value(attribute);
    if (!value) return value.error();
    use(Helper::SetProp);
    Span span = attribute->span();
    if (!is_dynamic_attribute(attribute)) {
      NodeList args = shared::make_list(arena_, {shared::make_identifier(arena_, span, local), string_arg(arena_, span, *name), *value});
      setup.push_back(arena_, shared::make_expression_statement(arena_, span, call_helper(span, Helper::SetProp, args)));
      continue;
    }
    // `_$effect(() => { return v; }, (_v$, _$p) => { _$setProp(el, "name", _v$, _$p); });`
    use(Helper::Effect);
    NodeList args = shared::make_list(arena_, {shared::make_identifier(arena_, span, local), string_arg(arena_, span, *name),
                                               shared::make_identifier(arena_, span, shared::kEffectValue),
                                               shared::make_identifier(arena_, span, shared::kEffectPrevious)});
    Node* apply = shared::make_expression_statement(arena_, span, call_helper(span, Helper::SetProp, args));
    NodeList effect = shared::make_list(
        arena_, {shared::arrow_with_return(arena_, span, {}, *value),
                 shared::arrow_with_statements(arena_, span, {shared::kEffectValue, shared::kEffectPrevious}, shared::make_list(arena_, {apply}))});
    setup.push_back(arena_, shared::make_expression_statement(arena_, span, call_helper(span, Helper::Effect, effect)));
  }
  return shared::success();
}

// `use:tip={v}` -> `_$use(tip, el, () => { return v; });`, after every attribute of the element is
// set (`() => true` without a value).
shared::Status AstUniversalTransform::lower_directives(const JSXElement* element, shared::TreeText local, NodeList& setup) {
  for (const Node* item : element->openingElement->as<JSXOpeningElement>()->attributes) {
    auto* attribute = item->as<JSXAttribute>();
    if (!attribute) continue;
    const shared::AttributeName parts = shared::attribute_name(attribute);
    if (parts.form != shared::AttributeForm::Use) continue;
    if (!shared::is_directive_name(parts.local)) return Failure(shared::fail(shared::kUseDirectiveName)).locate(attribute->span());
    Node* value = nullptr;
    if (!attribute->value || !attribute->value->is<JSXExpressionContainer>()) {
      auto known = attribute_value(attribute);  // `true`, or the decoded string
      if (!known) return known.error();
      value = *known;
    } else {
      value = lowered_copy(attribute->value->as<JSXExpressionContainer>()->expression);
      if (!value) return Failure::reported();
    }
    use(Helper::Use);
    Span span = attribute->span();
    NodeList args = shared::make_list(arena_, {shared::make_identifier(arena_, span, parts.local), shared::make_identifier(arena_, span, local),
                                               shared::arrow_return_expression(arena_, span, value)});
    setup.push_back(arena_, shared::make_expression_statement(arena_, span, call_helper(span, Helper::Use, args)));
  }
  return shared::success();
}

Node* AstUniversalTransform::create_text_node(Span span, shared::TreeText text) {
  use(Helper::CreateTextNode);
  return call_helper(span, Helper::CreateTextNode, shared::make_list(arena_, {string_arg(arena_, span, text)}));
}

void AstUniversalTransform::push_insert_node(Span span, shared::TreeText parent, Node* child, NodeList& setup) {
  use(Helper::InsertNode);
  NodeList args = shared::make_list(arena_, {shared::make_identifier(arena_, span, parent), child});
  setup.push_back(arena_, shared::make_expression_statement(arena_, span, call_helper(span, Helper::InsertNode, args)));
}

void AstUniversalTransform::push_insert(Span span, shared::TreeText parent, Node* value, NodeList& setup) {
  use(Helper::Insert);
  NodeList args = shared::make_list(arena_, {shared::make_identifier(arena_, span, parent), value});
  setup.push_back(arena_, shared::make_expression_statement(arena_, span, call_helper(span, Helper::Insert, args)));
}

// A child value that reads state, as `insert` takes it: `count()` -> `count` (the runtime calls it),
// any other dynamic value -> `() => value`; an element's immediately invoked setup and static
// values stay as they are.
Node* AstUniversalTransform::reactive_child_value(Span span, Node* value) {
  if (auto* call = value->as<CallExpression>()) {
    if (call->callee->is<ArrowFunctionExpression>()) return value;
    if (call->arguments.empty() && call->callee->is<Identifier>()) return call->callee;
  }
  if (!shared::is_dynamic_expression(value)) return value;
  return shared::arrow_return_expression(arena_, span, value);
}

// Text and static values become text nodes; a child element's whole setup comes before the
// statement that attaches it; other values go to `insert`, as functions when they read state.
shared::Status AstUniversalTransform::lower_children(const JSXElement* element, shared::TreeText parent, NodeList& setup) {
  shared::JsxTextScratch text_scratch;  // for text that trimming or references change
  for (Node* child : element->children) {
    Span span = child->span();
    switch (child->kind) {
      case NodeKind::JSXText: {
        shared::TreeText text = shared::jsx_text_value(arena_, *child->as<JSXText>(), text_scratch);
        if (!text.empty()) push_insert_node(span, parent, create_text_node(span, text), setup);
        break;
      }
      case NodeKind::JSXExpressionContainer: {
        const Node* expression = child->as<JSXExpressionContainer>()->expression;
        if (expression->is<JSXEmptyExpression>()) break;
        if (auto known = shared::static_jsx_expression(expression, shared::StaticValueTable::none())) {
          push_insert_node(span, parent, create_text_node(span, shared::TreeText(arena_, shared::static_value_text(*known))), setup);
          break;
        }
        Node* value = lowered_copy(expression);
        if (!value) return Failure::reported();
        push_insert(span, parent, reactive_child_value(span, value), setup);
        break;
      }
      case NodeKind::JSXSpreadChild: {
        Node* value = lowered_copy(child->as<JSXSpreadChild>()->expression);
        if (!value) return Failure::reported();
        push_insert(span, parent, reactive_child_value(span, value), setup);
        break;
      }
      case NodeKind::JSXElement: {
        auto* element_child = child->as<JSXElement>();
        auto lowered = lower_element_with_setup(element_child);
        if (!lowered) return lowered.error().locate(child->span());
        for (Node* stmt : lowered->setup) setup.push_back(arena_, stmt);
        // A component may return text, an array, a fragment's list, `null` or a function, which
        // `insertNode` cannot take: `insert` places whatever it returns.
        if (shared::is_component_name(element_child->openingElement->as<JSXOpeningElement>()->name))
          push_insert(span, parent, lowered->expression, setup);
        else
          push_insert_node(span, parent, lowered->expression, setup);
        break;
      }
      case NodeKind::JSXFragment: {
        auto lowered = lower_fragment(child->as<JSXFragment>());
        if (!lowered) return lowered.error();
        push_insert(span, parent, *lowered, setup);
        break;
      }
      default:
        break;
    }
  }
  return shared::success();
}

}  // namespace jsxc::universal
