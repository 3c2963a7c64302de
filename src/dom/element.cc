// Element lowering: routing to component lowering, the outermost element's template, its
// instantiation and the setup statements handed back to the caller.
#include "dom/children.h"
#include "dom/component.h"
#include "shared/component_callee.h"
#include "shared/jsx_forms.h"
#include "shared/utils.h"

namespace jsxc::dom {

using namespace syntax;

namespace {

// Spread attributes and namespaced names are passed over. Only the name counts: `is={x}` and
// `is="x"` both return true.
bool has_is_attribute(const JSXOpeningElement* opening) {
  for (const Node* item : opening->attributes) {
    auto* attribute = item->as<JSXAttribute>();
    auto* id = attribute ? attribute->name->as<JSXIdentifier>() : nullptr;
    if (id && id->name == "is") return true;
  }
  return false;
}

}  // namespace

// The returned setup statements must run before the returned expression is read. An empty setup
// means that the expression stands on its own.
Expected<ElementLowering> AstDomTransform::lower_element_with_setup(JSXElement* element) {
  // Has to come first: both the component and the native route below work on the normalised
  // children.
  shared::normalize_jsx_element(arena_, element);
  auto* opening = element->openingElement->as<JSXOpeningElement>();
  if (is_component_name(opening->name)) return lower_component_with_setup(*this, element);
  auto tag = shared::element_name(arena_, opening->name);
  if (!tag) return tag.error();
  auto ns = check_template_element(*this, nullptr, *tag, element);
  if (!ns) return ns.error();
  // The local name is drawn before any markup is built, ahead of names that lowering the contents
  // may draw. It is drawn even if the bare instance is returned below and the name goes unused.
  ElementParts parts{*tag, next_element_local(), !element->children.empty()};
  // An SVG or MathML element other than <svg>/<math> is parsed inside a wrapper, whose first child
  // it is; a hydrating runtime adopts the server's node instead, so hydratable output keeps it bare.
  std::string_view wrapper = config_.flags.hydratable ? std::string_view() : namespace_wrapper(*tag, *ns);
  MarkupBuffer buffer(*this);
  std::string& markup = buffer.markup;
  // The wrapper goes in front of the element's own markup, which makes the element the wrapper's
  // first child. The `firstChild` read below depends on that.
  markup.assign(wrapper);
  NodeList setup;
  // The outermost element ends its template: no close list yet, and it is "last".
  if (Status built = lower_native_element_markup(*this, element, parts, CloseTagContext{nullptr, true, nullptr, *ns}, markup, setup); !built)
    return built.error();

  const bool hyphenated = tag->view().find('-') != std::string_view::npos;
  const bool custom_element = hyphenated || has_is_attribute(opening);
  // `<my-el>` and `<button is="my-el">` count as custom elements. `<slot>` gets the owner
  // statement as well, but its template is not registered as custom.
  const bool needs_owner = config_.flags.context_to_custom_elements && (custom_element || *tag == "slot");
  use(Helper::Template);
  TreeText id(arena_, shared::template_id(templates_.register_template(arena_, markup, custom_element)));
  Span span = element->span();
  Node* instance = template_call(span, id);
  // Steps from the wrapper to the element itself. Hydratable output has an empty wrapper, so this
  // is skipped there.
  if (!wrapper.empty()) {
    auto* first = shared::make_generated<MemberExpression>(arena_, span);
    first->object = instance;
    first->property = shared::make_identifier(arena_, span, "firstChild");
    instance = first;
  }
  // A fully static element needs no variable: its value is the instantiation alone.
  if (setup.empty() && !needs_owner) return ElementLowering{instance, {}};
  NodeList statements;
  // Two more than the setup: the declaration, and the owner statement when there is one.
  statements.reserve(arena_, setup.size() + 2);
  // The declaration leads because the statements after it refer to the element by this name.
  statements.push_back(arena_, shared::variable_statement(arena_, span, VarKind::Var, parts.local, instance));
  for (Node* stmt : setup) statements.push_back(arena_, stmt);
  if (needs_owner) statements.push_back(arena_, custom_element_context_statement(span, parts.local));
  return ElementLowering{shared::make_identifier(arena_, span, parts.local), statements};
}

// For places that can hold only one expression. Setup statements, if there are any, are wrapped
// with the value in an arrow that is invoked on the spot.
Expected<Node*> AstDomTransform::lower_element(JSXElement* element) {
  auto lowered = lower_element_with_setup(element);
  if (!lowered) return lowered.error();
  if (lowered->setup.empty()) return lowered->expression;
  return static_cast<Node*>(immediately_invoked_arrow(arena_, element->span(), lowered->setup, lowered->expression));
}

// Hydratable output passes the template function to the helper uncalled. Otherwise the template
// function is called directly.
Node* AstDomTransform::template_call(Span span, TreeText template_id) {
  if (config_.flags.hydratable) {
    use(Helper::GetNextElement);
    return dom::call_identifier(arena_, span, helper_local(Helper::GetNextElement),
                           shared::make_list(arena_, {shared::make_identifier(arena_, span, template_id)}));
  }
  return dom::call_identifier(arena_, span, template_id, {});
}

// Builds `local._$owner = getOwner()`, with the helper under its local name. It belongs after the
// declaration of `local`.
Node* AstDomTransform::custom_element_context_statement(Span span, TreeText local) {
  use(Helper::GetOwner);
  auto* assign = shared::make_generated<AssignmentExpression>(arena_, span);
  assign->left = static_member_expression(arena_, span, local, "_$owner");
  assign->operator_ = Op::Assign;
  assign->right = dom::call_identifier(arena_, span, helper_local(Helper::GetOwner), {});
  return shared::make_expression_statement(arena_, span, assign);
}

// Returns a copy, so a caller can rewrite the result while the container's own tree stays as
// parsed.
Node* AstDomTransform::jsx_expression_to_expression(const JSXExpressionContainer* container) {
  return clone_tree(arena_, container->expression);
}

Node* AstDomTransform::call_identifier(Span span, TreeText local, NodeList arguments) {
  return dom::call_identifier(arena_, span, local, arguments);
}

}  // namespace jsxc::dom
