// Native elements with spread attributes: the spread may set any attribute, so nothing is decided at
// compile time. Every attribute, in order, becomes an entry of one props value, and the element gets
// one `spread` call and no attributes in its markup:
//   <div id="a" {...p} title={t()}/>
//   -> _$spread(_el$, _$mergeProps({ id: "a" }, p, { get title() { return t(); } }), false);
// `class`, `style`, `ref`, event and child-property names are ordinary keys here.
#pragma once

#include <string_view>

#include "dom/attrs.h"

namespace jsxc::dom {

// Whether the entry `key` with this container's value must be a getter: not when the container's
// source text holds the static marker; otherwise for arrays, calls, objects and member accesses, and
// for the keys "class", "className" and "style".
bool spread_attribute_requires_getter(AstDomTransform& t, std::string_view key, const syntax::JSXExpressionContainer* container);

// The `_$spread(element, props, hasChildren);` statement for all of an element's attributes.
Expected<Node*> spread_statement(AstDomTransform& t, const NodeList& attributes, const ElementParts& element);


}  // namespace jsxc::dom
