// The "universal" renderer: native elements are built by calls of a custom renderer's node
// operations instead of cloned templates, and in "dynamic" mode the elements that the "dom"
// renderer entry lists are handed whole to an embedded DOM transform.
//
//   <view a="1">{x}</view>   ->   var _el$ = _$createElement("view");
//                                 _$setProp(_el$, "a", "1");
//                                 _$insert(_el$, x);
//
// One `AstUniversalTransform` per call. It owns the embedded DOM transform (dynamic form only) and
// the `this` capture; its traversal base holds the lowering services (error slot, helper flags,
// used built-ins, the element counter, imports), whose error slot the embedded DOM transform
// shares. Every node it builds lives in the call's arena. No effect, memo or getter is made for a native element: attribute values go to
// `setProp` once and child values to `insert` as they are.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/renderer_config.h"
#include "dom/transform.h"
#include "shared/component_props.h"
#include "shared/failure.h"
#include "shared/this.h"
#include "shared/transform.h"
#include "universal/helpers.h"

namespace jsxc::universal {

using shared::Expected;
using shared::Failure;

// An element lowered into the statements that create and configure it and the expression whose
// value is the finished node (the element's local; a call for a component or a DOM-handed element,
// which need no statements).
struct LoweredElement {
  NodeList setup;
  Node* expression = nullptr;
};

class AstUniversalTransform : public shared::JsxTraversal<AstUniversalTransform> {
 public:
  // The plain form ("universal", and "dynamic" without a "dom" renderer entry), or with
  // `config.embedded_dom` the dynamic form: the elements it names are lowered by an embedded DOM
  // transform that imports from its module. `config` and `source` are views that outlive the
  // transform (config/renderer_config.h).
  AstUniversalTransform(const config::RendererConfig& config, std::string_view source, Arena& arena);

  // ---- The pipeline's side -------------------------------------------------------------------
  void process_statements(NodeList& statements);
  void prepend_helpers(NodeList& body);

  // ---- The traversal contract ----------------------------------------------------------------
  // Expression form: `setup_iife` of the lowered element.
  Expected<Node*> lower_element(syntax::JSXElement* element);
  Expected<Node*> lower_fragment(syntax::JSXFragment* fragment);
  // A class property's value declares the `this` it captured inside itself.
  Node* lower_class_field_value(Span span, Node* value);

  Expected<LoweredElement> lower_element_with_setup(syntax::JSXElement* element);
  // The result alone when there is no setup; otherwise `(() => { <setup> return result; })()`.
  Node* setup_iife(Span span, const LoweredElement& lowered);

  // ---- What the lowering modules share -------------------------------------------------------
  bool dynamic() const { return dom_.has_value(); }
  void use(Helper helper) { services().use(helper); }
  // A call of a helper's local (suffixed in dynamic mode).
  Node* call_helper(Span span, Helper helper, NodeList arguments);
  // lowered_copy(expression) comes with the traversal.

  // ComponentCalleeContext: built_ins() and register_built_in(name) come with the traversal's
  // services.
  Expected<Node*> lower_this_callee(Span span) { return capture_this(span); }
  // `this` moved into a props getter stands for the enclosing `this` ("_self$", declared before
  // the statement that needed it).
  Node* capture_this(Span span) { return this_capture_.capture_this_expression(arena_, span); }
  // ComponentPropContext: `local` is the plain "_$" form; the dynamic suffix is added here.
  Node* call_identifier(Span span, shared::TreeText local, NodeList arguments);
  void use_merge_props() { use(Helper::MergeProps); }

 private:
  // Statement-level lowering of a one-declarator declaration; false when `statement` is none.
  bool lower_declaration(Node* statement, NodeList& setup);
  Expected<LoweredElement> lower_native_element(syntax::JSXElement* element, shared::TreeText tag);
  Expected<Node*> lower_dom_element(syntax::JSXElement* element);
  Expected<LoweredElement> lower_component(syntax::JSXElement* element);
  shared::Status lower_attributes(const syntax::JSXElement* element, shared::TreeText local, NodeList& setup);
  shared::Status lower_directives(const syntax::JSXElement* element, shared::TreeText local, NodeList& setup);
  shared::Status lower_spread_attributes(const syntax::JSXElement* element, shared::TreeText local, NodeList& setup);
  shared::Status lower_children(const syntax::JSXElement* element, shared::TreeText local, NodeList& setup);
  // The value of a native element's attribute (`setProp` argument or spread property value).
  Expected<Node*> attribute_value(const syntax::JSXAttribute* attribute);
  // `capture`: the items move into a `children` getter, so `this` in them is captured.
  Expected<NodeList> jsx_child_items(const NodeList& children, bool& non_text, bool capture);
  Node* array_of(Span span, const NodeList& items);
  Node* create_text_node(Span span, shared::TreeText text);
  Node* reactive_child_value(Span span, Node* value);
  void push_insert_node(Span span, shared::TreeText parent, Node* child, NodeList& setup);
  void push_insert(Span span, shared::TreeText parent, Node* value, NodeList& setup);
  bool is_dom_element(std::string_view tag) const;
  shared::TreeText next_element_local() { return services().next_local(Local::Element); }

  std::span<const std::string> dom_elements_;
  std::string_view static_marker_;
  shared::StaticMarkerSearch static_markers_;
  std::optional<dom::AstDomTransform> dom_;
  shared::ThisCapture this_capture_;
  shared::ThisSearch this_search_;
};

static_assert(shared::JsxTransform<AstUniversalTransform>);

}  // namespace jsxc::universal
