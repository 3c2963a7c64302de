#include "shared/awaits.h"

#include <vector>

#include "shared/ast.h"
#include "shared/evaluated_nodes.h"
#include "shared/utils.h"
#include "syntax/ast/visitor.h"

namespace jsxc::shared {

using namespace syntax;

namespace {

// An `await` that runs where `expression` stands (not in a nested function).
bool awaits(const Node* expression) {
  EvaluatedNodes walk(expression);
  while (const Node* e = walk.next()) {
    if (e->is<AwaitExpression>()) return true;
    walk.push_children(e);
  }
  return false;
}

class AwaitHoister : public MutableVisitor<AwaitHoister> {
 public:
  explicit AwaitHoister(Arena& arena) : arena_(arena) {}

  // JSX inside JSX that was looked at already is not looked at again (that would make nesting
  // quadratic): only nested functions, whose bodies the check skipped, and the values taken out
  // of the JSX can hold JSX that awaits.
  void visit_expression(Node*& slot) {
    if (checked_ == 0 && (slot->is<JSXElement>() || slot->is<JSXFragment>())) {
      Node* jsx = slot;
      if (awaits(slot)) {
        NodeList declarations = hoist(slot);
        for (Node* declaration : declarations) visit_expression(declaration->as<VariableDeclaration>()->declarations[0]->as<VariableDeclarator>()->init);
      }
      ++checked_;
      walk_children(jsx);
      --checked_;
      return;
    }
    if (slot->is<ArrowFunctionExpression>() || slot->is<FunctionExpression>() || slot->is<ClassExpression>()) {
      const uint32_t outer = checked_;
      checked_ = 0;
      walk_children(slot);
      checked_ = outer;
      return;
    }
    walk_children(slot);
  }

 private:
  // One place of the JSX tree to visit: an element or fragment to open, or a value's slot.
  struct Item {
    Node* jsx;
    Node** value;
  };

  // The values of `jsx` in source order: attribute values, spread arguments, children.
  void collect_awaiting_values(Node* root, NodeList& declarations) {
    std::vector<Item> pending{{root, nullptr}};
    std::vector<Item> parts;
    while (!pending.empty()) {
      Item item = pending.back();
      pending.pop_back();
      if (item.value) {
        take(*item.value, declarations);
        continue;
      }
      parts.clear();
      NodeList* children = nullptr;
      if (auto* element = item.jsx->as<JSXElement>()) {
        for (Node* attribute : element->openingElement->as<JSXOpeningElement>()->attributes) {
          if (auto* spread = attribute->as<JSXSpreadAttribute>()) {
            parts.push_back({nullptr, &spread->argument});
          } else if (Node* value = attribute->as<JSXAttribute>()->value) {
            if (auto* container = value->as<JSXExpressionContainer>())
              parts.push_back({nullptr, &container->expression});
            else if (value->is<JSXElement>() || value->is<JSXFragment>())
              parts.push_back({value, nullptr});
          }
        }
        children = &element->children;
      } else {
        children = &item.jsx->as<JSXFragment>()->children;
      }
      for (Node* child : *children) {
        if (auto* container = child->as<JSXExpressionContainer>())
          parts.push_back({nullptr, &container->expression});
        else if (auto* spread = child->as<JSXSpreadChild>())
          parts.push_back({nullptr, &spread->expression});
        else if (child->is<JSXElement>() || child->is<JSXFragment>())
          parts.push_back({child, nullptr});
      }
      for (size_t i = parts.size(); i-- > 0;) pending.push_back(parts[i]);
    }
  }

  // `const _await$N = <value>;`, and the value's place reads the constant.
  void take(Node*& value, NodeList& declarations) {
    if (value->is<JSXEmptyExpression>() || !awaits(value)) return;
    std::string_view name = arena_.copy(indexed_local("_await", ++counter_));
    Span span = value->span();
    declarations.push_back(arena_, variable_statement(arena_, span, VarKind::Const, name, value));
    value = make_identifier(arena_, span, name);
  }

  // The declarations made, the JSX returned from the arrow that replaces it in `slot`.
  NodeList hoist(Node*& slot) {
    Span span = slot->span();
    NodeList body;
    collect_awaiting_values(slot, body);
    NodeList declarations = body;
    body.push_back(arena_, make_return_statement(arena_, span, slot));
    ArrowFunctionExpression* arrow = arrow_iife(arena_, span, body);
    arrow->async = true;
    auto* call = make_generated<CallExpression>(arena_, span);
    call->callee = arrow;
    auto* awaited = make_generated<AwaitExpression>(arena_, span);
    awaited->argument = call;
    auto* parenthesized = make_generated<ParenthesizedExpression>(arena_, span);
    parenthesized->expression = awaited;
    slot = parenthesized;
    return declarations;
  }

  Arena& arena_;
  uint32_t counter_ = 0;
  uint32_t checked_ = 0;  // > 0 inside JSX already looked at, outside any nested function
};

}  // namespace

void hoist_jsx_awaits(Arena& arena, Program& program) {
  AwaitHoister hoister(arena);
  hoister.visit_list(program.body);
}

}  // namespace jsxc::shared
