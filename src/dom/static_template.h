// Whole native subtrees known at compile time, rendered as finished markup: such a child joins its
// parent's template and needs no variable and no statement.
#pragma once

#include <string>

#include "dom/markup.h"

namespace jsxc::dom {

// Appends the element's markup to `out` and says true, or leaves `out` as it was and says false
// when any part of the subtree needs code (a component, a dynamic attribute or child, a spread, a
// fragment, a property attribute).
Expected<bool> append_static_native_template(AstDomTransform& t, syntax::JSXElement* element, const CloseTagContext& context,
                                             std::string& out);

}  // namespace jsxc::dom
