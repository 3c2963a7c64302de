// `await` inside JSX. The renderers move JSX expressions into functions of their own (effects,
// getters, inserted arrows, memos, immediately invoked arrows), where an `await` no longer parses.
// Before any renderer runs, every JSX expression that awaits is rewritten so that its awaits run
// where they were allowed: each attribute value, spread or child whose expression holds an
// `await` (outside nested functions) is evaluated, in source order, into a `const` before the JSX,
// inside an awaited async arrow that then returns the JSX:
//   <p title={await x}>{await g()}</p>
//   ->  await (async () => { const _await$ = await x; const _await$2 = await g(); return <p title={_await$}>{_await$2}</p>; })()
// The awaited value is read once, as the source reads it; the other values of the JSX keep their
// reactive form, since none of them awaits. A JSX expression without `await` is left alone.
#pragma once

#include "syntax/ast/ast.h"

namespace jsxc::shared {

// Rewrites the program in place. Nodes it creates live in `arena`.
void hoist_jsx_awaits(syntax::Arena& arena, syntax::Program& program);

}  // namespace jsxc::shared
