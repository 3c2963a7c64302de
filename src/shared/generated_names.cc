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

bool is_name_byte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' || c >= 0x80;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// `\u0024` or `\u{24}` (any number of leading zeros) at `at`, the "u" of the escape.
bool escapes_dollar(std::string_view source, size_t at) {
  size_t i = at + 1;
  uint32_t value = 0;
  if (i < source.size() && source[i] == '{') {
    size_t digits = 0;
    for (++i; i < source.size() && hex_value(source[i]) >= 0 && digits < 8; ++i, ++digits) value = value * 16 + hex_value(source[i]);
    return digits > 0 && i < source.size() && source[i] == '}' && value == 0x24;
  }
  if (i + 4 > source.size()) return false;
  for (size_t k = 0; k < 4; ++k) {
    int v = hex_value(source[i + k]);
    if (v < 0) return false;
    value = value * 16 + v;
  }
  return value == 0x24;
}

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

bool may_use_generated_names(std::string_view source) {
  const size_t n = source.size();
  // Without a `\u` anywhere a name is a plain run of name bytes, and only the runs holding a "$"
  // can clash: each is found from its "$" (a byte search) and looked at once.
  if (source.find("\\u") == std::string_view::npos) {
    for (size_t at = source.find('$'); at != std::string_view::npos; at = source.find('$', at)) {
      size_t start = at;
      while (start > 0 && is_name_byte(static_cast<unsigned char>(source[start - 1]))) --start;
      if (source[start] == '_') return true;
      while (at < n && is_name_byte(static_cast<unsigned char>(source[at]))) ++at;
    }
    return false;
  }
  auto escape_at = [&](size_t i) { return source[i] == '\\' && i + 1 < n && source[i + 1] == 'u'; };
  for (size_t i = 0; i < n;) {
    if (!is_name_byte(static_cast<unsigned char>(source[i])) && !escape_at(i)) {
      ++i;
      continue;
    }
    // One name, escapes included: it may clash when it starts with "_" (or an escape, which may
    // stand for one) and holds a "$" (or an escape of one).
    const bool may_start = source[i] == '_' || source[i] == '\\';
    bool dollar = false;
    while (i < n) {
      if (escape_at(i)) {
        dollar = dollar || escapes_dollar(source, i + 1);
        i += 2;
        if (i < n && source[i] == '{')
          while (i < n && source[i++] != '}') {
          }
        continue;
      }
      if (!is_name_byte(static_cast<unsigned char>(source[i]))) break;
      dollar = dollar || source[i] == '$';
      ++i;
    }
    if (may_start && dollar) return true;
  }
  return false;
}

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
