#include "ssr/helpers.h"

#include "shared/ast.h"

namespace jsxc::ssr {

using namespace syntax;

namespace {

struct HelperNames {
  shared::TreeText name;
  shared::TreeText local;
};

// Indexed by SsrHelper; the order is the import order.
constexpr std::array<HelperNames, kSsrHelperCount> kHelperNames{{
    {"escape", "_$escape"},
    {"ssr", "_$ssr"},
    {"ssrHydrationKey", "_$ssrHydrationKey"},
    {"ssrElement", "_$ssrElement"},
    {"mergeProps", "_$mergeProps"},
    {"ssrStyle", "_$ssrStyle"},
    {"ssrClassName", "_$ssrClassName"},
    {"ssrAttribute", "_$ssrAttribute"},
}};

}  // namespace

shared::TreeText helper_name(SsrHelper helper) { return kHelperNames[static_cast<size_t>(helper)].name; }
shared::TreeText helper_local(SsrHelper helper) { return kHelperNames[static_cast<size_t>(helper)].local; }

CallExpression* call_expression(Arena& arena, Span span, Node* callee, NodeList arguments) {
  auto* call = shared::make_generated<CallExpression>(arena, span);
  call->callee = callee;
  call->arguments = arguments;
  return call;
}

void prepend_helpers(Arena& arena, const SsrHelpers& helpers, const std::vector<std::string_view>& built_ins,
                     std::string_view module_name, NodeList& body) {
  NodeList imports;
  shared::TreeText module(arena, module_name);
  for (size_t i = 0; i < kSsrHelperCount; ++i) {
    if (helpers.used[i]) imports.push_back(arena, shared::import_named(arena, module, kHelperNames[i].name, kHelperNames[i].local));
  }
  for (std::string_view name : built_ins) {
    shared::TreeText imported(arena, name);
    imports.push_back(arena, shared::import_named(arena, module, imported, shared::TreeText::concat(arena, "_$", imported)));
  }
  if (imports.empty()) return;
  imports.reserve(arena, imports.size() + body.size());
  for (Node* statement : body) imports.push_back(arena, statement);
  body = imports;
}

}  // namespace jsxc::ssr
