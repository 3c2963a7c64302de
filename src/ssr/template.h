// The string template of the "ssr" renderer: a native element and its native descendants become
// static HTML pieces with dynamic values between them, rendered by one `_$ssr` call.
//
//   <div class="a">hi {name}</div>   parts  ["<div class=\"a\">hi ", "</div>"]
//                                    values [_$escape(name)]
//
// `parts` always holds one entry more than `values`; the last part is the current one, where static
// text goes. Adding a value opens a new, empty current part, and empty parts are kept: they are the
// separators between adjacent values. The template owns its texts; its values live in the arena.
//
// A native child is written straight into its parent's template, which is the same as building
// the child's own template and joining it at the current position, without copying every level's
// markup once more into the level above (that would be quadratic in the nesting depth). A child
// that turns out not to fit is taken back out with `rollback`.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "syntax/ast/ast.h"

namespace jsxc::ssr {

using syntax::Arena;
using syntax::Node;
using syntax::Span;

class SsrTemplate {
 public:
  // A template starts with its first part (the opening of the tag).
  explicit SsrTemplate(std::string first_part = {}) { parts_.push_back(std::move(first_part)); }

  // Static text goes to the current part, as it is (escaping is the caller's).
  void append(std::string_view text) { current().append(text); }
  // Ends the current part with `value`; the next static text starts a new part.
  void push_value(Node* value) {
    values_.push_back(value);
    parts_.emplace_back();
  }
  // Where the template stands now, and the way back there.
  struct Mark {
    size_t parts;
    size_t current_length;
    size_t values;
  };
  Mark mark() { return Mark{parts_.size(), current().size(), values_.size()}; }
  void rollback(const Mark& mark);

  // With `hydratable`: some value of this template is deferred behind an arrow, so a later value
  // that may render keyed elements must be deferred too, to render after it. One flag for the
  // whole template, nested native elements included: the `_$ssr` call reads them all in order.
  bool deferred = false;

  const std::vector<std::string>& parts() const { return parts_; }
  const std::vector<Node*>& values() const { return values_; }
  std::string& current();
  // The part that was current at `mark`.
  std::string& part_at(const Mark& mark) { return parts_[mark.parts - 1]; }

 private:
  std::vector<std::string> parts_;
  std::vector<Node*> values_;
};

// A static attribute value inside double quotes: "&" -> "&amp;", "\"" -> "&quot;", "<" -> "&lt;".
// The ampersand goes first, so the entities written by the others are not escaped again; ">" and
// "'" stay as they are.
std::string escape_html_attribute(std::string_view text);
// Text as content (a compile-time value, or JSX text with its entities decoded): "&" -> "&amp;",
// then "<" -> "&lt;", so the HTML parser reads back exactly the text.
void append_static_text(std::string& out, std::string_view text);

// `_$ssr("<br>")` without values, `_$ssr(["<p>", "</p>"], v)` with them: one string literal per
// part, empty parts included, then the values in order. No pure annotation, nothing hoisted.
syntax::CallExpression* ssr_call(Arena& arena, Span span, const SsrTemplate& tmpl);

}  // namespace jsxc::ssr
