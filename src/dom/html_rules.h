// What the HTML parser does to template markup. The runtime parses every template as a template
// element's content; the node walks of the generated code are only right when that parse gives
// back exactly the tree the JSX describes. The checks here run for each element and static text
// placed in a template, with the element's ancestors inside the same template:
//
// - namespaces: `<svg>` and `<math>` start SVG and MathML content; an SVG or MathML element at the
//   root of a template (`<g>`, `<path>`, `<mrow>`) needs its markup wrapped in `<svg>`/`<math>`
//   (the generated code takes the first child), or it would be made in the HTML namespace;
// - refusals: elements that the parser drops, closes, moves or reparents as written (`<tr>` in
//   `<table>`, `<div>` in `<p>`, `<a>` in `<a>`, `<html>`, `<plaintext>`, HTML content in SVG, ...)
//   fail with the two elements and the rule, placed at the offending element or text.
#pragma once

#include <cstdint>
#include <string_view>

#include "dom/transform.h"

namespace jsxc::dom {

enum class MarkupNamespace : uint8_t { Html, Svg, MathMl };

// One element of the template being built, as the rules see it: its tag, its namespace and its
// parent in the same template (null at the template's root).
struct TemplateAncestor {
  const TemplateAncestor* parent = nullptr;
  std::string_view tag;
  MarkupNamespace ns = MarkupNamespace::Html;
};

// The namespace of `element` (tag `tag`) placed under `parent` (null: the template's root), or the
// failure that says why the parser would not keep it there.
Expected<MarkupNamespace> check_template_element(const AstDomTransform& t, const TemplateAncestor* parent, std::string_view tag,
                                                 const syntax::JSXElement* element);

// Static text placed directly in `parent` (the text it means, entities decoded), as the template's
// markup: "&" and "<" escaped, or as it is inside <script>, <style> and the other elements whose
// content the parser reads as raw text. Fails where the parser would not keep it: non-blank text
// in tables and their parts, or raw text that holds the element's own end tag. `first`: the text
// is the parent's first content, where the parser drops one line break after <pre>, <textarea>
// and <listing> (so a text that begins with one gets one more in front). The markup is appended
// to `out`; nothing is when it fails.
Status append_template_text(const AstDomTransform& t, const TemplateAncestor* parent, std::string_view text, Span span, bool first,
                            std::string& out);

// The start tag that a template whose root is `tag` in namespace `ns` must begin with ("<svg>",
// "<math>"), or "" when the root parses as written.
std::string_view namespace_wrapper(std::string_view tag, MarkupNamespace ns);

}  // namespace jsxc::dom
