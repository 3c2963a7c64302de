// Whether evaluating an expression may read reactive state, the one question every renderer asks
// before it wraps a value into a function, a getter, an effect or a memo.
//
// An expression is dynamic when it holds, anywhere outside nested function bodies and class
// bodies, a call, a `new`, a tagged template, an import call, a member access (static, computed or
// optional) or a JSX element (every element lowers to a call). Operators, template literals,
// object and array literals, spreads, `await`, parentheses, TypeScript wrappers and fragments are
// dynamic when one of their operands is. Identifiers, literals, functions, classes without a
// dynamic heritage and `this` are static; so is a private field access of a static object
// (`this.#count`: no one else can write the field).
//   count() + 1, `#${n()}`, !done(), (a.b), x as T[] from f(), <b/>   dynamic
//   a + 1, `#${n}`, () => n(), this, this.#n, [a, { b }]                 static
//
// The walk keeps its own stack of nodes still to see (no recursion), so any depth is fine; it
// allocates only for operands nested past a few dozen levels.
#pragma once

#include "syntax/ast/ast.h"

namespace jsxc::shared {

bool is_dynamic_expression(const syntax::Node* expression);

}  // namespace jsxc::shared
