// `this` capture: lowering moves some user expressions into functions of their own (a getter on a
// props object), where `this` would mean something else. Each such `this` becomes a generated
// local ("_self$", "_self$2", ...) and a `const _self$ = this;` declaration is emitted before the
// statement that needed it (statement processing decides where).
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string_view>

#include "shared/ast.h"
#include "syntax/ast/visitor.h"

namespace jsxc::shared {

class ThisCapture {
 public:
  // The identifier that replaces one `this`. Uses of one statement share one name.
  syntax::Identifier* capture_this_expression(Arena& arena, Span span);
  // `const <name> = this;` when a name is pending (it is then no longer pending), otherwise null.
  syntax::VariableDeclaration* take_this_capture_statement(Arena& arena, Span span);
  // Ends the capture context: the next capture creates a new name.
  void clear_this_capture_context() { current_.reset(); }

  bool pending() const { return pending_.has_value(); }

  // Names are numbered by `owner`'s counter from now on: two captures that declare into the same
  // lists (a renderer and the one it embeds) never make the same name. `owner` must outlive the
  // captures made afterwards.
  void share_counter(ThisCapture& owner) { counter_owner_ = &owner; }

  // The capture of an enclosing statement, set aside while a nested statement list is processed
  // and given back afterwards, so that the nested list declares only what its own statements
  // captured: in `f(<C a={this.a}/>, function () { g(); })` the `const _self$ = this;` belongs
  // before the call, not inside the function, whose `this` is another.
  struct SetAside {
    std::optional<TreeText> pending;
    std::optional<TreeText> current;
  };
  SetAside set_aside() {
    SetAside outer{pending_, current_};
    pending_.reset();
    current_.reset();
    return outer;
  }
  void restore(const SetAside& outer) {
    pending_ = outer.pending;
    current_ = outer.current;
  }

 private:
  uint32_t counter_ = 0;
  ThisCapture* counter_owner_ = nullptr;
  std::optional<TreeText> pending_;
  std::optional<TreeText> current_;
};

// Anything that hands out the identifier of the captured `this` for a span.
template <class C>
concept ThisCaptureContext = requires(C& c, Span span) {
  { c.capture_this(span) } -> std::convertible_to<Node*>;
};

// Replaces every `this` below the visited slot that means the enclosing code's `this` (in arrow
// functions and JSX too): once moved into a getter, it would no longer mean the enclosing
// method's. A nested function or class body has a `this` of its own and is left as written; a
// class's heritage is evaluated outside its body and is replaced.
//
// The JSX elements and fragments it passes are flagged (syntax::kFlagThisReplaced): nothing below
// them is left to replace, so a later replacement over one of them (a child of a component is
// replaced again when its own children are lowered, a clone keeps the flag) stops there instead of
// walking the subtree once per enclosing component.
template <ThisCaptureContext C>
class ThisReplacer : public syntax::MutableVisitor<ThisReplacer<C>> {
 public:
  explicit ThisReplacer(C& context) : context_(context) {}

  void visit_expression(Node*& slot) {
    using namespace syntax;
    switch (slot->kind) {
      case NodeKind::ThisExpression:
        slot = context_.capture_this(slot->span());
        break;
      case NodeKind::ClassExpression:
        this->visit(slot->as<ClassExpression>()->superClass);
        break;
      case NodeKind::FunctionExpression:
        break;
      case NodeKind::JSXElement:
      case NodeKind::JSXFragment:
        if (slot->flags & kFlagThisReplaced) break;
        this->walk_children(slot);
        slot->flags |= kFlagThisReplaced;
        break;
      default:
        this->walk_children(slot);
        break;
    }
  }
  void visit_other(Node*& slot) {
    using namespace syntax;
    if (auto* klass = slot->as<ClassDeclaration>())
      this->visit(klass->superClass);
    else if (!slot->is<FunctionDeclaration>())
      this->walk_children(slot);
  }

 private:
  C& context_;
};

// `this` replaced in `expression` (a tree the caller owns) as `ThisReplacer` does, in place.
template <ThisCaptureContext C>
void replace_this(C& context, Node*& expression) {
  ThisReplacer<C> replacer(context);
  replacer.visit(expression);
}

// A copy of `expression` in the arena with `this` replaced as `replace_this` would replace it in
// the copy, in one walk: the parts it would leave alone (nested functions, class bodies, JSX it
// replaced before, fields no walk visits) are plain copies.
template <ThisCaptureContext C>
class ThisReplacingCopy {
 public:
  ThisReplacingCopy(Arena& arena, C& context) : arena_(arena), context_(context) {}

  Node* copy(const Node* node) {
    using namespace syntax;
    if (!node) return nullptr;
    switch (node->kind) {
      case NodeKind::ThisExpression:
        return context_.capture_this(node->span());
      case NodeKind::FunctionExpression:
      case NodeKind::FunctionDeclaration:
        return clone_tree(arena_, node);
      case NodeKind::ClassExpression: {
        auto* klass = clone_tree(arena_, node)->as<ClassExpression>();
        klass->superClass = copy(node->as<ClassExpression>()->superClass);
        return klass;
      }
      case NodeKind::ClassDeclaration: {
        auto* klass = clone_tree(arena_, node)->as<ClassDeclaration>();
        klass->superClass = copy(node->as<ClassDeclaration>()->superClass);
        return klass;
      }
      case NodeKind::JSXElement:
      case NodeKind::JSXFragment: {
        if (node->flags & kFlagThisReplaced) return clone_tree(arena_, node);
        Node* jsx = copy_fields(node);
        jsx->flags |= kFlagThisReplaced;
        return jsx;
      }
      default:
        return copy_fields(node);
    }
  }

 private:
  void copy_list(NodeList& list) {
    NodeList out;
    out.reserve(arena_, list.size());
    for (Node* item : list) out.push_back(arena_, copy(item));
    list = out;
  }
  void clone_list(NodeList& list) {
    NodeList out;
    out.reserve(arena_, list.size());
    for (Node* item : list) out.push_back(arena_, syntax::clone_tree(arena_, item));
    list = out;
  }

  // The node copied, its walked children through `copy`, its other children cloned.
  Node* copy_fields(const Node* node) {
    using namespace syntax;
    switch (node->kind) {
#define JSXC_COPY_Node(x) x = copy(x);
#define JSXC_COPY_Opt(x) x = copy(x);
#define JSXC_COPY_List(x) copy_list(x);
#define JSXC_COPY_Stmts(x) copy_list(x);
#define JSXC_COPY_Members(x) copy_list(x);
#define JSXC_CLONE_Node(x) x = clone_tree(arena_, x);
#define JSXC_CLONE_Opt(x) x = clone_tree(arena_, x);
#define JSXC_CLONE_List(x) clone_list(x);
#define JSXC_CLONE_Stmts(x) clone_list(x);
#define JSXC_CLONE_Members(x) clone_list(x);
#define JSXC_KEEP(x)
#define JSXC_COPY_Str JSXC_KEEP
#define JSXC_COPY_OptStr JSXC_KEEP
#define JSXC_COPY_Bool JSXC_KEEP
#define JSXC_COPY_Num JSXC_KEEP
#define JSXC_COPY_Null JSXC_KEEP
#define JSXC_COPY_Regex JSXC_KEEP
#define JSXC_COPY_TplValue JSXC_KEEP
#define JSXC_COPY_Op JSXC_KEEP
#define JSXC_COPY_VarKind JSXC_KEEP
#define JSXC_COPY_PropKind JSXC_KEEP
#define JSXC_COPY_MethodKind JSXC_KEEP
#define JSXC_COPY_Access JSXC_KEEP
#define JSXC_COPY_ValueKind JSXC_KEEP
#define JSXC_COPY_SourceKind JSXC_KEEP
#define JSXC_COPY_ModuleDeclKind JSXC_KEEP
#define JSXC_COPY_TypeOp JSXC_KEEP
#define JSXC_COPY_MappedMod JSXC_KEEP
#define JSXC_CLONE_Str JSXC_KEEP
#define JSXC_CLONE_OptStr JSXC_KEEP
#define JSXC_CLONE_Bool JSXC_KEEP
#define JSXC_CLONE_Num JSXC_KEEP
#define JSXC_CLONE_Null JSXC_KEEP
#define JSXC_CLONE_Regex JSXC_KEEP
#define JSXC_CLONE_TplValue JSXC_KEEP
#define JSXC_CLONE_Op JSXC_KEEP
#define JSXC_CLONE_VarKind JSXC_KEEP
#define JSXC_CLONE_PropKind JSXC_KEEP
#define JSXC_CLONE_MethodKind JSXC_KEEP
#define JSXC_CLONE_Access JSXC_KEEP
#define JSXC_CLONE_ValueKind JSXC_KEEP
#define JSXC_CLONE_SourceKind JSXC_KEEP
#define JSXC_CLONE_ModuleDeclKind JSXC_KEEP
#define JSXC_CLONE_TypeOp JSXC_KEEP
#define JSXC_CLONE_MappedMod JSXC_KEEP
#define NODE(K, T, C)                                    \
  case NodeKind::K: {                                    \
    auto* n = arena_.make<K>(*static_cast<const K*>(node));
#define FIELD(T, N, J) JSXC_COPY_##T(n->N)
#define INTERNAL(T, N) JSXC_CLONE_##T(n->N)
#define END(K) \
  return n;    \
  }
#include "syntax/ast/nodes.def"
#undef NODE
#undef FIELD
#undef INTERNAL
#undef END
#undef JSXC_KEEP
#undef JSXC_COPY_Node
#undef JSXC_COPY_Opt
#undef JSXC_COPY_List
#undef JSXC_COPY_Stmts
#undef JSXC_COPY_Members
#undef JSXC_CLONE_Node
#undef JSXC_CLONE_Opt
#undef JSXC_CLONE_List
#undef JSXC_CLONE_Stmts
#undef JSXC_CLONE_Members
#undef JSXC_COPY_Str
#undef JSXC_COPY_OptStr
#undef JSXC_COPY_Bool
#undef JSXC_COPY_Num
#undef JSXC_COPY_Null
#undef JSXC_COPY_Regex
#undef JSXC_COPY_TplValue
#undef JSXC_COPY_Op
#undef JSXC_COPY_VarKind
#undef JSXC_COPY_PropKind
#undef JSXC_COPY_MethodKind
#undef JSXC_COPY_Access
#undef JSXC_COPY_ValueKind
#undef JSXC_COPY_SourceKind
#undef JSXC_COPY_ModuleDeclKind
#undef JSXC_COPY_TypeOp
#undef JSXC_COPY_MappedMod
#undef JSXC_CLONE_Str
#undef JSXC_CLONE_OptStr
#undef JSXC_CLONE_Bool
#undef JSXC_CLONE_Num
#undef JSXC_CLONE_Null
#undef JSXC_CLONE_Regex
#undef JSXC_CLONE_TplValue
#undef JSXC_CLONE_Op
#undef JSXC_CLONE_VarKind
#undef JSXC_CLONE_PropKind
#undef JSXC_CLONE_MethodKind
#undef JSXC_CLONE_Access
#undef JSXC_CLONE_ValueKind
#undef JSXC_CLONE_SourceKind
#undef JSXC_CLONE_ModuleDeclKind
#undef JSXC_CLONE_TypeOp
#undef JSXC_CLONE_MappedMod
    }
    return nullptr;
  }

  Arena& arena_;
  C& context_;
};

template <ThisCaptureContext C>
Node* copy_replacing_this(Arena& arena, C& context, const Node* expression) {
  ThisReplacingCopy<C> copier(arena, context);
  return copier.copy(expression);
}

}  // namespace jsxc::shared
