// Expressions, literals, patterns and functions.
#include <charconv>
#include <cmath>

#include "syntax/byte_scan.h"
#include "syntax/printer/printer_impl.h"

namespace jsxc::syntax::printer {

namespace {

bool is_negative_number(const Node* n) {
  auto* num = n->as<NumericLiteral>();
  return num && num->raw.empty() && std::signbit(num->value);
}

bool is_binary(const Node* n) { return n && (n->is<BinaryExpression>() || n->is<LogicalExpression>()); }

Op binary_op(const Node* n) {
  return n->is<BinaryExpression>() ? static_cast<const BinaryExpression*>(n)->operator_
                                   : static_cast<const LogicalExpression*>(n)->operator_;
}
const Node* binary_left(const Node* n) {
  return n->is<BinaryExpression>() ? static_cast<const BinaryExpression*>(n)->left
                                   : static_cast<const LogicalExpression*>(n)->left;
}
const Node* binary_right(const Node* n) {
  return n->is<BinaryExpression>() ? static_cast<const BinaryExpression*>(n)->right
                                   : static_cast<const LogicalExpression*>(n)->right;
}

// "??" may not be mixed with "||" or "&&" without parentheses: `a ?? (b || c)`.
bool mixes_coalesce(Op parent, const Node* child) {
  if (!child || !child->is<LogicalExpression>()) return false;
  Op op = static_cast<const LogicalExpression*>(child)->operator_;
  return (parent == Op::Coalesce) != (op == Op::Coalesce);
}

// Binding power that the left (or right) operand of a binary operator needs.
int operand_level(Op op, const Node* operand, bool left) {
  if (mixes_coalesce(op, operand)) return kPrecForce;
  int p = kPrecBinaryBase + op_precedence(op);
  if (op == Op::Exp) return left ? kPrecPostfix : p;  // `(-a) ** b`, `a ** b ** c`
  return left ? p : p + 1;
}

// The object, callee or operand through which a member/call chain continues.
const Node* chain_inner(const Node* n) {
  switch (n->kind) {
    case NodeKind::MemberExpression:
      return static_cast<const MemberExpression*>(n)->object;
    case NodeKind::CallExpression:
      return static_cast<const CallExpression*>(n)->callee;
    case NodeKind::TSNonNullExpression:
      return static_cast<const TSNonNullExpression*>(n)->expression;
    default:
      return nullptr;
  }
}

bool is_chain_link(const Node* n) {
  return n && (n->is<MemberExpression>() || n->is<CallExpression>() || n->is<TSNonNullExpression>());
}

// A plain decimal integer (`1`, `1_000`), after which a `.` would continue the number.
bool is_plain_integer_text(std::string_view raw) {
  if (raw.empty()) return false;
  for (char c : raw)
    if (!((c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

template <class F>
void print_function_fields(Printer& p, const F* n, bool is_expression) {
  if (n->declare) p.emit("declare ");
  if (n->async) p.emit("async ");
  p.emit("function");
  if (n->generator) p.emit('*');
  if (n->id) {
    p.emit(' ');
    p.print_expr(n->id, kPrecPrimary);
  }
  p.print_function_signature(n->typeParameters, n->params, n->returnType);
  if (n->body) {
    p.emit(' ');
    p.function_body_ = true;
    p.print_expr(n->body, kPrecLowest);
  } else if (!is_expression) {
    p.emit(';');
  }
}

}  // namespace

int Printer::expression_precedence(const Node* n) const {
  switch (n->kind) {
    case NodeKind::BinaryExpression:
    case NodeKind::LogicalExpression:
      return kPrecBinaryBase + op_precedence(binary_op(n));
    case NodeKind::TSAsExpression:
    case NodeKind::TSSatisfiesExpression:
      return kPrecBinaryBase + op_precedence(Op::Lt);
    case NodeKind::UpdateExpression:
      return static_cast<const UpdateExpression*>(n)->prefix ? kPrecPrefix : kPrecPostfix;
    case NodeKind::NumericLiteral:
      return is_negative_number(n) ? kPrecPrefix : kPrecPrimary;
    default:
      return kind_precedence(n->kind);
  }
}

bool Printer::needs_parens(const Node* n, int level, uint8_t flags) const {
  switch (n->kind) {
    case NodeKind::Identifier:
      return kPrecPrimary < level;
    case NodeKind::ParenthesizedExpression:
      return false;  // it prints its own pair
    case NodeKind::BinaryExpression:
      if ((flags & kForbidIn) && static_cast<const BinaryExpression*>(n)->operator_ == Op::In) return true;
      break;
    case NodeKind::ObjectExpression:
    case NodeKind::ObjectPattern:
      // `({})` as a statement, `() => ({})`.
      if (at_offset(stmt_start_) || at_offset(arrow_body_start_)) return true;
      break;
    case NodeKind::FunctionExpression:
    case NodeKind::ClassExpression:
      // `(function () {})()` as a statement; `export default (class {})` is an expression.
      if (at_offset(stmt_start_) || at_offset(export_default_start_)) return true;
      break;
    default:
      break;
  }
  return expression_precedence(n) < level;
}

// ---- names and literals ------------------------------------------------------------------------

void Printer::print_identifier(const Identifier* n) {
  if (!n->decorators.empty()) print_decorators(n->decorators, false);
  emit(n->name);
  if (n->optional) emit('?');
  if (n->typeAnnotation) print_type_annotation(n->typeAnnotation);
}

void Printer::print_pattern_annotation(const Node* type_annotation, bool optional) {
  if (optional) emit('?');
  print_type_annotation(type_annotation);
}

void Printer::print_string_literal(const StringLiteral* n) {
  if (n->raw.data()) {
    emit(n->raw);
  } else {
    print_quoted(n->value);
  }
}

void Printer::print_quoted(std::string_view value) {
  static const char kHex[] = "0123456789abcdef";
  auto escape_unit = [&](unsigned u) {
    char buf[6] = {'\\', 'u', kHex[(u >> 12) & 15], kHex[(u >> 8) & 15], kHex[(u >> 4) & 15], kHex[u & 15]};
    emit(std::string_view(buf, 6));
  };
  emit('"');
  auto* s = reinterpret_cast<const unsigned char*>(value.data());
  size_t n = value.size();
  size_t run = 0;  // start of the pending run of bytes copied as they are
  size_t i = 0;
  auto flush_run = [&](size_t to) {
    if (to > run) out_.append(value.data() + run, to - run);
  };
  // The next byte from `from` on that is not printable ASCII, or is a quote or a backslash.
  auto next_special = [&](size_t from) -> size_t {
    if (n <= UINT32_MAX) return find_flagged16(s, static_cast<uint32_t>(from), static_cast<uint32_t>(n), json_special_mask16);
    while (from < n && s[from] >= 0x20 && s[from] < 0x80 && s[from] != '"' && s[from] != '\\') ++from;
    return from;
  };
  while (i < n) {
    i = next_special(i);
    if (i == n) break;
    unsigned char c = s[i];
    if (c < 0x80) {
      flush_run(i);
      switch (c) {
        case '"': emit("\\\""); break;
        case '\\': emit("\\\\"); break;
        case '\n': emit("\\n"); break;
        case '\r': emit("\\r"); break;
        case '\t': emit("\\t"); break;
        default: escape_unit(c); break;
      }
      run = ++i;
      continue;
    }
    size_t len = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
    bool ok = len > 0 && i + len <= n;
    for (size_t k = 1; ok && k < len; ++k) ok = (s[i + k] & 0xC0) == 0x80;
    if (!ok) {
      flush_run(i);
      escape_unit(0xFFFD);
      run = ++i;
      continue;
    }
    if (len == 3) {
      unsigned u = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
      // U+2028 and U+2029 end lines in older engines' strings; a surrogate (WTF-8) cannot be
      // written as UTF-8 at all.
      if (u == 0x2028 || u == 0x2029 || (u >= 0xD800 && u <= 0xDFFF)) {
        flush_run(i);
        escape_unit(u);
        run = i + 3;
      }
    }
    i += len;
  }
  flush_run(n);
  emit('"');
}

void Printer::print_numeric_literal(const NumericLiteral* n) {
  if (!n->raw.empty()) {
    emit(n->raw);
    return;
  }
  if (std::signbit(n->value)) {
    emit_sign_operator("-");
    print_number(-n->value);
  } else {
    print_number(n->value);
  }
}

// JavaScript's Number::toString for a finite, non-negative value: the shortest digits that read
// back to the same double, in plain notation for exponents in [-7, 21) and in `1e+21` form beyond.
void Printer::print_number(double value) {
  if (!std::isfinite(value)) {
    emit(std::isnan(value) ? "NaN" : "Infinity");
    return;
  }
  char buf[40];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
  size_t e = sci.find('e');
  char digits[24];
  int k = 0;
  for (size_t i = 0; i < e; ++i)
    if (sci[i] != '.') digits[k++] = sci[i];
  int exponent = 0;
  std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exponent);
  int point = exponent + 1;  // the value is 0.digits * 10^point
  std::string_view d(digits, static_cast<size_t>(k));
  if (k <= point && point <= 21) {
    emit(d);
    out_.append(static_cast<size_t>(point - k), '0');
  } else if (0 < point && point <= 21) {
    emit(d.substr(0, point));
    emit('.');
    emit(d.substr(point));
  } else if (-6 < point && point <= 0) {
    emit("0.");
    out_.append(static_cast<size_t>(-point), '0');
    emit(d);
  } else {
    emit(d[0]);
    if (k > 1) {
      emit('.');
      emit(d.substr(1));
    }
    emit(point - 1 >= 0 ? "e+" : "e-");
    char ebuf[8];
    auto er = std::to_chars(ebuf, ebuf + sizeof ebuf, point - 1 >= 0 ? point - 1 : 1 - point);
    emit(std::string_view(ebuf, static_cast<size_t>(er.ptr - ebuf)));
  }
}

void Printer::print_template(const TemplateLiteral* n) { print_template_parts(n->quasis, n->expressions, false); }

// A comment inside `${...}` is written before its `}`: at the next quasi it would become text.
void Printer::print_template_parts(const NodeList& quasis, const NodeList& substitutions, bool types) {
  emit('`');
  for (uint32_t i = 0; i < quasis.size(); ++i) {
    print_expr(quasis[i], kPrecLowest, kNoComments);
    if (i < substitutions.size()) {
      emit("${");
      if (types) {
        print_type(substitutions[i], kTypeLowest);
      } else {
        print_expr(substitutions[i], kPrecLowest);
      }
      if (i + 1 < quasis.size() && quasis[i + 1] && spans_source(quasis[i + 1])) flush_comments_inside(quasis[i + 1]->start);
      emit('}');
    }
  }
  emit('`');
}

void Printer::print_template_element(const TemplateElement* n) {
  if (n->value.raw.data()) {
    emit(n->value.raw);
    return;
  }
  // A generated element: its cooked text with the characters that would end or interrupt the
  // template escaped.
  std::string_view s = n->value.cooked;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '`' || c == '\\' || (c == '$' && i + 1 < s.size() && s[i + 1] == '{')) emit('\\');
    if (c == '\r') {
      emit("\\r");
      continue;
    }
    if (c == '\xED' && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) >= 0xA0) {
      static const char kHex[] = "0123456789abcdef";
      unsigned u = 0xD000 | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
      char esc[6] = {'\\', 'u', kHex[(u >> 12) & 15], kHex[(u >> 8) & 15], kHex[(u >> 4) & 15], kHex[u & 15]};
      emit(std::string_view(esc, 6));  // a lone surrogate (WTF-8) has no UTF-8 form
      i += 2;
      continue;
    }
    emit(c);
  }
}

// ---- arrays and objects --------------------------------------------------------------------------

void Printer::print_array(const NodeList& elements, const Node* owner) {
  emit('[');
  for (uint32_t i = 0; i < elements.size(); ++i) {
    if (i) emit(", ");
    print_expr(elements[i], kPrecAssign);
  }
  // `[a, ,]`: a hole at the end needs a comma of its own.
  if (!elements.empty() && !elements.back()) emit(',');
  flush_comments_inside(owner);
  emit(']');
}

void Printer::print_object(const NodeList& properties, const Node* owner, bool pattern) {
  if (properties.empty()) {
    emit('{');
    flush_comments_inside(owner);
    emit('}');
    return;
  }
  bool multiline = false;
  if (!pattern) {
    for (const Node* p : properties) {
      auto* prop = p ? p->as<Property>() : nullptr;
      if (!prop) continue;
      const Node* v = prop->value;
      if (prop->method || prop->prop_kind != PropKind::Init ||
          (v && (v->is<FunctionExpression>() || v->is<ArrowFunctionExpression>() || v->is<ClassExpression>()))) {
        multiline = true;
        break;
      }
    }
  }
  auto print_member = [&](const Node* p) {
    if (p && p->kind == NodeKind::Property)
      print_known(p, kPrecLowest, 0, [&] { print_property(static_cast<const Property*>(p), false); });
    else
      print_expr(p, kPrecLowest);
  };
  if (!multiline) {
    emit("{ ");
    for (uint32_t i = 0; i < properties.size(); ++i) {
      if (i) emit(", ");
      print_member(properties[i]);
    }
    flush_comments_inside(owner);
    emit(" }");
    return;
  }
  emit("{\n");
  ++indent_;
  for (uint32_t i = 0; i < properties.size(); ++i) {
    const Node* p = properties[i];
    if (!p) continue;
    begin_line(p);
    print_member(p);
    if (i + 1 < properties.size()) emit(',');
    end_line(p);
  }
  flush_comments_before_closing(owner);
  --indent_;
  emit_indent();
  emit('}');
}

void Printer::print_property(const Property* p, bool pattern) {
  if (p->shorthand && !p->computed && p->key && p->key->is<Identifier>()) {
    // `{ a }` and `{ a = 1 }`, as long as the value still names the key.
    const Node* v = p->value;
    const Node* target = v && v->is<AssignmentPattern>() ? static_cast<const AssignmentPattern*>(v)->left : v;
    if (target && target->is<Identifier>() &&
        static_cast<const Identifier*>(target)->name == static_cast<const Identifier*>(p->key)->name) {
      print_expr(v, kPrecAssign);
      return;
    }
  }
  if (p->method || p->prop_kind != PropKind::Init) {
    MethodKind kind = p->prop_kind == PropKind::Get   ? MethodKind::Get
                      : p->prop_kind == PropKind::Set ? MethodKind::Set
                                                      : MethodKind::Method;
    print_method_value(p->key, p->computed, p->value, kind, p->optional);
    return;
  }
  print_property_key(p->key, p->computed);
  emit(": ");
  print_expr(p->value, kPrecAssign);
}

void Printer::print_property_key(const Node* key, bool computed) {
  if (computed) {
    emit('[');
    print_expr(key, kPrecAssign);
    emit(']');
  } else {
    print_expr(key, kPrecPrimary);
  }
}

void Printer::print_method_value(const Node* key, bool computed, const Node* value, MethodKind kind, bool optional) {
  bool is_async = false, is_generator = false;
  const Node *type_params = nullptr, *return_type = nullptr, *body = nullptr;
  const NodeList* params = nullptr;
  if (auto* f = value ? value->as<FunctionExpression>() : nullptr) {
    is_async = f->async;
    is_generator = f->generator;
    type_params = f->typeParameters;
    params = &f->params;
    return_type = f->returnType;
    body = f->body;
  } else if (auto* e = value ? value->as<TSEmptyBodyFunctionExpression>() : nullptr) {
    is_async = e->async;
    is_generator = e->generator;
    type_params = e->typeParameters;
    params = &e->params;
    return_type = e->returnType;
  }
  if (kind == MethodKind::Get) emit("get ");
  if (kind == MethodKind::Set) emit("set ");
  if (is_async) emit("async ");
  if (is_generator) emit('*');
  print_property_key(key, computed);
  if (optional) emit('?');
  if (!params) return;
  if (value) add_mapping(value);
  static const NodeList kNoParams{};
  print_function_signature(type_params, params ? *params : kNoParams, return_type);
  if (body) {
    emit(' ');
    function_body_ = true;
    print_expr(body, kPrecLowest);
  }
}

// ---- member and call chains ----------------------------------------------------------------------

namespace {

bool is_pure_call(const Node* n) {
  return (n->is<CallExpression>() && static_cast<const CallExpression*>(n)->pure) ||
         (n->is<NewExpression>() && static_cast<const NewExpression*>(n)->pure);
}

}  // namespace

void Printer::print_pure_annotation(const Node* n) {
  // One annotation covers every call that starts at the same place: `/* @__PURE__ */ new A().b()`
  // marks both the call and the `new`, and printing it twice would not read back the same.
  if (is_pure_call(n) && out_.size() != pure_annotation_end_) {
    emit_at_markers("/* @__PURE__ */ ");
    pure_annotation_end_ = out_.size();
  }
}

// `a.b(c).d!.e` is a left-deep chain: it is printed with a loop over its links, innermost first,
// so that a chain of any length costs one level of recursion. The links are gathered outside in,
// the first few in this frame and any further ones in chain_; a chain of one link (most of them:
// `f(x)`, `a.b`) needs neither.
void Printer::print_call_chain(const Node* n, uint8_t flags) {
  const Node* base = chain_inner(n);
  if (is_chain_link(base)) return print_long_chain(n, flags);
  print_pure_annotation(n);
  print_chain_base(n, base, flags);
  print_chain_link(n);
}

void Printer::print_long_chain(const Node* n, uint8_t flags) {
  const Node* base;
  constexpr size_t kInFrame = 8;
  const Node* in_frame[kInFrame];
  const size_t mark = chain_.size();
  size_t count = 0;
  const Node* pure = nullptr;  // the outermost link that carries the pure flag
  const Node* innermost;
  base = n;
  do {
    if (count < kInFrame)
      in_frame[count] = base;
    else
      chain_.push_back(base);
    ++count;
    if (!pure && is_pure_call(base)) pure = base;
    innermost = base;
    base = chain_inner(base);
  } while (is_chain_link(base));
  if (pure) print_pure_annotation(pure);  // one per position: the others would write nothing
  print_chain_base(innermost, base, flags);
  for (size_t i = count; i-- > 0;) print_chain_link(i < kInFrame ? in_frame[i] : chain_[mark + (i - kInFrame)]);
  if (count > kInFrame) chain_.resize(mark);
}

// The object or callee of a chain's innermost link.
inline void Printer::print_chain_base(const Node* innermost, const Node* base, uint8_t flags) {
  if (!base) return;
  // `(a?.b).c`: an optional chain that is not to be extended keeps its parentheses, and so does
  // an instantiation: `(f<T>).x`, `(f<T>)()` (without them `f<T>()` would be a generic call).
  int level = base->is<ChainExpression>() || base->is<TSInstantiationExpression>() ? kPrecForce : kPrecCall;
  auto* member = innermost->as<MemberExpression>();
  auto* id = base->as<Identifier>();
  // `let[x]` cannot start a statement or a for-statement head: `(let)[x]`.
  if (member && member->computed && !member->optional && id && id->name == "let" &&
      (at_offset(stmt_start_) || at_offset(for_start_)))
    level = kPrecForce;
  print_expr(base, level, flags);
}

// A link after its base: an inner link starts where its base starts, so its comments and
// mapping are already placed.
inline void Printer::print_chain_link(const Node* link) {
  switch (link->kind) {
    case NodeKind::MemberExpression:
      print_member_suffix(static_cast<const MemberExpression*>(link));
      break;
    case NodeKind::CallExpression:
      print_call_suffix(link);
      break;
    default:
      emit('!');
      break;
  }
}

void Printer::print_member_suffix(const MemberExpression* n) {
  if (auto* num = n->object ? n->object->as<NumericLiteral>() : nullptr; num && !n->computed && !n->optional) {
    // `1 .x` keeps the source's `1`; a generated integer reads `1..x`.
    if (!num->raw.empty()) {
      if (is_plain_integer_text(num->raw)) emit(' ');
    } else if (!std::signbit(num->value) && num->value == std::floor(num->value) && num->value < 1e21) {
      emit('.');
    }
  }
  if (n->optional) emit("?.");
  if (n->computed) {
    emit('[');
    print_expr(n->property, kPrecLowest);
    emit(']');
  } else {
    if (!n->optional) emit('.');
    print_expr(n->property, kPrecPrimary);
  }
}

inline void Printer::print_call_suffix(const Node* node) {
  auto* n = static_cast<const CallExpression*>(node);
  if (n->optional) emit("?.");
  if (n->typeArguments) print_type_arguments(n->typeArguments);
  print_arguments(n->arguments, node);
}

void Printer::print_arguments(const NodeList& args, const Node* owner) {
  emit('(');
  for (uint32_t i = 0; i < args.size(); ++i) {
    if (i) emit(", ");
    print_expr(args[i], kPrecAssign);
  }
  flush_comments_inside(owner);
  emit(')');
}

void Printer::print_new(const NewExpression* n) {
  print_pure_annotation(n);
  emit("new ");
  // The callee ends at the first `(`: `new (f())()`, `new (a.b())()`, and an optional chain cannot
  // be constructed without parentheses either: `new (a?.b)()`.
  bool wrap = false;
  for (const Node* e = n->callee; e && !wrap;) {
    switch (e->kind) {
      case NodeKind::CallExpression:
      case NodeKind::ChainExpression:
        wrap = true;
        break;
      case NodeKind::MemberExpression:
        wrap = static_cast<const MemberExpression*>(e)->optional;
        e = static_cast<const MemberExpression*>(e)->object;
        continue;
      case NodeKind::TaggedTemplateExpression:
        e = static_cast<const TaggedTemplateExpression*>(e)->tag;
        continue;
      case NodeKind::TSNonNullExpression:
        e = static_cast<const TSNonNullExpression*>(e)->expression;
        continue;
      default:
        break;
    }
    break;
  }
  print_expr(n->callee, wrap ? kPrecForce : kPrecCall);
  print_type_arguments(n->typeArguments);
  print_arguments(n->arguments, n);
}

// ---- operators ---------------------------------------------------------------------------------------

void Printer::print_unary(const UnaryExpression* n, uint8_t flags) {
  Op op = n->operator_;
  if (op == Op::TypeOf || op == Op::Void || op == Op::Delete) {
    emit(op_text(op));
    emit(' ');
  } else {
    emit_sign_operator(op_text(op));
  }
  print_expr(n->argument, kPrecPrefix, flags);
}

void Printer::print_update(const UpdateExpression* n, uint8_t flags) {
  if (n->prefix) {
    emit_sign_operator(op_text(n->operator_));
    print_expr(n->argument, kPrecCall, flags);
  } else {
    print_expr(n->argument, kPrecCall, flags);
    emit(op_text(n->operator_));
  }
}

// `a + b + c` is left-deep: the left spine is walked with a loop, so that a long chain of
// operators costs one level of recursion.
namespace {

// True when the printed operand ends with the type arguments of an instantiation expression and
// `op` is one that would make the parser read them as comparisons instead: "(f<T>) / x" printed
// without parentheses, "f<T> / x", parses as "f < T > /x" (and "f<T> + x" as "f < T > +x").
bool needs_parens_before(Op op, const Node* operand) {
  if (op != Op::Add && op != Op::Sub && op != Op::Div && op != Op::Lt && op != Op::Gt && op != Op::Shl) return false;
  for (;;) {
    switch (operand->kind) {
      case NodeKind::TSInstantiationExpression:
        return op != Op::Shl;
      case NodeKind::TSAsExpression:
      case NodeKind::TSSatisfiesExpression:
        // "(a as X) < s": on one line, "X<s" would begin type arguments of X (only a line break
        // before the "<" ends the type there).
        return op == Op::Lt || op == Op::Shl;
      case NodeKind::UnaryExpression:
        operand = static_cast<const UnaryExpression*>(operand)->argument;
        break;
      case NodeKind::AwaitExpression:
        operand = static_cast<const AwaitExpression*>(operand)->argument;
        break;
      case NodeKind::TSTypeAssertion:
        operand = static_cast<const TSTypeAssertion*>(operand)->expression;
        break;
      case NodeKind::BinaryExpression:  // "a / b ** f<T> / c": the power ends with "f<T>"
        operand = static_cast<const BinaryExpression*>(operand)->right;
        break;
      default:
        return false;
    }
    if (!operand) return false;
  }
}

// "(a < b) > c": written "a < b > (c)", the "<b>" would read as type arguments of a call.
// "(a << b) > c": after "a << b > c", a later "> (" would take "<<b>c>" as type arguments (a
// function type lacking its "(", an error, not comparisons). The "<<" that ends the left operand
// is that operand or the right operand of a comparison: nothing else holds one without parentheses.
bool comparison_reads_as_type_arguments(Op op, const Node* left) {
  if (op != Op::Gt) return false;
  auto* b = left->as<BinaryExpression>();
  if (!b) return false;
  if (b->operator_ == Op::Lt || b->operator_ == Op::Shl) return true;
  auto* right = b->right->as<BinaryExpression>();
  return right && right->operator_ == Op::Shl;
}

// The operators whose ">" could close type arguments opened before them.
bool closes_like_type_arguments(Op op) { return op == Op::Gt || op == Op::Shr || op == Op::UShr; }

}  // namespace

// True when `n`, printed at `level`, begins with a "(" that the printer adds (the source's own
// parentheses are a ParenthesizedExpression). The walk follows the leftmost operand the way the
// printing does; where it stops early the answer is "no".
bool Printer::begins_with_added_paren(const Node* n, int level, uint8_t flags) const {
  while (n) {
    if (n->is<ParenthesizedExpression>()) return false;
    if (needs_parens(n, level, flags)) return true;
    if (is_binary(n)) {
      const Node* left = binary_left(n);
      Op op = binary_op(n);
      if (needs_parens_before(op, left) || comparison_reads_as_type_arguments(op, left)) return true;
      level = operand_level(op, left, true);
      n = left;
      continue;
    }
    if (is_chain_link(n)) {
      do n = chain_inner(n);
      while (is_chain_link(n));
      if (n && (n->is<ChainExpression>() || n->is<TSInstantiationExpression>())) return true;
      level = kPrecCall;
      continue;
    }
    switch (n->kind) {
      case NodeKind::ConditionalExpression:
        n = static_cast<const ConditionalExpression*>(n)->test;
        level = kPrecConditional + 1;
        break;
      case NodeKind::AssignmentExpression:
        n = static_cast<const AssignmentExpression*>(n)->left;
        level = kPrecCall;
        break;
      case NodeKind::SequenceExpression: {
        auto* seq = static_cast<const SequenceExpression*>(n);
        if (seq->expressions.empty()) return false;
        n = seq->expressions[0];
        level = kPrecAssign;
        break;
      }
      case NodeKind::TSAsExpression:
        n = static_cast<const TSAsExpression*>(n)->expression;
        level = kPrecBinaryBase + op_precedence(Op::Lt);
        break;
      case NodeKind::TSSatisfiesExpression:
        n = static_cast<const TSSatisfiesExpression*>(n)->expression;
        level = kPrecBinaryBase + op_precedence(Op::Lt);
        break;
      case NodeKind::TSInstantiationExpression:
        n = static_cast<const TSInstantiationExpression*>(n)->expression;
        level = kPrecCall;
        break;
      case NodeKind::UpdateExpression:
        if (static_cast<const UpdateExpression*>(n)->prefix) return false;
        n = static_cast<const UpdateExpression*>(n)->argument;
        level = kPrecCall;
        break;
      default:
        return false;
    }
  }
  return false;
}

// A "(" the printer adds right after ">", ">>" or ">>>" could close type arguments opened by a
// "<" before it ("a < c < d >> (f<T>) / x" read as the call "c<d>>(...)"): such a link is printed
// in parentheses of its own, "a < (c < d >> (f<T>) / x)" aside, "(d >> (f<T>) / x)", and a "<<"
// that ends its left operand in parentheses too ("(a << b) >> (f<T>) / x").
bool Printer::link_needs_own_parens(const Node* link, uint8_t flags) const {
  Op op = binary_op(link);
  if (!closes_like_type_arguments(op)) return false;
  const Node* right = binary_right(link);
  return begins_with_added_paren(right, operand_level(op, right, false), flags);
}

// Whether a "<" may be open before what is printed next: one is printed since the statement
// began (looked for in the last 4 KiB; past that the answer is "yes").
bool Printer::may_follow_open_angle() const {
  std::string_view text = out_.view();
  size_t from = stmt_start_ != kNoOffset && stmt_start_ <= text.size() ? stmt_start_ : 0;
  constexpr size_t kLook = 4096;
  if (text.size() - from > kLook) return true;
  return text.find('<', from) != std::string_view::npos;
}

void Printer::print_binary_chain(const Node* n, uint8_t flags) {
  size_t mark = chain_.size();
  chain_.push_back(n);
  for (;;) {
    const Node* top = chain_.back();
    const Node* left = binary_left(top);
    if (!is_binary(left) || needs_parens(left, operand_level(binary_op(top), left, true), flags) ||
        comparison_reads_as_type_arguments(binary_op(top), left) || shift_reads_as_type_arguments(top, left, flags))
      break;
    chain_.push_back(left);
  }
  const Node* innermost = chain_.back();
  const Node* first = binary_left(innermost);
  Op first_op = binary_op(innermost);
  // Links in parentheses of their own open them all before the first operand; they are needed
  // only where a "<" may be open before the chain.
  bool own_parens = false;
  for (size_t i = chain_.size(); i-- > mark;) {
    if (!link_needs_own_parens(chain_[i], flags)) continue;
    own_parens = own_parens || may_follow_open_angle();
    if (!own_parens) break;
    emit('(');
  }
  bool force = needs_parens_before(first_op, first) || comparison_reads_as_type_arguments(first_op, first) ||
               shift_reads_as_type_arguments(innermost, first, flags);
  print_expr(first, force ? kPrecForce : operand_level(first_op, first, true), flags);
  for (size_t i = chain_.size(); i-- > mark;) {
    const Node* link = chain_[i];
    Op op = binary_op(link);
    emit(' ');
    emit(op_text(op));
    emit(' ');
    const Node* right = binary_right(link);
    bool followed = i > mark && needs_parens_before(binary_op(chain_[i - 1]), right);
    print_expr(right, followed ? kPrecForce : operand_level(op, right, false), flags);
    if (own_parens && link_needs_own_parens(link, flags)) emit(')');
  }
  chain_.resize(mark);
}

// "a << b >> (c)": "<<b>>" would read as type arguments holding a function type that lacks
// its "(": when the link's right operand begins with an added "(", the "<<" is parenthesized.
bool Printer::shift_reads_as_type_arguments(const Node* link, const Node* left, uint8_t flags) const {
  Op op = binary_op(link);
  if (op != Op::Shr && op != Op::UShr) return false;
  auto* b = left->as<BinaryExpression>();
  return b && b->operator_ == Op::Shl && link_needs_own_parens(link, flags);
}

void Printer::print_assignment(const AssignmentExpression* n, uint8_t flags) {
  print_expr(n->left, kPrecCall, flags);
  emit(' ');
  emit(op_text(n->operator_));
  emit(' ');
  print_expr(n->right, kPrecAssign, flags);
}

void Printer::print_conditional(const ConditionalExpression* n, uint8_t flags) {
  print_expr(n->test, kPrecConditional + 1, flags);
  emit(" ? ");
  print_expr(n->consequent, kPrecAssign, flags);
  emit(" : ");
  print_expr(n->alternate, kPrecAssign, flags);
}

void Printer::print_sequence(const SequenceExpression* n, uint8_t flags) {
  for (uint32_t i = 0; i < n->expressions.size(); ++i) {
    if (i) emit(", ");
    print_expr(n->expressions[i], kPrecAssign, flags);
  }
}

// ---- functions -----------------------------------------------------------------------------------------

void Printer::print_arrow(const ArrowFunctionExpression* n, uint8_t flags) {
  if (n->async) emit("async ");
  // `<T,>(x) => x`: in a .tsx file `<T>` alone would open a JSX element.
  auto* tp = n->typeParameters ? n->typeParameters->as<TSTypeParameterDeclaration>() : nullptr;
  if (tp && tp->params.size() == 1 && tp->params[0]->is<TSTypeParameter>() &&
      !static_cast<const TSTypeParameter*>(tp->params[0])->constraint) {
    emit('<');
    print_expr(tp->params[0], kPrecLowest);
    emit(",>");
    print_function_signature(nullptr, n->params, n->returnType);
  } else {
    print_function_signature(n->typeParameters, n->params, n->returnType);
  }
  emit(" => ");
  if (n->body && n->body->is<BlockStatement>()) {
    function_body_ = true;
    print_expr(n->body, kPrecLowest);
  } else {
    arrow_body_start_ = out_.size();
    print_expr(n->body, kPrecAssign, flags & kForbidIn);
  }
}

void Printer::print_function(const Node* n) {
  switch (n->kind) {
    case NodeKind::FunctionExpression:
      print_function_fields(*this, static_cast<const FunctionExpression*>(n), true);
      break;
    case NodeKind::FunctionDeclaration:
      print_function_fields(*this, static_cast<const FunctionDeclaration*>(n), false);
      break;
    case NodeKind::TSDeclareFunction:
      print_function_fields(*this, static_cast<const TSDeclareFunction*>(n), false);
      break;
    default:
      break;
  }
}

void Printer::print_function_signature(const Node* type_params, const NodeList& params, const Node* return_type) {
  print_type_parameters(type_params);
  print_params(params);
  print_type_annotation(return_type);
}

void Printer::print_params(const NodeList& params) {
  emit('(');
  for (uint32_t i = 0; i < params.size(); ++i) {
    if (i) emit(", ");
    print_expr(params[i], kPrecAssign);
  }
  emit(')');
}

void Printer::print_decorators(const NodeList& decorators, bool own_lines) {
  for (const Node* d : decorators) {
    print_expr(d, kPrecLowest);
    if (own_lines) {
      newline();
      emit_indent();
    } else {
      emit(' ');
    }
  }
}

}  // namespace jsxc::syntax::printer
