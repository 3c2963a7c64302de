// Components, fragments and spread elements in "ssr" mode, and the preparation of the user
// expressions that they move into props and children.
#include "shared/ast.h"
#include "shared/utils.h"
#include "ssr/transform.h"

namespace jsxc::ssr {

using namespace syntax;

namespace {

inline constexpr std::string_view kComponentsPending = "Components are not implemented in the AST-native milestone yet";
inline constexpr std::string_view kNamespacedAttributes = "SSR namespaced attributes are not implemented in the AST-native milestone yet";
inline constexpr std::string_view kJsxAttributeValues = "SSR JSX attribute values are not implemented in the AST-native milestone yet";

// Replaces every `this` below a node by the captured local, at any depth (nested functions, class
// bodies and JSX included): the expression is about to move into a getter or a child value.
class ThisReplacer : public MutableVisitor<ThisReplacer> {
 public:
  explicit ThisReplacer(AstSsrTransform& t) : t_(t) {}
  void visit_expression(Node*& slot) {
    if (slot->is<ThisExpression>())
      slot = t_.capture_this_expression(slot->span());
    else
      walk_children(slot);
  }

 private:
  AstSsrTransform& t_;
};

bool contains_jsx_opening(std::string_view source, Span span) {
  if (span.start >= span.end || span.end > source.size()) return true;  // no source text to go by
  return source.substr(span.start, span.end - span.start).find('<') != std::string_view::npos;
}

Node* undefined_identifier(Arena& arena, Span span) { return shared::make_identifier(arena, span, "undefined"); }

Node* items_value(Arena& arena, Span span, const NodeList& items, Node* none) {
  if (items.empty()) return none;
  if (items.size() == 1) return items[0];
  auto* array = make_node<ArrayExpression>(arena, span.start, span.end);
  array->flags |= kFlagGenerated;
  array->elements = items;
  return array;
}

// JSX text among component and fragment children, as the other renderers give it: trimmed, with
// the five entities decoded, so that the same JSX shows the same text in every mode.
Node* text_item(Arena& arena, const JSXText* text) {
  std::string value = shared::decode_html_entities(shared::trim_jsx_text(text->raw));
  if (value.empty()) return nullptr;
  return shared::make_string_literal(arena, text->span(), arena.copy(value));
}

}  // namespace

Node* AstSsrTransform::transform_component_expression(const Node* expression) {
  Node* copy = clone_tree(arena_, expression);
  if (copy->is<ThisExpression>()) return capture_this_expression(copy->span());
  ThisReplacer(*this).visit_expression(copy);
  // A function whose source holds no "<" holds no JSX either: the walk would find nothing.
  if ((copy->is<ArrowFunctionExpression>() || copy->is<FunctionExpression>()) && !contains_jsx_opening(source_, expression->span()))
    return copy;
  visit_expression(copy);
  return copy;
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
        if (!lowered) return lowered;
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
        const Node* expression = child->as<JSXExpressionContainer>()->expression;
        if (expression->is<JSXEmptyExpression>()) break;
        items.push_back(arena_, transform_component_expression(expression));
        break;
      }
      default: {  // JSXSpreadChild
        Node* copy = lowered_copy(child->as<JSXSpreadChild>()->expression);
        if (!copy) return Failure::generic("");  // already in the error slot, which keeps the first
        items.push_back(arena_, copy);
        break;
      }
    }
    if (failed()) return Failure::generic("");
  }
  return items_value(arena_, span, items, undefined_identifier(arena_, span));
}

// `<></>` -> `null`, one child -> its value, several -> an array; no `_$ssr` or `_$escape` around.
Expected<Node*> AstSsrTransform::lower_fragment(JSXFragment* fragment) {
  NodeList items;
  for (Node* child : fragment->children) {
    switch (child->kind) {
      case NodeKind::JSXText:
        if (Node* item = text_item(arena_, child->as<JSXText>())) items.push_back(arena_, item);
        break;
      case NodeKind::JSXElement: {
        auto lowered = lower_element(child->as<JSXElement>());
        if (!lowered) return lowered;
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
        const Node* expression = child->as<JSXExpressionContainer>()->expression;
        if (expression->is<JSXEmptyExpression>()) break;
        if (auto known = shared::static_jsx_expression(expression, shared::StaticValueTable::none())) {
          items.push_back(arena_, shared::make_string_literal(arena_, child->span(), arena_.copy(shared::static_value_text(*known))));
          break;
        }
        items.push_back(arena_, transform_component_expression(expression));
        break;
      }
      default: {  // JSXSpreadChild
        Node* copy = lowered_copy(child->as<JSXSpreadChild>()->expression);
        if (!copy) return Failure::generic("");
        items.push_back(arena_, copy);
        break;
      }
    }
    if (failed()) return Failure::generic("");
  }
  auto* null = make_node<NullLiteral>(arena_, fragment->start, fragment->end);
  null->flags |= kFlagGenerated;
  return items_value(arena_, fragment->span(), items, null);
}

Expected<Node*> AstSsrTransform::lower_component(JSXElement* element) { return shared::fail(kComponentsPending); }

// `<div {...a} id="x">text</div>` -> `_$ssrElement("div", _$mergeProps(a, { id: "x" }), "text", false)`:
// the runtime renders what a template cannot hold. Attribute values are passed as written.
Expected<Node*> AstSsrTransform::lower_spread_element(JSXElement* element) {
  use(SsrHelper::SsrElement);
  auto* opening = element->openingElement->as<JSXOpeningElement>();
  auto tag = shared::element_name(arena_, opening->name);
  if (!tag) return tag.error();
  const Span span = element->span();
  NodeList pending;
  NodeList sources;
  auto flush = [&] {
    if (pending.empty()) return;
    auto* object = make_node<ObjectExpression>(arena_, span.start, span.end);
    object->flags |= kFlagGenerated;
    object->properties = pending;
    sources.push_back(arena_, object);
    pending = NodeList();
  };
  for (const Node* item : opening->attributes) {
    if (auto* spread = item->as<JSXSpreadAttribute>()) {
      flush();
      Node* argument = lowered_copy(spread->argument);
      if (!argument) return Failure::generic("");
      sources.push_back(arena_, argument);
      continue;
    }
    auto* attribute = item->as<JSXAttribute>();
    if (auto* ns = attribute->name->as<JSXNamespacedName>()) {
      if (ns->namespace_->as<JSXIdentifier>()->name == "prop") continue;
      return shared::fail(kNamespacedAttributes);
    }
    std::string_view name = attribute->name->as<JSXIdentifier>()->name;
    const Node* value = attribute->value;
    Node* prop_value = nullptr;
    if (!value) {
      prop_value = shared::make_boolean_literal(arena_, attribute->span(), true);
    } else if (auto* literal = value->as<StringLiteral>()) {
      prop_value = shared::make_string_literal(arena_, literal->span(), literal->value);
    } else if (auto* container = value->as<JSXExpressionContainer>()) {
      prop_value = lowered_copy(container->expression);
      if (!prop_value) return Failure::generic("");
    } else {
      return shared::fail(kJsxAttributeValues);
    }
    pending.push_back(arena_, shared::object_property(arena_, attribute->span(), name, prop_value));
  }
  flush();
  Node* props = nullptr;
  if (sources.empty())
    props = undefined_identifier(arena_, span);
  else if (sources.size() == 1)
    props = sources[0];
  else
    props = call_helper(span, SsrHelper::MergeProps, sources);

  auto children = ssr_children_expression(element->children);
  if (!children) return children;
  NodeList arguments = shared::make_list(arena_, {shared::make_string_literal(arena_, opening->name->span(), *tag), props, *children,
                                                   shared::make_boolean_literal(arena_, span, false)});
  return call_helper(span, SsrHelper::SsrElement, arguments);
}

}  // namespace jsxc::ssr
