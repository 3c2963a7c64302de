// The callee of a component call, from the element's name, for every renderer:
//   <Counter/>          -> Counter
//   <ui.forms.Input/>   -> ui.forms.Input
//   <ui.text-input/>    -> ui["text-input"]
//   <For/> (a built-in) -> _$For, and For is recorded for import (once, in order of first use)
//   <this.Row/>         -> whatever the renderer makes of `this` (`_self$.Row` in "dom")
//
// Generic over `ComponentCalleeContext`, the few operations a renderer supplies. New nodes live in
// the context's arena; texts are views of the element's name (which lives in the same arena or in
// the source) or static strings.
#pragma once

#include <concepts>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shared/ast.h"
#include "shared/failure.h"
#include "shared/utils.h"
#include "syntax/token.h"

namespace jsxc::shared {

// What a renderer supplies to resolve component callees:
//   built_ins()              the `builtIns` option, compared byte for byte
//   register_built_in(name)  records a used built-in unless already recorded
//   lower_this_callee(span)  `this` as a callee or as the object of a member callee (or a failure)
//   arena()                  where new nodes go
template <class C>
concept ComponentCalleeContext = requires(C& c, std::string_view name, Span span) {
  { c.built_ins() } -> std::convertible_to<std::span<const std::string>>;
  c.register_built_in(name);
  { c.lower_this_callee(span) } -> std::same_as<Expected<Node*>>;
  { c.arena() } -> std::same_as<Arena&>;
};

inline constexpr std::string_view kNamespacedComponentCallees = "Namespaced component callees are not implemented in the AST-native milestone yet";
// "<a-b.c/>" and "<in.c/>" parse (a JSX name may hold "-" or be a reserved word), but no JavaScript
// identifier names the object `a-b` or `in`.
inline constexpr std::string_view kInvalidMemberObject = "The object of a JSX member expression must be a valid identifier";

// True when `text`, a JSX name, can stand as an identifier reference in the generated module (strict
// code): no "-", not a reserved word ("this" is lowered on its own before this is asked).
inline bool is_reference_name(std::string_view text) {
  static constexpr std::string_view kStrictReserved[] = {"implements", "interface", "let",    "package", "private",
                                                         "protected",  "public",    "static", "yield",   "await"};
  if (text.find('-') != std::string_view::npos || syntax::keyword_token(text) != syntax::Tok::Identifier) return false;
  for (std::string_view word : kStrictReserved)
    if (text == word) return false;
  return true;
}

// The identifier `_$<text>` when `text` names a built-in (which is then registered), `text`
// otherwise, with the span of the JSX name it comes from (`at`): the source map points at the name
// (the node is marked generated, so comments do not move to it).
template <ComponentCalleeContext C>
Node* component_identifier_expression(C& c, TreeText text, Span at) {
  for (const std::string& built_in : c.built_ins()) {
    if (built_in != text.view()) continue;
    c.register_built_in(text);
    return make_identifier(c.arena(), at, TreeText::concat(c.arena(), "_$", text));
  }
  return make_identifier(c.arena(), at, text);
}

template <ComponentCalleeContext C>
Expected<Node*> component_member_expression(C& c, const syntax::JSXMemberExpression* member);

template <ComponentCalleeContext C>
Expected<Node*> component_callee_expression(C& c, const Node* name) {
  if (name->is<syntax::JSXNamespacedName>()) return fail(kNamespacedComponentCallees);
  if (auto* member = name->as<syntax::JSXMemberExpression>()) return component_member_expression(c, member);
  TreeText text = name_of(*name->as<syntax::JSXIdentifier>());
  if (text.view() == "this") return c.lower_this_callee(name->span());
  return component_identifier_expression(c, text, name->span());
}

// `a.b.c` is read as written, one level of nesting per member; the parser bounds how deep JSX
// names nest, so the recursion here is bounded too.
template <ComponentCalleeContext C>
Expected<Node*> component_member_expression(C& c, const syntax::JSXMemberExpression* member) {
  Arena& arena = c.arena();
  Node* object = nullptr;
  if (auto* inner = member->object->template as<syntax::JSXMemberExpression>()) {
    auto lowered = component_member_expression(c, inner);
    if (!lowered) return lowered;
    object = *lowered;
  } else {
    TreeText text = name_of(*member->object->template as<syntax::JSXIdentifier>());
    if (text.view() == "this") {
      auto lowered = c.lower_this_callee(member->object->span());
      if (!lowered) return lowered;
      object = *lowered;
    } else if (!is_reference_name(text)) {
      return fail(kInvalidMemberObject);
    } else {
      object = component_identifier_expression(c, text, member->object->span());
    }
  }
  TreeText property = name_of(*member->property->template as<syntax::JSXIdentifier>());
  auto* access = make_generated<syntax::MemberExpression>(arena, member->span());
  access->object = object;
  if (is_identifier_key(property)) {
    access->property = make_identifier(arena, member->property->span(), property);
  } else {
    access->property = make_string_literal(arena, member->property->span(), property);
    access->computed = true;
  }
  return static_cast<Node*>(access);
}

}  // namespace jsxc::shared
