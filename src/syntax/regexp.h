// Early validation of regular expression literals.
//
// The pattern is kept as text in the tree; this checks it against the ECMAScript pattern grammar for
// the given flags (with the web-compatibility grammar when neither `u` nor `v` is set), and the flags
// themselves. Returns null when the literal is valid, or a short static message naming the problem.
#pragma once

#include <string_view>

namespace jsxc::syntax {

const char* validate_regexp(std::string_view pattern, std::string_view flags);

}  // namespace jsxc::syntax
