/*
 * Renders a native subtree as markup when nothing in it needs code, by recursing through the
 * elements and appending to one shared string. The first part that is not static answers false,
 * which ends the levels above it too, and they may leave half-written text behind. The outermost
 * call then cuts the string back to its starting length. Elements that turned out not to be static
 * are remembered in the transform, so a later attempt on them ends at once.
 */
#include "dom/static_template.h"

#include "dom/attrs.h"
#include "dom/children.h"
#include "shared/jsx_forms.h"
#include "shared/utils.h"

namespace jsxc::dom {

using namespace syntax;

namespace {

bool is_property_attribute(const Node* item) {
  auto* attribute = item->as<JSXAttribute>();
  auto* id = attribute ? attribute->name->as<JSXIdentifier>() : nullptr;
  // A spread or a namespaced attribute has a null `id` and answers false here; it is left to the
  // caller's later checks.
  return id && is_child_property_name(id->name);
}

// Declared ahead because this function and `append_static_element` call each other, one level of
// elements at a time.
Expected<bool> append_static_subtree(AstDomTransform& t, JSXElement* element, const CloseTagContext& context, std::string& out);

// Appends the subtree's markup; false as soon as something in it is not static (and then the
// element is remembered as dynamic).
Expected<bool> append_static_element(AstDomTransform& t, JSXElement* element, const CloseTagContext& context, std::string& out) {
  if (t.known_dynamic(element)) return false;
  auto appended = append_static_subtree(t, element, context, out);
  // As false travels up, each enclosing element is marked in turn. An error marks nothing.
  if (appended && !*appended) t.mark_dynamic(element);
  return appended;
}

Expected<bool> append_static_subtree(AstDomTransform& t, JSXElement* element, const CloseTagContext& context, std::string& out) {
  shared::normalize_jsx_element(t.arena(), element);
  auto* opening = element->openingElement->as<JSXOpeningElement>();
  if (is_component_name(opening->name)) return false;
  auto tag = shared::element_name(t.arena(), opening->name);
  if (!tag) return tag.error();
  out.append("<").append(*tag);
  for (const Node* attribute : opening->attributes) {
    // A known value does not help here: `textContent="x"` has to be assigned as a property, while
    // markup would only create an attribute of that name.
    if (is_property_attribute(attribute) || is_state_property(*tag, attribute)) return false;
    auto status = append_static_template_attribute(t, attribute, out);
    if (!status) return status.error();
    if (*status != AttributeStatus::Static) return false;
  }
  out += '>';
  const bool closes = should_close_tag(t, *tag, context);
  // Nested contexts point to `self`, and close lists may point to `link` below. Both live in this
  // frame, which stays until the nested calls have returned.
  const TemplateAncestor self{context.parent, *tag, context.ns};
  // The children of `noscript` are skipped without being looked at, so even a dynamic child there
  // does not make the element dynamic.
  if (*tag != "noscript") {
    const NodeList& children = element->children;
    CloseList link;
    const CloseList* close_list = child_close_context(t, *tag, context, link);
    const syntax::ArenaVec<bool> following = following_static_content(t.arena(), children);
    int64_t last_element = -1;
    for (uint32_t k = 0; k < children.size(); ++k)
      if (children[k]->is<JSXElement>()) last_element = k;
    // While `out` still has this length, no child has written anything. In `{null}text` the first
    // child is skipped, so the text still counts as the start of the content.
    const size_t content = out.size();  // where the element's content starts
    for (uint32_t k = 0; k < children.size(); ++k) {
      Node* child = children[k];
      if (auto* text = child->as<JSXText>()) {
        if (Status appended = append_template_text(t, &self, shared::jsx_text_value(text->raw, t.text_scratch()), child->span(),
                                                   out.size() == content, out);
            !appended)
          return appended.error();
      } else if (auto* container = child->as<JSXExpressionContainer>()) {
        if (renders_nothing(container->expression)) continue;
        auto known = shared::static_jsx_expression(container->expression, t.static_values());
        if (!known) return false;
        if (Status appended = append_template_text(t, &self, shared::static_value_text(*known), child->span(), out.size() == content, out);
            !appended)
          return appended.error();
      } else if (auto* nested = child->as<JSXElement>()) {
        if (is_component_name(nested->openingElement->as<JSXOpeningElement>()->name)) return false;
        auto nested_tag = shared::element_name(t.arena(), nested->openingElement->as<JSXOpeningElement>()->name);
        if (!nested_tag) return nested_tag.error();
        auto ns = check_template_element(t, &self, *nested_tag, nested);
        if (!ns) return ns.error();
        // For the children `<b/>` and `text`, `last_element` is 0 but `following[1]` reports the
        // text, so `last` is false for `<b/>`. When the last child is an element the index is
        // `children.size()`, so `following` must have one entry more than there are children.
        CloseTagContext nested_context{close_list, static_cast<int64_t>(k) == last_element && !following[k + 1], &self, *ns};
        auto appended = append_static_element(t, nested, nested_context, out);
        if (!appended || !*appended) return appended;
      } else {
        return false;  // fragments and spread children
      }
    }
  }
  if (closes) out.append("</").append(*tag).append(">");
  return true;
}

}  // namespace

Expected<bool> append_static_native_template(AstDomTransform& t, JSXElement* element, const CloseTagContext& context, std::string& out) {
  const size_t before = out.size();
  auto appended = append_static_element(t, element, context, out);
  // `out` may hold the parent's markup already, so only what was added since `before` is dropped,
  // on an error as well as on false.
  if (!appended || !*appended) out.resize(before);
  return appended;
}

}  // namespace jsxc::dom
