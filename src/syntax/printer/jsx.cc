// JSX elements, fragments, attributes and text.
//
// Children are printed exactly as they are: text keeps its raw form, and no comment is ever
// written between children (it would become text); comments inside `{...}` stay inside.
#include "syntax/printer/printer_impl.h"

namespace jsxc::syntax::printer {

void Printer::print_jsx_part(const Node* node) {
  switch (node->kind) {
    case NodeKind::JSXElement:
      print_jsx_element(static_cast<const JSXElement*>(node));
      break;
    case NodeKind::JSXFragment:
      print_jsx_fragment(static_cast<const JSXFragment*>(node));
      break;
    case NodeKind::JSXOpeningElement:
      print_jsx_opening(static_cast<const JSXOpeningElement*>(node));
      break;
    case NodeKind::JSXClosingElement:
      emit("</");
      print_expr(static_cast<const JSXClosingElement*>(node)->name, kPrecLowest);
      emit('>');
      break;
    case NodeKind::JSXOpeningFragment:
      emit("<>");
      break;
    case NodeKind::JSXClosingFragment:
      emit("</>");
      break;
    case NodeKind::JSXAttribute:
      print_jsx_attribute(static_cast<const JSXAttribute*>(node));
      break;
    case NodeKind::JSXSpreadAttribute:
      emit("{...");
      print_expr(static_cast<const JSXSpreadAttribute*>(node)->argument, kPrecAssign);
      flush_comments_inside(node);
      emit('}');
      break;
    case NodeKind::JSXExpressionContainer:
      emit('{');
      print_expr(static_cast<const JSXExpressionContainer*>(node)->expression, kPrecLowest);
      flush_comments_inside(node);
      emit('}');
      break;
    case NodeKind::JSXEmptyExpression:
      flush_comments_inside(node);
      break;
    case NodeKind::JSXSpreadChild:
      emit("{...");
      print_expr(static_cast<const JSXSpreadChild*>(node)->expression, kPrecAssign);
      flush_comments_inside(node);
      emit('}');
      break;
    case NodeKind::JSXText:
      print_jsx_text(static_cast<const JSXText*>(node));
      break;
    case NodeKind::JSXIdentifier:
      emit(static_cast<const JSXIdentifier*>(node)->name);
      break;
    case NodeKind::JSXNamespacedName: {
      auto* n = static_cast<const JSXNamespacedName*>(node);
      print_expr(n->namespace_, kPrecLowest);
      emit(':');
      print_expr(n->name, kPrecLowest);
      break;
    }
    case NodeKind::JSXMemberExpression: {
      auto* n = static_cast<const JSXMemberExpression*>(node);
      print_expr(n->object, kPrecLowest);
      emit('.');
      print_expr(n->property, kPrecLowest);
      break;
    }
    default:
      break;
  }
}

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
  flush_comments_inside(n);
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
    // A lone surrogate (WTF-8) has no UTF-8 form: a character reference keeps it, `&#xD800;`.
    if (entity.empty() && text[i] == '\xED' && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0xA0) {
      static const char kHex[] = "0123456789ABCDEF";
      unsigned u = 0xD000 | ((text[i + 1] & 0x3F) << 6) | (text[i + 2] & 0x3F);
      out_.append(text.data() + run, i - run);
      char ref[9] = {'&', '#', 'x', kHex[(u >> 12) & 15], kHex[(u >> 8) & 15], kHex[(u >> 4) & 15], kHex[u & 15], ';'};
      emit(std::string_view(ref, 8));
      run = i + 3;
      i += 2;
      continue;
    }
    if (entity.empty()) continue;
    out_.append(text.data() + run, i - run);
    emit(entity);
    run = i + 1;
  }
  out_.append(text.data() + run, text.size() - run);
}

}  // namespace jsxc::syntax::printer
