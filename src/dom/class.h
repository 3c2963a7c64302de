// `class` and `className`: static class names join the markup, dynamic ones become toggles on the
// element's `classList`, and a value known only as a whole goes to the runtime's `className`.
//
// `className={["btn", {active: isActive(), big: true}]}` writes `class="btn big"` and emits
//   _$effect(() => { return !!isActive(); }, (_v$) => { _el$.classList.toggle("active", _v$); });
#pragma once

#include <string>
#include <string_view>

#include "dom/attrs.h"

namespace jsxc::dom {

// `element.classList.toggle("key", value);`
Node* class_toggle_call_statement(Arena& arena, Span span, TreeText local, TreeText key, Node* value);
// `!!value`
Node* boolean_expression(Arena& arena, Span span, Node* value);

// Folds a class array: string names and the static entries of object elements into the markup,
// the other object entries into toggles (in an effect when the value is reactive). Gives false,
// having changed nothing, when an element cannot be folded (`["a", cond && "b"]`).
Expected<bool> fold_class_list(AstDomTransform& t, const syntax::ArrayExpression* array, TreeText local, std::string& markup,
                     NodeList& statements);

// `{a: x(), b: true}` -> `{ _el$.classList.toggle("a", !!x()); _el$.classList.toggle("b", !!true); }`,
// applied once; null for anything but an object literal of plain entries with static keys.
Node* class_object_statement(AstDomTransform& t, Span span, TreeText local, Node* expression);

// `_$className(element, value)`, in the effect form with the previous value when `effectWrapper` is on.
Node* dynamic_class_statement(AstDomTransform& t, Span span, TreeText local, Node* value);

}  // namespace jsxc::dom
