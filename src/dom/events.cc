/*
 * Turns an event attribute of a native element into a single statement. event_statement lowers the
 * handler, derives the event name and chooses between the delegated and the native route;
 * listener_statement always attaches to the node itself. Within the first two routes the shape of
 * the handler decides whether it is used directly, unpacked from an array or left to the runtime
 * helper. delegated_event_statement does not register its event, so its caller must pair it with
 * register_delegated_event.
 */
#include "dom/events.h"

#include <algorithm>
#include <string>

#include "dom/properties.h"
#include "shared/constants.h"
#include "shared/jsx_forms.h"

namespace jsxc::dom {

using namespace syntax;

namespace {

// "onClick" -> "click", "onFocusIn" -> "focusin", "on-Click" -> "-click": ASCII capitals only.
TreeText event_name(Arena& arena, std::string_view attribute) {
  // The first two characters are dropped unchecked, so the caller must pass a name that starts
  // with `on`. A name shorter than two characters would make substr throw.
  std::string name(attribute.substr(2));
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return TreeText(arena, name);
}

bool is_delegatable(const AstDomTransform& t, std::string_view event) {
  // With delegation off, neither the built-in set nor the extra events count.
  if (!t.flags().delegate_events) return false;
  if (shared::delegated_events(event)) return true;
  // Compared exactly, and event_statement passes a lowercased name, so an extra event matches only
  // if it is listed in lower case.
  const auto& extra = t.extra_delegated_events();
  return std::find(extra.begin(), extra.end(), event) != extra.end();
}

// `_$addEvent(element, "event", handler[, true]);`
Node* add_event_statement(AstDomTransform& t, Span span, TreeText local, TreeText event, Node* handler, bool delegate) {
  Arena& arena = t.arena();
  t.use(Helper::AddEvent);
  NodeList args = shared::make_list(arena, {shared::make_identifier(arena, span, local), shared::make_string_literal(arena, span, event), handler});
  if (delegate) args.push_back(arena, shared::make_boolean_literal(arena, span, true));
  return shared::make_expression_statement(arena, span, call_identifier(arena, span, helper_local(Helper::AddEvent), args));
}

// `element.addEventListener("event", handler[, true]);`
Node* native_listener_statement(Arena& arena, Span span, TreeText local, TreeText event, Node* handler, bool capture = false) {
  NodeList args = shared::make_list(arena, {shared::make_string_literal(arena, span, event), handler});
  if (capture) args.push_back(arena, shared::make_boolean_literal(arena, span, true));
  return shared::make_expression_statement(arena, span, call_expression(arena, span, static_member_expression(arena, span, local, "addEventListener"), args));
}

// The handler and data of an array value: `[h]` and `[h, d, ...]` with valid elements.
struct ArrayHandler {
  Node* handler = nullptr;  // null when the array is none of the two forms
  Node* data = nullptr;
};

// Both parts are copies. `[h]` gives a handler without data, and `[h, 1, 2]` gives `h` and `1`
// with the rest ignored. An unusable second element discards the handler too: `[h, { a: 1 }]`
// gives two nulls, as does an empty array.
ArrayHandler array_handler(Arena& arena, const ArrayExpression* array) {
  const NodeList& items = array->elements;
  if (items.empty()) return {};
  Node* first = array_element_expression(arena, items[0]);
  if (!first) return {};
  if (items.size() == 1) return {first, nullptr};
  Node* second = array_element_expression(arena, items[1]);
  if (!second) return {};
  return {first, second};
}

Node* delegatable_event_statement(AstDomTransform& t, Span span, TreeText local, TreeText event, Node* handler) {
  // Keeps registration and statement together, so a handler stored on the node has its event in
  // the module's delegated list.
  auto delegated = [&](Node* h, Node* data) {
    register_delegated_event(t, event);
    return delegated_event_statement(t, span, local, event, h, data);
  };
  switch (handler->kind) {
    case NodeKind::ArrowFunctionExpression:
    case NodeKind::FunctionExpression:
      // A function written in place has no binding that could be reassigned, so it can be stored
      // directly.
      return delegated(handler, nullptr);
    case NodeKind::Identifier:
      // A `const` or imported handler never changes, so the node may hold it; any other binding
      // might be reassigned and is read through the helper.
      if (t.constant_names().contains(handler->as<Identifier>()->name)) return delegated(handler, nullptr);
      break;
    case NodeKind::ArrayExpression:
      // An array that array_handler rejects is not taken apart: it leaves the switch as one value.
      if (ArrayHandler parts = array_handler(t.arena(), handler->as<ArrayExpression>()); parts.handler) return delegated(parts.handler, parts.data);
      break;
    default:
      break;
  }
  return add_event_statement(t, span, local, event, handler, true);
}

Node* native_event_statement(AstDomTransform& t, Span span, TreeText local, TreeText event, Node* handler) {
  Arena& arena = t.arena();
  if (auto* array = handler->as<ArrayExpression>()) {
    ArrayHandler parts = array_handler(arena, array);
    // Data has to be bound at compile time here, because addEventListener calls its listener with
    // the event alone.
    if (parts.data) {
      // `[fn, 7]` -> `(e) => { return fn(7, e); }`
      Node* call = call_expression(arena, span, parts.handler, shared::make_list(arena, {parts.data, shared::make_identifier(arena, span, "e")}));
      handler = arrow_with_return(arena, span, {"e"}, call);
    } else if (parts.handler) {
      // `[fn]` carries no data, so the listener is `fn` itself, without a wrapping arrow.
      handler = parts.handler;
    }
  } else if (auto* id = handler->as<Identifier>(); id && !t.function_names().contains(id->name)) {
    // Nothing here shows what such a name holds, so the runtime helper receives it. A name listed
    // in function_names() goes to addEventListener below.
    return add_event_statement(t, span, local, event, handler, false);
  }
  return native_listener_statement(arena, span, local, event, handler);
}

}  // namespace

void register_delegated_event(AstDomTransform& t, std::string_view event) {
  t.use(Helper::DelegateEvents);
  // The list belongs to the transform's templates and gathers events from the whole module. The
  // name is copied into the arena because the view passed in may not live as long as the list.
  auto& list = t.templates().delegated_events;
  for (TreeText known : list)
    if (known == event) return;
  list.push_back(t.arena(), TreeText(t.arena(), event));
}

Node* delegated_event_statement(AstDomTransform& t, Span span, TreeText local, TreeText event, Node* handler, Node* data) {
  Arena& arena = t.arena();
  // For "click" the handler property is `$$click`, and the data property built from it is
  // `$$clickData`.
  TreeText property = TreeText::concat(arena, "$$", event);
  Node* statement = static_child_property_statement(arena, span, local, property, handler);
  // Null data means that no data property is written at all, and the statement stays a plain
  // assignment.
  if (data)
    statement = shared::make_block(arena, span,
                                   shared::make_list(arena, {statement, static_child_property_statement(arena, span, local, TreeText::concat(arena, property, "Data"), data)}));
  if (!t.flags().hydratable) return statement;
  t.use(Helper::RunHydrationEvents);
  // Placed after the assignments, so that the handler and its data are already on the node when
  // the helper runs. With data the result is a block inside a block.
  Node* run = shared::make_expression_statement(arena, span, call_identifier(arena, span, helper_local(Helper::RunHydrationEvents), {}));
  return shared::make_block(arena, span, shared::make_list(arena, {statement, run}));
}

Node* array_element_expression(Arena& arena, const Node* element) {
  if (!element) return nullptr;  // a hole
  switch (element->kind) {
    case NodeKind::NumericLiteral:
    case NodeKind::StringLiteral:
    case NodeKind::Identifier:
    case NodeKind::ArrowFunctionExpression:
    case NodeKind::CallExpression:
      return clone_tree(arena, element);
    case NodeKind::MemberExpression: {
      auto* member = element->as<MemberExpression>();
      // `a.b` is accepted, while `a[b]` and `a.#b` are refused.
      if (member->computed || member->property->is<PrivateIdentifier>()) return nullptr;
      return clone_tree(arena, element);
    }
    default:
      return nullptr;
  }
}

// Expects an attribute named by a plain identifier, with an expression container as value. Neither
// is checked here, unlike in listener_statement.
Expected<Node*> event_statement(AstDomTransform& t, const JSXAttribute* attribute, TreeText local) {
  auto handler = attribute_expression(t, attribute->value->as<JSXExpressionContainer>());
  if (!handler) return handler;
  Span span = attribute->span();
  TreeText event = event_name(t.arena(), attribute->name->as<JSXIdentifier>()->name);
  if (is_delegatable(t, event)) return delegatable_event_statement(t, span, local, event, *handler);
  return native_event_statement(t, span, local, event, *handler);
}

Expected<Node*> listener_statement(AstDomTransform& t, const JSXAttribute* attribute, TreeText local, bool capture) {
  // A missing value (`on:foo`) and a string value (`on:foo="x"`) both end up null here and fail
  // with the attribute's position.
  const auto* container = attribute->value ? attribute->value->as<JSXExpressionContainer>() : nullptr;
  if (!container) return Failure(shared::fail(shared::kListenerValue)).locate(attribute->span());
  auto handler = attribute_expression(t, container);
  if (!handler) return handler;
  TreeText event = shared::name_of(*attribute->name->as<JSXNamespacedName>()->name->as<JSXIdentifier>());
  // The handler's shape is not examined on this route: the lowered expression is passed to
  // addEventListener as it is.
  return native_listener_statement(t.arena(), attribute->span(), local, event, *handler, capture);
}

}  // namespace jsxc::dom
