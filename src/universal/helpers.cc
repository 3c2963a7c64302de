/*
 * Maps each `Helper` to its import name and generated local by using the enum value as an index
 * into one of two parallel tables. A new or moved helper must change the enum, `kHelperCount` and
 * both tables together, since the compiler does not notice rows in a different order.
 */
#include "universal/helpers.h"

#include <iterator>

namespace jsxc::universal {

namespace {

// Indexed by Helper, in import order.
constexpr shared::HelperName kPlain[kHelperCount] = {
    {"createTextNode", "_$createTextNode"},
    {"createComponent", "_$createComponent"},
    {"mergeProps", "_$mergeProps"},
    {"spread", "_$spread"},
    {"insert", "_$insert"},
    {"insertNode", "_$insertNode"},
    {"setProp", "_$setProp"},
    {"createElement", "_$createElement"},
    {"use", "_$use"},
    {"effect", "_$effect"},
};
constexpr shared::HelperName kDynamic[kHelperCount] = {
    {"createTextNode", "_$createTextNode2"},
    {"createComponent", "_$createComponent2"},
    {"mergeProps", "_$mergeProps2"},
    {"spread", "_$spread2"},
    {"insert", "_$insert2"},
    {"insertNode", "_$insertNode2"},
    {"setProp", "_$setProp2"},
    {"createElement", "_$createElement2"},
    {"use", "_$use2"},
    {"effect", "_$effect2"},
};
constexpr std::string_view kLocals[] = {"_el"};  // indexed by Local
// Growing either table past the limits of the lowering services stops the build here.
static_assert(kHelperCount <= shared::LoweringServices::kMaxHelpers && std::size(kLocals) <= shared::LoweringServices::kMaxLocalKinds);

}  // namespace

// The plain table serves both modes, because the two differ only in their locals.
shared::TreeText helper_name(Helper helper) { return kPlain[static_cast<size_t>(helper)].name; }

shared::TreeText helper_local(Helper helper, bool dynamic) { return (dynamic ? kDynamic : kPlain)[static_cast<size_t>(helper)].local; }

shared::TreeText suffixed_local(shared::TreeText local, bool dynamic) {
  if (!dynamic) return local;
  // Whole names are compared, so `_$insert` stops at index 4 and gives `_$insert2`, never matching
  // `_$insertNode`.
  for (size_t i = 0; i < kHelperCount; ++i)
    if (kPlain[i].local == local.view()) return kDynamic[i].local;
  // A local that is no helper's, such as a built-in's, keeps its name.
  return local;
}

shared::HelperTable helper_table(bool dynamic) { return dynamic ? shared::HelperTable(kDynamic) : shared::HelperTable(kPlain); }

shared::LocalTable local_table() { return kLocals; }

}  // namespace jsxc::universal
