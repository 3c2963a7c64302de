// What counts as a dynamic value, and the memo wrappers for values passed on as they are.
#pragma once

#include "dom/transform.h"

namespace jsxc::dom {

// Calls, optional chains and member accesses, and conditionals or logical expressions holding one.
// A parenthesized expression is not dynamic by itself: `(a())` is not.
bool is_dynamic_expression(const Node* expression);

// `f()` -> `_$memo(f)`, anything else `e` -> `_$memo(() => { return e; })`; without `memoWrapper`
// the bare `f` or the arrow.
Node* memoized_dynamic_expression(AstDomTransform& t, Node* expression);

}  // namespace jsxc::dom
