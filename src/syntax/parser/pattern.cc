// Binding patterns, the reinterpretation of expressions as patterns (cover grammar), assignment
// target checks, and the reserved-word rules for identifiers.
#include "syntax/parser/parser_impl.h"

namespace jsxc::syntax {

namespace {
// Patterns come about in two ways: the parse_ methods read binding patterns straight from tokens,
// while to_pattern rebuilds an expression that was already parsed as a pattern. The token route
// checks names through check_identifier as it meets them; to_pattern looks at shape only and hands
// identifiers back unchecked. Names and simple targets in a finished tree are judged by
// check_lval_simple and check_lval_pattern, where Bind::None means plain assignment and other
// values mean a declaration. An error is reported where it is found, then travels up as nullptr or
// false, and each caller stops on it.
bool is_strict_reserved(std::string_view n) {
  return n == "implements" || n == "interface" || n == "let" || n == "package" || n == "private" ||
         n == "protected" || n == "public" || n == "static" || n == "yield";
}
}  // namespace

// The first rule that matches reports the error and returns false. `binding` matters to the last
// rule alone: in strict JavaScript `eval` passes as a reference but fails as a declared name.
bool Parser::check_identifier_slow(std::string_view name, uint32_t start, uint32_t end, bool escaped, bool binding) {
  // This has to precede the early exit below: an escaped `if` matches none of the later rules, so
  // nothing else here would refuse it.
  if (escaped && keyword_token(name) != Tok::Identifier) {
    fail("Keyword must not contain escaped characters", start, end);
    return false;
  }
  // Names turned away here skip all the rules below, so a name added to those rules must also be
  // one that may_be_restricted_name accepts.
  if (!may_be_restricted_name(name)) return true;
  if (strict_ && is_strict_reserved(name)) {
    fail(format("Unexpected strict mode reserved word `", name, "`"), start, end);
    return false;
  }
  // Strict code has already refused `yield` above, so this catches generators in sloppy code.
  if (name == "yield" && (ctx_ & kCtxGenerator)) {
    fail("Cannot use `yield` as identifier inside a generator", start, end);
    return false;
  }
  if (name == "await") {
    if (ctx_ & kCtxAsync) {
      fail("Cannot use `await` as identifier inside an async function", start, end);
      return false;
    }
    if (module_) {
      fail("Cannot use `await` as identifier in a module", start, end);
      return false;
    }
    if (ctx_ & kCtxStaticBlock) {
      fail("Cannot use `await` in class static initialization block", start, end);
      return false;
    }
    // `await` is an ordinary name at this point. Once a position is recorded, later uses do not
    // replace it.
    if (!await_ident_pos_) await_ident_pos_ = start;
  }
  // There is no test of `binding` or strict mode here, so a mere reference to `arguments` is
  // refused too.
  if (name == "arguments" && (ctx_ & kCtxClassField)) {
    fail("`arguments` is not allowed in class field initializer or static initialization block", start, end);
    return false;
  }
  // TypeScript leaves these to its checker ("declare function eval(x: string): any;").
  if (binding && strict_ && !ts() && (name == "eval" || name == "arguments")) {
    fail(format("Binding `", name, "` in strict mode"), start, end);
    return false;
  }
  return true;
}

Node* Parser::parse_binding_identifier() {
  const Token& t = tok();
  if (t.kind != Tok::Identifier) {
    if (is_keyword(t.kind)) return fail(format("Unexpected keyword `", token_text(t.kind), "`"), t.start, t.end);
    return unexpected();
  }
  // The check runs before next(), so a refused name is still the current token.
  if (!check_identifier(t.value, t.start, t.end, t.escaped(), true)) return nullptr;
  // `t` refers to the current token, so span and name must be copied into the node before next()
  // moves on.
  auto* id = make_node<Identifier>(arena_, t.start, t.end);
  id->name = t.value;
  next();
  // TypeScript hook: a binding's type annotation and "?" follow here.
  return id;
}

// Reads a target with an optional default: `a = 1` gives an AssignmentPattern with `a` on the left
// and 1 on the right, while a bare `a` is returned without a wrapper.
Node* Parser::parse_binding_element() {
  uint32_t start = tok().start;
  Node* target = parse_binding_target();
  if (!target) return nullptr;
  if (!at(Tok::Assign)) return target;
  next();
  Node* def = parse_assign();
  if (!def) return nullptr;
  auto* ap = make<AssignmentPattern>(start);
  ap->left = target;
  ap->right = def;
  return ap;
}

Node* Parser::parse_array_binding() {
  // The input decides how deeply patterns nest, so the guard is tested before any token is
  // consumed.
  DepthGuard guard(this);
  if (!guard) return nullptr;
  uint32_t start = tok().start;
  next();
  // scratch_ may already hold elements of enclosing lists; the mark records where this list
  // begins, and take_list gathers from there.
  size_t mark = scratch_.size();
  bool ok = parse_comma_list(Tok::RBracket, false, [&] {
    Node* e = nullptr;  // a hole: "[a, , b]"
    if (at(Tok::Ellipsis)) {
      uint32_t s = tok().start;
      next();
      // The target is read without a default, so in `[...a = 1]` the `=` is left for
      // parse_comma_list to meet.
      Node* arg = parse_binding_target();
      if (!arg) return false;
      auto* rest = make<RestElement>(s);
      rest->argument = arg;
      // Tested here, before the list parser sees the comma, so that `[...a, ]` is refused as well
      // as `[...a, b]`.
      if (at(Tok::Comma)) return fail("Comma is not permitted after the rest element", tok().start, tok().end), false;
      e = rest;
    } else if (!at(Tok::Comma)) {
      e = parse_binding_element();
      if (!e) return false;
    }
    // A hole is stored as a null entry, so `[a, , b]` has three elements and `b` keeps index 2.
    // Code that walks the elements must expect null.
    scratch_.push_back(e);
    return true;
  });
  if (!ok) return nullptr;
  auto* p = make<ArrayPattern>(start);
  p->elements = take_list(mark);
  return p;
}

Node* Parser::parse_object_binding() {
  DepthGuard guard(this);
  if (!guard) return nullptr;
  uint32_t start = tok().start;
  next();
  NodeList properties;
  bool ok = parse_comma_list(Tok::RBrace, false, [&] {
    uint32_t pstart = tok().start;
    if (at(Tok::Ellipsis)) {
      next();
      // Object rest takes a plain identifier only: `{...{a}}` fails here, whereas array rest
      // accepts any binding target.
      Node* arg = parse_binding_identifier();
      if (!arg) return false;
      auto* rest = make<RestElement>(pstart);
      rest->argument = arg;
      properties.push_back(arena_, rest);
      if (at(Tok::Comma)) return fail("Comma is not permitted after the rest element", tok().start, tok().end), false;
      return true;
    }
    bool computed;
    // Copied by value, because parse_property_name moves past the key and the shorthand case still
    // needs its kind, span and escape flag.
    Token key_tok = tok();
    Node* key = parse_property_name(computed, false);
    if (!key) return false;
    // The end is a placeholder; it is set once the value has been read.
    auto* prop = make_node<Property>(arena_, pstart, 0);
    prop->key = key;
    prop->computed = computed;
    if (eat(Tok::Colon)) {
      prop->value = parse_binding_element();
    } else {
      // Without a colon the key doubles as the bound name, so `{ "a" }`, `{ 1 }` and `{ [a] }` are
      // errors.
      if (key_tok.kind != Tok::Identifier || computed) return unexpected(), false;
      // A word that is fine as a property name may be forbidden as a binding, so the key is
      // checked again in its second role.
      if (!check_identifier(key_tok.value, key_tok.start, key_tok.end, key_tok.escaped(), true)) return false;
      prop->shorthand = true;
      // Key and value are separate nodes with the same span. For `{ a = 1 }` the key is `a` and
      // the value is an AssignmentPattern whose left side is this second `a`.
      auto* value = make_node<Identifier>(arena_, key->start, key->end);
      value->name = static_cast<Identifier*>(key)->name;
      if (eat(Tok::Assign)) {
        Node* def = parse_assign();
        if (!def) return false;
        auto* ap = make<AssignmentPattern>(key->start);
        ap->left = value;
        ap->right = def;
        prop->value = ap;
      } else {
        prop->value = value;
      }
    }
    // Covers a failed parse_binding_element after the colon, whose result was stored untested.
    if (!prop->value) return false;
    prop->end = prev_end();
    properties.push_back(arena_, prop);
    return true;
  });
  if (!ok) return nullptr;
  auto* p = make<ObjectPattern>(start);
  p->properties = properties;
  return p;
}

// Converts the list in place and leaves null entries alone. On failure the earlier entries are
// already patterns, so the list no longer holds the original expressions.
bool Parser::to_pattern_list(NodeList& list, bool binding) {
  for (uint32_t i = 0; i < list.size(); ++i) {
    Node* e = list[i];
    if (!e) continue;
    if (auto* spread = e->as<SpreadElement>()) {
      // "async (a, ...b) => c": the call's spread argument becomes the rest parameter.
      if (i + 1 != list.size()) {
        fail("Rest element must be last element", e->start, e->end);
        return false;
      }
      // Without this test to_pattern would turn `...b = 1` into a rest element around an
      // AssignmentPattern.
      if (spread->argument->kind == NodeKind::AssignmentExpression) {
        fail("Rest elements cannot have a default value", spread->argument->start, spread->argument->end);
        return false;
      }
      Node* target = to_pattern(spread->argument, binding);
      if (!target) return false;
      auto* rest = make_node<RestElement>(arena_, e->start, e->end);
      rest->argument = target;
      list[i] = rest;
      continue;
    }
    list[i] = to_pattern(e, binding);
    if (!list[i]) return false;
  }
  return true;
}

// Returns the node itself where it can already serve as a target, a new pattern node with the same
// span where it must be rebuilt, or nullptr after an error. With `binding` set, member
// expressions, parentheses and TypeScript wrappers are refused.
Node* Parser::to_pattern(Node* expr, bool binding) {
  switch (expr->kind) {
    case NodeKind::Identifier:
    case NodeKind::ObjectPattern:
    case NodeKind::ArrayPattern:
    case NodeKind::AssignmentPattern:
    case NodeKind::RestElement:
      // Existing patterns are returned without descending into them, so what they contain is not
      // tested against `binding` here.
      return expr;
    case NodeKind::MemberExpression:
      if (binding) return fail("Invalid destructuring assignment target", expr->start, expr->end);
      return expr;
    case NodeKind::ObjectExpression: {
      auto* obj = static_cast<ObjectExpression*>(expr);
      auto* p = make_node<ObjectPattern>(arena_, expr->start, expr->end);
      p->properties = obj->properties;
      for (uint32_t i = 0; i < p->properties.size(); ++i) {
        Node* m = p->properties[i];
        if (auto* spread = m->as<SpreadElement>()) {
          if (i + 1 != p->properties.size()) return fail("Rest element must be last element", m->start, m->end);
          Node* arg = spread->argument;
          // An identifier is always accepted; a member expression or parentheses only in
          // assignment. So `({...a.b} = c)` passes and `({...[a]} = c)` fails, though an array
          // rest may hold a nested pattern.
          if (arg->kind != NodeKind::Identifier && (binding || arg->kind != NodeKind::MemberExpression) &&
              !(arg->kind == NodeKind::ParenthesizedExpression && !binding))
            return fail("`...` must be followed by an assignable reference in assignment contexts", arg->start, arg->end);
          Node* target = to_pattern(arg, binding);
          if (!target) return nullptr;
          auto* rest = make_node<RestElement>(arena_, m->start, m->end);
          rest->argument = target;
          p->properties[i] = rest;
          continue;
        }
        auto* prop = static_cast<Property*>(m);
        if (prop->prop_kind != PropKind::Init) return fail("Object pattern can't contain getter or setter", prop->key->start, prop->key->end);
        if (prop->method) return fail("Object pattern can't contain methods", prop->key->start, prop->key->end);
        // The Property node is reused and its value overwritten, so the old ObjectExpression must
        // not be treated as an expression afterwards.
        prop->value = to_pattern(prop->value, binding);
        if (!prop->value) return nullptr;
      }
      return p;
    }
    case NodeKind::ArrayExpression: {
      auto* arr = static_cast<ArrayExpression*>(expr);
      auto* p = make_node<ArrayPattern>(arena_, expr->start, expr->end);
      p->elements = arr->elements;
      for (uint32_t i = 0; i < p->elements.size(); ++i) {
        Node* e = p->elements[i];
        // A hole stays null in the pattern.
        if (!e) continue;
        if (auto* spread = e->as<SpreadElement>()) {
          if (i + 1 != p->elements.size()) return fail("Rest element must be last element", e->start, e->end);
          if (spread->argument->kind == NodeKind::AssignmentExpression)
            return fail("Rest elements cannot have a default value", spread->argument->start, spread->argument->end);
          Node* target = to_pattern(spread->argument, binding);
          if (!target) return nullptr;
          auto* rest = make_node<RestElement>(arena_, e->start, e->end);
          rest->argument = target;
          p->elements[i] = rest;
          continue;
        }
        p->elements[i] = to_pattern(e, binding);
        if (!p->elements[i]) return nullptr;
      }
      return p;
    }
    case NodeKind::AssignmentExpression: {
      auto* a = static_cast<AssignmentExpression*>(expr);
      // `[a += 1] = c` parses as an array expression, but only a plain `=` can be read as a
      // default.
      if (a->operator_ != Op::Assign) return fail("Only `=` can be used for a default value", expr->start, expr->end);
      auto* p = make_node<AssignmentPattern>(arena_, expr->start, expr->end);
      p->left = to_pattern(a->left, binding);
      if (!p->left) return nullptr;
      // The default stays an ordinary expression; only the left side is converted.
      p->right = a->right;
      return p;
    }
    case NodeKind::ParenthesizedExpression: {
      auto* paren = static_cast<ParenthesizedExpression*>(expr);
      // The target inside parentheses and TypeScript wrappers, at any depth: "(x as any) = 1",
      // "(a as B as C) = 1", "((x as any)!) = 1".
      Node* inner = paren->expression;
      // Peels one layer a turn until nothing changes. For `((x as any)!)` inner goes from the
      // non-null node to the parentheses, the `as` node and then `x`, which yields itself and ends
      // the loop.
      for (;;) {
        Node* next = inner->kind == NodeKind::ParenthesizedExpression ? static_cast<ParenthesizedExpression*>(inner)->expression
                     : ts()                                            ? ts_wrapped_expression(inner)
                                                                       : inner;
        if (next == inner) break;
        inner = next;
      }
      // Parentheses may surround a simple target but not a pattern: `(a.b) = 1` passes and `([a])
      // = 1` fails.
      if (binding || (inner->kind != NodeKind::Identifier && inner->kind != NodeKind::MemberExpression))
        return fail("Invalid destructuring assignment target", expr->start, expr->end);
      // The parentheses are kept in the tree; check_lval_simple looks through them again.
      return expr;
    }
    case NodeKind::ChainExpression:
      return fail("Optional chaining cannot appear in left-hand side", expr->start, expr->end);
    case NodeKind::TSAsExpression:
    case NodeKind::TSSatisfiesExpression:
    case NodeKind::TSNonNullExpression:
    case NodeKind::TSTypeAssertion:
      // The operand is not examined here; check_lval_simple unwraps it and does so.
      if (!binding) return expr;  // "[a!, b as T] = c"
      return fail("Invalid destructuring assignment target", expr->start, expr->end);
    default:
      return fail(binding ? "Invalid destructuring assignment target" : "Invalid left-hand side in assignment", expr->start, expr->end);
  }
}

// Removes one wrapper only. Any other node comes back as the same pointer, which is what the loop
// in to_pattern uses as its stop signal.
Node* Parser::ts_wrapped_expression(Node* expr) {
  switch (expr->kind) {
    case NodeKind::TSAsExpression: return static_cast<TSAsExpression*>(expr)->expression;
    case NodeKind::TSSatisfiesExpression: return static_cast<TSSatisfiesExpression*>(expr)->expression;
    case NodeKind::TSNonNullExpression: return static_cast<TSNonNullExpression*>(expr)->expression;
    case NodeKind::TSTypeAssertion: return static_cast<TSTypeAssertion*>(expr)->expression;
    default: return expr;
  }
}

// Only chooses the wording; the caller has already decided to refuse the name. The result is
// always false, so a caller can return it directly.
bool Parser::fail_binding_identifier(const Identifier* id, Bind bind) {
  if (bind == Bind::Lexical && id->name == "let") {
    fail("`let` is disallowed as a lexically bound name", id->start, id->end);
  } else {
    fail(format(bind == Bind::None ? "Assigning to `" : "Binding `", id->name, "` in strict mode"), id->start, id->end);
  }
  return false;
}

// Accepts a single target, never a destructuring pattern: object and array patterns fall to the
// default case and fail. Parentheses and TypeScript wrappers are looked through only for
// Bind::None.
bool Parser::check_lval_simple(Node* expr, Bind bind) {
  switch (expr->kind) {
    case NodeKind::Identifier:
      return check_binding_identifier(expr, bind);
    case NodeKind::MemberExpression:
      if (bind != Bind::None) {
        fail("Binding member expression", expr->start, expr->end);
        return false;
      }
      return true;
    case NodeKind::ParenthesizedExpression:
      if (bind != Bind::None) {
        fail("Binding parenthesized body", expr->start, expr->end);
        return false;
      }
      return check_lval_simple(static_cast<ParenthesizedExpression*>(expr)->expression, bind);
    case NodeKind::ChainExpression:
      fail("Optional chaining cannot appear in left-hand side", expr->start, expr->end);
      return false;
    case NodeKind::TSAsExpression:
    case NodeKind::TSSatisfiesExpression:
    case NodeKind::TSNonNullExpression:
    case NodeKind::TSTypeAssertion:
      // "(x as any) = 1", "x! += 1": the operand is the target.
      if (bind == Bind::None) return check_lval_simple(ts_wrapped_expression(expr), bind);
      fail("Invalid binding target", expr->start, expr->end);
      return false;
    default:
      fail(bind == Bind::None ? "Invalid left-hand side in assignment" : "Invalid binding target", expr->start, expr->end);
      return false;
  }
}

// Walks a pattern down to its leaves and stops at the first bad one. Leaves other than identifiers
// go to check_lval_simple, so `[a.b] = c` passes with Bind::None and fails as a declaration.
bool Parser::check_lval_pattern(Node* expr, Bind bind) {
  switch (expr->kind) {
    case NodeKind::Identifier:  // as check_lval_simple takes it
      return check_binding_identifier(expr, bind);
    case NodeKind::ObjectPattern:
      for (Node* m : static_cast<ObjectPattern*>(expr)->properties) {
        // For `{ k: v }` only `v` is a target, so the key is not checked. A rest element has no
        // key and is passed on whole.
        Node* target = m->kind == NodeKind::Property ? static_cast<Property*>(m)->value : m;
        if (!check_lval_pattern(target, bind)) return false;
      }
      return true;
    case NodeKind::ArrayPattern:
      for (Node* e : static_cast<ArrayPattern*>(expr)->elements)
        if (e && !check_lval_pattern(e, bind)) return false;
      return true;
    case NodeKind::AssignmentPattern:
      // In `[a = b]` only `a` is a target; the default is not examined.
      return check_lval_pattern(static_cast<AssignmentPattern*>(expr)->left, bind);
    case NodeKind::RestElement:
      return check_lval_pattern(static_cast<RestElement*>(expr)->argument, bind);
    case NodeKind::TSParameterProperty:
      return check_lval_pattern(static_cast<TSParameterProperty*>(expr)->parameter, bind);
    default:
      return check_lval_simple(expr, bind);
  }
}

}  // namespace jsxc::syntax
