#include "shared/awaits.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "shared/ast.h"
#include "shared/evaluated_nodes.h"
#include "shared/marks.h"
#include "shared/utils.h"
#include "syntax/ast/visitor.h"

namespace jsxc::shared {

using namespace syntax;

namespace {

// What runs where `expression` stands (not in a nested function): an `await`, a `yield`.
enum Suspends : uint8_t { kNothing = 0, kAwait = 1, kYield = 2 };

uint8_t suspends(const Node* expression) {
  uint8_t found = kNothing;
  EvaluatedNodes walk(expression);
  while (const Node* e = walk.next()) {
    if (e->is<AwaitExpression>()) found |= kAwait;
    if (e->is<YieldExpression>()) found |= kYield;
    if (found == (kAwait | kYield)) break;
    walk.push_children(e);
  }
  return found;
}

class AwaitHoister : public MutableVisitor<AwaitHoister> {
 public:
  AwaitHoister(Arena& arena, MarkIndex marks, MarkIndex suspensions) : arena_(arena), marks_(marks), suspensions_(suspensions) {}

  // Only subtrees with JSX (the marks) and an `await` or a `yield` expression (the suspensions) are entered.
  void visit(Node*& slot) {
    if (slot && !is_walk_leaf(slot) && !marks_.unmarked(slot) && !suspensions_.unmarked(slot)) MutableVisitor::visit(slot);
  }

  // JSX inside JSX that was looked at already is not looked at again (that would make nesting
  // quadratic): only nested functions, whose bodies the check skipped, and the values taken out
  // of the JSX can hold JSX that awaits.
  void visit_expression(Node*& slot) {
    if (checked_ == 0 && (slot->is<JSXElement>() || slot->is<JSXFragment>())) {
      Node* jsx = slot;
      const uint8_t found = suspends(slot);
      // `yield` needs the generator itself: no function can be put around it.
      std::vector<Taken> taken;
      if ((found & kYield) && !generators_.empty())
        taken = hoist_into_sequence(slot);
      else if (found & kAwait)
        taken = hoist_into_async_arrow(slot);
      for (Taken& value : taken) visit_expression(*value.slot);
      ++checked_;
      walk_children(jsx);
      --checked_;
      return;
    }
    if (auto* function = slot->as<FunctionExpression>()) {
      in_function(function->generator, function->body, [&] { walk_children(slot); });
      return;
    }
    if (slot->is<ArrowFunctionExpression>() || slot->is<ClassExpression>()) {
      in_function(false, nullptr, [&] { walk_children(slot); });
      return;
    }
    walk_children(slot);
  }

  void visit_other(Node*& slot) {
    if (auto* function = slot->as<FunctionDeclaration>()) {
      in_function(function->generator, function->body, [&] { walk_children(slot); });
      return;
    }
    walk_children(slot);
  }

 private:
  // A value taken out of the JSX: the local that now holds it, its expression, and the slot the
  // expression ends up in.
  struct Taken {
    TreeText name;
    Node* value;
    Node** slot = nullptr;
  };

  // A generator whose JSX yields: the locals its body declares for the values taken out.
  struct Generator {
    Node* body;
    NodeList locals;
  };

  // Runs `walk` for the body of a function (a generator when `generator`, with `body`), where
  // JSX is looked at afresh; the locals it took are declared at the top of a generator's body.
  template <class Walk>
  void in_function(bool generator, Node* body, Walk walk) {
    const uint32_t outer = checked_;
    checked_ = 0;
    auto* block = body ? body->as<BlockStatement>() : nullptr;
    if (generator && block) generators_.push_back({body, {}});
    walk();
    if (generator && block) {
      declare_locals(block, generators_.back().locals);
      generators_.pop_back();
    }
    checked_ = outer;
  }

  // `var _yield$, _yield$2;` after the body's directives.
  void declare_locals(BlockStatement* block, const NodeList& locals) {
    if (locals.empty()) return;
    Span span = block->span();
    auto* declaration = make_generated<VariableDeclaration>(arena_, span);
    declaration->var_kind = VarKind::Var;
    for (Node* local : locals) {
      auto* declarator = make_generated<VariableDeclarator>(arena_, local->span());
      declarator->id = local;
      declaration->declarations.push_back(arena_, declarator);
    }
    uint32_t at = 0;
    while (at < block->body.size()) {
      auto* statement = block->body[at]->as<ExpressionStatement>();
      if (!statement || statement->directive.empty()) break;
      ++at;
    }
    block->body.insert(arena_, at, declaration);
  }

  // One place of the JSX tree to visit: an element or fragment to open, or a value's slot.
  struct Item {
    Node* jsx;
    Node** value;
  };

  // The values of `jsx` in source order that await or yield (attribute values, spread arguments,
  // children): each slot now reads a new local.
  void collect_suspending_values(Node* root, std::vector<Taken>& taken) {
    std::vector<Item> pending{{root, nullptr}};
    std::vector<Item> parts;
    while (!pending.empty()) {
      Item item = pending.back();
      pending.pop_back();
      if (item.value) {
        take(*item.value, taken);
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

  // The value moves to a slot of its own; its place reads the local `_await$N` or `_yield$N`.
  void take(Node*& value, std::vector<Taken>& taken) {
    if (value->is<JSXEmptyExpression>()) return;
    const uint8_t found = suspends(value);
    if (found == kNothing) return;
    TreeText name(arena_, indexed_local(found & kYield ? "_yield" : "_await", ++counter_));
    Span span = value->span();
    taken.push_back({name, value});
    value = make_identifier(arena_, span, name);
  }

  // `await (async () => { const _await$ = <value>; ...; return <the JSX>; })()` in `slot`.
  std::vector<Taken> hoist_into_async_arrow(Node*& slot) {
    Span span = slot->span();
    std::vector<Taken> taken;
    collect_suspending_values(slot, taken);
    NodeList body;
    for (Taken& value : taken) {
      auto* declaration = variable_statement(arena_, value.value->span(), VarKind::Const, value.name, value.value);
      value.slot = &declaration->declarations[0]->as<VariableDeclarator>()->init;
      body.push_back(arena_, declaration);
    }
    body.push_back(arena_, make_return_statement(arena_, span, slot));
    ArrowFunctionExpression* arrow = arrow_iife(arena_, span, body);
    arrow->async = true;
    auto* call = make_generated<CallExpression>(arena_, span);
    call->callee = arrow;
    auto* awaited = make_generated<AwaitExpression>(arena_, span);
    awaited->argument = call;
    slot = make_parenthesized(arena_, span, awaited);
    return taken;
  }

  // `(_yield$ = <value>, ..., <the JSX>)` in `slot`, the locals declared by the generator: the
  // values are read where the JSX stands, in the generator's own body.
  std::vector<Taken> hoist_into_sequence(Node*& slot) {
    Span span = slot->span();
    std::vector<Taken> taken;
    collect_suspending_values(slot, taken);
    auto* sequence = make_generated<SequenceExpression>(arena_, span);
    for (Taken& value : taken) {
      Span at = value.value->span();
      auto* assignment = make_generated<AssignmentExpression>(arena_, at);
      assignment->left = make_identifier(arena_, at, value.name);
      assignment->operator_ = Op::Assign;
      assignment->right = value.value;
      value.slot = &assignment->right;
      sequence->expressions.push_back(arena_, assignment);
      generators_.back().locals.push_back(arena_, make_identifier(arena_, at, value.name));
    }
    sequence->expressions.push_back(arena_, slot);
    slot = make_parenthesized(arena_, span, sequence);
    return taken;
  }

  Arena& arena_;
  MarkIndex marks_;
  MarkIndex suspensions_;
  uint32_t counter_ = 0;
  uint32_t checked_ = 0;  // > 0 inside JSX already looked at, outside any nested function
  std::vector<Generator> generators_;  // the generators around the place being visited, innermost last
};

}  // namespace

void hoist_jsx_awaits(Arena& arena, Program& program, const ArenaVec<uint32_t>& suspensions, const ArenaVec<uint32_t>* marks) {
  if (suspensions.empty()) return;
  AwaitHoister hoister(arena, marks ? MarkIndex(*marks) : MarkIndex(), MarkIndex(suspensions));
  hoister.visit_list(program.body);
}

}  // namespace jsxc::shared
