#include "shared/this.h"

#include "shared/utils.h"

namespace jsxc::shared {

syntax::Identifier* ThisCapture::capture_this_expression(Arena& arena, Span span) {
  if (!current_) {
    uint32_t& counter = counter_owner_ ? counter_owner_->counter_ : counter_;
    if (!pending_) pending_ = TreeText(arena, indexed_local("_self", ++counter));
    current_ = pending_;
  }
  return make_identifier(arena, span, *current_);
}

syntax::VariableDeclaration* ThisCapture::take_this_capture_statement(Arena& arena, Span span) {
  if (!pending_) return nullptr;
  TreeText name = *pending_;
  pending_.reset();
  auto* self = make_generated<syntax::ThisExpression>(arena, span);
  return variable_statement(arena, span, syntax::VarKind::Const, name, self);
}

}  // namespace jsxc::shared
