#include "dom/children.h"

#include "dom/condition.h"
#include "dom/static_template.h"
#include "shared/jsx_forms.h"
#include "shared/utils.h"

namespace jsxc::dom {

using namespace syntax;
using shared::StaticValueTable;

namespace {

bool is_empty_container(const Node* child) {
  auto* container = child->as<JSXExpressionContainer>();
  return container && renders_nothing(container->expression);
}

bool is_nonempty_text(const Node* child) {
  auto* text = child->as<JSXText>();
  return text && !shared::jsx_text_is_blank(text->raw);
}

// A container whose value is a literal (no bindings consulted).
bool is_literal_container(const Node* child) {
  auto* container = child->as<JSXExpressionContainer>();
  return container && !renders_nothing(container->expression) &&
         shared::static_jsx_expression(container->expression, StaticValueTable::none()).has_value();
}

bool is_native_element(const Node* child) {
  auto* element = child->as<JSXElement>();
  return element && !is_component_name(element->openingElement->as<JSXOpeningElement>()->name);
}

// Text that goes into the markup as it is: non-empty text, or a container with a literal value.
bool is_static_text(const Node* child) { return is_nonempty_text(child) || is_literal_container(child); }

// The state of one children pass: where the next node goes in the parsed template, and the
// statements it makes, in two lists. `refs_` declares every node of this element that a later
// statement names (nested elements, placeholders, insert markers); `actions_` holds the inserts and
// the nested elements' own statements, in child order. All of `refs_` comes first, so no walk runs
// after an insert has changed the element's children. Each walk starts at the nearest node already
// named (an earlier sibling's local, else the element), so walks stay short on wide elements.
class ChildrenPass {
 public:
  ChildrenPass(AstDomTransform& t, JSXElement* element, const ElementParts& parts, const CloseTagContext& context, std::string& markup,
               NodeList& statements)
      : t_(t),
        arena_(t.arena()),
        children_(element->children),
        parts_(parts),
        child_close_list_(child_close_context(t, parts.tag, context, child_close_link_)),
        self_{context.parent, parts.tag, context.ns},
        markup_(markup),
        statements_(statements) {}

  Status run();

 private:
  struct Named {
    uint32_t position;
    TreeText local;
  };
  // An insert whose marker is the template node at `position`, resolved once the pass has named
  // every node it names: `inline_walk` when no insert into this element comes before it.
  struct PendingMarker {
    CallExpression* call;
    uint32_t position;
    bool inline_walk;
    Span span;
  };

  // Nothing of this element's content is in the markup yet.
  bool at_start() const { return position_ == 0 && !text_open_; }
  // Static text (what it says, entities decoded) as the next content of the markup.
  Status append_text(std::string_view text, Span span) {
    const size_t before = markup_.size();
    if (Status appended = append_template_text(t_, &self_, text, span, at_start(), markup_); !appended) return appended;
    if (markup_.size() == before) return shared::success();
    if (!text_open_) ++position_;
    text_open_ = true;
    return shared::success();
  }
  void append_node(std::string_view node_markup) {
    markup_ += node_markup;
    node_appended();
  }
  // The markup of one node was written at the end of the element's.
  void node_appended() {
    ++position_;
    text_open_ = false;
  }
  // The node at `position`, reached from `from` (a named node at or before it) or the element.
  Node* walk_from(Span span, const Named* from, uint32_t position) {
    if (!from) return child_node_expression(arena_, span, parts_.local, position);
    Node* start = shared::make_identifier(arena_, span, from->local);
    return position == from->position ? start : next_sibling_expression(arena_, span, start, position - from->position);
  }
  Node* walk(Span span, uint32_t position) { return walk_from(span, named_.empty() ? nullptr : &named_.back(), position); }
  void declare(Span span, uint32_t position, TreeText local, Node* reference) {
    refs_.push_back(arena_, shared::variable_statement(arena_, span, VarKind::Var, local, reference));
    named_.push_back(arena_, Named{position, local});
  }
  // Children [start, end) that add nothing to the markup between two pieces of static text get a
  // comment placeholder, so that the texts stay separate nodes and the inserts have a node to go
  // before: `a{x}b` and `a<Comp/>b` are both `a<!>b`. Returns the placeholder's local, or "".
  TreeText placeholder_between_texts(uint32_t start, uint32_t end, Span span) {
    if (!(text_before_[start] && text_after_[end])) return {};
    TreeText placeholder = t_.next_element_local();
    declare(span, position_, placeholder, walk(span, position_));
    append_node("<!>");
    return placeholder;
  }
  void insert(Span span, Node* value, Node* marker) {
    t_.use(Helper::Insert);
    actions_.push_back(arena_, insert_statement(arena_, span, parts_.local, value, marker));
    inserted_ = true;
  }
  // An insert before the template node at `position` (the next static content).
  void insert_before(Span span, Node* value, uint32_t position) {
    t_.use(Helper::Insert);
    ExpressionStatement* stmt = insert_statement(arena_, span, parts_.local, value, shared::make_identifier(arena_, span, "_"));
    markers_.push_back(arena_, PendingMarker{stmt->expression->as<CallExpression>(), position, !inserted_, span});
    actions_.push_back(arena_, stmt);
    inserted_ = true;
  }
  // A component or spread child at `i`: before its placeholder, the next template node, or at the end.
  void insert_single(Span span, Node* value, TreeText placeholder, uint32_t i) {
    if (!placeholder.empty())
      insert(span, value, shared::make_identifier(arena_, span, placeholder));
    else if (following_[i + 1])
      insert_before(span, value, position_);
    else
      insert(span, value, nullptr);
  }
  void resolve_markers();

  Status lower_run(uint32_t& i);
  Status lower_component(JSXElement* child, uint32_t i);
  Status lower_native(JSXElement* child, uint32_t i);
  Status lower_spread(const JSXSpreadChild* child, uint32_t i);
  Node* node_reference(Span span, TreeText tag);

  AstDomTransform& t_;
  Arena& arena_;
  NodeList& children_;
  const ElementParts& parts_;
  CloseList child_close_link_;  // before child_close_list_, which may point at it
  const CloseList* child_close_list_;
  TemplateAncestor self_;  // this element, the parent of its children in the template
  std::string& markup_;
  NodeList& statements_;
  NodeList refs_;
  NodeList actions_;
  syntax::ArenaVec<Named> named_;            // in position order
  syntax::ArenaVec<PendingMarker> markers_;  // in position order
  syntax::ArenaVec<bool> following_;         // following_static_content(children_)
  syntax::ArenaVec<bool> text_before_;       // text_before_[k]: static text among children[0..k)
  syntax::ArenaVec<bool> text_after_;        // text_after_[k]: static text among children[k..]
  int64_t last_element_ = -1;
  uint32_t position_ = 0;
  bool text_open_ = false;
  bool inserted_ = false;
};

// A marker whose node the pass named uses that local. The first insert may walk to its marker in
// place (nothing has moved yet) when no other insert shares it; any other gets a local declared with the references, walking from
// the nearest named node, markers included, so consecutive markers walk only the nodes between them.
void ChildrenPass::resolve_markers() {
  if (markers_.empty()) return;
  syntax::ArenaVec<Named> named;
  named.reserve(arena_, named_.size() + markers_.size());
  uint32_t k = 0;
  for (uint32_t m = 0; m < markers_.size(); ++m) {
    const PendingMarker& marker = markers_[m];
    const bool shared_position = m + 1 < markers_.size() && markers_[m + 1].position == marker.position;
    while (k < named_.size() && named_[k].position <= marker.position) named.push_back(arena_, named_[k++]);
    const Named* from = named.empty() ? nullptr : &named.back();
    Node* reference;
    if (from && from->position == marker.position) {
      reference = shared::make_identifier(arena_, marker.span, from->local);
    } else if (marker.inline_walk && !shared_position) {
      reference = walk_from(marker.span, from, marker.position);
    } else {
      TreeText local = t_.next_element_local();
      refs_.push_back(arena_, shared::variable_statement(arena_, marker.span, VarKind::Var, local, walk_from(marker.span, from, marker.position)));
      named.push_back(arena_, Named{marker.position, local});
      reference = shared::make_identifier(arena_, marker.span, local);
    }
    marker.call->arguments[2] = reference;
  }
}

Status ChildrenPass::run() {
  const uint32_t n = children_.size();
  // One look at each child: static text (in text_after_ for now), and where the last element is.
  for (auto* list : {&following_, &text_before_, &text_after_}) {
    list->reserve(arena_, n + 1);
    for (uint32_t k = 0; k <= n; ++k) list->push_back(arena_, false);
  }
  for (uint32_t k = 0; k < n; ++k) {
    text_after_[k] = is_static_text(children_[k]);
    text_before_[k + 1] = text_before_[k] || text_after_[k];
    if (children_[k]->is<JSXElement>()) last_element_ = k;
  }
  for (uint32_t k = n; k-- > 0;) {
    following_[k] = following_[k + 1] || text_after_[k] || is_native_element(children_[k]);
    text_after_[k] = text_after_[k + 1] || text_after_[k];
  }

  for (uint32_t i = 0; i < n;) {
    Node* child = children_[i];
    switch (child->kind) {
      case NodeKind::JSXText: {
        if (Status appended = append_text(shared::jsx_text_value(child->as<JSXText>()->raw, t_.text_scratch()), child->span()); !appended)
          return appended;
        ++i;
        break;
      }
      case NodeKind::JSXExpressionContainer: {
        const Node* expression = child->as<JSXExpressionContainer>()->expression;
        if (renders_nothing(expression)) {
          ++i;
          break;
        }
        if (auto known = shared::static_jsx_expression(expression, t_.static_values())) {
          if (Status appended = append_text(shared::static_value_text(*known), child->span()); !appended) return appended;
          ++i;
          break;
        }
        if (Status lowered = lower_run(i); !lowered) return lowered;
        break;
      }
      case NodeKind::JSXElement: {
        auto* element = child->as<JSXElement>();
        Status lowered = is_native_element(element) ? lower_native(element, i) : lower_component(element, i);
        if (!lowered) return lowered;
        ++i;
        break;
      }
      case NodeKind::JSXSpreadChild:
        if (Status lowered = lower_spread(child->as<JSXSpreadChild>(), i); !lowered) return lowered;
        ++i;
        break;
      default:  // fragments were spliced into the children before (shared/jsx_forms.h)
        return shared::fail(shared::kUnsplicedFragment);
    }
  }
  if (self_.ns == MarkupNamespace::Html && self_.tag == "template" && !(refs_.empty() && actions_.empty())) {
    Failure failure = shared::fail(
        "dynamic content cannot be inside <template>: the HTML parser puts its children in the template's content, which the generated "
        "code does not reach; build it outside or make it static");
    failure.locate(children_[0]->span());
    return failure;
  }
  resolve_markers();
  statements_.reserve(arena_, statements_.size() + refs_.size() + actions_.size());
  for (Node* stmt : refs_) statements_.push_back(arena_, stmt);
  for (Node* stmt : actions_) statements_.push_back(arena_, stmt);
  return shared::success();
}

// A run of dynamic expression children shares one marker (its placeholder between two texts).
Status ChildrenPass::lower_run(uint32_t& i) {
  const uint32_t start = i;
  uint32_t end = i + 1;
  while (end < children_.size() && children_[end]->is<JSXExpressionContainer>() && !is_empty_container(children_[end]) &&
         !is_literal_container(children_[end]))
    ++end;
  TreeText placeholder = placeholder_between_texts(start, end, children_[start]->span());
  const bool has_marker = !placeholder.empty() || following_[end];
  const uint32_t marker_position = position_;
  for (uint32_t k = start; k < end; ++k) {
    auto* container = children_[k]->as<JSXExpressionContainer>();
    if (!container) return shared::fail(kDynamicRunNonExpression);
    Span child_span = container->span();
    Node* value = t_.jsx_expression_to_expression(container);
    t_.visit_expression(value);
    if (t_.failed()) return shared::Failure::reported();
    if (t_.flags().wrap_conditionals) value = condition_child_expression(t_, value);
    if (auto* call = value->as<CallExpression>()) {
      if (call->callee->is<ArrowFunctionExpression>()) {
        // an immediately invoked arrow (a lowered element with setup) is inserted as it is
      } else if (call->arguments.empty() && call->callee->is<Identifier>()) {
        value = call->callee;  // `count()` -> `count`: the runtime calls it
      } else {
        value = shared::arrow_return_expression(arena_, child_span, value);
      }
    } else if (shared::is_dynamic_expression(value)) {
      value = shared::arrow_return_expression(arena_, child_span, value);
    }
    if (!placeholder.empty())
      insert(child_span, value, shared::make_identifier(arena_, child_span, placeholder));
    else if (has_marker)
      insert_before(child_span, value, marker_position);
    else
      insert(child_span, value, nullptr);
  }
  i = end;
  return shared::success();
}

Status ChildrenPass::lower_component(JSXElement* child, uint32_t i) {
  // the placeholder is named before the component's own locals
  TreeText placeholder = placeholder_between_texts(i, i + 1, child->span());
  auto lowered = t_.lower_element(child);
  if (!lowered) return lowered.error().locate(child->span());
  insert_single(child->span(), *lowered, placeholder, i);
  return shared::success();
}

Status ChildrenPass::lower_spread(const JSXSpreadChild* child, uint32_t i) {
  // The output holds no JSX: `{...items.map((i) => <li>{i}</li>)}` has its elements lowered too.
  Node* value = clone_tree(arena_, child->expression);
  t_.visit_expression(value);
  if (t_.failed()) return shared::Failure::reported();
  if (shared::is_dynamic_expression(value)) value = shared::arrow_return_expression(arena_, child->span(), value);
  insert_single(child->span(), value, placeholder_between_texts(i, i + 1, child->span()), i);
  return shared::success();
}

// How the variable of a nested element reaches its node: a member chain from the nearest named
// node, or, for hydration in development, the checking walkers that name the expected tag.
Node* ChildrenPass::node_reference(Span span, TreeText tag) {
  if (!(t_.flags().hydratable && t_.flags().dev)) return walk(span, position_);
  Node* tag_name = shared::make_string_literal(arena_, span, tag);
  if (position_ == 0) {
    t_.use(Helper::GetFirstChild);
    return call_identifier(arena_, span, helper_local(Helper::GetFirstChild),
                           shared::make_list(arena_, {shared::make_identifier(arena_, span, parts_.local), tag_name}));
  }
  t_.use(Helper::GetNextSibling);
  return call_identifier(arena_, span, helper_local(Helper::GetNextSibling),
                         shared::make_list(arena_, {walk(span, position_ - 1), tag_name}));
}

Status ChildrenPass::lower_native(JSXElement* child, uint32_t i) {
  auto* opening = child->openingElement->as<JSXOpeningElement>();
  auto tag = shared::element_name(arena_, opening->name);
  if (!tag) return tag.error();
  auto ns = check_template_element(t_, &self_, *tag, child);
  if (!ns) return ns.error();
  CloseTagContext context{child_close_list_, static_cast<int64_t>(i) == last_element_ && !following_[i + 1], &self_, *ns};
  // The child's markup is written into the element's (nothing else writes there meanwhile).
  auto appended = append_static_native_template(t_, child, context, markup_);
  if (!appended) return appended.error();
  if (*appended) {
    node_appended();
    return shared::success();
  }
  ElementParts parts{*tag, t_.next_element_local(), !child->children.empty()};
  NodeList child_statements;
  if (Status built = lower_native_element_markup(t_, child, parts, context, markup_, child_statements); !built)
    return built.error().locate(child->span());
  declare(child->span(), position_, parts.local, node_reference(child->span(), *tag));
  for (Node* stmt : child_statements) actions_.push_back(arena_, stmt);
  node_appended();
  return shared::success();
}

}  // namespace

syntax::ArenaVec<bool> following_static_content(Arena& arena, const NodeList& children) {
  syntax::ArenaVec<bool> following;
  following.reserve(arena, children.size() + 1);
  for (uint32_t k = 0; k <= children.size(); ++k) following.push_back(arena, false);
  for (uint32_t k = children.size(); k-- > 0;) {
    const Node* child = children[k];
    following[k] = following[k + 1] || is_static_text(child) || is_native_element(child);
  }
  return following;
}

Status lower_dom_children(AstDomTransform& t, JSXElement* element, const ElementParts& parts, const CloseTagContext& context,
                          std::string& markup, NodeList& statements) {
  return ChildrenPass(t, element, parts, context, markup, statements).run();
}

Status lower_native_element_markup(AstDomTransform& t, JSXElement* element, const ElementParts& parts, const CloseTagContext& context,
                                   std::string& markup, NodeList& statements) {
  markup.append("<").append(parts.tag);
  NodeList after_children;
  if (Status attributes =
          lower_template_attributes(t, element->openingElement->as<JSXOpeningElement>()->attributes, parts, markup, statements, after_children);
      !attributes)
    return attributes;
  markup += '>';
  if (Status children = lower_dom_children(t, element, parts, context, markup, statements); !children) return children;
  for (Node* stmt : after_children) statements.push_back(t.arena(), stmt);
  if (should_close_tag(t, parts.tag, context)) markup.append("</").append(parts.tag).append(">");
  return shared::success();
}

}  // namespace jsxc::dom
