// `ref` bindings: the value written in `ref={...}` may be a callback (a function, or an array the
// runtime treats as a callback with data) or a place that should receive the node. When that cannot
// be told at compile time, the generated code tests it at run time:
//   <div ref={node}/>  ->  { var _ref$ = node;
//                            (typeof _ref$ === "function" || Array.isArray(_ref$)) ? _$ref(() => { return _ref$; }, _el$) : node = _el$; }
// Native elements get `_$ref`; components get a `ref(r$)` method that calls `_$applyRef`. The `_ref$`
// names are numbered across both.
//
// Every node is built in the arena given (or the transform's); values passed in are used as they
// are, so callers hand over copies they own.
#pragma once

#include <string_view>

#include "shared/ast.h"
#include "shared/component_props.h"

namespace jsxc::dom {

class AstDomTransform;
using shared::Arena;
using shared::Node;
using shared::NodeList;
using shared::PropsAssembly;
using shared::Span;
using shared::TreeText;

// `typeof e === "function" || Array.isArray(e)`, with two copies of `e`.
Node* ref_callable_test(Arena& arena, Span span, const Node* e);

// `target = value` for a place that can be assigned (`x`, `a.b`, `a[k]`), `!!a && (a.b = value)` for
// `a?.b`, and null for anything else (calls, literals, `this`, longer optional chains).
Node* ref_assignment_fallback(Arena& arena, Span span, const Node* target, Node* value);

// The statement for `ref={value}` on the native element `local`.
Node* dom_ref_statement(AstDomTransform& t, Span span, TreeText local, Node* value);

// The `ref` prop of a component: at most one property appended to `props.pending`, and possibly
// one statement appended to `setup` (for a call, evaluated once before the component is created).
void lower_component_ref(AstDomTransform& t, Span span, Node* value, PropsAssembly& props, NodeList& setup);

// The parameter of a component's `ref` method.
inline constexpr std::string_view kRefParameter = "r$";

}  // namespace jsxc::dom
