// Component elements in "dom" mode: `<Comp a={x()} b="t">c</Comp>` becomes
//   _$createComponent(Comp, { get a() { return x(); }, b: "t", children: "c" })
// plus the setup statements that must run before the call (from a `ref` whose value is a call).
//
// Also the preparation of every expression handed to a component (a prop value, a child, a
// fragment item): `this` becomes the captured `this` (shared/this.h), JSX inside is lowered,
// conditionals get their memoised tests.
#pragma once

#include "shared/ast.h"
#include "shared/failure.h"

namespace jsxc::dom {

class AstDomTransform;
struct ElementLowering;
using shared::Node;

// The expression in `slot` (never a JSXEmptyExpression) prepared for a component: `this` replaced,
// JSX lowered (a failure lands in the transform's error slot), conditionals rewritten. The slot's
// tree is changed in place, not copied: it is the element's own, which is lowered once and not
// read again, so the caller reads what it needs of the expression as written before.
Node* transform_component_expression(AstDomTransform& t, Node*& slot);

// The `_$createComponent(...)` call of a component element and its setup statements.
shared::Expected<ElementLowering> lower_component_with_setup(AstDomTransform& t, syntax::JSXElement* element);

}  // namespace jsxc::dom
