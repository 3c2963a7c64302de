// Functions, arrow functions and methods: context switches, parameters, bodies and their checks.
#include <algorithm>

#include "syntax/parser/parser_impl.h"

namespace jsxc::syntax {

// Parses and checks functions, methods and arrows, and builds their nodes. Each form makes a set
// of context bits, saves the outer function's parser state with enter_function, opens a scope,
// declares the parameters, reads the body and puts everything back with leave_function. Functions
// and methods share parse_function_params_and_body, while parse_arrow gets parameters that are
// already parsed. Strictness is saved but not reset, so a function starts as strict as the code
// around it. A "use strict" directive is known only once the body is read, so
// check_params_after_body must run after the body and before the state is restored.
void Parser::enter_function(FunctionState& saved, uint32_t ctx) {
  saved.ctx = ctx_;
  saved.yield_pos = yield_pos_;
  saved.await_pos = await_pos_;
  saved.await_ident_pos = await_ident_pos_;
  saved.loop_depth = loop_depth_;
  saved.switch_depth = switch_depth_;
  saved.strict = strict_;
  saved.label_base = label_base_;
  // Labels of the outer functions stay on the stack, below the new base.
  label_base_ = static_cast<uint32_t>(labels_.size());
  ctx_ = ctx;
  // Zero means "none seen", so a non-zero position later must come from this function.
  yield_pos_ = await_pos_ = await_ident_pos_ = 0;
  loop_depth_ = switch_depth_ = 0;
}

// Also drops any strictness the body turned on, so checks that depend on strict_ have to come
// first.
void Parser::leave_function(FunctionState& saved) {
  ctx_ = saved.ctx;
  yield_pos_ = saved.yield_pos;
  await_pos_ = saved.await_pos;
  await_ident_pos_ = saved.await_ident_pos;
  loop_depth_ = saved.loop_depth;
  switch_depth_ = saved.switch_depth;
  strict_ = saved.strict;
  label_base_ = saved.label_base;
}

// An empty list counts as simple. One default, pattern or rest element is enough to make it
// non-simple: (a, b) is simple, (a, b = 1) is not.
bool Parser::is_simple_params(const NodeList& params) {
  for (const Node* p : params)
    if (p->kind != NodeKind::Identifier) return false;
  return true;
}

namespace {
// The names a parameter binds, pushed on the scratch list in source order.
void collect_bound_names(Node* n, ScratchStack& out) {
  switch (n->kind) {
    case NodeKind::Identifier: out.push_back(n); break;
    case NodeKind::ObjectPattern:
      // A property binds its value, not its key: {a: b} binds b. Members of another kind, such as
      // a rest element, are visited as they are.
      for (Node* m : static_cast<ObjectPattern*>(n)->properties)
        collect_bound_names(m->kind == NodeKind::Property ? static_cast<Property*>(m)->value : m, out);
      break;
    case NodeKind::ArrayPattern:
      // Holes, as in [a, , b], are null elements and bind nothing.
      for (Node* e : static_cast<ArrayPattern*>(n)->elements)
        if (e) collect_bound_names(e, out);
      break;
    // Only the left side binds; names in the default value are plain uses.
    case NodeKind::AssignmentPattern: collect_bound_names(static_cast<AssignmentPattern*>(n)->left, out); break;
    case NodeKind::RestElement: collect_bound_names(static_cast<RestElement*>(n)->argument, out); break;
    default: break;
  }
}

// Of two bound names that are equal, the one written second; of several such pairs, the pair of
// the name that sorts first (and of its three or more, the first two): what a stable sort by name
// shows first.
const Identifier* first_duplicate(Node* const* bound, size_t n) {
  // The cast holds because collect_bound_names pushes nothing but Identifier nodes.
  auto name = [bound](size_t i) { return static_cast<const Identifier*>(bound[i]); };
  auto before = [](const Identifier* a, const Identifier* b) { return a->name < b->name; };
  std::vector<const Identifier*> big;
  const Identifier* small[16];
  // Points at the fixed array, or into big for more than 16 names, so both must live until the
  // last loop is done.
  const Identifier** sorted = small;
  if (n <= 16) {
    // A stable insertion sort: parameter lists are short.
    for (size_t i = 0; i < n; ++i) {
      size_t j = i;
      // The strict comparison stops at an equal name, which keeps equal names in source order. For
      // b, a, b the result is a, first b, second b.
      while (j > 0 && before(name(i), small[j - 1])) {
        small[j] = small[j - 1];
        --j;
      }
      small[j] = name(i);
    }
  } else {
    big.reserve(n);
    for (size_t i = 0; i < n; ++i) big.push_back(name(i));
    std::stable_sort(big.begin(), big.end(), before);
    sorted = big.data();
  }
  for (size_t i = 1; i < n; ++i) {
    // Equal names are neighbours after sorting, so comparing each with the one before it is
    // enough. With b, a, b the match is at index 2, and the b with the larger start is returned.
    if (sorted[i]->name == sorted[i - 1]->name) return sorted[i]->start > sorted[i - 1]->start ? sorted[i] : sorted[i - 1];
  }
  return nullptr;
}
}  // namespace

// Runs before the body is parsed, so the names are already in the function's scope when its
// statements are read. The loop breaks instead of returning, so the flag is cleared on failure
// too.
bool Parser::declare_params(NodeList& params) {
  declaring_params_ = true;
  bool ok = true;
  for (Node* p : params)
    if (!(ok = check_lval_pattern(p, Bind::Var))) break;
  declaring_params_ = false;
  return ok;
}

// Returns false once an error is reported. Expects strict_ as the body left it, so callers run it
// before leave_function.
bool Parser::check_params_after_body(NodeList& params, bool allow_duplicates, bool became_strict, bool simple) {
  if (became_strict && !simple) {
    // A non-simple list has at least one parameter, since an empty one counts as simple, so the
    // first and last elements exist.
    fail("Illegal 'use strict' directive in function with non-simple parameter list", params[0]->start, params.back()->end);
    return false;
  }
  // Sloppy "function f(a, a) {}" ends here and is accepted. Arrows and methods pass
  // allow_duplicates as false, so "(a, a) => 0" goes on to the duplicate check.
  if (params.empty() || (allow_duplicates && !strict_ && simple && !became_strict)) return true;
  // The bound names go on the scratch list from `mark` on, and are dropped from it on every return.
  const size_t mark = scratch_.size();
  for (Node* p : params) collect_bound_names(p, scratch_);
  Node* const* bound = scratch_.data() + mark;
  const size_t count = scratch_.size() - mark;
  bool ok = true;
  // The names were parsed before the directive was seen, so they are checked again. If the code
  // outside was strict already, became_strict is false and this is skipped.
  if (became_strict) {
    for (size_t i = 0; ok && i < count; ++i) {
      auto* id = static_cast<const Identifier*>(bound[i]);
      ok = check_identifier(id->name, id->start, id->end, false, true);
    }
  }
  // After a directive strict_ is on, so duplicates are refused even where the caller allows them.
  if (ok && !(allow_duplicates && !strict_ && simple) && count >= 2) {
    if (const Identifier* second = first_duplicate(bound, count)) {
      fail("Duplicate parameter name not allowed in this context", second->start, second->end);
      ok = false;
    }
  }
  scratch_.truncate(mark);
  return ok;
}

// Fills out only on success; on failure the caller's list is left as it was.
bool Parser::parse_formal_params(NodeList& out) {
  if (!expect(Tok::LParen)) return false;
  NodeList params;
  auto rest_must_be_last = [&] {
    fail(at(Tok::Comma) ? "Comma is not permitted after the rest element" : "Rest element must be last element",
         tok().start, tok().end);
    return false;
  };
  // TypeScript names the missing comma after a parameter; JavaScript the missing ")".
  bool ok = parse_comma_list(Tok::RParen, ts(), [&] {
    Node* p;
    if (ts()) {
      // Decorators, modifiers ("public x"), "this", "?" and types (typescript_declarations.cc).
      bool rest = at(Tok::Ellipsis);
      p = parse_ts_parameter_modifiers_and_element(true);
      if (!p) return false;
      params.push_back(arena_, p);
      // The token after a rest parameter must be ")", so even a trailing comma is an error.
      if (rest && !at(Tok::RParen)) return rest_must_be_last();
      return true;
    }
    if (at(Tok::Ellipsis)) {
      uint32_t s = tok().start;
      next();
      // Reads a target without a default, which leaves the "=" of "...a = 1" to be reported just
      // below.
      Node* arg = parse_binding_target();
      if (!arg) return false;
      if (at(Tok::Assign)) {
        fail("Rest parameter may not have a default initializer", tok().start, tok().end);
        return false;
      }
      auto* rest = make<RestElement>(s);
      rest->argument = arg;
      params.push_back(arena_, rest);
      if (!at(Tok::RParen)) return rest_must_be_last();
      return true;
    }
    p = parse_binding_element();
    if (!p) return false;
    params.push_back(arena_, p);
    return true;
  });
  if (!ok) return false;
  out = params;
  return true;
}

// Sets became_strict only if this body itself turned strict mode on, and leaves strict_ on for the
// caller's checks. Failures return null without touching became_strict, so callers set it to false
// beforehand.
Node* Parser::parse_function_body(bool& became_strict) {
  DepthGuard guard(this);
  if (!guard) return nullptr;
  uint32_t start = tok().start;
  if (!expect(Tok::LBrace)) return nullptr;
  bool was_strict = strict_;
  auto* block = make_node<BlockStatement>(arena_, start, 0);
  if (!parse_statement_list(block->body, Tok::RBrace, true, false)) return nullptr;
  if (!expect(Tok::RBrace)) return nullptr;
  // The end was 0 until now; it is the end of the closing brace just consumed.
  block->end = prev_end();
  became_strict = strict_ && !was_strict;
  return block;
}

// Each step runs only while ok holds, and failures fall through to the common exit, so scope and
// state are undone on every path.
bool Parser::parse_function_params_and_body(NodeList& params, Node*& body, uint32_t ctx, Node* id, bool unique_params,
                                            TsSignatureParts* ts_parts) {
  FunctionState saved;
  enter_function(saved, ctx);
  enter_scope(kScopeFunction);
  bool ok = true;
  if (ts_parts && at(Tok::Lt)) {
    ts_parts->type_parameters = parse_ts_type_parameters();
    ok = ts_parts->type_parameters != nullptr;
  }
  ok = ok && parse_formal_params(params);
  // Tested before the body is parsed, because the positions were zeroed on entry and can so far
  // come only from the parameters. The 5 is the length of "yield", and of "await" below.
  if (ok && yield_pos_) {
    fail("Yield expression cannot be a default value", yield_pos_, yield_pos_ + 5);
    ok = false;
  }
  if (ok && await_pos_) {
    fail("Await expression cannot be a default value", await_pos_, await_pos_ + 5);
    ok = false;
  }
  if (ok && ts_parts && at(Tok::Colon)) {
    ts_parts->return_type = parse_ts_return_type();
    ok = ts_parts->return_type != nullptr;
  }
  ok = ok && declare_params(params);
  bool became_strict = false;
  if (ok && ts_parts && !at(Tok::LBrace) && ts_parts->body_optional) {
    // An overload or ambient signature: "function f(): void;".
    ts_parts->no_body = true;
    // This early return skips the common exit, so it has to undo the scope and state itself. The
    // body stays null.
    exit_scope();
    leave_function(saved);
    return true;
  }
  if (ok) {
    body = parse_function_body(became_strict);
    ok = body != nullptr;
  }
  if (ok) ok = check_params_after_body(params, !unique_params, became_strict, is_simple_params(params));
  // The function's name was read before the directive, so it is checked again too. Methods pass no
  // id.
  if (ok && became_strict && id) {
    auto* name = static_cast<Identifier*>(id);
    ok = check_identifier(name->name, name->start, name->end, false, true);
  }
  exit_scope();
  leave_function(saved);
  return ok;
}

// Expects the current token to be "function"; a leading "async" is passed in as a flag. A
// statement's name is declared in the enclosing scope, before the function's own scope is opened.
Node* Parser::parse_function(uint32_t start, bool statement, bool async, bool allow_anonymous, StmtContext sctx) {
  if (statement) add_declaration(start);  // before the ones its body holds
  next();  // function
  bool generator = eat(Tok::Star);
  // Built from nothing rather than from ctx_, so super, class field and top-level await bits do
  // not carry into a function as some do into an arrow.
  uint32_t ctx = kCtxFunction | kCtxNewTarget | kCtxReturn | (async ? kCtxAsync : 0) | (generator ? kCtxGenerator : 0);
  Node* id = nullptr;
  if (at(Tok::Identifier)) {
    if (statement) {
      id = parse_binding_identifier();
    } else {
      // A function expression's name follows the function's own yield/await rules.
      uint32_t saved = ctx_;
      // In "(function* yield() {})" the name is read with the generator bit on, whatever the outer
      // function is. A statement's name is read under the outer context instead.
      ctx_ = (ctx_ & ~(kCtxAsync | kCtxGenerator | kCtxTopAwait)) | (ctx & (kCtxAsync | kCtxGenerator));
      id = parse_binding_identifier();
      ctx_ = saved;
    }
    if (!id) return nullptr;
  } else if (!(at(Tok::LParen) || (ts() && at(Tok::Lt))) || (statement && !allow_anonymous)) {
    return unexpected();
  }
  if (statement && id) {
    uint32_t cur = static_cast<uint32_t>(scopes_.size() - 1);
    // Only a sloppy, plain function gets Bind::Function. A strict, async or generator one is Var
    // where treat_functions_as_var holds for the current scope, and Lexical elsewhere.
    Bind bind = (strict_ || generator || async) ? (treat_functions_as_var(cur) ? Bind::Var : Bind::Lexical) : Bind::Function;
    (void)sctx;
    auto* name = static_cast<Identifier*>(id);
    if (!declare_name(name->name, bind, name->start, name->end)) return nullptr;
    if (ts() && !check_ts_function_name(name->name, name->start, name->end)) return nullptr;
  }
  NodeList params;
  Node* body = nullptr;
  TsSignatureParts parts;
  // Only a statement may lack a body; an expression has to have one.
  parts.body_optional = statement;
  if (!parse_function_params_and_body(params, body, ctx, id, false, ts() ? &parts : nullptr)) return nullptr;
  if (ts() && statement) {
    // Ambient functions have no body and are neither async nor generators; an overload is no
    // generator either.
    uint32_t name_end = id ? id->end : start;
    if (ts_ambient_ && !parts.no_body) return fail("An implementation cannot be declared in ambient contexts", start, name_end);
    if (ts_ambient_ && async) return fail("'async' modifier cannot be used in an ambient context", start, name_end);
    if (ts_ambient_ && generator) return fail("Generators are not allowed in an ambient context", start, name_end);
    if (parts.no_body && generator) return fail("An overload signature cannot be declared as a generator", start, name_end);
  }
  if (parts.no_body) {
    if (!semicolon()) return nullptr;
    auto* fn = make<TSDeclareFunction>(start);
    add_type_mark(start);
    fn->id = id;
    fn->typeParameters = parts.type_parameters;
    fn->params = params;
    fn->returnType = parts.return_type;
    fn->async = async;
    fn->generator = generator;
    fn->declare = false;
    return fn;
  }
  if (statement) {
    auto* fn = make<FunctionDeclaration>(start);
    fn->typeParameters = parts.type_parameters;
    fn->returnType = parts.return_type;
    fn->id = id;
    fn->params = params;
    fn->body = body;
    fn->async = async;
    fn->generator = generator;
    return fn;
  }
  auto* fn = make<FunctionExpression>(start);
  fn->id = id;
  fn->typeParameters = parts.type_parameters;
  fn->returnType = parts.return_type;
  fn->params = params;
  fn->body = body;
  fn->async = async;
  fn->generator = generator;
  return fn;
}

// Passes unique_params as true, so duplicate parameters are an error in sloppy code too. The
// caller adds context bits of its own through ctx_extra.
Node* Parser::parse_method(uint32_t start, bool generator, bool async, uint32_t ctx_extra, bool body_optional) {
  uint32_t ctx = kCtxFunction | kCtxNewTarget | kCtxReturn | ctx_extra | (async ? kCtxAsync : 0) | (generator ? kCtxGenerator : 0);
  NodeList params;
  Node* body = nullptr;
  TsSignatureParts parts;
  parts.body_optional = body_optional;
  if (!parse_function_params_and_body(params, body, ctx, nullptr, true, ts() ? &parts : nullptr)) return nullptr;
  if (parts.no_body) {
    // A class member without a body: an overload, an abstract or an ambient method.
    auto* fn = make<TSEmptyBodyFunctionExpression>(start);
    add_type_mark(start);
    fn->typeParameters = parts.type_parameters;
    fn->params = params;
    fn->returnType = parts.return_type;
    fn->async = async;
    fn->generator = generator;
    return fn;
  }
  auto* fn = make<FunctionExpression>(start);
  fn->typeParameters = parts.type_parameters;
  fn->returnType = parts.return_type;
  fn->params = params;
  fn->body = body;
  fn->async = async;
  fn->generator = generator;
  return fn;
}

// Called with the parameters parsed and the "=>" still to come. They are declared here because the
// arrow's scope did not exist when they were read.
Node* Parser::parse_arrow(uint32_t start, NodeList params, bool async, bool no_in) {
  DepthGuard guard(this);
  if (!guard) return nullptr;
  // An arrow keeps these bits of the function around it, but not its async or generator bits:
  // await depends on the arrow's own async flag.
  uint32_t inherit = ctx_ & (kCtxFunction | kCtxSuperProperty | kCtxSuperCall | kCtxNewTarget | kCtxClassField);
  FunctionState saved;
  enter_function(saved, inherit | kCtxReturn | (async ? kCtxAsync : 0));
  enter_scope(kScopeFunction | kScopeArrow);
  auto* fn = make_node<ArrowFunctionExpression>(arena_, start, 0);
  fn->params = params;
  fn->async = async;
  bool ok = declare_params(params);
  // TypeScript hook: an arrow's return type sits before "=>".
  if (ok) ok = expect(Tok::Arrow);
  bool became_strict = false;
  if (ok) {
    if (at(Tok::LBrace)) {
      fn->body = parse_function_body(became_strict);
    } else {
      fn->expression = true;
      // An arrow that is the consequent of "?:" passes that on to its concise body:
      // "a ? x => (b) : c => d" ends the body at "(b)".
      uint32_t outer_consequent = consequent_level_;
      // With both levels at 3, the consequent level becomes 4, one deeper than the current one.
      // Zero means there is no consequent to pass on and is left alone.
      if (consequent_level_ && consequent_level_ == assign_level_) consequent_level_ = assign_level_ + 1;
      fn->body = parse_assign(no_in);
      // Restored before the result is tested, so a failed body does not leave the raised level
      // behind.
      consequent_level_ = outer_consequent;
    }
    ok = fn->body != nullptr;
  }
  if (ok) ok = check_params_after_body(params, false, became_strict, is_simple_params(params));
  exit_scope();
  leave_function(saved);
  // Tested only after the scope and the outer state are back in place.
  if (!ok) return nullptr;
  fn->end = prev_end();
  return fn;
}

}  // namespace jsxc::syntax
