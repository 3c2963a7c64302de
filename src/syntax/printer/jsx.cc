// JSX elements, fragments, attributes and text.
//
// Children are printed exactly as they are: text keeps its raw form, and no comment is ever
// written between children (it would become text); comments inside `{...}` stay inside.
#include "syntax/printer/printer_impl.h"

namespace jsxc::syntax::printer {

// The opening tag never takes comments: those before the element were placed by its own
// print_expr, and in a list of children a comment would become text.
void Printer::print_jsx_element(const JSXElement* n) {
  print_expr(n->openingElement, kPrecLowest, kNoComments);
  print_jsx_children(n->children);
  if (n->closingElement) print_expr(n->closingElement, kPrecLowest, kNoComments);
}

void Printer::print_jsx_fragment(const JSXFragment* n) {
  if (n->openingFragment) {
    print_expr(n->openingFragment, kPrecLowest, kNoComments);
  } else {
    emit("<>");
  }
  print_jsx_children(n->children);
  if (n->closingFragment) {
    print_expr(n->closingFragment, kPrecLowest, kNoComments);
  } else {
    emit("</>");
  }
}

void Printer::print_jsx_opening(const JSXOpeningElement* n) {
  emit('<');
  print_expr(n->name, kPrecLowest);
  print_type_arguments(n->typeArguments);
  for (const Node* a : n->attributes) {
    emit(' ');
    print_expr(a, kPrecLowest);
  }
  if (spans_source(n)) flush_comments_inside(n->end);
  emit(n->selfClosing ? " />" : ">");
}

void Printer::print_jsx_children(const NodeList& children) {
  for (const Node* c : children) print_expr(c, kPrecLowest, kNoComments);
}

void Printer::print_jsx_text(const JSXText* n) {
  if (n->raw.data()) {
    emit(n->raw);
  } else {
    print_jsx_escaped(n->value, false);
  }
}

void Printer::print_jsx_attribute(const JSXAttribute* n) {
  print_expr(n->name, kPrecLowest);
  if (!n->value) return;
  emit('=');
  // JSX attribute strings have no backslash escapes: a generated value is written with entities.
  auto* s = n->value->as<StringLiteral>();
  if (s && !s->raw.data()) {
    add_mapping(s);
    emit('"');
    print_jsx_escaped(s->value, true);
    emit('"');
    return;
  }
  print_expr(n->value, kPrecLowest);
}

// Text that the printer creates: the characters that JSX reads as syntax become entities.
void Printer::print_jsx_escaped(std::string_view text, bool attribute) {
  size_t run = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    std::string_view entity;
    switch (text[i]) {
      case '&': entity = "&amp;"; break;
      case '"': entity = attribute ? "&quot;" : ""; break;
      case '<': entity = attribute ? "" : "&lt;"; break;
      case '>': entity = attribute ? "" : "&gt;"; break;
      case '{': entity = attribute ? "" : "&#123;"; break;
      case '}': entity = attribute ? "" : "&#125;"; break;
      default: break;
    }
    if (entity.empty()) continue;
    out_.append(text.data() + run, i - run);
    emit(entity);
    run = i + 1;
  }
  out_.append(text.data() + run, text.size() - run);
}

}  // namespace jsxc::syntax::printer
