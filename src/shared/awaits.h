// `await` and `yield` inside JSX. The renderers move JSX expressions into functions of their own (effects,
// getters, inserted arrows, memos, immediately invoked arrows), where an `await` no longer parses.
// Before any renderer runs, every JSX expression that awaits is rewritten so that its awaits run
// where they were allowed: each attribute value, spread or child whose expression holds an
// `await` (outside nested functions) is evaluated, in source order, into a `const` before the JSX,
// inside an awaited async arrow that then returns the JSX:
//   <p title={await x}>{await g()}</p>
//   ->  await (async () => { const _await$ = await x; const _await$2 = await g(); return <p title={_await$}>{_await$2}</p>; })()
// The awaited value is read once, as the source reads it; the other values of the JSX keep their
// reactive form, since none of them awaits. A JSX expression without `await` is left alone.
//
// `yield` needs the generator itself (no arrow can be a generator, and a nested generator would
// change `super` and `arguments`), so JSX that yields reads its values in a sequence in place, into
// locals that the generator declares after its directives; an `await` in the same JSX (an async
// generator) is read the same way:
//   function* g() { return <p title={yield 1}>{x()}</p>; }
//   ->  function* g() { var _yield$; return (_yield$ = yield 1, <p title={_yield$}>{x()}</p>); }
#pragma once

#include <string_view>

#include "syntax/ast/ast.h"

namespace jsxc::shared {

// Rewrites the program in place (JSX that awaits, and JSX that yields). Nodes it creates live in
// `arena`. `suspensions` are the parser's offsets of the await and yield expressions
// (syntax::ParseResult::suspensions): the subtrees that hold none are not entered, nor, with the
// parser's marks, those they show to hold no JSX.
void hoist_jsx_awaits(syntax::Arena& arena, syntax::Program& program, const syntax::ArenaVec<uint32_t>& suspensions,
                      const syntax::ArenaVec<uint32_t>* marks = nullptr);

}  // namespace jsxc::shared
