// Import and export declarations, import attributes, and the module-level export checks.
#include "syntax/parser/parser_impl.h"

namespace jsxc::syntax {

Node* Parser::parse_module_source() {
  if (!at(Tok::String)) return unexpected();
  return parse_string_literal();
}

// An export or import name: an IdentifierName or a string ("export { a as 'b c' }").
Node* Parser::parse_module_export_name() {
  if (at(Tok::String)) {
    const Token& t = tok();
    // The string must be well-formed Unicode: no lone surrogates.
    std::string_view v = t.value;
    // In three-byte form a surrogate is ED followed by a byte from A0 up: U+D800 is ED A0 80,
    // while U+D7FF, ED 9F BF, passes. The last two bytes are not tried as a start, since three
    // bytes no longer fit there.
    for (size_t i = 0; i + 2 < v.size() + 0 && i < v.size(); ++i) {
      if (static_cast<unsigned char>(v[i]) == 0xED && i + 1 < v.size() && static_cast<unsigned char>(v[i + 1]) >= 0xA0)
        return fail("An export name cannot include a lone surrogate", t.start, t.end);
    }
    return parse_string_literal();
  }
  // Keywords pass here, as in "export { x as default }". A caller that turns the name into a
  // binding or a reference has to refuse them itself.
  return parse_identifier_name();
}

// Called with the token after the module's source current. Without a clause it returns true and
// leaves out as it was; false means failure. An "assert" on a new line, or without "{" after it,
// is not taken as a clause and is left to what follows.
bool Parser::parse_import_attributes(NodeList& out) {
  // TypeScript also reads the older "assert { ... }" form, which means the same.
  if (!at(Tok::With) && !(ts() && at_contextual("assert") && !tok().newline_before() && peek().kind == Tok::LBrace)) return true;
  next();
  if (!expect(Tok::LBrace)) return false;
  // scratch_ is shared by the lists under construction. The entries from mark on belong to this
  // list, and take_list() collects them at the end.
  size_t mark = scratch_.size();
  bool ok = parse_comma_list(Tok::RBrace, false, [&] {
    uint32_t start = tok().start;
    Node* key = at(Tok::String) ? parse_string_literal() : parse_identifier_name();
    if (!key) return false;
    // Keys are compared by text, whatever their form: in { type: 'a', "type": 'b' } the second is
    // a duplicate. The entries from mark on are the ImportAttribute nodes pushed below, which the
    // cast in the loop relies on.
    std::string_view name = key->kind == NodeKind::StringLiteral ? static_cast<StringLiteral*>(key)->value : static_cast<Identifier*>(key)->name;
    for (size_t i = mark; i < scratch_.size(); ++i) {
      Node* k = static_cast<ImportAttribute*>(scratch_[i])->key;
      std::string_view other = k->kind == NodeKind::StringLiteral ? static_cast<StringLiteral*>(k)->value : static_cast<Identifier*>(k)->name;
      if (other == name) {
        fail(format("Duplicate attribute key `", name, "`"), key->start, key->end);
        return false;
      }
    }
    if (!expect(Tok::Colon)) return false;
    Node* value = at(Tok::String) ? parse_string_literal() : (unexpected(), nullptr);
    if (!value) return false;
    auto* attr = make<ImportAttribute>(start);
    attr->key = key;
    attr->value = value;
    scratch_.push_back(attr);
    return true;
  });
  if (!ok) return false;
  out = take_list(mark);
  return true;
}

// Called with "import" current. Reads the modifiers, then a default binding, then "* as ns" or a
// braced list, and collects the specifiers on scratch_ in source order. "import 'm'" skips all
// that and goes straight to the source. Returns null on failure.
Node* Parser::parse_import_declaration(uint32_t start) {
  next();  // import
  auto* decl = make_node<ImportDeclaration>(arena_, start, 0);
  add_declaration(start);
  size_t mark = scratch_.size();
  auto declare_local = [&](Node* local) { return check_binding_identifier(local, Bind::Lexical); };
  if (!at(Tok::String)) {
    if (ts() && at_contextual("type")) {
      // "import type X from", "import type { X } from", "import type * as X from"; but in
      // "import type from 'm'" and "import type = require('m')" the word is the binding.
      Token after = peek();
      // In "import type X from 'm'" the next token is X, so the word is a modifier. In "import
      // type, { A } from 'm'" it is a comma, no case fits, and "type" is read below as the default
      // binding.
      if (after.kind == Tok::LBrace || after.kind == Tok::Star ||
          (after.kind == Tok::Identifier && !(after.value == "from" && !after.escaped() && peek_is_import_from_source()))) {
        decl->importKind = ValueKind::Type;
        next();
      }
    }
    // TypeScript: "import defer * as ns from 'm'" (only a namespace import is deferred).
    if (ts() && at_contextual("defer") && peek().kind == Tok::Star) {
      // Reached just when "*" comes next, so "import defer from 'm'" still binds the name defer.
      decl->phase = "defer";
      next();
    }
    // Declared without a value ahead of "goto from", because C++ does not allow a jump past an
    // initialised declaration in the same scope.
    uint32_t bindings_start;  // of "{ B }" or "* as B"
    if (at(Tok::Identifier)) {
      uint32_t s = tok().start;
      Node* local = parse_binding_identifier();
      if (!local || !declare_local(local)) return nullptr;
      // "import X = ..." is a different declaration, so it is handed over before a specifier is
      // pushed, together with the kind that a leading "type" has set.
      if (ts() && at(Tok::Assign)) return parse_ts_import_equals(start, local, decl->importKind);
      auto* specifier = make<ImportDefaultSpecifier>(s);
      specifier->local = local;
      scratch_.push_back(specifier);
      // Without a comma the default binding stands alone. After one, "*" or "{" has to follow:
      // "import a, from 'm'" ends in unexpected() below.
      if (!eat(Tok::Comma)) goto from;
    }
    bindings_start = tok().start;
    if (at(Tok::Star)) {
      uint32_t s = tok().start;
      next();
      if (!eat_contextual("as")) return unexpected();
      Node* local = parse_binding_identifier();
      if (!local || !declare_local(local)) return nullptr;
      auto* specifier = make<ImportNamespaceSpecifier>(s);
      specifier->local = local;
      scratch_.push_back(specifier);
    } else if (at(Tok::LBrace)) {
      next();
      bool ok = parse_comma_list(Tok::RBrace, false, [&] {
        uint32_t s = tok().start;
        ValueKind specifier_kind = ts() ? parse_ts_specifier_kind() : ValueKind::Value;
        // Copied, because parsing the name moves the lexer on, and the checks below still need to
        // know whether the word was a keyword or was written with escapes.
        Token name_tok = tok();
        Node* imported = parse_module_export_name();
        if (!imported) return false;
        Node* local;
        if (eat_contextual("as")) {
          local = parse_binding_identifier();
          if (!local) return false;
        } else {
          // Without "as" the imported name is also the local binding, so strings and keywords are
          // refused: "import { default } from 'm'" fails, "import { default as d } from 'm'" does
          // not.
          if (imported->kind != NodeKind::Identifier || name_tok.kind != Tok::Identifier) {
            if (imported->kind == NodeKind::StringLiteral) return fail("A string import name must be followed by `as`", imported->start, imported->end), false;
            return fail(format("Unexpected keyword `", static_cast<Identifier*>(imported)->name, "`"), imported->start, imported->end), false;
          }
          if (!check_identifier(name_tok.value, name_tok.start, name_tok.end, name_tok.escaped(), true)) return false;
          // The local name gets a node of its own with the same span, so that imported and local
          // do not share one.
          auto* copy = make_node<Identifier>(arena_, imported->start, imported->end);
          copy->name = static_cast<Identifier*>(imported)->name;
          local = copy;
        }
        if (!declare_local(local)) return false;
        auto* specifier = make<ImportSpecifier>(s);
        specifier->imported = imported;
        specifier->local = local;
        specifier->importKind = specifier_kind;
        scratch_.push_back(specifier);
        return true;
      });
      if (!ok) return nullptr;
    } else {
      return unexpected();
    }
    // "import type A, { B } from 'm'": would "type" cover A, B or both?
    if (decl->importKind == ValueKind::Type && scratch_.size() > mark && scratch_[mark]->kind == NodeKind::ImportDefaultSpecifier)
      return fail("A type-only import can specify a default import or named bindings, but not both", bindings_start,
                  prev_end());
  // A lone default import jumps here past the type-only check above, which is why "import type A
  // from 'm'" is accepted and "import type A, { B } from 'm'" is not.
  from:
    if (!at_contextual("from")) return unexpected();
    next();
  }
  // Nothing has been pushed for "import 'm'", so its list is empty.
  decl->specifiers = take_list(mark);
  decl->source = parse_module_source();
  if (!decl->source) return nullptr;
  if (!parse_import_attributes(decl->attributes)) return nullptr;
  if (!semicolon()) return nullptr;
  decl->end = prev_end();
  return decl;
}

// Marks name as exported and returns false, with the error reported, if it was marked before.
// slot_out, when given, receives the name's slot, or kNoPos in TypeScript, where no slot is looked
// up; callers must test for that before using it as an index.
bool Parser::record_export_name(std::string_view name, uint32_t start, uint32_t end, uint32_t* slot_out) {
  // TypeScript: overloads and merged declarations export one name several times
  // ("export function f(): void; export function f() {}").
  if (slot_out) *slot_out = kNoPos;
  if (ts()) return true;
  uint32_t slot = find_slot(name);
  if (slot_out) *slot_out = slot;
  // The flag belongs to the exported name, not the local one: after "export { a }", "export { b as
  // a }" fails.
  if (slot_flags_[slot] & kSlotExported) {
    fail(format("Duplicate export `", name, "`"), start, end);
    return false;
  }
  slot_flags_[slot] |= kSlotExported;
  return true;
}

namespace {
// Appends the identifiers that a pattern binds, in source order: "{ a, b: [c = 1, ...d] }" gives
// a, c, d. Other kinds of node add nothing.
void collect_pattern_names(Node* n, std::vector<Identifier*>& out) {
  switch (n->kind) {
    case NodeKind::Identifier: out.push_back(static_cast<Identifier*>(n)); break;
    case NodeKind::ObjectPattern:
      // A property binds through its value, not its key: "{ a: b }" gives b. A member of another
      // kind, such as a rest element, is passed on whole and handled by its own case.
      for (Node* m : static_cast<ObjectPattern*>(n)->properties)
        collect_pattern_names(m->kind == NodeKind::Property ? static_cast<Property*>(m)->value : m, out);
      break;
    case NodeKind::ArrayPattern:
      // A hole, as in "[, a]", is a null element.
      for (Node* e : static_cast<ArrayPattern*>(n)->elements)
        if (e) collect_pattern_names(e, out);
      break;
    case NodeKind::AssignmentPattern: collect_pattern_names(static_cast<AssignmentPattern*>(n)->left, out); break;
    case NodeKind::RestElement: collect_pattern_names(static_cast<RestElement*>(n)->argument, out); break;
    default: break;
  }
}
// n must come from parse_module_export_name(), which yields a string or an identifier. Both forms
// give plain text, so a and 'a' count as the same export name.
std::string_view export_name_of(Node* n) {
  if (auto* s = n->as<StringLiteral>()) return s->value;
  return static_cast<Identifier*>(n)->name;
}
}  // namespace

// Records the names that an exported declaration introduces: "export const { a, b } = o" records a
// and b. A kind not listed here, such as TSDeclareFunction, leaves the list empty and succeeds.
bool Parser::record_exported_bindings(Node* decl) {
  std::vector<Identifier*> names;
  if (auto* v = decl->as<VariableDeclaration>()) {
    for (Node* d : v->declarations) collect_pattern_names(static_cast<VariableDeclarator*>(d)->id, names);
  } else if (auto* f = decl->as<FunctionDeclaration>()) {
    if (f->id) names.push_back(static_cast<Identifier*>(f->id));
  } else if (auto* c = decl->as<ClassDeclaration>()) {
    if (c->id) names.push_back(static_cast<Identifier*>(c->id));
  }
  // Stops at the first duplicate, so the error points at that identifier and the names after it
  // are not recorded.
  for (Identifier* id : names)
    if (!record_export_name(id->name, id->start, id->end)) return false;
  return true;
}

// Has to run once the module has been read to its end, because an export list may come before the
// declaration: "export { x }; const x = 1;" is valid. Returns false if it reported an undefined
// name.
bool Parser::check_local_exports() {
  if (ts() && (!local_exports_.empty() || !nested_exports_.empty())) flush_ts_declarations();
  // The first undefined name in the source is reported.
  const NameRef* first = nullptr;
  // The references were added as they were parsed, so the first miss is also the earliest in this
  // list.
  for (const NameRef& r : local_exports_) {
    uint32_t slot = find_slot(r.name);
    bool declared = ts() ? (slot_flags_[slot] & kSlotFileDeclared) != 0 : top_scope_declares(slot);
    if (!declared) {
      first = &r;
      break;
    }
  }
  for (const NameRef& r : nested_exports_) {
    // nested_exports_ is in source order too, so nothing after this entry can come before first.
    // With first at 40 and nested names at 25 and 60, the one at 25 is looked up and the one at 60
    // ends the loop.
    if (first && first->start < r.start) break;
    const uint32_t slot = find_slot(r.name);  // first: a growth moves the arrays
    if (!(slot_flags_[slot] & kSlotDeclared)) {
      first = &r;
      break;
    }
  }
  if (first) fail(format("Export `", first->name, "` is not defined"), first->start, first->end);
  return first == nullptr;
}

// Tries the TypeScript forms first, then "*", "default", a braced list and at last a declaration.
// decorators are those read before "export"; they are handed on to the class. Returns null on
// failure.
Node* Parser::parse_export_declaration(uint32_t start, NodeList decorators) {
  // Current token: after "export".
  // TypeScript: a namespace body is no module. Only an ambient module's body ("declare module
  // 'm' {}", "declare global {}") holds the module forms of export, and an ambient namespace may
  // list its own names ("declare namespace N { const a: 1; export { a } }").
  bool nested = ts() && scopes_.size() > 1;
  bool in_namespace = nested && (scopes_.back().flags & kScopeNamespace);
  if (nested) {
    if (at_contextual("as") && peek().kind == Tok::Identifier && peek().value == "namespace")
      return fail("Global module exports may only appear at top level", start, tok().end);
    if (in_namespace && at(Tok::Assign)) return fail("An export assignment cannot be used in a namespace", start, tok().end);
    if (in_namespace && at(Tok::Default))
      return fail("A default export can only be used in an ECMAScript-style module", start, tok().end);
  }
  // Returns true if it has reported an error. In an ambient namespace "export { a }" passes but
  // "export { a } from 'm'" does not; in any other namespace both fail. It is called after the
  // declaration has been read, so that the error spans all of it.
  auto export_in_namespace = [&](bool has_source) {
    if (!in_namespace || (ts_ambient_ && !has_source)) return false;
    fail("Export declarations are not permitted in a namespace", start, prev_end());
    return true;
  };
  if (ts()) {
    bool matched = false;
    // A null result alone does not say whether the form was recognised; matched does. If it is
    // false and nothing failed, the forms below are tried.
    Node* d = parse_ts_export(start, decorators, matched);
    if (matched || failed_) return d;
  }
  ValueKind export_kind = ValueKind::Value;
  if (ts() && at_contextual("type")) {
    Token after = peek();
    // Just these two forms take "type" as a modifier here; before anything else the word is left
    // current for the code below.
    if (after.kind == Tok::LBrace || after.kind == Tok::Star) {
      export_kind = ValueKind::Type;
      next();
    }
  }
  if (at(Tok::Star)) {
    next();
    auto* decl = make_node<ExportAllDeclaration>(arena_, start, 0);
    if (eat_contextual("as")) {
      decl->exported = parse_module_export_name();
      if (!decl->exported) return nullptr;
      // "export * as ns" adds the one name ns. A plain "export *" records nothing, as its names
      // are not known here.
      if (!record_export_name(export_name_of(decl->exported), decl->exported->start, decl->exported->end)) return nullptr;
    }
    if (!at_contextual("from")) return unexpected();
    next();
    decl->source = parse_module_source();
    if (!decl->source || !parse_import_attributes(decl->attributes) || !semicolon()) return nullptr;
    if (export_in_namespace(true)) return nullptr;
    decl->exportKind = export_kind;
    decl->end = prev_end();
    return decl;
  }
  if (at(Tok::Default)) {
    uint32_t default_start = tok().start;
    // Recorded before the value is parsed, so a duplicate is reported at the word "default". It
    // shares its slot with "export { x as default }", so outside TypeScript the two clash.
    if (!record_export_name("default", tok().start, tok().end)) return nullptr;
    next();
    auto* decl = make_node<ExportDefaultDeclaration>(arena_, start, 0);
    Node* value = nullptr;
    if (ts() && at_contextual("interface") && ts_word_starts_declaration(tok().value)) {
      bool matched;
      value = parse_ts_declaration(tok().start, false, matched);
    } else if (ts() && at_contextual("abstract") && ts_word_starts_declaration(tok().value)) {
      // "export default abstract class {}", "@d export default abstract class C {}"
      uint32_t s = tok().start;
      next();
      // Set ahead of the call, since the class node, whose own flag is set afterwards, does not
      // exist until parse_class() returns.
      next_class_abstract_ = true;
      value = parse_class(s, true, true, decorators);
      if (value) static_cast<ClassDeclaration*>(value)->abstract = true;
    } else if (at(Tok::Function)) {
      value = parse_function(tok().start, true, false, true, StmtContext::TopLevel);
    } else if (at_contextual("async") && peek().kind == Tok::Function && !peek().newline_before()) {
      // "async" and "function" share a line here. With a line break between them, "async" is left
      // to the expression branch at the end.
      uint32_t s = tok().start;
      next();
      value = parse_function(s, true, true, true, StmtContext::TopLevel);
    } else if (at(Tok::Class)) {
      value = parse_class(tok().start, true, true, decorators);
    } else if (at(Tok::At)) {
      uint32_t s = tok().start;
      // Decorators written after "default", as in "export default @d class {}", are gathered in a
      // list of their own.
      NodeList decs;
      if (!parse_decorators(decs)) return nullptr;
      value = parse_decorated_class(s, decs, true);
    } else {
      // Just the expression form needs a semicolon or a place where one may be left out. A
      // function or class ends with its body, and more code may follow on the same line.
      value = parse_assign();
      if (!value || !semicolon()) return nullptr;
    }
    (void)default_start;
    if (!value) return nullptr;
    decl->declaration = value;
    decl->end = prev_end();
    return decl;
  }
  auto* decl = make_node<ExportNamedDeclaration>(arena_, start, 0);
  decl->exportKind = export_kind;
  if (at(Tok::LBrace)) {
    next();
    size_t mark = scratch_.size();
    // The local names, and whether each is known to be declared already.
    struct LocalName {
      Token tok;
      bool declared;
    };
    std::vector<LocalName> local_toks;
    bool ok = parse_comma_list(Tok::RBrace, false, [&] {
      uint32_t s = tok().start;
      ValueKind specifier_kind = ts() ? parse_ts_specifier_kind() : ValueKind::Value;
      // Kept because whether a keyword or string is allowed as the local name depends on a "from"
      // that comes after the list: "export { default } from 'm'" is valid, "export { default }" is
      // not.
      Token local_tok = tok();
      Node* local = parse_module_export_name();
      if (!local) return false;
      Node* exported;
      if (eat_contextual("as")) {
        exported = parse_module_export_name();
        if (!exported) return false;
      } else if (local->kind == NodeKind::Identifier) {
        // Without "as" the exported name is a copy, so that the two fields of the specifier do not
        // share a node.
        auto* copy = make_node<Identifier>(arena_, local->start, local->end);
        copy->name = static_cast<Identifier*>(local)->name;
        exported = copy;
      } else {
        auto* s2 = static_cast<StringLiteral*>(local);
        auto* copy = make_node<StringLiteral>(arena_, local->start, local->end);
        copy->value = s2->value;
        copy->raw = s2->raw;
        exported = copy;
      }
      uint32_t slot;
      if (!record_export_name(export_name_of(exported), exported->start, exported->end, &slot)) return false;
      // "export { x }" after x's declaration needs no second look-up of x at the end. (The slot
      // is read at once: a later look-up may grow the table and move it.)
      bool declared = slot != kNoPos && local_tok.kind == Tok::Identifier && local->kind == NodeKind::Identifier &&
                      exported->kind == NodeKind::Identifier &&
                      static_cast<Identifier*>(local)->name == static_cast<Identifier*>(exported)->name && top_scope_declares(slot);
      auto* specifier = make<ExportSpecifier>(s);
      specifier->local = local;
      specifier->exported = exported;
      specifier->exportKind = specifier_kind;
      scratch_.push_back(specifier);
      local_toks.push_back({local_tok, declared});
      return true;
    });
    if (!ok) return nullptr;
    decl->specifiers = take_list(mark);
    if (at_contextual("from")) {
      // The local names belong to the other module here, so they are not checked or queued as
      // references.
      next();
      decl->source = parse_module_source();
      if (!decl->source || !parse_import_attributes(decl->attributes)) return nullptr;
    } else {
      // Without "from", the local names are references to this module's bindings, which
      // TypeScript's may also be types; in a TypeScript module body, that body's first.
      for (const LocalName& l : local_toks) {
        const Token& t = l.tok;
        if (t.kind == Tok::String) return fail("A string export name needs `from`", t.start, t.end);
        if (ts()) {
          // A keyword is queued by its text and not refused here; check_local_exports() then
          // reports it if nothing declares that name. References from inside a module body go to
          // nested_exports_, which is checked against a different flag.
          NameRef r{t.kind == Tok::Identifier ? t.value : token_text(t.kind), t.start, t.end};
          (scopes_.size() == 1 ? local_exports_ : nested_exports_).push_back(r);
          continue;
        }
        if (t.kind != Tok::Identifier) return fail(format("Unexpected keyword `", token_text(t.kind), "`"), t.start, t.end);
        if (!check_identifier(t.value, t.start, t.end, t.escaped(), false)) return nullptr;
        // In "export { x }; let x;" x is not declared yet, so it is queued for the check at the
        // end.
        if (!l.declared) local_exports_.push_back({t.value, t.start, t.end});
      }
    }
    if (!semicolon()) return nullptr;
    if (export_in_namespace(decl->source != nullptr)) return nullptr;
    decl->end = prev_end();
    return decl;
  }
  // export var / let / const / function / async function / class / @dec class
  Node* d;
  uint32_t s = tok().start;
  if (at(Tok::Var) || at(Tok::Const) || at_contextual("let") || at(Tok::Function) || at(Tok::Class) ||
      at_contextual("async") || at_contextual("using") || (at_contextual("await"))) {
    // "export async" must go on with "function" on the same line; an arrow function or a plain
    // identifier is no declaration.
    if (at_contextual("async") && !(peek().kind == Tok::Function && !peek().newline_before())) return unexpected();
    // Decorators before "export", as in "@d export class C {}", have to be passed in, which
    // parse_statement() has no parameter for.
    if (!decorators.empty() && at(Tok::Class)) {
      d = parse_class(s, true, false, decorators);
    } else {
      d = parse_statement(StmtContext::TopLevel);
    }
  } else if (at(Tok::At)) {
    NodeList decs;
    if (!parse_decorators(decs)) return nullptr;
    d = parse_decorated_class(s, decs, false);
    // "export @d declare class C {}" leaves nothing at run time, as "export declare class" does.
    if (d && static_cast<ClassDeclaration*>(d)->declare) decl->exportKind = ValueKind::Type;
  } else {
    return unexpected();
  }
  if (!d) return nullptr;
  // parse_statement() may return something other than a declaration, since words such as "let" and
  // "await" can also begin an expression. "export await f()" is refused here, with the error
  // spanning the whole statement.
  if (d->kind != NodeKind::VariableDeclaration && d->kind != NodeKind::FunctionDeclaration && d->kind != NodeKind::ClassDeclaration &&
      d->kind != NodeKind::TSDeclareFunction)
    return fail("Unexpected token", d->start, d->end);
  // Comes after the kind check and the parse, as the bound names are read from the finished tree.
  if (!record_exported_bindings(d)) return nullptr;
  decl->declaration = d;
  decl->end = prev_end();
  return decl;
}

}  // namespace jsxc::syntax
