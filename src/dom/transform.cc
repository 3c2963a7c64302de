// The DOM renderer's statement processing, class fields, fragments and prologue.
#include "dom/transform.h"

#include "dom/condition.h"
#include "shared/fragment.h"
#include "shared/utils.h"

namespace jsxc::dom {

using namespace syntax;

namespace {

bool is_jsx(const Node* node) { return node && (node->is<JSXElement>() || node->is<JSXFragment>()); }

}  // namespace

AstDomTransform::AstDomTransform(config::DomTransformConfig config, std::string_view module_name, std::string_view source, Arena& arena)
    : config_(std::move(config)), module_name_(module_name), source_(source), arena_(arena) {}

// The slot of a candidate for statement-level lowering: the initializer of a one-declarator
// declaration, or the argument of a return (whose outer parentheses are dropped in any case).
static Node** statement_jsx_slot(Node* statement) {
  if (auto* decl = statement->as<VariableDeclaration>()) {
    if (decl->declarations.size() != 1) return nullptr;
    auto* declarator = decl->declarations[0]->as<VariableDeclarator>();
    return is_jsx(declarator->init) ? &declarator->init : nullptr;
  }
  if (auto* ret = statement->as<ReturnStatement>()) {
    if (auto* paren = ret->argument ? ret->argument->as<ParenthesizedExpression>() : nullptr) ret->argument = paren->expression;
    return is_jsx(ret->argument) ? &ret->argument : nullptr;
  }
  return nullptr;
}

bool AstDomTransform::lower_statement(Node* statement, NodeList& setup) {
  Node** slot = statement_jsx_slot(statement);
  if (!slot) return false;
  if (auto* fragment = (*slot)->as<JSXFragment>()) {
    store(*slot, lower_fragment(fragment));
    return true;
  }
  auto lowered = lower_element_with_setup((*slot)->as<JSXElement>());
  if (!lowered) {
    record_failure(std::move(lowered.error()), (*slot)->span());
    return true;
  }
  *slot = lowered->expression;
  setup = lowered->setup;
  return true;
}

void AstDomTransform::process_statements(NodeList& statements) {
  const uint32_t depth = statement_depth_++;
  NodeList out;
  out.reserve(arena_, statements.size());
  for (uint32_t i = 0; i < statements.size(); ++i) {
    Node* statement = statements[i];
    if (failed()) {
      out.push_back(arena_, statement);
      continue;
    }
    NodeList setup;
    if (!lower_statement(statement, setup)) visit(statements[i]);
    statement = statements[i];
    shared::collect_static_bindings(statement, bindings_);
    // A capture made anywhere below is declared before the statement of the nearest list at depth
    // 0 or 1 that holds it (before its setup, which may already use the name).
    if (depth <= 1) {
      if (Node* capture = this_capture_.take_this_capture_statement(arena_, statement->span())) {
        out.push_back(arena_, capture);
        this_capture_.clear_this_capture_context();
      }
    }
    for (Node* stmt : setup) out.push_back(arena_, stmt);
    out.push_back(arena_, statement);
  }
  statements = out;
  statement_depth_ = depth;
}

Node* AstDomTransform::lower_class_field_value(Span span, Node* value) {
  if (auto* arrow = value->as<ArrowFunctionExpression>()) {
    auto* element = arrow->body->as<JSXElement>();
    if (!element) {
      visit_expression(value);
      return value;
    }
    auto lowered = lower_element_with_setup(element);
    if (!lowered) {
      record_failure(std::move(lowered.error()), element->span());
      return value;
    }
    NodeList body;
    if (Node* capture = this_capture_.take_this_capture_statement(arena_, span)) {
      body.push_back(arena_, capture);
      this_capture_.clear_this_capture_context();
    }
    for (Node* stmt : lowered->setup) body.push_back(arena_, stmt);
    body.push_back(arena_, shared::make_return_statement(arena_, element->span(), lowered->expression));
    arrow->body = shared::make_block(arena_, arrow->body->span(), body);
    arrow->expression = false;
    return value;
  }
  if (auto* element = value->as<JSXElement>()) {
    auto lowered = lower_element_with_setup(element);
    if (!lowered) {
      record_failure(std::move(lowered.error()), element->span());
      return value;
    }
    NodeList setup;
    if (Node* capture = this_capture_.take_this_capture_statement(arena_, span)) {
      setup.push_back(arena_, capture);
      this_capture_.clear_this_capture_context();
    }
    for (Node* stmt : lowered->setup) setup.push_back(arena_, stmt);
    if (setup.empty()) return lowered->expression;
    return immediately_invoked_arrow(arena_, element->span(), setup, lowered->expression);
  }
  if (auto* fragment = value->as<JSXFragment>()) {
    auto lowered = lower_fragment(fragment);
    if (!lowered) {
      record_failure(std::move(lowered.error()), fragment->span());
      return value;
    }
    return *lowered;
  }
  visit_expression(value);
  return value;
}

Expected<Node*> AstDomTransform::lower_fragment(JSXFragment* fragment) { return shared::lower_fragment(*this, fragment); }

void AstDomTransform::prepend_helpers(NodeList& body) { dom::prepend_helpers(arena_, templates_, module_name_, body); }

}  // namespace jsxc::dom
