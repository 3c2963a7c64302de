/*
 * Records what a lowering uses while it runs, then turns those records into import declarations.
 * Since imports() reads the records as they stand, it must run after the last use() or
 * register_built_in(); prepend() can then put its list before the statements.
 */
#include "shared/lowering.h"

#include "shared/utils.h"

namespace jsxc::shared {

LoweringServices::LoweringServices(Arena& arena, std::string_view source, std::string_view module_name, HelperTable helpers,
                                   LocalTable locals, std::span<const std::string> built_ins)
    : arena_(arena), source_(source), module_name_(arena, module_name), helpers_(helpers), locals_(locals), built_ins_(built_ins) {}

void LoweringServices::register_built_in(std::string_view name) {
  for (TreeText known : registered_built_ins_)
    if (known == name) return;
  registered_built_ins_.push_back(arena_, TreeText(arena_, name));
}

// Counts up before use, so a kind's first local gets index 1. Neither array access checks `kind`.
TreeText LoweringServices::next_local_at(size_t kind) { return TreeText(arena_, indexed_local(locals_[kind], ++local_counts_[kind])); }

NodeList LoweringServices::imports() const {
  NodeList out;
  // test() throws past kMaxHelpers, so a helper table can't be longer.
  for (size_t i = 0; i < helpers_.size(); ++i)
    if (used_.test(i)) out.push_back(arena_, import_named(arena_, module_name_, helpers_[i].name, helpers_[i].local));
  for (TreeText name : registered_built_ins_) out.push_back(arena_, import_named(arena_, module_name_, name, TreeText::concat(arena_, "_$", name)));
  return out;
}

void LoweringServices::prepend(const NodeList& first, NodeList& body) const {
  if (first.empty()) return;
  NodeList out;
  out.reserve(arena_, first.size() + body.size());
  for (Node* statement : first) out.push_back(arena_, statement);
  for (Node* statement : body) out.push_back(arena_, statement);
  // Assigned last because the loop above still reads the old list.
  body = out;
}

}  // namespace jsxc::shared
