#include "dom/attrs.h"

#include "dom/markup.h"

namespace jsxc::dom {

using namespace syntax;

namespace {

std::string_view plain_name(const JSXAttribute* attribute) {
  auto* id = attribute->name->as<JSXIdentifier>();
  return id ? id->name : std::string_view();
}

// The attributes that reach the code path: namespaced ones, events, refs, class and style code,
// stateful properties and generic attribute calls.
Status lower_dynamic_attribute(AstDomTransform&, const JSXAttribute*, const ElementParts&, NodeList&) {
  return shared::fail(kDynamicAttributesPending);
}

}  // namespace

bool is_child_property_name(std::string_view name) {
  return name == "children" || name == "textContent" || name == "innerHTML" || name == "innerText";
}

Status lower_template_attributes(AstDomTransform& t, const NodeList& attributes, const ElementParts& element, std::string& markup,
                                 NodeList& statements) {
  for (const Node* item : attributes)
    if (item->is<JSXSpreadAttribute>()) return shared::fail(kSpreadAttributesPending);
  for (const Node* item : attributes) {
    const auto* attribute = item->as<JSXAttribute>();
    std::string_view name = plain_name(attribute);
    if (name == "style" && !t.flags().inline_styles) return shared::fail(kDynamicAttributesPending);
    if (auto* ns = attribute->name->as<JSXNamespacedName>(); ns && ns->namespace_->as<JSXIdentifier>()->name == "prop")
      return shared::fail(kPropertyAttributesPending);
    if (is_child_property_name(name)) return shared::fail(kPropertyAttributesPending);
    // Class arrays and partly dynamic style objects get their own folding; a style object whose
    // entries are all static is written by the markup rule below.
    auto status = append_static_template_attribute(t, attribute, markup);
    if (!status) return status.error();
    if (*status == AttributeStatus::Dynamic) {
      if (Status lowered = lower_dynamic_attribute(t, attribute, element, statements); !lowered) return lowered;
    }
  }
  return shared::success();
}

}  // namespace jsxc::dom
