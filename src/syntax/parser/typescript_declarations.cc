// TypeScript declarations and the TypeScript parts of expressions, functions and statements:
// members of object types and interfaces, parameters with modifiers and types, arrow functions
// with types (tried speculatively, as TypeScript does), interfaces, type aliases, enums,
// namespaces and modules, "declare", "import x = ..." and the words that are only sometimes
// keywords ("type", "namespace", "abstract", "declare" are identifiers in "type = 1").
#include <array>
#include <cstdint>
#include <cstring>

#include "syntax/parser/parser_impl.h"

#include <algorithm>

namespace jsxc::syntax {

namespace {

bool is_accessibility(std::string_view w) { return w == "public" || w == "private" || w == "protected"; }

Access access_of(std::string_view w) {
  if (w == "public") return Access::Public;
  if (w == "private") return Access::Private;
  return Access::Protected;
}

// What may follow a modifier for it to be one: a property name, "[", "{", "*", "...", "#x".
bool can_follow_modifier(Tok t) {
  return t == Tok::Identifier || t == Tok::String || t == Tok::Number || t == Tok::BigInt || t == Tok::LBracket ||
         t == Tok::LBrace || t == Tok::Star || t == Tok::Ellipsis || t == Tok::PrivateName || is_keyword(t);
}

}  // namespace

// ---- members of object types and interfaces ---------------------------------------------------

bool Parser::parse_ts_type_members(NodeList& out) {
  if (!expect(Tok::LBrace)) return false;
  size_t mark = scratch_.size();
  while (!at(Tok::RBrace)) {
    if (failed_ || at(Tok::EndOfFile)) {
      if (!failed_) expect(Tok::RBrace);
      return false;
    }
    Node* m = parse_ts_type_member();
    if (!m) return false;
    scratch_.push_back(m);
    // Members end with ";" or ",", or a line break, or the closing brace.
    if (!eat(Tok::Semicolon) && !eat(Tok::Comma) && !at(Tok::RBrace) && !tok().newline_before()) {
      unexpected();
      return false;
    }
  }
  next();
  out = take_list(mark);
  return true;
}

// "[" starts an index signature when "[name:" or "[name," follows (modifiers before the name are
// skipped), or "[]" / "[..." which only an index signature could mean.
bool Parser::is_ts_unambiguous_index_signature() {
  Snapshot s = snapshot();
  next();  // [
  bool result = false;
  if (at(Tok::Ellipsis) || at(Tok::RBracket)) {
    result = true;
  } else {
    while (at(Tok::Identifier) && !tok().escaped() &&
           (is_accessibility(tok().value) || tok().value == "readonly")) {
      Token after = peek();
      if (after.kind != Tok::Identifier && !is_keyword(after.kind)) break;
      next();
    }
    if (at(Tok::Identifier) || is_keyword(kind())) {
      next();
      if (at(Tok::Colon) || at(Tok::Comma)) {
        result = true;
      } else if (at(Tok::Question)) {
        next();
        result = at(Tok::Colon) || at(Tok::Comma) || at(Tok::RBracket);
      }
    }
  }
  rollback(s);
  return result;
}

Node* Parser::parse_ts_index_signature(uint32_t start, bool readonly, bool is_static, Access access) {
  if (access != Access::None) return fail(format("'", to_text(access), "' modifier cannot appear on an index signature"), start, tok().start);
  next();  // [
  size_t mark = scratch_.size();
  bool ok = parse_comma_list(Tok::RBracket, true, [&] {
    uint32_t p_start = tok().start;
    if (!at(Tok::Identifier) && !is_keyword(kind())) return unexpected(), false;
    auto* id = static_cast<Identifier*>(parse_identifier_name());
    if (at(Tok::Colon)) {
      id->typeAnnotation = parse_ts_type_annotation();
      if (!id->typeAnnotation) return false;
      id->end = prev_end();
    }
    (void)p_start;
    scratch_.push_back(id);
    return true;
  });
  if (!ok) return nullptr;
  auto* sig = make_node<TSIndexSignature>(arena_, start, 0);
  sig->parameters = take_list(mark);
  sig->readonly = readonly;
  sig->static_ = is_static;
  sig->accessibility = access;
  if (at(Tok::Colon)) {
    sig->typeAnnotation = parse_ts_type_annotation();
    if (!sig->typeAnnotation) return nullptr;
  }
  sig->end = prev_end();
  return sig;
}

// Type parameters, parameters and the return type of a signature. With `return_colon` the
// return type follows ":" (members, declarations), else nothing is parsed after the parameters.
bool Parser::parse_ts_signature(NodeList& params, Node*& type_params, Node*& return_type, bool return_colon) {
  if (at(Tok::Lt)) {
    type_params = parse_ts_type_parameters();
    if (!type_params) return false;
  }
  if (!at(Tok::LParen)) {
    unexpected();
    return false;
  }
  if (!parse_formal_params(params)) return false;
  if (return_colon && at(Tok::Colon)) {
    return_type = parse_ts_return_type();
    if (!return_type) return false;
  }
  return true;
}

Node* Parser::parse_ts_type_member() {
  DepthGuard guard(this);
  if (!guard) return nullptr;
  uint32_t start = tok().start;
  if (at(Tok::LParen) || at(Tok::Lt)) {
    auto* sig = make_node<TSCallSignatureDeclaration>(arena_, start, 0);
    if (!parse_ts_signature(sig->params, sig->typeParameters, sig->returnType, true)) return nullptr;
    sig->end = prev_end();
    return sig;
  }
  if (at(Tok::New)) {
    Token after = peek();
    if (after.kind == Tok::LParen || after.kind == Tok::Lt) {
      next();
      auto* sig = make_node<TSConstructSignatureDeclaration>(arena_, start, 0);
      if (!parse_ts_signature(sig->params, sig->typeParameters, sig->returnType, true)) return nullptr;
      sig->end = prev_end();
      return sig;
    }
  }
  bool readonly = false, is_static = false;
  Access access = Access::None;
  while (at(Tok::Identifier) && !tok().escaped()) {
    std::string_view w = tok().value;
    if (w != "readonly" && w != "static" && !is_accessibility(w)) break;
    Token after = peek();
    if (!can_follow_modifier(after.kind) || after.newline_before()) break;
    if (w != "readonly") {
      if (after.kind == Tok::LBracket) return fail(format("'", w, "' modifier cannot appear on an index signature"), tok().start, tok().end);
      return fail(format("'", w, "' modifier cannot appear on a type member"), tok().start, tok().end);
    }
    if (w == "readonly") readonly = true;
    else if (w == "static") is_static = true;
    else access = access_of(w);
    next();
  }
  MethodKind mkind = MethodKind::Method;
  if (at_contextual("get") || at_contextual("set")) {
    Token after = peek();
    if (after.kind == Tok::LBracket || after.kind == Tok::Identifier || after.kind == Tok::String ||
        after.kind == Tok::Number || after.kind == Tok::BigInt || after.kind == Tok::PrivateName ||
        is_keyword(after.kind)) {
      mkind = tok().value == "get" ? MethodKind::Get : MethodKind::Set;
      next();
    }
  }
  if (mkind == MethodKind::Method && at(Tok::LBracket) && is_ts_unambiguous_index_signature())
    return parse_ts_index_signature(start, readonly, is_static, access);
  bool computed = false;
  Node* key = parse_property_name(computed, true);
  if (!key) return nullptr;
  bool optional = eat(Tok::Question);
  if (at(Tok::LParen) || at(Tok::Lt) || mkind != MethodKind::Method) {
    if (readonly) return fail("'readonly' modifier can only appear on a property declaration or index signature", start, key->end);
    auto* m = make_node<TSMethodSignature>(arena_, start, 0);
    m->key = key;
    m->computed = computed;
    m->optional = optional;
    m->method_kind = mkind;
    m->readonly = readonly;
    m->static_ = is_static;
    m->accessibility = access;
    if (!parse_ts_signature(m->params, m->typeParameters, m->returnType, true)) return nullptr;
    m->end = prev_end();
    return m;
  }
  auto* p = make_node<TSPropertySignature>(arena_, start, 0);
  p->key = key;
  p->computed = computed;
  p->optional = optional;
  p->readonly = readonly;
  p->static_ = is_static;
  p->accessibility = access;
  if (at(Tok::Colon)) {
    p->typeAnnotation = parse_ts_type_annotation();
    if (!p->typeAnnotation) return nullptr;
  }
  p->end = prev_end();
  return p;
}

// ---- parameters ------------------------------------------------------------------------------

// Records one modifier word of a class member or a parameter property. Each may appear once, and
// a member has one accessibility: "public public x" and "public private x" are both mistakes.
// They come in TypeScript's order (accessibility, static, override, readonly; abstract before
// override), and "declare" goes with neither "override" nor, on a member, "abstract"; "static" and
// "private" do not go with "abstract".
bool Parser::add_ts_modifier(TsMemberModifiers& mods, const Token& word) {
  std::string_view w = word.value;
  auto must_precede = [&](std::string_view later) {
    return fail(format(format("'", w, "' modifier must precede '"), later, "' modifier"), word.start, word.end), false;
  };
  auto cannot_go_with = [&](std::string_view other) {
    return fail(format(format("'", w, "' modifier cannot be used with '"), other, "' modifier"), word.start, word.end), false;
  };
  if (is_accessibility(w)) {
    if (mods.access != Access::None) return fail("Accessibility modifier already seen", word.start, word.end), false;
    if (mods.override) return must_precede("override");
    if (mods.is_static) return must_precede("static");
    if (mods.readonly) return must_precede("readonly");
    if (mods.abstract) return must_precede("abstract");
    if (w == "private" && mods.abstract) return cannot_go_with("abstract");
    mods.access = access_of(w);
    return true;
  }
  bool* flag;
  if (w == "static") flag = &mods.is_static;
  else if (w == "abstract") flag = &mods.abstract;
  else if (w == "override") flag = &mods.override;
  else if (w == "readonly") flag = &mods.readonly;
  else flag = &mods.declare;
  if (*flag) return fail(format("`", w, "` modifier already seen"), word.start, word.end), false;
  if (w == "static") {
    if (mods.readonly) return must_precede("readonly");
    if (mods.abstract) return cannot_go_with("abstract");
    if (mods.override) return must_precede("override");
  } else if (w == "override") {
    if (mods.declare) return cannot_go_with("declare");
    if (mods.readonly) return must_precede("readonly");
  } else if (w == "abstract") {
    if (mods.is_static) return cannot_go_with("static");
    if (mods.access == Access::Private) return cannot_go_with("private");
    if (mods.override) return must_precede("override");
  } else if (w == "declare") {
    if (mods.override) return cannot_go_with("override");
  }
  *flag = true;
  return true;
}

// One formal parameter in a TypeScript file: decorators, then accessibility / "readonly" /
// "override" (a TSParameterProperty), then "this" or a binding with "?", a type and a default.
Node* Parser::parse_ts_parameter_modifiers_and_element(bool allow_properties) {
  uint32_t start = tok().start;
  NodeList decorators;
  if (at(Tok::At) && !parse_decorators(decorators)) return nullptr;
  TsMemberModifiers mods;
  bool any_modifier = false;
  while (at(Tok::Identifier) && !tok().escaped()) {
    std::string_view w = tok().value;
    if (!is_accessibility(w) && w != "readonly" && w != "override" && w != "static") break;
    Token after = peek();
    if (after.kind != Tok::Identifier && after.kind != Tok::LBrace && after.kind != Tok::LBracket &&
        after.kind != Tok::Ellipsis && after.kind != Tok::This && !(after.kind == Tok::At))
      break;
    if (!add_ts_modifier(mods, tok())) return nullptr;
    add_type_mark(tok().start);
    any_modifier = true;
    next();
  }
  (void)allow_properties;
  uint32_t el_start = tok().start;
  Node* el;
  if (at(Tok::Ellipsis)) {
    next();
    Node* arg = parse_binding_target();
    if (!arg) return nullptr;
    auto* rest = make<RestElement>(el_start);
    rest->argument = arg;
    if (at(Tok::Question)) {
      add_type_mark(tok().start);
      next();
      rest->optional = true;
    }
    if (at(Tok::Colon)) {
      rest->typeAnnotation = parse_ts_type_annotation();
      if (!rest->typeAnnotation) return nullptr;
    }
    if (at(Tok::Assign)) return fail("Rest parameter may not have a default initializer", tok().start, tok().end);
    rest->end = prev_end();
    rest->decorators = decorators;
    el = rest;
  } else {
    Node* target;
    if (at(Tok::This)) {
      auto* id = make<Identifier>(tok().start, tok().end);
      id->name = "this";
      add_type_mark(tok().start);
      next();
      target = id;
    } else {
      target = parse_binding_target();
    }
    if (!target) return nullptr;
    bool optional = false;
    if (at(Tok::Question)) {
      add_type_mark(tok().start);
      next();
      optional = true;
    }
    Node* ann = nullptr;
    if (at(Tok::Colon)) {
      ann = parse_ts_type_annotation();
      if (!ann) return nullptr;
    }
    switch (target->kind) {
      case NodeKind::Identifier: {
        auto* id = static_cast<Identifier*>(target);
        id->optional = optional;
        id->typeAnnotation = ann;
        id->end = prev_end();
        if (!any_modifier) id->decorators = decorators;
        break;
      }
      case NodeKind::ObjectPattern: {
        auto* op = static_cast<ObjectPattern*>(target);
        op->optional = optional;
        op->typeAnnotation = ann;
        op->end = prev_end();
        if (!any_modifier) op->decorators = decorators;
        break;
      }
      case NodeKind::ArrayPattern: {
        auto* ap = static_cast<ArrayPattern*>(target);
        ap->optional = optional;
        ap->typeAnnotation = ann;
        ap->end = prev_end();
        if (!any_modifier) ap->decorators = decorators;
        break;
      }
      default:
        break;
    }
    el = target;
    if (at(Tok::Assign)) {
      next();
      Node* def = parse_assign();
      if (!def) return nullptr;
      auto* ap = make<AssignmentPattern>(el_start);
      ap->left = target;
      ap->right = def;
      // "m(@d x = 1)": the decorators belong to the parameter, the whole "x = 1".
      if (!any_modifier) {
        ap->decorators = decorators;
        if (auto* id = target->as<Identifier>()) id->decorators = NodeList{};
        if (auto* op = target->as<ObjectPattern>()) op->decorators = NodeList{};
        if (auto* arr = target->as<ArrayPattern>()) arr->decorators = NodeList{};
      }
      el = ap;
    }
  }
  if (!any_modifier) return el;
  if (mods.is_static) return fail("'static' modifier cannot appear on a parameter", start, el->end);
  if (el->kind == NodeKind::RestElement) return fail("A parameter property cannot be declared using a rest parameter", start, el->end);
  Node* bound = el->kind == NodeKind::AssignmentPattern ? static_cast<AssignmentPattern*>(el)->left : el;
  if (bound->kind != NodeKind::Identifier) return fail("A parameter property may not be declared using a binding pattern", start, el->end);
  auto* pp = make<TSParameterProperty>(start);
  pp->decorators = decorators;
  pp->parameter = el;
  pp->accessibility = mods.access;
  pp->readonly = mods.readonly;
  pp->override = mods.override;
  pp->static_ = mods.is_static;
  return pp;
}

bool Parser::parse_ts_binding_annotation(Node* binding) {
  Node* ann = parse_ts_type_annotation();
  if (!ann) return false;
  switch (binding->kind) {
    case NodeKind::Identifier: static_cast<Identifier*>(binding)->typeAnnotation = ann; break;
    case NodeKind::ObjectPattern: static_cast<ObjectPattern*>(binding)->typeAnnotation = ann; break;
    case NodeKind::ArrayPattern: static_cast<ArrayPattern*>(binding)->typeAnnotation = ann; break;
    default: break;
  }
  binding->end = prev_end();
  return true;
}

// ---- expressions --------------------------------------------------------------------------------

namespace {
// "as const" and "<const>x": TS-ESTree writes the "const" as a type reference.
Node* make_const_reference(Arena& arena, uint32_t start, uint32_t end) {
  auto* id = make_node<Identifier>(arena, start, end);
  id->name = "const";
  auto* ref = make_node<TSTypeReference>(arena, start, end);
  ref->typeName = id;
  return ref;
}
}  // namespace

Node* Parser::parse_ts_as_or_satisfies(Node* left, uint32_t start) {
  bool is_as = tok().value == "as";
  next();
  Node* type;
  if (is_as && at(Tok::Const)) {
    type = make_const_reference(arena_, tok().start, tok().end);
    next();
  } else {
    type = parse_ts_type();
    if (!type) return nullptr;
  }
  add_type_mark(start);
  if (is_as) {
    auto* n = make<TSAsExpression>(start);
    n->expression = left;
    n->typeAnnotation = type;
    return n;
  }
  auto* n = make<TSSatisfiesExpression>(start);
  n->expression = left;
  n->typeAnnotation = type;
  return n;
}

Node* Parser::parse_ts_type_assertion() {
  uint32_t start = tok().start;
  uint32_t lt_end = tok().end;
  Snapshot s = snapshot();
  next();  // <
  Node* type;
  if (at(Tok::Const)) {
    type = make_const_reference(arena_, tok().start, tok().end);
    next();
  } else {
    type = parse_ts_type();
  }
  if (type) lex_.rescan_greater_than();
  if (!type || !at(Tok::Gt)) {
    // The error of the type is kept, not found again by a second parse: in "<a<(p = <a<(p = x"
    // every level would parse its type twice, and the nested levels 2^n times.
    if (type) expect(Tok::Gt);
    Diagnostic error = diag_;
    // "<a/>" and "<a href=...>" in a ".ts" file were meant as JSX.
    rollback(s);
    next();
    if (at(Tok::Identifier)) {
      Token after = peek();
      if (after.kind == Tok::Slash || after.kind == Tok::Identifier)
        return fail("JSX syntax is disabled for this file; use a .jsx or .tsx file name", start, lt_end);
    }
    return fail(error.message, error.start, error.end);
  }
  next();  // >
  Node* expr = parse_unary(nullptr);
  if (!expr) return nullptr;
  auto* n = make<TSTypeAssertion>(start);
  add_type_mark(start);
  n->typeAnnotation = type;
  n->expression = expr;
  return n;
}

Node* Parser::parse_ts_type_arguments_in_chain(Node* callee, uint32_t start, bool optional) {
  Node* args = try_parse_ts_type_arguments_in_expression();
  if (!args) return nullptr;
  if (at(Tok::LParen)) {
    auto* call = make_node<CallExpression>(arena_, start, 0);
    call->callee = callee;
    call->typeArguments = args;
    call->optional = optional;
    if (!parse_arguments(call->arguments, nullptr)) return nullptr;
    call->end = prev_end();
    return call;
  }
  if (optional) return expect(Tok::LParen), nullptr;
  if (at(Tok::NoSubstitutionTemplate) || at(Tok::TemplateHead)) {
    Node* quasi = parse_template_literal(true);
    if (!quasi) return nullptr;
    auto* tt = make<TaggedTemplateExpression>(start);
    tt->tag = callee;
    tt->typeArguments = args;
    tt->quasi = quasi;
    return tt;
  }
  auto* inst = make<TSInstantiationExpression>(start);
  inst->expression = callee;
  inst->typeArguments = args;
  return inst;
}

// ---- arrow functions with types ------------------------------------------------------------------

// In a ".tsx" file "<T,>", "<T extends U>" and "<const T,>" start generic arrows; "<T>" and
// "<T extends>" are JSX.
namespace {
// The common answers of ts_tsx_generic_arrow_ahead read from the bytes after the "<" at `at`:
// a tag name followed by what no type parameter is followed by ("<div>", "<a.b", "<Foo x=",
// "<div\n  id", "<>"), 0; anything else (",", "=", "extends", "const", comments, escapes,
// characters beyond ASCII), -1 for the token-level check.
// Bytes of ASCII names: 1 for a letter, "_" or "$", 2 for a digit.
constexpr auto kNameBytes = [] {
  std::array<uint8_t, 256> t{};
  for (int c = 'a'; c <= 'z'; ++c) t[c] = t[c - 'a' + 'A'] = 1;
  t['_'] = t['$'] = 1;
  for (int c = '0'; c <= '9'; ++c) t[c] = 2;
  return t;
}();

int tsx_tag_ahead(std::string_view src, size_t at) {
  const char* p = src.data() + at + 1;
  const char* end = src.data() + src.size();
  auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  auto kind = [](char c) { return kNameBytes[static_cast<unsigned char>(c)]; };
  auto is_word = [](const char* w, const char* e, const char* text, size_t n) {
    return static_cast<size_t>(e - w) == n && std::memcmp(w, text, n) == 0;
  };
  while (p < end && is_space(*p)) ++p;
  if (p >= end) return -1;
  if (*p == '>') return 0;
  if (kind(*p) != 1) return -1;
  const char* w = p;
  while (p < end && kind(*p)) ++p;
  if (is_word(w, p, "const", 5) || is_word(w, p, "extends", 7)) return -1;
  while (p < end && is_space(*p)) ++p;
  if (p >= end) return -1;
  char c = *p;
  if (kind(c) == 1) {
    // An attribute name, unless the word is "extends" (only its first eight bytes need a look).
    bool extends = end - p >= 7 && std::memcmp(p, "extends", 7) == 0 && (end - p == 7 || !kind(p[7]));
    return extends ? -1 : 0;
  }
  if (c == '>' || c == '.' || c == ':' || c == '-' || c == '{') return 0;
  if (c == '/' && p + 1 < end && p[1] == '>') return 0;  // "<Icon />" (a "/" before anything else may start a comment)
  return -1;
}

// Whether the "(" at `at` is followed by a byte that no parameter list goes on with ("(<div>",
// "((a))", "('a')", "(1 + x)", "(!a)"): then no arrow can start there. Parameters start with a name,
// "this", "...", "[", "{", "@" or the ")" itself; a "/" may start a comment.
bool paren_starts_no_parameters(std::string_view src, size_t at) {
  const char* p = src.data() + at + 1;
  const char* end = src.data() + src.size();
  while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')) ++p;
  if (p >= end) return false;
  switch (*p) {
    case '<': case '(': case '"': case '\'': case '`': case '!': case '-': case '+': case '~':
    case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9':
      return true;
    default:
      return false;
  }
}
}  // namespace

bool Parser::ts_tsx_generic_arrow_ahead() {
  if (tsx_tag_ahead(src_, tok().start) == 0) return false;
  Snapshot s = snapshot();
  next();  // <
  if (at(Tok::Const)) next();
  bool result = false;
  if (at(Tok::Identifier)) {
    next();
    if (at(Tok::Extends)) {
      next();
      result = !at(Tok::Assign) && !at(Tok::Gt) && !at(Tok::Slash);
    } else {
      result = at(Tok::Comma) || at(Tok::Assign);
    }
  }
  rollback(s);
  return result;
}

// Tries "<T>(params): R => body" at `start` (the current token is "(" or "<"). Returns the arrow,
// or null with everything rolled back when the head does not parse as an arrow's; a failure
// inside the body of a real arrow stays a failure. Heads that failed once are not tried again, so
// "(a = (b = (c = 1)))" stays linear.
Node* Parser::try_parse_ts_arrow(uint32_t start, bool async, bool no_in) {
  uint32_t head = tok().start;
  // A head that fails at its first parameter is not tried (its parse would roll back at once).
  if (at(Tok::LParen) && paren_starts_no_parameters(src_, head)) return nullptr;
  if (ts_failed_arrows_.count(head)) return nullptr;
  // TypeScript reads an arrow that is the consequent of "?:" itself (not one nested in brackets,
  // arguments or JSX there) with a return type only when a ":" follows the whole arrow.
  bool in_consequent = consequent_level_ && consequent_level_ == assign_level_;
  Snapshot s = snapshot();
  Node* type_params = nullptr;
  NodeList params;
  Node* return_type = nullptr;
  bool ok = true;
  // The parameters are parsed in the arrow's own context: "async (await) => 1" is an error.
  uint32_t saved_ctx = ctx_;
  if (async) ctx_ |= kCtxAsync;
  else ctx_ &= ~kCtxAsync;
  if (at(Tok::Lt)) {
    type_params = parse_ts_type_parameters();
    ok = type_params != nullptr;
  }
  ok = ok && at(Tok::LParen) && parse_formal_params(params);
  if (ok && at(Tok::Colon)) {
    return_type = parse_ts_return_type();
    ok = return_type != nullptr;
  }
  ctx_ = saved_ctx;
  ok = ok && at(Tok::Arrow) && !tok().newline_before();
  if (!ok) {
    rollback(s);
    ts_failed_arrows_.insert(head);
    return nullptr;
  }
  if (yield_pos_ != s.yield_pos || await_pos_ != s.await_pos) {
    uint32_t p = yield_pos_ != s.yield_pos ? yield_pos_ : await_pos_;
    return fail(yield_pos_ != s.yield_pos ? "Yield expression cannot be a default value" : "Await expression cannot be a default value", p, p + 5);
  }
  Node* arrow = parse_arrow(start, params, async, no_in);
  if (!arrow) return nullptr;
  // "a ? (b): c => d : e" keeps the return type only when a ":" follows the whole arrow.
  if (in_consequent && return_type && !at(Tok::Colon)) {
    rollback(s);
    ts_failed_arrows_.insert(head);
    return nullptr;
  }
  auto* fn = static_cast<ArrowFunctionExpression*>(arrow);
  fn->typeParameters = type_params;
  fn->returnType = return_type;
  return fn;
}

// ---- declarations ------------------------------------------------------------------------------

namespace {
// What an ambient constant or read-only field may be initialized with: a string, number or bigint
// literal (negated too), a template without substitutions, or an enum member ("E.A", "E['A']").
bool is_ambient_constant_value(const Node* n) {
  if (auto* u = n->as<UnaryExpression>()) {
    if (u->operator_ != Op::Neg && u->operator_ != Op::Pos) return false;
    n = u->argument;
    return n->kind == NodeKind::NumericLiteral || n->kind == NodeKind::BigIntLiteral;
  }
  switch (n->kind) {
    case NodeKind::StringLiteral:
    case NodeKind::NumericLiteral:
    case NodeKind::BigIntLiteral:
      return true;
    case NodeKind::TemplateLiteral:
      return static_cast<const TemplateLiteral*>(n)->expressions.size() == 0;
    case NodeKind::MemberExpression: {
      auto* m = static_cast<const MemberExpression*>(n);
      const Node* object = m->object;
      while (auto* inner = object->as<MemberExpression>()) {
        if (inner->computed) return false;
        object = inner->object;
      }
      return object->kind == NodeKind::Identifier && (!m->computed || m->property->kind == NodeKind::StringLiteral);
    }
    default:
      return false;
  }
}
}  // namespace

bool Parser::check_ts_ambient_initializer(Node* init, bool constant, bool typed) {
  if (!init || !ts_ambient_) return true;
  if (!constant || typed) return fail("Initializers are not allowed in ambient contexts", init->start, init->end), false;
  if (!is_ambient_constant_value(init))
    return fail("A 'const' initializer in an ambient context must be a string or numeric literal or literal enum reference", init->start, init->end), false;
  return true;
}

// TypeScript's rules for one variable declarator: "x!" only on a "let" or "var" statement's
// identifier with a type and no initializer outside ambient code; ambient initializers only on
// untyped constants; no type on the variable of a for-in or for-of head.
bool Parser::check_ts_declarator(VariableDeclarator* d, VarKind kind, bool in_for) {
  auto* id = d->id->as<Identifier>();
  Node* type = id ? id->typeAnnotation : nullptr;
  if (auto* a = d->id->as<ArrayPattern>()) type = a->typeAnnotation;
  if (auto* o = d->id->as<ObjectPattern>()) type = o->typeAnnotation;
  if (d->definite) {
    uint32_t at = id ? id->end : d->id->end;
    if (d->init) return fail("Declarations with initializers cannot also have definite assignment assertions", d->id->start, at), false;
    if (!type) return fail("Declarations with definite assignment assertions must also have type annotations", d->id->start, at), false;
    if (ts_ambient_ || in_for || kind == VarKind::Const || kind == VarKind::Using || kind == VarKind::AwaitUsing)
      return fail("A definite assignment assertion '!' is not permitted in this context", d->id->start, at), false;
  }
  if (in_for && type && !d->init && (at(Tok::In) || at_contextual("of")))
    return fail(at(Tok::In) ? "The left-hand side of a 'for...in' statement cannot use a type annotation"
                            : "The left-hand side of a 'for...of' statement cannot use a type annotation",
                type->start, type->end),
           false;
  return check_ts_ambient_initializer(d->init, kind == VarKind::Const, type != nullptr);
}

bool Parser::ts_word_starts_declaration(std::string_view w) {
  Token after = peek();
  if (after.newline_before() && w != "global") return false;
  if (w == "type" || w == "interface") return after.kind == Tok::Identifier || (w == "interface" && is_keyword(after.kind));
  if (w == "namespace") return after.kind == Tok::Identifier;
  if (w == "module") return after.kind == Tok::Identifier || after.kind == Tok::String;
  if (w == "abstract") return after.kind == Tok::Class;
  if (w == "global") return after.kind == Tok::LBrace && !after.newline_before();
  if (w == "declare") {
    switch (after.kind) {
      case Tok::Var: case Tok::Const: case Tok::Function: case Tok::Class: case Tok::Enum:
        return true;
      case Tok::Identifier:
        return !after.escaped();
      default:
        return false;
    }
  }
  return false;
}

// After "declare" (or at the start of a statement): "interface", "type", "namespace", "module",
// "global", "abstract class", "enum", "const enum" and, after "declare", the JavaScript
// declarations too.
Node* Parser::parse_ts_declaration(uint32_t start, bool declare, bool& matched) {
  matched = true;
  add_type_mark(start);
  if (at(Tok::Enum)) return parse_ts_enum(start, false, declare);
  if (at(Tok::Const) && peek().kind == Tok::Enum) {
    next();
    return parse_ts_enum(start, true, declare);
  }
  if (at(Tok::Identifier) && !tok().escaped()) {
    std::string_view w = tok().value;
    if ((w == "interface" || w == "type" || w == "namespace" || w == "module" || w == "abstract" || w == "global") &&
        ts_word_starts_declaration(w)) {
      if (w == "interface") return parse_ts_interface(start, declare);
      if (w == "type") return parse_ts_type_alias(start, declare);
      if (w == "namespace" || w == "module" || w == "global") return parse_ts_module(start, declare);
      next();  // abstract
      next_class_abstract_ = true;
      Node* c = parse_class(start, true, false, NodeList{});
      if (!c) return nullptr;
      auto* cd = static_cast<ClassDeclaration*>(c);
      cd->abstract = true;
      cd->declare = declare;
      return cd;
    }
  }
  if (declare) {
    bool was_ambient = ts_ambient_;
    ts_ambient_ = true;
    Node* d = nullptr;
    if (at_contextual("using")) {
      ts_ambient_ = was_ambient;
      return fail("'declare' modifier cannot appear on a 'using' declaration", start, tok().end);
    }
    if (at(Tok::Var) || at(Tok::Const) || at_contextual("let")) {
      VarKind vk = at(Tok::Var) ? VarKind::Var : at(Tok::Const) ? VarKind::Const : at_contextual("let") ? VarKind::Let : VarKind::Using;
      next();
      d = parse_var_statement(vk, start);
      if (d) static_cast<VariableDeclaration*>(d)->declare = true;
    } else if (at(Tok::Function)) {
      d = parse_function(start, true, false, false, StmtContext::Block);
      if (d && d->kind == NodeKind::TSDeclareFunction) static_cast<TSDeclareFunction*>(d)->declare = true;
      else if (d) static_cast<FunctionDeclaration*>(d)->declare = true;
    } else if (at_contextual("async") && peek().kind == Tok::Function) {
      next();
      d = parse_function(start, true, true, false, StmtContext::Block);
      if (d && d->kind == NodeKind::TSDeclareFunction) static_cast<TSDeclareFunction*>(d)->declare = true;
    } else if (at(Tok::Class)) {
      d = parse_class(start, true, false, NodeList{});
      if (d) static_cast<ClassDeclaration*>(d)->declare = true;
    } else {
      ts_ambient_ = was_ambient;
      return unexpected();
    }
    ts_ambient_ = was_ambient;
    return d;
  }
  matched = false;
  return nullptr;
}

// At an identifier that starts a statement: a TypeScript declaration, or null (not one; nothing
// consumed) so that the statement is parsed as JavaScript.
Node* Parser::try_parse_ts_declaration_statement(uint32_t start, StmtContext ctx) {
  (void)ctx;
  if (!at(Tok::Identifier) || tok().escaped()) return nullptr;
  std::string_view w = tok().value;
  if (w == "declare") {
    if (!ts_word_starts_declaration(w)) return nullptr;
    Snapshot s = snapshot();
    next();
    if (at(Tok::Identifier)) {
      std::string_view w2 = tok().value;
      bool js_decl = w2 == "let" || w2 == "using" || (w2 == "async" && peek().kind == Tok::Function);
      if (!js_decl && !((w2 == "interface" || w2 == "type" || w2 == "namespace" || w2 == "module" ||
                         w2 == "abstract" || w2 == "global") && ts_word_starts_declaration(w2))) {
        rollback(s);
        return nullptr;
      }
    }
    bool was_ambient = ts_ambient_;
    ts_ambient_ = true;
    bool matched;
    Node* d = parse_ts_declaration(start, true, matched);
    ts_ambient_ = was_ambient;
    if (!matched) return unexpected();
    return d;
  }
  if (w == "interface" || w == "type" || w == "namespace" || w == "module" || w == "abstract" || w == "global") {
    bool matched;
    Node* d = parse_ts_declaration(start, false, matched);
    if (!matched) return nullptr;
    return d;
  }
  return nullptr;
}

bool Parser::parse_ts_heritage_list(NodeList& out, bool interface) {
  size_t mark = scratch_.size();
  do {
    uint32_t s = tok().start;
    Node* expr = parse_identifier_reference();
    if (!expr) return false;
    while (at(Tok::Dot)) {
      next();
      Node* prop = parse_identifier_name();
      if (!prop) return false;
      auto* m = make<MemberExpression>(s);
      m->object = expr;
      m->property = prop;
      expr = m;
    }
    Node* args = nullptr;
    if (at(Tok::Lt)) {
      args = parse_ts_type_arguments();
      if (!args) return false;
    }
    if (interface) {
      auto* h = make<TSInterfaceHeritage>(s);
      h->expression = expr;
      h->typeArguments = args;
      scratch_.push_back(h);
    } else {
      auto* h = make<TSClassImplements>(s);
      h->expression = expr;
      h->typeArguments = args;
      scratch_.push_back(h);
    }
  } while (eat(Tok::Comma));
  out = take_list(mark);
  return true;
}

Node* Parser::parse_ts_interface(uint32_t start, bool declare) {
  next();  // interface
  auto* decl = make_node<TSInterfaceDeclaration>(arena_, start, 0);
  decl->declare = declare;
  if (!at(Tok::Identifier)) return unexpected();
  decl->id = parse_identifier_name();
  if (!decl->id) return nullptr;
  note_ts_declaration(static_cast<Identifier*>(decl->id)->name, false);
  if (at(Tok::Lt)) {
    decl->typeParameters = parse_ts_type_parameters();
    if (!decl->typeParameters) return nullptr;
  }
  if (eat(Tok::Extends) && !parse_ts_heritage_list(decl->extends, true)) return nullptr;
  uint32_t body_start = tok().start;
  auto* body = make_node<TSInterfaceBody>(arena_, body_start, 0);
  if (!parse_ts_type_members(body->body)) return nullptr;
  body->end = prev_end();
  decl->body = body;
  decl->end = prev_end();
  return decl;
}

Node* Parser::parse_ts_type_alias(uint32_t start, bool declare) {
  next();  // type
  auto* decl = make_node<TSTypeAliasDeclaration>(arena_, start, 0);
  decl->declare = declare;
  decl->id = parse_binding_identifier();
  if (!decl->id) return nullptr;
  note_ts_declaration(static_cast<Identifier*>(decl->id)->name, false);
  if (at(Tok::Lt)) {
    decl->typeParameters = parse_ts_type_parameters();
    if (!decl->typeParameters) return nullptr;
  }
  if (!expect(Tok::Assign)) return nullptr;
  // "type Uppercase<S> = intrinsic" names the compiler's own implementation.
  if (at_contextual("intrinsic")) {
    Token after = peek();
    if (after.kind != Tok::Dot && after.kind != Tok::Lt && after.kind != Tok::LBracket &&
        (after.kind == Tok::Semicolon || after.kind == Tok::RBrace || after.kind == Tok::EndOfFile || after.newline_before())) {
      decl->typeAnnotation = make<TSIntrinsicKeyword>(tok().start, tok().end);
      next();
    }
  }
  if (!decl->typeAnnotation) {
    decl->typeAnnotation = parse_ts_type();
    if (!decl->typeAnnotation) return nullptr;
  }
  if (!semicolon()) return nullptr;
  decl->end = prev_end();
  return decl;
}

Node* Parser::parse_ts_enum(uint32_t start, bool is_const, bool declare) {
  next();  // enum
  auto* decl = make_node<TSEnumDeclaration>(arena_, start, 0);
  add_type_mark(start);
  add_declaration(start);
  decl->const_ = is_const;
  decl->declare = declare;
  decl->id = parse_binding_identifier();
  if (!decl->id) return nullptr;
  note_ts_declaration(static_cast<Identifier*>(decl->id)->name, false);
  uint32_t body_start = tok().start;
  if (!expect(Tok::LBrace)) return nullptr;
  size_t mark = scratch_.size();
  bool ok = parse_comma_list(Tok::RBrace, true, [&] {
    uint32_t m_start = tok().start;
    auto* m = make_node<TSEnumMember>(arena_, m_start, 0);
    if (at(Tok::String)) {
      m->id = parse_string_literal();
    } else if (at(Tok::LBracket)) {
      // "[x]" members are an error (TypeScript's checker lets '["x"]' through; its ESTree does not).
      next();
      m->id = parse_assign();
      m->computed = true;
      if (!m->id || !expect(Tok::RBracket)) return false;
      return fail("Computed property names are not allowed in enums", m->id->start, m->id->end), false;
    } else if (at(Tok::Identifier) || is_keyword(kind())) {
      m->id = parse_identifier_name();
    } else if (at(Tok::Number)) {
      return fail("An enum member cannot have a numeric name", tok().start, tok().end), false;
    } else {
      return unexpected(), false;
    }
    if (!m->id) return false;
    if (eat(Tok::Assign)) {
      m->initializer = parse_assign();
      if (!m->initializer) return false;
    }
    m->end = prev_end();
    scratch_.push_back(m);
    return true;
  });
  if (!ok) return nullptr;
  auto* body = make<TSEnumBody>(body_start);
  body->members = take_list(mark);
  decl->body = body;
  decl->end = prev_end();
  return decl;
}

Node* Parser::parse_ts_module_block(uint8_t scope_flags) {
  DepthGuard guard(this);
  if (!guard) return nullptr;
  uint32_t start = tok().start;
  if (!expect(Tok::LBrace)) return nullptr;
  auto* block = make_node<TSModuleBlock>(arena_, start, 0);
  enter_scope(scope_flags);
  // A namespace body has a directive prologue of its own ("use strict" there holds only inside).
  bool was_strict = strict_;
  bool ok = parse_statement_list(block->body, Tok::RBrace, true, true) && expect(Tok::RBrace);
  strict_ = was_strict;
  exit_scope();
  if (!ok) return nullptr;
  block->end = prev_end();
  return block;
}

// "namespace A.B {}", "module A {}", "module 'm' {}", "declare module 'm';", "declare global {}".
Node* Parser::parse_ts_module(uint32_t start, bool declare) {
  auto* decl = make_node<TSModuleDeclaration>(arena_, start, 0);
  add_declaration(start);
  decl->declare = declare;
  std::string_view w = tok().value;
  if (w == "global") {
    decl->module_kind = ModuleDeclKind::Global;
    decl->global = true;
    decl->id = parse_identifier_name();
  } else {
    next();  // namespace / module
    decl->module_kind = w == "namespace" ? ModuleDeclKind::Namespace : ModuleDeclKind::Module;
    if (at(Tok::String)) {
      decl->id = parse_string_literal();
    } else {
      uint32_t id_start = tok().start;
      Node* id = parse_identifier_reference();
      if (!id) return nullptr;
      note_ts_declaration(static_cast<Identifier*>(id)->name, false);
      while (at(Tok::Dot)) {
        next();
        Node* right = parse_identifier_name();
        if (!right) return nullptr;
        auto* q = make<TSQualifiedName>(id_start);
        q->left = id;
        q->right = right;
        id = q;
      }
      decl->id = id;
    }
  }
  if (!decl->id) return nullptr;
  if (decl->id->kind == NodeKind::StringLiteral && !at(Tok::LBrace)) {
    if (!semicolon()) return nullptr;
    decl->end = prev_end();
    return decl;
  }
  bool was_ambient = ts_ambient_;
  if (declare) ts_ambient_ = true;
  uint8_t scope_flags = decl->module_kind == ModuleDeclKind::Global ? kScopeAmbientModule | kScopeGlobal
                        : decl->id->kind == NodeKind::StringLiteral     ? kScopeAmbientModule
                                                                        : kScopeNamespace;
  decl->body = parse_ts_module_block(scope_flags);
  ts_ambient_ = was_ambient;
  if (!decl->body) return nullptr;
  decl->end = prev_end();
  return decl;
}

// After "import x" and at "=": "import x = require('m')", "import x = A.B.C".
Node* Parser::parse_ts_import_equals(uint32_t start, Node* id, ValueKind kind) {
  next();  // =
  auto* decl = make_node<TSImportEqualsDeclaration>(arena_, start, 0);
  add_declaration(start);
  decl->id = id;
  decl->importKind = kind;
  if (at_contextual("require") && peek().kind == Tok::LParen) {
    uint32_t s = tok().start;
    next();
    next();
    if (!at(Tok::String)) return unexpected();
    Node* lit = parse_string_literal();
    if (!lit || !expect(Tok::RParen)) return nullptr;
    auto* ref = make<TSExternalModuleReference>(s);
    ref->expression = lit;
    decl->moduleReference = ref;
  } else {
    // "import type F = require('m')" is allowed; a type-only alias of an entity is not.
    if (kind == ValueKind::Type) return fail("An import alias cannot use 'import type'", start, tok().start);
    decl->moduleReference = parse_ts_entity_name(false);
    if (!decl->moduleReference) return nullptr;
  }
  if (!semicolon()) return nullptr;
  decl->end = prev_end();
  return decl;
}

// ---- modules ------------------------------------------------------------------------------------

// A TypeScript file is a module when a top-level statement imports or exports
// ("import x = require('m')" does, "import x = A.B" does not); otherwise a script, as
// ".d.ts" files of global declarations are.
SourceKind Parser::ts_source_kind(const NodeList& body) {
  for (const Node* n : body) {
    switch (n->kind) {
      case NodeKind::ImportDeclaration:
      case NodeKind::ExportNamedDeclaration:
      case NodeKind::ExportDefaultDeclaration:
      case NodeKind::ExportAllDeclaration:
      case NodeKind::TSExportAssignment:
        return SourceKind::Module;
      case NodeKind::TSImportEqualsDeclaration:
        if (static_cast<const TSImportEqualsDeclaration*>(n)->moduleReference->kind == NodeKind::TSExternalModuleReference)
          return SourceKind::Module;
        break;
      default:
        break;
    }
  }
  return SourceKind::Script;
}

bool Parser::peek_is_import_from_source() {
  Lexer::State s = lex_.save();
  lex_.next();
  lex_.next();
  bool result = lex_.tok().kind == Tok::String;
  lex_.restore(s);
  return result;
}

// "{ type A }" and "{ type A as B }" are type-only specifiers; in "{ type }", "{ type as B }" the
// word is the name, and "{ type as }" / "{ type as as B }" import "as" as a type.
ValueKind Parser::parse_ts_specifier_kind() {
  if (!at_contextual("type")) return ValueKind::Value;
  Lexer::State s = lex_.save();
  lex_.next();
  Token second = lex_.tok();
  bool type_only = false;
  if (second.kind == Tok::Identifier && !second.escaped() && second.value == "as") {
    lex_.next();
    Token third = lex_.tok();
    if (third.kind == Tok::Comma || third.kind == Tok::RBrace) {
      type_only = true;
    } else if (third.kind == Tok::Identifier && third.value == "as") {
      lex_.next();
      type_only = lex_.tok().kind == Tok::Identifier || is_keyword(lex_.tok().kind);
    }
  } else {
    type_only = second.kind == Tok::Identifier || second.kind == Tok::String || is_keyword(second.kind);
  }
  lex_.restore(s);
  if (type_only) next();
  return type_only ? ValueKind::Type : ValueKind::Value;
}

Node* Parser::parse_ts_export(uint32_t start, NodeList decorators, bool& matched) {
  matched = true;
  if (at(Tok::Assign)) {
    next();
    Node* expr = parse_assign();
    if (!expr || !semicolon()) return nullptr;
    auto* n = make<TSExportAssignment>(start);
    n->expression = expr;
    return n;
  }
  if (at_contextual("as") && peek().kind == Tok::Identifier && peek().value == "namespace") {
    next();
    next();
    Node* id = parse_identifier_name();
    if (!id || !semicolon()) return nullptr;
    auto* n = make<TSNamespaceExportDeclaration>(start);
    n->id = id;
    return n;
  }
  Node* d = nullptr;
  uint32_t s = tok().start;
  if (at(Tok::Import)) {
    Token after = peek();
    if (after.kind != Tok::Identifier) {
      matched = false;
      return nullptr;
    }
    next();
    ValueKind kind = ValueKind::Value;
    if (at_contextual("type") && peek().kind == Tok::Identifier) {
      Lexer::State st = lex_.save();
      lex_.next();
      lex_.next();
      bool eq = lex_.tok().kind == Tok::Assign;
      lex_.restore(st);
      if (eq) {
        kind = ValueKind::Type;
        next();
      }
    }
    Node* id = parse_binding_identifier();
    if (!id) return nullptr;
    if (!at(Tok::Assign)) return unexpected();
    note_ts_declaration(static_cast<Identifier*>(id)->name, false);
    d = parse_ts_import_equals(s, id, kind);
  } else if (at(Tok::Enum) || (at(Tok::Const) && peek().kind == Tok::Enum) ||
             (at(Tok::Identifier) && !tok().escaped() &&
              (tok().value == "declare" || tok().value == "interface" || tok().value == "type" ||
               tok().value == "namespace" || tok().value == "module" || tok().value == "abstract" ||
               tok().value == "global") &&
              ts_word_starts_declaration(tok().value))) {
    if (at(Tok::Enum) || at(Tok::Const)) {
      bool matched_decl;
      d = parse_ts_declaration(s, false, matched_decl);
    } else {
      d = try_parse_ts_declaration_statement(s, StmtContext::TopLevel);
      if (!d && !failed_) return unexpected();
    }
    if (d && !decorators.empty() && d->kind == NodeKind::ClassDeclaration) static_cast<ClassDeclaration*>(d)->decorators = decorators;
  } else {
    matched = false;
    return nullptr;
  }
  if (!d) return nullptr;
  auto* decl = make<ExportNamedDeclaration>(start);
  decl->declaration = d;
  // Declarations that leave nothing at run time are type exports.
  bool declared = false;
  switch (d->kind) {
    case NodeKind::TSInterfaceDeclaration:
    case NodeKind::TSTypeAliasDeclaration: declared = true; break;
    case NodeKind::VariableDeclaration: declared = static_cast<VariableDeclaration*>(d)->declare; break;
    case NodeKind::TSDeclareFunction: declared = static_cast<TSDeclareFunction*>(d)->declare; break;
    case NodeKind::FunctionDeclaration: declared = static_cast<FunctionDeclaration*>(d)->declare; break;
    case NodeKind::ClassDeclaration: declared = static_cast<ClassDeclaration*>(d)->declare; break;
    case NodeKind::TSEnumDeclaration: declared = static_cast<TSEnumDeclaration*>(d)->declare; break;
    case NodeKind::TSModuleDeclaration: declared = static_cast<TSModuleDeclaration*>(d)->declare; break;
    default: break;
  }
  decl->exportKind = declared ? ValueKind::Type : ValueKind::Value;
  return decl;
}

}  // namespace jsxc::syntax
