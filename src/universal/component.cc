// Components of the universal renderer, and native elements with spread attributes (both build a
// props object through the shared props assembly).
#include "universal/transform.h"

namespace jsxc::universal {

using namespace syntax;

namespace {

inline constexpr std::string_view kThisCallees = "Universal this-component callees are not implemented in the AST-native milestone yet";
inline constexpr std::string_view kComponentsPending = "Universal components are not implemented in the AST-native milestone yet";
inline constexpr std::string_view kSpreadsPending = "Universal spread attributes are not implemented in the AST-native milestone yet";

}  // namespace

Expected<Node*> AstUniversalTransform::lower_this_callee(Span) { return shared::fail(kThisCallees); }

Expected<LoweredElement> AstUniversalTransform::lower_component(JSXElement*) { return shared::fail(kComponentsPending); }

shared::Status AstUniversalTransform::lower_spread_attributes(const JSXElement*, std::string_view, NodeList&) {
  return shared::fail(kSpreadsPending);
}

}  // namespace jsxc::universal
