// Named character references of JSX text and attribute strings ("&amp;", "&nbsp;", ...).
#pragma once

#include <string_view>

namespace jsxc::syntax {

// The UTF-8 text of the entity `name` (without "&" and ";"), or a null view when it is unknown.
std::string_view find_jsx_entity(std::string_view name);

}  // namespace jsxc::syntax
