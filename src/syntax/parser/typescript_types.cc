// TypeScript types: annotations, type parameters and arguments, and the type grammar from
// conditional types down to primary types, in the TS-ESTree shape.
//
// The grammar follows TypeScript's own parser, including where it looks ahead: "(" starts a
// function type only when what follows cannot be a parenthesized type, "{" starts a mapped type
// only before "[K in", and "infer U extends C" keeps its constraint only when no "?" follows
// (then the "extends" belongs to a conditional type). Every recursive entry takes a DepthGuard,
// so a type nested past ParseOptions::max_nesting fails with "too deeply nested".
#include "syntax/parser/parser_impl.h"

namespace jsxc::syntax {

namespace {

// The keyword types spelled as identifiers ("string", "number", ...), or null.
Node* make_keyword_type(Arena& arena, std::string_view name, uint32_t start, uint32_t end) {
  switch (name.size()) {
    case 3:
      if (name == "any") return make_node<TSAnyKeyword>(arena, start, end);
      break;
    case 5:
      if (name == "never") return make_node<TSNeverKeyword>(arena, start, end);
      break;
    case 6:
      if (name == "string") return make_node<TSStringKeyword>(arena, start, end);
      if (name == "number") return make_node<TSNumberKeyword>(arena, start, end);
      if (name == "bigint") return make_node<TSBigIntKeyword>(arena, start, end);
      if (name == "symbol") return make_node<TSSymbolKeyword>(arena, start, end);
      if (name == "object") return make_node<TSObjectKeyword>(arena, start, end);
      break;
    case 7:
      if (name == "unknown") return make_node<TSUnknownKeyword>(arena, start, end);
      if (name == "boolean") return make_node<TSBooleanKeyword>(arena, start, end);
      break;
    case 9:
      if (name == "undefined") return make_node<TSUndefinedKeyword>(arena, start, end);
      break;
    default:
      break;
  }
  return nullptr;
}

}  // namespace

Parser::Snapshot Parser::snapshot() {
  return {lex_.save(), scratch_.size(), private_uses_.size(), static_cast<uint32_t>(private_frames_.size()),
          static_cast<uint32_t>(private_names_.size()), yield_pos_, await_pos_, await_ident_pos_, potential_arrow_at_,
          failed_};
}

void Parser::rollback(const Snapshot& s) {
  lex_.restore(s.lex);
  scratch_.resize(s.scratch);
  private_uses_.resize(s.private_uses);
  private_frames_.resize(s.private_frames);
  drop_private_names(s.private_names);
  yield_pos_ = s.yield_pos;
  await_pos_ = s.await_pos;
  await_ident_pos_ = s.await_ident_pos;
  potential_arrow_at_ = s.potential_arrow_at;
  failed_ = s.failed;
}

Node* Parser::parse_ts_type_annotation() {
  uint32_t start = tok().start;
  next();  // ":"
  return parse_ts_type_annotation_at(start);
}

Node* Parser::parse_ts_type_annotation_at(uint32_t start) {
  Node* type = parse_ts_type();
  if (!type) return nullptr;
  auto* ann = make<TSTypeAnnotation>(start);
  ann->typeAnnotation = type;
  add_type_mark(start);
  return ann;
}

Node* Parser::parse_ts_return_type() {
  uint32_t start = tok().start;
  next();  // ":"
  Node* type = parse_ts_type_predicate_or_type(true);
  if (!type) return nullptr;
  auto* ann = make<TSTypeAnnotation>(start);
  ann->typeAnnotation = type;
  add_type_mark(start);
  return ann;
}

// "x is T", "this is T", "asserts x", "asserts x is T", "asserts this", or a plain type.
Node* Parser::parse_ts_type_predicate_or_type(bool allow_asserts) {
  uint32_t start = tok().start;
  if (allow_asserts && at_contextual("asserts")) {
    Token after = peek();
    if ((after.kind == Tok::Identifier || after.kind == Tok::This) && !after.newline_before()) {
      next();
      Node* name;
      if (at(Tok::This)) {
        name = make<TSThisType>(tok().start, tok().end);
        next();
      } else {
        name = parse_identifier_name();
      }
      if (!name) return nullptr;
      auto* pred = make_node<TSTypePredicate>(arena_, start, 0);
      pred->asserts = true;
      pred->parameterName = name;
      if (at_contextual("is") && !tok().newline_before()) {
        uint32_t ann_start = tok().start;
        next();
        pred->typeAnnotation = parse_ts_type_annotation_at(ann_start);
        if (!pred->typeAnnotation) return nullptr;
      }
      pred->end = prev_end();
      return pred;
    }
  }
  if (at(Tok::Identifier)) {
    Token after = peek();
    if (after.kind == Tok::Identifier && !after.escaped() && after.value == "is" && !after.newline_before()) {
      Node* name = parse_identifier_name();
      uint32_t ann_start = tok().start;
      next();  // is
      auto* pred = make_node<TSTypePredicate>(arena_, start, 0);
      pred->parameterName = name;
      pred->typeAnnotation = parse_ts_type_annotation_at(ann_start);
      if (!pred->typeAnnotation) return nullptr;
      pred->end = prev_end();
      return pred;
    }
  }
  return parse_ts_type();
}

Node* Parser::parse_ts_type() {
  DepthGuard guard(this);
  if (!guard) return nullptr;
  uint32_t start = tok().start;
  Node* type;
  if (ts_type_starts_plain()) {
    // What the union, intersection and operator layers make of it, without their calls.
    {
      DepthGuard operator_guard(this);
      if (!operator_guard) return nullptr;
      bool was = ts_disallow_conditional_;
      ts_disallow_conditional_ = false;
      type = parse_ts_postfix_type();
      ts_disallow_conditional_ = was;
    }
    if (type && at(Tok::Amp)) type = parse_ts_intersection_rest(start, false, type);
    if (type && at(Tok::Pipe)) type = parse_ts_union_rest(start, false, type);
  } else if (is_ts_start_of_function_type()) {
    bool was = ts_disallow_conditional_;
    ts_disallow_conditional_ = false;
    Node* fn;
    if (at_contextual("abstract")) {
      next();
      fn = parse_ts_function_type(start, true, true);
    } else {
      fn = parse_ts_function_type(start, at(Tok::New), false);
    }
    ts_disallow_conditional_ = was;
    return fn;
  } else {
    type = parse_ts_union_or_higher();
  }
  if (!type) return nullptr;
  if (!ts_disallow_conditional_ && at(Tok::Extends) && !tok().newline_before()) {
    next();
    bool was = ts_disallow_conditional_;
    ts_disallow_conditional_ = true;
    Node* extends_type = parse_ts_type();
    ts_disallow_conditional_ = was;
    if (!extends_type || !expect(Tok::Question)) return nullptr;
    ts_disallow_conditional_ = false;
    Node* true_type = parse_ts_type();
    if (!true_type || !expect(Tok::Colon)) {
      ts_disallow_conditional_ = was;
      return nullptr;
    }
    Node* false_type = parse_ts_type();
    ts_disallow_conditional_ = was;
    if (!false_type) return nullptr;
    auto* cond = make<TSConditionalType>(start);
    cond->checkType = type;
    cond->extendsType = extends_type;
    cond->trueType = true_type;
    cond->falseType = false_type;
    return cond;
  }
  return type;
}

// "<T>(a: T) => T", "(a) => b", "new () => T", "abstract new () => T". Only "(" needs a closer
// look: "(A)" and "(A | B)[]" are parenthesized types, "()" "(...a" "(a:" "(a," "(a?" "(a="
// and "(a) =>" start parameter lists.
bool Parser::is_ts_start_of_function_type() {
  if (at(Tok::Lt) || at(Tok::New)) return true;
  if (at_contextual("abstract")) {
    Token after = peek();
    return after.kind == Tok::New;
  }
  if (!at(Tok::LParen)) return false;
  Snapshot s = snapshot();
  next();
  bool result = false;
  if (at(Tok::RParen) || at(Tok::Ellipsis)) {
    result = true;
  } else {
    bool param_start = false;
    // Modifiers of parameter properties are not allowed here, but TypeScript skips them.
    while (at(Tok::Identifier) && !tok().escaped() &&
           (tok().value == "public" || tok().value == "private" || tok().value == "protected" ||
            tok().value == "readonly")) {
      Token after = peek();
      if (after.kind != Tok::Identifier && after.kind != Tok::This && after.kind != Tok::LBrace &&
          after.kind != Tok::LBracket)
        break;
      next();
    }
    if (at(Tok::Identifier) || at(Tok::This)) {
      next();
      param_start = true;
    } else if (at(Tok::LBracket) || at(Tok::LBrace)) {
      bool old_in_type = ts_in_type_;
      Node* p = parse_binding_target();
      ts_in_type_ = old_in_type;
      param_start = p != nullptr && !failed_;
    }
    if (param_start) {
      if (at(Tok::Colon) || at(Tok::Comma) || at(Tok::Question) || at(Tok::Assign)) {
        result = true;
      } else if (at(Tok::RParen)) {
        next();
        result = at(Tok::Arrow);
      }
    }
  }
  rollback(s);
  return result;
}

Node* Parser::parse_ts_function_type(uint32_t start, bool constructor, bool abstract) {
  if (constructor) next();  // new
  Node* type_params = nullptr;
  NodeList params;
  if (at(Tok::Lt)) {
    type_params = parse_ts_type_parameters();
    if (!type_params) return nullptr;
  }
  Node* ann = nullptr;
  bool has_params = at(Tok::LParen);
  if (has_params && !parse_formal_params(params)) return nullptr;
  if (has_params && at(Tok::Arrow)) {
    uint32_t ret_start = tok().start;
    next();
    Node* ret_type = parse_ts_type_predicate_or_type(true);
    if (!ret_type) return nullptr;
    ann = make<TSTypeAnnotation>(ret_start);
    static_cast<TSTypeAnnotation*>(ann)->typeAnnotation = ret_type;
  } else if (ts_shl_recovery_ != kNoPos) {
    // Type arguments tried at "<<" ("a << T >> (b)"): TypeScript reads a function type without
    // its "(" or "=>" as one with an error, takes a return type if one starts here, and goes on.
    // The error counts only if the type arguments are kept.
    if (!ts_shl_recovery_) ts_shl_recovery_ = tok().start;
    eat(Tok::Arrow);
    Snapshot s = snapshot();
    Node* ret_type = parse_ts_type_predicate_or_type(true);
    if (!ret_type) rollback(s);
  } else {
    return has_params ? (expect(Tok::Arrow), nullptr) : unexpected();
  }
  if (constructor) {
    auto* fn = make<TSConstructorType>(start);
    fn->abstract = abstract;
    fn->typeParameters = type_params;
    fn->params = params;
    fn->returnType = ann;
    return fn;
  }
  auto* fn = make<TSFunctionType>(start);
  fn->typeParameters = type_params;
  fn->params = params;
  fn->returnType = ann;
  return fn;
}

// Unions and intersections: a leading operator is allowed ("| A | B"), and a single member with a
// leading operator still makes a one-member union ("type T = | A").
// A type that neither a function type nor a type operator starts, nor a leading "|" or "&": a
// name other than "abstract", "keyof", "unique", "readonly" and "infer", a literal, a keyword
// type, an object, tuple, template or "typeof" type.
bool Parser::ts_type_starts_plain() {
  switch (kind()) {
    case Tok::Lt: case Tok::New: case Tok::LParen: case Tok::Pipe: case Tok::Amp:
      return false;
    case Tok::Identifier: {
      if (tok().escaped()) return false;
      std::string_view w = tok().value;
      return w != "abstract" && w != "keyof" && w != "unique" && w != "readonly" && w != "infer";
    }
    default:
      return true;
  }
}

Node* Parser::parse_ts_union_or_higher() {
  uint32_t start = tok().start;
  bool leading = eat(Tok::Pipe);
  Node* first = parse_ts_intersection_or_higher();
  if (!first) return nullptr;
  return parse_ts_union_rest(start, leading, first);
}

Node* Parser::parse_ts_union_rest(uint32_t start, bool leading, Node* first) {
  if (!at(Tok::Pipe) && !leading) return first;
  size_t mark = scratch_.size();
  scratch_.push_back(first);
  while (eat(Tok::Pipe)) {
    Node* t = parse_ts_intersection_or_higher();
    if (!t) return nullptr;
    scratch_.push_back(t);
  }
  auto* u = make<TSUnionType>(start);
  u->types = take_list(mark);
  return u;
}

Node* Parser::parse_ts_intersection_or_higher() {
  uint32_t start = tok().start;
  bool leading = eat(Tok::Amp);
  Node* first = parse_ts_type_operator_or_higher();
  if (!first) return nullptr;
  return parse_ts_intersection_rest(start, leading, first);
}

Node* Parser::parse_ts_intersection_rest(uint32_t start, bool leading, Node* first) {
  if (!at(Tok::Amp) && !leading) return first;
  size_t mark = scratch_.size();
  scratch_.push_back(first);
  while (eat(Tok::Amp)) {
    Node* t = parse_ts_type_operator_or_higher();
    if (!t) return nullptr;
    scratch_.push_back(t);
  }
  auto* u = make<TSIntersectionType>(start);
  u->types = take_list(mark);
  return u;
}

Node* Parser::parse_ts_type_operator_or_higher() {
  DepthGuard guard(this);
  if (!guard) return nullptr;
  uint32_t start = tok().start;
  if (at(Tok::Identifier) && !tok().escaped()) {
    std::string_view w = tok().value;
    TypeOp op;
    bool is_op = true;
    if (w == "keyof") op = TypeOp::KeyOf;
    else if (w == "unique") op = TypeOp::Unique;
    else if (w == "readonly") op = TypeOp::Readonly;
    else is_op = false;
    if (is_op) {
      // "keyof" alone is a type reference only when nothing that starts a type follows, which
      // TypeScript does not check: "keyof" is always the operator.
      next();
      bool was = ts_disallow_conditional_;
      ts_disallow_conditional_ = false;
      Node* operand = parse_ts_type_operator_or_higher();
      ts_disallow_conditional_ = was;
      if (!operand) return nullptr;
      auto* t = make<TSTypeOperator>(start);
      t->operator_ = op;
      t->typeAnnotation = operand;
      return t;
    }
    if (w == "infer") {
      Token after = peek();
      if (after.kind == Tok::Identifier || is_keyword(after.kind)) return parse_ts_infer_type();
    }
  }
  bool was = ts_disallow_conditional_;
  ts_disallow_conditional_ = false;
  Node* t = parse_ts_postfix_type();
  ts_disallow_conditional_ = was;
  return t;
}

// "infer U", "infer U extends C": the constraint is dropped again when a "?" follows outside a
// constraint position, as in "T extends [infer U extends string] ? 1 : 0" (kept) against
// "T extends infer U extends string ? 1 : 0" (the second "extends" starts the conditional).
Node* Parser::parse_ts_infer_type() {
  uint32_t start = tok().start;
  next();  // infer
  uint32_t name_start = tok().start;
  Node* name = parse_identifier_name();
  if (!name) return nullptr;
  auto* param = make<TSTypeParameter>(name_start);
  param->name = name;
  if (at(Tok::Extends) && !tok().newline_before()) {
    Snapshot s = snapshot();
    next();
    bool was = ts_disallow_conditional_;
    ts_disallow_conditional_ = true;
    Node* constraint = parse_ts_type();
    ts_disallow_conditional_ = was;
    if (constraint && (ts_disallow_conditional_ || !at(Tok::Question))) {
      param->constraint = constraint;
      param->end = prev_end();
    } else {
      rollback(s);
    }
  }
  auto* infer = make<TSInferType>(start);
  infer->typeParameter = param;
  return infer;
}

Node* Parser::parse_ts_postfix_type() {
  uint32_t start = tok().start;
  Node* type = parse_ts_primary_type();
  if (!type) return nullptr;
  while (at(Tok::LBracket) && !tok().newline_before()) {
    next();
    if (eat(Tok::RBracket)) {
      auto* arr = make<TSArrayType>(start);
      arr->elementType = type;
      type = arr;
      continue;
    }
    Node* index = parse_ts_type();
    if (!index || !expect(Tok::RBracket)) return nullptr;
    auto* ia = make<TSIndexedAccessType>(start);
    ia->objectType = type;
    ia->indexType = index;
    type = ia;
  }
  return type;
}

Node* Parser::parse_ts_primary_type() {
  DepthGuard guard(this);
  if (!guard) return nullptr;
  uint32_t start = tok().start;
  switch (kind()) {
    case Tok::Identifier: {
      if (!tok().escaped()) {
        if (tok().value == "asserts") {
          Token after = peek();
          if ((after.kind == Tok::Identifier || after.kind == Tok::This) && !after.newline_before())
            return parse_ts_type_predicate_or_type(true);
        } else if (Node* k = make_keyword_type(arena_, tok().value, start, tok().end)) {
          // "string", unless a "." follows ("string.x" names a type of a namespace "string").
          Lexer::State s = lex_.save();
          next();
          if (!at(Tok::Dot)) return k;
          lex_.restore(s);
        }
      }
      return parse_ts_type_reference();
    }
    case Tok::Void:
      next();
      return make<TSVoidKeyword>(start);
    case Tok::Null:
      next();
      return make<TSNullKeyword>(start);
    case Tok::This: {
      next();
      Node* this_type = make<TSThisType>(start);
      if (at_contextual("is") && !tok().newline_before()) {
        uint32_t ann_start = tok().start;
        next();
        auto* pred = make_node<TSTypePredicate>(arena_, start, 0);
        pred->parameterName = this_type;
        pred->typeAnnotation = parse_ts_type_annotation_at(ann_start);
        if (!pred->typeAnnotation) return nullptr;
        pred->end = prev_end();
        return pred;
      }
      return this_type;
    }
    case Tok::TypeOf:
      return parse_ts_type_query();
    case Tok::Import:
      return parse_ts_import_type(false);
    case Tok::LBrace:
      return parse_ts_object_type();
    case Tok::LBracket:
      return parse_ts_tuple_type();
    case Tok::LParen: {
      next();
      Node* inner = parse_ts_type();
      if (!inner || !expect(Tok::RParen)) return nullptr;
      return inner;  // TS-ESTree keeps no parentheses around types
    }
    case Tok::String:
    case Tok::Number:
    case Tok::BigInt:
    case Tok::True:
    case Tok::False:
    case Tok::NoSubstitutionTemplate:
    case Tok::Minus:
      return parse_ts_literal_type();
    case Tok::TemplateHead:
      return parse_ts_template_literal_type();
    default:
      if (is_keyword(kind())) {
        // Reserved words name types only after a dot; TypeScript reads "A<default>" as an error.
        return unexpected();
      }
      return unexpected();
  }
}

Node* Parser::parse_ts_literal_type() {
  uint32_t start = tok().start;
  Node* lit;
  if (at(Tok::Minus)) {
    next();
    if (!at(Tok::Number) && !at(Tok::BigInt)) return unexpected();
    Node* arg = parse_numeric_literal();
    if (!arg) return nullptr;
    auto* u = make<UnaryExpression>(start);
    u->operator_ = Op::Neg;
    u->prefix = true;
    u->argument = arg;
    lit = u;
  } else if (at(Tok::String)) {
    lit = parse_string_literal();
  } else if (at(Tok::Number) || at(Tok::BigInt)) {
    lit = parse_numeric_literal();
  } else if (at(Tok::NoSubstitutionTemplate)) {
    lit = parse_template_literal(false);
  } else {
    auto* b = make_node<BooleanLiteral>(arena_, start, tok().end);
    b->value = at(Tok::True);
    b->raw = b->value ? "true" : "false";
    next();
    lit = b;
  }
  if (!lit) return nullptr;
  auto* t = make<TSLiteralType>(start);
  t->literal = lit;
  return t;
}

Node* Parser::parse_ts_template_literal_type() {
  uint32_t start = tok().start;
  size_t qmark = scratch_.size();
  NodeList types;
  if (!parse_template_parts(false, true, types)) return nullptr;
  auto* tl = make<TSTemplateLiteralType>(start);
  tl->quasis = take_list(qmark);
  tl->types = types;
  return tl;
}

// An entity name: "A", "A.B.C" (TSQualifiedName, left-deep). After a dot any identifier name is
// allowed ("A.default").
Node* Parser::parse_ts_entity_name(bool allow_reserved) {
  uint32_t start = tok().start;
  Node* name;
  if (at(Tok::This)) {
    name = make<ThisExpression>(start, tok().end);
    next();
  } else if (at(Tok::Identifier) || (allow_reserved && is_keyword(kind()))) {
    name = parse_identifier_name();
  } else {
    return unexpected();
  }
  if (!name) return nullptr;
  while (at(Tok::Dot)) {
    next();
    Node* right = at(Tok::PrivateName) ? parse_private_name() : parse_identifier_name();
    if (!right) return nullptr;
    auto* q = make<TSQualifiedName>(start);
    q->left = name;
    q->right = right;
    name = q;
  }
  return name;
}

Node* Parser::parse_ts_type_reference() {
  uint32_t start = tok().start;
  Node* name = parse_ts_entity_name(false);
  if (!name) return nullptr;
  auto* ref = make<TSTypeReference>(start);
  ref->typeName = name;
  if (at(Tok::Shl) && !tok().newline_before()) lex_.rescan_less_than();  // "A<<T>() => T>"
  if (at(Tok::Lt) && !tok().newline_before()) {
    ref->typeArguments = parse_ts_type_arguments();
    if (!ref->typeArguments) return nullptr;
    ref->end = prev_end();
  }
  return ref;
}

Node* Parser::parse_ts_type_query() {
  uint32_t start = tok().start;
  next();  // typeof
  Node* name;
  if (at(Tok::Import)) {
    name = parse_ts_import_type(true);
  } else {
    name = parse_ts_entity_name(true);
  }
  if (!name) return nullptr;
  auto* q = make<TSTypeQuery>(start);
  q->exprName = name;
  if (at(Tok::Lt) && !tok().newline_before()) {
    q->typeArguments = parse_ts_type_arguments();
    if (!q->typeArguments) return nullptr;
    q->end = prev_end();
  }
  return q;
}

// import("m"), import("m", { with: { ... } }), then ".A.B" and type arguments.
Node* Parser::parse_ts_import_type(bool in_typeof) {
  uint32_t start = tok().start;
  next();  // import
  if (!expect(Tok::LParen)) return nullptr;
  uint32_t arg_start = tok().start;
  if (!at(Tok::String)) return unexpected();
  Node* lit = parse_string_literal();
  if (!lit) return nullptr;
  (void)arg_start;
  auto* it = make_node<TSImportType>(arena_, start, 0);
  it->source = lit;
  if (eat(Tok::Comma)) {
    if (!at(Tok::RParen)) {
      it->options = parse_object_literal(nullptr);
      if (!it->options) return nullptr;
      eat(Tok::Comma);
    }
  }
  if (!expect(Tok::RParen)) return nullptr;
  if (eat(Tok::Dot)) {
    it->qualifier = parse_ts_entity_name(true);
    if (!it->qualifier) return nullptr;
  }
  if (at(Tok::Lt) && !tok().newline_before()) {
    it->typeArguments = parse_ts_type_arguments();
    if (!it->typeArguments) return nullptr;
  }
  (void)in_typeof;
  it->end = prev_end();
  return it;
}

// "[A, B?, ...C]", "[a: A, b?: B, ...c: C[]]".
Node* Parser::parse_ts_tuple_type() {
  DepthGuard guard(this);
  if (!guard) return nullptr;
  uint32_t start = tok().start;
  next();  // [
  size_t mark = scratch_.size();
  bool ok = parse_comma_list(Tok::RBracket, true, [&] {
    uint32_t el_start = tok().start;
    bool rest = eat(Tok::Ellipsis);
    Node* el = nullptr;
    // A label: an identifier name followed by ":" or "?:".
    bool labeled = false;
    if (at(Tok::Identifier) || is_keyword(kind())) {
      Token after = peek();
      if (after.kind == Tok::Colon) {
        labeled = true;
      } else if (after.kind == Tok::Question) {
        Snapshot s = snapshot();
        next();
        next();
        labeled = at(Tok::Colon);
        rollback(s);
      }
    }
    if (labeled) {
      Node* label = parse_identifier_name();
      if (!label) return false;
      bool optional = eat(Tok::Question);
      next();  // :
      Node* type = parse_ts_type();
      if (!type) return false;
      auto* named = make<TSNamedTupleMember>(el_start);
      if (rest) named->start = tok().start, named->start = label->start;
      named->label = label;
      named->elementType = type;
      named->optional = optional;
      el = named;
    } else {
      Node* type = parse_ts_type();
      if (!type) return false;
      if (!rest && at(Tok::Question)) {
        next();
        auto* opt = make<TSOptionalType>(el_start);
        opt->typeAnnotation = type;
        type = opt;
      }
      el = type;
    }
    if (rest) {
      auto* r = make<TSRestType>(el_start);
      r->typeAnnotation = el;
      el = r;
    }
    scratch_.push_back(el);
    return true;
  });
  if (!ok) return nullptr;
  auto* tuple = make<TSTupleType>(start);
  tuple->elementTypes = take_list(mark);
  return tuple;
}

// "{" starts a mapped type when "[K in" follows, after an optional "readonly" / "+readonly" /
// "-readonly".
bool Parser::is_ts_start_of_mapped_type() {
  Snapshot s = snapshot();
  next();  // {
  bool result = false;
  if (at(Tok::Plus) || at(Tok::Minus)) {
    next();
    result = at_contextual("readonly");
  } else {
    if (at_contextual("readonly")) next();
    if (at(Tok::LBracket)) {
      next();
      if (at(Tok::Identifier) || is_keyword(kind())) {
        next();
        result = at(Tok::In);
      }
    }
  }
  rollback(s);
  return result;
}

Node* Parser::parse_ts_object_type() {
  DepthGuard guard(this);
  if (!guard) return nullptr;
  uint32_t start = tok().start;
  if (is_ts_start_of_mapped_type()) return parse_ts_mapped_type(start);
  auto* lit = make_node<TSTypeLiteral>(arena_, start, 0);
  if (!parse_ts_type_members(lit->members)) return nullptr;
  lit->end = prev_end();
  return lit;
}

Node* Parser::parse_ts_mapped_type(uint32_t start) {
  next();  // {
  auto* m = make_node<TSMappedType>(arena_, start, 0);
  if (at(Tok::Plus) || at(Tok::Minus)) {
    m->readonly = at(Tok::Plus) ? MappedMod::Plus : MappedMod::Minus;
    next();
    if (!eat_contextual("readonly")) return unexpected();
  } else if (eat_contextual("readonly")) {
    m->readonly = MappedMod::True;
  }
  if (!expect(Tok::LBracket)) return nullptr;
  m->key = parse_identifier_name();
  if (!m->key || !expect(Tok::In)) return nullptr;
  m->constraint = parse_ts_type();
  if (!m->constraint) return nullptr;
  if (eat_contextual("as")) {
    m->nameType = parse_ts_type();
    if (!m->nameType) return nullptr;
  }
  if (!expect(Tok::RBracket)) return nullptr;
  if (at(Tok::Plus) || at(Tok::Minus)) {
    m->optional = at(Tok::Plus) ? MappedMod::Plus : MappedMod::Minus;
    next();
    if (!expect(Tok::Question)) return nullptr;
  } else if (eat(Tok::Question)) {
    m->optional = MappedMod::True;
  } else {
    m->optional = MappedMod::False;
  }
  if (at(Tok::Colon)) {
    next();
    m->typeAnnotation = parse_ts_type();
    if (!m->typeAnnotation) return nullptr;
  }
  if (!eat(Tok::Semicolon)) eat(Tok::Comma);
  if (!expect(Tok::RBrace)) return nullptr;
  m->end = prev_end();
  return m;
}

Node* Parser::parse_ts_type_parameters() {
  uint32_t start = tok().start;
  next();  // <
  size_t mark = scratch_.size();
  while (!at(Tok::Gt)) {
    if (failed_) return nullptr;
    uint32_t p_start = tok().start;
    auto* p = make_node<TSTypeParameter>(arena_, p_start, 0);
    // Modifiers: "const", "in", "out", in any order, each a modifier only when a name follows.
    for (;;) {
      if (at(Tok::Const)) {
        p->const_ = true;
        next();
        continue;
      }
      if (at(Tok::In)) {
        p->in = true;
        next();
        continue;
      }
      if (at_contextual("out")) {
        Token after = peek();
        if (after.kind == Tok::Identifier || after.kind == Tok::In || after.kind == Tok::Const) {
          p->out = true;
          next();
          continue;
        }
      }
      break;
    }
    if (!at(Tok::Identifier)) {
      if (is_keyword(kind())) return fail(format("Unexpected keyword `", token_text(kind()), "`"), tok().start, tok().end);
      return unexpected();
    }
    p->name = parse_identifier_name();
    if (eat(Tok::Extends)) {
      p->constraint = parse_ts_type();
      if (!p->constraint) return nullptr;
    }
    if (eat(Tok::Assign)) {
      p->default_ = parse_ts_type();
      if (!p->default_) return nullptr;
    }
    p->end = prev_end();
    scratch_.push_back(p);
    lex_.rescan_greater_than();
    if (!at(Tok::Gt) && !eat(Tok::Comma)) return expect(Tok::Gt), nullptr;
    lex_.rescan_greater_than();
  }
  if (scratch_.size() == mark) return fail("Type parameter list cannot be empty", start, tok().end);
  next();  // >
  auto* decl = make<TSTypeParameterDeclaration>(start);
  decl->params = take_list(mark);
  add_type_mark(start);
  return decl;
}

Node* Parser::parse_ts_type_arguments(bool leave_closing) {
  DepthGuard guard(this);
  if (!guard) return nullptr;
  uint32_t start = tok().start;
  next();  // <
  size_t mark = scratch_.size();
  bool was_disallow = ts_disallow_conditional_;
  ts_disallow_conditional_ = false;
  lex_.rescan_greater_than();
  while (!at(Tok::Gt)) {
    if (failed_) {
      ts_disallow_conditional_ = was_disallow;
      return nullptr;
    }
    Node* t = parse_ts_type();
    if (!t) {
      ts_disallow_conditional_ = was_disallow;
      return nullptr;
    }
    scratch_.push_back(t);
    lex_.rescan_greater_than();
    if (!at(Tok::Gt) && !eat(Tok::Comma)) {
      expect(Tok::Gt);
      ts_disallow_conditional_ = was_disallow;
      return nullptr;
    }
    lex_.rescan_greater_than();
  }
  ts_disallow_conditional_ = was_disallow;
  if (scratch_.size() == mark) {
    fail("Type argument list cannot be empty", start, tok().end);
    return nullptr;
  }
  add_type_mark(start);
  if (leave_closing) {
    auto* inst = make<TSTypeParameterInstantiation>(start, tok().end);
    inst->params = take_list(mark);
    return inst;
  }
  next();  // >
  auto* inst = make<TSTypeParameterInstantiation>(start);
  inst->params = take_list(mark);
  return inst;
}

namespace {
// Tokens that may start an expression: after "f<T>" they make the "<" a comparison again
// ("a < b > c"), unless they are "(" or a template, which make it a call ("f<T>(x)").
bool ts_starts_expression(Tok t) {
  switch (t) {
    case Tok::Identifier: case Tok::PrivateName: case Tok::Number: case Tok::BigInt: case Tok::String:
    case Tok::LBracket: case Tok::LBrace: case Tok::Bang: case Tok::Tilde: case Tok::PlusPlus:
    case Tok::MinusMinus: case Tok::Slash: case Tok::SlashAssign: case Tok::At: case Tok::New:
    case Tok::Function: case Tok::Class: case Tok::This: case Tok::Super: case Tok::TypeOf: case Tok::Void:
    case Tok::Delete: case Tok::Import: case Tok::Null: case Tok::True: case Tok::False: case Tok::Hash:
      return true;
    default:
      return false;
  }
}
}  // namespace

// A "<" that failed once as type arguments is not tried again: "(a = b < (a = b < (a = b < x"
// reparses each "b <" both in an arrow's head and in the parenthesized expression, and without the
// record the attempts nested in each other would double with every level.
Node* Parser::try_parse_ts_type_arguments_in_expression() {
  uint32_t head = tok().start;
  if (ts_failed_type_arguments_.count(head)) return nullptr;
  Snapshot s = snapshot();
  uint32_t outer_recovery = ts_shl_recovery_;
  if (at(Tok::Shl)) {
    lex_.rescan_less_than();  // "f<<T>(x: T) => T>(g)"
    ts_shl_recovery_ = 0;
  }
  bool was_in_type = ts_in_type_;
  ts_in_type_ = true;
  Node* args = parse_ts_type_arguments();
  ts_in_type_ = was_in_type;
  uint32_t recovered_at = ts_shl_recovery_;
  ts_shl_recovery_ = outer_recovery;
  // A closing ">" that is the first character of ">=", ">>", ">>>" or ">>=" is that operator:
  // "i < n >>> 1", "a < b >= c".
  if (args && prev_end() < src_.size() && (src_[prev_end()] == '>' || src_[prev_end()] == '=')) args = nullptr;
  if (args) {
    Tok t = kind();
    bool fits;
    if (t == Tok::LParen || t == Tok::NoSubstitutionTemplate || t == Tok::TemplateHead) {
      fits = true;
    } else if (t == Tok::Lt || t == Tok::Gt || t == Tok::Plus || t == Tok::Minus) {
      fits = false;
    } else {
      // A binary operator ends the instantiation expression: "as" and "satisfies" ("f<T> as X"),
      // and "/", which is division here, not a regular expression ("a<T> / b").
      fits = tok().newline_before() || !ts_starts_expression(t) || t == Tok::Slash || at_contextual("as") ||
             at_contextual("satisfies");
    }
    if (fits && recovered_at && recovered_at != kNoPos) return fail("Expected `(` or `=>` in the function type", recovered_at, recovered_at + 1);
    if (fits) return args;
  }
  rollback(s);
  ts_failed_type_arguments_.insert(head);
  return nullptr;
}

}  // namespace jsxc::syntax
