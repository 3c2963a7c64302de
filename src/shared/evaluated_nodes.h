// The nodes an expression evaluates where it stands: everything below it except the bodies of
// nested functions and classes (run later, or never) and types (erased). The dynamic-expression
// test and the `await` hoisting walk expressions this way.
//
// The walk keeps its own stack (no recursion, so any depth is fine); the stack lives in the
// caller's frame and reaches the heap only past a few dozen pending nodes.
#pragma once

#include <cstdint>
#include <vector>

#include "syntax/ast/ast.h"

namespace jsxc::shared {

class EvaluatedNodes {
 public:
  explicit EvaluatedNodes(const syntax::Node* root) { push(root); }

  // The next node to look at, or null when the walk is done. Nodes come in no particular order.
  const syntax::Node* next();
  // Queues the evaluated children of `node`: all of them for operators, literals and JSX; only the
  // heritage of a class; the key of a property only when it is computed; nothing of a function.
  void push_children(const syntax::Node* node);

 private:
  void push(const syntax::Node* node) {
    if (!node) return;
    if (size_ < kInline)
      inline_[size_++] = node;
    else
      overflow_.push_back(node);
  }
  void push(const syntax::NodeList& list) {
    for (const syntax::Node* node : list) push(node);
  }

  static constexpr uint32_t kInline = 48;
  const syntax::Node* inline_[kInline];
  uint32_t size_ = 0;
  std::vector<const syntax::Node*> overflow_;
};

}  // namespace jsxc::shared
