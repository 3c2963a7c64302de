// What counts as a dynamic value, the memo wrappers for values passed on as they are, and the
// rewrites that make a conditional switch branches only when its test changes truth value.
//
// `{user() ? <A/> : <B/>}` as a child becomes
//   (() => { var _c$ = _$memo(() => { return !!user(); }); return () => { return _c$() ? <A> : <B>; }; })()
// so that a change of `user()` that keeps it truthy re-runs nothing but the memo. Every builder here
// reuses the parts of the expression it is given (a copy the caller owns) and allocates the new
// nodes in the call's arena; none fails.
#pragma once

#include "dom/transform.h"
#include "shared/dynamic.h"

namespace jsxc::dom {

// Tests and branches are dynamic by `shared::is_dynamic_expression`: `count() > 5 ? "many" : few()`
// switches, `flag ? a() : b()` and `x() ? "a" : "b"` do not (they are read as a whole).

// A binary expression as it is (it already yields a boolean or a value the test only reads), any
// other `e` as `!!e`.
Node* boolean_condition_expression(Arena& arena, Node* expression);

// `_$memo(() => { return e; })`, or the bare arrow without `memoWrapper`.
Node* memo_call(AstDomTransform& t, Node* expression);

// `f()` -> `_$memo(f)`, anything else `e` -> `_$memo(() => { return e; })`; without `memoWrapper`
// the bare `f` or the arrow.
Node* memoized_dynamic_expression(AstDomTransform& t, Node* expression);

// The tests of dynamic conditionals and `&&` chains replaced by memoised tests, in place in the
// expression: `a() ? x() : y()` -> `_$memo(() => { return !!a(); })() ? x() : y()`. Anything that is
// neither a logical nor a conditional expression is returned as it is, without looking inside.
Node* inline_condition_expression(AstDomTransform& t, Node* expression);

// A conditional or logical value handed to a component prop, rewritten like an inline condition
// (unchanged with `wrapConditionals` off).
Node* condition_component_expression(AstDomTransform& t, Node* expression);

// A dynamic conditional or `&&` child (and `a() && b() || c`) as the immediately invoked arrow that
// declares its memoised test under the next `_c$` name and returns the branch selector; any other
// expression unchanged. Called only with `wrapConditionals` on.
Node* condition_child_expression(AstDomTransform& t, Node* expression);

}  // namespace jsxc::dom
