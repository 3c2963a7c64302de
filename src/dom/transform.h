// The "dom" renderer: native elements become templates that are declared once per file and cloned,
// plus the code that fills in what a template cannot hold.
//
// One `AstDomTransform` per call. It owns its configuration, the per-file template state, the
// static bindings and the `this` capture; its traversal base holds the lowering services (error
// slot, helper flags, built-ins, local counters, imports). Every node it builds lives in the
// call's arena. The lowering itself is spread over the modules of src/dom
// (element, attrs, markup, children, static_template); they reach the state through this class.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/renderer_config.h"
#include "dom/template.h"
#include "shared/bindings.h"
#include "dom/component.h"
#include "shared/component_callee.h"
#include "shared/component_props.h"
#include "shared/failure.h"
#include "shared/this.h"
#include "shared/transform.h"

namespace jsxc::dom {

using shared::Expected;
using shared::Failure;
using shared::Status;

// An element lowered in statement form: statements to run first, then the value.
struct ElementLowering {
  Node* expression = nullptr;
  NodeList setup;
};

class AstDomTransform : public shared::JsxTraversal<AstDomTransform> {
 public:
  // `config` and `source` are views that outlive the transform (config/renderer_config.h).
  AstDomTransform(const config::RendererConfig& config, std::string_view source, Arena& arena);

  // ---- The pipeline's side -------------------------------------------------------------------
  void process_statements(NodeList& statements);
  void prepend_helpers(NodeList& body);

  // ---- The traversal contract ----------------------------------------------------------------
  Node* lower_class_field_value(Span span, Node* value);
  Expected<Node*> lower_element(syntax::JSXElement* element);
  Expected<Node*> lower_fragment(syntax::JSXFragment* fragment);
  Expected<ElementLowering> lower_element_with_setup(syntax::JSXElement* element);

  // ---- What the lowering modules share -------------------------------------------------------
  const config::DomFlags& flags() const { return config_.flags; }
  DomTemplateState& templates() { return templates_; }
  const DomTemplateState& templates() const { return templates_; }
  // The values of the statements already processed; what they declare is recorded at the first
  // lookup after them (the table asks), so the declarations after the file's last lookup are never read.
  const shared::StaticValueTable& static_values() { return bindings_.static_values; }
  // Names bound by `const` and imports, and names of function declarations, in statements already
  // processed (a declaration later in the file does not count yet).
  const shared::NameList& constant_names() { return bindings().constant_names; }
  const shared::NameList& function_names() { return bindings().function_names; }

  // A subtree the traversal leaves alone: what its statements declare is recorded when the
  // bindings are next read, in the traversal's order.
  void skip_unmarked(Node* node) { unwalked_.push_back(arena_, {node, kBelow}); }
  // The parser's declaration offsets (they must outlive the transform): what a skipped subtree
  // declares is then looked for only in its parts that hold one.
  void use_declarations(const syntax::ArenaVec<uint32_t>& offsets) { declarations_ = shared::MarkIndex(offsets); }
  std::span<const std::string> extra_delegated_events() const { return config_.delegated_events; }
  std::string_view static_marker() const { return config_.static_marker; }
  // Whether the marker is written inside a container's braces.
  bool holds_static_marker(const syntax::JSXExpressionContainer* container) { return static_markers_.holds(container); }
  shared::ThisCapture& this_capture() { return this_capture_; }
  // False when no `this` can be below `node` (shared::ThisSearch).
  bool may_hold_this(const Node* node) { return this_search_.may_hold_this(node); }
  // Where JSX text is trimmed and decoded when it has to be (shared::jsx_text_value).
  shared::JsxTextScratch& text_scratch() { return text_scratch_; }
  void use(Helper helper) { services().use(helper); }
  bool used(Helper helper) const { return services().used(helper); }

  // The next `_el` local ("_el$", "_el$2", ...), in the arena.
  TreeText next_element_local() { return services().next_local(Local::Element); }
  // The next `_c` local ("_c$", "_c$2", ...) of a memoised condition, in the arena.
  TreeText next_condition_local() { return services().next_local(Local::Condition); }
  // `_tmpl$N()`, or `_$getNextElement(_tmpl$N)` when hydratable.
  Node* template_call(Span span, TreeText template_id);
  // `local._$owner = _$getOwner();`
  Node* custom_element_context_statement(Span span, TreeText local);
  // Elements whose subtree a static-template attempt found dynamic. Remembering them keeps nested
  // lowering linear: each ancestor of a dynamic node would otherwise walk down to it again.
  bool known_dynamic(const syntax::JSXElement* element) const;
  void mark_dynamic(const syntax::JSXElement* element);

  // The markup of one template while it is built: a buffer per template open at once (an element
  // among a component's children makes its own template while the enclosing one is open), which
  // keeps its room for the next template at the same depth.
  struct MarkupBuffer {
    explicit MarkupBuffer(AstDomTransform& t)
        : owner(t), markup(t.markup_depth_ < kMarkupBuffers ? t.markup_buffers_[t.markup_depth_] : own) {
      ++t.markup_depth_;
      if (markup.capacity() < 256) markup.reserve(256);
    }
    ~MarkupBuffer() { --owner.markup_depth_; }
    MarkupBuffer(const MarkupBuffer&) = delete;
    MarkupBuffer& operator=(const MarkupBuffer&) = delete;

    AstDomTransform& owner;
    std::string own;  // past the buffers kept
    std::string& markup;
  };

  // A copy of the expression inside a container (never an empty one).
  Node* jsx_expression_to_expression(const syntax::JSXExpressionContainer* container);
  // A copy of the container's expression with the JSX inside it lowered; null when that lowering
  // failed (the failure is then in the error slot).
  Node* lowered_expression_copy(const syntax::JSXExpressionContainer* container) { return lowered_copy(container->expression); }

  // The next `_ref` local ("_ref$", "_ref$2", ...) of native and component refs, in the arena.
  TreeText next_ref_local() { return services().next_local(Local::Ref); }

  // ---- The component contracts (shared/component_callee.h, shared/component_props.h) ---------
  // built_ins() and register_built_in(name) come with the traversal's services.
  // `<this/>` and `<this.Row/>` in a class method: the captured `this`.
  Expected<Node*> lower_this_callee(Span span) { return capture_this(span); }
  Node* capture_this(Span span) { return this_capture_.capture_this_expression(arena_, span); }
  Node* call_identifier(Span span, TreeText local, NodeList arguments);
  void use_merge_props() { use(Helper::MergeProps); }


 private:
  // Statement-level lowering of one candidate statement; false when `statement` is no candidate.
  bool lower_statement(Node* statement, NodeList& setup);
  Node* lower_class_field_element(Span span, Node* value);
  // The bindings with every declaration put off so far recorded.
  const shared::StaticBindings& bindings();

  // What is still to be recorded of a node: the statements below it (a subtree the traversal left
  // alone), what it declares itself (a statement of a list), or both.
  enum : uint8_t { kBelow = 1, kStatement = 2 };
  struct Unwalked {
    Node* node;
    uint8_t what;
  };

  config::RendererConfig config_;
  DomTemplateState templates_;
  shared::StaticBindings bindings_;
  syntax::ArenaVec<Unwalked> unwalked_;  // declarations put off, in the order they were processed
  shared::MarkIndex declarations_;       // where the source declares something (none known: everywhere)
  bool recording_ = false;          // bindings() is running (a declaration's value reads the table)
  shared::ThisCapture this_capture_;
  shared::StaticMarkerSearch static_markers_;
  shared::JsxTextScratch text_scratch_;
  shared::ThisSearch this_search_;
  static constexpr uint32_t kMarkupBuffers = 8;
  std::string markup_buffers_[kMarkupBuffers];
  uint32_t markup_depth_ = 0;
  // The elements marked dynamic: open addressing in the arena, a power of two of slots at most half full.
  const syntax::JSXElement** dynamic_slots_ = nullptr;
  uint32_t dynamic_capacity_ = 0;
  uint32_t dynamic_count_ = 0;
};

static_assert(shared::JsxTransform<AstDomTransform>);
static_assert(shared::ComponentCalleeContext<AstDomTransform>);
static_assert(shared::ComponentPropContext<AstDomTransform>);
static_assert(shared::ThisCaptureContext<AstDomTransform>);

// Element names that go to component lowering: `a.b`, `this`, and identifiers without a hyphen that
// start with an ASCII capital, "$" or "_" (`<Foo>`, `<$x>`, `<_y>`). Everything else is native.
using shared::is_component_name;

}  // namespace jsxc::dom
