// The syntax tree: ESTree with the JSX extension and TS-ESTree for TypeScript.
//
// Node kinds and their fields come from nodes.def. Every node lives in the Arena of its call and is
// trivially destructible; children are `Node*` (null where ESTree has null or undefined), lists are
// arena vectors, texts are views into the source or into the arena. `start`/`end` are UTF-8 byte
// offsets into the source; nodes the compiler creates carry the span of the code they replace.
#pragma once

#include <cstdint>
#include <string_view>

#include "syntax/arena.h"
#include "syntax/source.h"

namespace jsxc::syntax {

enum class NodeKind : uint8_t {
#define NODE(K, T, C) K,
#define FIELD(T, N, J)
#define INTERNAL(T, N)
#define END(K)
#include "syntax/ast/nodes.def"
#undef NODE
#undef FIELD
#undef INTERNAL
#undef END
};

inline constexpr int kNodeKindCount = 0
#define NODE(K, T, C) +1
#define FIELD(T, N, J)
#define INTERNAL(T, N)
#define END(K)
#include "syntax/ast/nodes.def"
#undef NODE
#undef FIELD
#undef INTERNAL
#undef END
    ;

enum class Category : uint8_t { Expression, Statement, Pattern, ClassElement, Module, JSX, TSType, TSTypeElement, Misc };

enum class Op : uint8_t {
#define OP(N, S, C, P) N,
#include "syntax/ast/operators.def"
#undef OP
};
enum class OpClass : uint8_t { Binary, Logical, Assign, Unary, Update };

enum class VarKind : uint8_t { Var, Let, Const, Using, AwaitUsing };
enum class PropKind : uint8_t { Init, Get, Set };
enum class MethodKind : uint8_t { Constructor, Method, Get, Set };
enum class Access : uint8_t { None, Public, Private, Protected };
enum class ValueKind : uint8_t { Value, Type };
enum class SourceKind : uint8_t { Module, Script };
enum class ModuleDeclKind : uint8_t { Global, Module, Namespace };
enum class TypeOp : uint8_t { KeyOf, Readonly, Unique };
// A mapped type's "?" / "readonly": None is left out of the dump, False dumps `false` (TS-ESTree
// writes `optional: false` but leaves `readonly` out when the modifier is absent).
enum class MappedMod : uint8_t { None, True, Plus, Minus, False };

struct NullValue {};
struct RegexValue {
  std::string_view pattern;
  std::string_view flags;
};
// `cooked` is a null view where the template is a tagged one with an invalid escape.
struct TemplateValue {
  std::string_view raw;
  std::string_view cooked;
};

using NodeList = ArenaVec<struct Node*>;

// Node flags (bits of Node::flags).
inline constexpr uint8_t kFlagGenerated = 1;  // created by the compiler, not by the parser
inline constexpr uint8_t kFlagThisReplaced = 2;  // lowering: no `this` of the enclosing code left below (outside functions)

struct Node {
  NodeKind kind;
  uint8_t flags = 0;
  uint32_t start = 0;
  uint32_t end = 0;

  Span span() const { return {start, end}; }
  template <class T>
  bool is() const { return kind == T::kKind; }
  template <class T>
  T* as() { return kind == T::kKind ? static_cast<T*>(this) : nullptr; }
  template <class T>
  const T* as() const { return kind == T::kKind ? static_cast<const T*>(this) : nullptr; }
};

namespace field_types {
using Node = syntax::Node*;
using Opt = syntax::Node*;
using List = NodeList;
using Stmts = NodeList;
using Members = NodeList;
using Str = std::string_view;
using OptStr = std::string_view;
using Bool = bool;
using Num = double;
using Null = NullValue;
using Regex = RegexValue;
using TplValue = TemplateValue;
using Op = syntax::Op;
using VarKind = syntax::VarKind;
using PropKind = syntax::PropKind;
using MethodKind = syntax::MethodKind;
using Access = syntax::Access;
using ValueKind = syntax::ValueKind;
using SourceKind = syntax::SourceKind;
using ModuleDeclKind = syntax::ModuleDeclKind;
using TypeOp = syntax::TypeOp;
using MappedMod = syntax::MappedMod;
}  // namespace field_types

// Each kind is two structs: K##Head holds the one-byte fields (flags, operators, kinds) right after
// the Node header, where they fill its padding, and K adds the pointers, lists and texts. Field
// names and the field order of the walk, clone and dump (nodes.def order) are unchanged; only the
// layout differs: a MemberExpression takes 32 bytes instead of 40.
#define JSXC_HEAD_Bool(N) field_types::Bool N{};
#define JSXC_HEAD_Null(N) field_types::Null N{};
#define JSXC_HEAD_Op(N) field_types::Op N{};
#define JSXC_HEAD_VarKind(N) field_types::VarKind N{};
#define JSXC_HEAD_PropKind(N) field_types::PropKind N{};
#define JSXC_HEAD_MethodKind(N) field_types::MethodKind N{};
#define JSXC_HEAD_Access(N) field_types::Access N{};
#define JSXC_HEAD_ValueKind(N) field_types::ValueKind N{};
#define JSXC_HEAD_SourceKind(N) field_types::SourceKind N{};
#define JSXC_HEAD_ModuleDeclKind(N) field_types::ModuleDeclKind N{};
#define JSXC_HEAD_TypeOp(N) field_types::TypeOp N{};
#define JSXC_HEAD_MappedMod(N) field_types::MappedMod N{};
#define JSXC_HEAD_Node(N)
#define JSXC_HEAD_Opt(N)
#define JSXC_HEAD_List(N)
#define JSXC_HEAD_Stmts(N)
#define JSXC_HEAD_Members(N)
#define JSXC_HEAD_Str(N)
#define JSXC_HEAD_OptStr(N)
#define JSXC_HEAD_Num(N)
#define JSXC_HEAD_Regex(N)
#define JSXC_HEAD_TplValue(N)
#define JSXC_BODY_Bool(N)
#define JSXC_BODY_Null(N)
#define JSXC_BODY_Op(N)
#define JSXC_BODY_VarKind(N)
#define JSXC_BODY_PropKind(N)
#define JSXC_BODY_MethodKind(N)
#define JSXC_BODY_Access(N)
#define JSXC_BODY_ValueKind(N)
#define JSXC_BODY_SourceKind(N)
#define JSXC_BODY_ModuleDeclKind(N)
#define JSXC_BODY_TypeOp(N)
#define JSXC_BODY_MappedMod(N)
#define JSXC_BODY_Node(N) field_types::Node N{};
#define JSXC_BODY_Opt(N) field_types::Opt N{};
#define JSXC_BODY_List(N) field_types::List N{};
#define JSXC_BODY_Stmts(N) field_types::Stmts N{};
#define JSXC_BODY_Members(N) field_types::Members N{};
#define JSXC_BODY_Str(N) field_types::Str N{};
#define JSXC_BODY_OptStr(N) field_types::OptStr N{};
#define JSXC_BODY_Num(N) field_types::Num N{};
#define JSXC_BODY_Regex(N) field_types::Regex N{};
#define JSXC_BODY_TplValue(N) field_types::TplValue N{};
#define NODE(K, T, C) \
  struct K##Head : Node { \
    K##Head(uint32_t s, uint32_t e) : Node{NodeKind::K, 0, s, e} {}
#define FIELD(T, N, J) JSXC_HEAD_##T(N)
#define INTERNAL(T, N) JSXC_HEAD_##T(N)
#define END(K) };
#include "syntax/ast/nodes.def"
#undef NODE
#undef FIELD
#undef INTERNAL
#undef END

#define NODE(K, T, C)                                        \
  struct K final : K##Head {                                 \
    static constexpr NodeKind kKind = NodeKind::K;           \
    K() : K##Head(0, 0) {}                                   \
    K(uint32_t s, uint32_t e) : K##Head(s, e) {}
#define FIELD(T, N, J) JSXC_BODY_##T(N)
#define INTERNAL(T, N) JSXC_BODY_##T(N)
#define END(K) \
  }            \
  ;            \
  static_assert(std::is_trivially_destructible_v<K>);
#include "syntax/ast/nodes.def"
#undef NODE
#undef FIELD
#undef INTERNAL
#undef END
#undef JSXC_HEAD_Bool
#undef JSXC_BODY_Bool
#undef JSXC_HEAD_Null
#undef JSXC_BODY_Null
#undef JSXC_HEAD_Op
#undef JSXC_BODY_Op
#undef JSXC_HEAD_VarKind
#undef JSXC_BODY_VarKind
#undef JSXC_HEAD_PropKind
#undef JSXC_BODY_PropKind
#undef JSXC_HEAD_MethodKind
#undef JSXC_BODY_MethodKind
#undef JSXC_HEAD_Access
#undef JSXC_BODY_Access
#undef JSXC_HEAD_ValueKind
#undef JSXC_BODY_ValueKind
#undef JSXC_HEAD_SourceKind
#undef JSXC_BODY_SourceKind
#undef JSXC_HEAD_ModuleDeclKind
#undef JSXC_BODY_ModuleDeclKind
#undef JSXC_HEAD_TypeOp
#undef JSXC_BODY_TypeOp
#undef JSXC_HEAD_MappedMod
#undef JSXC_BODY_MappedMod
#undef JSXC_HEAD_Node
#undef JSXC_BODY_Node
#undef JSXC_HEAD_Opt
#undef JSXC_BODY_Opt
#undef JSXC_HEAD_List
#undef JSXC_BODY_List
#undef JSXC_HEAD_Stmts
#undef JSXC_BODY_Stmts
#undef JSXC_HEAD_Members
#undef JSXC_BODY_Members
#undef JSXC_HEAD_Str
#undef JSXC_BODY_Str
#undef JSXC_HEAD_OptStr
#undef JSXC_BODY_OptStr
#undef JSXC_HEAD_Num
#undef JSXC_BODY_Num
#undef JSXC_HEAD_Regex
#undef JSXC_BODY_Regex
#undef JSXC_HEAD_TplValue
#undef JSXC_BODY_TplValue

inline constexpr Category kNodeCategory[] = {
#define NODE(K, T, C) Category::C,
#define FIELD(T, N, J)
#define INTERNAL(T, N)
#define END(K)
#include "syntax/ast/nodes.def"
#undef NODE
#undef FIELD
#undef INTERNAL
#undef END
};

inline Category category(NodeKind k) { return kNodeCategory[static_cast<int>(k)]; }
inline bool is_expression(const Node* n) { return n && category(n->kind) == Category::Expression; }
inline bool is_statement(const Node* n) { return n && category(n->kind) == Category::Statement; }

// The kind's name as written in nodes.def ("StringLiteral") and its ESTree `type` ("Literal").
std::string_view node_kind_name(NodeKind k);
std::string_view estree_type_name(NodeKind k);

std::string_view op_text(Op op);
OpClass op_class(Op op);
int op_precedence(Op op);  // binary binding power, 0 for non-binary operators

std::string_view to_text(VarKind k);
std::string_view to_text(PropKind k);
std::string_view to_text(MethodKind k);
std::string_view to_text(Access k);  // "" for Access::None
std::string_view to_text(ValueKind k);
std::string_view to_text(SourceKind k);
std::string_view to_text(ModuleDeclKind k);
std::string_view to_text(TypeOp k);

// Creates a node of type T in the arena with the given span.
template <class T>
T* make_node(Arena& arena, uint32_t start, uint32_t end) {
  return arena.make<T>(start, end);
}

// Deep copy of a subtree into `arena` (lists and child nodes copied, texts shared). Returns null for
// null. Recursion is bounded by the tree depth, which the parser bounds.
Node* clone_tree(Arena& arena, const Node* node);

}  // namespace jsxc::syntax
