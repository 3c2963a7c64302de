// Expressions: assignment and the cover grammar, conditional, binary operators by precedence
// climbing, unary and update, left-hand-side chains (member, call, optional chain, tagged template),
// primary expressions and literals.
#include "syntax/parser/parser_impl.h"
#include "syntax/regexp.h"

namespace jsxc::syntax {

namespace {

// Binary binding power of a token (from operators.def), 0 when it is no binary operator. "**" is
// handled with the unary operators, and "??" binds like "&&" (mixing them is an error anyway).
int binary_precedence(Tok t, Op& op) {
  switch (t) {
    case Tok::QuestionQuestion: op = Op::Coalesce; return op_precedence(Op::LogicalAnd);
    case Tok::PipePipe: op = Op::LogicalOr; break;
    case Tok::AmpAmp: op = Op::LogicalAnd; break;
    case Tok::Pipe: op = Op::BitOr; break;
    case Tok::Caret: op = Op::BitXor; break;
    case Tok::Amp: op = Op::BitAnd; break;
    case Tok::Eq: op = Op::Eq; break;
    case Tok::NotEq: op = Op::NotEq; break;
    case Tok::StrictEq: op = Op::StrictEq; break;
    case Tok::StrictNotEq: op = Op::StrictNotEq; break;
    case Tok::Lt: op = Op::Lt; break;
    case Tok::Gt: op = Op::Gt; break;
    case Tok::LtEq: op = Op::LtEq; break;
    case Tok::GtEq: op = Op::GtEq; break;
    case Tok::InstanceOf: op = Op::InstanceOf; break;
    case Tok::In: op = Op::In; break;
    case Tok::Shl: op = Op::Shl; break;
    case Tok::Shr: op = Op::Shr; break;
    case Tok::UShr: op = Op::UShr; break;
    case Tok::Plus: op = Op::Add; break;
    case Tok::Minus: op = Op::Sub; break;
    case Tok::Star: op = Op::Mul; break;
    case Tok::Slash: op = Op::Div; break;
    case Tok::Percent: op = Op::Mod; break;
    // op is left unwritten here, so a caller may read it only after it has seen a result other
    // than 0. parse_binary returns on 0 before it looks at op.
    default: return 0;
  }
  return op_precedence(op);
}

// Writes op and returns true only for an assignment token. On false op stays as it was, so
// parse_assign_rest reads it only inside the branch this test guards.
bool assign_op(Tok t, Op& op) {
  switch (t) {
    case Tok::Assign: op = Op::Assign; return true;
    case Tok::PlusAssign: op = Op::AddAssign; return true;
    case Tok::MinusAssign: op = Op::SubAssign; return true;
    case Tok::StarAssign: op = Op::MulAssign; return true;
    case Tok::SlashAssign: op = Op::DivAssign; return true;
    case Tok::PercentAssign: op = Op::ModAssign; return true;
    case Tok::StarStarAssign: op = Op::ExpAssign; return true;
    case Tok::ShlAssign: op = Op::ShlAssign; return true;
    case Tok::ShrAssign: op = Op::ShrAssign; return true;
    case Tok::UShrAssign: op = Op::UShrAssign; return true;
    case Tok::AmpAssign: op = Op::BitAndAssign; return true;
    case Tok::PipeAssign: op = Op::BitOrAssign; return true;
    case Tok::CaretAssign: op = Op::BitXorAssign; return true;
    case Tok::AmpAmpAssign: op = Op::AndAssign; return true;
    case Tok::PipePipeAssign: op = Op::OrAssign; return true;
    case Tok::QuestionQuestionAssign: op = Op::CoalesceAssign; return true;
    default: return false;
  }
}

// Tokens that can begin an expression (for "yield" without an argument).
bool starts_expression(Tok t) {
  // "/" and "/=" are listed because a regular expression literal first arrives as one of these two
  // tokens and is rescanned in parse_regexp. "<" can open a JSX element or TypeScript type
  // parameters, and "@" a decorated class. parse_yield relies on this list: after "yield" in
  // "f(yield)" the ")" is not in it, so no argument is read.
  switch (t) {
    case Tok::Identifier: case Tok::PrivateName: case Tok::Number: case Tok::BigInt: case Tok::String:
    case Tok::NoSubstitutionTemplate: case Tok::TemplateHead: case Tok::LParen: case Tok::LBracket:
    case Tok::LBrace: case Tok::Plus: case Tok::Minus: case Tok::Bang: case Tok::Tilde: case Tok::PlusPlus:
    case Tok::MinusMinus: case Tok::Slash: case Tok::SlashAssign: case Tok::Lt: case Tok::At:
    case Tok::New: case Tok::Function: case Tok::Class: case Tok::This: case Tok::Super: case Tok::TypeOf:
    case Tok::Void: case Tok::Delete: case Tok::Import: case Tok::Null: case Tok::True: case Tok::False:
      return true;
    default:
      return false;
  }
}

// Looks through nested parentheses, so "((a.b))" counts as simple while "([a])" and "(a + b)" do
// not. parse_primary uses the answer to decide whether a parenthesized expression would still be a
// valid target inside a destructuring assignment.
bool is_simple_target(const Node* n) {
  while (n->kind == NodeKind::ParenthesizedExpression) n = static_cast<const ParenthesizedExpression*>(n)->expression;
  return n->kind == NodeKind::Identifier || n->kind == NodeKind::MemberExpression;
}

}  // namespace

// Turns the errors that were put off while a literal could still become a pattern into real ones.
// It is called once it is settled that the code is an expression. paren_assign, paren_bind and
// trailing_comma are not looked at, because "[(a + b)]" and "[...a, b]" are fine as expressions
// and wrong only as patterns.
bool Parser::check_cover(CoverErrors& ce, bool pattern_errors) {
  if (ce.shorthand_assign != kNoPos) {
    fail("Shorthand property assignments are valid only in destructuring patterns", ce.shorthand_assign, ce.shorthand_assign + 1);
    return false;
  }
  // double_proto holds the start of the second key, and 9 is the length of "__proto__".
  if (ce.double_proto != kNoPos) {
    fail("Redefinition of __proto__ property", ce.double_proto, ce.double_proto + 9);
    return false;
  }
  (void)pattern_errors;
  return true;
}

// The caller has parsed `first` already. The node is built even when no comma follows, giving a
// sequence of one, so whether there is a comma has to be tested before the call.
Node* Parser::parse_sequence(Node* first, uint32_t start, bool no_in, CoverErrors* ce) {
  // The scratch stack is shared by nested lists. Everything below the mark belongs to an enclosing
  // list, and take_list(mark) collects just what was pushed since, so the mark has to be read
  // before the first push.
  size_t mark = scratch_.size();
  scratch_.push_back(first);
  while (eat(Tok::Comma)) {
    Node* e = parse_assign(no_in, ce);
    if (!e) return nullptr;
    scratch_.push_back(e);
  }
  auto* seq = make<SequenceExpression>(start);
  seq->expressions = take_list(mark);
  return seq;
}

namespace {
// Tokens that end an assignment expression whose operand is complete: "f(a, 'b')", "[1]",
// "{x: y}", "a;", "c ? a : b".
bool ends_assignment(Tok t) {
  // Leaving a token out of this list costs only time, since the operator layers then run and hand
  // the operand back unchanged. Adding one that an operator layer, a chain or an arrow could take
  // would cut expressions short.
  switch (t) {
    case Tok::Comma: case Tok::RParen: case Tok::RBracket: case Tok::RBrace: case Tok::Semicolon: case Tok::Colon:
      return true;
    default:
      return false;
  }
}

// Tokens after a primary expression that parse_subscripts may take.
bool may_continue_chain(Tok t) {
  // Has to list every token that parse_subscripts has a case for, because parse_lhs_rest and
  // parse_unary skip that method for the others. "!", "<" and "<<" matter only in TypeScript;
  // elsewhere parse_subscripts gives the expression back at them.
  switch (t) {
    case Tok::Dot: case Tok::QuestionDot: case Tok::LBracket: case Tok::LParen: case Tok::NoSubstitutionTemplate:
    case Tok::TemplateHead: case Tok::Bang: case Tok::Lt: case Tok::Shl:
      return true;
    default:
      return false;
  }
}
}  // namespace

// A null result has two meanings: the token is no plain operand and was not consumed, or a literal
// was rejected (an octal literal in strict mode, say) and failed_ is set. Callers therefore test
// failed_ before they try the full path on the same token.
inline Node* Parser::parse_plain_operand() {
  const Token& t = tok();
  switch (t.kind) {
    case Tok::Identifier: {
      // Escaped names and names that may be restricted are left in place for
      // parse_identifier_reference, which runs check_identifier on them. This path does no check
      // of its own.
      if (t.escaped() || may_be_restricted_name(t.value)) return nullptr;
      auto* id = make_node<Identifier>(arena_, t.start, t.end);
      id->name = t.value;
      next();
      return id;
    }
    case Tok::String:
      return parse_string_literal();
    case Tok::Number:
    case Tok::BigInt:
      return parse_numeric_literal();
    case Tok::True:
    case Tok::False:
    case Tok::Null:
    case Tok::This:
      // None of these four tokens leads parse_primary to the cover errors, so null can be passed
      // for them.
      return parse_primary(nullptr);
    default:
      return nullptr;
  }
}

// The common case first: a plain name or a literal, maybe with member accesses and calls after
// it, that the next token ends ("f(a, 'b')", "x = a.b(c);"). Nothing of it touches the cover
// errors, and the depth is counted as the layers below would count it. The operand is parsed
// before the depth and the assignment level are raised (nothing it does reads them), and only
// where the bound lets the layers below parse it too.
Node* Parser::parse_assign(bool no_in, CoverErrors* ce) {
  // The fast path raises depth_ by up to two without a DepthGuard, so this test stands in for it.
  // With max_nesting 10, depth_ 8 enters (9 < 10) and reaches 10 at most, while depth_ 9 goes to
  // the guarded path below.
  if (depth_ + 1 < options_.max_nesting) {
    // The start, the pure annotation and the kind of token have to be read before the operand is
    // consumed, since afterwards tok() is the token that follows it.
    uint32_t start = tok().start;
    uint32_t pure = tok().pure_comment();
    bool name = at(Tok::Identifier);
    Node* operand = parse_plain_operand();
    if (operand) {
      // parse_assign_rest sets these marks itself only when it gets no operand, so for a name
      // parsed here they are set now, as that path would have left them.
      if (name) {
        potential_arrow_at_ = start;
        potential_arrow_no_in_ = no_in;
      }
      if (ends_assignment(kind())) return operand;
      ++depth_;
      ++assign_level_;
      Node* result;
      // Only the three most usual links are taken here. Any other continuation, such as "?.", a
      // template or "=>", goes to parse_assign_rest with `chained` false, and
      // parse_leaf_or_conditional takes it from there.
      if (at(Tok::Dot) || at(Tok::LParen) || at(Tok::LBracket)) {
        ++depth_;
        operand = parse_lhs_rest(operand, start, pure, ce);
        --depth_;
        // The null test comes first because the chain may have failed. `chained` is true here so
        // that the layers below neither read the subscripts again nor look for an arrow after
        // "a.b".
        result = !operand || ends_assignment(kind()) ? operand : parse_assign_rest(no_in, ce, start, pure, operand, true);
      } else {
        result = parse_assign_rest(no_in, ce, start, pure, operand, false);
      }
      // No guard object covers this path, so both counters are put back by hand, and there is no
      // return between raising and lowering them.
      --assign_level_;
      --depth_;
      return result;
    }
    // Null with failed_ set means an error is already reported. Null without it means the token is
    // untouched and the full path can start on it.
    if (failed_) return nullptr;
  }
  DepthGuard guard(this);
  if (!guard) return nullptr;
  AssignLevel level(this);
  return parse_assign_rest(no_in, ce, tok().start, tok().pure_comment(), nullptr, false);
}

// The rest of parse_assign (under its guards): the operator layers from the operand on, the cover
// errors and the assignment operators. `operand` (or null) is what the fast path parsed.
Node* Parser::parse_assign_rest(bool no_in, CoverErrors* ce, uint32_t start, uint32_t pure, Node* operand,
                                bool chained) {
  // "yield" binds as loosely as an assignment, so it is recognized here, before any operator
  // layer. Outside a generator it goes on as an ordinary name.
  if (!operand && (ctx_ & kCtxGenerator) && at_contextual("yield")) return parse_yield(no_in);
  // Without a caller's CoverErrors nothing around this expression can turn into a pattern, so the
  // errors are collected locally and judged at the end. With one, an enclosing literal or
  // parameter list decides later.
  bool own = ce == nullptr;
  CoverErrors local;
  uint32_t old_paren_assign = kNoPos, old_trailing_comma = kNoPos, old_double_proto = kNoPos;
  if (own) {
    ce = &local;
  } else {
    // Older positions are put aside so that an "=" below sees only what this expression recorded.
    // In "[(a + b), [c] = d]" the first element sets paren_assign; left in place, it would make
    // "[c] = d" fail although nothing in "[c]" is parenthesized.
    old_paren_assign = ce->paren_assign;
    old_trailing_comma = ce->trailing_comma;
    old_double_proto = ce->double_proto;
    ce->paren_assign = ce->trailing_comma = kNoPos;
  }
  bool leaf = operand != nullptr;
  if (!leaf) {
    // Marks the one position at which an arrow function may begin. parse_primary, parse_unary and
    // parse_subscripts compare their own start with it, so the "(b)" in "a + (b)" is not taken for
    // a parameter list.
    if (at(Tok::LParen) || at(Tok::Identifier) || (ts() && at(Tok::Lt))) {
      potential_arrow_at_ = start;
      potential_arrow_no_in_ = no_in;
    }
    // parse_leaf_or_conditional raises depth_ by one without a guard, so there must be room for
    // it. When there is none, parse_conditional is used and the guard in parse_unary handles the
    // limit.
    leaf = depth_ < options_.max_nesting && starts_primary_operand();
  }
  // Prefix operators, "new", "import", "super", decorators, private names, "async" and "await"
  // take the parse_conditional route, because starts_primary_operand turns them down.
  Node* left = leaf ? parse_leaf_or_conditional(start, pure, no_in, ce, operand, chained) : parse_conditional(no_in, ce);
  if (!left) return nullptr;
  Op op;
  if (assign_op(kind(), op)) {
    // TypeScript: "a as B = c" and "<B>a = c" assign to no left-hand side expression; "(a as B) = c" does.
    if (ts() && (left->kind == NodeKind::TSAsExpression || left->kind == NodeKind::TSSatisfiesExpression ||
                 left->kind == NodeKind::TSTypeAssertion))
      return fail("The left-hand side of an assignment expression must be a variable or a property access", left->start, left->end);
    // Only plain "=" can destructure. For "+=" and the other compound operators the left side
    // stays an expression and has to pass check_lval_simple below.
    if (op == Op::Assign) {
      Node* inner = left;
      // Both recorded positions are harmless in a literal but wrong in a pattern: "[...a, b] = c"
      // trips over trailing_comma, and "[(a + b)] = c" over paren_assign. The test comes before
      // to_pattern so that the error points at the exact character.
      if (inner->kind == NodeKind::ObjectExpression || inner->kind == NodeKind::ArrayExpression) {
        if (ce->trailing_comma != kNoPos) return fail("Comma is not permitted after the rest element", ce->trailing_comma, ce->trailing_comma + 1);
        if (ce->paren_assign != kNoPos) return fail("Invalid destructuring assignment target", ce->paren_assign, ce->paren_assign + 1);
      }
      // The literal has to be converted before check_lval_pattern runs on it. The false asks for
      // assignment targets; parameters of arrow functions are converted with true.
      left = to_pattern(left, false);
      if (!left) return nullptr;
    }
    // The left side is now known to be a target, so what it recorded is settled and must not reach
    // the enclosing literal as an error.
    ce->paren_assign = ce->trailing_comma = ce->double_proto = kNoPos;
    // Only a shorthand default inside this left side is settled. In "[{a = 1}, {b = 2} = c]" the
    // recorded "=" is at offset 4 and the second element starts at 10, so the position stays and
    // the outer array still has to become a pattern.
    if (ce->shorthand_assign != kNoPos && ce->shorthand_assign >= left->start) ce->shorthand_assign = kNoPos;
    if (op == Op::Assign ? !check_lval_pattern(left, Bind::None) : !check_lval_simple(left, Bind::None)) return nullptr;
    next();
    // Recursing for the right side makes assignment group to the right: "a = b = c" is "a = (b =
    // c)". No cover errors are passed, since the value is an expression of its own whatever the
    // left side became.
    Node* right = parse_assign(no_in);
    if (!right) return nullptr;
    // A repeated "__proto__" found before this expression belongs to an enclosing literal, so it
    // is put back after the clearing above.
    if (!own && old_double_proto != kNoPos) ce->double_proto = old_double_proto;
    auto* node = make<AssignmentExpression>(start);
    node->left = left;
    node->operator_ = op;
    node->right = right;
    return node;
  }
  // No assignment followed. If nothing encloses this expression, a pending shorthand default or
  // second "__proto__" is now a real error.
  if (own && !check_cover(*ce, true)) return nullptr;
  // The enclosing literal is still undecided, so the older positions replace newer ones and the
  // leftmost is the one reported.
  if (!own) {
    if (old_paren_assign != kNoPos) ce->paren_assign = old_paren_assign;
    if (old_trailing_comma != kNoPos) ce->trailing_comma = old_trailing_comma;
  }
  return left;
}

std::nullptr_t Parser::fail_private_without_in(Node* name) {
  return fail("A private name can only be the left operand of `in`", name->start, name->end);
}

// The start is read first because the conditional node begins at its test. kRelationalOperand lets
// the operand be the "#x" of "#x in obj".
Node* Parser::parse_conditional(bool no_in, CoverErrors* ce) {
  uint32_t start = tok().start;
  Node* expr = parse_unary(ce, kRelationalOperand);
  if (!expr) return nullptr;
  return parse_conditional_rest(expr, start, no_in, ce);
}

// Says whether parse_primary can be called directly, without going through parse_unary and
// parse_lhs. A token that needs either of them, such as "-" or "new", must give false.
inline bool Parser::starts_primary_operand() {
  switch (kind()) {
    case Tok::Identifier: {
      // "async" may start a function or an arrow, "await" an await expression.
      std::string_view name = tok().value;
      return name != "async" && name != "await";
    }
    // "/" and "/=" stand for a regular expression here, since no operand comes before them.
    case Tok::String: case Tok::Number: case Tok::BigInt: case Tok::True: case Tok::False: case Tok::Null:
    case Tok::This: case Tok::LBrace: case Tok::LBracket: case Tok::LParen: case Tok::Function: case Tok::Class:
    case Tok::NoSubstitutionTemplate: case Tok::TemplateHead: case Tok::Slash: case Tok::SlashAssign:
      return true;
    case Tok::Lt:
      // A JSX element, unless a TypeScript file reads a generic arrow here ("<T,>(x) => x").
      return type_.jsx && (!ts() || !ts_tsx_generic_arrow_ahead());
    default:
      return false;
  }
}

// What parse_conditional gives, for an assignment expression that starts with a primary expression
// no prefix operator comes before (a name, a literal, an object, array, parenthesized expression,
// arrow, function, class, template or JSX element): when the token after it ends the expression
// ("f(a, {b})", "[1]", "{x: () => y}", "a;"), the primary expression itself, without the layers of
// operators that find nothing to take; else the same layers, from the primary expression on.
// `operand` is that primary expression when the caller parsed it already (with its subscripts
// when `chained`), else null.
inline Node* Parser::parse_leaf_or_conditional(uint32_t start, uint32_t pure, bool no_in, CoverErrors* ce, Node* operand,
                                        bool chained) {
  ++depth_;  // as parse_unary's guard counts it (the caller checked the bound)
  Node* expr = operand;
  if (!expr) {
    // On failure expr is null, and the tests below let it fall through to the place where depth_
    // is lowered again.
    expr = parse_primary(ce);
    // (An arrow function takes no subscripts, and none of these tokens continues one.)
    if (expr && ends_assignment(kind())) {
      --depth_;
      return expr;
    }
  } else if (!chained && expr->kind == NodeKind::Identifier && at(Tok::Arrow) && !tok().newline_before()) {
    // The fast path read the name without parse_primary, which normally looks for "=>", so that
    // test is made here. For "x => x + 1" the operand `x` becomes a parameter list of one.
    NodeList params;
    params.push_back(arena_, expr);
    expr = parse_arrow(start, params, false, no_in);
  }
  // Subscripts are skipped for an arrow function, which takes none, and for a chained operand,
  // whose subscripts parse_assign has read already.
  if (expr && !chained && expr->kind != NodeKind::ArrowFunctionExpression) expr = parse_lhs_rest(expr, start, pure, ce);
  if (expr) expr = parse_postfix_rest(expr, start, kRelationalOperand, ce);
  --depth_;
  // depth_ is lowered before the operators are read, just as it would be after parse_unary
  // returned in parse_conditional.
  return expr ? parse_conditional_rest(expr, start, no_in, ce) : nullptr;
}

namespace {
// Tokens after an operand that the operator layers of parse_conditional_rest may take: binary
// operators, "?", and a name ("as", "satisfies" in TypeScript).
bool may_continue_conditional(Tok t) {
  // "**" is missing because parse_postfix_rest has dealt with it by now. Any name passes this
  // test; if it is not "as" or "satisfies", parse_binary finds precedence 0 and returns the
  // operand as it is.
  switch (t) {
    case Tok::QuestionQuestion: case Tok::PipePipe: case Tok::AmpAmp: case Tok::Pipe: case Tok::Caret: case Tok::Amp:
    case Tok::Eq: case Tok::NotEq: case Tok::StrictEq: case Tok::StrictNotEq: case Tok::Lt: case Tok::Gt:
    case Tok::LtEq: case Tok::GtEq: case Tok::InstanceOf: case Tok::In: case Tok::Shl: case Tok::Shr: case Tok::UShr:
    case Tok::Plus: case Tok::Minus: case Tok::Star: case Tok::Slash: case Tok::Percent: case Tok::Question:
    case Tok::Identifier:
      return true;
    default:
      return false;
  }
}
}  // namespace

// What the operator layers give back when no token of theirs follows the operand (a private name
// alone is an error there).
inline Node* Parser::parse_conditional_rest(Node* expr, uint32_t start, bool no_in, CoverErrors* ce) {
  if (!may_continue_conditional(kind()) && expr->kind != NodeKind::PrivateIdentifier) return expr;
  return parse_conditional_ops(expr, start, no_in, ce);
}

// Takes the binary operators first and then an optional "? :", so that in "a + b ? c : d" the
// whole sum becomes the test.
Node* Parser::parse_conditional_ops(Node* expr, uint32_t start, bool no_in, CoverErrors* ce) {
  // With a shorthand default or a second "__proto__" pending, the code can be valid only as a
  // pattern, and no operator may follow an element there. Stopping leaves the decision to the
  // caller, which finds "=" or reports the error.
  if (ce && (ce->shorthand_assign != kNoPos || ce->double_proto != kNoPos)) return expr;
  // "x => {} + 1" is an error: an arrow function ends the operand chain.
  if (expr->kind == NodeKind::ArrowFunctionExpression && expr->start == start) return expr;
  // A minimum of 0 accepts any binary operator, as all of them have a precedence above 0.
  expr = parse_binary(expr, start, 0, no_in);
  if (!expr) return nullptr;
  // "for (#x in y;;)": the "in" was not taken (no_in), so "#x" stands alone.
  if (expr->kind == NodeKind::PrivateIdentifier) return fail_private_without_in(expr);
  if (!at(Tok::Question)) return expr;
  next();
  // The old level is saved because a consequent can hold another conditional, and it is put back
  // before the result is tested, so a failure does not leave it changed. In TypeScript the value
  // set is the level the consequent itself runs at, since parse_assign raises assign_level_ by
  // one.
  uint32_t outer_consequent = consequent_level_;
  consequent_level_ = ts() ? assign_level_ + 1 : 0;
  // "in" is allowed between "?" and ":" even in the head of a for loop, because the ":" marks the
  // end. The alternate has no such end and so passes no_in on.
  Node* consequent = parse_assign(false);
  consequent_level_ = outer_consequent;
  if (!consequent || !expect(Tok::Colon)) return nullptr;
  Node* alternate = parse_assign(no_in);
  if (!alternate) return nullptr;
  auto* node = make<ConditionalExpression>(start);
  node->test = expr;
  node->consequent = consequent;
  node->alternate = alternate;
  return node;
}

// Precedence climbing: a run of operators of equal precedence is built in the loop (left-deep, no
// recursion); only a tighter operator on the right recurses, so the depth is bounded by the number
// of precedence levels.
Node* Parser::parse_binary(Node* left, uint32_t left_start, int min_prec, bool no_in) {
  // For "a - b * c - d", "-" is taken and `b` read; "*" is tighter, so a nested call builds "b *
  // c" and returns at the second "-". The loop then has "a - (b * c)" as left and goes round again
  // for "- d".
  for (;;) {
    Op op;
    Tok t = kind();
    // A line break before "as" or "satisfies" ends the expression, and the word is then read as a
    // name in the next statement.
    if (ts() && t == Tok::Identifier && !tok().newline_before() && (at_contextual("as") || at_contextual("satisfies"))) {
      // "x as T" and "x satisfies T" bind like the relational operators.
      if (op_precedence(Op::Lt) <= min_prec) return left;
      // Reached only when the relational level is tighter than min_prec. So "a + x as T" becomes
      // "(a + x) as T", as the nested call gives `x` back, while "a == x as T" becomes "a == (x as
      // T)".
      left = parse_ts_as_or_satisfies(left, left_start);
      if (!left) return nullptr;
      // "x as T ** 2" is "(x as T) ** 2": "**" binds tighter than any operator that follows.
      while (at(Tok::StarStar)) {
        next();
        Node* right = parse_unary(nullptr);
        if (!right) return nullptr;
        auto* n = make<BinaryExpression>(left_start);
        n->left = left;
        n->operator_ = Op::Exp;
        n->right = right;
        left = n;
      }
      continue;
    }
    int prec = binary_precedence(t, op);
    // Equal precedence returns as well, which hands the operator to the loop of the caller and
    // gives left grouping. With no_in the "in" stays for the for statement that is being parsed.
    if (prec == 0 || prec <= min_prec || (no_in && t == Tok::In)) return left;
    bool logical = t == Tok::PipePipe || t == Tok::AmpAmp;
    bool coalesce = t == Tok::QuestionQuestion;
    next();
    uint32_t right_start = tok().start;
    // A private name may open the right operand only if the operator binds more loosely than "in",
    // as "==" does. For a tighter or equal operator the mode is 0, and parse_unary rejects the
    // name.
    Node* right = parse_unary(nullptr, prec < op_precedence(Op::In) ? kRelationalOperand : 0);
    if (!right) return nullptr;
    // Only a tighter operator (or "as" / "satisfies") takes the right operand.
    Op next_op;
    // Any name is let through, since parse_binary itself checks for "as" and "satisfies" and
    // otherwise gives `right` back. next_op is only there to be written to; the nested call reads
    // the operator again.
    if (at(Tok::Identifier) || binary_precedence(kind(), next_op) > prec) {
      right = parse_binary(right, right_start, prec, no_in);
      if (!right) return nullptr;
    }
    // Happens when the "in" after the name was not taken: in "for (a == #x in y;;)" no_in makes
    // the nested call return `#x` alone.
    if (right->kind == NodeKind::PrivateIdentifier) return fail_private_without_in(right);
    Node* node;
    if (logical || coalesce) {
      auto* n = make<LogicalExpression>(left_start);
      n->left = left;
      n->operator_ = op;
      n->right = right;
      node = n;
    } else {
      auto* n = make<BinaryExpression>(left_start);
      n->left = left;
      n->operator_ = op;
      n->right = right;
      node = n;
    }
    if ((logical && at(Tok::QuestionQuestion)) || (coalesce && (at(Tok::PipePipe) || at(Tok::AmpAmp))))
      return fail("Logical expressions and coalesce expressions cannot be mixed; wrap either in parentheses", tok().start, tok().end);
    left = node;
  }
}

// The mode says what the result is an operand of. kRelationalOperand permits "#x in",
// kUnaryOperand makes a following "**" an error, and kUpdateOperand leaves the "**" unread. The
// guard bounds the recursion of runs such as "!!!!a", where each operator is one more call.
Node* Parser::parse_unary(CoverErrors* ce, int mode) {
  DepthGuard guard(this);
  if (!guard) return nullptr;
  uint32_t start = tok().start;
  Node* expr = nullptr;
  bool saw_unary = false;
  Op op;
  switch (kind()) {
    case Tok::Plus: op = Op::Pos; goto unary;
    case Tok::Minus: op = Op::Neg; goto unary;
    case Tok::Bang: op = Op::Not; goto unary;
    case Tok::Tilde: op = Op::BitNot; goto unary;
    case Tok::TypeOf: op = Op::TypeOf; goto unary;
    case Tok::Void: op = Op::Void; goto unary;
    case Tok::Delete: op = Op::Delete; goto unary;
    unary: {
      next();
      // kUnaryOperand is what rejects "-a ** 2": the nested call reads `a`, sees "**" and fails in
      // parse_exponent_rest.
      Node* arg = parse_unary(nullptr, kUnaryOperand);
      if (!arg) return nullptr;
      // `target` is peeled only for the tests, while the tree and the error ranges keep the
      // operand as written. Parentheses come off first, so "delete (x)" fails in strict mode like
      // "delete x"; then an optional chain comes off, so "delete a?.#b" is found too.
      if (op == Op::Delete) {
        Node* target = arg;
        while (target->kind == NodeKind::ParenthesizedExpression) target = static_cast<ParenthesizedExpression*>(target)->expression;
        if (strict_ && target->kind == NodeKind::Identifier) return fail("Deleting local variable in strict mode", arg->start, arg->end);
        if (target->kind == NodeKind::ChainExpression) target = static_cast<ChainExpression*>(target)->expression;
        if (target->kind == NodeKind::MemberExpression &&
            static_cast<MemberExpression*>(target)->property->kind == NodeKind::PrivateIdentifier)
          return fail("Private fields can not be deleted", arg->start, arg->end);
      }
      auto* n = make<UnaryExpression>(start);
      n->operator_ = op;
      n->prefix = true;
      n->argument = arg;
      expr = n;
      saw_unary = true;
      break;
    }
    case Tok::PlusPlus:
    case Tok::MinusMinus: {
      op = at(Tok::PlusPlus) ? Op::Inc : Op::Dec;
      next();
      // kUpdateOperand makes the operand stop before a "**", so the thing updated is a plain
      // target and not a power.
      Node* arg = parse_unary(nullptr, kUpdateOperand);
      if (!arg || !check_lval_simple(arg, Bind::None)) return nullptr;
      auto* n = make<UpdateExpression>(start);
      n->operator_ = op;
      n->prefix = true;
      n->argument = arg;
      expr = n;
      saw_unary = true;
      break;
    }
    case Tok::PrivateName: {
      // "#x in obj", where the operand may start a relational expression: "a == #x in obj" is
      // fine, "1 + #x in obj" and "a < #x in obj" are not (the "+" or "<" would take "#x" alone).
      Node* name = parse_private_name();
      if (!name) return nullptr;
      // The name is returned with "in" still to be read. parse_binary then builds the "in"
      // expression with the name on its left, and if no_in stops it, parse_conditional_ops reports
      // the name.
      if (mode != kRelationalOperand) return fail_private_without_in(name);
      if (!at(Tok::In)) return unexpected();
      return name;
    }
    case Tok::Lt:
      if (ts()) {
        // A generic arrow is tried only at the marked position. With JSX on, a lookahead must also
        // find one, because "<T" would otherwise open an element.
        if (potential_arrow_at_ == start && (!type_.jsx || ts_tsx_generic_arrow_ahead())) {
          // Null without failed_ means that no arrow is here, and the same "<" is then read as a
          // type assertion or, with JSX, as an element.
          Node* arrow = try_parse_ts_arrow(start, false, potential_arrow_no_in_);
          if (arrow || failed_) return arrow;
        }
        if (!type_.jsx) return parse_ts_type_assertion();
      }
      goto lhs;
    default:
    lhs:
      // Only inside async code or where top-level await is allowed is "await" an operator;
      // elsewhere it falls through and is handled as a name.
      if ((ctx_ & (kCtxAsync | kCtxTopAwait)) && at_contextual("await")) {
        expr = parse_await(start);
        saw_unary = true;
        break;
      }
      if (potential_arrow_at_ != start) {
        // A plain name or literal (no arrow can start here): what parse_lhs would make of it,
        // without its layers when no member access, call or template follows.
        uint32_t pure = tok().pure_comment();
        expr = parse_plain_operand();
        if (expr) {
          // The subscripts are entered only if a link follows. Otherwise the operand is complete
          // apart from "++", "--" and "**".
          if (may_continue_chain(kind())) {
            expr = parse_lhs_rest(expr, start, pure, ce);
            if (!expr) return nullptr;
          }
          return parse_postfix_rest(expr, start, mode, ce);
        }
        if (failed_) return nullptr;
      }
      expr = parse_lhs(ce);
      if (!expr) return nullptr;
      // This path returns directly because parse_postfix_rest handles "**" as well. Only prefix
      // forms and "await" leave the switch and reach parse_exponent_rest below.
      return parse_postfix_rest(expr, start, mode, ce);
  }
  if (!expr) return nullptr;
  return parse_exponent_rest(expr, start, mode, saw_unary);
}

// After a left-hand-side expression: postfix "++" and "--", then "**".
inline Node* Parser::parse_postfix_rest(Node* expr, uint32_t start, int mode, CoverErrors* ce) {
  if (!at(Tok::PlusPlus) && !at(Tok::MinusMinus) && !at(Tok::StarStar)) return expr;
  return parse_postfix_ops(expr, start, mode, ce);
}

Node* Parser::parse_postfix_ops(Node* expr, uint32_t start, int mode, CoverErrors* ce) {
  // The same stop as in parse_conditional_ops: a literal that can only be a pattern takes no
  // operator.
  if (ce && (ce->shorthand_assign != kNoPos || ce->double_proto != kNoPos)) return expr;
  // A line break before "++" or "--" makes it a prefix of the next statement: "a\n++b" is "a;
  // ++b".
  while ((at(Tok::PlusPlus) || at(Tok::MinusMinus)) && !tok().newline_before()) {
    if (!check_lval_simple(expr, Bind::None)) return nullptr;
    // The end is passed explicitly because the operator token is still the current one and has not
    // been consumed.
    auto* n = make<UpdateExpression>(start, tok().end);
    n->operator_ = at(Tok::PlusPlus) ? Op::Inc : Op::Dec;
    n->prefix = false;
    n->argument = expr;
    next();
    expr = n;
  }
  // A postfix update is a valid base, so "a++ ** 2" is accepted; hence false for saw_unary.
  return parse_exponent_rest(expr, start, mode, false);
}

Node* Parser::parse_exponent_rest(Node* expr, uint32_t start, int mode, bool saw_unary) {
  // In kUpdateOperand mode the "**" is not consumed, and the expression goes back to the caller
  // with it still to come.
  if (at(Tok::StarStar) && mode != kUpdateOperand) {
    if (saw_unary || mode == kUnaryOperand)
      return fail("Unary operator used immediately before exponentiation expression; wrap either in parentheses", tok().start, tok().end);
    next();
    // The right side is read with parse_unary, which takes a further "**" itself, so the operator
    // groups to the right: "2 ** 3 ** 2" is 2 ** 9, or 512, and not 64. It also allows a prefix
    // operator there, as in "2 ** -1".
    Node* right = parse_unary(nullptr);
    if (!right) return nullptr;
    auto* n = make<BinaryExpression>(start);
    n->left = expr;
    n->operator_ = Op::Exp;
    n->right = right;
    return n;
  }
  return expr;
}

Node* Parser::parse_await(uint32_t start) {
  // Only the first position is kept, and 0 means none. parse_paren_or_arrow and the async branch
  // of parse_subscripts set it to 0 before they read a list; if it is set when "=>" follows, an
  // await stood in a parameter default, which is an error.
  if (!await_pos_) await_pos_ = start;
  suspends_ = true;
  suspensions_.push_back(arena_, start);
  next();
  // "await" counts as a prefix operator: "await a ** 2" is rejected through kUnaryOperand, and
  // "await a + b" awaits only `a`.
  Node* arg = parse_unary(nullptr, kUnaryOperand);
  if (!arg) return nullptr;
  auto* n = make<AwaitExpression>(start);
  n->argument = arg;
  return n;
}

Node* Parser::parse_yield(bool no_in) {
  uint32_t start = tok().start;
  // An escaped spelling has the same token value but may not act as the keyword, so it is refused
  // before anything is recorded.
  if (tok().escaped()) return fail("Keyword must not contain escaped characters", tok().start, tok().end);
  if (!yield_pos_) yield_pos_ = start;
  suspends_ = true;
  suspensions_.push_back(arena_, start);
  next();
  // The node is made before its argument is known, so its end starts as 0 and is filled in on both
  // successful paths.
  auto* n = make_node<YieldExpression>(arena_, start, 0);
  // A yield without an argument ends at ";", where a semicolon may be inserted, or before a token
  // that cannot begin an expression, as in "[yield]". "*" is tested apart because it starts no
  // expression but does announce a delegate.
  if (at(Tok::Semicolon) || can_insert_semicolon() || (!at(Tok::Star) && !starts_expression(kind()))) {
    n->end = prev_end();
    return n;
  }
  n->delegate = eat(Tok::Star);
  // After "*" the argument is required. parse_assign then fails by itself if none is there, so
  // "yield *" needs no test of its own.
  n->argument = parse_assign(no_in);
  if (!n->argument) return nullptr;
  n->end = prev_end();
  return n;
}

// A pure annotation belongs to the outermost call or `new` that starts right after it:
// in "/* @__PURE__ */ new A().b()" that is the call of `b`, and `new A()` is left unmarked, so
// printing the tree gives back exactly one annotation.
Node* Parser::mark_pure(Node* expr, uint32_t pure_comment) {
  // UINT32_MAX stands for "no annotation"; any other value is an index into comments_. It has to
  // be ruled out before comments_ is indexed below.
  if (pure_comment == UINT32_MAX || !expr) return expr;
  if (auto* call = expr->as<CallExpression>()) call->pure = true;
  else if (auto* ne = expr->as<NewExpression>()) ne->pure = true;
  else return expr;
  // Marks the comment only when a call or a "new" really took it. An annotation in front of
  // anything else leaves both the node and the comment unmarked.
  comments_[pure_comment].pure = true;
  return expr;
}

Node* Parser::parse_lhs(CoverErrors* ce) {
  // Both values are read from the first token and kept, because mark_pure can choose its node only
  // after the whole chain is built.
  uint32_t start = tok().start;
  uint32_t pure = tok().pure_comment();
  Node* expr;
  if (at(Tok::New)) {
    expr = parse_new();
  } else {
    expr = parse_primary(ce);
    if (!expr) return nullptr;
    // An arrow function takes no subscripts: "x => y\n(z)" is not a call of the arrow.
    if (expr->kind == NodeKind::ArrowFunctionExpression) return expr;
  }
  if (!expr) return nullptr;
  return parse_lhs_rest(expr, start, pure, ce);
}

inline Node* Parser::parse_lhs_rest(Node* expr, uint32_t start, uint32_t pure, CoverErrors* ce) {
  // A primary expression that no link follows is what parse_subscripts would give back.
  if (failed_ || expr->kind == NodeKind::Super || may_continue_chain(kind())) expr = parse_subscripts(expr, start, false, ce);
  // Compares positions so that only entries from inside this expression are dropped. In "[([a]).b]
  // = c" the "(" set paren_assign, but ".b" makes the element a valid target; an entry from an
  // earlier element lies before expr->start and stays.
  if (expr && ce && expr->kind == NodeKind::MemberExpression) {
    // "({a: (b()).c} = d)": a member expression is a valid target whatever it is made of.
    if (ce->paren_assign != kNoPos && ce->paren_assign >= expr->start) ce->paren_assign = kNoPos;
    if (ce->paren_bind != kNoPos && ce->paren_bind >= expr->start) ce->paren_bind = kNoPos;
    if (ce->trailing_comma != kNoPos && ce->trailing_comma >= expr->start) ce->trailing_comma = kNoPos;
  }
  // Marking comes last, when expr is the outermost node of the chain; done earlier, it would hit
  // an inner call.
  return mark_pure(expr, pure);
}

// Handles "new.target" first, then reads a callee without calls, optional type arguments and an
// optional argument list. Links after the arguments, as in "new A().b", are left to
// parse_lhs_rest.
Node* Parser::parse_new() {
  DepthGuard guard(this);
  if (!guard) return nullptr;
  uint32_t start = tok().start;
  next();
  if (at(Tok::Dot)) {
    auto* meta = make_node<Identifier>(arena_, start, start + 3);
    meta->name = "new";
    next();
    if (!at_contextual("target")) {
      // at_contextual has refused the word although its value matches, which leaves an escaped
      // spelling as the cause and allows a more exact message.
      if (at(Tok::Identifier) && tok().value == "target") return fail("Keyword must not contain escaped characters", tok().start, tok().end);
      return unexpected();
    }
    Node* prop = parse_identifier_name();
    // Tested after the property is read, so that the error covers the whole of "new.target".
    if (!(ctx_ & kCtxNewTarget)) return fail("new.target can only be used in functions and class static blocks", start, prev_end());
    auto* mp = make<MetaProperty>(start);
    mp->meta = meta;
    mp->property = prop;
    return mp;
  }
  uint32_t callee_start = tok().start;
  Node* callee;
  if (at(Tok::New)) {
    // Each level takes one argument list: in "new new A()()" the inner call takes the first "()"
    // and the outer one the second.
    callee = parse_new();
  } else if (at(Tok::Import)) {
    return fail("Cannot use new with import(...)", tok().start, tok().end);
  } else {
    callee = parse_primary(nullptr);
  }
  if (!callee) return nullptr;
  // no_call stops the chain at "(". In "new a.b(c)" the callee is therefore `a.b`, and "(c)" is
  // read below as the arguments of the "new".
  callee = parse_subscripts(callee, callee_start, true, nullptr);
  if (!callee) return nullptr;
  auto* n = make_node<NewExpression>(arena_, start, 0);
  n->callee = callee;
  if (ts() && (at(Tok::Lt) || at(Tok::Shl))) {  // "new C<T>()", "new C<<T>() => T>()"
    Node* args = try_parse_ts_type_arguments_in_expression();
    // Null alone is no error here, since the "<" may be a comparison; only failed_ tells a real
    // failure apart.
    if (failed_) return nullptr;
    // A template after the type arguments is tagged by the callee, as without them: "new
    // C<T>`t`" is "new (C<T>`t`)", and the member chain goes on after it.
    while (args && (at(Tok::NoSubstitutionTemplate) || at(Tok::TemplateHead))) {
      Node* quasi = parse_template_literal(true);
      if (!quasi) return nullptr;
      auto* tt = make<TaggedTemplateExpression>(callee_start);
      tt->tag = callee;
      tt->typeArguments = args;
      tt->quasi = quasi;
      callee = parse_subscripts(tt, callee_start, true, nullptr);
      if (!callee) return nullptr;
      // The callee has changed, so it is stored again, and type arguments are looked for once more
      // after the new chain. Without this the node would keep the untagged callee.
      n->callee = callee;
      args = at(Tok::Lt) || at(Tok::Shl) ? try_parse_ts_type_arguments_in_expression() : nullptr;
      if (failed_) return nullptr;
    }
    if (args && at(Tok::Dot))
      return fail("An instantiation expression cannot be followed by a property access", tok().start, tok().end);
    n->typeArguments = args;
  }
  // The argument list is optional: "new A" is complete and keeps an empty list.
  if (at(Tok::LParen)) {
    if (!parse_arguments(n->arguments, nullptr)) return nullptr;
  }
  n->end = prev_end();
  return n;
}

// The arguments go straight into their arena list: most calls have one or two, and the first
// growth makes room for four.
bool Parser::parse_arguments(NodeList& out, CoverErrors* ce) { return parse_arguments_inline(out, ce); }

inline bool Parser::parse_arguments_inline(NodeList& out, CoverErrors* ce) {
  if (!expect(Tok::LParen)) return false;
  NodeList args;
  // parse_comma_list reads the closing token too, which is why no expect(Tok::RParen) follows. The
  // callback parses one item and returns false to give up.
  bool ok = parse_comma_list(Tok::RParen, false, [&] {
    Node* arg;
    if (at(Tok::Ellipsis)) {
      uint32_t s = tok().start;
      next();
      Node* a = parse_assign(false, ce);
      if (!a) return false;
      auto* spread = make<SpreadElement>(s);
      spread->argument = a;
      arg = spread;
    } else {
      // With `ce` the arguments share one set of cover errors, because "async(...)" may turn out
      // to be a parameter list. With null each argument is judged on its own.
      arg = parse_assign(false, ce);
      if (!arg) return false;
    }
    args.push_back(arena_, arg);
    return true;
  });
  if (!ok) return false;
  // The result is copied out only on success, so after a failure `out` is as the caller left it.
  out = args;
  return true;
}

// One switch on the token per link of the chain.
Node* Parser::parse_subscripts(Node* base, uint32_t start, bool no_call, CoverErrors* ce) {
  // True only for an unescaped "async" at the position where an arrow may start. The source text
  // is compared because an escaped spelling has the same name but different characters, and
  // no_call excludes "new async(...)".
  bool maybe_async_arrow = base->kind == NodeKind::Identifier && static_cast<Identifier*>(base)->name == "async" &&
                           base->end == prev_end() && base->start == potential_arrow_at_ && !no_call &&
                           src_.substr(base->start, 5) == "async";
  // Copied now because parsing the arguments runs parse_assign, which overwrites
  // potential_arrow_no_in_.
  bool arrow_no_in = potential_arrow_no_in_;
  // Remembers that some link was "?.". The whole chain is wrapped once at the end, so "a?.b.c"
  // gives one ChainExpression around both member accesses.
  bool chain = false;
  Node* expr = base;
  for (;;) {
    // Catches a failure recorded by a step that does not return one itself, before another link is
    // built on top of it.
    if (failed_) return nullptr;
    bool optional = false;
    switch (kind()) {
      case Tok::Dot: {
        next();
        Node* prop;
        if (at(Tok::Identifier)) {  // the common case of parse_identifier_name
          auto* id = make_node<Identifier>(arena_, tok().start, tok().end);
          id->name = tok().value;
          next();
          prop = id;
        } else {
          prop = at(Tok::PrivateName) ? parse_private_name() : parse_identifier_name();
          if (!prop) return nullptr;
        }
        if (expr->kind == NodeKind::Super && prop->kind == NodeKind::PrivateIdentifier) return fail("Unexpected private field", prop->start, prop->end);
        auto* m = make<MemberExpression>(start);
        m->object = expr;
        m->property = prop;
        expr = m;
        break;
      }
      case Tok::QuestionDot: {
        // "new a?.b()" is not allowed, so "?." is an error here, unlike "(", which merely ends the
        // callee.
        if (no_call) return fail("Invalid optional chain from new expression", tok().start, tok().end);
        next();
        optional = true;
        chain = true;
        if (at(Tok::NoSubstitutionTemplate) || at(Tok::TemplateHead))
          return fail("Invalid tagged template on optional chain", tok().start, tok().end);
        if (ts() && at(Tok::Lt)) {
          // "a?.<T>()"
          Node* call = parse_ts_type_arguments_in_chain(expr, start, true);
          if (!call) return failed_ ? nullptr : unexpected();
          expr = call;
          maybe_async_arrow = false;
          continue;
        }
        // "?.[" and "?.(" share the code of the ordinary links. `optional` is set already, and
        // that is how the node there gets its mark.
        if (at(Tok::LBracket)) goto computed_member;
        if (at(Tok::LParen)) goto call;
        Node* prop = at(Tok::PrivateName) ? parse_private_name() : parse_identifier_name();
        if (!prop) return nullptr;
        auto* m = make<MemberExpression>(start);
        m->object = expr;
        m->property = prop;
        m->optional = true;
        expr = m;
        // `continue` skips the line after the switch that clears this flag, so it is cleared here.
        // "async?.b(c) => d" must not be taken for an arrow.
        maybe_async_arrow = false;
        continue;
      }
      case Tok::LBracket:
      computed_member: {
        next();
        // The brackets delimit the key, so a full expression is read, comma operator included:
        // "a[b, c]".
        Node* prop = parse_expression();
        if (!prop || !expect(Tok::RBracket)) return nullptr;
        auto* m = make<MemberExpression>(start);
        m->object = expr;
        m->property = prop;
        m->computed = true;
        m->optional = optional;
        expr = m;
        break;
      }
      case Tok::LParen:
        // Typed parameters such as "async (x: T): U => x" cannot be read as call arguments, so the
        // arrow is tried first. Null without a failure means the "(" is read again as a call.
        if (ts() && maybe_async_arrow && !tok().newline_before()) {
          Node* arrow = try_parse_ts_arrow(start, true, potential_arrow_no_in_);
          if (arrow || failed_) return arrow;
        }
        if (no_call) goto done;
      call: {
        if (maybe_async_arrow && !optional && !tok().newline_before()) {
          // "async(a, b) => c": the arguments are a cover for the parameters.
          maybe_async_arrow = false;
          // The positions are saved and zeroed so that whatever is set after the arguments was
          // found in them. That matters only if "=>" follows and they become parameters.
          uint32_t old_yield = yield_pos_, old_await = await_pos_, old_await_ident = await_ident_pos_;
          yield_pos_ = await_pos_ = await_ident_pos_ = 0;
          CoverErrors arg_ce;
          NodeList args;
          if (!parse_arguments(args, &arg_ce)) return nullptr;
          if (at(Tok::Arrow) && !tok().newline_before()) {
            if (arg_ce.trailing_comma != kNoPos) return fail("Comma is not permitted after the rest element", arg_ce.trailing_comma, arg_ce.trailing_comma + 1);
            if (arg_ce.paren_bind != kNoPos) return fail("Invalid destructuring assignment target", arg_ce.paren_bind, arg_ce.paren_bind + 1);
            if (yield_pos_) return fail("Yield expression cannot be a default value", yield_pos_, yield_pos_ + 5);
            if (await_pos_) return fail("Await expression cannot be a default value", await_pos_, await_pos_ + 5);
            if (await_ident_pos_) return fail("Cannot use `await` as identifier in async function parameters", await_ident_pos_, await_ident_pos_ + 5);
            // Here the arguments become binding patterns, so it has to be done before parse_arrow
            // gets the list.
            if (!to_pattern_list(args, true)) return nullptr;
            yield_pos_ = old_yield;
            await_pos_ = old_await;
            await_ident_pos_ = old_await_ident;
            return parse_arrow(start, args, true, arrow_no_in);
          }
          // No arrow followed, so this is a call of a function named `async`, and errors put off
          // in the arguments are now real.
          if (!check_cover(arg_ce, true)) return nullptr;
          // An older position wins because the first one counts. If there was none, the one found
          // in the arguments stays, since it belongs to the surrounding code after all.
          if (old_yield) yield_pos_ = old_yield;
          if (old_await) await_pos_ = old_await;
          if (old_await_ident) await_ident_pos_ = old_await_ident;
          auto* call = make<CallExpression>(start);
          call->callee = expr;
          call->arguments = args;
          expr = call;
          continue;
        }
        auto* call = make_node<CallExpression>(arena_, start, 0);
        call->callee = expr;
        call->optional = optional;
        if (!parse_arguments_inline(call->arguments, nullptr)) return nullptr;
        call->end = prev_end();
        expr = call;
        break;
      }
      case Tok::NoSubstitutionTemplate:
      case Tok::TemplateHead: {
        if (chain) return fail("Invalid tagged template on optional chain", tok().start, tok().end);
        // true marks the template as tagged, which permits escape sequences that are invalid in a
        // plain template.
        Node* quasi = parse_template_literal(true);
        if (!quasi) return nullptr;
        auto* tt = make<TaggedTemplateExpression>(start);
        tt->tag = expr;
        tt->quasi = quasi;
        expr = tt;
        break;
      }
      case Tok::Bang:
        // TypeScript: "x!".
        if (!ts() || tok().newline_before()) goto done;
        next();
        {
          auto* nn = make<TSNonNullExpression>(start);
          add_type_mark(start);
          nn->expression = expr;
          expr = nn;
        }
        break;
      case Tok::Lt:
      case Tok::Shl: {
        // Outside TypeScript "<" and "<<" are always operators, so the chain ends and parse_binary
        // takes them. In TypeScript "<<" can open type arguments that begin with a generic
        // function type, as in "f<<T>() => T>()".
        if (!ts()) goto done;
        if (maybe_async_arrow && at(Tok::Lt) && !tok().newline_before()) {
          Node* arrow = try_parse_ts_arrow(start, true, potential_arrow_no_in_);
          if (arrow || failed_) return arrow;
        }
        if (no_call) goto done;
        Node* call = parse_ts_type_arguments_in_chain(expr, start, false);
        if (failed_) return nullptr;
        if (!call) goto done;  // a comparison
        if (chain && call->kind == NodeKind::TaggedTemplateExpression) return fail("Invalid tagged template on optional chain", call->start, call->end);
        expr = call;
        if (call->kind == NodeKind::TSInstantiationExpression) {
          // "a<b>?.()" and "f<T>.x" are errors; "f<T>" ends the chain.
          if (at(Tok::Dot) || at(Tok::QuestionDot)) return fail("An instantiation expression cannot be followed by a property access", tok().start, tok().end);
          if (chain) {
            // "a?.b<T>": the optional chain ends before the type arguments.
            auto* inst = static_cast<TSInstantiationExpression*>(call);
            // The end is given explicitly because the type arguments have been consumed and lie
            // outside the chain.
            auto* c = make<ChainExpression>(start, inst->expression->end);
            c->expression = inst->expression;
            inst->expression = c;
            return inst;
          }
        }
        break;
      }
      default:
        goto done;
    }
    // Only the first link can make "async" an arrow function: in "async.a(b)" the "(" is an
    // ordinary call.
    maybe_async_arrow = false;
  }
done:
  // parse_super has checked the token after the word, but no link need have been taken: in "new
  // super()" no_call stops before the "(" and leaves `super` alone.
  if (expr->kind == NodeKind::Super) return fail("'super' keyword unexpected here", expr->start, expr->end);
  if (chain) {
    auto* c = make<ChainExpression>(start);
    c->expression = expr;
    expr = c;
  }
  return expr;
}

// Looks at the next token without consuming it, because the form decides which context is needed:
// a call needs kCtxSuperCall, a property access kCtxSuperProperty. The link itself is then read by
// parse_subscripts.
Node* Parser::parse_super() {
  uint32_t start = tok().start;
  next();
  auto* s = make<Super>(start);
  if (at(Tok::LParen)) {
    if (!(ctx_ & kCtxSuperCall)) return fail("'super' keyword unexpected here", start, s->end);
  } else if (at(Tok::Dot) || at(Tok::LBracket)) {
    if (!(ctx_ & kCtxSuperProperty)) return fail("'super' keyword unexpected here", start, s->end);
  } else {
    return fail("'super' keyword unexpected here", start, s->end);
  }
  return s;
}

// Handles "import(...)", "import.meta" and, in TypeScript, "import.defer(...)". Anything else
// after the word is an error here.
Node* Parser::parse_import_call_or_meta(uint32_t start) {
  next();  // import
  if (at(Tok::Dot)) {
    auto* meta = make_node<Identifier>(arena_, start, start + 6);
    meta->name = "import";
    next();
    // The "(" is checked by peeking, so both tokens can be skipped without a further test;
    // "import.defer" without a call falls through to the error for a missing "meta".
    if (ts() && at_contextual("defer") && peek().kind == Tok::LParen) {
      // TypeScript: "import.defer('m')", a deferred dynamic import.
      next();
      next();
      auto* ie = make_node<ImportExpression>(arena_, start, 0);
      ie->phase = "defer";
      ie->source = parse_assign();
      if (!ie->source) return nullptr;
      // A trailing comma is allowed, but no second argument: this form takes only the module
      // specifier.
      eat(Tok::Comma);
      if (!expect(Tok::RParen)) return nullptr;
      ie->end = prev_end();
      return ie;
    }
    if (!at_contextual("meta")) {
      if (at(Tok::Identifier) && tok().value == "meta") return fail("Keyword must not contain escaped characters", tok().start, tok().end);
      return unexpected();
    }
    Node* prop = parse_identifier_name();
    if (!module_) return fail("Cannot use 'import.meta' outside a module", start, prev_end());
    auto* mp = make<MetaProperty>(start);
    mp->meta = meta;
    mp->property = prop;
    return mp;
  }
  if (!at(Tok::LParen)) return unexpected();
  next();
  auto* ie = make_node<ImportExpression>(arena_, start, 0);
  ie->source = parse_assign();
  if (!ie->source) return nullptr;
  if (eat(Tok::Comma)) {
    // Either argument may be followed by a comma, so "import(a,)" has no options and "import(a,
    // b,)" has them. A third argument fails at the expect below.
    if (!at(Tok::RParen)) {
      ie->options = parse_assign();
      if (!ie->options) return nullptr;
      eat(Tok::Comma);
    }
  }
  if (!expect(Tok::RParen)) return nullptr;
  ie->end = prev_end();
  return ie;
}

// Called while "async" is still the current token. For "async x => y" the first step reaches `x`
// and the second "=>". The lexer state is restored whatever the answer, so the caller goes on from
// "async".
bool Parser::arrow_follows_async_param() {
  Lexer::State s = lex_.save();
  lex_.next();
  lex_.next();
  bool arrow = lex_.tok().kind == Tok::Arrow && !lex_.tok().newline_before() && !lex_.failed();
  lex_.restore(s);
  return arrow;
}

Node* Parser::parse_primary(CoverErrors* ce) {
  uint32_t start = tok().start;
  switch (kind()) {
    case Tok::This: {
      next();
      return make<ThisExpression>(start);
    }
    case Tok::Identifier: {
      // The marks are copied first, because parsing anything nested may move potential_arrow_at_
      // and potential_arrow_no_in_.
      bool can_be_arrow = potential_arrow_at_ == start;
      bool arrow_no_in = potential_arrow_no_in_;
      bool plain = !tok().escaped();
      if (plain && tok().value == "async") {
        Token after = peek();
        // With a line break after it "async" is a plain name, and the function that follows
        // belongs to the next statement.
        if (after.kind == Tok::Function && !after.newline_before()) {
          next();
          return parse_function(start, false, true, true, StmtContext::Block);
        }
        // The lookahead has to come before anything is consumed: in "async x" without "=>" the
        // word "async" must still be available as a name.
        if (can_be_arrow && after.kind == Tok::Identifier && !after.newline_before() && arrow_follows_async_param()) {
          // "async x => ..."
          next();
          // Reading the parameter may record a use of "await" as a name. That belongs to the arrow
          // function, so the old value is put back once `await` itself has been ruled out.
          uint32_t old_await_ident = await_ident_pos_;
          Node* param = parse_identifier_reference();
          if (!param) return nullptr;
          if (static_cast<Identifier*>(param)->name == "await")
            return fail("Cannot use `await` as identifier in async function parameters", param->start, param->end);
          await_ident_pos_ = old_await_ident;
          if (!at(Tok::Arrow) || tok().newline_before()) return unexpected();
          NodeList params;
          params.push_back(arena_, param);
          return parse_arrow(start, params, true, arrow_no_in);
        }
      }
      Node* id = parse_identifier_reference();
      if (!id) return nullptr;
      // A line break before "=>" is not allowed, so the name is then returned alone and the "=>"
      // is an error for whoever reads it next.
      if (can_be_arrow && at(Tok::Arrow) && !tok().newline_before()) {
        NodeList params;
        params.push_back(arena_, id);
        return parse_arrow(start, params, false, arrow_no_in);
      }
      return id;
    }
    case Tok::Number:
    case Tok::BigInt:
      return parse_numeric_literal();
    case Tok::String:
      return parse_string_literal();
    case Tok::True:
    case Tok::False: {
      auto* b = make_node<BooleanLiteral>(arena_, start, tok().end);
      b->value = at(Tok::True);
      b->raw = src_.substr(start, tok().end - start);
      next();
      return b;
    }
    case Tok::Null: {
      auto* n = make_node<NullLiteral>(arena_, start, tok().end);
      n->raw = "null";
      next();
      return n;
    }
    case Tok::Slash:
    case Tok::SlashAssign:
      // A primary expression is expected, so the "/" cannot be a division; parse_regexp has the
      // lexer read the literal again from here.
      return parse_regexp();
    case Tok::LParen: {
      bool can_be_arrow = potential_arrow_at_ == start;
      // Type annotations in a parameter list cannot be read as expressions, so the typed form is
      // tried before the cover grammar below.
      if (ts() && can_be_arrow) {
        Node* arrow = try_parse_ts_arrow(start, false, potential_arrow_no_in_);
        if (arrow || failed_) return arrow;
      }
      Node* e = parse_paren_or_arrow(can_be_arrow);
      // Parentheses may be illegal if an enclosing literal becomes a pattern. "[(a)] = b" is fine
      // and "[([a])] = b" is not, so paren_assign depends on what is inside; a parameter list such
      // as "([(a)]) => b" allows none, so paren_bind is always noted. The first position is kept.
      if (e && ce && e->kind == NodeKind::ParenthesizedExpression) {
        if (ce->paren_assign == kNoPos && !is_simple_target(e)) ce->paren_assign = start;
        if (ce->paren_bind == kNoPos) ce->paren_bind = start;
      }
      return e;
    }
    case Tok::LBracket:
      return parse_array_literal(ce);
    case Tok::LBrace:
      return parse_object_literal(ce);
    case Tok::Function:
      return parse_function(start, false, false, true, StmtContext::Block);
    case Tok::Class:
      return parse_class(start, false, true, NodeList{});
    case Tok::At: {
      NodeList decorators;
      if (!parse_decorators(decorators)) return nullptr;
      // As an expression, decorators can introduce only a class.
      if (!at(Tok::Class)) return unexpected();
      return parse_class(start, false, true, decorators);
    }
    case Tok::NoSubstitutionTemplate:
    case Tok::TemplateHead:
      return parse_template_literal(false);
    case Tok::Super:
      return parse_super();
    case Tok::Import:
      return parse_import_call_or_meta(start);
    case Tok::New:
      return parse_new();
    case Tok::Lt:
      if (type_.jsx) return parse_jsx_element(start, false);
      return fail("JSX syntax is disabled for this file; use a .jsx or .tsx file name", tok().start, tok().end);
    default:
      return unexpected();
  }
}

// Reads the list once as expressions and decides at the token after ")". With "=>" the nodes are
// converted to parameters; without it the put-off errors become real and a parenthesized
// expression is built.
Node* Parser::parse_paren_or_arrow(bool can_be_arrow) {
  uint32_t start = tok().start;
  bool arrow_no_in = can_be_arrow && potential_arrow_no_in_;
  next();
  // Saved and zeroed so that a "yield" or "await" inside the list can be told from one before it.
  // As parameters the list may hold neither.
  uint32_t old_yield = yield_pos_, old_await = await_pos_, old_await_ident = await_ident_pos_;
  yield_pos_ = await_pos_ = await_ident_pos_ = 0;
  CoverErrors ce;
  size_t mark = scratch_.size();
  uint32_t inner_start = tok().start;
  uint32_t spread_start = kNoPos;
  uint32_t trailing_comma = kNoPos;
  bool first = true;
  while (!at(Tok::RParen)) {
    if (failed_) return nullptr;
    if (!first) {
      // When there is no comma, the loop condition has already ruled out ")", so expect() fails
      // here and is called for its error message.
      if (!eat(Tok::Comma) && !expect(Tok::RParen)) return nullptr;
      // The comma in "(a, b,)" is legal only for parameters, so its position is kept until "=>" is
      // seen or not. prev_end() - 1 is the comma just read.
      if (at(Tok::RParen)) {
        trailing_comma = prev_end() - 1;
        break;
      }
    }
    first = false;
    if (at(Tok::Ellipsis)) {
      spread_start = tok().start;
      next();
      // "..." is valid in parentheses only as a rest parameter, so a binding target is read at
      // once instead of an expression. Leaving the loop afterwards makes ")" the only token
      // accepted next.
      Node* target = parse_binding_target();
      if (!target) return nullptr;
      if (at(Tok::Comma)) return fail("Comma is not permitted after the rest element", tok().start, tok().end);
      auto* rest = make<RestElement>(spread_start);
      rest->argument = target;
      scratch_.push_back(rest);
      break;
    }
    // All elements share one CoverErrors, since a default as in "({a = 1}) => a" is right or wrong
    // depending on what follows the ")".
    Node* e = parse_assign(false, &ce);
    if (!e) return nullptr;
    scratch_.push_back(e);
  }
  // Taken before ")" is consumed, so that a sequence ends with its contents and not with the
  // parenthesis.
  uint32_t inner_end = prev_end();
  if (!expect(Tok::RParen)) return nullptr;
  size_t count = scratch_.size() - mark;
  if (can_be_arrow && at(Tok::Arrow) && !tok().newline_before()) {
    if (ce.paren_bind != kNoPos) {
      return fail("Invalid destructuring assignment target", ce.paren_bind, ce.paren_bind + 1);
    }
    if (ce.trailing_comma != kNoPos) {
      return fail("Comma is not permitted after the rest element", ce.trailing_comma, ce.trailing_comma + 1);
    }
    NodeList params = take_list(mark);
    // Both errors cover five characters, the length of "yield" and of "await". They catch defaults
    // such as "(a = yield) => b".
    if (yield_pos_) return fail("Yield expression cannot be a default value", yield_pos_, yield_pos_ + 5);
    if (await_pos_) return fail("Await expression cannot be a default value", await_pos_, await_pos_ + 5);
    if (!to_pattern_list(params, true)) return nullptr;
    yield_pos_ = old_yield;
    await_pos_ = old_await;
    await_ident_pos_ = old_await_ident;
    return parse_arrow(start, params, false, arrow_no_in);
  }
  // "()" and "(...a)" mean something only in front of "=>". The ")" has just been read, so
  // prev_end() - 1 points at it.
  if (count == 0 || spread_start != kNoPos) {
    if (count == 0) return fail("Unexpected token `)`", prev_end() - 1, prev_end());
    return fail("Unexpected token `...`", spread_start, spread_start + 3);
  }
  if (trailing_comma != kNoPos) return fail("Unexpected token `,`", trailing_comma, trailing_comma + 1);
  if (!check_cover(ce, true)) return nullptr;
  if (old_yield) yield_pos_ = old_yield;
  if (old_await) await_pos_ = old_await;
  if (old_await_ident) await_ident_pos_ = old_await_ident;
  Node* inner;
  // One element stands for itself. It has to be read from the scratch stack before the stack is
  // cut back to the mark.
  if (count == 1) {
    inner = scratch_[mark];
    scratch_.truncate(mark);
  } else {
    auto* seq = make<SequenceExpression>(inner_start, inner_end);
    seq->expressions = take_list(mark);
    inner = seq;
  }
  // The parentheses stay in the tree as a node of their own, and is_simple_target and the "delete"
  // checks look through it explicitly.
  auto* paren = make<ParenthesizedExpression>(start);
  paren->expression = inner;
  return paren;
}

Node* Parser::parse_array_literal(CoverErrors* ce) {
  DepthGuard guard(this);
  if (!guard) return nullptr;
  uint32_t start = tok().start;
  next();
  NodeList elements;
  // The callback is entered at a comma too, and then leaves the null in place, so "[a, , b]" gets
  // three entries with a null in the middle. Code that walks the elements has to expect null.
  bool ok = parse_comma_list(Tok::RBracket, false, [&] {
    Node* e = nullptr;  // a hole: "[a, , b]"
    if (at(Tok::Ellipsis)) {
      uint32_t s = tok().start;
      next();
      Node* a = parse_assign(false, ce);
      if (!a) return false;
      auto* spread = make<SpreadElement>(s);
      spread->argument = a;
      e = spread;
      // A comma after a spread is normal in an array but not after a rest element, so the position
      // is noted for the case that this becomes a pattern.
      if (ce && at(Tok::Comma) && ce->trailing_comma == kNoPos) ce->trailing_comma = tok().start;
    } else if (!at(Tok::Comma)) {
      e = parse_assign(false, ce);
      if (!e) return false;
    }
    elements.push_back(arena_, e);
    return true;
  });
  if (!ok) return nullptr;
  auto* arr = make<ArrayExpression>(start);
  arr->elements = elements;
  return arr;
}

Node* Parser::parse_object_literal(CoverErrors* ce) {
  DepthGuard guard(this);
  if (!guard) return nullptr;
  uint32_t start = tok().start;
  next();
  NodeList properties;
  // Passed by reference to each member, so a second "__proto__" is noticed across the literal.
  // Nested objects have a flag of their own.
  bool has_proto = false;
  bool ok = parse_comma_list(Tok::RBrace, false, [&] {
    Node* member = parse_object_member(ce, has_proto);
    if (!member) return false;
    properties.push_back(arena_, member);
    return true;
  });
  if (!ok) return nullptr;
  auto* obj = make<ObjectExpression>(start);
  obj->properties = properties;
  return obj;
}

// `computed` is reset before anything can fail, so the caller has a defined value on each path.
// Private names are accepted only with allow_private; object literals pass false, so "{#x: 1}" is
// an error.
Node* Parser::parse_property_name(bool& computed, bool allow_private) {
  computed = false;
  switch (kind()) {
    case Tok::LBracket: {
      computed = true;
      next();
      Node* e = parse_assign();
      if (!e || !expect(Tok::RBracket)) return nullptr;
      return e;
    }
    case Tok::String:
      return parse_string_literal();
    case Tok::Number:
    case Tok::BigInt:
      return parse_numeric_literal();
    case Tok::PrivateName:
      if (allow_private) return parse_private_name();
      return unexpected();
    case Tok::Identifier: {  // the common case of parse_identifier_name
      auto* id = make_node<Identifier>(arena_, tok().start, tok().end);
      id->name = tok().value;
      next();
      return id;
    }
    default:
      // Keywords are valid property names, as in "{if: 1}".
      if (is_keyword(kind())) return parse_identifier_name();
      return unexpected();
  }
}

namespace {
// The token after "get", "set", "async" or "static" decides whether that word is a modifier:
// in "{ get: 1 }", "{ get() {} }", "{ get }" and "{ get = 1 }" (and "{ get<T>() {} }" in TypeScript)
// it is the property name itself.
bool ends_property_name(Tok t) {
  // End of file and lexer errors are included so that the word is then kept as the name, and the
  // broken token is reported where the rest of the member is read.
  return t == Tok::Comma || t == Tok::Colon || t == Tok::LParen || t == Tok::RBrace || t == Tok::Assign ||
         t == Tok::EndOfFile || t == Tok::Error;
}
bool is_proto_key(const Node* key) {
  // The plain and the quoted spelling count as the same key. A computed "['__proto__']" does not,
  // and the caller tests for that, as the key node alone does not show it.
  if (auto* id = key->as<Identifier>()) return id->name == "__proto__";
  if (auto* s = key->as<StringLiteral>()) return s->value == "__proto__";
  return false;
}
}  // namespace

[[gnu::always_inline]] inline Node* Parser::parse_object_member(CoverErrors* ce, bool& has_proto) {
  uint32_t start = tok().start;
  if (at(Tok::Ellipsis)) {
    next();
    Node* arg = parse_assign(false, ce);
    if (!arg) return nullptr;
    auto* spread = make<SpreadElement>(start);
    spread->argument = arg;
    // As in arrays: "{...a, b}" is a valid object, but a pattern may have nothing after its rest
    // element.
    if (ce && at(Tok::Comma) && ce->trailing_comma == kNoPos) ce->trailing_comma = tok().start;
    return spread;
  }
  bool is_async = false, is_generator = false;
  PropKind pkind = PropKind::Init;
  if (at_contextual("async")) {
    Token after = peek();
    // "async" is a modifier only if a name or "*" follows on the same line. In "{async: 1}",
    // "{async() {}}" and "{async}" it is the key.
    if (!ends_property_name(after.kind) && !(ts() && after.kind == Tok::Lt) && !after.newline_before()) {
      is_async = true;
      next();
    }
  }
  if (at(Tok::Star)) {
    is_generator = true;
    next();
  }
  if (!is_async && !is_generator && (at_contextual("get") || at_contextual("set"))) {
    Token after = peek();
    // Unlike for "async", a line break after "get" or "set" does not matter: "{get\nx() {}}" is
    // still a getter.
    if (!ends_property_name(after.kind) && !(ts() && after.kind == Tok::Lt)) {  // "{ get<T>() {} }"
      // The word is read before next() replaces the current token.
      pkind = tok().value == "get" ? PropKind::Get : PropKind::Set;
      next();
    }
  }
  bool computed;
  // What the shorthand form needs of the key's token.
  const Tok key_kind = kind();
  // Copied before parse_property_name consumes the key, because only the shorthand branch far
  // below turns out to need them, for check_identifier.
  const std::string_view key_value = tok().value;
  const uint32_t key_start = tok().start, key_end = tok().end;
  const bool key_escaped = tok().escaped();
  Node* key = parse_property_name(computed, false);
  if (!key) return nullptr;
  auto* prop = make_node<Property>(arena_, start, 0);
  prop->key = key;
  prop->computed = computed;
  prop->prop_kind = pkind;
  // Any modifier commits the member to being a method, so "{get a: 1}" and "{async a}" enter this
  // branch and fail on the missing "(".
  if (at(Tok::LParen) || (ts() && at(Tok::Lt)) || is_async || is_generator || pkind != PropKind::Init) {
    if (!at(Tok::LParen) && !(ts() && at(Tok::Lt))) return unexpected();
    // Getters and setters are told apart by prop_kind and do not count as methods.
    prop->method = pkind == PropKind::Init;
    // The function starts at its parameter list and not at the key. kCtxSuperProperty permits
    // "super.x" in the body, while "super()" is not enabled by it.
    Node* fn = parse_method(tok().start, is_generator, is_async, kCtxSuperProperty);
    if (!fn) return nullptr;
    auto* f = static_cast<FunctionExpression*>(fn);
    if (pkind == PropKind::Get && f->params.size() != 0) return fail("Getter must not have any formal parameters", f->start, f->end);
    if (pkind == PropKind::Set && (f->params.size() != 1 || f->params[0]->kind == NodeKind::RestElement))
      return fail("Setter must have exactly one formal parameter", f->start, f->end);
    prop->value = fn;
  } else if (at(Tok::Colon)) {
    next();
    // Only the "key: value" form counts. Shorthand "{__proto__}" and a method of that name never
    // get here, so they can stand beside it.
    if (!computed && is_proto_key(key)) {
      if (has_proto) {
        // A pattern may name "__proto__" twice, so with `ce` the error is put off until the
        // literal is known to be an expression. Without `ce` it can be nothing else and fails now.
        if (ce) {
          if (ce->double_proto == kNoPos) ce->double_proto = key->start;
        } else {
          return fail("Redefinition of __proto__ property", key->start, key->end);
        }
      }
      has_proto = true;
    }
    // The same `ce` goes down, so that "{a: {b = 1}}" notes the inner "=" for the outermost
    // literal to settle.
    prop->value = parse_assign(false, ce);
    if (!prop->value) return nullptr;
  } else {
    // Shorthand: "{a}", "{a = 1}" (only as a pattern).
    if (key_kind != Tok::Identifier || computed) return unexpected();
    // A shorthand name is also a reference to a variable, so the rules for identifiers apply,
    // which do not matter for a key followed by ":".
    if (!check_identifier(key_value, key_start, key_end, key_escaped, false)) return nullptr;
    prop->shorthand = true;
    // Key and value get separate nodes over the same characters, so a change to one does not show
    // up in the other.
    auto* value = make_node<Identifier>(arena_, key->start, key->end);
    value->name = static_cast<Identifier*>(key)->name;
    if (at(Tok::Assign)) {
      if (!ce) return fail("Shorthand property assignments are valid only in destructuring patterns", tok().start, tok().end);
      // Keeps the first such "=", which is what check_cover reports if no pattern comes of it.
      if (ce->shorthand_assign == kNoPos) ce->shorthand_assign = tok().start;
      next();
      // The default is an expression of its own: "({a = b + c} = d)".
      Node* def = parse_assign(false);
      if (!def) return nullptr;
      auto* ap = make<AssignmentPattern>(key->start);
      ap->left = value;
      ap->right = def;
      prop->value = ap;
    } else {
      prop->value = value;
    }
  }
  // The property was made with end 0 because its value was not yet read; each form ends here.
  prop->end = prev_end();
  return prop;
}

// The quasis and substitutions of a template literal, or of a template literal type when
// `type_parts` is set (`${A}-${B}`, whose substitutions are types and whose escapes must be valid).
// Returns false after a failure; the quasis are pushed on the scratch list.
bool Parser::parse_template_parts(bool tagged, bool type_parts, NodeList& parts) {
  for (;;) {
    // Each round reads one quasi and, unless it was the last, one substitution. The token's fields
    // are all used before next() moves on.
    const Token& t = tok();
    if (t.kind != Tok::NoSubstitutionTemplate && t.kind != Tok::TemplateHead && t.kind != Tok::TemplateMiddle &&
        t.kind != Tok::TemplateTail) {
      return unexpected(), false;
    }
    if (!tagged && (t.flags & kTokInvalidEscape)) {
      return fail("Invalid escape sequence in template", t.escape_pos, t.escape_pos + 2), false;
    }
    bool tail = t.kind == Tok::NoSubstitutionTemplate || t.kind == Tok::TemplateTail;
    // The element covers the text alone. One character opens the token ("`" or "}"); one closes a
    // tail ("`") and two any other ("${"). For "`a${" at 0 to 4 the element is 1 to 2.
    auto* el = make_node<TemplateElement>(arena_, t.start + 1, t.end - (tail ? 1 : 2));
    el->value.raw = t.extra;
    el->value.cooked = t.value;
    el->tail = tail;
    scratch_.push_back(el);
    next();
    if (tail) return true;
    Node* part = type_parts ? parse_ts_type() : parse_expression();
    if (!part) return false;
    parts.push_back(arena_, part);
    // The "}" is checked but not consumed: the lexer must read on from it as template text, and
    // next() would read ordinary tokens instead.
    if (!at(Tok::RBrace)) {
      // The test above has shown that no "}" is here, so expect() is called only to report it.
      return expect(Tok::RBrace), false;
    }
    lex_.rescan_template_continuation();
    if (lex_.failed()) {
      return fail(lex_.error().message, lex_.error().start, lex_.error().end), false;
    }
  }
}

Node* Parser::parse_template_literal(bool tagged) {
  uint32_t start = tok().start;
  // Substitutions can hold templates of their own, which push their quasis on the same stack above
  // this mark and take them off before the next quasi is pushed here.
  size_t qmark = scratch_.size();
  NodeList exprs;
  if (!parse_template_parts(tagged, false, exprs)) return nullptr;
  auto* tl = make<TemplateLiteral>(start);
  // There is one more quasi than there are expressions, as the loop ends on a quasi.
  tl->quasis = take_list(qmark);
  tl->expressions = exprs;
  return tl;
}

Node* Parser::parse_string_literal() {
  const Token& t = tok();
  // Such escapes are an error only in strict mode. escape_pos points at the backslash, so p + 1 is
  // the digit, and the reported range of two characters covers both.
  if ((t.flags & kTokLegacyOctal) && strict_) {
    uint32_t p = t.escape_pos;
    bool eight_nine = p + 1 < src_.size() && (src_[p + 1] == '8' || src_[p + 1] == '9');
    return fail(eight_nine ? "\\8 and \\9 are not allowed in strict mode" : "Octal escape sequences are not allowed in strict mode", p, p + 2);
  }
  auto* s = make_node<StringLiteral>(arena_, t.start, t.end);
  s->value = t.value;
  // raw keeps the quotes and the escapes as written, while value has the text the token stands
  // for.
  s->raw = src_.substr(t.start, t.end - t.start);
  next();
  return s;
}

Node* Parser::parse_numeric_literal() {
  const Token& t = tok();
  std::string_view raw = src_.substr(t.start, t.end - t.start);
  if (t.kind == Tok::BigInt) {
    auto* b = make_node<BigIntLiteral>(arena_, t.start, t.end);
    b->raw = raw;
    // The digits are kept as text, with no conversion to a number that could lose precision.
    b->bigint = t.value;
    next();
    return b;
  }
  if ((t.flags & kTokLegacyOctal) && strict_) {
    bool octal = true;
    // Picks the message: "017" has only digits from 0 to 7 and is an octal literal, while the 8 in
    // "089" makes it a decimal with a leading zero.
    for (char c : raw) octal = octal && c >= '0' && c <= '7';
    return fail(octal ? "Octal literals are not allowed in strict mode" : "Decimals with leading zeros are not allowed in strict mode",
                t.start, t.end);
  }
  auto* n = make_node<NumericLiteral>(arena_, t.start, t.end);
  n->value = t.number;
  n->raw = raw;
  next();
  return n;
}

Node* Parser::parse_regexp() {
  // The current token is only "/" or "/="; the lexer reads the whole literal again from there. The
  // token has to be fetched after this, when its value is the pattern and its extra text the
  // flags.
  lex_.rescan_regexp();
  if (lex_.failed()) return fail(lex_.error().message, lex_.error().start, lex_.error().end);
  const Token& t = tok();
  if (const char* msg = validate_regexp(t.value, t.extra)) {
    std::string_view m(msg);
    // 26 is the length of "Invalid regular expression", so the prefix is added only to messages
    // that do not begin with it.
    if (m.substr(0, 26) != "Invalid regular expression") m = format("Invalid regular expression: ", m);
    return fail(m, t.start, t.end);
  }
  auto* r = make_node<RegExpLiteral>(arena_, t.start, t.end);
  r->raw = src_.substr(t.start, t.end - t.start);
  r->regex.pattern = t.value;
  r->regex.flags = t.extra;
  next();
  return r;
}

// For names that refer to a variable, so check_identifier applies. After a "." or as a key any
// word will do, and parse_identifier_name is used instead.
Node* Parser::parse_identifier_reference() {
  const Token& t = tok();
  if (t.kind != Tok::Identifier) {
    if (is_keyword(t.kind))
      return fail(format("Unexpected keyword `", token_text(t.kind), "`"), t.start, t.end);
    return unexpected();
  }
  if (!check_identifier(t.value, t.start, t.end, t.escaped(), false)) return nullptr;
  auto* id = make_node<Identifier>(arena_, t.start, t.end);
  id->name = t.value;
  next();
  return id;
}

Node* Parser::parse_identifier_name() {
  const Token& t = tok();
  if (t.kind != Tok::Identifier && !is_keyword(t.kind)) return unexpected();
  auto* id = make_node<Identifier>(arena_, t.start, t.end);
  // A keyword token is named by its fixed spelling, so "a.if" gets a property called "if".
  id->name = t.kind == Tok::Identifier ? t.value : token_text(t.kind);
  next();
  return id;
}

Node* Parser::parse_private_name() {
  const Token& t = tok();
  auto* id = make_node<PrivateIdentifier>(arena_, t.start, t.end);
  id->name = t.value;
  // With no class open there is nothing that could declare the name, so it fails at once. Inside a
  // class the use is handed to use_private with its position.
  if (private_frames_.empty()) return fail(format("Private field `#", t.value, "` must be declared in an enclosing class"), t.start, t.end);
  use_private(t.value, t.start, t.end);
  next();
  return id;
}

}  // namespace jsxc::syntax
