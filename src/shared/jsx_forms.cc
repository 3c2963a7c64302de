#include "shared/jsx_forms.h"

#include "shared/ast.h"
#include "shared/utils.h"
#include "syntax/token.h"

namespace jsxc::shared {

using namespace syntax;

namespace {

bool is_jsx(const Node* node) { return node && (node->is<JSXElement>() || node->is<JSXFragment>()); }

void wrap_attribute_values(Arena& arena, JSXOpeningElement* opening) {
  for (Node* item : opening->attributes) {
    auto* attribute = item->as<JSXAttribute>();
    if (!attribute || !is_jsx(attribute->value)) continue;
    auto* container = make_generated<JSXExpressionContainer>(arena, attribute->value->span());
    container->expression = attribute->value;
    attribute->value = container;
  }
}

// The children with every fragment among them replaced by its children, depth first, without
// recursion (fragments may nest as deep as the parser allows); the walk's stack lives in the arena.
void splice_fragments(Arena& arena, NodeList& children) {
  bool any = false;
  for (const Node* child : children) any = any || child->is<JSXFragment>();
  if (!any) return;
  struct Cursor {
    const NodeList* list;
    uint32_t next;
  };
  NodeList flat;
  flat.reserve(arena, children.size());
  ArenaVec<Cursor> stack;
  stack.push_back(arena, Cursor{&children, 0});
  while (!stack.empty()) {
    Cursor& top = stack.back();
    if (top.next == top.list->size()) {
      stack.pop_back();
      continue;
    }
    Node* child = (*top.list)[top.next++];
    if (auto* fragment = child->as<JSXFragment>())
      stack.push_back(arena, Cursor{&fragment->children, 0});
    else
      flat.push_back(arena, child);
  }
  children = flat;
}

// Whether the children hold anything: blank text and empty containers are nothing.
bool has_content(const NodeList& children) {
  for (const Node* child : children) {
    if (auto* text = child->as<JSXText>()) {
      if (!jsx_text_is_blank(text->raw)) return true;
    } else if (auto* container = child->as<JSXExpressionContainer>()) {
      if (!container->expression->is<JSXEmptyExpression>()) return true;
    } else {
      return true;
    }
  }
  return false;
}

// `children={c}` on a native element: its content when it has no JSX children, as `{c}` between
// the tags would be; JSX children win over it. Never an attribute or a property: `el.children` is
// read only. An element with a spread keeps it among the props, which the runtime inserts.
void children_attribute_as_content(Arena& arena, JSXElement* element) {
  auto* opening = element->openingElement->as<JSXOpeningElement>();
  if (is_component_name(opening->name)) return;
  const JSXAttribute* last = nullptr;
  for (const Node* item : opening->attributes) {
    auto* attribute = item->as<JSXAttribute>();
    if (!attribute) return;  // a spread
    auto* name = attribute->name->as<JSXIdentifier>();
    if (name && name->name == "children") last = attribute;
  }
  if (!last) return;
  Node* content = nullptr;
  if (last->value && !has_content(element->children)) {
    if (auto* literal = last->value->as<StringLiteral>()) {
      // The text the attribute means, as a string (its character references already decoded).
      auto* container = make_generated<JSXExpressionContainer>(arena, literal->span());
      container->expression = make_string_literal(arena, literal->span(), TreeText::of(*literal, &StringLiteral::value));
      content = container;
    } else {
      content = last->value;  // a container (an element value was put in one above)
    }
  }
  uint32_t kept = 0;
  for (uint32_t i = 0; i < opening->attributes.size(); ++i) {
    auto* name = opening->attributes[i]->as<JSXAttribute>()->name->as<JSXIdentifier>();
    if (!name || name->name != "children") opening->attributes[kept++] = opening->attributes[i];
  }
  while (opening->attributes.size() > kept) opening->attributes.pop_back();
  if (content) element->children = make_list(arena, {content});
}

}  // namespace

void normalize_jsx_element(Arena& arena, JSXElement* element) {
  wrap_attribute_values(arena, element->openingElement->as<JSXOpeningElement>());
  splice_fragments(arena, element->children);
  children_attribute_as_content(arena, element);
}

void normalize_jsx_fragment(Arena& arena, JSXFragment* fragment) { splice_fragments(arena, fragment->children); }

AttributeName attribute_name(const JSXAttribute* attribute) {
  auto* ns = attribute->name->as<JSXNamespacedName>();
  if (!ns) return {AttributeForm::Plain, {}, name_of(*attribute->name->as<JSXIdentifier>())};
  TreeText prefix = name_of(*ns->namespace_->as<JSXIdentifier>());
  TreeText local = name_of(*ns->name->as<JSXIdentifier>());
  AttributeForm form = AttributeForm::Named;
  if (prefix == "prop") form = AttributeForm::Prop;
  else if (prefix == "on") form = AttributeForm::On;
  else if (prefix == "oncapture") form = AttributeForm::OnCapture;
  else if (prefix == "use") form = AttributeForm::Use;
  else if (prefix == "attr") form = AttributeForm::Attr;
  else if (prefix == "bool") form = AttributeForm::Bool;
  return {form, prefix, local};
}

bool is_directive_name(std::string_view name) {
  if (!is_identifier_key(name) || syntax::keyword_token(name) != syntax::Tok::Identifier) return false;
  // Reserved in strict code, which modules are.
  for (std::string_view word : {"let", "static", "yield", "await", "implements", "interface", "package", "private", "protected", "public"})
    if (name == word) return false;
  return true;
}

TreeText qualified_attribute_name(Arena& arena, const AttributeName& name) {
  if (name.prefix.empty()) return name.local;
  return TreeText::concat(arena, arena.concat(name.prefix, ":"), name.local);
}

std::optional<bool> static_truthiness(const Node* value) {
  if (!value) return true;
  if (auto* container = value->as<JSXExpressionContainer>()) value = container->expression;
  switch (value->kind) {
    case NodeKind::BooleanLiteral:
      return value->as<BooleanLiteral>()->value;
    case NodeKind::NullLiteral:
      return false;
    case NodeKind::StringLiteral:
      return !value->as<StringLiteral>()->value.empty();
    case NodeKind::NumericLiteral: {
      double x = value->as<NumericLiteral>()->value;
      return x == x && x != 0;
    }
    case NodeKind::Identifier:
      if (value->as<Identifier>()->name == "undefined") return false;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace jsxc::shared
