// Statements and declarations: statement lists with directive prologues, blocks, variable
// declarations (var, let, const, using, await using), control flow, labels, ASI.
#include "syntax/parser/parser_impl.h"

namespace jsxc::syntax {

// Statements are collected in a local list until the current token is `end`, which is left for the
// caller to consume; `out` is assigned only on success. Because `end` is tested first, the end of
// the file counts as an error only when some other token was wanted. With `directives` set,
// leading string statements are also recorded as directives, and "use strict" among them turns on
// strict mode.
bool Parser::parse_statement_list(NodeList& out, Tok end, bool directives, bool top_level) {
  NodeList statements;
  bool prologue = directives;
  uint32_t octal_pos = kNoPos;  // a legacy octal escape in an earlier directive
  StmtContext ctx = top_level ? StmtContext::TopLevel : StmtContext::Block;
  while (!at(end)) {
    if (failed_ || at(Tok::EndOfFile)) {
      if (!failed_) expect(end);
      return false;
    }
    // What a directive needs of the statement's first token.
    struct {
      Tok kind;
      uint8_t flags;
      uint32_t start, end, escape_pos;
    } first;
    // parse_statement moves the lexer on, so the facts about the first token are copied
    // beforehand. `first` stays unset once the prologue is over; that holds up because `prologue`
    // goes from true to false and not back, and `first` is read only under it.
    if (prologue) first = {tok().kind, tok().flags, tok().start, tok().end, tok().escape_pos};
    Node* stmt = parse_statement(ctx);
    if (!stmt) return false;
    if (prologue) {
      auto* es = stmt->as<ExpressionStatement>();
      // The statement must be one bare string literal. `("use strict")` fails because its first
      // token is a parenthesis, and `"a" + b` fails because the expression is not a StringLiteral;
      // either one ends the prologue.
      if (es && first.kind == Tok::String && es->expression->kind == NodeKind::StringLiteral &&
          es->expression->start == first.start) {
        // This takes the source text between the quotes, not the decoded value. For `"use strict"`
        // at offsets 0 to 12 it is substr(1, 10). A spelling that uses an escape therefore does
        // not match "use strict" below.
        std::string_view raw = src_.substr(first.start + 1, first.end - first.start - 2);
        es->directive = raw;
        if (first.flags & kTokLegacyOctal) octal_pos = first.escape_pos;
        if (raw == "use strict") {
          // `strict_` is set while the list is still being parsed, so the statements after the
          // directive are parsed under it. `use_strict_seen_` is set only when this directive made
          // the change, not when the code was strict already.
          if (!strict_) {
            strict_ = true;
            use_strict_seen_ = true;
          }
          // A directive such as "\01" is legal until a later "use strict" in the same prologue
          // makes it an error, which is why the position is kept across iterations and checked
          // only here.
          if (octal_pos != kNoPos) {
            fail("Octal escape sequences are not allowed in strict mode", octal_pos, octal_pos + 2);
            return false;
          }
        }
      } else {
        prologue = false;
      }
    }
    statements.push_back(arena_, stmt);
  }
  out = statements;
  return true;
}

// Parses from "{" through "}". Pass `new_scope` as false when the caller has already opened the
// scope the body must share, as parse_try does for a catch body. The result is kept in `ok` so
// that the scope is closed on failure as well as on success.
Node* Parser::parse_block(bool new_scope) {
  DepthGuard guard(this);
  if (!guard) return nullptr;
  uint32_t start = tok().start;
  if (!expect(Tok::LBrace)) return nullptr;
  if (new_scope) enter_scope(0);
  auto* block = make_node<BlockStatement>(arena_, start, 0);
  bool ok = parse_statement_list(block->body, Tok::RBrace, false, false) && expect(Tok::RBrace);
  if (new_scope) exit_scope();
  if (!ok) return nullptr;
  block->end = prev_end();
  return block;
}

// "let" starts a declaration when followed by an identifier, "[" or "{" ("let [a] = b"), except
// in single-statement positions, where only "let [" is ruled out and "let" is an identifier.
// The token after "let" is scanned once: when "let" starts a declaration, the parse goes on
// from that token; otherwise the lexer is back at "let".
bool Parser::at_let_declaration(StmtContext ctx) {
  if (!at_contextual("let")) return false;
  // The saved state is restored only for a false result. After a true result the lexer stands past
  // "let", so a caller that needs that token must copy it before the call.
  Lexer::State s = lex_.save();
  lex_.next();
  const Token& after = lex_.tok();
  bool decl = false;
  if (lex_.failed()) {
    decl = false;  // the error is reported when the token is scanned again
  } else if (after.kind == Tok::LBracket) {
    decl = true;
  } else if (ctx == StmtContext::Single || ctx == StmtContext::If || ctx == StmtContext::Label) {
    decl = false;
  } else if (after.kind == Tok::LBrace) {
    decl = true;
  } else if (after.kind == Tok::Identifier) {
    // "let \n await 0" in an async function: "let" is an expression statement.
    decl = !(after.newline_before() && !after.escaped() && (after.value == "await" || after.value == "yield"));
  }
  if (!decl) lex_.restore(s);
  return decl;
}

// Only a name on the same line makes "using" a declaration, so `using(x)`, `using[a]` and a name
// after a line break stay expressions. The lexer is left at "using" whatever the answer, and the
// caller steps over the word.
bool Parser::is_using_declaration(bool in_for) {
  if (!at_contextual("using")) return false;
  Token after = peek();
  if (after.kind != Tok::Identifier || after.newline_before()) return false;
  // "for (using of x)" loops over "of"... unless "using of" is followed by "=" ("for (using of = a;;)").
  if (in_for && !after.escaped() && after.value == "of") {
    Lexer::State s = lex_.save();
    lex_.next();
    lex_.next();
    // The lexer now stands on the token after "of". "=" or ";" means "of" is the name being
    // declared; anything else, as in `for (using of xs)`, makes "using" the loop target.
    bool decl = lex_.tok().kind == Tok::Assign || lex_.tok().kind == Tok::Semicolon;
    lex_.restore(s);
    return decl;
  }
  return true;
}

// Needs three tokens, "await", "using" and a name, with no line break between them, and a context
// where await is an operator. Otherwise `await using` is an ordinary await of a variable called
// using. The lexer is put back at "await" in both cases, so the caller skips two tokens.
bool Parser::is_await_using_declaration(bool in_for) {
  if (!at_contextual("await") || !(ctx_ & (kCtxAsync | kCtxTopAwait))) return false;
  Lexer::State s = lex_.save();
  lex_.next();
  bool result = false;
  const Token& u = lex_.tok();
  if (u.kind == Tok::Identifier && !u.escaped() && u.value == "using" && !u.newline_before()) {
    lex_.next();
    const Token& n = lex_.tok();
    result = n.kind == Tok::Identifier && !n.newline_before();
    (void)in_for;
  }
  // Read before the state is restored. If scanning ahead failed, the answer is false and the error
  // comes up again when the normal parse reaches that token.
  bool lex_failed = lex_.failed();
  lex_.restore(s);
  return result && !lex_failed;
}

namespace {
// Whether `name` has the length and first letter of a word that may start a declaration where a
// statement is expected: "let", "type", "async", "using", "await", "module", "global", "declare",
// "abstract", "interface", "namespace".
bool may_start_declaration(std::string_view name) {
  constexpr auto bit = [](char c) { return 1u << (c - 'a'); };
  // The index is the length of the word and the bits are its allowed first letters. "using" has
  // length 5 and 'u' is bit 20, which entry 5 holds; "count" has the same length, but 'c' is not
  // in that entry. An empty name finds a zero entry and returns before name[0] is read.
  static constexpr uint32_t kFirstLetters[10] = {
      0, 0, 0, bit('l'), bit('t'), bit('a') | bit('u'), bit('m') | bit('g'), bit('d'), bit('a'), bit('i') | bit('n')};
  if (name.size() > 9) return false;
  uint32_t letters = kFirstLetters[name.size()];
  if (!letters) return false;
  // The subtraction is unsigned, so a character below 'a', such as 'A' or '$', wraps to a huge
  // number. The single test `first < 26` thus rejects both sides of the range and keeps the shift
  // valid.
  unsigned first = static_cast<unsigned char>(name[0]) - 'a';
  return first < 26 && ((letters >> first) & 1);
}
}  // namespace

// At "import": whether the token after it is "(" or "." (a call or import.meta). When spaces and
// line breaks, then a plain byte follow, that byte tells; otherwise the next token is scanned.
bool Parser::import_is_expression() {
  for (size_t i = tok().end; i < src_.size(); ++i) {
    char c = src_[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
    if (c == '(') return true;
    // Anything else that starts a token ("{", "*", a quote, a name) makes a declaration; a
    // comment, a "." (maybe "..." or ".5"), other white space need the lexer.
    if (c == '{' || c == '*' || c == '"' || c == '\'' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
        c == '_' || c == '$')
      return false;
    break;
  }
  Token after = peek();
  return after.kind == Tok::LParen || after.kind == Tok::Dot;
}

// Chooses the parser by the first token. A case that returns has settled the statement; one that
// breaks out of the switch, such as `import(...)` or a plain name, goes on to the expression or
// label code at the end. `ctx` says which declarations the position allows. Null means failure,
// and the depth guard limits how deeply statements can nest.
Node* Parser::parse_statement(StmtContext ctx) {
  DepthGuard guard(this);
  if (!guard) return nullptr;
  uint32_t start = tok().start;
  bool single = ctx == StmtContext::Single || ctx == StmtContext::If || ctx == StmtContext::Label;
  switch (kind()) {
    case Tok::LBrace:
      return parse_block();
    case Tok::Semicolon:
      next();
      return make<EmptyStatement>(start);
    case Tok::Var:
      next();
      return parse_var_statement(VarKind::Var, start);
    case Tok::Const:
      if (single) {
        // With TypeScript, `if (x) const enum E {}` is accepted even though a plain const
        // declaration is refused in this position.
        if (ts() && peek().kind == Tok::Enum) {
          next();
          return parse_ts_enum(start, true, false);
        }
        return fail("Lexical declaration cannot appear in a single-statement context", tok().start, tok().end);
      }
      next();
      if (ts() && at(Tok::Enum)) return parse_ts_enum(start, true, false);  // "const enum E {}"
      return parse_var_statement(VarKind::Const, start);
    case Tok::Enum:
      // Without TypeScript, "enum" leaves the switch and is handed to parse_expression like any
      // other token.
      if (ts()) return parse_ts_enum(start, false, false);
      break;
    case Tok::If:
      return parse_if();
    case Tok::For:
      return parse_for();
    case Tok::While:
      return parse_while();
    case Tok::Do:
      return parse_do_while();
    case Tok::Return:
      return parse_return();
    case Tok::Break:
      return parse_break_continue(true);
    case Tok::Continue:
      return parse_break_continue(false);
    case Tok::Throw:
      return parse_throw();
    case Tok::Try:
      return parse_try();
    case Tok::Switch:
      return parse_switch();
    case Tok::With:
      return parse_with();
    case Tok::Debugger: {
      next();
      if (!semicolon()) return nullptr;
      return make<DebuggerStatement>(start);
    }
    case Tok::Function: {
      if (single) {
        // Annex B allows "if (x) function f() {}" and "l: function f() {}" in sloppy mode only.
        Token after = peek();
        // Past this test only a sloppy, non-generator function directly under an if or a label
        // remains. Loop and with bodies arrive as Single, and so does a label that is itself in
        // such a position.
        if (strict_ || ctx == StmtContext::Single || after.kind == Tok::Star)
          return fail(strict_ ? "In strict mode code, functions can only be declared at top level or inside a block"
                              : "In non-strict mode code, functions can only be declared at top level, inside a block, or as the body of an if statement",
                      tok().start, tok().end);
      }
      if (ctx == StmtContext::If) {
        // "if (x) function f() {}" declares f as if the function were in a block of its own.
        enter_scope(0);
        Node* fn = parse_function(start, true, false, false, ctx);
        exit_scope();
        return fn;
      }
      return parse_function(start, true, false, false, ctx);
    }
    case Tok::Class:
      if (single) return unexpected();
      return parse_class(start, true, false, NodeList{});
    case Tok::At: {
      NodeList decorators;
      if (!parse_decorators(decorators)) return nullptr;
      if (at(Tok::Export) && ctx == StmtContext::TopLevel && module_) {
        // For `@dec export class C {}` the decorators are read first and handed to the export
        // parser, with the offset of "export" as the start. Without "export", the class starts at
        // its first "@".
        uint32_t export_start = tok().start;
        next();
        return parse_export_declaration(export_start, decorators);
      }
      if (single) return unexpected();
      return parse_decorated_class(start, decorators, false);
    }
    case Tok::Import: {
      // `import("x")` and `import.meta` are expressions, so they must leave the switch before the
      // module and top-level checks, which apply to declarations only.
      if (import_is_expression()) break;
      if (!module_ && !ts()) return fail("Cannot use import statement outside a module", tok().start, tok().end);
      if (ctx != StmtContext::TopLevel) return fail("'import' and 'export' may only appear at the top level", tok().start, tok().end);
      return parse_import_declaration(start);
    }
    case Tok::Export: {
      if (!module_ && !ts()) return fail("Cannot use export statement outside a module", tok().start, tok().end);
      if (ctx != StmtContext::TopLevel) return fail("'import' and 'export' may only appear at the top level", tok().start, tok().end);
      next();
      return parse_export_declaration(start, NodeList{});
    }
    case Tok::Identifier: {
      // Only a few words start a declaration here: any other name starts an expression.
      if (tok().escaped() || !may_start_declaration(tok().value)) break;
      if (ts()) {
        // Null without `failed_` means the words do not form a TypeScript declaration, and the
        // JavaScript readings below are tried. Null with `failed_` set is an error and must stop
        // the parse.
        Node* d = try_parse_ts_declaration_statement(start, ctx);
        if (d || failed_) return d;
      }
      // The token is copied first because at_let_declaration moves past "let" when it returns
      // true, and the error needs the range of that word. In a single-statement position only `let
      // [` gets here.
      if (Token let = tok(); at_let_declaration(ctx)) {
        if (single) return fail("Lexical declaration cannot appear in a single-statement context", let.start, let.end);
        return parse_var_statement(VarKind::Let, start);
      }
      if (at_contextual("async")) {
        Token after = peek();
        // A line break after "async" makes it an identifier expression, and the function on the
        // next line is then a statement of its own.
        if (after.kind == Tok::Function && !after.newline_before()) {
          if (single) return fail("Async functions can only be declared at the top level or inside a block", tok().start, tok().end);
          next();
          return parse_function(start, true, true, false, ctx);
        }
      }
      if (!single && is_using_declaration(false)) {
        // The scope count confines this refusal to the outermost scope of a script. Blocks inside
        // it arrive with a different context and may hold using declarations.
        if (ctx == StmtContext::TopLevel && !module_ && scopes_.size() == 1)
          return fail("Using declaration cannot appear in the top level of a script", tok().start, tok().end);
        next();
        return parse_var_statement(VarKind::Using, start);
      }
      if (!single && is_await_using_declaration(false)) {
        next();
        next();
        return parse_var_statement(VarKind::AwaitUsing, start);
      }
      break;
    }
    default:
      break;
  }
  // Expression statement or label.
  bool maybe_label = at(Tok::Identifier);
  uint32_t first_end = tok().end;
  Node* expr = parse_expression();
  if (!expr) return nullptr;
  if (maybe_label && expr->kind == NodeKind::Identifier && expr->start == start && expr->end == first_end &&
      at(Tok::Colon)) {
    return parse_labeled(expr, start, ctx);
  }
  return parse_expression_statement(expr, start);
}

Node* Parser::parse_expression_statement(Node* expr, uint32_t start) {
  if (!semicolon()) return nullptr;
  auto* s = make<ExpressionStatement>(start);
  s->expression = expr;
  return s;
}

Node* Parser::parse_labeled(Node* label, uint32_t start, StmtContext ctx) {
  auto* id = static_cast<Identifier*>(label);
  // Only labels still open around this one clash. `a: a: x` is an error, but `a: x; a: y` is fine,
  // as the first label is popped after its body.
  if (find_label(id->name)) return fail(format("Label `", id->name, "` has already been declared"), id->start, id->end);
  next();  // ":"
  bool loop = at(Tok::For) || at(Tok::While) || at(Tok::Do);
  if (loop) {
    // "a: b: while (x)": every label of the chain names the loop.
    uint32_t pos = start;
    // In `a: b: while (x)`, label a was pushed with body_start 3 and not yet known to name a loop.
    // When b, which starts at 3, finds the while, the walk goes inwards to outwards: a matches 3
    // and is marked, then pos becomes 0. In `a: { b: while (x) y }` the body of a starts at the
    // brace, so a does not match and `continue a` stays an error.
    for (size_t i = labels_.size(); i-- > 0;) {
      if (labels_[i].body_start != pos) break;
      labels_[i].loop = true;
      pos = labels_[i].label_start;
    }
  }
  push_label(id->name, loop, start, tok().start);
  // "l: function f() {}" is allowed (sloppy) where declarations are; "if (x) l: function f() {}" is not.
  bool declaration_position = ctx == StmtContext::TopLevel || ctx == StmtContext::Block || ctx == StmtContext::Label;
  Node* body = parse_statement(declaration_position ? StmtContext::Label : StmtContext::Single);
  // Popped before the null check, so the label stack is balanced on failure too.
  pop_label();
  if (!body) return nullptr;
  auto* s = make<LabeledStatement>(start);
  s->label = label;
  s->body = body;
  return s;
}

Node* Parser::parse_var_statement(VarKind kind, uint32_t start) {
  Node* decl = parse_variable_declarations(kind, start, false, false);
  if (!decl || !semicolon()) return nullptr;
  // The node was built before semicolon() ran, so its end is moved on to take in a consumed ";".
  decl->end = prev_end();
  return decl;
}

// Serves both statements and for heads. The caller has already consumed the keyword, and the list
// ends at the first declarator not followed by a comma; a ";" is not touched. `no_in` keeps an
// initializer from swallowing the "in" of a for-in head, while `in_for` lets a declarator go
// without an initializer before "in" or "of".
Node* Parser::parse_variable_declarations(VarKind vkind, uint32_t start, bool no_in, bool in_for) {
  add_declaration(start);  // before the ones its initializers hold: the offsets come in order
  NodeList declarations;
  bool lexical = vkind != VarKind::Var;
  for (;;) {
    uint32_t dstart = tok().start;
    Node* id;
    // using declarations bind plain names only, so patterns are not tried for them.
    if (vkind == VarKind::Using || vkind == VarKind::AwaitUsing) {
      id = parse_binding_identifier();
    } else {
      id = parse_binding_target();
    }
    if (!id || !check_lval_pattern(id, lexical ? Bind::Lexical : Bind::Var)) return nullptr;
    auto* d = make_node<VariableDeclarator>(arena_, dstart, 0);
    d->id = id;
    if (ts()) {
      // "let x!: T" and "let x: T".
      if (at(Tok::Bang) && !tok().newline_before() && id->kind == NodeKind::Identifier) {
        next();
        d->definite = true;
      }
      if (at(Tok::Colon) && !parse_ts_binding_annotation(id)) return nullptr;
    }
    if (eat(Tok::Assign)) {
      d->init = parse_assign(no_in);
      if (!d->init) return nullptr;
    } else if (!(in_for && (at(Tok::In) || at_contextual("of"))) && !ts_ambient_ && !d->definite) {
      if (vkind == VarKind::Const || vkind == VarKind::Using || vkind == VarKind::AwaitUsing) {
        return fail("Missing initializer in const declaration", id->start, id->end);
      }
      if (id->kind != NodeKind::Identifier) {
        return fail("Missing initializer in destructuring declaration", id->start, id->end);
      }
    }
    if (ts() && !check_ts_declarator(d, vkind, in_for)) return nullptr;
    d->end = prev_end();
    if (d->init && d->init->is<ParenthesizedExpression>()) add_mark(d->init->start);
    declarations.push_back(arena_, d);
    if (!eat(Tok::Comma)) break;
  }
  auto* decl = make<VariableDeclaration>(start);
  decl->var_kind = vkind;
  decl->declarations = declarations;
  return decl;
}

Node* Parser::parse_if() {
  uint32_t start = tok().start;
  next();
  if (!expect(Tok::LParen)) return nullptr;
  Node* test = parse_expression();
  if (!test || !expect(Tok::RParen)) return nullptr;
  Node* consequent = parse_statement(StmtContext::If);
  if (!consequent) return nullptr;
  Node* alternate = nullptr;
  // An else goes with the nearest if. In `if (a) if (b) x; else y;` the inner call reads the
  // consequent and eats the else before the outer call gets to look for it.
  if (eat(Tok::Else)) {
    alternate = parse_statement(StmtContext::If);
    if (!alternate) return nullptr;
  }
  auto* s = make<IfStatement>(start);
  s->test = test;
  s->consequent = consequent;
  s->alternate = alternate;
  return s;
}

// Shared by all the loops. The depth is raised for the body alone and lowered even when the body
// fails; parse_break_continue reads it to decide whether an unlabelled break or continue is legal.
Node* Parser::parse_loop_body() {
  ++loop_depth_;
  Node* body = parse_statement(StmtContext::Single);
  --loop_depth_;
  return body;
}

Node* Parser::parse_while() {
  uint32_t start = tok().start;
  next();
  if (!expect(Tok::LParen)) return nullptr;
  Node* test = parse_expression();
  if (!test || !expect(Tok::RParen)) return nullptr;
  Node* body = parse_loop_body();
  if (!body) return nullptr;
  auto* s = make<WhileStatement>(start);
  s->test = test;
  s->body = body;
  return s;
}

Node* Parser::parse_do_while() {
  uint32_t start = tok().start;
  next();
  Node* body = parse_loop_body();
  if (!body || !expect(Tok::While) || !expect(Tok::LParen)) return nullptr;
  Node* test = parse_expression();
  if (!test || !expect(Tok::RParen)) return nullptr;
  // "do x; while (y) z" : the ";" after the condition is optional even on the same line.
  eat(Tok::Semicolon);
  auto* s = make<DoWhileStatement>(start);
  s->body = body;
  s->test = test;
  return s;
}

// The head is first read as a declaration or an expression, and the token after it decides the
// form: "in" or "of" goes to parse_for_in_of, anything else must be the ";" of a three-part loop.
// `for await` is valid only with "of", so each other way through the head ends in unexpected()
// when `await` is set.
Node* Parser::parse_for() {
  uint32_t start = tok().start;
  next();
  bool await = false;
  if (at_contextual("await")) {
    if (!(ctx_ & (kCtxAsync | kCtxTopAwait))) return unexpected();
    await = true;
    next();
  }
  if (!expect(Tok::LParen)) return nullptr;
  enter_scope(0);
  // One scope covers the head and the body, so names declared in the head are visible in the body
  // and gone afterwards. The destructor closes it on every return path, including the many early
  // ones.
  struct ScopeExit {
    Parser* p;
    ~ScopeExit() { p->exit_scope(); }
  } scope_exit{this};
  Node* init = nullptr;
  if (at(Tok::Semicolon)) {
    if (await) return unexpected();
  } else {
    uint32_t init_start = tok().start;
    VarKind vkind = VarKind::Var;
    bool decl = false;
    if (at(Tok::Var)) {
      decl = true;
      next();
    } else if (at(Tok::Const)) {
      decl = true;
      vkind = VarKind::Const;
      next();
    } else if (at_contextual("let")) {
      Token after = peek();
      // "let" followed by something else is an ordinary name, as in `for (let in obj)` or `for
      // (let = 0;;)`, and is read as an expression below.
      if (after.kind == Tok::Identifier || after.kind == Tok::LBracket || after.kind == Tok::LBrace) {
        decl = true;
        vkind = VarKind::Let;
        next();
      }
    } else if (is_using_declaration(true)) {
      decl = true;
      vkind = VarKind::Using;
      next();
    } else if (is_await_using_declaration(true)) {
      decl = true;
      vkind = VarKind::AwaitUsing;
      next();
      next();
    }
    if (decl) {
      // The two true arguments are `no_in` and `in_for`. With them `var a = 0 in b` stops after
      // the 0, leaving "in" for the test that follows.
      init = parse_variable_declarations(vkind, init_start, true, true);
      if (!init) return nullptr;
      auto* vd = static_cast<VariableDeclaration*>(init);
      bool is_of = at_contextual("of");
      if (at(Tok::In) || is_of) {
        if (vd->declarations.size() != 1)
          return fail(is_of ? "Invalid left-hand side in for-of loop: must have a single binding"
                            : "Invalid left-hand side in for-in loop: must have a single binding",
                      init->start, init->end);
        auto* d = static_cast<VariableDeclarator*>(vd->declarations[0]);
        if (d->init) {
          // Annex B: "for (var a = 0 in b)" in sloppy mode.
          bool annex_b = !is_of && !strict_ && vkind == VarKind::Var && d->id->kind == NodeKind::Identifier;
          if (!annex_b)
            return fail(is_of ? "for-of loop variable declaration may not have an initializer"
                              : "for-in loop variable declaration may not have an initializer",
                        d->start, d->end);
        }
        if (is_of && vkind == VarKind::Var && !check_for_of_var_against_catch(d->id)) return nullptr;
        if (!is_of && (vkind == VarKind::Using || vkind == VarKind::AwaitUsing))
          return fail("Using declaration is not allowed in a for-in loop", init->start, init->end);
        return parse_for_in_of(start, init, await, is_of);
      }
      if (await) return unexpected();
    } else {
      // These are noted before parsing because the first token is lost afterwards. Any for-of
      // target starting with "let" is refused, even `let.x`. For "async" only the bare name is
      // refused: `for (async.x of xs)` and `for await (async of xs)` pass.
      bool starts_with_let = at_contextual("let");
      bool starts_with_async = at_contextual("async");
      // At this point `{a = 1}` may be a pattern or a faulty object literal. The errors are held
      // in `ce` until the next token tells: a for-in or for-of head turns the node into a pattern,
      // and a three-part loop reports them through check_cover.
      CoverErrors ce;
      init = parse_expression(true, &ce);
      if (!init) return nullptr;
      bool is_of = at_contextual("of");
      if (at(Tok::In) || is_of) {
        if (is_of && starts_with_let) return fail("The left-hand side of a for-of loop may not be `let`", init->start, init->end);
        if (is_of && !await && starts_with_async && init->kind == NodeKind::Identifier)
          return fail("The left-hand side of a for-of loop may not be `async`", init->start, init->end);
        if ((init->kind == NodeKind::ObjectExpression || init->kind == NodeKind::ArrayExpression) && ce.trailing_comma != kNoPos)
          return fail("Comma is not permitted after the rest element", ce.trailing_comma, ce.trailing_comma + 1);
        // An existing target is assigned here and no name is declared, hence Bind::None.
        init = to_pattern(init, false);
        if (!init || !check_lval_pattern(init, Bind::None)) return nullptr;
        return parse_for_in_of(start, init, await, is_of);
      }
      if (!check_cover(ce, true)) return nullptr;
      if (await) return unexpected();
    }
  }
  if (!expect(Tok::Semicolon)) return nullptr;
  Node* test = nullptr;
  // Each part of the head may be empty and is then stored as null; `for (;;)` has all three null.
  if (!at(Tok::Semicolon)) {
    test = parse_expression();
    if (!test) return nullptr;
  }
  if (!expect(Tok::Semicolon)) return nullptr;
  Node* update = nullptr;
  if (!at(Tok::RParen)) {
    update = parse_expression();
    if (!update) return nullptr;
  }
  if (!expect(Tok::RParen)) return nullptr;
  Node* body = parse_loop_body();
  if (!body) return nullptr;
  auto* s = make<ForStatement>(start);
  s->init = init;
  s->test = test;
  s->update = update;
  s->body = body;
  return s;
}

// Entered with the current token at "in" or "of" and `left` already checked. The scope belongs to
// parse_for, which closes it after this returns.
Node* Parser::parse_for_in_of(uint32_t start, Node* left, bool await, bool is_of) {
  if (await && !is_of) return unexpected();
  next();  // "in" / "of"
  // "of" takes a single assignment expression, so `for (x of a, b)` fails at the comma, while `for
  // (x in a, b)` is accepted as a comma expression.
  Node* right = is_of ? parse_assign() : parse_expression();
  if (!right || !expect(Tok::RParen)) return nullptr;
  Node* body = parse_loop_body();
  if (!body) return nullptr;
  if (is_of) {
    auto* s = make<ForOfStatement>(start);
    s->left = left;
    s->right = right;
    s->body = body;
    s->await = await;
    return s;
  }
  auto* s = make<ForInStatement>(start);
  s->left = left;
  s->right = right;
  s->body = body;
  return s;
}

Node* Parser::parse_return() {
  uint32_t start = tok().start;
  if (!(ctx_ & kCtxReturn)) return fail("Illegal return statement", tok().start, tok().end);
  next();
  Node* arg = nullptr;
  // A line break right after "return" ends the statement: "return \n x" has a null argument, and x
  // becomes the next statement.
  if (!at(Tok::Semicolon) && !can_insert_semicolon()) {
    arg = parse_expression();
    if (!arg) return nullptr;
  }
  if (!semicolon()) return nullptr;
  if (arg && arg->is<ParenthesizedExpression>()) add_mark(arg->start);
  auto* s = make<ReturnStatement>(start);
  s->argument = arg;
  return s;
}

Node* Parser::parse_break_continue(bool is_break) {
  uint32_t start = tok().start;
  uint32_t keyword_end = tok().end;
  next();
  Node* label = nullptr;
  // A label counts only on the same line, so "break \n a" is an unlabelled break followed by the
  // expression a.
  if (at(Tok::Identifier) && !tok().newline_before()) {
    label = parse_identifier_reference();
    if (!label) return nullptr;
    auto* id = static_cast<Identifier*>(label);
    const Label* found = find_label(id->name);
    if (!found) return fail(format("Undefined label `", id->name, "`"), id->start, id->end);
    // A labelled break may leave any enclosing labelled statement, as in `l: { break l; }`, so no
    // depth is checked for it. A continue needs a label that parse_labeled marked as naming a
    // loop.
    if (!is_break && !found->loop) return fail(format("Label `", id->name, "` does not name a loop"), id->start, id->end);
  } else if (is_break ? (loop_depth_ == 0 && switch_depth_ == 0) : loop_depth_ == 0) {
    return fail(is_break ? "Illegal break statement" : "Illegal continue statement: no surrounding iteration statement", start, keyword_end);
  }
  if (!semicolon()) return nullptr;
  if (is_break) {
    auto* s = make<BreakStatement>(start);
    s->label = label;
    return s;
  }
  auto* s = make<ContinueStatement>(start);
  s->label = label;
  return s;
}

Node* Parser::parse_throw() {
  uint32_t start = tok().start;
  next();
  // Unlike return, throw cannot stand without an argument, so a line break here is an error and
  // not the end of the statement. The 5 is the length of "throw".
  if (tok().newline_before()) return fail("Illegal newline after throw", start, start + 5);
  Node* arg = parse_expression();
  if (!arg || !semicolon()) return nullptr;
  auto* s = make<ThrowStatement>(start);
  s->argument = arg;
  return s;
}

Node* Parser::parse_try() {
  uint32_t start = tok().start;
  next();
  Node* block = parse_block();
  if (!block) return nullptr;
  Node* handler = nullptr;
  Node* finalizer = nullptr;
  if (at(Tok::Catch)) {
    uint32_t cstart = tok().start;
    next();
    Node* param = nullptr;
    bool scoped = false;
    if (eat(Tok::LParen)) {
      param = parse_binding_target();
      if (!param) return nullptr;
      if (ts() && at(Tok::Colon) && !parse_ts_binding_annotation(param)) return nullptr;
      bool simple = param->kind == NodeKind::Identifier;
      // The scope is opened before check_lval_pattern so that the parameter's names belong to the
      // catch clause and not to the code around the try. A plain name is told apart from a pattern
      // because `catch (e) { var e; }` is legal, while `catch ({e}) { var e; }` is not.
      enter_scope(simple ? kScopeSimpleCatch : 0);
      scoped = true;
      if (!check_lval_pattern(param, simple ? Bind::SimpleCatch : Bind::Lexical)) {
        exit_scope();
        return nullptr;
      }
      if (!expect(Tok::RParen)) {
        exit_scope();
        return nullptr;
      }
    } else {
      enter_scope(0);
      scoped = true;
    }
    // The catch body shares the parameter's scope: "catch (e) { let e; }" is a redeclaration.
    Node* body = parse_block(false);
    if (scoped) exit_scope();
    if (!body) return nullptr;
    auto* c = make<CatchClause>(cstart);
    c->param = param;
    c->body = body;
    handler = c;
  }
  if (eat(Tok::Finally)) {
    finalizer = parse_block();
    if (!finalizer) return nullptr;
  }
  // Either clause may be missing, but not both.
  if (!handler && !finalizer) return fail("Missing catch or finally after try", tok().start, tok().end);
  auto* s = make<TryStatement>(start);
  s->block = block;
  s->handler = handler;
  s->finalizer = finalizer;
  return s;
}

Node* Parser::parse_switch() {
  uint32_t start = tok().start;
  next();
  if (!expect(Tok::LParen)) return nullptr;
  Node* disc = parse_expression();
  if (!disc || !expect(Tok::RParen) || !expect(Tok::LBrace)) return nullptr;
  // All the cases share one scope, so `case 1: let a; case 2: let a;` is a redeclaration. The
  // discriminant was parsed before this and lies outside it.
  enter_scope(0);
  ++switch_depth_;
  // `scratch_` works as a stack shared with nested parsing. Each case's statements are pushed
  // above `cmark` and taken off before the case itself is pushed, so at the end only finished
  // cases lie above `mark`.
  size_t mark = scratch_.size();
  bool has_default = false;
  // Errors inside the loop clear this flag and break rather than return, so that the switch depth
  // and the scope are always undone below.
  bool ok = true;
  while (ok && !at(Tok::RBrace)) {
    uint32_t cstart = tok().start;
    Node* test = nullptr;
    if (at(Tok::Case)) {
      next();
      test = parse_expression();
      if (!test) {
        ok = false;
        break;
      }
    } else if (at(Tok::Default)) {
      if (has_default) {
        fail("Multiple default clauses", tok().start, tok().end);
        ok = false;
        break;
      }
      has_default = true;
      next();
    } else {
      unexpected();
      ok = false;
      break;
    }
    if (!expect(Tok::Colon)) {
      ok = false;
      break;
    }
    auto* sc = make_node<SwitchCase>(arena_, cstart, 0);
    sc->test = test;
    size_t cmark = scratch_.size();
    while (!at(Tok::Case) && !at(Tok::Default) && !at(Tok::RBrace)) {
      // Without this test a missing "}" would send the end of the file to parse_statement; expect
      // reports the brace instead.
      if (failed_ || at(Tok::EndOfFile)) {
        if (!failed_) expect(Tok::RBrace);
        ok = false;
        break;
      }
      Node* st = parse_statement(StmtContext::Block);
      if (!st) {
        ok = false;
        break;
      }
      scratch_.push_back(st);
    }
    if (!ok) break;
    sc->consequent = take_list(cmark);
    sc->end = prev_end();
    scratch_.push_back(sc);
  }
  --switch_depth_;
  exit_scope();
  if (!ok || failed_) return nullptr;
  NodeList cases = take_list(mark);
  if (!expect(Tok::RBrace)) return nullptr;
  auto* s = make<SwitchStatement>(start);
  s->discriminant = disc;
  s->cases = cases;
  return s;
}

Node* Parser::parse_with() {
  uint32_t start = tok().start;
  if (strict_) return fail("'with' in strict mode", tok().start, tok().end);
  next();
  if (!expect(Tok::LParen)) return nullptr;
  Node* obj = parse_expression();
  if (!obj || !expect(Tok::RParen)) return nullptr;
  // `loop_depth_` is not touched, so a break in a with body acts on the loop or switch around it,
  // if there is one.
  Node* body = parse_statement(StmtContext::Single);
  if (!body) return nullptr;
  auto* s = make<WithStatement>(start);
  s->object = obj;
  s->body = body;
  return s;
}

}  // namespace jsxc::syntax
