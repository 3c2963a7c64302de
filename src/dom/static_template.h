// Whole native subtrees known at compile time, rendered as finished markup: such a child joins its
// parent's template and needs no variable and no statement.
#pragma once

#include <optional>
#include <string>

#include "dom/markup.h"

namespace jsxc::dom {

// The element's markup, or no markup when any part of the subtree needs code (a component, a
// dynamic attribute or child, a spread, a fragment, a property attribute).
Expected<std::optional<std::string>> lower_static_native_template(AstDomTransform& t, syntax::JSXElement* element,
                                                                  const CloseTagContext& context);

}  // namespace jsxc::dom
