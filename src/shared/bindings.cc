/*
 * Gathers the names and compile-time values that a file's declarations introduce. A statement goes
 * to collect_static_bindings, which hands the patterns of `const` declarations to
 * collect_binding_names, and the names end in NameLists. For a subtree, BindingWalk applies the
 * same step to the statement lists it reaches. Everything adds to one StaticBindings, so the order
 * of calls decides which recorded values an initializer can build on.
 */
#include "shared/bindings.h"

#include "syntax/ast/visitor.h"
#include "syntax/byte_scan.h"

namespace jsxc::shared {

using namespace syntax;

size_t NameList::hash(std::string_view name) {
  // Eight bytes at a time, the last word overlapping the one before; a short name byte by byte.
  // Only bytes of the name are read.
  constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  const auto* bytes = reinterpret_cast<const unsigned char*>(name.data());
  const size_t n = name.size();
  uint64_t h = n * kMultiplier;
  auto mix = [&](uint64_t word) { h = (h ^ word) * kMultiplier; h ^= h >> 29; };
  if (n >= 8) {
    // The strict bound leaves the last word to the line after the loop: 20 bytes mix the words at
    // 0, 8 and then 12, while 8 bytes skip the loop.
    for (size_t i = 0; i + 8 < n; i += 8) mix(syntax::load_eight_bytes(bytes + i));
    mix(syntax::load_eight_bytes(bytes + n - 8));
  } else {
    uint64_t word = 0;
    for (size_t i = 0; i < n; ++i) word |= uint64_t{bytes[i]} << (8 * i);
    mix(word);
  }
  // slot_of keeps only the low bits, so the high half is folded into them.
  return static_cast<size_t>(h ^ (h >> 32));
}

void NameList::grow() {
  // The size must stay a power of two, because probing masks instead of dividing. With 64 slots
  // the 33rd name triggers the doubling, so an empty slot remains to end every probe.
  slots_.assign(slots_.empty() ? 64 : slots_.size() * 2, 0);  // most files: once, for all their names
  names_.reserve(slots_.size() / 2);
  hashes_.reserve(slots_.size() / 2);
  const size_t mask = slots_.size() - 1;
  for (uint32_t i = 0; i < names_.size(); ++i) {
    size_t at = hashes_[i] & mask;  // the names are unique: the first empty slot
    while (slots_[at] != 0) at = (at + 1) & mask;
    slots_[at] = i + 1;
  }
}

void collect_binding_names(const Node* pattern, NameList& names) {
  // Patterns nest no deeper than the parser allows, so plain recursion is bounded.
  if (!pattern) return;
  switch (pattern->kind) {
    case NodeKind::Identifier:
      names.push_unique(pattern->as<Identifier>()->name);
      break;
    case NodeKind::ObjectPattern:
      for (const Node* member : pattern->as<ObjectPattern>()->properties) {
        if (auto* prop = member->as<Property>())
          collect_binding_names(prop->value, names);
        else
          collect_binding_names(member, names);  // the rest element
      }
      break;
    case NodeKind::ArrayPattern:
      // Holes, as in `[c, , d]`, arrive as null and return at once.
      for (const Node* element : pattern->as<ArrayPattern>()->elements) collect_binding_names(element, names);
      break;
    case NodeKind::RestElement:
      collect_binding_names(pattern->as<RestElement>()->argument, names);
      break;
    case NodeKind::AssignmentPattern:
      collect_binding_names(pattern->as<AssignmentPattern>()->left, names);
      break;
    default:
      break;
  }
}

void collect_static_bindings(const Node* statement, StaticBindings& bindings) {
  if (auto* decl = statement->as<VariableDeclaration>()) {
    for (const Node* item : decl->declarations) {
      auto* declarator = item->as<VariableDeclarator>();
      if (decl->var_kind == VarKind::Const) collect_binding_names(declarator->id, bindings.constant_names);
      auto* id = declarator->id->as<Identifier>();
      // A destructuring pattern or a declarator without an initializer has no single value to
      // record; its `const` names are already listed above.
      if (!id || !declarator->init) continue;
      if (auto value = static_expression(declarator->init, bindings.static_values)) bindings.static_values.set(id->name, std::move(*value));
    }
  } else if (auto* fn = statement->as<FunctionDeclaration>()) {
    if (fn->id) bindings.function_names.push_unique(fn->id->as<Identifier>()->name);
  } else if (auto* import = statement->as<ImportDeclaration>()) {
    for (const Node* specifier : import->specifiers) {
      const Node* local = nullptr;
      if (auto* named = specifier->as<ImportSpecifier>()) local = named->local;
      else if (auto* def = specifier->as<ImportDefaultSpecifier>()) local = def->local;
      else if (auto* ns = specifier->as<ImportNamespaceSpecifier>()) local = ns->local;
      if (local) bindings.constant_names.push_unique(local->as<Identifier>()->name);
    }
  }
}

namespace {

class BindingWalk : public MutableVisitor<BindingWalk> {
 public:
  BindingWalk(StaticBindings& bindings, MarkIndex& declarations) : bindings_(bindings), declarations_(declarations) {}

  void visit(Node*& slot) {
    if (slot && !is_walk_leaf(slot) && !declarations_.unmarked(slot)) MutableVisitor::visit(slot);
  }

  void visit_statement_list(NodeList& list) {
    for (uint32_t i = 0; i < list.size(); ++i) {
      // Visiting first records nested lists before the statement that holds them; list[i] is read
      // again afterwards because visit takes the slot by reference.
      visit(list[i]);
      collect_static_bindings(list[i], bindings_);
    }
  }
 private:
  StaticBindings& bindings_;
  MarkIndex& declarations_;
};

}  // namespace

void collect_static_bindings_below(Node* node, StaticBindings& bindings, MarkIndex& declarations) {
  // walk_children starts below the root, so the root needs the check that visit makes for the
  // nodes under it.
  if (declarations.unmarked(node)) return;
  BindingWalk walk(bindings, declarations);
  walk.walk_children(node);
}

}  // namespace jsxc::shared
