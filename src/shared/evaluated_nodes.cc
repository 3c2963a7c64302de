/*
 * Walks the parts of an expression that run when it is evaluated, on an explicit stack instead of
 * by recursion. The caller takes a node with next and decides whether to call push_children for
 * it, as is_dynamic_expression does; without that call the node's subtree is skipped. Function
 * bodies, class bodies and types are left out.
 */
#include "shared/evaluated_nodes.h"

namespace jsxc::shared {

using namespace syntax;

namespace {

bool is_type(const Node* node) {
  switch (category(node->kind)) {
    case Category::TSType:
    case Category::TSTypeElement:
      return true;
    default:
      return node->is<TSTypeAnnotation>() || node->is<TSTypeParameterDeclaration>() || node->is<TSTypeParameterInstantiation>();
  }
}

}  // namespace

// The overflow is drained before the inline slots; null means both are empty and ends the caller's
// loop.
const Node* EvaluatedNodes::next() {
  if (!overflow_.empty()) {
    const Node* node = overflow_.back();
    overflow_.pop_back();
    return node;
  }
  return size_ ? inline_[--size_] : nullptr;
}

void EvaluatedNodes::push_children(const Node* node) {
  switch (node->kind) {
    case NodeKind::FunctionExpression:
    case NodeKind::ArrowFunctionExpression:
    case NodeKind::TSEmptyBodyFunctionExpression:
    case NodeKind::FunctionDeclaration:
      return;
    case NodeKind::ClassExpression:
      push(node->as<ClassExpression>()->superClass);
      return;
    case NodeKind::ClassDeclaration:
      push(node->as<ClassDeclaration>()->superClass);
      return;
    case NodeKind::Property: {
      auto* property = node->as<Property>();
      // In `{[k()]: v}` the key runs as code; in `{k: v}` it is only a name.
      if (property->computed) push(property->key);
      push(property->value);
      return;
    }
    default:
      break;
  }
  if (is_type(node)) return;
// The type of each field in nodes.def picks one of these macros by name: those that can hold nodes
// push, plain data expands to nothing. A new field type needs its own macro here.
#define JSXC_PUSH_Node(x) push(x);
#define JSXC_PUSH_Opt(x) push(x);
#define JSXC_PUSH_List(x) push(x);
#define JSXC_PUSH_Stmts(x) push(x);
#define JSXC_PUSH_Members(x) push(x);
#define JSXC_PUSH_Str(x)
#define JSXC_PUSH_OptStr(x)
#define JSXC_PUSH_Bool(x)
#define JSXC_PUSH_Num(x)
#define JSXC_PUSH_Null(x)
#define JSXC_PUSH_Regex(x)
#define JSXC_PUSH_TplValue(x)
#define JSXC_PUSH_Op(x)
#define JSXC_PUSH_VarKind(x)
#define JSXC_PUSH_PropKind(x)
#define JSXC_PUSH_MethodKind(x)
#define JSXC_PUSH_Access(x)
#define JSXC_PUSH_ValueKind(x)
#define JSXC_PUSH_SourceKind(x)
#define JSXC_PUSH_ModuleDeclKind(x)
#define JSXC_PUSH_TypeOp(x)
#define JSXC_PUSH_MappedMod(x)
  switch (node->kind) {
#define NODE(K, T, C)               \
  case NodeKind::K: {               \
    [[maybe_unused]] auto* n = static_cast<const K*>(node);
#define FIELD(T, N, J) JSXC_PUSH_##T(n->N)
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
}

}  // namespace jsxc::shared
