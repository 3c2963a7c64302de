// Generated names that the program uses too.
//
// The lowering names its own bindings: helper imports (`_$insert`, `_$insert2`, `_$For`), element,
// template, ref and condition locals (`_el$3`, `_tmpl$`), `this` captures (`_self$`), hoisted
// awaits (`_await$2`), effect and select parameters. A program may declare or read a name of the
// same spelling (`const _$template = 1;`, `import { x as _$insert }`, `let _el$;`): the output
// would then declare it twice or read the wrong one. After the lowering, every generated name
// that equals a name of the program is renamed, the same way at each of its places, by appending
// "_" until it equals no name of the program ("_$template_"); no generated name ends in "_", so
// the new name meets no other generated one. What the runtime sees (the imported helper names,
// property names) never changes.
//
// A generated name is the name of an identifier the compiler made (generated flag) whose text is
// not a view of the source: names the program writes, also in generated nodes (a component's
// name taken from its JSX tag), are views of the source or parsed nodes. Every generated name
// holds a "$" after a leading "_", so a source in which no identifier of that form can appear
// (one pass over its bytes) is not walked at all.
#pragma once

#include <string_view>

#include "syntax/arena.h"
#include "syntax/ast/ast.h"

namespace jsxc::shared {

// Renames the generated names of the lowered `program` that equal a name of the program. False
// when the tree is too deep to walk (nothing is renamed then). Only a program with a name that
// starts with "_" and holds a "$" can have one (the parse reports whether it does).
bool rename_clashing_generated_names(syntax::Arena& arena, syntax::Program& program, std::string_view source);

}  // namespace jsxc::shared
