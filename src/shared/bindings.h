// The file-wide static bindings: names declared with compile-time values (folded into markup),
// names bound by `const` and imports, and names of function declarations.
//
// The lists only grow, in traversal order, across all depths: a value recorded inside one function
// is seen by identifiers of the same name later in the file. Reassignments are not tracked. Names
// are views into the source.
#pragma once

#include <string_view>
#include <unordered_set>
#include <vector>

#include "shared/utils.h"
#include "syntax/ast/ast.h"

namespace jsxc::shared {

// An ordered list of unique names.
class NameList {
 public:
  // Appends `name` unless it is already listed.
  void push_unique(std::string_view name) {
    if (seen_.insert(name).second) names_.push_back(name);
  }
  bool contains(std::string_view name) const { return seen_.count(name) != 0; }
  const std::vector<std::string_view>& names() const { return names_; }

 private:
  std::vector<std::string_view> names_;
  std::unordered_set<std::string_view> seen_;
};

struct StaticBindings {
  StaticValueTable static_values;
  NameList constant_names;
  NameList function_names;
};

// Appends every name that a binding pattern binds: `a`, `{a, b: [c, , d], ...e}`, `x = 1`.
void collect_binding_names(const syntax::Node* pattern, NameList& names);

// Records what one processed statement declares.
void collect_static_bindings(const syntax::Node* statement, StaticBindings& bindings);

// Records what the statements of every statement list below `node` declare, in the order the
// lowering would have (each statement after the lists inside it): for a subtree it does not walk.
void collect_static_bindings_below(syntax::Node* node, StaticBindings& bindings);

}  // namespace jsxc::shared
