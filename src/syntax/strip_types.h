// TypeScript to JavaScript on the syntax tree, in place.
//
// Removes what has no run-time meaning: type annotations, type parameters and arguments,
// `as` / `satisfies` / `<T>x` / `x!`, `interface`, `type`, `declare` declarations, overload
// signatures, abstract members, index signatures, `import type` / `export type` and the type-only
// specifiers, accessibility / `readonly` / `override` / `?` / `!` modifiers, `this` parameters and
// `implements` lists. Imports whose bindings are never used as values are removed afterwards, as
// TypeScript does when import elision is on; an `import "m"` with no bindings stays.
//
// Lowers what has run-time meaning: `enum` and `const enum` to an object built by a function
// (members with a constant value get it folded, numeric members get the reverse mapping),
// namespaces that hold values to a function that fills the namespace object (an exported variable
// lives on the object and is read and written there), parameter properties to fields and
// assignments at the start of the constructor (after `super(...)`), `import x = require("m")` to
// `const x = require("m")`, `import x = A.B` to `var x = A.B`, `export = x` to
// `module.exports = x`.
//
// Decorators stay as written. Nodes that are kept keep their spans, so a source map of the
// printed result still points into the TypeScript source; the nodes the lowering makes carry the
// span of the declaration or member they come from.
#pragma once

#include <cstdint>
#include <string_view>

#include "syntax/arena.h"
#include "syntax/ast/ast.h"

namespace jsxc::syntax {

struct StripResult {
  bool ok = true;
  std::string_view message;  // static text, set when `ok` is false
  uint32_t start = 0;        // the span the message refers to
  uint32_t end = 0;
};

// `type_marks`, the parse's ParseResult::type_marks (sorted here), lets the pass leave alone every
// subtree that holds none of them; without them it walks the whole tree.
StripResult strip_types(Arena& arena, Program& program, ArenaVec<uint32_t>* type_marks = nullptr);

}  // namespace jsxc::syntax
