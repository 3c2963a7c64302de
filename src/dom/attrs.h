// The attributes of one native element: written into the markup when static, lowered to statements
// otherwise. Only the markup side exists so far; attributes that need code (dynamic values, events,
// class and style code, refs, spreads, properties) fail with the messages below until their
// lowerings land, each at its own dispatch point.
#pragma once

#include <string>
#include <string_view>

#include "dom/transform.h"

namespace jsxc::dom {

struct ElementParts {
  std::string_view tag;
  std::string_view local;  // the element's variable, for the statements that reach it
  bool has_children = false;
};

// `children`, `textContent`, `innerHTML` and `innerText`: set as properties, never written as markup.
bool is_child_property_name(std::string_view name);

Status lower_template_attributes(AstDomTransform& t, const NodeList& attributes, const ElementParts& element, std::string& markup,
                                 NodeList& statements);

inline constexpr std::string_view kSpreadAttributesPending = "Spread attributes are not implemented in the AST-native milestone yet";
inline constexpr std::string_view kDynamicAttributesPending = "Dynamic attributes are not implemented in the AST-native milestone yet";
inline constexpr std::string_view kPropertyAttributesPending =
    "Property attributes are not implemented in the AST-native milestone yet";

}  // namespace jsxc::dom
