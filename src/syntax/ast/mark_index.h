// Which subtrees hold one of a list of source offsets (marks), for passes that act only on the
// constructs the parser marked and may leave every other subtree as it is.
//
// Children lie inside their parent's span, so a node from the source whose span holds no mark has
// none of them below it. Nodes the compiler made are always descended into (their spans say
// nothing about what they hold), and so is a binding whose decorators stand before its own span
// (`m(@d(<a/>) x)`).
//
// The passes walk the tree mostly in source order, so the lookup keeps a cursor: the first mark at
// or after the last node's start, moved a few steps forward or else by a binary search.
#pragma once

#include <algorithm>
#include <cstdint>

#include "syntax/ast/ast.h"

namespace jsxc::syntax {

class MarkIndex {
 public:
  // No marks known: nothing may be left alone.
  MarkIndex() = default;
  explicit MarkIndex(const ArenaVec<uint32_t>& marks) : marks_(marks.begin()), count_(marks.size()), known_(true) {}

  // True when nothing at or below `node` needs the pass.
  bool unmarked(const Node* node) {
    if (!known_ || (node->flags & kFlagGenerated)) return false;
    return no_mark_in(node) && !decorated_binding(node);
  }

 private:
  // No mark in the node's span (the cursor moves to the first mark at or after its start).
  bool no_mark_in(const Node* node) {
    const uint32_t start = node->start;
    if (cursor_ > 0 && marks_[cursor_ - 1] >= start) cursor_ = static_cast<uint32_t>(std::lower_bound(marks_, marks_ + cursor_, start) - marks_);
    for (int steps = 0; cursor_ < count_ && marks_[cursor_] < start; ++cursor_) {
      if (++steps == 8) {  // a long way ahead: search the rest
        cursor_ = static_cast<uint32_t>(std::lower_bound(marks_ + cursor_, marks_ + count_, start) - marks_);
        break;
      }
    }
    return cursor_ == count_ || marks_[cursor_] >= node->end;
  }

  static bool decorated_binding(const Node* node) {
    switch (node->kind) {
      case NodeKind::Identifier:
        return !static_cast<const Identifier*>(node)->decorators.empty();
      case NodeKind::ArrayPattern:
        return !static_cast<const ArrayPattern*>(node)->decorators.empty();
      case NodeKind::ObjectPattern:
        return !static_cast<const ObjectPattern*>(node)->decorators.empty();
      case NodeKind::AssignmentPattern:
        return !static_cast<const AssignmentPattern*>(node)->decorators.empty();
      case NodeKind::RestElement:
        return !static_cast<const RestElement*>(node)->decorators.empty();
      default:
        return false;
    }
  }

  const uint32_t* marks_ = nullptr;
  uint32_t count_ = 0;
  uint32_t cursor_ = 0;
  bool known_ = false;
};

}  // namespace jsxc::syntax
