// The attributes of a native element in a string template. What the server must not send is left
// out (event handlers, refs, DOM properties), what is known at compile time is decided here, and the
// rest is rendered by one helper call per attribute:
//
//   <input checked={false} disabled={d()} aria-busy={true} aria-label={l()}/>
//       -> "<input" + _$ssrAttribute("disabled", d()) + " aria-busy=\"true\"" + _$ssrAttribute("aria-label", l(), true) + ">"
//   <p class="a" classList={{ on: on(), big: true }} style={{ width: "1px", color: c() }}/>
//       -> "<p class=\"a big " + _$ssrClassName({ on: on() }) + "\" style=\"width:1px;" + _$ssrStyle({ color: c() }) + "\">"
#include <optional>
#include <string>

#include "shared/ast.h"
#include "shared/jsx_forms.h"
#include "shared/utils.h"
#include "ssr/transform.h"

namespace jsxc::ssr {

using namespace syntax;

namespace {

bool is_class_name(std::string_view name) { return name == "class" || name == "className" || name == "classList"; }

// Attributes whose "true" and "false" texts mean something of their own: they keep the text.
bool keeps_boolean_text(std::string_view name) {
  return name.starts_with("aria-") || name.starts_with("data-") || name == "contenteditable" || name == "draggable" ||
         name == "spellcheck";
}

enum class Truth : uint8_t { True, False, Unknown };

// The truth of a value written as a literal (`undefined` included); Unknown for anything else.
Truth static_truth(const Node* value) {
  if (auto* b = value->as<BooleanLiteral>()) return b->value ? Truth::True : Truth::False;
  if (value->is<NullLiteral>()) return Truth::False;
  if (auto* id = value->as<Identifier>()) return id->name == "undefined" ? Truth::False : Truth::Unknown;
  if (auto known = shared::static_expression(value, shared::StaticValueTable::none())) {
    if (auto* text = std::get_if<std::string>(&*known)) return text->empty() ? Truth::False : Truth::True;
    double number = std::get<double>(*known);
    return number != 0 && number == number ? Truth::True : Truth::False;
  }
  return Truth::Unknown;
}

// The key text of a plain `key: value` entry of an object literal; none for computed keys,
// methods, accessors and spreads (the object is then rendered whole at run time).
std::optional<std::string> plain_entry_key(const Node* item) {
  auto* property = item->as<Property>();
  if (!property || property->computed || property->method || property->prop_kind != PropKind::Init) return std::nullopt;
  return shared::static_style_key(property->key);
}

bool all_plain_entries(const ObjectExpression* object) {
  for (const Node* item : object->properties)
    if (!plain_entry_key(item)) return false;
  return true;
}

ObjectExpression* object_of(Arena& arena, Span span, const NodeList& entries) {
  auto* object = shared::make_generated<ObjectExpression>(arena, span);
  object->properties = entries;
  return object;
}

// The class names known at compile time, and the values that only the runtime can turn into names.
struct ClassParts {
  std::string names;
  NodeList dynamic;

  void add_name(std::string_view text) {
    size_t start = text.find_first_not_of(" \t\n\r\f");
    if (start == std::string_view::npos) return;
    size_t end = text.find_last_not_of(" \t\n\r\f");
    if (!names.empty()) names += ' ';
    names.append(text.substr(start, end - start + 1));
  }
};

// `{ a: true, b: on(), c: 0 }`: "a" is a name, `{ b: on() }` is left to the runtime, "c" is dropped.
void fold_class_object(Arena& arena, ObjectExpression* object, ClassParts& parts) {
  if (!all_plain_entries(object)) {
    parts.dynamic.push_back(arena, object);
    return;
  }
  NodeList rest;
  for (Node* item : object->properties) {
    auto* property = item->as<Property>();
    switch (static_truth(property->value)) {
      case Truth::True:
        parts.add_name(*plain_entry_key(item));
        break;
      case Truth::False:
        break;
      case Truth::Unknown:
        rest.push_back(arena, item);
        break;
    }
  }
  if (!rest.empty()) parts.dynamic.push_back(arena, object_of(arena, object->span(), rest));
}

void fold_class_value(Arena& arena, Node* value, ClassParts& parts, bool in_array) {
  if (auto* object = value->as<ObjectExpression>()) return fold_class_object(arena, object, parts);
  if (auto* array = value->as<ArrayExpression>(); array && !in_array) {
    for (Node* item : array->elements) {
      if (!item || item->is<SpreadElement>()) {
        parts.dynamic.push_back(arena, value);  // holes and spreads: the whole array at run time
        return;
      }
    }
    for (Node* item : array->elements) fold_class_value(arena, item, parts, true);
    return;
  }
  if (auto known = shared::static_expression(value, shared::StaticValueTable::none())) {
    parts.add_name(shared::static_value_text(*known));
    return;
  }
  // `false`, `null` and `undefined` name no class; `true` as a class value names none either.
  if (static_truth(value) != Truth::Unknown) return;
  parts.dynamic.push_back(arena, value);
}

// `{ width: "1px", color: c(), border: null }`: "width:1px" in the template, `{ color: c() }` at run
// time. Null for a style the template cannot split (a spread, a computed key, not an object).
struct StyleParts {
  std::string text;
  Node* dynamic = nullptr;
};

std::optional<StyleParts> fold_style_object(Arena& arena, ObjectExpression* object) {
  if (!all_plain_entries(object)) return std::nullopt;
  StyleParts parts;
  NodeList rest;
  for (Node* item : object->properties) {
    auto* property = item->as<Property>();
    auto* boolean = property->value->as<BooleanLiteral>();
    if (boolean && !boolean->value && rest.empty()) continue;  // `false` is left out, like null and undefined
    // Once an entry is dynamic, the later ones follow it at run time: CSS text is read in order, so
    // `{ margin: m(), "margin-top": 0 }` must not put "margin-top:0" before the shorthand.
    if (!rest.empty()) {
      rest.push_back(arena, item);
      continue;
    }
    std::string value;
    switch (shared::static_style_value(property->value, value)) {
      case shared::StyleValueKind::Omit:
        break;
      case shared::StyleValueKind::Text:
        if (!parts.text.empty()) parts.text += ';';
        parts.text.append(*plain_entry_key(item)).append(":").append(value);
        break;
      case shared::StyleValueKind::Dynamic:
        rest.push_back(arena, item);
        break;
    }
  }
  if (!rest.empty()) parts.dynamic = object_of(arena, object->span(), rest);
  return parts;
}

}  // namespace

// Server markup never carries what only a client can use: event handlers written as expressions
// (`onClick={...}`, `on:click`, `oncapture:click`), refs, and `prop:` properties.
bool is_client_only_attribute(const JSXAttribute* attribute) {
  if (auto* ns = attribute->name->as<JSXNamespacedName>()) {
    std::string_view prefix = ns->namespace_->as<JSXIdentifier>()->name;
    return prefix == "prop" || prefix == "on" || prefix == "oncapture";
  }
  std::string_view name = attribute->name->as<JSXIdentifier>()->name;
  if (name == "ref") return true;
  return name.size() > 2 && name.starts_with("on") && attribute->value && attribute->value->is<JSXExpressionContainer>();
}

shared::Status AstSsrTransform::append_attributes(const JSXOpeningElement* opening, std::string_view tag, SsrTemplate& tmpl) {
  bool class_written = false;
  // An option of a select with a value is `selected` by that value alone.
  const bool chosen_by_select = tag == "option" && select_ && current_option_;
  bool option_value_written = false;
  for (const Node* item : opening->attributes) {
    auto* attribute = item->as<JSXAttribute>();
    if (!attribute) return shared::fail(kSpreadAttributes);
    auto shown = ssr_attribute(arena_, attribute);
    if (!shown) return shown.error();
    if (shown->kind == SsrAttribute::Kind::Drop || is_client_only_attribute(attribute)) continue;
    shared::TreeText name = shown->name;
    const Node* value = attribute->value;
    if (shown->kind == SsrAttribute::Kind::Bool) {
      if (shared::Status written = append_bool_attribute(tmpl, name, value); !written) return written;
      continue;
    }
    const bool plain = attribute->name->is<JSXIdentifier>();  // `attr:class` is no class list
    if (plain && (is_content_property(name) || name == "children")) continue;  // content, not attributes
    if (plain) {
      // The form properties the markup has no attribute for: a textarea's value is its text, a
      // select's value marks its options, and an input's defaults are the attributes they reflect.
      if (tag == "textarea" && (name == "value" || name == "defaultValue")) continue;
      if (tag == "select" && name == "value") {
        if (!select_ || select_->select != opening) continue;  // `value={null}`: no option is chosen
        if (!select_->known) {
          Node* copy = lowered_copy(value->as<JSXExpressionContainer>()->expression);
          if (!copy) return Failure::reported();
          Span span = value->span();
          auto* hold = shared::make_generated<AssignmentExpression>(arena_, span);
          hold->left = shared::make_identifier(arena_, span, kSelectValue);
          hold->operator_ = Op::Assign;
          hold->right = shared::call_expression(arena_, span, shared::make_identifier(arena_, span, "String"), shared::make_list(arena_, {copy}));
          auto* sequence = shared::make_generated<SequenceExpression>(arena_, span);
          sequence->expressions = shared::make_list(arena_, {hold, shared::make_string_literal(arena_, span, "")});
          tmpl.push_value(sequence);  // `(_select$ = v, "")`: held once, in its place, rendering nothing
        }
        continue;
      }
      if (chosen_by_select && name == "selected") continue;
      if (chosen_by_select && name == "value" && !is_absent_value(attribute)) {
        option_value_written = true;
        if (shared::Status written = append_option_selected(current_option_, attribute, tmpl); !written) return written;
        continue;
      }
      if (tag == "input" && name == "defaultValue") {
        if (plain_attribute(opening, "value")) continue;
        name = "value";
      } else if (tag == "input" && name == "defaultChecked") {
        if (plain_attribute(opening, "checked")) continue;
        name = "checked";
      }
    }
    if (plain && is_class_name(name)) {
      if (class_written) continue;
      class_written = true;
      if (shared::Status written = append_class_attribute(opening, tmpl); !written) return written;
      continue;
    }
    if (plain && name == "style" && value && value->is<JSXExpressionContainer>()) {
      if (shared::Status written = append_style_attribute(value->as<JSXExpressionContainer>()->expression, tmpl); !written) return written;
      continue;
    }
    if (!value) {
      tmpl.append(" ");
      tmpl.append(name);
      continue;
    }
    // The parser hands over string values with their entities decoded ("a &amp; b" is "a & b"), so
    // escaping them once gives the markup that means the same text.
    if (auto* literal = value->as<StringLiteral>()) {
      tmpl.current().append(" ").append(name).append("=\"").append(escape_html_attribute(literal->value)).append("\"");
      continue;
    }
    const Node* expression = value->as<JSXExpressionContainer>()->expression;
    if (expression->is<JSXEmptyExpression>()) continue;  // `a={}` sets nothing
    // `false`, `null` and `undefined` leave the attribute out and `true` writes the bare name,
    // except where the text itself means something (`aria-hidden="true"`).
    const bool keeps_text = keeps_boolean_text(name);
    auto* boolean = expression->as<BooleanLiteral>();
    auto* id = expression->as<Identifier>();
    if (expression->is<NullLiteral>() || (id && id->name == "undefined") || (boolean && !boolean->value && !keeps_text)) continue;
    if (boolean && !keeps_text) {
      tmpl.append(" ");
      tmpl.append(name);
      continue;
    }
    if (auto known = shared::static_jsx_expression(expression, shared::StaticValueTable::none())) {
      tmpl.current().append(" ").append(name).append("=\"").append(escape_html_attribute(shared::static_value_text(*known))).append("\"");
      continue;
    }
    Node* copy = lowered_copy(expression);
    if (!copy) return Failure::reported();
    // `_$ssrAttribute("title", t())`; `_$ssrAttribute("aria-busy", b(), true)` writes booleans as text.
    Span span = value->span();
    NodeList arguments = shared::make_list(arena_, {shared::make_string_literal(arena_, span, name), copy});
    if (keeps_text) arguments.push_back(arena_, shared::make_boolean_literal(arena_, span, true));
    tmpl.push_value(call_helper(span, SsrHelper::SsrAttribute, arguments));
  }
  if (chosen_by_select && !option_value_written) return append_option_selected(current_option_, nullptr, tmpl);
  return shared::success();
}

namespace {

// An option's value without a `value` attribute: its text, blanks trimmed and runs of them made
// one; none when the text is known only at run time.
std::optional<std::string> option_text(const JSXElement* option) {
  std::string text;
  for (const Node* child : option->children) {
    if (auto* jsx_text = child->as<JSXText>()) {
      text += shared::decode_html_entities(jsx_text->raw);
    } else if (auto* container = child->as<JSXExpressionContainer>()) {
      if (container->expression->is<JSXEmptyExpression>()) continue;
      auto known = shared::static_jsx_expression(container->expression, shared::StaticValueTable::none());
      if (!known) return std::nullopt;
      text += shared::static_value_text(*known);
    } else {
      return std::nullopt;
    }
  }
  std::string out;
  bool blank = false;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

}  // namespace

namespace {

Node* method_call(Arena& arena, Span span, Node* object, shared::TreeText method, NodeList arguments) {
  auto* member = shared::make_generated<MemberExpression>(arena, span);
  member->object = object;
  member->property = shared::make_identifier(arena, span, method);
  return shared::call_expression(arena, span, member, arguments);
}

}  // namespace

// `<option>{a} b</option>` -> `("" + ((_text$ = a) == null || typeof _text$ === "boolean" ? "" : _text$) + " b")
// .replace(/[\t\n\f\r ]+/g, " ").replace(/^ | $/g, "")`, and the option's text reads `_text$`: what
// the option shows, as its value property reads it (nothing for null, undefined and booleans).
Node* AstSsrTransform::runtime_option_text(const JSXElement* option) {
  for (const Node* child : option->children)
    if (!child->is<JSXText>() && !child->is<JSXExpressionContainer>()) return nullptr;
  const Span span = option->span();
  Node* text = shared::make_string_literal(arena_, span, "");
  shared::JsxTextScratch text_scratch;  // for text that trimming or references change
  for (Node* child : option->children) {
    Node* part = nullptr;
    if (auto* jsx_text = child->as<JSXText>()) {
      shared::TreeText value = shared::jsx_text_value(arena_, *jsx_text, text_scratch);
      if (value.empty()) continue;
      part = shared::make_string_literal(arena_, child->span(), value);
    } else {
      auto* container = child->as<JSXExpressionContainer>();
      if (container->expression->is<JSXEmptyExpression>()) continue;
      if (auto known = shared::static_jsx_expression(container->expression, shared::StaticValueTable::none())) {
        part = shared::make_string_literal(arena_, child->span(), shared::TreeText(arena_, shared::static_value_text(*known)));
      } else {
        Node* copy = lowered_copy(container->expression);
        if (!copy) return nullptr;
        Span at = container->span();
        shared::TreeText local(arena_, shared::indexed_local("_text", select_->text_locals.size() + 1));
        select_->text_locals.push_back(arena_, shared::make_identifier(arena_, at, local));
        auto* hold = shared::make_generated<AssignmentExpression>(arena_, at);
        hold->left = shared::make_identifier(arena_, at, local);
        hold->operator_ = Op::Assign;
        hold->right = copy;
        auto* type = shared::make_generated<UnaryExpression>(arena_, at);
        type->operator_ = Op::TypeOf;
        type->prefix = true;
        type->argument = shared::make_identifier(arena_, at, local);
        auto* none = shared::make_generated<LogicalExpression>(arena_, at);
        none->left = shared::make_binary(arena_, at, shared::make_parenthesized(arena_, at, hold), Op::Eq, shared::make_generated<NullLiteral>(arena_, at));
        none->operator_ = Op::LogicalOr;
        none->right = shared::make_binary(arena_, at, type, Op::StrictEq, shared::make_string_literal(arena_, at, "boolean"));
        auto* shown = shared::make_generated<ConditionalExpression>(arena_, at);
        shown->test = none;
        shown->consequent = shared::make_string_literal(arena_, at, "");
        shown->alternate = shared::make_identifier(arena_, at, local);
        part = shared::make_parenthesized(arena_, at, shown);
        // The option's own text reads the value held here.
        container->expression = shared::make_identifier(arena_, at, local);
      }
    }
    text = shared::make_binary(arena_, span, text, Op::Add, part);
  }
  Node* collapsed = method_call(arena_, span, shared::make_parenthesized(arena_, span, text), "replace",
                                shared::make_list(arena_, {shared::make_regex_literal(arena_, span, "[\\t\\n\\f\\r ]+", "g"), shared::make_string_literal(arena_, span, " ")}));
  return method_call(arena_, span, collapsed, "replace",
                     shared::make_list(arena_, {shared::make_regex_literal(arena_, span, "^ | $", "g"), shared::make_string_literal(arena_, span, "")}));
}

// With `value` (present, not absent), writes the option's value attribute too: a known one as
// text, a dynamic one as `_$ssrAttribute("value", _option$ = v)`, held for the comparison. Then
// ` selected` when both values are known and equal, `_$ssrAttribute("selected", a === b)` when
// either is known only at run time (compared as strings, as the select's value property does).
shared::Status AstSsrTransform::append_option_selected(const JSXElement* option, const JSXAttribute* value, SsrTemplate& tmpl) {
  Span span = value ? value->span() : option->span();
  std::optional<std::string> known;
  Node* held = nullptr;
  if (!value) {
    known = option_text(option);
    if (!known) {
      held = runtime_option_text(option);
      if (!held) return shared::success();  // elements inside: left unmarked
      select_->runtime = true;
    }
  } else if (!value->value) {
    known = "true";
  } else if (auto* literal = value->value->as<StringLiteral>()) {
    known = std::string(literal->value);
  } else {
    const Node* expression = value->value->as<JSXExpressionContainer>()->expression;
    if (auto text = shared::static_jsx_expression(expression, shared::StaticValueTable::none())) {
      known = shared::static_value_text(*text);
    } else {
      Node* copy = lowered_copy(expression);
      if (!copy) return Failure::reported();
      auto* hold = shared::make_generated<AssignmentExpression>(arena_, span);
      hold->left = shared::make_identifier(arena_, span, kOptionValue);
      hold->operator_ = Op::Assign;
      hold->right = copy;
      tmpl.push_value(call_helper(span, SsrHelper::SsrAttribute, shared::make_list(arena_, {shared::make_string_literal(arena_, span, "value"), hold})));
      held = shared::call_expression(arena_, span, shared::make_identifier(arena_, span, "String"),
                                     shared::make_list(arena_, {shared::make_identifier(arena_, span, kOptionValue)}));
      select_->runtime = true;
    }
  }
  if (value && known) tmpl.current().append(" value=\"").append(escape_html_attribute(*known)).append("\"");
  // Only the first option that the value names is chosen: decided now while every option before
  // was, then by the page, where `_select$` (the value as a string) is cleared once it matched.
  if (select_->matched) return shared::success();
  if (known && select_->known && !select_->runtime) {
    if (*known == *select_->known) {
      tmpl.append(" selected");
      select_->matched = true;
    }
    return shared::success();
  }
  Node* left = held ? held : shared::make_string_literal(arena_, span, shared::TreeText(arena_, *known));
  Node* same = shared::make_binary(arena_, span, left, Op::StrictEq, shared::make_identifier(arena_, span, kSelectValue));
  auto* clear = shared::make_generated<AssignmentExpression>(arena_, span);
  clear->left = shared::make_identifier(arena_, span, kSelectValue);
  clear->operator_ = Op::Assign;
  clear->right = shared::make_generated<NullLiteral>(arena_, span);
  auto* chosen = shared::make_generated<LogicalExpression>(arena_, span);
  chosen->left = same;
  chosen->operator_ = Op::LogicalAnd;
  chosen->right = shared::make_not(arena_, span, shared::make_parenthesized(arena_, span, clear));
  tmpl.push_value(call_helper(span, SsrHelper::SsrAttribute, shared::make_list(arena_, {shared::make_string_literal(arena_, span, "selected"), chosen})));
  select_->runtime = true;  // compared when the page is rendered
  return shared::success();
}

// `bool:x`: ` x` when the value is truthy, nothing otherwise; a value known only at run time is
// rendered by `_$ssrAttribute("x", !!v)`.
shared::Status AstSsrTransform::append_bool_attribute(SsrTemplate& tmpl, shared::TreeText name, const Node* value) {
  if (auto truthy = shared::static_truthiness(value)) {
    if (*truthy) tmpl.current().append(" ").append(name);
    return shared::success();
  }
  Node* copy = lowered_copy(value->as<JSXExpressionContainer>()->expression);
  if (!copy) return Failure::reported();
  Span span = value->span();
  Node* truth = shared::make_not(arena_, span, shared::make_not(arena_, span, copy));
  tmpl.push_value(call_helper(span, SsrHelper::SsrAttribute, shared::make_list(arena_, {shared::make_string_literal(arena_, span, name), truth})));
  return shared::success();
}

// `class`, `className` and `classList` make one `class` attribute, at the place of the first: the
// names known now, then the runtime's names of the rest; nothing at all when no name can result.
shared::Status AstSsrTransform::append_class_attribute(const JSXOpeningElement* opening, SsrTemplate& tmpl) {
  ClassParts parts;
  Span span = opening->span();
  for (const Node* item : opening->attributes) {
    auto* attribute = item->as<JSXAttribute>();
    if (!attribute || !attribute->name->is<JSXIdentifier>() || !is_class_name(attribute->name->as<JSXIdentifier>()->name)) continue;
    const Node* value = attribute->value;
    if (!value) continue;
    if (auto* literal = value->as<StringLiteral>()) {
      parts.add_name(literal->value);
      continue;
    }
    const Node* expression = value->as<JSXExpressionContainer>()->expression;  // an element value is in one
    if (expression->is<JSXEmptyExpression>()) continue;
    Node* copy = lowered_copy(expression);
    if (!copy) return Failure::reported();
    fold_class_value(arena_, copy, parts, false);
    span = value->span();
  }
  if (parts.names.empty() && parts.dynamic.empty()) return shared::success();
  tmpl.current().append(" class=\"").append(escape_html_attribute(parts.names));
  if (!parts.dynamic.empty()) {
    if (!parts.names.empty()) tmpl.append(" ");
    Node* rest = parts.dynamic.size() == 1 ? parts.dynamic[0] : nullptr;
    if (!rest) {
      auto* array = shared::make_generated<ArrayExpression>(arena_, span);
      array->elements = parts.dynamic;
      rest = array;
    }
    tmpl.push_value(call_helper(span, SsrHelper::SsrClassName, shared::make_list(arena_, {rest})));
  }
  tmpl.append("\"");
  return shared::success();
}

// `style={...}`: a string as it is; an object as CSS text, with the entries known now folded in and
// the rest rendered by `_$ssrStyle`; nothing when every entry is left out.
shared::Status AstSsrTransform::append_style_attribute(const Node* expression, SsrTemplate& tmpl) {
  if (expression->is<JSXEmptyExpression>()) return shared::success();
  if (static_truth(expression) == Truth::False && !expression->is<StringLiteral>()) return shared::success();
  if (auto known = shared::static_expression(expression, shared::StaticValueTable::none())) {
    tmpl.current().append(" style=\"").append(escape_html_attribute(shared::static_value_text(*known))).append("\"");
    return shared::success();
  }
  Node* copy = lowered_copy(expression);
  if (!copy) return Failure::reported();
  StyleParts parts;
  if (auto* object = copy->as<ObjectExpression>()) {
    if (auto folded = fold_style_object(arena_, object))
      parts = std::move(*folded);
    else
      parts.dynamic = copy;
  } else {
    parts.dynamic = copy;
  }
  if (parts.text.empty() && !parts.dynamic) return shared::success();
  tmpl.current().append(" style=\"").append(escape_html_attribute(parts.text));
  if (parts.dynamic) {
    if (!parts.text.empty()) tmpl.append(";");
    tmpl.push_value(call_helper(parts.dynamic->span(), SsrHelper::SsrStyle, shared::make_list(arena_, {parts.dynamic})));
  }
  tmpl.append("\"");
  return shared::success();
}

}  // namespace jsxc::ssr
