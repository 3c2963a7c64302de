#include "universal/helpers.h"

namespace jsxc::universal {

namespace {

struct HelperNames {
  shared::TreeText name;
  shared::TreeText local;
  shared::TreeText dynamic_local;
};

constexpr HelperNames kHelpers[kHelperCount] = {
    {"createElement", "_$createElement", "_$createElement2"},
    {"createComponent", "_$createComponent", "_$createComponent2"},
    {"mergeProps", "_$mergeProps", "_$mergeProps2"},
    {"spread", "_$spread", "_$spread2"},
    {"createTextNode", "_$createTextNode", "_$createTextNode2"},
    {"insert", "_$insert", "_$insert2"},
    {"insertNode", "_$insertNode", "_$insertNode2"},
    {"setProp", "_$setProp", "_$setProp2"},
    {"use", "_$use", "_$use2"},
    {"effect", "_$effect", "_$effect2"},
};

// createTextNode comes first; createElement, the first flag, comes after the other node
// operations, and effect last.
constexpr Helper kImportOrder[kHelperCount] = {
    Helper::CreateTextNode, Helper::CreateComponent, Helper::MergeProps,    Helper::Spread, Helper::Insert,
    Helper::InsertNode,     Helper::SetProp,         Helper::CreateElement, Helper::Use,    Helper::Effect,
};

const HelperNames& names(Helper helper) { return kHelpers[static_cast<size_t>(helper)]; }

}  // namespace

shared::TreeText helper_name(Helper helper) { return names(helper).name; }

shared::TreeText helper_local(Helper helper, bool dynamic) { return dynamic ? names(helper).dynamic_local : names(helper).local; }

shared::TreeText suffixed_local(shared::TreeText local, bool dynamic) {
  if (!dynamic) return local;
  for (const HelperNames& helper : kHelpers)
    if (helper.local == local.view()) return helper.dynamic_local;
  return local;
}

NodeList helper_imports(Arena& arena, const HelperFlags& flags, const std::vector<std::string>& built_ins,
                        std::string_view module_name, bool dynamic) {
  NodeList imports;
  shared::TreeText module(arena, module_name);
  for (Helper helper : kImportOrder)
    if (flags.is_used(helper)) imports.push_back(arena, shared::import_named(arena, module, helper_name(helper), helper_local(helper, dynamic)));
  for (const std::string& name : built_ins) {
    shared::TreeText imported(arena, name);
    imports.push_back(arena, shared::import_named(arena, module, imported, shared::TreeText::concat(arena, "_$", imported)));
  }
  return imports;
}

void prepend_statements(Arena& arena, const NodeList& imports, NodeList& body) {
  if (imports.empty()) return;
  NodeList out;
  out.reserve(arena, imports.size() + body.size());
  for (Node* stmt : imports) out.push_back(arena, stmt);
  for (Node* stmt : body) out.push_back(arena, stmt);
  body = out;
}

}  // namespace jsxc::universal
