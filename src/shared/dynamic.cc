#include "shared/dynamic.h"

#include <vector>

namespace jsxc::shared {

using namespace syntax;

namespace {

// The nodes still to look at: a few dozen on the stack of the call, the rest on the heap.
class PendingNodes {
 public:
  void push(const Node* node) {
    if (!node) return;
    if (size_ < kInline)
      inline_[size_++] = node;
    else
      overflow_.push_back(node);
  }
  void push(const NodeList& list) {
    for (const Node* node : list) push(node);
  }
  const Node* pop() {
    if (!overflow_.empty()) {
      const Node* node = overflow_.back();
      overflow_.pop_back();
      return node;
    }
    return size_ ? inline_[--size_] : nullptr;
  }

 private:
  static constexpr uint32_t kInline = 48;
  const Node* inline_[kInline];
  uint32_t size_ = 0;
  std::vector<const Node*> overflow_;
};

// Types are erased: nothing in them is evaluated.
bool is_type(const Node* node) {
  switch (category(node->kind)) {
    case Category::TSType:
    case Category::TSTypeElement:
      return true;
    default:
      return node->is<TSTypeAnnotation>() || node->is<TSTypeParameterDeclaration>() || node->is<TSTypeParameterInstantiation>();
  }
}

// Every child node of `node`, in no particular order.
void push_children(PendingNodes& pending, const Node* node) {
#define JSXC_PUSH_Node(x) pending.push(x);
#define JSXC_PUSH_Opt(x) pending.push(x);
#define JSXC_PUSH_List(x) pending.push(x);
#define JSXC_PUSH_Stmts(x) pending.push(x);
#define JSXC_PUSH_Members(x) pending.push(x);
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

}  // namespace

bool is_dynamic_expression(const Node* expression) {
  PendingNodes pending;
  pending.push(expression);
  while (const Node* e = pending.pop()) {
    switch (e->kind) {
      case NodeKind::CallExpression:
      case NodeKind::NewExpression:
      case NodeKind::TaggedTemplateExpression:
      case NodeKind::ChainExpression:
      case NodeKind::ImportExpression:
      case NodeKind::JSXElement:
        return true;
      case NodeKind::MemberExpression: {
        auto* member = e->as<MemberExpression>();
        if (!member->property->is<PrivateIdentifier>()) return true;
        pending.push(member->object);
        break;
      }
      case NodeKind::FunctionExpression:
      case NodeKind::ArrowFunctionExpression:
      case NodeKind::TSEmptyBodyFunctionExpression:
      case NodeKind::MetaProperty:
      case NodeKind::Identifier:
      case NodeKind::PrivateIdentifier:
      case NodeKind::ThisExpression:
      case NodeKind::TemplateElement:
      case NodeKind::JSXText:
      case NodeKind::JSXEmptyExpression:
        break;
      case NodeKind::ClassExpression:  // only the heritage is evaluated where the class stands
        pending.push(e->as<ClassExpression>()->superClass);
        break;
      case NodeKind::Property: {  // a key is read only when computed; a method's value is a function
        auto* property = e->as<Property>();
        if (property->computed) pending.push(property->key);
        pending.push(property->value);
        break;
      }
      default:
        if (!is_type(e)) push_children(pending, e);
        break;
    }
  }
  return false;
}

}  // namespace jsxc::shared
