// The runtime helpers of the "universal" and "dynamic" modes and their local names, as tables for
// the lowering services (shared/lowering.h), which flag and import them.
//
// Generated code calls a helper through a local: "_$" + its name (`_$createElement`). In "dynamic"
// mode the universal side's locals carry the suffix "2" (`_$createElement2`, `_$insert2`) so that
// they cannot clash with the embedded DOM renderer's locals, which keep the plain form (`_$insert`
// of the DOM runtime next to `_$insert2` of the custom renderer). The imported names never change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shared/ast.h"
#include "shared/lowering.h"
#include "shared/tree_text.h"

namespace jsxc::universal {

using shared::Arena;
using shared::Node;
using shared::NodeList;
using shared::Span;

// In import order: createTextNode, createComponent, mergeProps, spread, insert, insertNode,
// setProp, createElement, use, effect (the used built-ins follow, imported as "_$" + name, never
// suffixed).
enum class Helper : uint8_t {
  CreateTextNode,
  CreateComponent,
  MergeProps,
  Spread,
  Insert,
  InsertNode,
  SetProp,
  CreateElement,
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
// Every helper's names, indexed by `Helper`, with the locals of the plain or the dynamic form.
shared::HelperTable helper_table(bool dynamic);

// The kinds of generated locals: "_el$" (native elements).
enum class Local : uint8_t { Element };
shared::LocalTable local_table();

}  // namespace jsxc::universal
