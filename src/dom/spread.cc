#include "dom/spread.h"

#include "dom/markup.h"
#include "shared/ast.h"
#include "shared/dynamic.h"
#include "shared/jsx_forms.h"
#include "shared/utils.h"

namespace jsxc::dom {

using namespace syntax;
using shared::make_generated;

namespace {

// The props value being assembled: object literals of the entries between spreads, and the spread
// arguments, in source order.
class SpreadProps {
 public:
  explicit SpreadProps(Arena& arena) : arena_(arena) {}

  void add_property(Node* property) { pending_.push_back(arena_, property); }
  void add_source(Node* source) {
    flush();
    sources_.push_back(arena_, source);
  }
  // `{}`, the one source, or `_$mergeProps(a, b, ...)`.
  Node* value(AstDomTransform& t, Span span) {
    flush();
    if (sources_.empty()) return make_generated<ObjectExpression>(arena_, span);
    if (sources_.size() == 1) return sources_[0];
    t.use(Helper::MergeProps);
    return call_identifier(arena_, span, helper_local(Helper::MergeProps), sources_);
  }

 private:
  void flush() {
    if (pending_.empty()) return;
    auto* object = make_generated<ObjectExpression>(arena_, pending_[0]->span());
    object->properties = pending_;
    sources_.push_back(arena_, object);
    pending_ = NodeList();
  }

  Arena& arena_;
  NodeList pending_;
  NodeList sources_;
};

// The key of an attribute on a spread element: the name, `x` of `prop:x`, `xlink:href` as written;
// none for listeners, directives, `attr:` and `bool:`, which keep statements of their own.
std::optional<TreeText> spread_key(Arena& arena, const JSXAttribute* attribute) {
  const shared::AttributeName parts = shared::attribute_name(attribute);
  switch (parts.form) {
    case shared::AttributeForm::Plain:
    case shared::AttributeForm::Prop:
      return parts.local;
    case shared::AttributeForm::Named:
      return shared::qualified_attribute_name(arena, parts);
    default:
      return std::nullopt;
  }
}

// The props entry of one attribute, or null for an attribute that is no prop.
Expected<Node*> spread_entry(AstDomTransform& t, const JSXAttribute* attribute) {
  Arena& arena = t.arena();
  auto key = spread_key(arena, attribute);
  if (!key) return static_cast<Node*>(nullptr);
  Span span = attribute->span();
  const Node* value = attribute->value;
  if (!value) return static_cast<Node*>(shared::object_property(arena, span, *key, shared::make_boolean_literal(arena, span, true)));
  if (auto* str = value->as<StringLiteral>()) {
    TreeText text = shared::attribute_string_value(arena, str);
    return static_cast<Node*>(shared::object_property(arena, span, *key, shared::make_string_literal(arena, str->span(), text)));
  }
  const auto* container = value->as<JSXExpressionContainer>();
  auto expression = attribute_expression(t, container);
  if (!expression) return expression;
  if (spread_attribute_requires_getter(t, *key, container))
    return static_cast<Node*>(shared::object_getter_property_with_setup(arena, span, *key, {}, *expression));
  return static_cast<Node*>(shared::object_property(arena, span, *key, *expression));
}

}  // namespace

bool spread_attribute_requires_getter(AstDomTransform& t, std::string_view key, const JSXExpressionContainer* container) {
  if (t.holds_static_marker(container)) return false;
  const Node* e = container->expression;
  if (e->is<ArrayExpression>() || e->is<ObjectExpression>() || shared::is_dynamic_expression(e)) return true;
  return key == "class" || key == "className" || key == "style";
}

Expected<Node*> spread_statement(AstDomTransform& t, const NodeList& attributes, const ElementParts& element) {
  Arena& arena = t.arena();
  t.use(Helper::Spread);
  SpreadProps props(arena);
  for (const Node* item : attributes) {
    if (auto* spread = item->as<JSXSpreadAttribute>()) {
      Node* argument = clone_tree(arena, spread->argument);
      t.visit_expression(argument);
      if (t.failed()) return Failure::reported();
      // `{...getProps()}` is read through a function so that the runtime can track it. The test is
      // on the argument as written: `{...<i/>}` lowers to a clone call but is no call of the user's.
      if (spread->argument->is<CallExpression>()) argument = shared::arrow_return_expression(arena, argument->span(), argument);
      props.add_source(argument);
      continue;
    }
    auto entry = spread_entry(t, item->as<JSXAttribute>());
    if (!entry) return entry;
    if (*entry) props.add_property(*entry);
  }
  Span span = attributes[0]->span();
  NodeList args = shared::make_list(arena, {shared::make_identifier(arena, span, element.local), props.value(t, span),
                                            shared::make_boolean_literal(arena, span, element.has_children)});
  return static_cast<Node*>(shared::make_expression_statement(arena, span, call_identifier(arena, span, helper_local(Helper::Spread), args)));
}

}  // namespace jsxc::dom
