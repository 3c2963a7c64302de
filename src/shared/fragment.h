// Fragments in expression position in "dom" mode become plain values:
//   <></>                -> []
//   <>Hello</>           -> "Hello"
//   <>{count()}</>       -> _$memo(count)
//   <><A/>text{x.y}</>   -> [_$createComponent(A, {}), "text", _$memo(() => { return x.y; })]
// A nested fragment is one item (`<><></></>` is `[]`, not `[[]]`).
#pragma once

#include <string_view>

#include "shared/ast.h"
#include "shared/failure.h"

namespace jsxc::dom {
class AstDomTransform;
}

namespace jsxc::shared {

Expected<Node*> lower_fragment(dom::AstDomTransform& t, syntax::JSXFragment* fragment);

inline constexpr std::string_view kFragmentSpreadChildren = "Fragment spread children are not implemented in the AST-native milestone yet";

}  // namespace jsxc::shared
