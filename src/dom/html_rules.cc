/*
 * Predicts how the HTML parser would treat a piece of template markup and refuses what it would
 * rebuild differently. An element first gets a namespace from its tag and parent, then passes the
 * rules for foreign content or for HTML, and an HTML element under an HTML parent is also matched
 * against its open ancestors. Those ancestors form a linked chain of caller-owned nodes that is
 * only read here, so nodes and tag strings must outlive the call. Static text takes a separate
 * path that checks the parent and then appends markup. Failures carry the source span of the
 * offending element or text.
 */
#include "dom/html_rules.h"

#include <initializer_list>
#include <span>
#include <string>

#include "dom/markup.h"
#include "shared/constants.h"
#include "shared/utils.h"

namespace jsxc::dom {

using namespace syntax;

namespace {

using Tags = std::initializer_list<std::string_view>;
using TagTable = std::span<const std::string_view>;

// Compares exact bytes, so case matters: "clipPath" matches its table entry and "clippath" does
// not. The scan is linear, so the tables need no order.
bool one_of(std::string_view tag, TagTable tags) {
  for (std::string_view t : tags)
    if (t == tag) return true;
  return false;
}
// Lets a braced list be written at the call. The span only borrows the list's storage, which lives
// until the call ends, so it must not be kept.
bool one_of(std::string_view tag, Tags tags) { return one_of(tag, TagTable(tags.begin(), tags.size())); }

// Elements that exist only in SVG, as written in JSX: at a template's root they are SVG elements.
// (`view` is left out: other renderers' trees use it as a plain element name.)
constexpr std::string_view kSvgElements[] = {
    "animate", "animateMotion", "animateTransform", "circle", "clipPath", "defs", "desc", "ellipse", "feBlend",
    "feColorMatrix", "feComponentTransfer", "feComposite", "feConvolveMatrix", "feDiffuseLighting", "feDisplacementMap",
    "feDistantLight", "feDropShadow", "feFlood", "feFuncA", "feFuncB", "feFuncG", "feFuncR", "feGaussianBlur", "feImage",
    "feMerge", "feMergeNode", "feMorphology", "feOffset", "fePointLight", "feSpecularLighting", "feSpotLight", "feTile",
    "feTurbulence", "filter", "foreignObject", "g", "image", "line", "linearGradient", "marker", "mask", "metadata", "mpath",
    "path", "pattern", "polygon", "polyline", "radialGradient", "rect", "set", "stop", "switch", "symbol", "text", "textPath",
    "tspan", "use"};

// SVG tag names with capitals that the parser restores after lowercasing them.
constexpr std::string_view kSvgMixedCase[] = {
    "altGlyph", "altGlyphDef", "altGlyphItem", "animateColor", "animateMotion", "animateTransform", "clipPath", "feBlend",
    "feColorMatrix", "feComponentTransfer", "feComposite", "feConvolveMatrix", "feDiffuseLighting", "feDisplacementMap",
    "feDistantLight", "feDropShadow", "feFlood", "feFuncA", "feFuncB", "feFuncG", "feFuncR", "feGaussianBlur", "feImage",
    "feMerge", "feMergeNode", "feMorphology", "feOffset", "fePointLight", "feSpecularLighting", "feSpotLight", "feTile",
    "feTurbulence", "foreignObject", "glyphRef", "linearGradient", "radialGradient", "textPath"};

// `math` itself is absent because check_template_element tests for it before it reads this table.
constexpr std::string_view kMathElements[] = {
    "annotation", "annotation-xml", "maction", "menclose", "merror", "mfenced", "mfrac", "mglyph", "mi", "mlabeledtr",
    "mmultiscripts", "mn", "mo", "mover", "mpadded", "mphantom", "mprescripts", "mroot", "mrow", "ms", "mspace", "msqrt",
    "mstyle", "msub", "msubsup", "msup", "mtable", "mtd", "mtext", "mtr", "munder", "munderover", "semantics"};

// Start tags that end SVG or MathML content.
constexpr std::string_view kForeignBreakout[] = {
    "b", "big", "blockquote", "body", "br", "center", "code", "dd", "div", "dl", "dt", "em", "embed", "h1", "h2", "h3",
    "h4", "h5", "h6", "head", "hr", "i", "img", "li", "listing", "menu", "meta", "nobr", "ol", "p", "pre", "ruby", "s",
    "small", "span", "strong", "strike", "sub", "sup", "table", "tt", "u", "ul", "var"};

// Start tags that close an open <p>.
constexpr std::string_view kClosesParagraph[] = {
    "address", "article", "aside", "blockquote", "center", "dd", "details", "dialog", "dir", "div", "dl", "dt",
    "fieldset", "figcaption", "figure", "footer", "form", "h1", "h2", "h3", "h4", "h5", "h6", "header", "hgroup", "hr",
    "li", "listing", "main", "menu", "nav", "ol", "p", "plaintext", "pre", "search", "section", "summary", "table", "ul",
    "xmp"};

constexpr std::string_view kHeadings[] = {"h1", "h2", "h3", "h4", "h5", "h6"};
// Used in two ways: as children that are refused outside a table, and, through the per-parent
// rules, as parents with their own short lists of children.
constexpr std::string_view kTableParts[] = {"caption", "col", "colgroup", "tbody", "td", "tfoot", "th", "thead", "tr"};
constexpr std::string_view kTableSections[] = {"tbody", "tfoot", "thead"};
// Looked up for the parent, not the child: any element placed under one of these is refused, since
// its tag would come back as characters.
constexpr std::string_view kTextOnly[] = {"iframe", "noembed", "noframes", "script", "style", "textarea", "title", "xmp"};
// Refused at any depth, the template's root included, because the test for them does not look at
// the parent.
constexpr std::string_view kDropped[] = {"body", "frame", "frameset", "head", "html"};

// The elements that stop the parser's search for an open element "in scope".
bool scope_boundary(const TemplateAncestor& a) {
  // The same name can count in one namespace and not in another: `title` is a boundary in SVG but
  // not in HTML.
  switch (a.ns) {
    case MarkupNamespace::Html:
      return one_of(a.tag, {"applet", "caption", "html", "marquee", "object", "table", "td", "template", "th"});
    case MarkupNamespace::Svg:
      return one_of(a.tag, {"desc", "foreignObject", "title"});
    case MarkupNamespace::MathMl:
      return one_of(a.tag, {"annotation-xml", "mi", "mn", "mo", "ms", "mtext"});
  }
  return false;
}

// The parser's "special" elements, which end the search for an open <li>, <dd> or <dt>.
bool special(const TemplateAncestor& a) {
  // Outside HTML the special elements are exactly the scope boundaries, so both searches share one
  // list.
  if (a.ns != MarkupNamespace::Html) return scope_boundary(a);
  return one_of(a.tag, {"address", "applet", "area", "article", "aside", "base", "basefont", "bgsound", "blockquote", "body",
                        "br", "button", "caption", "center", "col", "colgroup", "dd", "details", "dir", "div", "dl", "dt",
                        "embed", "fieldset", "figcaption", "figure", "footer", "form", "frame", "frameset", "h1", "h2", "h3",
                        "h4", "h5", "h6", "head", "header", "hgroup", "hr", "html", "iframe", "img", "input", "keygen", "li",
                        "link", "listing", "main", "marquee", "menu", "meta", "nav", "noembed", "noframes", "noscript",
                        "object", "ol", "p", "param", "plaintext", "pre", "script", "search", "section", "select", "source",
                        "style", "summary", "table", "tbody", "td", "template", "textarea", "tfoot", "th", "thead", "title",
                        "tr", "track", "ul", "wbr", "xmp"});
}

// Accepts null and answers false for it. An SVG or MathML element with the same tag does not match
// either.
bool html(const TemplateAncestor* a, std::string_view tag) { return a && a->ns == MarkupNamespace::Html && a->tag == tag; }

// The nearest HTML ancestor named `tag` before any element for which `stop` holds, or null.
template <class Stop>
const TemplateAncestor* open_in_scope(const TemplateAncestor* from, Tags tags, Stop stop) {
  // The search starts at `from` itself, so a direct parent is found as well as a distant ancestor.
  for (const TemplateAncestor* a = from; a; a = a->parent) {
    // The match is tested before the stop, because a searched tag can itself be a stopping
    // element: `li` is special, yet must be found when looking for an open <li>.
    if (a->ns == MarkupNamespace::Html && one_of(a->tag, tags)) return a;
    if (stop(*a)) return nullptr;
  }
  return nullptr;
}

// The <select> that encloses `parent` through nothing but options and option groups, `parent`
// itself included, or null. For select > optgroup > option it climbs two links and returns the
// <select>; a lone <option> at the root gives null.
const TemplateAncestor* inside_select(const TemplateAncestor* parent) {
  for (const TemplateAncestor* a = parent; a && a->ns == MarkupNamespace::Html; a = a->parent) {
    if (a->tag == "select") return a;
    if (!one_of(a->tag, {"option", "optgroup"})) return nullptr;
  }
  return nullptr;
}

bool has_meaningful_children(const JSXElement* element) {
  for (const Node* child : element->children) {
    if (auto* text = child->as<JSXText>()) {
      if (!shared::jsx_text_is_blank(text->raw)) return true;
    } else if (auto* container = child->as<JSXExpressionContainer>()) {
      if (!container->expression->is<JSXEmptyExpression>()) return true;
    } else {
      return true;
    }
  }
  return false;
}

// Whether one of `names` is written out as a plain attribute. Spread items and names that are not
// simple identifiers are passed over.
bool has_attribute(const JSXElement* element, Tags names) {
  for (const Node* item : element->openingElement->as<JSXOpeningElement>()->attributes) {
    auto* attribute = item->as<JSXAttribute>();
    auto* id = attribute ? attribute->name->as<JSXIdentifier>() : nullptr;
    if (id && one_of(id->name, names)) return true;
  }
  return false;
}

// A failure placed at the element or text it is about (its `loc` and code frame point there).
Failure refuse(const AstDomTransform& t, Span span, std::string message) {
  // Returning a bare Failure lets the same helper end functions that return Status and functions
  // that return Expected.
  Failure failure = shared::fail(message);
  failure.locate(span);
  return failure;
}

std::string tag_text(std::string_view tag) { return "<" + std::string(tag) + ">"; }

// "<tr> cannot be a child of <table> in HTML: <rule>".
Failure refuse_child(const AstDomTransform& t, Span span, std::string_view child, const TemplateAncestor& parent, std::string_view rule) {
  std::string_view language = parent.ns == MarkupNamespace::Svg ? "SVG" : parent.ns == MarkupNamespace::MathMl ? "MathML" : "HTML";
  return refuse(t, span, tag_text(child) + " cannot be a child of " + tag_text(parent.tag) + " in " + std::string(language) + ": " + std::string(rule));
}

// The rules for an HTML element `tag` under the HTML element `parent`.
Status check_html_child(const AstDomTransform& t, const TemplateAncestor& parent, std::string_view tag, Span span) {
  // Order matters here. Each block for a text-only, void, table-related or select parent returns
  // on all its paths, so the rules further down can assume an ordinary parent.
  const std::string_view p = parent.tag;
  const std::string self = tag_text(tag);
  if (one_of(p, kTextOnly) || p == "plaintext")
    return refuse_child(t, span, tag, parent, "the parser reads the content of " + tag_text(p) + " as text");
  if (shared::void_elements(p)) return refuse_child(t, span, tag, parent, tag_text(p) + " is a void element and has no children");
  if (p == "table") {
    // These are the children the parser keeps directly under <table>. The tests below only choose
    // the most helpful message for the rest.
    if (one_of(tag, {"caption", "colgroup", "script", "style", "tbody", "template", "tfoot", "thead"})) return shared::success();
    if (tag == "tr") return refuse_child(t, span, tag, parent, "the parser inserts <tbody>; write it explicitly");
    if (tag == "td" || tag == "th") return refuse_child(t, span, tag, parent, "the parser inserts <tbody> and <tr>; write them explicitly");
    if (tag == "col") return refuse_child(t, span, tag, parent, "the parser inserts <colgroup>; write it explicitly");
    return refuse_child(t, span, tag, parent, "the parser moves it out of the table; put it in a <td> or <caption>");
  }
  if (one_of(p, kTableSections)) {
    if (one_of(tag, {"script", "style", "template", "tr"})) return shared::success();
    if (tag == "td" || tag == "th") return refuse_child(t, span, tag, parent, "the parser inserts <tr>; write it explicitly");
    return refuse_child(t, span, tag, parent, "the parser moves it out of the table; put it in a <td>");
  }
  if (p == "tr") {
    if (one_of(tag, {"script", "style", "td", "template", "th"})) return shared::success();
    return refuse_child(t, span, tag, parent, "the parser moves it out of the table; put it in a <td>");
  }
  if (p == "colgroup") {
    if (tag == "col" || tag == "template") return shared::success();
    return refuse_child(t, span, tag, parent, "a <colgroup> holds only <col> elements; the parser closes it before " + self);
  }
  // Also true when the parent is an <option> inside the <select>; neither exception below covers
  // that parent, so every element in it is refused.
  if (inside_select(&parent)) {
    if (p == "select" && one_of(tag, {"hr", "optgroup", "option", "script", "template"})) return shared::success();
    if (p == "optgroup" && one_of(tag, {"option", "script", "template"})) return shared::success();
    return refuse_child(t, span, tag, parent,
                        "a <select> holds only <option>, <optgroup> and <hr>, and options hold only text; parsers drop or move the rest");
  }
  // A <template> parent is exempt because its content may begin with any table part. A table part
  // at the root of the template being built never gets here, as it has no parent to check.
  if (one_of(tag, kTableParts) && p != "template") {
    // The valid table parents returned earlier, so a cell or caption here means a missing nested
    // <table>, which deserves its own message.
    if (one_of(p, {"caption", "td", "th"})) return refuse_child(t, span, tag, parent, "the parser closes the " + tag_text(p) + " before " + self);
    return refuse_child(t, span, tag, parent, "the parser ignores " + self + " outside its table; write the enclosing table elements");
  }
  if (one_of(tag, kClosesParagraph)) {
    // The whole chain is searched, not just the parent: in p > span > div the <p> is found above
    // the <span>, and the message then adds that it is an ancestor. A <button> ends the search as
    // well, so p > button > div passes.
    if (auto* open = open_in_scope(&parent, {"p"}, [](const TemplateAncestor& a) { return scope_boundary(a) || html(&a, "button"); }))
      return refuse(t, span, self + " cannot be inside <p> in HTML: the parser closes the <p> before it; use a <div> for the outer element" +
                                 (open == &parent ? "" : " (the <p> is an ancestor of " + tag_text(p) + ")"));
  }
  if (tag == "li") {
    // `address`, `div` and `p` are special but do not end this search. So li > div > li is
    // refused, while li > ul > li passes because the <ul> stops the walk.
    auto stop = [](const TemplateAncestor& a) { return special(a) && !one_of(a.tag, {"address", "div", "p"}); };
    if (open_in_scope(&parent, {"li"}, stop))
      return refuse(t, span, "<li> cannot be inside <li> in HTML without a list between them: the parser closes the outer <li>; wrap it in <ul> or <ol>");
  }
  if (tag == "dd" || tag == "dt") {
    auto stop = [](const TemplateAncestor& a) { return special(a) && !one_of(a.tag, {"address", "div", "p"}); };
    // Either tag closes the other, so both are searched for and the message names the one that was
    // found.
    if (auto* open = open_in_scope(&parent, {"dd", "dt"}, stop))
      return refuse(t, span, self + " cannot be inside " + tag_text(open->tag) + " in HTML without a <dl> between them: the parser closes the " +
                                 tag_text(open->tag) + "; wrap it in <dl>");
  }
  // Only the direct parent counts: h1 > h2 is refused here, h1 > span > h2 is not.
  if (one_of(tag, kHeadings) && one_of(p, kHeadings))
    return refuse_child(t, span, tag, parent, "the parser closes the " + tag_text(p) + " before " + self);
  // Reached only for an <option> with no enclosing <select>, for instance one at the template's
  // root; the select rules above return for the others.
  if ((tag == "option" || tag == "optgroup") && p == "option")
    return refuse_child(t, span, tag, parent, "the parser closes the <option> before " + self);
  if (tag == "a") {
    // This stop set is narrower than scope_boundary: a <table> does not end the search but its
    // cells and caption do, so a > table > tbody > tr > td > a passes.
    auto stop = [](const TemplateAncestor& a) {
      return a.ns == MarkupNamespace::Html && one_of(a.tag, {"applet", "caption", "marquee", "object", "td", "template", "th"});
    };
    if (open_in_scope(&parent, {"a"}, stop)) return refuse(t, span, "<a> cannot be inside <a> in HTML: the parser closes the outer <a> first");
  }
  if (tag == "button" || tag == "nobr") {
    // Uses the general scope, so the repeat is found through inline wrappers: button > span >
    // button is refused, but a <td> in between hides the outer one.
    if (open_in_scope(&parent, {tag}, scope_boundary))
      return refuse(t, span, self + " cannot be inside " + self + " in HTML: the parser closes the outer " + self + " first");
  }
  // Nothing but a <template> ends this search, so a form in a table cell still conflicts with a
  // form around the table.
  if (tag == "form" && open_in_scope(&parent, {"form"}, [](const TemplateAncestor& a) { return html(&a, "template"); }))
    return refuse(t, span, "<form> cannot be inside <form> in HTML: the parser drops the inner <form>");
  // The exception lets <rtc> hold <rp> and <rt>; every other direct nesting of these four tags is
  // refused.
  if (one_of(tag, {"rb", "rp", "rt", "rtc"}) && one_of(p, {"rb", "rp", "rt", "rtc"}) && !(p == "rtc" && (tag == "rp" || tag == "rt")))
    return refuse_child(t, span, tag, parent, "the parser closes the " + tag_text(p) + " before " + self);
  return shared::success();
}

}  // namespace

Expected<MarkupNamespace> check_template_element(const AstDomTransform& t, const TemplateAncestor* parent, std::string_view tag,
                                                 const JSXElement* element) {
  const Span span = element->span();
  MarkupNamespace ns = MarkupNamespace::Html;
  if (tag == "svg") {
    ns = MarkupNamespace::Svg;
  } else if (tag == "math") {
    ns = MarkupNamespace::MathMl;
  } else if (!parent) {
    // With no parent to inherit from, the tag alone decides: `path` becomes SVG and `mrow` MathML,
    // while a name in neither table, such as `a`, stays HTML.
    if (one_of(tag, kSvgElements)) ns = MarkupNamespace::Svg;
    else if (one_of(tag, kMathElements)) ns = MarkupNamespace::MathMl;
  } else if (parent->ns == MarkupNamespace::Svg && !one_of(parent->tag, {"desc", "foreignObject", "title"})) {
    // Children of an SVG element inherit its namespace, whatever their name. Those of `desc`,
    // `foreignObject` and `title` keep the HTML default set above.
    ns = MarkupNamespace::Svg;
  } else if (parent->ns == MarkupNamespace::MathMl) {
    // These five MathML elements take HTML children, apart from the two tags named below. So a
    // <span> is HTML in <mi>, but MathML in <mrow>, where the breakout check then refuses it.
    const bool text_point = one_of(parent->tag, {"mi", "mn", "mo", "ms", "mtext"});
    if (!text_point || tag == "mglyph" || tag == "malignmark") ns = MarkupNamespace::MathMl;
  }
  // A <font> ends foreign content only when it has a color, face or size attribute, which is why
  // the element itself is needed and not just its tag.
  if (ns != MarkupNamespace::Html && tag != "svg" && tag != "math") {
    // Inside SVG or MathML content (and at the root, which is wrapped in <svg> or <math>).
    if (one_of(tag, kForeignBreakout) || (tag == "font" && has_attribute(element, {"color", "face", "size"}))) {
      TemplateAncestor root{nullptr, ns == MarkupNamespace::Svg ? "svg" : "math", ns};
      return refuse_child(t, span, tag, parent ? *parent : root,
                          std::string("the parser ends the ") + (ns == MarkupNamespace::Svg ? "SVG" : "MathML") +
                              " content before it; put HTML inside " + (ns == MarkupNamespace::Svg ? "<foreignObject>" : "<mtext>"));
    }
    if (ns == MarkupNamespace::Svg) {
      bool capitals = false;
      // Only ASCII capitals matter, since those are what the parser lowercases. `linearGradient`
      // passes because its capitals are restored; `myShape` would come back as `myshape` and is
      // refused.
      for (char c : tag) capitals |= c >= 'A' && c <= 'Z';
      if (capitals && !one_of(tag, kSvgMixedCase))
        return refuse(t, span, tag_text(tag) + " cannot be written in SVG markup: the HTML parser lowercases its name");
    }
    // Foreign elements leave here, so none of the HTML nesting rules below apply to them.
    return ns;
  }
  if (ns != MarkupNamespace::Html) return ns;  // <svg> and <math> themselves
  if (one_of(tag, kDropped)) return refuse(t, span, tag_text(tag) + " cannot be written in a template: the HTML parser drops it");
  if (tag == "plaintext") return refuse(t, span, "<plaintext> cannot be written in a template: the HTML parser reads everything after it as text");
  if (tag == "image") return refuse(t, span, "<image> cannot be written in HTML: the parser renames it <img>; write <img>, or put it in an <svg>");
  // Looks down at the element's own children, so the failure points at the void element and also
  // covers text and expressions, which never pass through check_html_child.
  if (shared::void_elements(tag) && has_meaningful_children(element))
    return refuse(t, span, tag_text(tag) + " cannot have children in HTML: it is a void element");
  // Without a parent there is no nesting to judge, so a <tr> or <li> may be the root of a
  // template.
  if (parent && parent->ns == MarkupNamespace::Html)
    if (Status ok = check_html_child(t, *parent, tag, span); !ok) return ok.error();
  return ns;
}

Status append_template_text(const AstDomTransform& t, const TemplateAncestor* parent, std::string_view text, Span span, bool first,
                            std::string& out) {
  // Text at the root or in SVG or MathML skips all of this and is simply escaped.
  if (parent && parent->ns == MarkupNamespace::Html) {
    if (one_of(parent->tag, {"colgroup", "table", "tbody", "tfoot", "thead", "tr"})) {
      // Only the five HTML whitespace characters may stay. A no-break space counts as text and is
      // refused, because its UTF-8 bytes are not among them.
      for (char c : text)
        if (!(c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'))
          return refuse(t, span,
                        "text cannot be a child of " + tag_text(parent->tag) + " in HTML: the parser moves it out of the table; put it in a <td>");
    }
    const bool raw = shared::raw_text_element(parent->tag);
    // Raw text: no reference is decoded, and only "</tag" (any case) ends it.
    if (raw && shared::ends_raw_text(parent->tag, text))
      return refuse(t, span, "the text of " + tag_text(parent->tag) + " cannot contain \"</" + std::string(parent->tag) + "\": the HTML parser ends the element there");
    // The parser drops one line break here, so "\nab" is written as "\n\nab" and reads back as
    // "\nab". This must follow the failing checks, which leave `out` untouched, and come before
    // both ways of appending.
    if (first && !text.empty() && text[0] == '\n' && one_of(parent->tag, {"pre", "textarea", "listing"})) out += '\n';
    if (raw) {
      // Escaping would change the content, because the parser would hand back "&lt;" as those four
      // characters.
      out += text;
      return shared::success();
    }
  }
  append_escaped_markup_text(out, text);
  return shared::success();
}

// `ns` should be the namespace found for the root element. `g` in SVG gives "<svg>", whereas `svg`
// itself and all HTML roots give an empty view. The views point at string literals, so they stay
// valid.
std::string_view namespace_wrapper(std::string_view tag, MarkupNamespace ns) {
  if (ns == MarkupNamespace::Svg && tag != "svg") return "<svg>";
  if (ns == MarkupNamespace::MathMl && tag != "math") return "<math>";
  return {};
}

}  // namespace jsxc::dom
