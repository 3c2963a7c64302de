#include "ssr/template.h"

#include <cstdio>
#include <cstdlib>

#include "shared/ast.h"
#include "ssr/helpers.h"

namespace jsxc::ssr {

using namespace syntax;

namespace {

// One pass over the text with a replacement per byte; equal to the ordered replacements because no
// replacement contains a byte that a later rule rewrites into something else.
template <class Replace>
void append_replaced(std::string& out, std::string_view text, Replace replacement) {
  out.reserve(out.size() + text.size());
  size_t run = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    std::string_view with = replacement(text[i]);
    if (with.empty()) continue;
    out.append(text.substr(run, i - run)).append(with);
    run = i + 1;
  }
  out.append(text.substr(run));
}

}  // namespace

std::string& SsrTemplate::current() {
  if (parts_.empty()) {
    // Unreachable: every template is made with a part and parts are never removed.
    std::fputs("SSR template always has a current part\n", stderr);
    std::abort();
  }
  return parts_.back();
}

void SsrTemplate::rollback(const Mark& mark) {
  parts_.resize(mark.parts);
  values_.resize(mark.values);
  current().resize(mark.current_length);
}

std::string escape_html_attribute(std::string_view text) {
  std::string out;
  append_replaced(out, text, [](char c) -> std::string_view {
    switch (c) {
      case '&': return "&amp;";
      case '"': return "&quot;";
      case '<': return "&lt;";
      case '\r': return "&#13;";  // the parser reads a carriage return as a line feed
      default: return {};
    }
  });
  return out;
}

void append_static_text(std::string& out, std::string_view text) {
  append_replaced(out, text, [](char c) -> std::string_view {
    if (c == '&') return "&amp;";
    if (c == '<') return "&lt;";
    if (c == '\r') return "&#13;";
    return {};
  });
}

CallExpression* ssr_call(Arena& arena, Span span, const SsrTemplate& tmpl) {
  auto part = [&](const std::string& text) -> Node* { return shared::make_string_literal(arena, span, shared::TreeText(arena, text)); };
  NodeList arguments;
  if (tmpl.values().empty()) {
    arguments.push_back(arena, part(tmpl.parts().front()));
  } else {
    auto* strings = shared::make_generated<ArrayExpression>(arena, span);
    strings->elements.reserve(arena, static_cast<uint32_t>(tmpl.parts().size()));
    for (const std::string& text : tmpl.parts()) strings->elements.push_back(arena, part(text));
    arguments.reserve(arena, static_cast<uint32_t>(tmpl.values().size() + 1));
    arguments.push_back(arena, strings);
    for (Node* value : tmpl.values()) arguments.push_back(arena, value);
  }
  return call_expression(arena, span, shared::make_identifier(arena, span, "_$ssr"), arguments);
}

}  // namespace jsxc::ssr
