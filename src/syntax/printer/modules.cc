// Imports and exports.
#include "syntax/printer/printer_impl.h"

namespace jsxc::syntax::printer {

namespace {

// `{ a }` rather than `{ a as a }`.
bool same_name(const Node* a, const Node* b) {
  // A missing name or one that is not an Identifier makes the two count as different, so a string
  // name such as `"a-b" as "a-b"` is written in full.
  if (!a || !b || !a->is<Identifier>() || !b->is<Identifier>()) return false;
  std::string_view x = static_cast<const Identifier*>(a)->name, y = static_cast<const Identifier*>(b)->name;
  // Both names of `{ a }` are most often the same bytes of the source.
  return x.size() == y.size() && (x.data() == y.data() || x == y);
}

}  // namespace

// Reached from dispatch for the module kinds, and from print_specifiers, which hands import and
// export specifiers over directly. A kind without a case here prints nothing.
void Printer::print_module_part(const Node* node) {
  switch (node->kind) {
    case NodeKind::ImportDeclaration:
      print_import(static_cast<const ImportDeclaration*>(node));
      break;
    case NodeKind::ExportNamedDeclaration:
      print_export_named(static_cast<const ExportNamedDeclaration*>(node));
      break;
    case NodeKind::ExportDefaultDeclaration:
      print_export_default(static_cast<const ExportDefaultDeclaration*>(node));
      break;
    case NodeKind::ExportAllDeclaration:
      print_export_all(static_cast<const ExportAllDeclaration*>(node));
      break;
    case NodeKind::ImportSpecifier: {
      auto* n = static_cast<const ImportSpecifier*>(node);
      if (n->importKind == ValueKind::Type) emit("type ");
      print_expr(n->imported, kPrecPrimary);
      // The outside name comes first, then the local one: imported `a` with local `b` gives `a as
      // b`. With `local` absent or the same identifier, the single name stands for both.
      if (n->local && !same_name(n->imported, n->local)) {
        emit(" as ");
        print_expr(n->local, kPrecPrimary);
      }
      break;
    }
    case NodeKind::ImportDefaultSpecifier:
      print_expr(static_cast<const ImportDefaultSpecifier*>(node)->local, kPrecPrimary);
      break;
    case NodeKind::ImportNamespaceSpecifier:
      emit("* as ");
      print_expr(static_cast<const ImportNamespaceSpecifier*>(node)->local, kPrecPrimary);
      break;
    case NodeKind::ImportAttribute: {
      auto* n = static_cast<const ImportAttribute*>(node);
      print_expr(n->key, kPrecPrimary);
      emit(": ");
      print_expr(n->value, kPrecAssign);
      break;
    }
    case NodeKind::ExportSpecifier: {
      auto* n = static_cast<const ExportSpecifier*>(node);
      if (n->exportKind == ValueKind::Type) emit("type ");
      print_expr(n->local, kPrecPrimary);
      // Mirrors the import specifier with the local name first: local `a` exported as `b` gives `a
      // as b`, and `a` exported as `a` gives just `a`.
      if (n->exported && !same_name(n->local, n->exported)) {
        emit(" as ");
        print_expr(n->exported, kPrecPrimary);
      }
      break;
    }
    default:
      break;
  }
}

// Shared by imports and by both re-export forms. It writes no terminator, so each caller adds its
// own `;`. An empty attribute list leaves out the whole `with` clause.
void Printer::print_module_source(const Node* source, const NodeList& attributes) {
  print_expr(source, kPrecPrimary);
  if (attributes.empty()) return;
  emit(" with { ");
  for (uint32_t i = 0; i < attributes.size(); ++i) {
    if (i) emit(", ");
    print_expr(attributes[i], kPrecLowest);
  }
  emit(" }");
}

// `{ a, b as c }` from `specifiers[first...]`.
void Printer::print_specifiers(const NodeList& specifiers, size_t first) {
  // Reached for `export {}`, whose empty list must still print its braces to remain a module
  // statement; print_import calls here with at least one specifier left.
  if (first >= specifiers.size()) {
    emit("{}");
    return;
  }
  emit("{ ");
  for (size_t i = first; i < specifiers.size(); ++i) {
    if (i > first) emit(", ");
    const Node* s = specifiers[static_cast<uint32_t>(i)];
    if (s && (s->is<ImportSpecifier>() || s->is<ExportSpecifier>()))
      print_known(s, kPrecLowest, 0, [&] { print_module_part(s); });
    else
      print_expr(s, kPrecLowest);
  }
  emit(" }");
}

void Printer::print_import(const ImportDeclaration* n) {
  emit("import ");
  if (n->importKind == ValueKind::Type) emit("type ");
  if (!n->phase.empty()) {
    emit(n->phase);
    emit(' ');
  }
  const NodeList& specifiers = n->specifiers;
  if (!specifiers.empty()) {
    size_t i = 0;
    // A default specifier is expected in front and stands outside the braces. `i` then steps past
    // it, so `import a, { b }` hands print_specifiers the list from index 1.
    if (specifiers[0] && specifiers[0]->is<ImportDefaultSpecifier>()) {
      print_expr(specifiers[0], kPrecLowest);
      i = 1;
      if (i < specifiers.size()) emit(", ");
    }
    // A namespace specifier takes the place of the braced list, as in `import a, * as b from "m"`,
    // so the two forms exclude each other here.
    if (i < specifiers.size() && specifiers[static_cast<uint32_t>(i)]->is<ImportNamespaceSpecifier>()) {
      print_expr(specifiers[static_cast<uint32_t>(i)], kPrecLowest);
    } else if (i < specifiers.size()) {
      print_specifiers(specifiers, i);
    }
    emit(" from ");
  } else if (n->importKind == ValueKind::Type) {
    emit("{} from ");  // `import type "m"` does not parse
  }
  // With no specifiers and no `type`, nothing came between `import ` and the source, which gives
  // the bare form `import "m";`.
  print_module_source(n->source, n->attributes);
  emit(';');
}

void Printer::print_export_named(const ExportNamedDeclaration* n) {
  emit("export ");
  if (n->declaration) {
    // The declaration prints its own terminator: `export const a = 1;`, `export function f() {}`.
    flush_comments_before(n->declaration);
    // print_node does neither comments nor mappings, so both are done by hand. The comments go
    // first, because a mapping records the current output offset and has to land on the
    // declaration itself.
    add_mapping(n->declaration);
    print_node(n->declaration, kPrecLowest, 0);
    return;
  }
  if (n->exportKind == ValueKind::Type) emit("type ");
  print_specifiers(n->specifiers, 0);
  // Without a source this is a local export, `export { a };`, and the `from` clause is left out
  // together with its attributes.
  if (n->source) {
    emit(" from ");
    print_module_source(n->source, n->attributes);
  }
  emit(';');
}

void Printer::print_export_default(const ExportDefaultDeclaration* n) {
  emit("export default ");
  const Node* d = n->declaration;
  if (!d) {
    emit(';');
    return;
  }
  // These kinds are declarations and return before the `;` below. Anything else is an expression,
  // printed at assignment level so that a sequence keeps its parentheses: `export default (a,
  // b);`.
  switch (d->kind) {
    case NodeKind::FunctionDeclaration:
    case NodeKind::ClassDeclaration:
    case NodeKind::TSDeclareFunction:
    case NodeKind::TSInterfaceDeclaration:
    case NodeKind::TSEnumDeclaration:
    case NodeKind::TSModuleDeclaration:
      flush_comments_before(d);
      add_mapping(d);
      print_node(d, kPrecLowest, 0);
      return;
    default:
      break;
  }
  // Marks the output offset where the expression begins. It must be taken after `export default `
  // is written and before print_expr runs; emit_at_markers moves it along when text is put at
  // exactly that offset.
  export_default_start_ = out_.size();
  print_expr(d, kPrecAssign);
  emit(';');
}

void Printer::print_export_all(const ExportAllDeclaration* n) {
  emit("export ");
  if (n->exportKind == ValueKind::Type) emit("type ");
  emit('*');
  if (n->exported) {
    emit(" as ");
    print_expr(n->exported, kPrecPrimary);
  }
  emit(" from ");
  print_module_source(n->source, n->attributes);
  emit(';');
}

}  // namespace jsxc::syntax::printer
