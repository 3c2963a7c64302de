#include "dom/class.h"

#include <vector>

#include "dom/markup.h"
#include "shared/dynamic.h"
#include "shared/utils.h"

namespace jsxc::dom {

using namespace syntax;

namespace {

// An object entry that names a class by a static key: `{a: x}`, `{"b-c": y}`, not `{[k]: z}` or
// `{...s}`. The whole-object statement also refuses accessors and methods; inside a class array
// they are entries like any other, whose value (the function) becomes a toggle:
// `[{get on() { return x; }}]` toggles "on" with `!!function () { return x; }`.
const Property* keyed_class_entry(const Node* member) {
  auto* prop = member->as<Property>();
  if (!prop || prop->computed) return nullptr;
  return prop;
}

const Property* plain_class_entry(const Node* member) {
  const Property* prop = keyed_class_entry(member);
  if (!prop || prop->prop_kind != PropKind::Init || prop->method) return nullptr;
  return prop;
}

bool is_false_class_value(const Node* value) {
  if (auto* b = value->as<BooleanLiteral>()) return !b->value;
  if (auto* id = value->as<Identifier>()) return id->name == "undefined";
  if (auto* num = value->as<NumericLiteral>()) return num->value == 0;
  if (auto* str = value->as<StringLiteral>()) return str->value.empty();
  return value->is<NullLiteral>();
}

bool is_true_class_value(const Node* value) {
  if (auto* b = value->as<BooleanLiteral>()) return b->value;
  return value->is<NumericLiteral>() || value->is<StringLiteral>();  // the false ones are tested first
}

std::string_view trim_whitespace(std::string_view text) {
  size_t start = 0;
  while (start < text.size()) {
    uint32_t n = shared::whitespace_length(text, start);
    if (!n) break;
    start += n;
  }
  // Trailing white space: walk forward, remembering where the last non-blank character ended.
  size_t end = start;
  for (size_t i = start; i < text.size();) {
    if (uint32_t n = shared::whitespace_length(text, i)) {
      i += n;
    } else {
      ++i;
      end = i;
    }
  }
  return text.substr(start, end - start);
}

}  // namespace

Node* class_toggle_call_statement(Arena& arena, Span span, TreeText local, TreeText key, Node* value) {
  auto* toggle = shared::make_generated<MemberExpression>(arena, span);
  toggle->object = static_member_expression(arena, span, local, "classList");
  toggle->property = shared::make_identifier(arena, span, "toggle");
  NodeList args = shared::make_list(arena, {shared::make_string_literal(arena, span, key), value});
  return shared::make_expression_statement(arena, span, call_expression(arena, span, toggle, args));
}

Node* boolean_expression(Arena& arena, Span span, Node* value) {
  return shared::make_not(arena, span, shared::make_not(arena, span, value));
}

namespace {

// The toggle of one keyed class entry: in an effect when the value is dynamic, otherwise once.
Node* class_toggle_statement(AstDomTransform& t, Span span, TreeText local, TreeText key, Node* value) {
  Arena& arena = t.arena();
  if (t.flags().effect_wrapper && shared::is_dynamic_expression(value))
    return effect_statement(t, span, boolean_expression(arena, span, value), class_toggle_call_statement(arena, span, local, key, effect_value(arena, span)));
  return class_toggle_call_statement(arena, span, local, key, boolean_expression(arena, span, value));
}

}  // namespace

Expected<bool> fold_class_list(AstDomTransform& t, const ArrayExpression* array, TreeText local, std::string& markup,
                     NodeList& statements) {
  struct Toggle {
    TreeText key;
    const Node* value;
  };
  std::string names;
  std::vector<Toggle> toggles;
  auto add_name = [&](std::string_view name) {
    if (!names.empty()) names += ' ';
    names += name;
  };
  for (const Node* element : array->elements) {
    if (!element) return false;  // a hole
    if (auto* str = element->as<StringLiteral>()) {
      if (std::string_view name = trim_whitespace(str->value); !name.empty()) add_name(name);
      continue;
    }
    auto* object = element->as<ObjectExpression>();
    if (!object) return false;
    for (const Node* member : object->properties) {
      const Property* prop = keyed_class_entry(member);
      if (!prop) return false;
      auto key = static_style_key(prop->key);
      if (!key) return false;
      if (is_false_class_value(prop->value)) continue;
      if (is_true_class_value(prop->value)) {
        add_name(*key);
        continue;
      }
      toggles.push_back({TreeText(t.arena(), *key), prop->value});
    }
  }
  Arena& arena = t.arena();
  // Names are JavaScript strings, written as the text they are: the class `["a&amp;b"]` sets at run
  // time is the eight characters a&amp;b, which the markup writes as `a&amp;amp;b`.
  if (!names.empty()) append_static_attribute_value(markup, "class", names, t.flags().omit_quotes, t.flags().omit_attribute_spacing);
  for (const Toggle& toggle : toggles) {
    Node* value = clone_tree(arena, toggle.value);
    t.visit_expression(value);
    if (t.failed()) return Failure::reported();
    statements.push_back(arena, class_toggle_statement(t, toggle.value->span(), local, toggle.key, value));
  }
  return true;
}

Node* class_object_statement(AstDomTransform& t, Span span, TreeText local, Node* expression) {
  auto* object = expression->as<ObjectExpression>();
  if (!object) return nullptr;
  Arena& arena = t.arena();
  NodeList body;
  body.reserve(arena, object->properties.size());
  for (Node* member : object->properties) {
    const Property* prop = plain_class_entry(member);
    auto key = prop ? static_style_key(prop->key) : std::nullopt;
    if (!key) return nullptr;
    body.push_back(arena, class_toggle_statement(t, prop->span(), local, TreeText(arena, *key), prop->value));
  }
  return shared::make_block(arena, span, body);
}

Node* dynamic_class_statement(AstDomTransform& t, Span span, TreeText local, Node* value) {
  Arena& arena = t.arena();
  t.use(Helper::ClassName);
  auto call = [&](std::initializer_list<Node*> args) {
    return shared::make_expression_statement(arena, span, call_identifier(arena, span, helper_local(Helper::ClassName), shared::make_list(arena, args)));
  };
  Node* element = shared::make_identifier(arena, span, local);
  if (!t.flags().effect_wrapper || !shared::is_dynamic_expression(value)) return call({element, value});
  return effect_statement(t, span, value, call({element, effect_value(arena, span), shared::make_identifier(arena, span, kEffectPrevious)}), true);
}

}  // namespace jsxc::dom
