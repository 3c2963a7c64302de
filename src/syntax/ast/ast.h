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

#define NODE(K, T, C)                                        \
  struct K final : Node {                                    \
    static constexpr NodeKind kKind = NodeKind::K;           \
    K() : Node{NodeKind::K} {}                               \
    K(uint32_t s, uint32_t e) : Node{NodeKind::K, 0, s, e} {}
#define FIELD(T, N, J) field_types::T N{};
#define INTERNAL(T, N) field_types::T N{};
#define END(K) \
  }            \
  ;            \
  static_assert(std::is_trivially_destructible_v<K>);
#include "syntax/ast/nodes.def"
#undef NODE
#undef FIELD
#undef INTERNAL
#undef END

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
