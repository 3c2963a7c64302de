// The value of a class property, lowered with a `this` capture of its own. A capture made while
// lowering it is declared inside the value, where `this` is the instance: never before the class
// statement, where `this` is something else.
//
//   render = () => <C a={this.a}/>    ->  render = () => { const _self$ = this; return <call>; }
//   el = <C a={this.a}/>              ->  el = (() => { const _self$ = this; return <call>; })()
#pragma once

#include "shared/ast.h"
#include "shared/this.h"
#include "syntax/ast/ast.h"

namespace jsxc::shared {

// `t` is the renderer's traversal (its `visit_expression` lowers the JSX); `capture` its capture.
template <class Transform>
syntax::Node* lower_class_field_value_with_capture(Transform& t, ThisCapture& capture, Arena& arena, Span span, syntax::Node* value) {
  using namespace syntax;
  const ThisCapture::SetAside outer = capture.set_aside();
  auto take = [&]() -> Node* {
    Node* declaration = capture.take_this_capture_statement(arena, span);
    if (declaration) capture.clear_this_capture_context();
    return declaration;
  };
  if (auto* arrow = value->as<ArrowFunctionExpression>(); arrow && arrow->expression) {
    t.visit_expression(arrow->body);
    NodeList body;
    if (Node* declaration = take()) body.push_back(arena, declaration);
    body.push_back(arena, make_return_statement(arena, arrow->body->span(), arrow->body));
    arrow->body = make_block(arena, arrow->body->span(), body);
    arrow->expression = false;
  } else {
    t.visit_expression(value);  // may replace `value` (an element becomes its call)
    if (Node* declaration = take()) {
      NodeList body = make_list(arena, {declaration, make_return_statement(arena, value->span(), value)});
      auto* call = make_generated<CallExpression>(arena, value->span());
      call->callee = arrow_iife(arena, value->span(), body);
      value = call;
    }
  }
  capture.restore(outer);
  return value;
}

}  // namespace jsxc::shared
