// Native elements as string templates: the tag, its attributes and its children, with native
// children joined into the parent's template and everything else added as values.
#include "shared/constants.h"
#include "shared/jsx_forms.h"
#include "shared/utils.h"
#include "ssr/transform.h"

namespace jsxc::ssr {

using namespace syntax;

namespace {

// `() => {...}`, `function () {...}`, and immediate calls of either: values that already defer.
bool is_function_like(const Node* value) {
  if (auto* call = value->as<CallExpression>()) value = call->callee;
  return value->is<ArrowFunctionExpression>() || value->is<FunctionExpression>();
}

bool is_children_read(const Node* expression) {
  auto* member = expression->as<MemberExpression>();
  if (!member || member->computed) return false;
  auto* property = member->property->as<Identifier>();
  return property && property->name == "children";
}

// Elements whose content is text to the HTML parser: a comment written inside would show.
bool is_raw_text_element(std::string_view tag) {
  return tag == "title" || tag == "textarea" || tag == "script" || tag == "style";
}

// The children of one element, with the deferral flag of the hydratable rules (the template's):
// once a child is deferred behind an arrow, every later component child is deferred too, so that
// they render in order. With `hydratable`, each value sits between the comments "<!--[-->" and
// "<!--]-->": the client takes what lies between them out of the template's nodes and inserts its own.
class ChildList {
 public:
  ChildList(AstSsrTransform& t, SsrTemplate& tmpl, std::string_view tag)
      : t_(t), tmpl_(tmpl), marked_(t.hydratable() && !is_raw_text_element(tag)) {}

  // An escaped expression child; `defer` when hydration must find it in place.
  void add_deferrable(Span span, Node* value, bool defer) {
    if (t_.hydratable() && defer) {
      value = shared::arrow_return_expression(t_.arena(), span, value);
      tmpl_.deferred = true;
    }
    push(value);
  }

  // A component call or an `_$ssrElement` call of a template root.
  void add_lowered(Span span, Node* value) {
    push(ordered(span, value));
  }

  // An `_$ssrElement` call of an element that is part of this template on the client: no region
  // around it, since the client's template has the element itself there.
  void add_inline(Span span, Node* value) { tmpl_.push_value(ordered(span, value)); }

 private:
  Node* ordered(Span span, Node* value) {
    if (t_.hydratable()) {
      if (tmpl_.deferred && !is_function_like(value)) value = shared::arrow_return_expression(t_.arena(), span, value);
      if (is_function_like(value)) tmpl_.deferred = true;
    }
    return value;
  }

  void push(Node* value) {
    if (marked_) tmpl_.append("<!--[-->");
    tmpl_.push_value(value);
    if (marked_) tmpl_.append("<!--]-->");
  }

  AstSsrTransform& t_;
  SsrTemplate& tmpl_;
  bool marked_;
};

// `innerHTML`, `textContent` and `innerText` set what an element contains, as they do in the
// browser: the last one written wins over the JSX children, which are then not rendered.
const JSXAttribute* content_property(const JSXOpeningElement* opening) {
  const JSXAttribute* found = nullptr;
  for (const Node* item : opening->attributes) {
    auto* attribute = item->as<JSXAttribute>();
    if (attribute && attribute->name->is<JSXIdentifier>() && is_content_property(attribute->name->as<JSXIdentifier>()->name)) found = attribute;
  }
  return found;
}

bool is_absent(const Node* value) {
  auto* id = value->as<Identifier>();
  return value->is<NullLiteral>() || (id && id->name == "undefined");
}

// The `value` of a textarea, or its `defaultValue` when it has none.
const JSXAttribute* textarea_value(const JSXOpeningElement* opening) {
  if (const JSXAttribute* value = plain_attribute(opening, "value")) return value;
  return plain_attribute(opening, "defaultValue");
}

}  // namespace

const JSXAttribute* plain_attribute(const JSXOpeningElement* opening, std::string_view name) {
  const JSXAttribute* found = nullptr;
  for (const Node* item : opening->attributes) {
    auto* attribute = item->as<JSXAttribute>();
    if (attribute && attribute->name->is<JSXIdentifier>() && attribute->name->as<JSXIdentifier>()->name == name) found = attribute;
  }
  return found;
}

// `value={null}`, `value={undefined}` and `value={}` set no value.
bool is_absent_value(const JSXAttribute* attribute) {
  auto* container = attribute->value ? attribute->value->as<JSXExpressionContainer>() : nullptr;
  return container && (container->expression->is<JSXEmptyExpression>() || is_absent(container->expression));
}

bool is_content_property(std::string_view name) { return name == "innerHTML" || name == "textContent" || name == "innerText"; }

// The content a property gives: text escaped like any inserted value (`textContent`, `innerText`),
// or markup as the author wrote it (`innerHTML`). Known values are written now; `null` and
// `undefined` leave the element empty, as they do in the browser.
shared::Status AstSsrTransform::append_content_property(const JSXAttribute* attribute, SsrTemplate& tmpl) {
  const bool markup = attribute->name->as<JSXIdentifier>()->name == "innerHTML";
  const Node* value = attribute->value;
  std::string text;
  if (!value) {
    text = "true";
  } else if (auto* literal = value->as<StringLiteral>()) {
    text = literal->value;
  } else {
    const Node* expression = value->as<JSXExpressionContainer>()->expression;
    if (expression->is<JSXEmptyExpression>() || is_absent(expression)) return shared::success();
    if (auto known = shared::static_jsx_expression(expression, shared::StaticValueTable::none())) {
      text = shared::static_value_text(*known);
    } else {
      Node* copy = lowered_copy(expression);
      if (!copy) return Failure::reported();
      Span span = value->span();
      if (!markup) {
        tmpl.push_value(escape_expression(span, copy));
        return shared::success();
      }
      // `_$ssr(String(html ?? ""))`: the string itself as markup.
      auto* fallback = shared::make_generated<LogicalExpression>(arena_, span);
      fallback->left = copy;
      fallback->operator_ = Op::Coalesce;
      fallback->right = shared::make_string_literal(arena_, span, "");
      Node* string = call_expression(arena_, span, shared::make_identifier(arena_, span, "String"), shared::make_list(arena_, {fallback}));
      tmpl.push_value(call_helper(span, SsrHelper::Ssr, shared::make_list(arena_, {string})));
      return shared::success();
    }
  }
  if (markup)
    tmpl.append(text);
  else
    append_static_text(tmpl.current(), text);
  return shared::success();
}

bool expression_can_return_hydratable_child(const Node* expression) {
  switch (expression->kind) {
    case NodeKind::CallExpression:
    case NodeKind::JSXElement:
    case NodeKind::JSXFragment:
      return true;
    case NodeKind::MemberExpression:
      return is_children_read(expression);
    case NodeKind::ChainExpression:  // `props?.children`; an optional call is not
      return is_children_read(expression->as<ChainExpression>()->expression);
    case NodeKind::ConditionalExpression: {
      auto* conditional = expression->as<ConditionalExpression>();
      return expression_can_return_hydratable_child(conditional->consequent) ||
             expression_can_return_hydratable_child(conditional->alternate);
    }
    case NodeKind::LogicalExpression:
      return expression_can_return_hydratable_child(expression->as<LogicalExpression>()->right);
    default:
      return false;
  }
}

Expected<SsrAttribute> ssr_attribute(Arena& arena, const JSXAttribute* attribute) {
  const shared::AttributeName parts = shared::attribute_name(attribute);
  switch (parts.form) {
    case shared::AttributeForm::On:
    case shared::AttributeForm::OnCapture:
      // Refused as in the client modes, so that one source means one thing everywhere.
      if (!attribute->value || !attribute->value->is<JSXExpressionContainer>()) return Failure(shared::fail(shared::kListenerValue)).locate(attribute->span());
      return SsrAttribute{SsrAttribute::Kind::Drop, {}};
    case shared::AttributeForm::Use:
      if (!shared::is_directive_name(parts.local)) return Failure(shared::fail(shared::kUseDirectiveName)).locate(attribute->span());
      return SsrAttribute{SsrAttribute::Kind::Drop, {}};
    case shared::AttributeForm::Prop:
      return SsrAttribute{SsrAttribute::Kind::Drop, {}};
    case shared::AttributeForm::Bool:
      return SsrAttribute{SsrAttribute::Kind::Bool, parts.local};
    case shared::AttributeForm::Attr:
    case shared::AttributeForm::Plain:
      return SsrAttribute{SsrAttribute::Kind::Attribute, parts.local};
    case shared::AttributeForm::Named:
      break;
  }
  return SsrAttribute{SsrAttribute::Kind::Attribute, shared::qualified_attribute_name(arena, parts)};
}

bool is_component_element(const JSXElement* element) {
  return shared::is_component_name(element->openingElement->as<JSXOpeningElement>()->name);
}

Expected<Node*> AstSsrTransform::lower_element(JSXElement* element) {
  if (is_component_element(element)) return lower_component(element);
  for (const Node* attribute : element->openingElement->as<JSXOpeningElement>()->attributes) {
    if (attribute->is<JSXSpreadAttribute>()) return lower_spread_element(element, nullptr);
  }
  SsrTemplate tmpl;
  if (shared::Status built = ssr_template(element, hydratable_, tmpl); !built) return built.error();
  // A select that runs in its own arrow is the whole template.
  if (tmpl.values().size() == 1 && tmpl.parts()[0].empty() && tmpl.parts()[1].empty()) return tmpl.values()[0];
  use(SsrHelper::Ssr);
  return static_cast<Node*>(ssr_call(arena_, element->span(), tmpl));
}

shared::Status AstSsrTransform::ssr_template(JSXElement* element, bool outermost, SsrTemplate& tmpl) {
  shared::normalize_jsx_element(arena_, element);
  auto* opening = element->openingElement->as<JSXOpeningElement>();
  auto tag = shared::element_name(arena_, opening->name);
  if (!tag) return tag.error();
  if (*tag == "select") {
    if (const JSXAttribute* value = plain_attribute(opening, "value"); value && !is_absent_value(value))
      return select_template(element, *tag, value, outermost, tmpl);
  }
  return write_element(element, *tag, outermost, tmpl);
}

shared::Status AstSsrTransform::write_element(JSXElement* element, std::string_view tag, bool outermost, SsrTemplate& tmpl) {
  auto* opening = element->openingElement->as<JSXOpeningElement>();
  tmpl.current().append("<").append(tag);
  if (outermost) tmpl.push_value(hydration_key(element->span()));

  // Options see the select's value only as its direct content, not inside one another.
  const JSXElement* outer_option = current_option_;
  current_option_ = tag == "option" ? element : nullptr;
  shared::Status attributes = append_attributes(opening, tag, tmpl);
  current_option_ = outer_option;
  if (!attributes) return attributes;
  tmpl.append(">");
  if (shared::void_elements(tag)) return shared::success();  // children of a void element vanish

  // A textarea shows its value (or, without one, its default value) as its text, over its children.
  const SsrTemplate::Mark start = tmpl.mark();
  shared::Status written = shared::success();
  if (const JSXAttribute* field = tag == "textarea" ? textarea_value(opening) : nullptr)
    written = append_content_property(field, tmpl);
  else if (const JSXAttribute* content = content_property(opening))
    written = append_content_property(content, tmpl);
  else
    written = append_children(element->children, tag, tmpl);
  if (!written) return written;
  // The HTML parser drops one line break right after these start tags, so content that may begin
  // with one gets a line break of its own in front.
  if (tag == "pre" || tag == "textarea" || tag == "listing") {
    std::string& first = tmpl.part_at(start);
    const bool value_first = first.size() == start.current_length && tmpl.values().size() > start.values;
    const bool break_first = first.size() > start.current_length && first[start.current_length] == '\n';
    if (value_first || break_first) first.insert(start.current_length, "\n");
  }
  tmpl.current().append("</").append(tag).append(">");
  return shared::success();
}

shared::Status AstSsrTransform::append_children(const NodeList& children, std::string_view tag, SsrTemplate& tmpl) {
  ChildList list(*this, tmpl, tag);
  // The content of script, style and the other raw-text elements is written as it is: the parser
  // decodes no reference there, and only the element's own end tag ends it.
  const bool raw = shared::raw_text_element(tag);
  auto append_text = [&](std::string_view text, Span span) -> shared::Status {
    if (!raw) {
      append_static_text(tmpl.current(), text);
      return shared::success();
    }
    if (shared::ends_raw_text(tag, text)) {
      // Recorded at once: no other way of rendering the element could keep that text.
      record_failure(shared::fail("the text of <" + std::string(tag) + "> cannot contain \"</" + std::string(tag) +
                                  "\": the HTML parser ends the element there"),
                     span);
      return Failure::reported();
    }
    tmpl.append(text);
    return shared::success();
  };
  shared::JsxTextScratch text_scratch;  // for text that trimming or references change
  for (Node* child : children) {
    switch (child->kind) {
      case NodeKind::JSXText:
        if (shared::Status written = append_text(shared::jsx_text_value(child->as<JSXText>()->raw, text_scratch), child->span()); !written)
          return written;
        break;
      case NodeKind::JSXExpressionContainer: {
        const Node* expression = child->as<JSXExpressionContainer>()->expression;
        if (expression->is<JSXEmptyExpression>()) break;
        if (auto known = shared::static_jsx_expression(expression, shared::StaticValueTable::none())) {
          if (shared::Status written = append_text(shared::static_value_text(*known), child->span()); !written) return written;
          break;
        }
        Node* copy = lowered_copy(expression);
        if (!copy) return Failure::reported();
        list.add_deferrable(child->span(), escape_expression(child->span(), copy), expression_can_return_hydratable_child(expression));
        break;
      }
      case NodeKind::JSXSpreadChild: {
        Node* copy = lowered_copy(child->as<JSXSpreadChild>()->expression);
        if (!copy) return Failure::reported();
        list.add_deferrable(child->span(), escape_expression(child->span(), copy), true);
        break;
      }
      case NodeKind::JSXElement: {
        auto* nested = child->as<JSXElement>();
        if (is_component_element(nested)) {
          auto lowered = lower_component(nested);
          if (!lowered) return lowered.error().locate(nested->span());
          list.add_lowered(child->span(), *lowered);
          break;
        }
        const SsrTemplate::Mark before = tmpl.mark();
        shared::Status built = ssr_template(nested, false, tmpl);
        if (built) break;
        // What a template cannot hold (a spread, a fragment among the children) the runtime
        // renders: the child goes through `_$ssrElement`, and only that path's failure counts.
        if (failed()) return built.error();
        tmpl.rollback(before);
        auto lowered = lower_spread_element(nested, &tmpl);
        if (!lowered) return lowered.error().locate(nested->span());
        list.add_inline(child->span(), *lowered);
        break;
      }
      default:  // fragments were spliced into the children before (shared/jsx_forms.h)
        return shared::fail(shared::kUnsplicedFragment);
    }
  }
  return shared::success();
}

shared::Status AstSsrTransform::select_template(JSXElement* element, std::string_view tag, const JSXAttribute* value,
                                                bool outermost, SsrTemplate& tmpl) {
  SelectScope scope;
  scope.select = element->openingElement->as<JSXOpeningElement>();
  if (auto* literal = value->value ? value->value->as<StringLiteral>() : nullptr) {
    scope.known = std::string(literal->value);
  } else if (!value->value) {
    scope.known = "true";
  } else if (auto known = shared::static_jsx_expression(value->value->as<JSXExpressionContainer>()->expression,
                                                        shared::StaticValueTable::none())) {
    scope.known = shared::static_value_text(*known);
  }
  SelectScope* outer = select_;
  select_ = &scope;
  SsrTemplate inner;
  shared::Status built = write_element(element, tag, outermost, inner);
  select_ = outer;
  if (!built) return built;
  if (scope.known && !scope.runtime) {  // every option was decided here: the select joins the template
    const auto& parts = inner.parts();
    tmpl.append(parts[0]);
    for (size_t i = 0; i < inner.values().size(); ++i) {
      tmpl.push_value(inner.values()[i]);
      tmpl.append(parts[i + 1]);
    }
    return shared::success();
  }
  use(SsrHelper::Ssr);
  Span span = element->span();
  Node* body = ssr_call(arena_, span, inner);
  auto* arrow = shared::arrow_with_return(arena_, span, {kSelectValue, kOptionValue}, body);
  for (Node* local : scope.text_locals) arrow->params.push_back(arena_, local);
  // A value known now is handed to the arrow as `_select$`.
  NodeList arguments;
  if (scope.known) arguments.push_back(arena_, shared::make_string_literal(arena_, span, shared::TreeText(arena_, *scope.known)));
  tmpl.push_value(shared::call_expression(arena_, span, arrow, arguments));
  return shared::success();
}

}  // namespace jsxc::ssr
