// The printer's entry point, its output primitives and the dispatch over every node kind.
#include "syntax/printer.h"

#include "syntax/ast/visitor.h"
#include "syntax/printer/printer_impl.h"
#include "syntax/stack.h"

namespace jsxc::syntax {

PrintResult print_program(const Program& program, const ArenaVec<Comment>& comments, std::string_view source,
                          const PrintOptions& options) {
  // The walk recurses once per nesting level (up to kMaxWalkDepth), more than a worker thread's
  // own stack holds.
  return run_with_large_stack([&] {
    PrintResult result;
    printer::Printer p(source, comments, options, result.code, options.source_map ? &result.map : nullptr);
    if (!p.print_program(program)) {
      result.ok = false;
      result.error = "too deeply nested";
      result.code.clear();
      result.map.clear();
    }
    return result;
  });
}

namespace printer {

Printer::Printer(std::string_view source, const ArenaVec<Comment>& comments, const PrintOptions& options,
                 std::string& out, std::string* map)
    // Printed code is about as long as its source; generated code adds some.
    : source_(source), comments_(comments), options_(options), out_(out, source.size() + source.size() / 4 + 256), map_out_(map) {
  if (map_out_) map_pairs_.reserve(source.size() / 6 + 16);
  sync_pending_comment();
}

bool Printer::print_program(const Program& program) {
  if (!program.hashbang.empty()) {
    if (program.hashbang.substr(0, 2) != "#!") emit("#!");
    emit(program.hashbang);
    newline();
  }
  print_statement_list(program.body, true);
  flush_all_comments();
  out_.finish();
  if (too_deep_) return false;
  if (map_out_) write_source_map(*map_out_, map_pairs_, out_.view(), source_, options_.source_name);
  return true;
}

bool Printer::enter() {
  if (depth_ >= kMaxWalkDepth) {
    // Past the limit once, every later enter fails too: the depth is set far beyond the limit,
    // which the open levels' leave() calls cannot bring back under it.
    too_deep_ = true;
    depth_ = kDepthExceeded;
    return false;
  }
  ++depth_;
  return true;
}

void Printer::emit_sign_operator(std::string_view op) {
  if (!out_.empty() && (op[0] == '+' || op[0] == '-') && out_.back() == op[0]) out_.push_back(' ');
  out_.append(op);
}

void Printer::record_mapping(const Node* n) {
  size_t at = out_.size();
  // An enclosing node already mapped this position, or the node has no span in the source.
  if (at == last_mapped_output_ || n->start > n->end || n->end > source_.size()) return;
  last_mapped_output_ = at;
  map_pairs_.push_back({static_cast<uint32_t>(at), n->start});
}

// Every kind is listed here, with no `default:`, so that a kind added to nodes.def cannot be
// forgotten (the build treats a missing case as an error). Modules, JSX and TypeScript kinds are
// printed by their own files' print_*_part. The switch is written into print_compound as well,
// which saves most expressions a call.
inline void Printer::dispatch(const Node* node, int level, uint8_t flags) {
  switch (node->kind) {
    case NodeKind::Program: {
      auto* n = static_cast<const Program*>(node);
      print_statement_list(n->body, true);
      break;
    }
    // ---- names and literals ----
    case NodeKind::Identifier:
      print_identifier(static_cast<const Identifier*>(node));
      break;
    case NodeKind::PrivateIdentifier:
      emit('#');
      emit(static_cast<const PrivateIdentifier*>(node)->name);
      break;
    case NodeKind::StringLiteral:
      print_string_literal(static_cast<const StringLiteral*>(node));
      break;
    case NodeKind::NumericLiteral:
      print_numeric_literal(static_cast<const NumericLiteral*>(node));
      break;
    case NodeKind::BigIntLiteral: {
      auto* n = static_cast<const BigIntLiteral*>(node);
      if (!n->raw.empty()) {
        emit(n->raw);
      } else {
        emit(n->bigint);
        emit('n');
      }
      break;
    }
    case NodeKind::BooleanLiteral:
      emit(static_cast<const BooleanLiteral*>(node)->value ? "true" : "false");
      break;
    case NodeKind::NullLiteral:
      emit("null");
      break;
    case NodeKind::RegExpLiteral: {
      auto* n = static_cast<const RegExpLiteral*>(node);
      emit('/');
      emit(n->regex.pattern);
      emit('/');
      emit(n->regex.flags);
      break;
    }
    // ---- expressions ----
    case NodeKind::ThisExpression:
      emit("this");
      break;
    case NodeKind::Super:
      emit("super");
      break;
    case NodeKind::ArrayExpression:
      print_array(static_cast<const ArrayExpression*>(node)->elements, node);
      break;
    case NodeKind::ObjectExpression:
      print_object(static_cast<const ObjectExpression*>(node)->properties, node, false);
      break;
    case NodeKind::Property:
      print_property(static_cast<const Property*>(node), false);
      break;
    case NodeKind::FunctionExpression:
    case NodeKind::FunctionDeclaration:
    case NodeKind::TSDeclareFunction:
      print_function(node);
      break;
    case NodeKind::ArrowFunctionExpression:
      print_arrow(static_cast<const ArrowFunctionExpression*>(node), flags);
      break;
    case NodeKind::ClassExpression:
    case NodeKind::ClassDeclaration:
      print_class(node);
      break;
    case NodeKind::TemplateLiteral:
      print_template(static_cast<const TemplateLiteral*>(node));
      break;
    case NodeKind::TaggedTemplateExpression: {
      auto* n = static_cast<const TaggedTemplateExpression*>(node);
      // `(a?.b)\`x\``: a tag may not be an optional chain.
      print_expr(n->tag, n->tag && n->tag->is<ChainExpression>() ? kPrecPrimary : kPrecCall, flags);
      print_type_arguments(n->typeArguments);
      print_expr(n->quasi, kPrecPrimary);
      break;
    }
    case NodeKind::MemberExpression:
    case NodeKind::CallExpression:
    case NodeKind::TSNonNullExpression:
      print_call_chain(node, flags);
      break;
    case NodeKind::NewExpression:
      print_new(static_cast<const NewExpression*>(node));
      break;
    case NodeKind::ChainExpression:
      print_expr(static_cast<const ChainExpression*>(node)->expression, kPrecCall, flags);
      break;
    case NodeKind::ImportExpression: {
      auto* n = static_cast<const ImportExpression*>(node);
      emit("import");
      if (!n->phase.empty()) {
        emit('.');
        emit(n->phase);
      }
      emit('(');
      print_expr(n->source, kPrecAssign);
      if (n->options) {
        emit(", ");
        print_expr(n->options, kPrecAssign);
      }
      flush_comments_inside(node);
      emit(')');
      break;
    }
    case NodeKind::MetaProperty: {
      auto* n = static_cast<const MetaProperty*>(node);
      print_expr(n->meta, kPrecPrimary);
      emit('.');
      print_expr(n->property, kPrecPrimary);
      break;
    }
    case NodeKind::UnaryExpression:
      print_unary(static_cast<const UnaryExpression*>(node), flags);
      break;
    case NodeKind::UpdateExpression:
      print_update(static_cast<const UpdateExpression*>(node), flags);
      break;
    case NodeKind::BinaryExpression:
    case NodeKind::LogicalExpression:
      print_binary_chain(node, flags);
      break;
    case NodeKind::AssignmentExpression:
      print_assignment(static_cast<const AssignmentExpression*>(node), flags);
      break;
    case NodeKind::ConditionalExpression:
      print_conditional(static_cast<const ConditionalExpression*>(node), flags);
      break;
    case NodeKind::SequenceExpression:
      print_sequence(static_cast<const SequenceExpression*>(node), flags);
      break;
    case NodeKind::YieldExpression: {
      auto* n = static_cast<const YieldExpression*>(node);
      emit(n->delegate ? "yield*" : "yield");
      if (n->argument) {
        emit(' ');
        print_expr(n->argument, kPrecAssign, flags);
      }
      break;
    }
    case NodeKind::AwaitExpression:
      emit("await ");
      print_expr(static_cast<const AwaitExpression*>(node)->argument, kPrecPrefix, flags);
      break;
    case NodeKind::ParenthesizedExpression:
      emit('(');
      print_expr(static_cast<const ParenthesizedExpression*>(node)->expression, kPrecLowest);
      flush_comments_inside(node);
      emit(')');
      break;
    case NodeKind::SpreadElement:
      emit("...");
      print_expr(static_cast<const SpreadElement*>(node)->argument, kPrecAssign);
      break;
    case NodeKind::TemplateElement:
      print_template_element(static_cast<const TemplateElement*>(node));
      break;
    // ---- patterns ----
    case NodeKind::ArrayPattern: {
      auto* n = static_cast<const ArrayPattern*>(node);
      print_decorators(n->decorators, false);
      print_array(n->elements, node);
      print_pattern_annotation(n->typeAnnotation, n->optional);
      break;
    }
    case NodeKind::ObjectPattern: {
      auto* n = static_cast<const ObjectPattern*>(node);
      print_decorators(n->decorators, false);
      print_object(n->properties, node, true);
      print_pattern_annotation(n->typeAnnotation, n->optional);
      break;
    }
    case NodeKind::AssignmentPattern: {
      auto* n = static_cast<const AssignmentPattern*>(node);
      print_decorators(n->decorators, false);
      print_expr(n->left, kPrecCall);
      print_pattern_annotation(n->typeAnnotation, n->optional);
      emit(" = ");
      print_expr(n->right, kPrecAssign, flags);
      break;
    }
    case NodeKind::RestElement: {
      auto* n = static_cast<const RestElement*>(node);
      print_decorators(n->decorators, false);
      emit("...");
      print_expr(n->argument, kPrecCall);
      print_pattern_annotation(n->typeAnnotation, n->optional);
      if (n->value) {
        emit(" = ");
        print_expr(n->value, kPrecAssign);
      }
      break;
    }
    // ---- statements ----
    case NodeKind::ExpressionStatement:
      print_expression_statement(static_cast<const ExpressionStatement*>(node));
      break;
    case NodeKind::BlockStatement:
      print_block(node, static_cast<const BlockStatement*>(node)->body);
      break;
    case NodeKind::EmptyStatement:
      emit(';');
      break;
    case NodeKind::DebuggerStatement:
      emit("debugger;");
      break;
    case NodeKind::WithStatement: {
      auto* n = static_cast<const WithStatement*>(node);
      emit("with (");
      print_expr(n->object, kPrecLowest);
      emit(')');
      print_body(n->body);
      break;
    }
    case NodeKind::ReturnStatement:
      print_keyword_argument("return", static_cast<const ReturnStatement*>(node)->argument);
      break;
    case NodeKind::ThrowStatement:
      print_keyword_argument("throw", static_cast<const ThrowStatement*>(node)->argument);
      break;
    case NodeKind::LabeledStatement: {
      auto* n = static_cast<const LabeledStatement*>(node);
      print_expr(n->label, kPrecPrimary);
      emit(':');
      if (n->body && n->body->is<EmptyStatement>()) {
        emit(';');
      } else if (n->body) {
        emit(' ');
        add_mapping(n->body);
        print_node(n->body, kPrecLowest, 0);
      }
      break;
    }
    case NodeKind::BreakStatement:
    case NodeKind::ContinueStatement: {
      bool is_break = node->is<BreakStatement>();
      const Node* label = is_break ? static_cast<const BreakStatement*>(node)->label
                                   : static_cast<const ContinueStatement*>(node)->label;
      emit(is_break ? "break" : "continue");
      if (label) {
        emit(' ');
        print_expr(label, kPrecPrimary);
      }
      emit(';');
      break;
    }
    case NodeKind::IfStatement:
      print_if(static_cast<const IfStatement*>(node));
      break;
    case NodeKind::SwitchStatement:
      print_switch(static_cast<const SwitchStatement*>(node));
      break;
    case NodeKind::SwitchCase: {
      auto* n = static_cast<const SwitchCase*>(node);
      if (n->test) {
        emit("case ");
        print_expr(n->test, kPrecLowest);
        emit(':');
      } else {
        emit("default:");
      }
      if (!n->consequent.empty()) {
        newline();
        ++indent_;
        print_statement_list(n->consequent, false);
        --indent_;
      }
      break;
    }
    case NodeKind::TryStatement:
      print_try(static_cast<const TryStatement*>(node));
      break;
    case NodeKind::CatchClause: {
      auto* n = static_cast<const CatchClause*>(node);
      emit("catch ");
      if (n->param) {
        emit('(');
        print_expr(n->param, kPrecLowest);
        emit(") ");
      }
      print_expr(n->body, kPrecLowest);
      break;
    }
    case NodeKind::WhileStatement: {
      auto* n = static_cast<const WhileStatement*>(node);
      emit("while (");
      print_expr(n->test, kPrecLowest);
      emit(')');
      print_body(n->body);
      break;
    }
    case NodeKind::DoWhileStatement: {
      auto* n = static_cast<const DoWhileStatement*>(node);
      emit("do");
      print_body(n->body);
      if (body_is_inline_block(n->body)) {
        emit(' ');
      } else {
        emit_indent();
      }
      emit("while (");
      print_expr(n->test, kPrecLowest);
      emit(");");
      break;
    }
    case NodeKind::ForStatement:
      print_for(static_cast<const ForStatement*>(node));
      break;
    case NodeKind::ForInStatement: {
      auto* n = static_cast<const ForInStatement*>(node);
      print_for_in_of(n->left, n->right, n->body, " in ", false);
      break;
    }
    case NodeKind::ForOfStatement: {
      auto* n = static_cast<const ForOfStatement*>(node);
      print_for_in_of(n->left, n->right, n->body, " of ", n->await);
      break;
    }
    // ---- declarations ----
    case NodeKind::VariableDeclaration:
      print_variable_declaration(static_cast<const VariableDeclaration*>(node), flags);
      emit(';');
      break;
    case NodeKind::VariableDeclarator: {
      auto* n = static_cast<const VariableDeclarator*>(node);
      auto* id = n->id ? n->id->as<Identifier>() : nullptr;
      if (n->definite && id) {
        // `let x!: number`: the mark goes between the name and its type.
        flush_comments_before(id);
        add_mapping(id);
        emit(id->name);
        emit('!');
        print_type_annotation(id->typeAnnotation);
      } else {
        print_expr(n->id, kPrecLowest);
        if (n->definite) emit('!');
      }
      if (n->init) {
        emit(" = ");
        print_expr(n->init, kPrecAssign, flags);
      }
      break;
    }
    case NodeKind::ClassBody:
      print_class_body(static_cast<const ClassBody*>(node));
      break;
    case NodeKind::MethodDefinition:
    case NodeKind::PropertyDefinition:
    case NodeKind::AccessorProperty:
    case NodeKind::StaticBlock:
    case NodeKind::TSAbstractMethodDefinition:
    case NodeKind::TSAbstractPropertyDefinition:
    case NodeKind::TSAbstractAccessorProperty:
    case NodeKind::TSIndexSignature:
      print_class_member(node);
      break;
    case NodeKind::Decorator: {
      auto* n = static_cast<const Decorator*>(node);
      emit('@');
      // `@a.b.c` and `@a.b()` need nothing; anything else is parenthesized: `@(a[0])`.
      const Node* e = n->expression;
      const Node* base = e;
      if (base && base->is<CallExpression>() && !static_cast<const CallExpression*>(base)->optional)
        base = static_cast<const CallExpression*>(base)->callee;
      while (base && base->is<MemberExpression>() && !static_cast<const MemberExpression*>(base)->computed &&
             !static_cast<const MemberExpression*>(base)->optional)
        base = static_cast<const MemberExpression*>(base)->object;
      bool plain = (base && base->is<Identifier>()) || (e && e->is<ParenthesizedExpression>());
      print_expr(e, plain ? kPrecLowest : kPrecPrimary + 1);
      break;
    }
    // ---- modules ----
    case NodeKind::ImportDeclaration:
    case NodeKind::ImportSpecifier:
    case NodeKind::ImportDefaultSpecifier:
    case NodeKind::ImportNamespaceSpecifier:
    case NodeKind::ImportAttribute:
    case NodeKind::ExportNamedDeclaration:
    case NodeKind::ExportSpecifier:
    case NodeKind::ExportDefaultDeclaration:
    case NodeKind::ExportAllDeclaration:
      print_module_part(node);
      break;
    // ---- JSX ----
    case NodeKind::JSXClosingElement:
    case NodeKind::JSXOpeningFragment:
    case NodeKind::JSXClosingFragment:
    case NodeKind::JSXAttribute:
    case NodeKind::JSXSpreadAttribute:
    case NodeKind::JSXExpressionContainer:
    case NodeKind::JSXEmptyExpression:
    case NodeKind::JSXSpreadChild:
    case NodeKind::JSXIdentifier:
    case NodeKind::JSXNamespacedName:
    case NodeKind::JSXMemberExpression:
    case NodeKind::JSXText:
    case NodeKind::JSXElement:
    case NodeKind::JSXFragment:
    case NodeKind::JSXOpeningElement:
      print_jsx_part(node);
      break;
    // ---- TypeScript ----
    case NodeKind::TSAsExpression:
    case NodeKind::TSSatisfiesExpression:
    case NodeKind::TSTypeAssertion:
    case NodeKind::TSInstantiationExpression:
    case NodeKind::TSEmptyBodyFunctionExpression:
    case NodeKind::TSParameterProperty:
    case NodeKind::TSInterfaceDeclaration:
    case NodeKind::TSInterfaceBody:
    case NodeKind::TSInterfaceHeritage:
    case NodeKind::TSClassImplements:
    case NodeKind::TSTypeAliasDeclaration:
    case NodeKind::TSEnumDeclaration:
    case NodeKind::TSEnumBody:
    case NodeKind::TSEnumMember:
    case NodeKind::TSModuleDeclaration:
    case NodeKind::TSModuleBlock:
    case NodeKind::TSImportEqualsDeclaration:
    case NodeKind::TSExternalModuleReference:
    case NodeKind::TSExportAssignment:
    case NodeKind::TSNamespaceExportDeclaration:
    case NodeKind::TSTypeAnnotation:
    case NodeKind::TSTypeParameterDeclaration:
    case NodeKind::TSTypeParameterInstantiation:
    case NodeKind::TSTypeParameter:
    case NodeKind::TSAnyKeyword:
    case NodeKind::TSBigIntKeyword:
    case NodeKind::TSBooleanKeyword:
    case NodeKind::TSIntrinsicKeyword:
    case NodeKind::TSNeverKeyword:
    case NodeKind::TSNullKeyword:
    case NodeKind::TSNumberKeyword:
    case NodeKind::TSObjectKeyword:
    case NodeKind::TSStringKeyword:
    case NodeKind::TSSymbolKeyword:
    case NodeKind::TSUndefinedKeyword:
    case NodeKind::TSUnknownKeyword:
    case NodeKind::TSVoidKeyword:
    case NodeKind::TSThisType:
    case NodeKind::TSArrayType:
    case NodeKind::TSConditionalType:
    case NodeKind::TSFunctionType:
    case NodeKind::TSConstructorType:
    case NodeKind::TSImportType:
    case NodeKind::TSIndexedAccessType:
    case NodeKind::TSInferType:
    case NodeKind::TSIntersectionType:
    case NodeKind::TSUnionType:
    case NodeKind::TSLiteralType:
    case NodeKind::TSMappedType:
    case NodeKind::TSNamedTupleMember:
    case NodeKind::TSOptionalType:
    case NodeKind::TSRestType:
    case NodeKind::TSTemplateLiteralType:
    case NodeKind::TSTupleType:
    case NodeKind::TSTypeLiteral:
    case NodeKind::TSTypeOperator:
    case NodeKind::TSTypePredicate:
    case NodeKind::TSTypeQuery:
    case NodeKind::TSTypeReference:
    case NodeKind::TSQualifiedName:
    case NodeKind::TSCallSignatureDeclaration:
    case NodeKind::TSConstructSignatureDeclaration:
    case NodeKind::TSMethodSignature:
    case NodeKind::TSPropertySignature:
      print_typescript_part(node, level, flags);
      break;
  }
}

void Printer::print_node(const Node* node, int level, uint8_t flags) { dispatch(node, level, flags); }

void Printer::print_expr(const Node* n, int level, uint8_t flags) {
  if (!n) return;
  // A name or a source string where no parentheses are due: its text, with the comment checks and
  // the mapping but without the depth guard and the dispatch, which a leaf does not need.
  std::string_view text;
  if (n->kind == NodeKind::Identifier) {
    auto* id = static_cast<const Identifier*>(n);
    // Decorators, an annotation or a `?`: one test for the three.
    if (id->decorators.size() | reinterpret_cast<uintptr_t>(id->typeAnnotation) | id->optional)
      return print_compound(n, level, flags);
    text = id->name;
  } else if (n->kind == NodeKind::StringLiteral && static_cast<const StringLiteral*>(n)->raw.data()) {
    text = static_cast<const StringLiteral*>(n)->raw;
  } else {
    return print_compound(n, level, flags);
  }
  if (level > kPrecPrimary || depth_ >= kMaxWalkDepth) return print_compound(n, level, flags);
  const bool comments = !(flags & kNoComments);
  if (comments) {
    if (pending_flush_at_ <= n->start) return print_compound(n, level, flags);
    // What flush_comments_before does when no comment ends before the node: move the placed
    // position, where that can matter.
    if (n->start >= pending_update_from_ && spans_source(n) && n->start >= last_pos_) last_pos_ = n->start;
  }
  if (map_out_ || text.size() > 16 || out_.room() < text.size()) return print_leaf(n, text, comments);
  out_.append_short_in_room(text);
  if (comments && pending_after_from_ <= n->end && n->end <= pending_start_) flush_block_comments_after(n);
}

void Printer::print_leaf(const Node* n, std::string_view text, bool comments) {
  add_mapping(n);
  emit(text);
  if (comments && pending_after_from_ <= n->end && n->end <= pending_start_) flush_block_comments_after(n);
}

void Printer::print_compound(const Node* n, int level, uint8_t flags) {
  if (!n || !enter()) return;
  const bool comments = !(flags & kNoComments);
  if (comments) {
    if (pending_flush_at_ <= n->start)
      flush_comments_before(n);
    else if (n->start >= pending_update_from_ && spans_source(n) && n->start >= last_pos_)
      last_pos_ = n->start;
  }
  flags &= ~kNoComments;
  const int plain = kPlainPrecedence[static_cast<size_t>(n->kind)];
  const bool parens = plain >= 0 ? plain < level : needs_parens(n, level, flags);
  if (parens) {
    emit('(');
    level = kPrecLowest;
    flags &= ~kForbidIn;
  }
  add_mapping(n);
  dispatch(n, level, flags);
  if (comments && pending_after_from_ <= n->end && n->end <= pending_start_) flush_block_comments_after(n);
  if (parens) emit(')');
  leave();
}

void Printer::print_statement(const Node* n) {
  if (!n || !enter()) return;
  begin_line(n);
  add_mapping(n);
  print_node(n, kPrecLowest, 0);
  // A statement whose body was a statement of its own (`if (a)\n\tx;`) has ended its line.
  if (out_.empty() || out_.back() != '\n') end_line(n);
  leave();
}

void Printer::emit_at_markers(std::string_view s) {
  size_t at = out_.size();
  emit(s);
  size_t now = out_.size();
  if (stmt_start_ == at) stmt_start_ = now;
  if (export_default_start_ == at) export_default_start_ = now;
  if (arrow_body_start_ == at) arrow_body_start_ = now;
  if (for_start_ == at) for_start_ = now;
}

}  // namespace printer
}  // namespace jsxc::syntax
