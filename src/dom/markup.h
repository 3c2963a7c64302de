// How attributes and closing tags enter template markup.
//
// The element path writes "<tag", lets the attributes append their text, writes ">", lets the
// children append theirs, and writes "</tag>" when `should_close_tag` says so. Closing tags are
// left out where the HTML parser closes the element by itself: at the end of the template and, with
// `omitNestedClosingTags`, inside an element whose own closing tag is written, unless the tag is in
// the close list handed down from the parent.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dom/html_rules.h"
#include "dom/transform.h"
#include "shared/utils.h"

namespace jsxc::dom {

enum class AttributeStatus : uint8_t { Static, Dynamic, Spread };

// The tags that must still be closed inside an element, as a chain up the ancestors whose closing
// tag is written. Every list holds the always-closed tags ("a", "table", "button", ...), the tag of
// each link, and the block tags ("div", "p", ...) once a link's tag is inline: below
// `<span><div>` the div must be closed, or the HTML parser would end the span at the next block.
// Each link lives in the caller that lowers its element's children, which outlives the children.
struct CloseList {
  const CloseList* parent = nullptr;
  std::string_view tag;
  bool blocks = false;  // this link's tag or an ancestor link's is inline
};

// The closing-tag situation of one element, handed down by its parent.
struct CloseTagContext {
  // Tags that must still be closed inside the parent; null for the outermost element (and below
  // elements whose closing tag is left out).
  const CloseList* close_list = nullptr;
  // The element is its parent's last element with no static content after it.
  bool last = true;
  // The element's parent in the same template (null at the root) and the element's namespace.
  const TemplateAncestor* parent = nullptr;
  MarkupNamespace ns = MarkupNamespace::Html;
};

// Appends `value` (the attribute's text, entities already decoded) to `out` as attribute markup
// that the HTML parser reads back as `value`: "&" escaped where it could begin a character
// reference, quoted unless `omit_quotes` and nothing in it ends or breaks an unquoted value, with
// `"` escaped inside quotes. "a&b=c" -> `"a&amp;b=c"`, "a & b" -> `"a & b"`, "x" -> `x`.
void append_attribute_markup(std::string& out, std::string_view value, bool omit_quotes);

// Appends ` name=value`, the value (decoded text) written by `attribute_markup`. "class" and
// "style" values have their whitespace runs collapsed; "style" also loses the blanks after ";"
// and ":".
void append_static_attribute_value(std::string& markup, std::string_view name, std::string_view value, bool omit_quotes,
                                   bool omit_attribute_spacing);

// Shared with the other renderers (shared/utils.h).
using shared::attribute_string_text;

// Writes one attribute into the markup when its value is known at compile time.
Expected<AttributeStatus> append_static_template_attribute(AstDomTransform& t, const syntax::Node* attribute, std::string& markup);

bool should_close_tag(const AstDomTransform& t, std::string_view tag, const CloseTagContext& context);
// The close list that every child element of `tag` receives: `link`, filled in, when the element's
// closing tag is written, otherwise the parent's list.
const CloseList* child_close_context(const AstDomTransform& t, std::string_view tag, const CloseTagContext& context,
                                     CloseList& link);

// Text (JSX text with its entities decoded, or a compile-time value) as template markup holds it,
// appended to `out`: "&" and "<" escaped. "a & b<" -> "a &amp; b&lt;".
void append_escaped_markup_text(std::string& out, std::string_view text);

// A child expression that renders nothing: `{}`, `{/* comment */}`, `{true}`, `{false}`, `{null}`.
bool renders_nothing(const syntax::Node* expression);

// ---- Static style text ---------------------------------------------------------------------------
// Keys and values of style objects, shared with "ssr" (shared/utils.h).
using shared::static_style_key;
using shared::static_style_value;
using shared::StyleValueKind;

// The markup text of a style object literal whose entries are all static: `{color: "red", "font-size":
// 12, border: null}` -> "color:red;font-size:12". Null for anything else.
std::optional<std::string> static_style_object_value(const syntax::Node* expression);


}  // namespace jsxc::dom
