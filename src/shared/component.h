// Component elements in "dom" mode: `<Comp a={x()} b="t">c</Comp>` becomes
//   _$createComponent(Comp, { get a() { return x(); }, b: "t", children: "c" })
// plus the setup statements that must run before the call (from a `ref` whose value is a call).
//
// Also the preparation of every expression handed to a component (a prop value, a child, a
// fragment item): `this` becomes the captured `this`, JSX inside is lowered, conditionals get their
// memoised tests. `ThisReplacer` is generic over what supplies the captured `this`, so that every
// renderer that moves user code into getters can use it.
#pragma once

#include <concepts>
#include <string_view>

#include "shared/ast.h"
#include "shared/failure.h"
#include "syntax/ast/visitor.h"

namespace jsxc::dom {
class AstDomTransform;
struct ElementLowering;
}  // namespace jsxc::dom

namespace jsxc::shared {

// Anything that hands out the identifier of the captured `this` for a span.
template <class C>
concept ThisCaptureContext = requires(C& c, Span span) {
  { c.capture_this(span) } -> std::convertible_to<Node*>;
};

// Replaces every `this` below the visited slot that means the enclosing code's `this` (in arrow
// functions and JSX too): once moved into a getter, it would no longer mean the enclosing
// method's. A nested function or class body has a `this` of its own and is left as written; a
// class's heritage is evaluated outside its body and is replaced.
template <ThisCaptureContext C>
class ThisReplacer : public syntax::MutableVisitor<ThisReplacer<C>> {
 public:
  explicit ThisReplacer(C& context) : context_(context) {}

  void visit_expression(Node*& slot) {
    using namespace syntax;
    if (slot->is<ThisExpression>())
      slot = context_.capture_this(slot->span());
    else if (auto* klass = slot->as<ClassExpression>())
      this->visit(klass->superClass);
    else if (!slot->is<FunctionExpression>())
      this->walk_children(slot);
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

// A copy of `expression` (never a JSXEmptyExpression) prepared for a component: `this` replaced,
// JSX lowered (a failure lands in the transform's error slot), conditionals rewritten.
Node* transform_component_expression(dom::AstDomTransform& t, const Node* expression);

// The `_$createComponent(...)` call of a component element and its setup statements.
Expected<dom::ElementLowering> lower_component_with_setup(dom::AstDomTransform& t, syntax::JSXElement* element);

// A container's value is read once, as a plain property, when the marker is written inside its
// braces: `value={/* @static */ count()}`. An empty marker is found in every text.
bool holds_static_marker(std::string_view source, const syntax::JSXExpressionContainer* container, std::string_view marker);


}  // namespace jsxc::shared
