// The file-wide static bindings: names declared with compile-time values (folded into markup),
// names bound by `const` and imports, and names of function declarations.
//
// The lists only grow, in traversal order, across all depths: a value recorded inside one function
// is seen by identifiers of the same name later in the file. Reassignments are not tracked. Names
// are views into the source.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "shared/marks.h"
#include "shared/utils.h"
#include "syntax/ast/ast.h"

namespace jsxc::shared {

// An ordered list of unique names, with an open-addressing index over it: the index and the list
// grow by doubling, so a file's names cost a few allocations in all, not one per name.
class NameList {
 public:
  // The index's hash of a name: whole words of it mixed by multiplication (names are short).
  static size_t hash(std::string_view name);

  // Appends `name` unless it is already listed.
  void push_unique(std::string_view name) {
    if ((names_.size() + 1) * 2 > slots_.size()) grow();
    const size_t h = hash(name);
    size_t at = slot_of(name, h);
    if (slots_[at] != 0) return;
    names_.push_back(name);
    hashes_.push_back(h);
    slots_[at] = static_cast<uint32_t>(names_.size());
  }
  bool contains(std::string_view name) const {
    return !slots_.empty() && slots_[slot_of(name, hash(name))] != 0;
  }
  const std::vector<std::string_view>& names() const { return names_; }

 private:
  // The slot holding `name` (whose hash is `hash`), or the empty slot where it would go.
  size_t slot_of(std::string_view name, size_t hash) const {
    const size_t mask = slots_.size() - 1;
    size_t at = hash & mask;
    while (slots_[at] != 0 && names_[slots_[at] - 1] != name) at = (at + 1) & mask;
    return at;
  }
  // Doubles the index (a power of two, at most half full) and makes room in the list to match;
  // the names' hashes are kept, not computed again.
  void grow();

  std::vector<std::string_view> names_;
  std::vector<size_t> hashes_;   // of each name in `names_`
  std::vector<uint32_t> slots_;  // index into `names_` + 1; 0 is empty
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
// `declarations` indexes the parser's declaration offsets (syntax::ParseResult::declarations): a
// subtree that holds none declares nothing and is not entered. Without them every node is.
void collect_static_bindings_below(syntax::Node* node, StaticBindings& bindings, MarkIndex& declarations);

}  // namespace jsxc::shared
