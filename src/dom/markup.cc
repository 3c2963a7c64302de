#include "dom/markup.h"

#include <algorithm>
#include <iterator>

#include "shared/constants.h"
#include "shared/jsx_forms.h"
#include "shared/utils.h"
#include "syntax/lexer.h"

namespace jsxc::dom {

using namespace syntax;

namespace {

// What the closing-tag rules know of a tag: closed inside any element whose own closing tag is
// written (kAlwaysClosed), inline (its closing tag, when written, makes the block tags below it
// closed too: kInline), a block tag (kBlock). One sorted table, looked up by binary search.
constexpr uint8_t kAlwaysClosed = 1, kInline = 2, kBlock = 4;

struct TagEntry {
  std::string_view name;
  uint8_t classes;
};

constexpr TagEntry kTagClasses[] = {
    {"a", kAlwaysClosed | kInline}, {"abbr", kInline}, {"acronym", kInline}, {"address", kBlock},
    {"article", kBlock}, {"aside", kBlock}, {"b", kAlwaysClosed | kInline}, {"bdi", kInline}, {"bdo", kInline},
    {"big", kInline}, {"blockquote", kBlock}, {"br", kInline}, {"button", kAlwaysClosed | kInline},
    {"canvas", kInline}, {"cite", kInline}, {"code", kAlwaysClosed | kInline}, {"data", kInline},
    {"datalist", kInline}, {"dd", kBlock}, {"del", kInline}, {"details", kBlock}, {"dfn", kInline},
    {"dialog", kBlock}, {"div", kBlock}, {"dl", kBlock}, {"dt", kBlock}, {"em", kAlwaysClosed | kInline},
    {"embed", kInline}, {"fieldset", kAlwaysClosed | kBlock}, {"figcaption", kBlock}, {"figure", kBlock},
    {"footer", kBlock}, {"form", kBlock}, {"h1", kBlock}, {"h2", kBlock}, {"h3", kBlock}, {"h4", kBlock},
    {"h5", kBlock}, {"h6", kBlock}, {"header", kBlock}, {"hgroup", kBlock}, {"hr", kBlock},
    {"i", kAlwaysClosed | kInline}, {"iframe", kAlwaysClosed | kInline}, {"img", kInline}, {"input", kInline},
    {"ins", kInline}, {"kbd", kInline}, {"label", kInline}, {"li", kBlock}, {"main", kBlock}, {"map", kInline},
    {"mark", kInline}, {"menu", kBlock}, {"meter", kInline}, {"nav", kBlock}, {"noscript", kAlwaysClosed | kInline},
    {"object", kAlwaysClosed | kInline}, {"ol", kBlock}, {"output", kInline}, {"p", kBlock}, {"picture", kInline},
    {"pre", kBlock}, {"progress", kInline}, {"q", kInline}, {"ruby", kInline}, {"s", kAlwaysClosed | kInline},
    {"samp", kInline}, {"script", kAlwaysClosed | kInline}, {"section", kBlock}, {"select", kAlwaysClosed | kInline},
    {"slot", kInline}, {"small", kAlwaysClosed | kInline}, {"span", kInline}, {"strong", kAlwaysClosed | kInline},
    {"style", kAlwaysClosed}, {"sub", kInline}, {"sup", kInline}, {"svg", kInline},
    {"table", kAlwaysClosed | kBlock}, {"template", kAlwaysClosed | kInline}, {"textarea", kAlwaysClosed | kInline},
    {"time", kInline}, {"title", kAlwaysClosed}, {"tt", kInline}, {"u", kAlwaysClosed | kInline}, {"ul", kBlock},
    {"var", kInline}, {"video", kInline},
};

constexpr bool sorted_by_name(const TagEntry* begin, const TagEntry* end) {
  for (const TagEntry* e = begin; e + 1 < end; ++e)
    if (!(e->name < e[1].name)) return false;
  return true;
}
static_assert(sorted_by_name(std::begin(kTagClasses), std::end(kTagClasses)), "kTagClasses must be sorted by name");

uint8_t tag_classes(std::string_view tag) {
  const TagEntry* end = std::end(kTagClasses);
  const TagEntry* it = std::lower_bound(std::begin(kTagClasses), end, tag, [](const TagEntry& e, std::string_view name) { return e.name < name; });
  return it != end && it->name == tag ? it->classes : 0;
}

bool close_list_contains(const CloseList& list, std::string_view tag) {
  uint8_t classes = tag_classes(tag);
  if (classes & kAlwaysClosed) return true;
  if ((classes & kBlock) && list.blocks) return true;
  for (const CloseList* link = &list; link; link = link->parent)
    if (link->tag == tag) return true;
  return false;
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

bool false_is_a_value(std::string_view name) {
  return name.substr(0, 5) == "aria-" || name.substr(0, 5) == "data-" || name == "contenteditable" || name == "contentEditable" ||
         name == "draggable" || name == "spellcheck" || name == "writingsuggestions";
}

}  // namespace

bool renders_nothing(const Node* expression) {
  return expression->is<JSXEmptyExpression>() || expression->is<BooleanLiteral>() || expression->is<NullLiteral>();
}

void append_escaped_markup_text(std::string& out, std::string_view text) {
  size_t from = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    std::string_view reference;
    switch (text[i]) {
      case '&':
        reference = "&amp;";
        break;
      case '<':
        reference = "&lt;";
        break;
      case '\r':  // the parser reads a carriage return as a line feed; a reference keeps it
        reference = "&#13;";
        break;
      default:
        continue;
    }
    out.append(text, from, i - from).append(reference);
    from = i + 1;
  }
  out.append(text, from, std::string_view::npos);
}

void append_attribute_markup(std::string& out, std::string_view value, bool omit_quotes) {
  // An unquoted value ends at HTML whitespace and breaks at quotes, "=", "<", ">" and "`"; vertical
  // tabs and no-break spaces are quoted too, since some parsers end the value there.
  static constexpr shared::ByteSet kQuoted("\t\n\v\f\r \"'=<>`");
  bool unquoted = omit_quotes && !value.empty() && !kQuoted.any_in(value) &&
                  value.find("\xC2\xA0") == std::string_view::npos;
  if (!unquoted) out += '"';
  for (size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    char next = i + 1 < value.size() ? value[i + 1] : '\0';
    bool reference = (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') || (next >= '0' && next <= '9') || next == '#';
    if (c == '&' && reference)
      out += "&amp;";
    else if (c == '"')
      out += "&quot;";
    else if (c == '\r')
      out += "&#13;";
    else
      out += c;
  }
  if (!unquoted) out += '"';
}

void append_static_attribute_value(std::string& markup, std::string_view name, std::string_view value, bool omit_quotes,
                                   bool omit_attribute_spacing) {
  // `className` means `class` here as everywhere else (the class list and the runtime helper set
  // `class`); as written it would be an attribute no browser reads.
  if (name == "className") name = "class";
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
  markup.append(name).append("=");
  append_attribute_markup(markup, value, omit_quotes);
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
  const Node* value = attribute->value;
  const shared::AttributeName parts = shared::attribute_name(attribute);
  // The name the markup shows: `xlink:href` and `foo:bar` as written (the HTML parser puts
  // `xlink:`, `xml:` and `xmlns:` names in their namespaces inside SVG), `attr:x` as `x`.
  std::string_view name = parts.local;
  switch (parts.form) {
    case shared::AttributeForm::Plain:
    case shared::AttributeForm::Attr:
      break;
    case shared::AttributeForm::Named:
      name = shared::qualified_attribute_name(t.arena(), parts);
      break;
    case shared::AttributeForm::Bool: {
      // Present exactly when truthy: a bare name, or nothing.
      auto truthy = shared::static_truthiness(value);
      if (!truthy) return AttributeStatus::Dynamic;
      if (*truthy) markup.append(" ").append(name);
      return AttributeStatus::Static;
    }
    default:  // prop:, on:, oncapture:, use: are code, never markup
      return AttributeStatus::Dynamic;
  }
  if (!value) {
    markup.append(" ").append(name);
    return AttributeStatus::Static;
  }
  if (auto* str = value->as<StringLiteral>()) {
    append_static_attribute_value(markup, name, shared::decode_html_entities(attribute_string_text(str)), omit_quotes, omit_spacing);
    return AttributeStatus::Static;
  }
  const Node* expression = value->as<JSXExpressionContainer>()->expression;
  if (name == "style") {
    if (auto style = static_style_object_value(expression)) {
      if (!style->empty()) append_static_attribute_value(markup, name, *style, omit_quotes, omit_spacing);
      return AttributeStatus::Static;
    }
  }
  // `false`, `null` and `undefined` leave the attribute out, as the runtime's setAttribute does;
  // where "false" is a value of its own (aria-*, data-*, draggable, ...) `false` is written as text.
  const bool is_false = expression->is<BooleanLiteral>() && !expression->as<BooleanLiteral>()->value;
  if (expression->is<NullLiteral>() || (expression->is<Identifier>() && expression->as<Identifier>()->name == "undefined") ||
      (is_false && !false_is_a_value(name)))
    return AttributeStatus::Static;
  auto known = shared::static_jsx_expression(expression, t.static_values());
  if (!known) return AttributeStatus::Dynamic;
  append_static_attribute_value(markup, name, shared::static_value_text(*known), omit_quotes, omit_spacing);
  return AttributeStatus::Static;
}

bool should_close_tag(const AstDomTransform& t, std::string_view tag, const CloseTagContext& context) {
  if (shared::void_elements(tag)) return false;
  if (context.last && t.flags().omit_last_closing_tag) {
    if (!context.close_list) return false;
    if (t.flags().omit_nested_closing_tags) return close_list_contains(*context.close_list, tag);
    return true;
  }
  return true;
}

const CloseList* child_close_context(const AstDomTransform& t, std::string_view tag, const CloseTagContext& context,
                                     CloseList& link) {
  if (!should_close_tag(t, tag, context)) return context.close_list;
  bool blocks = (context.close_list && context.close_list->blocks) || (tag_classes(tag) & kInline);
  link = CloseList{context.close_list, tag, blocks};
  return &link;
}

}  // namespace jsxc::dom
