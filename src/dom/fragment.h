// Fragments in expression position in "dom" mode become plain values:
//   <></>                -> []
//   <>Hello</>           -> "Hello"
//   <>{count()}</>       -> _$memo(count)
//   <><A/>text{x.y}</>   -> [_$createComponent(A, {}), "text", _$memo(() => { return x.y; })]
// A nested fragment's children take its place (`<>a<>b</></>` is `["a", "b"]`); spread children are
// items as written (`<>{...items}</>` is `items`).
#pragma once

#include <string_view>

#include "shared/ast.h"
#include "shared/failure.h"

namespace jsxc::dom {

class AstDomTransform;
using shared::Expected;
using shared::Node;

Expected<Node*> lower_fragment(AstDomTransform& t, syntax::JSXFragment* fragment);



}  // namespace jsxc::dom
