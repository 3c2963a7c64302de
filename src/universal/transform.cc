// The universal renderer's construction, statement processing, helper calls and prologue.
#include "universal/transform.h"

#include <utility>

#include "shared/class_field.h"
#include "shared/utils.h"

namespace jsxc::universal {

using namespace syntax;

// The embedded DOM transform fails the call through this transform's slot; it resolves no
// built-ins (this transform does).
AstUniversalTransform::AstUniversalTransform(const config::RendererConfig& config, std::string_view source, Arena& arena)
    : JsxTraversal(arena, source, config.module_name, helper_table(config.embedded_dom.has_value()), local_table(), config.built_ins),
      static_marker_(config.static_marker),
      static_markers_(source, config.static_marker),
      this_search_(source) {
  if (!config.embedded_dom) return;
  dom_elements_ = config.embedded_dom->elements;
  dom_.emplace(config::embedded_dom_config(config), source, arena);
  dom_->services().share_error_slot(services());
}

// Only a declaration of one variable is lowered at statement level (a return, an export or a
// second declarator keeps the expression form). One pair of parentheses around the initializer is
// dropped whatever it holds: `const a = (<view/>);` is hoisted like `const a = <view/>;`.
bool AstUniversalTransform::lower_declaration(Node* statement, NodeList& setup) {
  auto* declaration = statement->as<VariableDeclaration>();
  if (!declaration || declaration->declarations.size() != 1) return false;
  auto* declarator = declaration->declarations[0]->as<VariableDeclarator>();
  if (!declarator->init) return false;
  if (auto* paren = declarator->init->as<ParenthesizedExpression>()) declarator->init = paren->expression;
  if (auto* fragment = declarator->init->as<JSXFragment>()) {
    store(declarator->init, lower_fragment(fragment));
    return true;
  }
  auto* element = declarator->init->as<JSXElement>();
  if (!element) return false;
  auto lowered = lower_element_with_setup(element);
  if (!lowered) {
    record_failure(std::move(lowered.error()), element->span());
    return true;
  }
  declarator->init = lowered->expression;
  setup = lowered->setup;
  return true;
}

// A `this` captured in a statement is declared right before it (and before the setup statements
// hoisted out of it); each list declares only what its own statements captured.
void AstUniversalTransform::process_statements(NodeList& statements) {
  const uint32_t depth = statement_depth_++;
  const shared::ThisCapture::SetAside outer = this_capture_.set_aside();
  const shared::ThisCapture::SetAside outer_dom = dom_ ? dom_->this_capture().set_aside() : shared::ThisCapture::SetAside{};
  if (dom_) dom_->this_capture().share_counter(this_capture_);  // both declare here: one numbering (set here, where `this` no longer moves)
  NodeList out;
  out.reserve(arena_, statements.size());
  for (uint32_t i = 0; i < statements.size(); ++i) {
    if (failed()) {
      out.push_back(arena_, statements[i]);
      continue;
    }
    NodeList setup;
    if (!lower_declaration(statements[i], setup)) visit(statements[i]);
    Node* statement = statements[i];
    // A component inside a DOM-handed element may capture `this`; the embedded transform never
    // processes statements, so its declaration is placed here, as the DOM renderer places its own:
    // before the statement, in the nearest list.
    if (dom_) {
      if (Node* capture = dom_->this_capture().take_this_capture_statement(arena_, statement->span())) {
        out.push_back(arena_, capture);
        dom_->this_capture().clear_this_capture_context();
      }
    }
    if (Node* capture = this_capture_.take_this_capture_statement(arena_, statement->span())) {
      out.push_back(arena_, capture);
      this_capture_.clear_this_capture_context();
    }
    for (Node* stmt : setup) out.push_back(arena_, stmt);
    out.push_back(arena_, statement);
  }
  statements = out;
  statement_depth_ = depth;
  this_capture_.restore(outer);
  if (dom_) dom_->this_capture().restore(outer_dom);
}

Node* AstUniversalTransform::lower_class_field_value(Span span, Node* value) {
  return shared::lower_class_field_value_with_capture(*this, this_capture_, arena_, span, value);
}

// The embedded DOM transform inserts its imports, templates and trailing `delegateEvents` call
// first; this renderer's imports then go before all of it.
void AstUniversalTransform::prepend_helpers(NodeList& body) {
  if (dom_) dom_->prepend_helpers(body);
  services().prepend(services().imports(), body);
}

Node* AstUniversalTransform::call_helper(Span span, Helper helper, NodeList arguments) {
  return shared::call_identifier(arena_, span, services().helper_local(helper), arguments);
}

Node* AstUniversalTransform::call_identifier(Span span, shared::TreeText local, NodeList arguments) {
  return shared::call_identifier(arena_, span, suffixed_local(local, dynamic()), arguments);
}

Node* AstUniversalTransform::setup_iife(Span span, const LoweredElement& lowered) {
  if (lowered.setup.empty()) return lowered.expression;
  return shared::immediately_invoked_arrow(arena_, span, lowered.setup, lowered.expression);
}

}  // namespace jsxc::universal
