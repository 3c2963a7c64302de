/*
 * Swaps a user's this for a generated local and builds the const that declares it. Taking the
 * declaration empties pending_ but keeps current_, so later captures reuse the declared name until
 * the context is cleared. The text search spares subtrees without this a walk.
 */
#include "shared/this.h"

#include <cstring>

#include "shared/utils.h"

namespace jsxc::shared {

syntax::Identifier* ThisCapture::capture_this_expression(Arena& arena, Span span) {
  if (!current_) {
    uint32_t& counter = counter_owner_ ? counter_owner_->counter_ : counter_;
    // A name still pending is taken up again even after the context was cleared, so one
    // declaration serves both.
    if (!pending_) pending_ = TreeText(arena, indexed_local("_self", ++counter));
    current_ = pending_;
  }
  return make_identifier(arena, span, *current_);
}

bool ThisSearch::may_hold_this(const syntax::Node* node) {
  if (node->flags & syntax::kFlagGenerated) return true;
  if (node->start >= this_free_.start && node->end <= this_free_.end) return false;
  // A span that does not fit the source cannot be searched, so the answer is the cautious one.
  if (node->end > source_.size() || node->start >= node->end) return true;
  // "this" found from its "h", rarer in code than "t".
  const char* const begin = source_.data() + node->start;
  const char* const end = source_.data() + node->end;
  // Starting at the second byte and stopping two short keeps h[-1] and h[2] inside the node.
  for (const char* from = begin + 1; from < end - 2;) {
    const char* h = static_cast<const char*>(std::memchr(from, 'h', static_cast<size_t>(end - 2 - from)));
    if (!h) break;
    if (h[-1] == 't' && h[1] == 'i' && h[2] == 's') return true;
    from = h + 1;
  }
  this_free_ = node->span();
  return false;
}

syntax::VariableDeclaration* ThisCapture::take_this_capture_statement(Arena& arena, Span span) {
  if (!pending_) return nullptr;
  TreeText name = *pending_;
  pending_.reset();
  auto* self = make_generated<syntax::ThisExpression>(arena, span);
  return variable_statement(arena, span, syntax::VarKind::Const, name, self);
}

}  // namespace jsxc::shared
