// Classes (declarations and expressions), their members, and decorators.
#include "syntax/parser/parser_impl.h"

namespace jsxc::syntax {

namespace {
// A class element name can start here: "static x", "get [k]()", "async *#m()".
bool starts_class_element_name(Tok t) {
  // Keywords count because a member may be named by a reserved word, as in "static delete() {}".
  // `*` is not in the list: callers that accept a generator test for it themselves, while `get`,
  // `set` and `accessor` do not, so in "get *x() {}" the word `get` is taken as the name.
  return t == Tok::Identifier || t == Tok::String || t == Tok::Number || t == Tok::BigInt || t == Tok::LBracket ||
         t == Tok::PrivateName || is_keyword(t);
}
// A computed key never matches, whatever it holds: `["constructor"]() {}` is an ordinary method,
// while `constructor() {}` and `"constructor"() {}` both name the constructor.
bool key_is(const Node* key, bool computed, std::string_view name) {
  if (computed) return false;
  if (auto* id = key->as<Identifier>()) return id->name == name;
  if (auto* s = key->as<StringLiteral>()) return s->value == name;
  return false;
}
}  // namespace

// Entered at `@`. Accepts either any expression in parentheses or a dotted name with at most one
// call after it: in "@a.b(1).c" the decorator ends after `)`, because the member loop is not
// resumed. Null means the parse has failed.
Node* Parser::parse_decorator() {
  uint32_t start = tok().start;
  next();  // @
  Node* expr;
  if (at(Tok::LParen)) {
    uint32_t pstart = tok().start;
    next();
    Node* inner = parse_expression();
    if (!inner || !expect(Tok::RParen)) return nullptr;
    auto* paren = make<ParenthesizedExpression>(pstart);
    paren->expression = inner;
    expr = paren;
  } else {
    // The expression's nodes start here, after the `@`; only the Decorator itself starts at
    // `start`.
    uint32_t estart = tok().start;
    expr = parse_identifier_reference();
    if (!expr) return nullptr;
    while (eat(Tok::Dot)) {
      Node* prop = at(Tok::PrivateName) ? parse_private_name() : parse_identifier_name();
      if (!prop) return nullptr;
      // Each round wraps what was read so far, so "@a.b.c" becomes (a.b).c, and every level begins
      // at `estart`.
      auto* m = make<MemberExpression>(estart);
      m->object = expr;
      m->property = prop;
      expr = m;
    }
    Node* type_args = nullptr;
    // `<<` is tested too because the lexer joins the two brackets in "@d<<T>(x: T) => void>()",
    // where the first type argument is itself a generic function type.
    if (ts() && (at(Tok::Lt) || at(Tok::Shl))) {
      // "@d<string>()": type arguments only before the call's arguments.
      type_args = try_parse_ts_type_arguments_in_expression();
      // Null alone can mean that no type arguments were recognised, so `failed_` is looked at
      // first to keep an error already reported. A plain null, or arguments with no `(` after
      // them, is then an error of its own.
      if (failed_) return nullptr;
      if (!type_args || !at(Tok::LParen)) return unexpected();
    }
    if (at(Tok::LParen)) {
      // The node is made before its arguments because they are parsed straight into its list; its
      // end is unknown until `)` has been read and is filled in afterwards.
      auto* call = make_node<CallExpression>(arena_, estart, 0);
      call->callee = expr;
      call->typeArguments = type_args;
      if (!parse_arguments(call->arguments, nullptr)) return nullptr;
      call->end = prev_end();
      expr = call;
    }
  }
  auto* d = make<Decorator>(start);
  d->expression = expr;
  return d;
}

// Called once the decorators have been read; `start` is the class node's start and may lie before
// the current token. Anything but a class here is an error, since decorators cannot stand before
// another statement.
Node* Parser::parse_decorated_class(uint32_t start, NodeList decorators, bool allow_anonymous) {
  if (at(Tok::Class)) return parse_class(start, true, allow_anonymous, decorators);
  // TypeScript: "@d abstract class C {}", "@d declare class C {}".
  if (ts() && at(Tok::Identifier) && !tok().escaped() && (tok().value == "abstract" || tok().value == "declare")) {
    Token after = peek();
    bool declare = tok().value == "declare";
    // The next word must be on the same line, and only the order "declare abstract class" is
    // accepted. "@d abstract" with `class` on the following line drops through to the error at the
    // end.
    if (!after.newline_before() && (after.kind == Tok::Class || (declare && after.kind == Tok::Identifier && after.value == "abstract"))) {
      add_type_mark(tok().start);
      bool was_ambient = ts_ambient_;
      if (declare) {
        next();
        // Members are checked against this flag, so that a method body inside "declare class" is
        // refused. It is put back before the null test below, which restores it on failure as
        // well.
        ts_ambient_ = true;
      }
      bool matched;
      // `declare` has been consumed by now, so the token is either `class` or `abstract`; the
      // latter goes to parse_ts_declaration. That call has no parameter for decorators, so both
      // branches go without them and the list is attached to the finished node.
      Node* c = at(Tok::Class) ? parse_class(start, true, false, NodeList{}) : parse_ts_declaration(start, declare, matched);
      ts_ambient_ = was_ambient;
      if (!c) return nullptr;
      auto* cd = static_cast<ClassDeclaration*>(c);
      // Or-ed rather than assigned, so a flag the callee has already set survives.
      cd->declare = cd->declare || declare;
      cd->decorators = decorators;
      return cd;
    }
  }
  return unexpected();
}

// `scratch_` is a stack shared by the lists being built. `mark` is its height on entry, and
// take_list(mark) takes only what lies above it, so a class nested in a decorator's expression can
// build its own lists without mixing entries. With no `@`, the result is an empty list and
// success.
bool Parser::parse_decorators(NodeList& out) {
  size_t mark = scratch_.size();
  while (at(Tok::At)) {
    Node* d = parse_decorator();
    if (!d) return false;
    scratch_.push_back(d);
  }
  out = take_list(mark);
  return true;
}

// Entered at `class`. `statement` selects a ClassDeclaration, whose name is bound in the
// surrounding scope, over a ClassExpression, whose name is not declared there. A declaration
// without a name is an error unless `allow_anonymous` is set, as "export default class {}" needs.
Node* Parser::parse_class(uint32_t start, bool statement, bool allow_anonymous, NodeList decorators) {
  DepthGuard guard(this);
  if (!guard) return nullptr;
  next();  // class
  bool old_strict = strict_;
  // Set before the name and the `extends` expression are parsed, since they are strict code just
  // like the body.
  strict_ = true;
  // Whether this class is abstract (set by the caller that read "abstract"), for its members.
  bool outer_abstract = in_abstract_class_;
  // The request is consumed at once: left set, it would also make a class nested in the `extends`
  // expression or in a member abstract.
  in_abstract_class_ = next_class_abstract_;
  next_class_abstract_ = false;
  struct AbstractRestore {
    Parser* p;
    bool v;
    ~AbstractRestore() { p->in_abstract_class_ = v; }
  } abstract_restore{this, outer_abstract};
  // Restoring in a destructor covers every early return below; a class in sloppy code must not
  // leave the code after it strict.
  struct StrictRestore {
    Parser* p;
    bool v;
    ~StrictRestore() { p->strict_ = v; }
  } restore{this, old_strict};
  Node* id = nullptr;
  // "class implements I {}" has no name.
  bool implements_clause = ts() && at_contextual("implements") && (peek().kind == Tok::Identifier || is_keyword(peek().kind));
  // In "class implements {}" no name follows the word, so it is not a clause and goes to
  // parse_binding_identifier like any other name.
  if (at(Tok::Identifier) && !implements_clause) {
    id = parse_binding_identifier();
    if (!id) return nullptr;
    if (statement) {
      auto* name = static_cast<Identifier*>(id);
      if (name->name == "let") return fail("`let` is disallowed as a lexically bound name", id->start, id->end);
      if (!declare_name(name->name, Bind::Lexical, id->start, id->end)) return nullptr;
    }
  } else if (statement && !allow_anonymous) {
    return unexpected();
  }
  Node* type_params = nullptr;
  if (ts() && at(Tok::Lt)) {
    type_params = parse_ts_type_parameters();
    if (!type_params) return nullptr;
  }
  Node* super_class = nullptr;
  Node* super_type_args = nullptr;
  if (eat(Tok::Extends)) {
    // The superclass is a left-hand-side expression, not a full one: "extends a + b {" stops
    // before `+`, and the missing `{` is then reported.
    super_class = parse_lhs(nullptr);
    if (!super_class) return nullptr;
    if (ts()) {
      // "extends B<T>\n{" parsed "B<T>" as an instantiation expression: its arguments are the
      // superclass's.
      if (auto* inst = super_class->as<TSInstantiationExpression>()) {
        super_class = inst->expression;
        super_type_args = inst->typeArguments;
      } else if (at(Tok::Lt)) {
        super_type_args = parse_ts_type_arguments();
        if (!super_type_args) return nullptr;
      }
    }
  }
  NodeList implements;
  if (ts() && at_contextual("implements")) {
    add_type_mark(tok().start);
    next();
    if (!parse_ts_heritage_list(implements, false)) return nullptr;
  }
  uint32_t body_start = tok().start;
  if (!expect(Tok::LBrace)) return nullptr;
  // Opened only after the heritage, so the private names declared in this body do not belong to
  // the `extends` expression.
  enter_class_privates();
  size_t mark = scratch_.size();
  // One flag per class, passed by reference to each member so that a second constructor can be
  // noticed.
  bool has_constructor = false;
  while (!at(Tok::RBrace)) {
    // After a failure the first diagnostic must stand, so nothing more is reported. At the end of
    // the file, expect() is called only to record the missing `}`; it cannot succeed there.
    if (failed_ || at(Tok::EndOfFile)) {
      if (!failed_) expect(Tok::RBrace);
      return nullptr;
    }
    if (eat(Tok::Semicolon)) continue;
    Node* member = parse_class_member(super_class != nullptr, has_constructor);
    if (!member) return nullptr;
    scratch_.push_back(member);
  }
  next();
  auto* body = make<ClassBody>(body_start);
  body->body = take_list(mark);
  // This check can fail only here, at the end: a method may use `#x` before the member that
  // declares it, so unknown names cannot be settled while members are still being read.
  if (!exit_class_privates()) return nullptr;
  if (statement) {
    auto* c = make<ClassDeclaration>(start);
    c->decorators = decorators;
    c->id = id;
    c->typeParameters = type_params;
    c->superClass = super_class;
    c->superTypeArguments = super_type_args;
    c->implements = implements;
    c->body = body;
    return c;
  }
  auto* c = make<ClassExpression>(start);
  c->decorators = decorators;
  c->id = id;
  c->typeParameters = type_params;
  c->superClass = super_class;
  c->superTypeArguments = super_type_args;
  c->implements = implements;
  c->body = body;
  return c;
}

// Reads decorators, TypeScript modifiers, then `static`, `async`, `*`, `get`/`set` and `accessor`,
// then the key, and only then decides between method and field. Each of these words may itself be
// the name, so it is consumed first and judged by the token after it. `derived` tells whether the
// class has a superclass.
Node* Parser::parse_class_member(bool derived, bool& has_constructor) {
  uint32_t start = tok().start;
  NodeList decorators;
  if (at(Tok::At) && !parse_decorators(decorators)) return nullptr;
  TsMemberModifiers mods;
  if (ts() && !parse_ts_member_modifiers(mods)) return nullptr;
  // Has to come before the key is parsed, because `[` also opens a computed name: "[k: string]: T"
  // is an index signature, "[k]: T" a field.
  if (ts() && at(Tok::LBracket) && is_ts_unambiguous_index_signature()) {
    if (mods.abstract || mods.override || mods.declare)
      return fail(mods.abstract ? "'abstract' modifier cannot appear on an index signature"
                  : mods.override ? "'override' modifier cannot appear on an index signature"
                                  : "'declare' modifier cannot appear on an index signature",
                  start, tok().start);
    Node* sig = parse_ts_index_signature(start, mods.readonly, mods.is_static, mods.access);
    if (!sig || !semicolon()) return nullptr;
    // Set again after semicolon() so that the span includes a written `;`.
    sig->end = prev_end();
    return sig;
  }
  bool is_static = mods.is_static, is_async = false, is_generator = false, is_accessor = false;
  MethodKind mkind = MethodKind::Method;
  Token key_word{};  // a modifier word that turned out to be the name ("static() {}")
  bool have_key_word = false;
  // In TypeScript a `static` modifier before a name has usually been taken by
  // parse_ts_member_modifiers. What arrives here is JavaScript's `static`, the start of a static
  // block, or a member named "static".
  if (!is_static && at_contextual("static")) {
    Token word = tok();
    next();
    // With decorators present this is not read as a block; `static` falls through and becomes a
    // name.
    if (at(Tok::LBrace) && decorators.empty()) {
      // static { ... }
      next();
      // The block is parsed as a function of its own, with separate state and scope. Both are
      // closed before `ok` is tested, so the enclosing function's state returns on failure too.
      FunctionState saved;
      enter_function(saved, kCtxClassField | kCtxStaticBlock | kCtxSuperProperty | kCtxNewTarget);
      enter_scope(kScopeFunction | kScopeStaticBlock);
      auto* block = make_node<StaticBlock>(arena_, start, 0);
      // TypeScript reads a directive prologue here too (the class body is strict already).
      bool ok = parse_statement_list(block->body, Tok::RBrace, ts(), false) && expect(Tok::RBrace);
      exit_scope();
      leave_function(saved);
      if (!ok) return nullptr;
      block->end = prev_end();
      return block;
    }
    // A line break is allowed after `static`: "static" and "x" on two lines still make one static
    // member. `async` and `accessor` below do not allow it.
    if (starts_class_element_name(kind()) || at(Tok::Star)) {
      is_static = true;
    } else {
      key_word = word;
      have_key_word = true;
    }
  }
  if (!have_key_word && at_contextual("async")) {
    Token word = tok();
    next();
    // With a line break after it, `async` is a field of that name and the next line starts a new
    // member.
    if ((starts_class_element_name(kind()) || at(Tok::Star)) && !tok().newline_before()) {
      is_async = true;
    } else {
      key_word = word;
      have_key_word = true;
    }
  }
  // Skipped once a word has become the name: in "async", line break, "*x() {}", the `*` belongs to
  // the next member.
  if (!have_key_word && at(Tok::Star)) {
    is_generator = true;
    next();
  }
  if (!have_key_word && !is_async && !is_generator && (at_contextual("get") || at_contextual("set"))) {
    Token word = tok();
    next();
    // No line-break test here: `get` on one line and "x() {}" on the next form a getter.
    if (starts_class_element_name(kind())) {
      mkind = word.value == "get" ? MethodKind::Get : MethodKind::Set;
    } else {
      key_word = word;
      have_key_word = true;
    }
  }
  if (!have_key_word && !is_async && !is_generator && mkind == MethodKind::Method && at_contextual("accessor")) {
    Token word = tok();
    next();
    if (starts_class_element_name(kind()) && !tok().newline_before()) {
      is_accessor = true;
    } else {
      key_word = word;
      have_key_word = true;
    }
  }
  Node* key;
  bool computed = false;
  if (have_key_word) {
    // The parser has already moved past the word, so the key is built from the saved token and its
    // offsets.
    auto* id = make_node<Identifier>(arena_, key_word.start, key_word.end);
    id->name = key_word.value;
    key = id;
  } else if (at(Tok::PrivateName)) {
    const Token& t = tok();
    if (t.value == "constructor") return fail("Classes can't have an element named '#constructor'", t.start, t.end);
    auto* id = make_node<PrivateIdentifier>(arena_, t.start, t.end);
    id->name = t.value;
    // One `#x` may be declared twice only as a getter and a setter that are both static or both
    // not, so the accessor kind (1 get, 2 set, 0 other) and `is_static` go along with the name.
    uint8_t pkind = mkind == MethodKind::Get ? 1 : mkind == MethodKind::Set ? 2 : 0;
    if (!declare_private(t.value, pkind, is_static, t.start, t.end)) return nullptr;
    next();
    key = id;
  } else {
    key = parse_property_name(computed, false);
    if (!key) return nullptr;
  }
  bool is_private = key->kind == NodeKind::PrivateIdentifier;
  if (ts() && is_private) {
    if (mods.access != Access::None) return fail("An accessibility modifier cannot be used with a private identifier", start, key->end);
    if (mods.declare) return fail("'declare' modifier cannot be used with a private identifier", start, key->end);
    if (mods.abstract) return fail("'abstract' modifier cannot be used with a private identifier", start, key->end);
  }
  bool optional = false, definite = false;
  if (ts()) {
    if (at(Tok::Question) || (at(Tok::Bang) && !tok().newline_before())) add_type_mark(tok().start);
    optional = eat(Tok::Question);
    // `!` counts only on the same line as the name, whereas `?` may follow a line break. The two
    // exclude each other: after `?`, a `!` is left unread.
    if (!optional && at(Tok::Bang) && !tok().newline_before()) {
      next();
      definite = true;
    }
  }
  // `async`, `*`, `get` and `set` force the method path even without a parameter list, so "get x;"
  // is rejected below for lacking `(` instead of becoming a field.
  if (at(Tok::LParen) || (ts() && at(Tok::Lt)) || mkind != MethodKind::Method || is_async || is_generator) {
    if (is_accessor) return unexpected();
    // "static constructor() {}" is an ordinary static method in JavaScript; the TypeScript checks
    // below refuse it.
    bool is_constructor = !is_static && !is_private && key_is(key, computed, "constructor");
    if (is_constructor) {
      if (mkind != MethodKind::Method) return fail("Class constructor may not be an accessor", key->start, key->end);
      if (is_generator) return fail("Class constructor may not be a generator", key->start, key->end);
      if (is_async) return fail("Class constructor may not be an async method", key->start, key->end);
      // TypeScript: overloads ("constructor(a: string);") come before the one with a body.
      if (has_constructor && !ts()) return fail("Duplicate constructor in the same class", key->start, key->end);
      has_constructor = true;
      mkind = MethodKind::Constructor;
    }
    if (is_static && key_is(key, computed, "prototype")) return fail("Classes may not have a static property named prototype", key->start, key->end);
    if (!at(Tok::LParen) && !(ts() && at(Tok::Lt))) return unexpected();
    if (ts()) {
      // TypeScript: "readonly" and "declare" are for fields; a constructor is neither static nor an override.
      if (mods.readonly) return fail("'readonly' modifier can only appear on a property declaration or index signature", start, key->end);
      if (mods.declare) return fail("'declare' modifier cannot appear on class elements of this kind", start, key->end);
      if (!is_private && key_is(key, computed, "constructor")) {
        if (is_static) return fail("'static' modifier cannot appear on a constructor declaration", start, key->end);
        if (mods.override) return fail("'override' modifier cannot appear on a constructor declaration", start, key->end);
      }
      if (mods.abstract && !in_abstract_class_) return fail("Abstract methods can only appear within an abstract class", start, key->end);
      if (ts_ambient_ && is_async) return fail("'async' modifier cannot be used in an ambient context", start, key->end);
      if (ts_ambient_ && is_generator) return fail("Generators are not allowed in an ambient context", start, key->end);
      if (mods.abstract && is_async) return fail("'async' modifier cannot be used with 'abstract' modifier", start, key->end);
    }
    // `super.x` is allowed in every method, `super()` only in the constructor of a class that has
    // a superclass.
    uint32_t ctx = kCtxSuperProperty | (is_constructor && derived ? kCtxSuperCall : 0);
    // The function starts at its `(` or `<`, not at the key. The kind of node returned tells
    // whether a body was read, and the casts below depend on it.
    Node* fn = parse_method(tok().start, is_generator, is_async, ctx, ts());
    if (!fn) return nullptr;
    bool bodiless = fn->kind == NodeKind::TSEmptyBodyFunctionExpression;
    const NodeList& params =
        bodiless ? static_cast<TSEmptyBodyFunctionExpression*>(fn)->params : static_cast<FunctionExpression*>(fn)->params;
    size_t param_count = params.size();
    if (param_count && params[0]->kind == NodeKind::Identifier && static_cast<Identifier*>(params[0])->name == "this" && ts())
      --param_count;  // "set x(this: T, v)" and "get x(this: T)": "this" is no parameter
    if (mkind == MethodKind::Get && param_count != 0) return fail("Getter must not have any formal parameters", fn->start, fn->end);
    // For "set x(this: T, v)" the list has 2 entries and the count is 1, which passes; "set
    // x(this: T)" counts 0 and fails. back() is reached only when the count is 1, so the list is
    // not empty.
    if (mkind == MethodKind::Set && (param_count != 1 || params.back()->kind == NodeKind::RestElement))
      return fail("Setter must have exactly one formal parameter", fn->start, fn->end);
    if (ts() && !bodiless && ts_ambient_) return fail("An implementation cannot be declared in ambient contexts", start, key->end);
    // An accessor without a body is abstract or ambient ("get a(): number;" in a plain class is not).
    if (ts() && bodiless && (mkind == MethodKind::Get || mkind == MethodKind::Set) && !mods.abstract && !ts_ambient_) return expect(Tok::LBrace), nullptr;
    // A signature ends like a statement. A method with a body needs no terminator, and a `;` after
    // it is skipped by the loop in parse_class.
    if (bodiless && !semicolon()) return nullptr;
    if (mods.abstract && !bodiless)
      return fail("A method marked abstract cannot have an implementation", key->start, key->end);
    if (mods.abstract) {
      auto* m = make<TSAbstractMethodDefinition>(start);
      m->decorators = decorators;
      m->key = key;
      m->value = fn;
      m->method_kind = mkind;
      m->computed = computed;
      m->static_ = is_static;
      m->accessibility = mods.access;
      m->optional = optional;
      m->override = mods.override;
      return m;
    }
    // Overload signatures and ambient methods end up here as well, with a bodiless function as
    // their value.
    auto* m = make<MethodDefinition>(start);
    m->decorators = decorators;
    m->key = key;
    m->value = fn;
    m->method_kind = mkind;
    m->computed = computed;
    m->static_ = is_static;
    m->accessibility = mods.access;
    m->optional = optional;
    m->override = mods.override;
    return m;
  }
  // A field.
  if (key_is(key, computed, "constructor")) return fail("Classes can't have a field named 'constructor'", key->start, key->end);
  if (is_static && key_is(key, computed, "prototype")) return fail("Classes may not have a static property named prototype", key->start, key->end);
  Node* type_ann = nullptr;
  if (ts() && at(Tok::Colon)) {
    type_ann = parse_ts_type_annotation();
    if (!type_ann) return nullptr;
  }
  Node* value = nullptr;
  if (eat(Tok::Assign)) {
    // An initializer is parsed as if it were the body of its own function, so it may use `super.x`
    // and `new.target` whatever surrounds the class. parse_assign stops at a comma, so "a = 1, b"
    // does not continue the value.
    FunctionState saved;
    enter_function(saved, kCtxClassField | kCtxSuperProperty | kCtxNewTarget | kCtxFunction);
    enter_scope(kScopeFunction);
    value = parse_assign();
    exit_scope();
    leave_function(saved);
    if (!value) return nullptr;
  }
  if (ts()) {
    if (mods.abstract && !in_abstract_class_) return fail("Abstract properties can only appear within an abstract class", start, key->end);
    if (is_accessor && mods.readonly) return fail("'accessor' modifier cannot be used with 'readonly' modifier", start, key->end);
    if (is_accessor && mods.declare) return fail("'accessor' modifier cannot be used with 'declare' modifier", start, key->end);
    if (is_accessor && optional) return fail("An 'accessor' property cannot be declared optional", start, key->end);
    // "x!: number = 1" fails the first test, "x!" the second and "static x!: number" the third.
    if (definite) {
      if (value) return fail("Declarations with initializers cannot also have definite assignment assertions", key->start, key->end);
      if (!type_ann) return fail("Declarations with definite assignment assertions must also have type annotations", key->start, key->end);
      if (is_static || mods.abstract || mods.declare || ts_ambient_)
        return fail("A definite assignment assertion '!' is not permitted in this context", key->start, key->end);
    }
    if (value && mods.abstract) return fail("A property marked abstract cannot have an initializer", value->start, value->end);
    // A `declare` field is ambient even in an ordinary class, so the flag is raised just for this
    // check and then put back. `value` may be null here.
    bool was_ambient = ts_ambient_;
    ts_ambient_ = ts_ambient_ || mods.declare;
    bool ok = check_ts_ambient_initializer(value, mods.readonly, type_ann != nullptr);
    ts_ambient_ = was_ambient;
    if (!ok) return nullptr;
  }
  if (!semicolon()) return nullptr;
  if (value && value->is<ArrowFunctionExpression>()) add_mark(value->start);
  // The three field kinds share their fields; one filler serves them all.
  auto fill = [&](auto* f) {
    // The parameter is generic, so a node type lacking one of these fields fails to compile
    // instead of silently losing the value.
    f->decorators = decorators;
    f->key = key;
    f->typeAnnotation = type_ann;
    f->value = value;
    f->computed = computed;
    f->static_ = is_static;
    f->declare = mods.declare;
    f->definite = definite;
    f->optional = optional;
    f->override = mods.override;
    f->readonly = mods.readonly;
    f->accessibility = mods.access;
    return f;
  };
  if (is_accessor) {
    if (mods.abstract) return fill(make<TSAbstractAccessorProperty>(start));
    return fill(make<AccessorProperty>(start));
  }
  if (mods.abstract) return fill(make<TSAbstractPropertyDefinition>(start));
  return fill(make<PropertyDefinition>(start));
}

// TypeScript's member modifiers, in any order: "public", "private", "protected", "abstract",
// "override", "readonly", "declare", "static". Each word is a modifier only when a member name (or
// "[", "*", "#x", "{" of no static block) follows on the same line: in "readonly() {}" and
// "declare: number" the word is the name. A second "static" before a name on the next line is
// that name, as in JavaScript ("static static\n x" is a static field "static", then "x").
bool Parser::parse_ts_member_modifiers(TsMemberModifiers& mods) {
  // A word written with escapes is never a modifier. Success does not mean that one was found: the
  // loop simply stops at the first token that is not a modifier, leaving it unread, and false
  // comes only from a combination add_ts_modifier refuses.
  while (at(Tok::Identifier) && !tok().escaped()) {
    std::string_view w = tok().value;
    bool known = w == "public" || w == "private" || w == "protected" || w == "abstract" || w == "override" ||
                 w == "readonly" || w == "declare" || w == "static";
    if (!known) return true;
    Token after = peek();
    if (after.newline_before() && (w != "static" || mods.is_static)) return true;
    // `{` is not accepted here, so the `static` of a static block stays unread for
    // parse_class_member.
    if (!starts_class_element_name(after.kind) && after.kind != Tok::Star) return true;
    if (!add_ts_modifier(mods, tok())) return false;
    add_type_mark(tok().start);
    next();
  }
  return true;
}

}  // namespace jsxc::syntax
