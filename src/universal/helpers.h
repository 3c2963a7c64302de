// The runtime helpers of the "universal" and "dynamic" modes, their local names, and the imports
// that `prepend_helpers` puts at the top of the program.
//
// Generated code calls a helper through a local: "_$" + its name (`_$createElement`). In "dynamic"
// mode the universal side's locals carry the suffix "2" (`_$createElement2`, `_$insert2`) so that
// they cannot clash with the embedded DOM renderer's locals, which keep the plain form (`_$insert`
// of the DOM runtime next to `_$insert2` of the custom renderer). The imported names never change.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shared/ast.h"

namespace jsxc::universal {

using shared::Arena;
using shared::Node;
using shared::NodeList;
using shared::Span;

enum class Helper : uint8_t {
  CreateElement,
  CreateComponent,
  MergeProps,
  Spread,
  CreateTextNode,
  Insert,
  InsertNode,
  SetProp,
  Use,
  Effect,
};
inline constexpr size_t kHelperCount = 10;

// "createElement".
shared::TreeText helper_name(Helper helper);
// "_$createElement", or "_$createElement2" with the dynamic suffix.
shared::TreeText helper_local(Helper helper, bool dynamic);
// A local name of a helper given as "_$" + name (as the shared props builder names `mergeProps`),
// with the suffix when `dynamic`. Static texts only: "_$mergeProps" -> "_$mergeProps2".
shared::TreeText suffixed_local(shared::TreeText local, bool dynamic);

struct HelperFlags {
  std::array<bool, kHelperCount> used{};

  void use(Helper helper) { used[static_cast<size_t>(helper)] = true; }
  bool is_used(Helper helper) const { return used[static_cast<size_t>(helper)]; }
};

// The imports of one file, in their fixed order: createTextNode, createComponent, mergeProps,
// spread, insert, insertNode, setProp, createElement, use, effect, then the used built-ins in order of first use
// (imported as "_$" + name, never suffixed). One declaration per name.
NodeList helper_imports(Arena& arena, const HelperFlags& flags, const std::vector<std::string>& built_ins,
                        std::string_view module_name, bool dynamic);

// Puts `imports` before every statement of `body` (nothing happens when there are none).
void prepend_statements(Arena& arena, const NodeList& imports, NodeList& body);

}  // namespace jsxc::universal
