// Event handlers of native elements: delegated (stored on the node as `$$name`, dispatched by one
// document-level listener per event that the module's trailing `_$delegateEvents([...])` installs),
// attached through the runtime's `addEvent`, or attached with the node's own `addEventListener`.
//
// `onClick={[select, id]}` -> `{ _el$.$$click = select; _el$.$$clickData = id; }` and "click" is
// registered; `onScroll={[fn, 7]}` -> `_el$.addEventListener("scroll", (e) => { return fn(7, e); });`.
#pragma once

#include <string_view>

#include "dom/attrs.h"

namespace jsxc::dom {

// Marks `delegateEvents` and lists `event` once, in order of first registration.
void register_delegated_event(AstDomTransform& t, std::string_view event);

// `element.$$event = handler;`, or with data the block that also sets `element.$$eventData`; under
// `hydratable` followed, in one block, by `_$runHydrationEvents();`.
Node* delegated_event_statement(AstDomTransform& t, Span span, TreeText local, TreeText event, Node* handler, Node* data);

// A copy of an array element that can serve as handler or data (numbers, strings, identifiers,
// arrows, calls, `a.b`), or null.
Node* array_element_expression(Arena& arena, const Node* element);

// The one statement of an event attribute (`onClick={...}`).
Expected<Node*> event_statement(AstDomTransform& t, const syntax::JSXAttribute* attribute, TreeText local);

// `on:NAME={h}` -> `element.addEventListener("NAME", h);` and `oncapture:NAME={h}` the same with
// `true` as third argument: the event name as written (case kept), never delegated.
Expected<Node*> listener_statement(AstDomTransform& t, const syntax::JSXAttribute* attribute, TreeText local, bool capture);

}  // namespace jsxc::dom
