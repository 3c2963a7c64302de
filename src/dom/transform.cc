// The DOM renderer's statement processing, class fields, fragments and prologue.
#include "dom/transform.h"

#include <cstring>

#include "dom/condition.h"
#include "dom/fragment.h"
#include "shared/class_field.h"
#include "shared/utils.h"

namespace jsxc::dom {

using namespace syntax;

namespace {

bool is_jsx(const Node* node) { return node && (node->is<JSXElement>() || node->is<JSXFragment>()); }

}  // namespace

AstDomTransform::AstDomTransform(const config::RendererConfig& config, std::string_view source, Arena& arena)
    : JsxTraversal(arena, source, config.module_name, helper_table(), local_table(), config.built_ins),
      config_(config),
      static_markers_(source, config_.static_marker),
      this_search_(source) {
  unwalked_.reserve(arena_, 16);  // a small file's skipped subtrees, without growing from empty
  bindings_.static_values.set_pending([](void* self) { static_cast<AstDomTransform*>(self)->bindings(); }, this);
}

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
  const shared::ThisCapture::SetAside outer = this_capture_.set_aside();
  // The list is copied only from the first statement that gets others before it.
  NodeList out;
  bool copied = false;
  for (uint32_t i = 0; i < statements.size(); ++i) {
    Node* statement = statements[i];
    if (failed()) {
      if (copied) out.push_back(arena_, statement);
      continue;
    }
    NodeList setup;
    // A statement the parser marked nothing in is no candidate either (its JSX and the parentheses
    // lower_statement drops are marked).
    if (left_alone(statement)) {
      if (!shared::is_walk_leaf(statement)) skip_unmarked(statement);
    } else if (!lower_statement(statement, setup)) {
      visit(statements[i]);
    }
    statement = statements[i];
    if (!unwalked_.empty() && unwalked_.back().node == statement)
      unwalked_.back().what |= kStatement;
    else
      unwalked_.push_back(arena_, {statement, kStatement});
    // A capture made in the statement is declared right before it (and before its setup, which
    // may already use the name), in this list: the nearest one, so in the function whose `this`
    // it is. A nested list declares only what its own statements captured.
    Node* capture = this_capture_.pending() ? this_capture_.take_this_capture_statement(arena_, statement->span()) : nullptr;
    if (!copied && (capture || !setup.empty())) {
      out.reserve(arena_, statements.size() + setup.size() + 1);
      for (uint32_t k = 0; k < i; ++k) out.push_back(arena_, statements[k]);
      copied = true;
    }
    if (capture) {
      out.push_back(arena_, capture);
      this_capture_.clear_this_capture_context();
    }
    if (!copied) continue;
    for (Node* stmt : setup) out.push_back(arena_, stmt);
    out.push_back(arena_, statement);
  }
  if (copied) statements = out;
  statement_depth_ = depth;
  this_capture_.restore(outer);
}

const shared::StaticBindings& AstDomTransform::bindings() {
  // A declaration's value may read what the ones before it declared: those are recorded by then,
  // and the lookup it makes does not come back here.
  if (recording_ || unwalked_.empty()) return bindings_;
  recording_ = true;
  for (const Unwalked& u : unwalked_) {
    if (u.what & kBelow) shared::collect_static_bindings_below(u.node, bindings_, declarations_);
    if (u.what & kStatement) shared::collect_static_bindings(u.node, bindings_);
  }
  unwalked_.clear();
  recording_ = false;
  return bindings_;
}

// A field's value declares its own capture, inside the value, where `this` is the instance; what
// enclosing statements captured is set aside meanwhile.
Node* AstDomTransform::lower_class_field_value(Span span, Node* value) {
  const shared::ThisCapture::SetAside outer = this_capture_.set_aside();
  Node* lowered = lower_class_field_element(span, value);
  if (!lowered) {
    auto* arrow = value->as<ArrowFunctionExpression>();
    if (arrow && arrow->expression) {  // `() => f(<C x={this.x}/>)` keeps its concise body unless it captured
      visit_expression(arrow->body);
      if (Node* capture = this_capture_.take_this_capture_statement(arena_, span)) {
        this_capture_.clear_this_capture_context();
        Span at = arrow->body->span();
        arrow->body = shared::make_block(arena_, at, shared::make_list(arena_, {capture, shared::make_return_statement(arena_, at, arrow->body)}));
        arrow->expression = false;
      }
      lowered = value;
    } else {
      lowered = shared::lower_class_field_value_with_capture(*this, this_capture_, arena_, span, value);
    }
  }
  this_capture_.restore(outer);
  return lowered;
}

// A field whose value is an element, or an arrow returning one, in statement form: the element's
// setup (and the capture) go into the arrow's body or an immediately invoked arrow. Null for any
// other value.
Node* AstDomTransform::lower_class_field_element(Span span, Node* value) {
  if (auto* arrow = value->as<ArrowFunctionExpression>()) {
    auto* element = arrow->body->as<JSXElement>();
    if (!element) return nullptr;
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
  return nullptr;
}

namespace {

size_t pointer_slot(const void* p, uint32_t capacity) {
  return static_cast<size_t>((reinterpret_cast<uintptr_t>(p) >> 4) * 0x9E3779B97F4A7C15ull >> 32) & (capacity - 1);
}

}  // namespace

bool AstDomTransform::known_dynamic(const JSXElement* element) const {
  if (dynamic_count_ == 0) return false;
  for (size_t at = pointer_slot(element, dynamic_capacity_);; at = (at + 1) & (dynamic_capacity_ - 1)) {
    if (dynamic_slots_[at] == element) return true;
    if (!dynamic_slots_[at]) return false;
  }
}

void AstDomTransform::mark_dynamic(const JSXElement* element) {
  if ((dynamic_count_ + 1) * 2 > dynamic_capacity_) {
    const uint32_t capacity = dynamic_capacity_ ? dynamic_capacity_ * 2 : 32;
    auto** slots = arena_.make_array<const JSXElement*>(capacity);  // null
    for (uint32_t i = 0; i < dynamic_capacity_; ++i) {
      if (!dynamic_slots_[i]) continue;
      size_t at = pointer_slot(dynamic_slots_[i], capacity);
      while (slots[at]) at = (at + 1) & (capacity - 1);
      slots[at] = dynamic_slots_[i];
    }
    dynamic_slots_ = slots;
    dynamic_capacity_ = capacity;
  }
  size_t at = pointer_slot(element, dynamic_capacity_);
  for (; dynamic_slots_[at]; at = (at + 1) & (dynamic_capacity_ - 1))
    if (dynamic_slots_[at] == element) return;
  dynamic_slots_[at] = element;
  ++dynamic_count_;
}

Expected<Node*> AstDomTransform::lower_fragment(JSXFragment* fragment) { return dom::lower_fragment(*this, fragment); }

void AstDomTransform::prepend_helpers(NodeList& body) { dom::prepend_helpers(services(), templates_, body); }

}  // namespace jsxc::dom
