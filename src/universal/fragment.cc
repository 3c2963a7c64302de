// Fragments of the universal renderer: plain values, never nodes of their own.
//   <></>             -> null
//   <>hi</>           -> "hi"
//   <><view/>{x}</>   -> [(() => { var _el$ = _$createElement("view"); return _el$; })(), x]
//   <>{n()}{a.b}</>   -> [n, () => a.b]
#include "shared/this.h"
#include "shared/jsx_forms.h"
#include "shared/utils.h"
#include "universal/transform.h"

namespace jsxc::universal {

using namespace syntax;

// The items of a fragment or of a component's children, in source order. `non_text` tells whether
// some item came from something other than JSX text (a component's `children` then needs a getter).
Expected<NodeList> AstUniversalTransform::jsx_child_items(const NodeList& children, bool& non_text, bool capture) {
  NodeList items;
  shared::JsxTextScratch text_scratch;  // for text that trimming or references change
  for (Node* child : children) {
    switch (child->kind) {
      case NodeKind::JSXText: {
        shared::TreeText text = shared::jsx_text_value(arena_, *child->as<JSXText>(), text_scratch);
        if (!text.empty()) items.push_back(arena_, shared::make_string_literal(arena_, child->span(), text));
        continue;
      }
      case NodeKind::JSXExpressionContainer: {
        const Node* expression = child->as<JSXExpressionContainer>()->expression;
        if (expression->is<JSXEmptyExpression>()) continue;
        Node* value = lowered_copy(expression);
        if (!value) return Failure::reported();
        // A fragment's value is inserted where it is used: what reads state is inserted as a
        // function (a component's children are read through their getter already).
        items.push_back(arena_, capture ? value : reactive_child_value(child->span(), value));
        break;
      }
      case NodeKind::JSXSpreadChild: {
        Node* value = lowered_copy(child->as<JSXSpreadChild>()->expression);
        if (!value) return Failure::reported();
        items.push_back(arena_, value);
        break;
      }
      case NodeKind::JSXElement: {
        auto* element = child->as<JSXElement>();
        auto lowered = lower_element_with_setup(element);
        if (!lowered) return lowered.error().locate(element->span());
        items.push_back(arena_, setup_iife(element->span(), *lowered));
        break;
      }
      case NodeKind::JSXFragment: {
        auto lowered = lower_fragment(child->as<JSXFragment>());
        if (!lowered) return lowered.error();
        items.push_back(arena_, *lowered);
        break;
      }
      default:
        continue;
    }
    non_text = true;
    if (capture && this_search_.may_hold_this(items[items.size() - 1])) shared::replace_this(*this, items[items.size() - 1]);
  }
  return items;
}

Node* AstUniversalTransform::array_of(Span span, const NodeList& items) {
  auto* array = shared::make_generated<ArrayExpression>(arena_, span);
  array->elements = items;
  return array;
}

Expected<Node*> AstUniversalTransform::lower_fragment(JSXFragment* fragment) {
  shared::normalize_jsx_fragment(arena_, fragment);
  bool non_text = false;
  auto items = jsx_child_items(fragment->children, non_text, false);
  if (!items) return items.error();
  if (items->size() == 1) return (*items)[0];
  if (items->empty()) {
    auto* null = shared::make_generated<NullLiteral>(arena_, fragment->span());
    return static_cast<Node*>(null);
  }
  return array_of(fragment->span(), *items);
}

}  // namespace jsxc::universal
