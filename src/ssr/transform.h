// The "ssr" renderer: native elements become string templates rendered by `_$ssr` calls, with
// static text escaped at compile time, `_$escape` around dynamic values and, with `hydratable`,
// hydration keys and deferred children; components are called directly with their props; elements
// with spread attributes and fragments inside child elements go through `_$ssrElement`.
//
// One `AstSsrTransform` per call. It owns the `this` capture and the select state; its traversal
// base holds the lowering services (error slot, helper flags, used built-ins, imports). Every node
// it builds lives in the call's arena. The lowering is spread over
// src/ssr/element.cc (templates) and src/ssr/component.cc (components, fragments, spreads).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/renderer_config.h"
#include "shared/component_props.h"
#include "shared/failure.h"
#include "shared/this.h"
#include "shared/transform.h"
#include "ssr/helpers.h"
#include "ssr/template.h"

namespace jsxc::ssr {

using shared::Expected;
using shared::Failure;
using syntax::NodeList;

// A template that meets a spread attribute gives up; its caller renders the element through
// `ssrElement` (an outermost element with a spread never gets that far). Never reported.
inline constexpr std::string_view kSpreadAttributes = "internal: an element with a spread attribute renders through ssrElement";

// How one attribute of a native element shows in the server's markup.
struct SsrAttribute {
  enum class Kind : uint8_t {
    Drop,       // `prop:`, `on:`, `oncapture:`, `use:`: client-side only
    Attribute,  // an attribute under `name`: plain names, `xlink:href` as written, `attr:x` as `x`
    Bool,       // `bool:x`: `x` present exactly when the value is truthy
  } kind;
  shared::TreeText name;
};
Expected<SsrAttribute> ssr_attribute(syntax::Arena& arena, const syntax::JSXAttribute* attribute);

class AstSsrTransform : public shared::JsxTraversal<AstSsrTransform> {
 public:
  // `config` and `source` are views that outlive the transform (config/renderer_config.h); of the
  // switches only `hydratable` applies.
  AstSsrTransform(const config::RendererConfig& config, std::string_view source, Arena& arena);

  // ---- The pipeline's side -------------------------------------------------------------------
  void process_statements(NodeList& statements);
  void prepend_helpers(NodeList& body);

  // ---- The traversal contract ----------------------------------------------------------------
  Node* lower_class_field_value(Span span, Node* value);
  Expected<Node*> lower_element(syntax::JSXElement* element);
  Expected<Node*> lower_fragment(syntax::JSXFragment* fragment);

  // ---- Element lowering (element.cc) ---------------------------------------------------------
  // Writes a native element and its native descendants into `tmpl` at its current part;
  // `outermost` puts the hydration key right after the tag name. On failure `tmpl` holds part of
  // the element (the caller rolls it back or drops it).
  shared::Status ssr_template(syntax::JSXElement* element, bool outermost, SsrTemplate& tmpl);
  shared::Status write_element(syntax::JSXElement* element, std::string_view tag, bool outermost, SsrTemplate& tmpl);
  // The children of an element of tag `tag`, written into `tmpl`: native ones joined, the others as values.
  shared::Status append_children(const NodeList& children, std::string_view tag, SsrTemplate& tmpl);
  // A `<select value={...}>`: its options are marked `selected` where their value matches (see
  // SelectScope); the whole select runs inside `((_select$, _option$) => _$ssr(...))()` when a
  // comparison is left to run time.
  shared::Status select_template(syntax::JSXElement* element, std::string_view tag, const syntax::JSXAttribute* value,
                                 bool outermost, SsrTemplate& tmpl);
  // `innerHTML`, `textContent` or `innerText`: the element's content.
  shared::Status append_content_property(const syntax::JSXAttribute* attribute, SsrTemplate& tmpl);
  shared::Status append_bool_attribute(SsrTemplate& tmpl, shared::TreeText name, const syntax::Node* value);

  // ---- Attributes (attributes.cc) ------------------------------------------------------------
  // The attributes of a native element without spreads, written into `tmpl`.
  shared::Status append_attributes(const syntax::JSXOpeningElement* opening, std::string_view tag, SsrTemplate& tmpl);
  // The `selected` piece of an `<option>` inside a select with a value, after its value attribute.
  shared::Status append_option_selected(const syntax::JSXElement* option, const syntax::JSXAttribute* value, SsrTemplate& tmpl);
  shared::Status append_class_attribute(const syntax::JSXOpeningElement* opening, SsrTemplate& tmpl);
  shared::Status append_style_attribute(const Node* expression, SsrTemplate& tmpl);

  // ---- Components, fragments and spreads (component.cc) --------------------------------------
  Expected<Node*> lower_component(syntax::JSXElement* element);
  // `parent`: the template the element is part of on the client, or null for a template root.
  Expected<Node*> lower_spread_element(syntax::JSXElement* element, SsrTemplate* parent);
  // The children of a spread element with `hydratable`: `undefined`, or one `_$ssr` template
  // (behind an arrow for a template root whose children hold values).
  Expected<Node*> hydratable_children(syntax::JSXElement* element, std::string_view tag, SsrTemplate* parent);
  // A user expression moved into props or children: `this` captured, inner JSX lowered.
  Node* transform_component_expression(Node*& slot);
  // The `children` value of a component or spread element: `undefined`, one item or an array.
  Expected<Node*> ssr_children_expression(const NodeList& children);

  // ---- `this` capture ------------------------------------------------------------------------
  // The local that stands for `this` in the statement being processed ("_self$", "_self$2", ...).
  syntax::Identifier* capture_this_expression(Span span);
  Node* capture_this(Span span) { return capture_this_expression(span); }
  // `const _self$ = this;` when a name is pending (it is then no longer pending), otherwise null.
  syntax::VariableDeclaration* take_this_capture_statement(Span span);

  // ---- Component callee and props contexts (shared/component_callee.h, component_props.h) ----
  // built_ins() and register_built_in(name) come with the traversal's services.
  Expected<Node*> lower_this_callee(Span span) { return static_cast<Node*>(capture_this_expression(span)); }
  Node* call_identifier(Span span, shared::TreeText local, NodeList arguments);
  void use_merge_props() { use(SsrHelper::MergeProps); }

  // ---- What the lowering modules share -------------------------------------------------------
  std::string_view static_marker() const { return static_marker_; }
  bool hydratable() const { return hydratable_; }
  void use(SsrHelper helper) { services().use(helper); }

  // `_$escape(value)`, for a child; `_$escape(value, true)`, for an attribute value.
  Node* escape_expression(Span span, Node* value);
  Node* escape_attribute_expression(Span span, Node* value);
  // `_$ssrHydrationKey()`.
  Node* hydration_key(Span span);
  // `_$helper(arguments...)`.
  Node* call_helper(Span span, SsrHelper helper, NodeList arguments);
  // lowered_copy(expression) comes with the traversal.

 private:
  // The value of the select whose options are being written: its text when known now, otherwise
  // held in `_select$`; `runtime` once some option compares at run time (through `_option$`).
  struct SelectScope {
    const syntax::JSXOpeningElement* select = nullptr;
    std::optional<std::string> known;
    bool runtime = false;
    // An option was chosen when the page was compiled: no later one is (a select shows the first
    // option its value names, as its value property chooses it).
    bool matched = false;
    // The locals that hold the values of option texts written by expressions ("_text$", ...).
    NodeList text_locals;
  };
  // The text an option without `value` shows, when expressions write it: each value held in a
  // local of the select (its place in the option then reads the local), the text made of them
  // with its blanks trimmed and collapsed as the option's value is. Null when the option holds
  // anything but text and values.
  Node* runtime_option_text(const syntax::JSXElement* option);
  SelectScope* select_ = nullptr;
  const syntax::JSXElement* current_option_ = nullptr;
  std::string_view static_marker_;
  shared::StaticMarkerSearch static_markers_;
  shared::ThisCapture this_capture_;
  shared::ThisSearch this_search_;
  bool hydratable_;
};

static_assert(shared::JsxTransform<AstSsrTransform>);

// Elements that are components: `a.b`, `this`, and names without "-" that start with an ASCII
// capital, "$" or "_" (`<Foo>`, `<$x>`, `<_y>`). Everything else is native.
bool is_component_element(const syntax::JSXElement* element);

// Event handlers written as expressions (`onClick={...}`, `on:x`, `oncapture:x`), `ref` and `prop:x`:
// what only a client can use, never written into server markup.
bool is_client_only_attribute(const syntax::JSXAttribute* attribute);

// The last attribute named `name` written without a namespace, or null.
const syntax::JSXAttribute* plain_attribute(const syntax::JSXOpeningElement* opening, std::string_view name);
// `value={null}`, `value={undefined}` and `value={}` set nothing.
bool is_absent_value(const syntax::JSXAttribute* attribute);

// The locals of a select that compares at run time: its value, and the value of the option being written.
inline constexpr std::string_view kSelectValue = "_select$";
inline constexpr std::string_view kOptionValue = "_option$";

// `innerHTML`, `textContent`, `innerText`: properties that are an element's content, not attributes.
bool is_content_property(std::string_view name);

// Whether a child expression may render something that hydration must find in place, so that it
// is deferred behind an arrow: calls, JSX, reads of `.children`, and conditionals or logical
// expressions that may end in one of those.
bool expression_can_return_hydratable_child(const Node* expression);

}  // namespace jsxc::ssr
