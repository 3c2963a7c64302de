// JSX: elements, fragments, names, attributes, children. The lexer is switched into its JSX modes
// explicitly: next_jsx_tag() inside "<...>", next_jsx_child() between tags; a "{...}" container
// goes back to ordinary tokens until its "}".
#include <string>
#include <vector>

#include "syntax/parser/parser_impl.h"

namespace jsxc::syntax {

namespace {
// "a", "a:b", "a.b.c" as written, for messages. Member names are left-deep ("a.b.c" is
// (a.b).c): their properties are gathered first, so that a long one takes no deep recursion.
void qualified_name(const Node* n, std::string& out) {
  // The walk goes from the outermost member inwards, so the last property is gathered first: for
  // "a.b.c" the vector holds c, then b, and n ends on a.
  std::vector<const JSXIdentifier*> properties;
  while (auto* m = n->as<JSXMemberExpression>()) {
    properties.push_back(static_cast<const JSXIdentifier*>(m->property));
    n = m->object;
  }
  if (auto* id = n->as<JSXIdentifier>()) {
    out += id->name;
  } else if (auto* ns = n->as<JSXNamespacedName>()) {
    out += static_cast<const JSXIdentifier*>(ns->namespace_)->name;
    out += ':';
    out += static_cast<const JSXIdentifier*>(ns->name)->name;
  }
  // Going backwards restores the written order. The test comes before the decrement, so the
  // unsigned i last runs the body with index 0, and a name without dots skips the loop.
  for (size_t i = properties.size(); i-- > 0;) {
    out += '.';
    out += properties[i]->name;
  }
}

// Whether a closing tag's name is the opening tag's, as written ("a", "a:b", "a.b.c").
bool same_tag_name(const Node* a, const Node* b) {
  // Both names are compared from the right, one level per turn and without recursion: "a.b.c"
  // against "a.x.c" agrees on c, then fails on b and x. Neither pointer may be null; the caller
  // sorts out fragments first.
  for (;;) {
    // Equal kinds are what make the unchecked casts of b below valid.
    if (a->kind != b->kind) return false;
    if (auto* m = a->as<JSXMemberExpression>()) {
      auto* n = static_cast<const JSXMemberExpression*>(b);
      if (static_cast<const JSXIdentifier*>(m->property)->name != static_cast<const JSXIdentifier*>(n->property)->name)
        return false;
      a = m->object;
      b = n->object;
      continue;
    }
    if (auto* ns = a->as<JSXNamespacedName>()) {
      auto* ms = static_cast<const JSXNamespacedName*>(b);
      return static_cast<const JSXIdentifier*>(ns->namespace_)->name == static_cast<const JSXIdentifier*>(ms->namespace_)->name &&
             static_cast<const JSXIdentifier*>(ns->name)->name == static_cast<const JSXIdentifier*>(ms->name)->name;
    }
    return static_cast<const JSXIdentifier*>(a)->name == static_cast<const JSXIdentifier*>(b)->name;
  }
}
}  // namespace

// Expects the first token of the name to be current, scanned in tag mode, and leaves the token
// after the name current, scanned the same way. Opening and closing tags both use it, so
// same_tag_name() compares trees of the same shape. Callers take null as failure.
Node* Parser::parse_jsx_element_name() {
  uint32_t start = tok().start;
  if (!at(Tok::Identifier)) return unexpected();
  auto* id = make_node<JSXIdentifier>(arena_, start, tok().end);
  id->name = tok().value;
  lex_.next_jsx_tag();
  // One colon at most, and no member access after it: for "a:b.c" this returns a:b with "."
  // current, which the caller then rejects.
  if (at(Tok::Colon)) {
    lex_.next_jsx_tag();
    if (!at(Tok::Identifier)) return unexpected();
    auto* name = make_node<JSXIdentifier>(arena_, tok().start, tok().end);
    name->name = tok().value;
    lex_.next_jsx_tag();
    auto* ns = make<JSXNamespacedName>(start);
    ns->namespace_ = id;
    ns->name = name;
    return ns;
  }
  Node* expr = id;
  // Builds left-deep: "a.b.c" gives a.b on the first turn, then (a.b).c. All of these member nodes
  // begin at the start of the whole name.
  while (at(Tok::Dot)) {
    lex_.next_jsx_tag();
    if (!at(Tok::Identifier)) return unexpected();
    auto* prop = make_node<JSXIdentifier>(arena_, tok().start, tok().end);
    prop->name = tok().value;
    lex_.next_jsx_tag();
    auto* m = make<JSXMemberExpression>(start);
    m->object = expr;
    m->property = prop;
    expr = m;
  }
  return expr;
}

// "{expr}" / "{}" / "{/* c */}" / "{...spread}" (children only). The current token is "{";
// returns with the current token at "}".
inline Node* Parser::parse_jsx_expression_container(uint32_t start, bool in_attribute) {
  next();
  if (at(Tok::RBrace)) {
    if (in_attribute) return fail("JSX attributes must only be assigned a non-empty expression", start, tok().end);
    auto* empty = make_node<JSXEmptyExpression>(arena_, start + 1, tok().start);
    auto* c = make_node<JSXExpressionContainer>(arena_, start, tok().end);
    c->expression = empty;
    return c;
  }
  if (!in_attribute && at(Tok::Ellipsis)) {
    next();
    Node* e = parse_expression();
    if (!e) return nullptr;
    // Tested with at(), since expect() would step past "}" and scan what follows as ordinary code;
    // the caller has to make that step in its own JSX mode. expect() is called just where it must
    // fail, to report the error.
    if (!at(Tok::RBrace)) return expect(Tok::RBrace), nullptr;
    auto* s = make_node<JSXSpreadChild>(arena_, start, tok().end);
    s->expression = e;
    return s;
  }
  Node* e = parse_expression();
  if (!e) return nullptr;
  if (!at(Tok::RBrace)) return expect(Tok::RBrace), nullptr;
  auto* c = make_node<JSXExpressionContainer>(arena_, start, tok().end);
  c->expression = e;
  return c;
}

// Reads what follows "=". Each form that succeeds ends with the next token of the enclosing tag
// current, so the attribute loop can go straight on.
inline Node* Parser::parse_jsx_attribute_value() {
  uint32_t start = tok().start;
  if (at(Tok::String)) {
    auto* s = make_node<StringLiteral>(arena_, start, tok().end);
    s->value = tok().value;
    // raw is the literal as it stands in the source, quotes included. It and value must be taken
    // before the lexer moves on.
    s->raw = src_.substr(start, tok().end - start);
    lex_.next_jsx_tag();
    return s;
  }
  if (at(Tok::LBrace)) {
    Node* c = parse_jsx_expression_container(start, true);
    if (!c) return nullptr;
    lex_.next_jsx_tag();
    return c;
  }
  if (at(Tok::Lt)) {
    // An element as the value, as in "<a b=<c/> d>". With in_children true it stops at its own
    // last ">", so that "d" is scanned in tag mode here.
    Node* e = parse_jsx_element(start, true);
    if (!e) return nullptr;
    lex_.next_jsx_tag();
    return e;
  }
  return fail("JSX value should be either an expression or a quoted JSX text", tok().start, tok().end);
}

// The current token is "<" (scanned in any mode), or with `after_lt` the token after it (scanned
// in tag mode). With `in_children` the element ends with the current token at its last ">" (the
// caller continues in JSX mode); otherwise the token after it is scanned as ordinary code.
Node* Parser::parse_jsx_element(uint32_t start, bool in_children, bool after_lt) {
  DepthGuard guard(this);
  if (!guard) return nullptr;
  if (!after_lt) lex_.next_jsx_tag();
  if (failed_ || lex_.failed()) return fail(lex_.error().message, lex_.error().start, lex_.error().end);
  Node* opening;
  Node* name = nullptr;
  bool self_closing = false;
  // A ">" directly after "<" is a fragment. name stays null, and that null is what tells a
  // fragment from an element in the closing-tag check and when the result is built.
  if (at(Tok::Gt)) {
    opening = make_node<JSXOpeningFragment>(arena_, start, tok().end);
  } else {
    name = parse_jsx_element_name();
    if (!name) return nullptr;
    Node* type_args = nullptr;
    if (ts() && at(Tok::Lt)) {
      // "<Foo<T> />": the type arguments end at a ">" after which the tag goes on in JSX mode.
      type_args = parse_ts_type_arguments(true);
      if (!type_args) return nullptr;
      lex_.next_jsx_tag();
    }
    NodeList attributes;
    while (!at(Tok::Gt) && !at(Tok::Slash)) {
      if (failed_ || lex_.failed()) {
        // An error already recorded is kept; the lexer's is reported if there is none yet.
        return failed_ ? nullptr : fail(lex_.error().message, lex_.error().start, lex_.error().end);
      }
      uint32_t astart = tok().start;
      if (at(Tok::LBrace)) {
        next();
        if (!expect(Tok::Ellipsis)) return nullptr;
        Node* arg = parse_assign();
        if (!arg || !at(Tok::RBrace)) return arg ? (expect(Tok::RBrace), nullptr) : nullptr;
        auto* spread = make_node<JSXSpreadAttribute>(arena_, astart, tok().end);
        spread->argument = arg;
        lex_.next_jsx_tag();
        attributes.push_back(arena_, spread);
        continue;
      }
      if (!at(Tok::Identifier)) return unexpected();
      auto* id = make_node<JSXIdentifier>(arena_, astart, tok().end);
      id->name = tok().value;
      lex_.next_jsx_tag();
      Node* attr_name = id;
      if (at(Tok::Colon)) {
        lex_.next_jsx_tag();
        if (!at(Tok::Identifier)) return unexpected();
        auto* local = make_node<JSXIdentifier>(arena_, tok().start, tok().end);
        local->name = tok().value;
        lex_.next_jsx_tag();
        auto* ns = make<JSXNamespacedName>(astart);
        ns->namespace_ = id;
        ns->name = local;
        attr_name = ns;
      }
      // The end is not known before the optional value is read, so 0 holds the place until
      // prev_end() fills it in below.
      auto* attr = make_node<JSXAttribute>(arena_, astart, 0);
      attr->name = attr_name;
      if (at(Tok::Assign)) {
        lex_.next_jsx_tag();
        attr->value = parse_jsx_attribute_value();
        if (!attr->value) return nullptr;
      }
      attr->end = prev_end();
      attributes.push_back(arena_, attr);
    }
    // Nothing may come between "/" and ">". The ">" stays current, as its end is the end of the
    // tag node and of a self-closing element.
    if (at(Tok::Slash)) {
      self_closing = true;
      lex_.next_jsx_tag();
      if (!at(Tok::Gt)) return expect(Tok::Gt), nullptr;
    }
    auto* oe = make_node<JSXOpeningElement>(arena_, start, tok().end);
    oe->name = name;
    oe->typeArguments = type_args;
    oe->attributes = attributes;
    oe->selfClosing = self_closing;
    opening = oe;
  }
  NodeList children;
  Node* closing = nullptr;
  if (!self_closing) {
    for (;;) {
      // Each turn starts with the last token of the previous piece current (a ">", a "}" or a
      // text), so child mode picks up right behind it and no text is lost.
      lex_.next_jsx_child();
      if (lex_.failed()) return fail(lex_.error().message, lex_.error().start, lex_.error().end);
      if (at(Tok::JSXText)) {
        auto* text = make_node<JSXText>(arena_, tok().start, tok().end);
        text->value = tok().value;
        text->raw = src_.substr(tok().start, tok().end - tok().start);
        children.push_back(arena_, text);
        continue;
      }
      if (at(Tok::LBrace)) {
        Node* c = parse_jsx_expression_container(tok().start, false);
        if (!c) return nullptr;
        children.push_back(arena_, c);
        continue;
      }
      // "<": a child element or the closing tag. A child goes on from the token after its "<",
      // unless it is one level too deep: then it starts at the "<", where that is reported.
      uint32_t lt = tok().start;
      bool too_deep = depth_ >= options_.max_nesting;
      Lexer::State s;
      // Saved just at the limit, where a closing tag is still fine: "</a>" goes on to close the
      // element, while for "<b>" the lexer is put back to "<" and the guard in the nested call
      // fails.
      if (too_deep) s = lex_.save();
      lex_.next_jsx_tag();
      if (at(Tok::Slash)) {
        lex_.next_jsx_tag();
        Node* close_name = nullptr;
        if (!at(Tok::Gt)) {
          close_name = parse_jsx_element_name();
          if (!close_name) return nullptr;
        }
        if (!at(Tok::Gt)) return expect(Tok::Gt), nullptr;
        // A fragment closes with a bare "</>", an element with its own name: "<></a>" and "<a></>"
        // both fail here. For a fragment open_text stays empty, so the message shows "<>".
        if (name == nullptr ? close_name != nullptr : close_name == nullptr || !same_tag_name(name, close_name)) {
          std::string open_text;
          if (name) qualified_name(name, open_text);
          return fail(format("Expected corresponding JSX closing tag for <", arena_.copy(open_text), ">"), lt, tok().end);
        }
        if (name) {
          auto* ce = make_node<JSXClosingElement>(arena_, lt, tok().end);
          ce->name = close_name;
          closing = ce;
        } else {
          closing = make_node<JSXClosingFragment>(arena_, lt, tok().end);
        }
        break;
      }
      if (too_deep) lex_.restore(s);
      Node* child = parse_jsx_element(lt, true, !too_deep);
      if (!child) return nullptr;
      children.push_back(arena_, child);
    }
  }
  // Taken while the last ">" is current, before next() below moves on.
  uint32_t end = tok().end;
  add_mark(start);
  Node* result;
  if (name) {
    auto* el = make_node<JSXElement>(arena_, start, end);
    el->openingElement = opening;
    el->children = children;
    el->closingElement = closing;
    result = el;
  } else {
    auto* fr = make_node<JSXFragment>(arena_, start, end);
    fr->openingFragment = opening;
    fr->children = children;
    fr->closingFragment = closing;
    result = fr;
  }
  // A nested element must not call next() here, since what follows is its parent's text: in
  // "<a><b/>it's</a>" the quote would be scanned as the start of a string.
  if (!in_children) {
    next();
    if (at(Tok::Lt)) return fail("Adjacent JSX elements must be wrapped in an enclosing tag", tok().start, tok().end);
  }
  return result;
}

}  // namespace jsxc::syntax
