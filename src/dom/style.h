// `style`: the static entries of a style object join the markup, dynamic entries become
// `setStyleProperty` calls (in an effect when the value reads something), and a value known only as
// a whole goes to the runtime's `style` helper.
//
// `style={{color: "red", width: w()}}` writes `style="color:red"` and emits
//   _$effect(() => { return w(); }, (_v$) => { _$setStyleProperty(_el$, "width", _v$); });
#pragma once

#include <string>
#include <string_view>

#include "dom/attrs.h"

namespace jsxc::dom {

// `_$setStyleProperty(element, "key", value);` (the caller marks the helper).
Node* style_property_call_statement(Arena& arena, Span span, TreeText local, TreeText key, Node* value);

// Folds a style object literal; gives false, having changed nothing, for spreads, computed keys and
// keys without text (`{color: "red", ...rest}`).
Expected<bool> fold_style_object(AstDomTransform& t, const syntax::ObjectExpression* object, TreeText local, std::string& markup,
                                 NodeList& statements);

// `_$style(element, value)`, in the effect form with the previous value when `effectWrapper` is on.
Node* dynamic_style_statement(AstDomTransform& t, Span span, TreeText local, Node* value);

// `style` while `inlineStyles` is off: whatever its value, the dynamic style statement (a string
// as written, no value as "").
Expected<Node*> style_attribute_statement(AstDomTransform& t, const syntax::JSXAttribute* attribute, TreeText local);


}  // namespace jsxc::dom
