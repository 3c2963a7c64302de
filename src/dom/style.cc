/*
 * Lowers the `style` of a native element in one of two ways. An object literal whose keys are all
 * static is split: the known values become a single `style` attribute in the markup, and each
 * remaining entry becomes a call that sets one property. Any other value goes whole to the style
 * helper, inside an effect if it is dynamic and effects are on. `fold_style_object` answers false
 * for an object it cannot split, which leaves the caller free to take the second way.
 */
#include "dom/style.h"

#include <vector>

#include "dom/markup.h"
#include "shared/dynamic.h"

namespace jsxc::dom {

using namespace syntax;

Node* style_property_call_statement(Arena& arena, Span span, TreeText local, TreeText key, Node* value) {
  NodeList args = shared::make_list(arena, {shared::make_identifier(arena, span, local), shared::make_string_literal(arena, span, key), value});
  return shared::make_expression_statement(arena, span, call_identifier(arena, span, helper_local(Helper::SetStyleProperty), args));
}

Expected<bool> fold_style_object(AstDomTransform& t, const ObjectExpression* object, TreeText local, std::string& markup,
                                 NodeList& statements) {
  struct Entry {
    TreeText key;
    const Node* value;
  };
  Arena& arena = t.arena();
  std::string text;
  // Dynamic entries wait here because a later member may still make the function answer false.
  // Until the loop has ended, neither `markup` nor `statements` is touched, so a false answer
  // leaves nothing to undo.
  std::vector<Entry> dynamic;
  for (const Node* member : object->properties) {
    auto* prop = member->as<Property>();
    // A spread member is no `Property`. Like a computed key, it could set any style, so the whole
    // object is given up.
    if (!prop || prop->computed) return false;
    auto key = static_style_key(prop->key);
    if (!key) return false;
    std::string value;
    switch (static_style_value(prop->value, value)) {
      case StyleValueKind::Omit:
        break;
      case StyleValueKind::Text:
        // The separator depends on the text so far, not on the entry's position: `{border: null,
        // color: "red"}` gives "color:red" with no ";" in front.
        if (!text.empty()) text += ';';
        text.append(*key).append(":").append(value);
        break;
      case StyleValueKind::Dynamic:
        // The entry outlives this turn of the loop, and `key` does not, so the text is placed in
        // the arena.
        dynamic.push_back({TreeText(arena, *key), prop->value});
        break;
    }
  }
  if (!text.empty()) append_static_attribute_value(markup, "style", text, t.flags().omit_quotes, t.flags().omit_attribute_spacing);
  if (!dynamic.empty()) t.use(Helper::SetStyleProperty);
  for (const Entry& entry : dynamic) {
    // The clone is lowered and the written object stays as it was. The dynamic test below looks at
    // the lowered clone.
    Node* value = clone_tree(arena, entry.value);
    t.visit_expression(value);
    // Unlike a false answer, this error can come after the markup and some statements were already
    // appended.
    if (t.failed()) return Failure::reported();
    Span at = entry.value->span();
    if (t.flags().effect_wrapper && shared::is_dynamic_expression(value))
      statements.push_back(arena, effect_statement(t, at, value, style_property_call_statement(arena, at, local, entry.key, effect_value(arena, at))));
    else
      statements.push_back(arena, style_property_call_statement(arena, at, local, entry.key, value));
  }
  return true;
}

Node* dynamic_style_statement(AstDomTransform& t, Span span, TreeText local, Node* value) {
  Arena& arena = t.arena();
  t.use(Helper::Style);
  auto call = [&](std::initializer_list<Node*> args) {
    return shared::make_expression_statement(arena, span, call_identifier(arena, span, helper_local(Helper::Style), shared::make_list(arena, args)));
  };
  Node* element = shared::make_identifier(arena, span, local);
  if (!t.flags().effect_wrapper || !shared::is_dynamic_expression(value)) return call({element, value});
  // Only the effect form passes `kEffectPrevious` as a third argument; the one-time call above has
  // just the element and the value.
  return effect_statement(t, span, value, call({element, effect_value(arena, span), shared::make_identifier(arena, span, kEffectPrevious)}), true);
}

Expected<Node*> style_attribute_statement(AstDomTransform& t, const JSXAttribute* attribute, TreeText local) {
  Arena& arena = t.arena();
  Span span = attribute->span();
  const Node* value = attribute->value;
  Node* style = nullptr;
  if (!value) {
    style = shared::make_string_literal(arena, span, std::string_view("", 0));
  } else if (auto* str = value->as<StringLiteral>()) {
    style = shared::make_string_literal(arena, str->span(), attribute_string_text(str));
  } else {
    auto expression = attribute_expression(t, value->as<JSXExpressionContainer>());
    if (!expression) return expression;
    style = *expression;
  }
  // Quoted text takes this path as well, so even a fixed string reaches the style helper here and
  // not the markup.
  return dynamic_style_statement(t, span, local, style);
}

}  // namespace jsxc::dom
