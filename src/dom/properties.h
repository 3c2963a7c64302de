// Attributes that a native element receives as DOM properties: `prop:x` (assigned once), the child
// properties `children`, `textContent`, `innerHTML` and `innerText`, and the attributes whose value
// lives in element state (`<input value={v}>` sets `_el$.value`).
#pragma once

#include <string_view>

#include "dom/attrs.h"

namespace jsxc::dom {

// `element.property`
Node* child_property_assignment_target(Arena& arena, Span span, TreeText local, TreeText property);
// `element.property = value;`
Node* static_child_property_statement(Arena& arena, Span span, TreeText local, TreeText property, Node* value);
// `element.property = value;` in the effect form (`_el$.property = _v$;`) when `effectWrapper` is on.
Node* dynamic_property_statement(AstDomTransform& t, Span span, TreeText local, TreeText property, Node* value);

// `prop:x`: `_el$.x = value;` once, never in an effect; no value assigns `true`.
Expected<Node*> one_time_property_statement(AstDomTransform& t, const syntax::JSXAttribute* attribute, TreeText local);
// `textContent={...}` and its siblings: known values are assigned as text once, others reactively.
Expected<Node*> child_property_statement(AstDomTransform& t, const syntax::JSXAttribute* attribute, TreeText local);


}  // namespace jsxc::dom
