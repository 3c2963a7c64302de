// The attributes of one native element: written into the markup when static, lowered to statements
// otherwise, in attribute order. An element with a spread anywhere among its attributes is handed
// to the spread lowering as a whole (dom/spread.h).
//
// A dynamic value is made reactive by the effect form: a compute arrow that reads the value and an
// apply arrow that receives it as `_v$` (and, for the class and style helpers, the previous value as
// `_$p`). `title={t()}` becomes
//   _$effect(() => { return t(); }, (_v$) => { _$setAttribute(_el$, "title", _v$); });
// and, with `effectWrapper` off, the apply statement run once: `_$setAttribute(_el$, "title", t());`.
// Every node built here lives in the call's arena.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "dom/transform.h"

namespace jsxc::dom {

struct ElementParts {
  TreeText tag;
  TreeText local;  // the element's variable, for the statements that reach it
  bool has_children = false;
};

// `children`, `textContent`, `innerHTML` and `innerText`: set as properties, never written as markup.
bool is_child_property_name(std::string_view name);

// Element state that no markup attribute of that name sets: a <select>'s `value` (it picks one of
// the options, so it is set once the element's children are there) and the default-state
// properties (`defaultValue`, `defaultChecked`, ...). They are set as properties, never written as
// markup.
bool is_state_property(std::string_view tag, const syntax::Node* attribute);

// `after_children` receives what must wait for the element's children (a select's value).
Status lower_template_attributes(AstDomTransform& t, const NodeList& attributes, const ElementParts& element, std::string& markup,
                                 NodeList& statements, NodeList& after_children);

// ---- The effect form -----------------------------------------------------------------------------
using shared::arrow_with_return;
using shared::arrow_with_statements;
using shared::kEffectPrevious;
using shared::kEffectValue;
// The identifier `_v$`, for the apply statement of an effect.
Node* effect_value(Arena& arena, Span span);
// `_$effect(() => { return value; }, (_v$[, _$p]) => { apply; });` (marks `effect`).
Node* effect_statement(AstDomTransform& t, Span span, Node* value, Node* apply, bool with_previous = false);

// The copy of a container's expression that a statement uses, with the JSX inside it lowered. A
// failure of that lowering is already in the error slot; the returned failure only stops the caller.
Expected<Node*> attribute_expression(AstDomTransform& t, const syntax::JSXExpressionContainer* container);

}  // namespace jsxc::dom
