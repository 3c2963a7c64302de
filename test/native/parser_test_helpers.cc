/*
 * Turns a syntax tree into text so that a test can compare the whole tree with one string. A
 * recursive writer prints a few leaf kinds by hand and takes the layout of the remaining kinds
 * from nodes.def, which is included inside a switch and expands into its cases. The functions that
 * take source text parse it into a local arena and return a std::string built before that arena
 * goes away, so no caller holds a node.
 */
#include "parser_test_helpers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace jsxc::syntax::test {

namespace {

// The cast matters where char is signed: a UTF-8 byte such as 0xC3 would otherwise be negative,
// fall below 0x20 and be escaped. A tab becomes \x09.
void str(std::string& out, std::string_view s) {
  out.push_back('"');
  for (char c : s) {
    if (c == '\n') out += "\\n";
    else if (c == '"') out += "\\\"";
    else if (c == '\\') out += "\\\\";
    else if (static_cast<unsigned char>(c) < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(c));
      out += buf;
    } else out.push_back(c);
  }
  out.push_back('"');
}

void write(std::string& out, const Node* n);

void list(std::string& out, const NodeList& l) {
  out.push_back('[');
  for (uint32_t i = 0; i < l.size(); ++i) {
    if (i) out.push_back(' ');
    write(out, l[i]);
  }
  out.push_back(']');
}

void write(std::string& out, const Node* n) {
  if (!n) {
    out += "_";
    return;
  }
  switch (n->kind) {
    case NodeKind::Identifier: {
      // A TypeScript binding with a type, "?" or decorators prints in full.
      auto* id = static_cast<const Identifier*>(n);
      // Leaves the switch, not the function, so such an identifier goes on to the general form
      // below and prints as (Identifier name="x" ...).
      if (id->typeAnnotation || id->optional || !id->decorators.empty()) break;
      out += id->name;
      return;
    }
    case NodeKind::StringLiteral: str(out, static_cast<const StringLiteral*>(n)->value); return;
    case NodeKind::NumericLiteral: {
      double v = static_cast<const NumericLiteral*>(n)->value;
      char buf[400];
      // A whole number below 1e21 prints without an exponent, so 1e3 gives 1000.
      if (v == std::floor(v) && std::fabs(v) < 1e21) {
        std::snprintf(buf, sizeof buf, "%.0f", v);
        out += buf;
        return;
      }
      // Finds the shortest text that reads back as the same double: 0.1 stops at one digit, and 17
      // digits are enough for any finite value.
      for (int prec = 1; prec <= 17; ++prec) {
        std::snprintf(buf, sizeof buf, "%.*g", prec, v);
        if (std::strtod(buf, nullptr) == v) break;
      }
      out += buf;
      return;
    }
    case NodeKind::BooleanLiteral: out += static_cast<const BooleanLiteral*>(n)->value ? "true" : "false"; return;
    case NodeKind::NullLiteral: out += "null"; return;
    default: break;
  }
  out += "(";
  out += node_kind_name(n->kind);
  auto sep = [&] { out.push_back(' '); };
  auto tsonly = [](std::string_view json) { return json == "decorators" || json == "implements"; };
  switch (n->kind) {
#define S_Node(J, x) sep(); write(out, x);
// An absent child leaves no trace here, while S_Node prints _ to hold its place.
#define S_Opt(J, x) if (x) { sep(); write(out, x); }
#define S_List(J, x) if (!(tsonly(J) && (x).empty())) { sep(); list(out, x); }
#define S_Stmts(J, x) sep(); list(out, x);
#define S_Members(J, x) sep(); list(out, x);
// Tests the pointer, not the length: a view without data counts as absent, while an empty text
// that has data still prints, as a pair of quotes.
#define S_Str(J, x) if ((x).data()) { sep(); out += J; out += "="; str(out, x); }
#define S_OptStr(J, x) if ((x).data()) { sep(); out += J; out += "="; str(out, x); }
#define S_Bool(J, x) if (x) { sep(); out += ":"; out += J; }
#define S_Num(J, x) { char b[40]; std::snprintf(b, sizeof b, "%.17g", x); sep(); out += b; }
#define S_Null(J, x)
#define S_Regex(J, x) sep(); out += "/"; out += (x).pattern; out += "/"; out += (x).flags;
#define S_TplValue(J, x) sep(); str(out, (x).raw); if ((x).cooked.data()) { out += "="; str(out, (x).cooked); } else { out += "=undefined"; }
#define S_Op(J, x) sep(); out += op_text(x);
#define S_VarKind(J, x) sep(); out += to_text(x);
#define S_PropKind(J, x) if ((x) != PropKind::Init) { sep(); out += to_text(x); }
#define S_MethodKind(J, x) sep(); out += to_text(x);
#define S_Access(J, x) if ((x) != Access::None) { sep(); out += to_text(x); }
#define S_ValueKind(J, x) if ((x) == ValueKind::Type) { sep(); out += J; out += "=type"; }
#define S_SourceKind(J, x)
#define S_ModuleDeclKind(J, x) sep(); out += to_text(x);
#define S_TypeOp(J, x) sep(); out += to_text(x);
#define S_MappedMod(J, x) if ((x) != MappedMod::None && (x) != MappedMod::False) { sep(); out += J; out += (x) == MappedMod::Plus ? "=+" : (x) == MappedMod::Minus ? "=-" : "=true"; }
#define NODE(K, T, C)     \
  case NodeKind::K: {     \
    [[maybe_unused]] auto* p = static_cast<const K*>(n);
// Pastes the field's type onto S_, so a new type in nodes.def needs an S_ macro of its own.
#define FIELD(T, N, J) S_##T(J, p->N)
#define INTERNAL(T, N)
#define END(K) \
  break;       \
  }
#include "syntax/ast/nodes.def"
#undef NODE
#undef FIELD
#undef INTERNAL
#undef END
  }
  out += ")";
}

}  // namespace

std::string sexpr(const Node* node) {
  std::string out;
  write(out, node);
  return out;
}

std::string program(std::string_view source, SourceType type) {
  Arena arena;
  ParseResult r = parse(arena, source, type);
  if (!r.ok) return "error: " + std::string(r.diagnostic.message);
  std::string out;
  for (uint32_t i = 0; i < r.program->body.size(); ++i) {
    if (i) out.push_back(' ');
    write(out, r.program->body[i]);
  }
  return out;
}

// Looks only at the first statement; anything after it does not show in the result.
std::string expression(std::string_view source, SourceType type) {
  Arena arena;
  ParseResult r = parse(arena, source, type);
  if (!r.ok) return "error: " + std::string(r.diagnostic.message);
  if (r.program->body.empty()) return "(no statement)";
  auto* es = r.program->body[0]->as<ExpressionStatement>();
  if (!es) return "(not an expression statement) " + sexpr(r.program->body[0]);
  return sexpr(es->expression);
}

std::string error(std::string_view source, SourceType type) {
  Arena arena;
  ParseResult r = parse(arena, source, type);
  if (r.ok) return "ok";
  return std::string(r.diagnostic.message) + " @" + std::to_string(r.diagnostic.start) + "-" + std::to_string(r.diagnostic.end);
}

}  // namespace jsxc::syntax::test
