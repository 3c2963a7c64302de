// The "ssr" renderer's statement processing, class fields, `this` capture and prologue.
#include "ssr/transform.h"

#include "shared/ast.h"
#include "shared/class_field.h"
#include "shared/component_callee.h"

namespace jsxc::ssr {

using namespace syntax;

AstSsrTransform::AstSsrTransform(const config::RendererConfig& config, std::string_view source, Arena& arena)
    : JsxTraversal(arena, source, config.module_name, helper_table(), {}, config.built_ins),
      static_marker_(config.static_marker),
      static_markers_(source, config.static_marker),
      this_search_(source),
      hydratable_(config.flags.hydratable) {}

// Every statement is walked as a whole (there is no statement-level form: an element is one call
// wherever it stands); a `this` captured while walking it is declared right before it, at any depth.
// A name that the enclosing statement captured before the walk reached this list stays pending for
// that statement: `if (<C a={this.a}/>) { g(); }` declares `_self$` before the `if`, and a prop
// `render={function () { return <i>{this.x}</i>; }}`, whose `this` the prop's rewrite already made
// `_self$`, gets no declaration of its own (inside the function `this` is another object).
void AstSsrTransform::process_statements(NodeList& statements) {
  const shared::ThisCapture::SetAside outer = this_capture_.set_aside();
  NodeList out;
  out.reserve(arena_, statements.size());
  for (uint32_t i = 0; i < statements.size(); ++i) {
    if (!failed()) visit(statements[i]);
    Node* statement = statements[i];
    if (Node* capture = take_this_capture_statement(statement->span())) out.push_back(arena_, capture);
    out.push_back(arena_, statement);
  }
  statements = out;
  this_capture_.restore(outer);
}

// `render = () => <div/>` gets a block body (with the capture declaration, when one is needed);
// any other value that captured `this` is wrapped: `(() => { const _self$ = this; return v; })()`.
Node* AstSsrTransform::lower_class_field_value(Span span, Node* value) {
  return shared::lower_class_field_value_with_capture(*this, this_capture_, arena_, span, value);
}

// One name stays pending until its declaration is taken after the statement (or class field) that
// captured it; the next capture then makes a new name.
Identifier* AstSsrTransform::capture_this_expression(Span span) { return this_capture_.capture_this_expression(arena_, span); }

VariableDeclaration* AstSsrTransform::take_this_capture_statement(Span span) {
  VariableDeclaration* declaration = this_capture_.take_this_capture_statement(arena_, span);
  if (declaration) this_capture_.clear_this_capture_context();
  return declaration;
}

void AstSsrTransform::prepend_helpers(NodeList& body) { services().prepend(services().imports(), body); }

Node* AstSsrTransform::call_identifier(Span span, shared::TreeText local, NodeList arguments) {
  return call_expression(arena_, span, shared::make_identifier(arena_, span, local), arguments);
}

Node* AstSsrTransform::call_helper(Span span, SsrHelper helper, NodeList arguments) {
  use(helper);
  return call_expression(arena_, span, shared::make_identifier(arena_, span, helper_local(helper)), arguments);
}

Node* AstSsrTransform::escape_expression(Span span, Node* value) {
  return call_helper(span, SsrHelper::Escape, shared::make_list(arena_, {value}));
}

Node* AstSsrTransform::escape_attribute_expression(Span span, Node* value) {
  return call_helper(span, SsrHelper::Escape, shared::make_list(arena_, {value, shared::make_boolean_literal(arena_, span, true)}));
}

Node* AstSsrTransform::hydration_key(Span span) { return call_helper(span, SsrHelper::SsrHydrationKey, {}); }

}  // namespace jsxc::ssr
