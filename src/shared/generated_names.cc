#include "shared/generated_names.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "shared/ast.h"
#include "syntax/ast/visitor.h"

namespace jsxc::shared {

using namespace syntax;

namespace {

bool in_source(std::string_view source, std::string_view text) {
  return !text.empty() && text.data() >= source.data() && text.data() + text.size() <= source.data() + source.size();
}

// One walk over the lowered program: the names the program uses (identifiers it wrote, in
// binding and reference places) and the identifiers with generated names. Property names after
// ".", object and class keys written as names, imported and exported names and labels are no
// bindings of this file: they are not looked at.
class NameCollector : public MutableVisitor<NameCollector> {
 public:
  explicit NameCollector(std::string_view source) : source_(source) {}

  void visit_expression(Node*& slot) {
    if (auto* id = slot->as<Identifier>()) {
      identifier(id);
      walk_children(slot);  // decorators, type annotations
      return;
    }
    if (auto* member = slot->as<MemberExpression>()) {
      visit(member->object);
      if (member->computed) visit(member->property);
      return;
    }
    if (slot->is<MetaProperty>()) return;
    walk_children(slot);
  }

  void visit_other(Node*& slot) {
    switch (slot->kind) {
      case NodeKind::Property: {
        auto* property = slot->as<Property>();
        if (property->computed || property->shorthand) visit(property->key);
        visit(property->value);
        return;
      }
      case NodeKind::ImportSpecifier:
        visit(slot->as<ImportSpecifier>()->local);
        return;
      case NodeKind::ExportSpecifier:
        visit(slot->as<ExportSpecifier>()->local);
        return;
      case NodeKind::LabeledStatement:
        visit(slot->as<LabeledStatement>()->body);
        return;
      case NodeKind::BreakStatement:
      case NodeKind::ContinueStatement:
        return;
      default:
        walk_children(slot);
    }
  }

  void visit_class_element(Node*& slot) {
    switch (slot->kind) {
      case NodeKind::MethodDefinition: {
        auto* method = slot->as<MethodDefinition>();
        visit_list(method->decorators);
        if (method->computed) visit(method->key);
        visit(method->value);
        return;
      }
      case NodeKind::PropertyDefinition: {
        auto* field = slot->as<PropertyDefinition>();
        visit_list(field->decorators);
        if (field->computed) visit(field->key);
        visit(field->value);
        return;
      }
      case NodeKind::AccessorProperty: {
        auto* field = slot->as<AccessorProperty>();
        visit_list(field->decorators);
        if (field->computed) visit(field->key);
        visit(field->value);
        return;
      }
      default:
        walk_children(slot);
    }
  }

  std::vector<std::string_view> used;  // the program's names that hold a "$"
  std::vector<Identifier*> generated;  // identifiers with generated names that hold a "$"

 private:
  void identifier(Identifier* id) {
    if (id->name.find('$') == std::string_view::npos) return;
    if ((id->flags & kFlagGenerated) && !in_source(source_, id->name))
      generated.push_back(id);
    else
      used.push_back(id->name);
  }

  std::string_view source_;
};

}  // namespace

bool rename_clashing_generated_names(Arena& arena, Program& program, std::string_view source) {
  NameCollector names(source);
  names.visit_statement_list(program.body);
  if (names.too_deep()) return false;
  if (names.generated.empty() || names.used.empty()) return true;
  std::vector<std::string_view>& used = names.used;
  std::sort(used.begin(), used.end());
  used.erase(std::unique(used.begin(), used.end()), used.end());
  auto taken = [&](std::string_view name) { return std::binary_search(used.begin(), used.end(), name); };

  // Each clashing name gets one new name, so that all of its places keep meaning one binding.
  std::unordered_map<std::string_view, TreeText> renamed;
  for (Identifier* id : names.generated) {
    if (!taken(id->name)) continue;
    auto [entry, added] = renamed.try_emplace(id->name);
    if (added) {
      std::string fresh(id->name);
      do fresh += '_';
      while (taken(fresh));
      entry->second = TreeText(arena, fresh);
    }
    rename_identifier(*id, entry->second);
  }
  return true;
}

}  // namespace jsxc::shared
