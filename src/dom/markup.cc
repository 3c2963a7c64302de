#include "dom/markup.h"

#include <algorithm>
#include <array>

#include "shared/constants.h"
#include "shared/utils.h"

namespace jsxc::dom {

using namespace syntax;

namespace {

constexpr std::array<std::string_view, 21> kAlwaysClosedTags = {
    "title", "style", "a",    "strong", "small", "b",      "u",        "i",        "em",      "s",       "code",
    "object", "table", "button", "textarea", "select", "iframe", "script", "noscript", "template", "fieldset"};

constexpr std::array<std::string_view, 53> kInlineTags = {
    "a",      "abbr",   "acronym", "b",      "bdi",    "bdo",      "big",    "br",       "button", "canvas", "cite",
    "code",   "data",   "datalist", "del",   "dfn",    "em",       "embed",  "i",        "iframe", "img",    "input",
    "ins",    "kbd",    "label",  "map",     "mark",   "meter",    "noscript", "object", "output", "picture", "progress",
    "q",      "ruby",   "s",      "samp",    "script", "select",   "slot",   "small",    "span",   "strong", "sub",
    "sup",    "svg",    "template", "textarea", "time", "u",       "tt",     "var",      "video"};

constexpr std::array<std::string_view, 34> kBlockTags = {
    "address", "article", "aside", "blockquote", "dd",  "details", "dialog", "div",    "dl",     "dt",   "fieldset", "figcaption",
    "figure",  "footer",  "form",  "h1",         "h2",  "h3",      "h4",     "h5",     "h6",     "header", "hgroup", "hr",
    "li",      "main",    "menu",  "nav",        "ol",  "p",       "pre",    "section", "table", "ul"};

template <class List>
bool contains(const List& list, std::string_view name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

void push_unique(std::vector<std::string_view>& list, std::string_view name) {
  if (!contains(list, name)) list.push_back(name);
}

// "class"/"style" values: carriage returns removed, every whitespace run one blank (not trimmed).
std::string collapse_whitespace(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  bool in_run = false;
  for (size_t i = 0; i < value.size();) {
    if (value[i] == '\r') {
      ++i;
      continue;
    }
    if (uint32_t n = shared::whitespace_length(value, i)) {
      if (!in_run) out += ' ';
      in_run = true;
      i += n;
      continue;
    }
    in_run = false;
    out += value[i++];
  }
  return out;
}

}  // namespace

std::string_view attribute_string_text(const StringLiteral* literal) {
  std::string_view raw = literal->raw;
  if (raw.size() >= 2) return raw.substr(1, raw.size() - 2);
  return literal->value;
}

std::optional<std::string> static_style_key(const Node* key) {
  if (auto* id = key->as<Identifier>()) return std::string(id->name);
  if (auto* str = key->as<StringLiteral>()) return std::string(str->value);
  if (auto* num = key->as<NumericLiteral>()) return shared::format_number(num->value);
  return std::nullopt;
}

StyleValueKind static_style_value(const Node* value, std::string& text) {
  if (value->is<NullLiteral>()) return StyleValueKind::Omit;
  if (auto* id = value->as<Identifier>()) return id->name == "undefined" ? StyleValueKind::Omit : StyleValueKind::Dynamic;
  if (auto* num = value->as<NumericLiteral>()) {
    text = shared::format_number(num->value);
    return StyleValueKind::Text;
  }
  if (auto* str = value->as<StringLiteral>()) {
    text = std::string(str->value);
    return StyleValueKind::Text;
  }
  return StyleValueKind::Dynamic;
}

std::string escape_markup_text(std::string text) {
  shared::replace_all(text, "<", "&lt;");
  return text;
}

std::string escape_markup_value(std::string text) {
  shared::replace_all(text, "&", "&amp;");
  shared::replace_all(text, "<", "&lt;");
  return text;
}

void append_static_attribute_value(std::string& markup, std::string_view name, std::string_view value, bool omit_quotes,
                                   bool omit_attribute_spacing) {
  std::string normalised;
  if (name == "class" || name == "style") {
    normalised = collapse_whitespace(value);
    if (name == "style") {
      shared::replace_all(normalised, "; ", ";");
      shared::replace_all(normalised, ": ", ":");
    }
    value = normalised;
  }
  // `id="a"title="b"` is valid HTML: with quotes, the blank after a closing quote may go.
  bool joined = !omit_quotes && omit_attribute_spacing && !markup.empty() && markup.back() == '"';
  if (!joined) markup += ' ';
  markup.append(name).append("=").append(shared::format_attribute_value_with_quotes(value, omit_quotes));
}

std::optional<std::string> static_style_object_value(const Node* expression) {
  auto* object = expression->as<ObjectExpression>();
  if (!object) return std::nullopt;
  std::string out;
  for (const Node* member : object->properties) {
    auto* prop = member->as<Property>();
    if (!prop || prop->computed) return std::nullopt;
    auto key = static_style_key(prop->key);
    if (!key) return std::nullopt;
    std::string value;
    switch (static_style_value(prop->value, value)) {
      case StyleValueKind::Dynamic:
        return std::nullopt;
      case StyleValueKind::Omit:
        continue;
      case StyleValueKind::Text:
        if (!out.empty()) out += ';';
        out.append(*key).append(":").append(value);
        break;
    }
  }
  return out;
}

Expected<AttributeStatus> append_static_template_attribute(AstDomTransform& t, const Node* item, std::string& markup) {
  const auto* attribute = item->as<JSXAttribute>();
  if (!attribute) return AttributeStatus::Spread;
  const bool omit_quotes = t.flags().omit_quotes;
  const bool omit_spacing = t.flags().omit_attribute_spacing;
  if (auto* ns = attribute->name->as<JSXNamespacedName>()) {
    std::string_view prefix = ns->namespace_->as<JSXIdentifier>()->name;
    if (prefix == "prop" || prefix == "svg" || prefix == "xml" || prefix == "xlink" || prefix == "mathml") return AttributeStatus::Dynamic;
    return shared::fail(kNamespacedAttributes);
  }
  std::string_view name = attribute->name->as<JSXIdentifier>()->name;
  const Node* value = attribute->value;
  if (!value) {
    markup.append(" ").append(name);
    return AttributeStatus::Static;
  }
  if (auto* str = value->as<StringLiteral>()) {
    append_static_attribute_value(markup, name, shared::decode_html_entities(attribute_string_text(str)), omit_quotes, omit_spacing);
    return AttributeStatus::Static;
  }
  if (value->is<JSXElement>() || value->is<JSXFragment>()) return shared::fail(kJsxAttributeValues);
  const Node* expression = value->as<JSXExpressionContainer>()->expression;
  if (name == "style") {
    if (auto style = static_style_object_value(expression)) {
      if (!style->empty()) append_static_attribute_value(markup, name, *style, omit_quotes, omit_spacing);
      return AttributeStatus::Static;
    }
  }
  auto known = shared::static_jsx_expression(expression, t.static_values());
  if (!known) return AttributeStatus::Dynamic;
  append_static_attribute_value(markup, name, escape_markup_value(shared::static_value_text(*known)), omit_quotes, omit_spacing);
  return AttributeStatus::Static;
}

bool should_close_tag(const AstDomTransform& t, std::string_view tag, const CloseTagContext& context) {
  if (shared::void_elements(tag)) return false;
  if (context.last && t.flags().omit_last_closing_tag) {
    if (!context.close_list) return false;
    if (t.flags().omit_nested_closing_tags) return contains(*context.close_list, tag);
    return true;
  }
  return true;
}

std::optional<std::vector<std::string_view>> child_close_context(const AstDomTransform& t, std::string_view tag,
                                                                 const CloseTagContext& context) {
  if (!should_close_tag(t, tag, context)) return context.close_list;
  std::vector<std::string_view> list =
      context.close_list ? *context.close_list : std::vector<std::string_view>(kAlwaysClosedTags.begin(), kAlwaysClosedTags.end());
  push_unique(list, tag);
  if (contains(kInlineTags, tag))
    for (std::string_view block : kBlockTags) push_unique(list, block);
  return list;
}

}  // namespace jsxc::dom
