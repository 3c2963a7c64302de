// The `children` prop of a component in "dom" mode, from its JSX children:
//   <Comp>Hello &amp; bye</Comp>  -> children: "Hello & bye"
//   <Comp>{count()}</Comp>        -> get children() { return count(); }
//   <Comp>{a.b}and{c}</Comp>      -> get children() { return [_$memo(() => { return a.b; }), "and", c]; }
//   <Comp><div/></Comp>           -> get children() { <the element's setup> return <its value>; }
// A single value is read through a getter when it may change; a list is, as soon as it holds
// anything but text.
#pragma once

#include <optional>
#include <string_view>

#include "shared/ast.h"
#include "shared/failure.h"

namespace jsxc::dom {

class AstDomTransform;
using shared::Arena;
using shared::Expected;
using shared::Node;
using shared::NodeList;
using shared::Span;

struct ComponentChildren {
  NodeList setup;       // statements to run before the value is read
  Node* value = nullptr;
  bool dynamic = false;  // read lazily, through a getter
};

// Nothing when no child yields a value (none at all, or only blank text and empty containers).
Expected<std::optional<ComponentChildren>> component_children(AstDomTransform& t, NodeList& children);

// The `children` property for the result: a getter (with the setup statements) when dynamic.
Node* component_children_property(Arena& arena, Span span, const ComponentChildren& children);


}  // namespace jsxc::dom
