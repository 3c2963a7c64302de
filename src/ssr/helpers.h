// The runtime helpers that "ssr" output calls, by the names the lowering services import them
// under (shared/lowering.h).
//
// Each used helper is imported once, on its own declaration, under "_$" and its name, in the fixed
// order of `SsrHelper` (escape, ssr, ssrHydrationKey, ssrElement, mergeProps, ssrStyle, ssrClassName,
// ssrAttribute), followed by the built-in components the file used, in order of first use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shared/ast.h"
#include "shared/lowering.h"
#include "shared/tree_text.h"

namespace jsxc::ssr {

enum class SsrHelper : uint8_t { Escape, Ssr, SsrHydrationKey, SsrElement, MergeProps, SsrStyle, SsrClassName, SsrAttribute };
inline constexpr size_t kSsrHelperCount = 8;

shared::TreeText helper_name(SsrHelper helper);   // "ssrElement"
shared::TreeText helper_local(SsrHelper helper);  // "_$ssrElement"
// Every helper's names, indexed by `SsrHelper`.
shared::HelperTable helper_table();

// `callee(arguments...)`: no pure annotation, no optional chaining.
using shared::call_expression;

}  // namespace jsxc::ssr
