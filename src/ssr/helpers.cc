/*
 * Maps each `SsrHelper` value to its import name and local name through one constant table, which
 * the three functions below read.
 */
#include "ssr/helpers.h"

#include <array>

namespace jsxc::ssr {

namespace {

// Indexed by SsrHelper; the order is the import order.
constexpr std::array<shared::HelperName, kSsrHelperCount> kHelperNames{{
    {"escape", "_$escape"},
    {"ssr", "_$ssr"},
    {"ssrHydrationKey", "_$ssrHydrationKey"},
    {"ssrElement", "_$ssrElement"},
    {"mergeProps", "_$mergeProps"},
    {"ssrStyle", "_$ssrStyle"},
    {"ssrClassName", "_$ssrClassName"},
    {"ssrAttribute", "_$ssrAttribute"},
}};
// A new helper changes the enum, the count and the table together; a missing last row would still
// compile.
static_assert(kSsrHelperCount <= shared::LoweringServices::kMaxHelpers);

}  // namespace

// The index is unchecked, so `helper` must be a declared enumerator: `SsrElement` is 3 and picks
// the fourth row.
shared::TreeText helper_name(SsrHelper helper) { return kHelperNames[static_cast<size_t>(helper)].name; }
shared::TreeText helper_local(SsrHelper helper) { return kHelperNames[static_cast<size_t>(helper)].local; }
shared::HelperTable helper_table() { return kHelperNames; }

}  // namespace jsxc::ssr
