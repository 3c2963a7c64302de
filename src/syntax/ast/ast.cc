/*
 * Turns tree enums into text, class or precedence by table lookup, with the enumerator's numeric
 * value as the index. The node and operator tables expand the same .def files that declare those
 * enums, so their order matches by construction. The arrays in the to_text overloads are written
 * by hand and must follow the enumerator order in ast.h. No lookup checks its index.
 */
#include "syntax/ast/ast.h"

namespace jsxc::syntax {

namespace {
constexpr std::string_view kKindNames[] = {
#define NODE(K, T, C) #K,
#define FIELD(T, N, J)
#define INTERNAL(T, N)
#define END(K)
#include "syntax/ast/nodes.def"
#undef NODE
#undef FIELD
#undef INTERNAL
#undef END
};
// Kinds may share a type, as StringLiteral gives "Literal", so this text does not identify a kind.
constexpr std::string_view kTypeNames[] = {
#define NODE(K, T, C) #T,
#define FIELD(T, N, J)
#define INTERNAL(T, N)
#define END(K)
#include "syntax/ast/nodes.def"
#undef NODE
#undef FIELD
#undef INTERNAL
#undef END
};
struct OpInfo {
  std::string_view text;
  OpClass cls;
  int precedence;
};
// The name N is dropped: a row's position stands for its Op.
constexpr OpInfo kOps[] = {
#define OP(N, S, C, P) {S, OpClass::C, P},
#include "syntax/ast/operators.def"
#undef OP
};
}  // namespace

std::string_view node_kind_name(NodeKind k) { return kKindNames[static_cast<int>(k)]; }
std::string_view estree_type_name(NodeKind k) { return kTypeNames[static_cast<int>(k)]; }
std::string_view op_text(Op op) { return kOps[static_cast<int>(op)].text; }
OpClass op_class(Op op) { return kOps[static_cast<int>(op)].cls; }
int op_precedence(Op op) { return kOps[static_cast<int>(op)].precedence; }

std::string_view to_text(VarKind k) {
  // The array is local, but the returned view points at a string literal, which outlives the call.
  constexpr std::string_view t[] = {"var", "let", "const", "using", "await using"};
  return t[static_cast<int>(k)];
}
std::string_view to_text(PropKind k) {
  constexpr std::string_view t[] = {"init", "get", "set"};
  return t[static_cast<int>(k)];
}
std::string_view to_text(MethodKind k) {
  constexpr std::string_view t[] = {"constructor", "method", "get", "set"};
  return t[static_cast<int>(k)];
}
std::string_view to_text(Access k) {
  // None holds slot 0; without that entry every later word would shift by one.
  constexpr std::string_view t[] = {"", "public", "private", "protected"};
  return t[static_cast<int>(k)];
}
std::string_view to_text(ValueKind k) { return k == ValueKind::Value ? "value" : "type"; }
std::string_view to_text(SourceKind k) { return k == SourceKind::Module ? "module" : "script"; }
std::string_view to_text(ModuleDeclKind k) {
  constexpr std::string_view t[] = {"global", "module", "namespace"};
  return t[static_cast<int>(k)];
}
std::string_view to_text(TypeOp k) {
  constexpr std::string_view t[] = {"keyof", "readonly", "unique"};
  return t[static_cast<int>(k)];
}

}  // namespace jsxc::syntax
