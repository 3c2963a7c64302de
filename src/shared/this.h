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
#include "syntax/ast/copy_fields.h"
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

// Whether `this` can be below a node: false for a node of the source whose text does not spell it
// (nothing from elsewhere is moved under a node the lowering has not reached yet), so that the
// replacement below need not walk it. The last span found without one is kept: the children of a
// node asked about before are inside it and cost nothing.
class ThisSearch {
 public:
  explicit ThisSearch(std::string_view source) : source_(source) {}
  bool may_hold_this(const syntax::Node* node);

 private:
  std::string_view source_;
  Span this_free_{0, 0};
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
  // The walked children of a copied node through `copy`, its other children cloned.
  struct Children {
    ThisReplacingCopy& self;
    void field(Node*& slot) { slot = self.copy(slot); }
    void field_list(NodeList& list) { self.copy_list(list, [this](Node* item) { return self.copy(item); }); }
    void internal(Node*& slot) { slot = syntax::clone_tree(self.arena_, slot); }
    void internal_list(NodeList& list) {
      self.copy_list(list, [this](Node* item) { return syntax::clone_tree(self.arena_, item); });
    }
  };

  template <class Copy>
  void copy_list(NodeList& list, Copy copy_item) {
    NodeList out;
    out.reserve(arena_, list.size());
    for (Node* item : list) out.push_back(arena_, copy_item(item));
    list = out;
  }

  Node* copy_fields(const Node* node) {
    Children children{*this};
    return syntax::copy_node_fields(arena_, node, children);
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
