// The JSX traversal that every renderer shares, and the contract a renderer fulfils for it.
//
// A renderer transform derives from `JsxTraversal<Renderer>` (CRTP: every call below is direct).
// The walk is the syntax tree's default mutable walk with three visiting points taken over:
//   statement lists  -> Renderer::process_statements (the renderer decides statement-level lowering)
//   expressions      -> visit_expression: JSX elements and fragments are lowered in expression form
//   class members    -> visit_class_element: property values go through lower_class_field_value
// A replacement made here is not walked again: the lowering handles whatever JSX the element held,
// calling `visit_expression` on the user expressions it keeps.
//
// With the parser's marks (`use_marks`), a node that holds no mark is not walked: the renderer's
// `skip_unmarked(node)` sees it instead (the default does nothing).
//
// The traversal owns the renderer's lowering services (shared/lowering.h): the arena, the source,
// the module name, the error slot, the helper flags, the used built-ins, the local counters and
// the imports they make.
//
// The first failure lands in the error slot; from then on nothing is lowered or walked, so a second
// failure can never be recorded. Every failure is recorded with the JSX element or fragment whose
// lowering failed, which places it unless the failing code named a narrower span.
#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "shared/failure.h"
#include "shared/lowering.h"
#include "shared/marks.h"
#include "syntax/ast/ast.h"
#include "syntax/ast/visitor.h"

namespace jsxc::shared {

// What the shared traversal needs of a renderer. `lower_class_field_value` has a default in the
// traversal (`visit_expression` on the value); the DOM and SSR renderers supply their own.
template <class T>
concept JsxTransform = requires(T& t, syntax::NodeList& list, syntax::JSXElement* element, syntax::JSXFragment* fragment,
                                syntax::Span span, syntax::Node* value) {
  t.process_statements(list);
  { t.lower_element(element) } -> std::same_as<Expected<syntax::Node*>>;
  { t.lower_fragment(fragment) } -> std::same_as<Expected<syntax::Node*>>;
  { t.lower_class_field_value(span, value) } -> std::same_as<syntax::Node*>;
};

template <class Renderer>
class JsxTraversal : public syntax::MutableVisitor<Renderer> {
  using Base = syntax::MutableVisitor<Renderer>;

 public:
  // The arguments of the renderer's LoweringServices: the renderer passes its tables of helpers
  // and locals.
  JsxTraversal(Arena& arena, std::string_view source, std::string_view module_name, HelperTable helpers, LocalTable locals,
               std::span<const std::string> built_ins)
      : arena_(arena), services_(arena, source, module_name, helpers, locals, built_ins) {}
  // The services (and the slot a nested renderer may share) stay where they were made.
  JsxTraversal(const JsxTraversal&) = delete;
  JsxTraversal& operator=(const JsxTraversal&) = delete;

  LoweringServices& services() { return services_; }
  const LoweringServices& services() const { return services_; }
  Arena& arena() { return arena_; }
  std::string_view source() const { return services_.source(); }

  const ErrorSlot& error_slot() const { return services_.error_slot(); }
  bool failed() const { return services_.error_slot().is_set(); }
  // `jsx` is the element or fragment being lowered: the failure's place when it has none. The
  // `reported()` mark is no failure of its own: the slot already holds the first.
  void record_failure(Failure failure, syntax::Span jsx) { services_.error_slot().set(std::move(failure.locate(jsx))); }

  // The component contract's built-ins (shared/component_callee.h).
  std::span<const std::string> built_ins() const { return services_.built_ins(); }
  void register_built_in(std::string_view name) { services_.register_built_in(name); }

  // A copy of `expression` with the JSX inside it lowered; null when that lowering failed (the
  // failure is then in the error slot). JSX left in the output would not be JavaScript, so even
  // the expressions kept as written (attribute values, spread arguments and children) go through it.
  Node* lowered_copy(const Node* expression) {
    Node* copy = syntax::clone_tree(arena_, expression);
    visit_expression(copy);
    return failed() ? nullptr : copy;
  }

  // The parser's marks of the tree about to be walked (they must outlive the walk).
  void use_marks(const syntax::ArenaVec<uint32_t>& marks) { marks_ = MarkIndex(marks); }

  void visit(syntax::Node*& slot) {
    if (!slot || is_walk_leaf(slot)) return;  // nothing below to lower or to record
    if (marks_.unmarked(slot)) {
      renderer().skip_unmarked(slot);
      return;
    }
    Base::visit(slot);
  }
  void skip_unmarked(syntax::Node*) {}
  // Whether `visit(slot)` would leave the node alone: nothing below it, or nothing marked.
  bool left_alone(const syntax::Node* node) { return !node || is_walk_leaf(node) || marks_.unmarked(node); }

  // Statement lists belong to the renderer.
  void visit_statement_list(syntax::NodeList& list) { renderer().process_statements(list); }

  void visit_expression(syntax::Node*& slot) {
    if (failed() || !slot) return;
    if (auto* fragment = slot->template as<syntax::JSXFragment>()) {
      store(slot, renderer().lower_fragment(fragment));
    } else if (auto* element = slot->template as<syntax::JSXElement>()) {
      store(slot, renderer().lower_element(element));
    } else {
      this->walk_children(slot);
    }
  }

  void visit_class_element(syntax::Node*& slot) {
    if (failed()) return;
    using namespace syntax;
    switch (slot->kind) {
      case NodeKind::StaticBlock:
        renderer().process_statements(slot->as<StaticBlock>()->body);
        break;
      case NodeKind::MethodDefinition: {
        auto* method = slot->as<MethodDefinition>();
        visit_decorators_and_key(method->decorators, method->computed, method->key);
        this->walk_children(method->value);  // parameters, then the body through process_statements
        break;
      }
      case NodeKind::AccessorProperty: {
        auto* accessor = slot->as<AccessorProperty>();
        visit_decorators_and_key(accessor->decorators, accessor->computed, accessor->key);
        this->visit(accessor->typeAnnotation);
        visit_expression(accessor->value);
        break;
      }
      case NodeKind::PropertyDefinition: {
        auto* property = slot->as<PropertyDefinition>();
        visit_decorators_and_key(property->decorators, property->computed, property->key);
        this->visit(property->typeAnnotation);
        if (property->value && !failed()) property->value = renderer().lower_class_field_value(property->span(), property->value);
        break;
      }
      default:  // index signatures and the abstract members: their parts are walked
        this->walk_children(slot);
        break;
    }
  }

  // The default for renderers without their own class-field rule.
  syntax::Node* lower_class_field_value(syntax::Span, syntax::Node* value) {
    visit_expression(value);
    return value;
  }

 protected:
  Renderer& renderer() { return static_cast<Renderer&>(*this); }

  // Puts a lowering's result into `slot`, or records its failure (at the JSX node still in the
  // slot) and leaves the slot as it was.
  void store(syntax::Node*& slot, Expected<syntax::Node*> lowered) {
    if (lowered)
      slot = *lowered;
    else
      record_failure(std::move(lowered.error()), slot->span());
  }

  // The call's arena (the services' own), for the many builders that take it.
  Arena& arena_;
  // 0 while no list is being processed; the program body's statements see 0.
  uint32_t statement_depth_ = 0;

 private:
  void visit_decorators_and_key(syntax::NodeList& decorators, bool computed, syntax::Node*& key) {
    for (uint32_t i = 0; i < decorators.size(); ++i) visit_expression(decorators[i]->template as<syntax::Decorator>()->expression);
    if (computed) visit_expression(key);
  }

  LoweringServices services_;
  MarkIndex marks_;
};

}  // namespace jsxc::shared
