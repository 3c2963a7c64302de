// The children of one native element: text, static values and static elements join the template;
// expressions, components and spread children become `insert` calls; nested elements that need
// code get a variable that reaches their node in the clone.
//
// Node positions count the nodes the HTML parser makes of the markup, where adjacent text pieces
// are one text node: in `<div>a{"b"}<i/></div>` the `i` is child 1, not child 2.
#pragma once

#include <string>
#include <vector>

#include "dom/attrs.h"
#include "dom/markup.h"

namespace jsxc::dom {

Status lower_dom_children(AstDomTransform& t, syntax::JSXElement* element, const ElementParts& parts, const CloseTagContext& context,
                          std::string& markup, NodeList& statements);

// The whole markup of one native element lowered in place: "<tag", attributes, ">", children and the
// closing tag when `should_close_tag` wants it. Statements go to `statements`.
Status lower_native_element_markup(AstDomTransform& t, syntax::JSXElement* element, const ElementParts& parts,
                                   const CloseTagContext& context, std::string& markup, NodeList& statements);

// `result[k]` says whether children[k..] hold static content: non-empty text, a container with a
// literal value, or a native element (components, fragments and spread children do not count).
// One entry more than there are children; the last is false.
syntax::ArenaVec<bool> following_static_content(Arena& arena, const NodeList& children);

inline constexpr std::string_view kDynamicRunNonExpression = "Dynamic child run included a non-expression child";

}  // namespace jsxc::dom
