// Statements: lists, blocks, control flow and variable declarations.
#include "syntax/printer/printer_impl.h"

namespace jsxc::syntax::printer {

namespace {

// A directive is told by the pointer of its text, not by its length, so an empty string literal
// still counts as one as long as its view has a non-null pointer. A null statement is not a
// directive.
bool is_directive(const Node* s) {
  auto* e = s ? s->as<ExpressionStatement>() : nullptr;
  return e && e->directive.data() != nullptr;
}

// True when `s` ends in an `if` without `else`, which would take an `else` printed after it:
// `if (a) { if (b) x; } else y;` must keep its braces.
bool ends_in_open_if(const Node* s) {
  // Each turn steps to the sub-statement printed last, since only that one can touch a following
  // `else`. For `while (a) if (b) x;` it goes from the loop to the `if`, finds no alternate and
  // answers true. Kinds that close themselves, such as a block with its `}`, fall to the default
  // and answer false; a null body ends the loop with false.
  while (s) {
    switch (s->kind) {
      case NodeKind::IfStatement: {
        auto* n = static_cast<const IfStatement*>(s);
        if (!n->alternate) return true;
        s = n->alternate;
        continue;
      }
      case NodeKind::ForStatement:
        s = static_cast<const ForStatement*>(s)->body;
        continue;
      case NodeKind::ForInStatement:
        s = static_cast<const ForInStatement*>(s)->body;
        continue;
      case NodeKind::ForOfStatement:
        s = static_cast<const ForOfStatement*>(s)->body;
        continue;
      case NodeKind::WhileStatement:
        s = static_cast<const WhileStatement*>(s)->body;
        continue;
      case NodeKind::WithStatement:
        s = static_cast<const WithStatement*>(s)->body;
        continue;
      case NodeKind::LabeledStatement:
        s = static_cast<const LabeledStatement*>(s)->body;
        continue;
      default:
        return false;
    }
  }
  return false;
}

}  // namespace

void Printer::print_statement_list(const NodeList& body, bool directives_allowed) {
  bool prologue = directives_allowed;
  for (const Node* s : body) {
    if (!s) continue;
    // Set again for each statement because print_expression_statement clears it. After the first
    // statement that is not a directive, the local flag stays false for the rest of the list.
    prologue_ = prologue;
    print_statement(s);
    prologue = prologue && is_directive(s);
    if (too_deep_) break;
  }
  prologue_ = false;
}

void Printer::print_block(const Node* block, const NodeList& body) {
  // function_body_ holds for one block. It is read and cleared before the statements print, so a
  // block nested inside does not take its leading strings for directives.
  bool directives = function_body_;
  function_body_ = false;
  // An empty block that still holds a comment takes the long form, which gives the comment a place
  // before the `}`.
  if (body.empty() && !(spans_source(block) && has_comment_before(block->end))) {
    emit("{}");
    return;
  }
  emit("{\n");
  ++indent_;
  print_statement_list(body, directives);
  flush_comments_before_closing(block);
  --indent_;
  emit_indent();
  emit('}');
}

bool Printer::body_is_inline_block(const Node* body) const { return body && body->is<BlockStatement>(); }

void Printer::print_body(const Node* body) {
  if (!body || body->is<EmptyStatement>()) {
    emit(';');
    return;
  }
  // A block goes through print_expr, which leaves the output right after `}`, so print_if can
  // continue with ` else` on the same line.
  if (body_is_inline_block(body)) {
    emit(' ');
    print_expr(body, kPrecLowest);
    return;
  }
  newline();
  ++indent_;
  print_statement(body);
  --indent_;
}

void Printer::print_expression_statement(const ExpressionStatement* n) {
  // A string that is not a directive keeps out of the directive prologue: `("use strict");`.
  bool wrap = prologue_ && n->directive.data() == nullptr && n->expression && n->expression->is<StringLiteral>();
  // Cleared only after `wrap` has read it and before the expression prints, so nothing inside the
  // expression sees the flag.
  prologue_ = false;
  if (wrap) emit('(');
  stmt_start_ = out_.size();
  print_expr(n->expression, kPrecLowest);
  if (wrap) emit(')');
  emit(';');
}

void Printer::print_keyword_argument(std::string_view keyword, const Node* argument) {
  emit(keyword);
  if (argument) {
    emit(' ');
    print_expr(argument, kPrecLowest);
  }
  emit(';');
}

// An `else if` ladder is printed with a loop, not one level of recursion per `else if`.
void Printer::print_if(const IfStatement* n) {
  for (const IfStatement* cur = n;;) {
    emit("if (");
    print_expr(cur->test, kPrecLowest);
    emit(')');
    const Node* consequent = cur->consequent;
    // Braces are needed only when this `if` has an `else` of its own and the consequent is not
    // already a block. In `if (a) { while (b) if (c) x; } else y;` dropping them would hand the
    // `else` to `if (c)`.
    bool braces = cur->alternate && consequent && !body_is_inline_block(consequent) && ends_in_open_if(consequent);
    if (braces) {
      emit(" {\n");
      ++indent_;
      print_statement(consequent);
      --indent_;
      emit_indent();
      emit('}');
    } else {
      print_body(consequent);
    }
    if (!cur->alternate) return;
    if (braces || body_is_inline_block(consequent)) {
      emit(" else");
    } else {
      emit_indent();
      emit("else");
    }
    const Node* alternate = cur->alternate;
    if (auto* next = alternate->as<IfStatement>()) {
      // The nested `if` is not printed as a statement of its own, so its comments and mapping are
      // handled here before the loop goes round.
      emit(' ');
      flush_comments_before(next);
      add_mapping(next);
      cur = next;
      continue;
    }
    print_body(alternate);
    return;
  }
}

void Printer::print_for_init(const Node* init) {
  // Both forms print under kForbidIn, because a bare `in` in this position would turn the head
  // into a `for-in`.
  for_start_ = out_.size();
  if (auto* decl = init->as<VariableDeclaration>()) {
    flush_comments_before(decl);
    add_mapping(decl);
    print_variable_declaration(decl, kForbidIn);
  } else {
    print_expr(init, kPrecLowest, kForbidIn);
  }
}

void Printer::print_for(const ForStatement* n) {
  emit("for (");
  if (n->init) print_for_init(n->init);
  // The separators are written even when the parts are absent: a loop with none of them prints as
  // `for (; ;)`.
  emit("; ");
  if (n->test) print_expr(n->test, kPrecLowest);
  emit(';');
  if (n->update) {
    emit(' ');
    print_expr(n->update, kPrecLowest);
  }
  emit(')');
  print_body(n->body);
}

void Printer::print_for_in_of(const Node* left, const Node* right, const Node* body, std::string_view keyword,
                              bool await) {
  emit(await ? "for await (" : "for (");
  for_start_ = out_.size();
  if (auto* decl = left ? left->as<VariableDeclaration>() : nullptr) {
    flush_comments_before(decl);
    add_mapping(decl);
    print_variable_declaration(decl, 0);
  } else {
    // `for ((let) of x)` and `for ((async) of x)` would read as a declaration and an arrow.
    auto* id = left ? left->as<Identifier>() : nullptr;
    bool wrap = id && keyword == " of " && (id->name == "let" || id->name == "async");
    print_expr(left, wrap ? kPrecForce : kPrecCall);
  }
  emit(keyword);
  // `of` takes a single assignment expression, so a comma expression needs parentheses there: `for
  // (x of (a, b))`. After `in` a full expression is allowed.
  print_expr(right, keyword == " of " ? kPrecAssign : kPrecLowest);
  emit(')');
  print_body(body);
}

// Writes no closing `;`, because loop heads use it too. The flags go on to every declarator, which
// carries kForbidIn down to the initializers.
void Printer::print_variable_declaration(const VariableDeclaration* n, uint8_t flags) {
  if (n->declare) emit("declare ");
  emit(to_text(n->var_kind));
  emit(' ');
  for (uint32_t i = 0; i < n->declarations.size(); ++i) {
    if (i) emit(", ");
    const Node* d = n->declarations[i];
    if (d && d->is<VariableDeclarator>())
      print_known(d, kPrecLowest, flags, [&] { print_declarator(static_cast<const VariableDeclarator*>(d), flags); });
    else
      print_expr(d, kPrecLowest, flags);
  }
}

void Printer::print_switch(const SwitchStatement* n) {
  emit("switch (");
  print_expr(n->discriminant, kPrecLowest);
  emit(") ");
  // The same rule as in print_block: `{}` is used only when there are no cases and no comment to
  // keep.
  if (n->cases.empty() && !(spans_source(n) && has_comment_before(n->end))) {
    emit("{}");
    return;
  }
  emit("{\n");
  ++indent_;
  for (const Node* c : n->cases) print_statement(c);
  flush_comments_before_closing(n);
  --indent_;
  emit_indent();
  emit('}');
}

// The blocks are printed inline, so `catch` and `finally` follow the preceding `}` on the same
// line.
void Printer::print_try(const TryStatement* n) {
  emit("try ");
  print_expr(n->block, kPrecLowest);
  if (n->handler) {
    emit(' ');
    print_expr(n->handler, kPrecLowest);
  }
  if (n->finalizer) {
    emit(" finally ");
    print_expr(n->finalizer, kPrecLowest);
  }
}

}  // namespace jsxc::syntax::printer
