// The runtime helpers that "ssr" output calls, the flags that record which of them a file used,
// and the prologue that imports them.
//
// Each used helper is imported once, on its own declaration, under "_$" and its name, in the fixed
// order of `SsrHelper` (escape, ssr, ssrHydrationKey, ssrElement, mergeProps, ssrStyle, ssrClassName,
// ssrAttribute), followed by the
// built-in components the file used, in order of first use.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "shared/tree_text.h"
#include "syntax/ast/ast.h"

namespace jsxc::ssr {

enum class SsrHelper : uint8_t { Escape, Ssr, SsrHydrationKey, SsrElement, MergeProps, SsrStyle, SsrClassName, SsrAttribute };
inline constexpr size_t kSsrHelperCount = 8;

shared::TreeText helper_name(SsrHelper helper);   // "ssrElement"
shared::TreeText helper_local(SsrHelper helper);  // "_$ssrElement"

struct SsrHelpers {
  std::array<bool, kSsrHelperCount> used{};

  void use(SsrHelper helper) { used[static_cast<size_t>(helper)] = true; }
  bool uses(SsrHelper helper) const { return used[static_cast<size_t>(helper)]; }
};

// `callee(arguments...)`: no pure annotation, no optional chaining.
syntax::CallExpression* call_expression(syntax::Arena& arena, syntax::Span span, syntax::Node* callee, syntax::NodeList arguments);

// Inserts, before every statement of `body`, one import per used helper and then one per built-in
// (`import { For as _$For } from "module";`). The built-in names are copied into the arena.
void prepend_helpers(syntax::Arena& arena, const SsrHelpers& helpers, const std::vector<std::string_view>& built_ins,
                     std::string_view module_name, syntax::NodeList& body);

}  // namespace jsxc::ssr
