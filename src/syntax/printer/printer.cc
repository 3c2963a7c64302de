// The printer's entry point, its output primitives and the dispatch over every node kind.
#include "syntax/printer.h"

#include "syntax/ast/visitor.h"
#include "syntax/printer/printer_impl.h"
#include "syntax/stack.h"

namespace jsxc::syntax {

// The printer writes straight into the result's strings, so when nesting is too deep both hold
// partial text and are emptied before the failure is returned. A null map pointer, passed when
// `source_map` is off, is what turns mapping off in the rest of the printer.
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

// The parameters `out` and `map` belong to the caller and must outlive the printer. The first
// capacity is the source length plus a quarter plus 256: 1000 source bytes reserve 1000 + 250 +
// 256 = 1506.
Printer::Printer(std::string_view source, const ArenaVec<Comment>& comments, const PrintOptions& options,
                 std::string& out, std::string* map)
    // Printed code is about as long as its source; generated code adds some.
    : source_(source), comments_(comments), options_(options), out_(out, source.size() + source.size() / 4 + 256), map_out_(map) {
  // Room for about one mapping per six source bytes: a source of 600 bytes reserves 100 + 16 = 116
  // pairs. Without a map nothing is reserved.
  if (map_out_) map_pairs_.reserve(source.size() / 6 + 16);
  // The number of source offsets from which sixteen bytes can still be read. A source of 20 bytes
  // gives 5, for offsets 0 to 4, since 4 + 16 = 20. Below sixteen bytes it is 0, which makes the
  // bound test in print_expr fail for every text.
  source_block_bound_ = source.size() >= 16 ? source.size() - 15 : 0;
  sync_pending_comment();
}

// The order matters: comments left after the last statement are flushed before the buffer is
// finished, and the map is written from the finished text. The depth check comes after the whole
// walk, because a failed enter() skips a node without stopping its siblings.
bool Printer::print_program(const Program& program) {
  if (!program.hashbang.empty()) {
    // The hashbang may be stored with or without its `#!`, so the two characters are added when
    // missing: both `#!/bin/node` and `/bin/node` print the same line.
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

// Opens one nesting level. A true result must be matched by leave(); on false the callers return
// at once, printing nothing and leaving the depth alone.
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

// Keeps two signs from joining into another token: after an output ending in `-`, the operator `-`
// is written as ` -`, because `--` would read as a decrement. Different signs, as in `+-`, cannot
// join and get no space. `op` must not be empty, since its first character is read.
void Printer::emit_sign_operator(std::string_view op) {
  if (!out_.empty() && (op[0] == '+' || op[0] == '-') && out_.back() == op[0]) out_.push_back(' ');
  out_.append(op);
}

void Printer::record_mapping(const Node* n) {
  size_t at = out_.size();
  // An enclosing node already mapped this position, or the node has no span in the source.
  if (at == last_mapped_output_ || n->start > n->end || n->end > source_.size()) return;
  // The first node recorded at an output offset wins. In `a + b` the binary expression and `a`
  // begin at the same offset; the expression is recorded first, so the mapping of `a` is skipped.
  last_mapped_output_ = at;
  // A pair is an output offset and a source offset, both in bytes. Converting them to another form
  // is left to write_source_map, which gets both texts.
  map_pairs_.push_back({static_cast<uint32_t>(at), n->start});
}

// Every kind is listed here, with no `default:`, so that a kind added to nodes.def cannot be
// forgotten (the build treats a missing case as an error). Modules, JSX and TypeScript kinds are
// printed by their own files' print_*_part. The switch is written into print_compound as well,
// which saves most expressions a call. Every case is a single call of an out-of-line printer, so
// that the switch itself keeps nothing across a call: print_node is a jump to the kind's printer,
// and print_compound's frame holds only what it needs after the node is printed.
inline void Printer::dispatch(const Node* node, int level, uint8_t flags) {
  switch (node->kind) {
    case NodeKind::Program:
      return print_statement_list(static_cast<const Program*>(node)->body, true);
    // ---- names and literals ----
    case NodeKind::Identifier:
      return print_identifier(static_cast<const Identifier*>(node));
    case NodeKind::PrivateIdentifier:
      return print_private_name(static_cast<const PrivateIdentifier*>(node));
    case NodeKind::StringLiteral:
      return print_string_literal(static_cast<const StringLiteral*>(node));
    case NodeKind::NumericLiteral:
      return print_numeric_literal(static_cast<const NumericLiteral*>(node));
    case NodeKind::BigIntLiteral:
      return print_bigint(static_cast<const BigIntLiteral*>(node));
    case NodeKind::BooleanLiteral:
      return static_cast<const BooleanLiteral*>(node)->value ? emit_text("true") : emit_text("false");
    case NodeKind::NullLiteral:
      return emit_text("null");
    case NodeKind::RegExpLiteral:
      return print_regexp(static_cast<const RegExpLiteral*>(node));
    // ---- expressions ----
    case NodeKind::ThisExpression:
      return emit_text("this");
    case NodeKind::Super:
      return emit_text("super");
    case NodeKind::ArrayExpression:
      return print_array(static_cast<const ArrayExpression*>(node)->elements, node);
    case NodeKind::ObjectExpression:
      return print_object(static_cast<const ObjectExpression*>(node)->properties, node, false);
    case NodeKind::Property:
      return print_property(static_cast<const Property*>(node), false);
    case NodeKind::FunctionExpression:
    case NodeKind::FunctionDeclaration:
    case NodeKind::TSDeclareFunction:
      return print_function(node);
    case NodeKind::ArrowFunctionExpression:
      return print_arrow(static_cast<const ArrowFunctionExpression*>(node), flags);
    case NodeKind::ClassExpression:
    case NodeKind::ClassDeclaration:
      return print_class(node);
    case NodeKind::TemplateLiteral:
      return print_template(static_cast<const TemplateLiteral*>(node));
    case NodeKind::TaggedTemplateExpression:
      return print_tagged_template(static_cast<const TaggedTemplateExpression*>(node), flags);
    case NodeKind::MemberExpression:
    case NodeKind::CallExpression:
    case NodeKind::TSNonNullExpression:
      // Member accesses, calls and `!` nest to the left, as in `a.b().c!`, so one printer takes
      // them together as a chain.
      return print_call_chain(node, flags);
    case NodeKind::NewExpression:
      return print_new(static_cast<const NewExpression*>(node));
    case NodeKind::ChainExpression:
      // The wrapper around `a?.b` has no text of its own, so the inner expression is printed in
      // its place. The flags go along, because a restriction on the wrapper applies just as much
      // to what it holds.
      return print_expr(static_cast<const ChainExpression*>(node)->expression, kPrecCall, flags);
    case NodeKind::ImportExpression:
      return print_import_call(static_cast<const ImportExpression*>(node));
    case NodeKind::MetaProperty:
      return print_meta_property(static_cast<const MetaProperty*>(node));
    case NodeKind::UnaryExpression:
      return print_unary(static_cast<const UnaryExpression*>(node), flags);
    case NodeKind::UpdateExpression:
      return print_update(static_cast<const UpdateExpression*>(node), flags);
    case NodeKind::BinaryExpression:
    case NodeKind::LogicalExpression:
      return print_binary_chain(node, flags);
    case NodeKind::AssignmentExpression:
      return print_assignment(static_cast<const AssignmentExpression*>(node), flags);
    case NodeKind::ConditionalExpression:
      return print_conditional(static_cast<const ConditionalExpression*>(node), flags);
    case NodeKind::SequenceExpression:
      return print_sequence(static_cast<const SequenceExpression*>(node), flags);
    case NodeKind::YieldExpression:
      return print_yield(static_cast<const YieldExpression*>(node), flags);
    case NodeKind::AwaitExpression:
      return print_await(static_cast<const AwaitExpression*>(node), flags);
    case NodeKind::ParenthesizedExpression:
      return print_parenthesized(static_cast<const ParenthesizedExpression*>(node));
    case NodeKind::SpreadElement:
      return print_spread(static_cast<const SpreadElement*>(node));
    case NodeKind::TemplateElement:
      return print_template_element(static_cast<const TemplateElement*>(node));
    // ---- patterns ----
    case NodeKind::ArrayPattern:
      return print_array_pattern(static_cast<const ArrayPattern*>(node));
    case NodeKind::ObjectPattern:
      return print_object_pattern(static_cast<const ObjectPattern*>(node));
    case NodeKind::AssignmentPattern:
      return print_assignment_pattern(static_cast<const AssignmentPattern*>(node), flags);
    case NodeKind::RestElement:
      return print_rest(static_cast<const RestElement*>(node));
    // ---- statements ----
    case NodeKind::ExpressionStatement:
      return print_expression_statement(static_cast<const ExpressionStatement*>(node));
    case NodeKind::BlockStatement:
      return print_block(node, static_cast<const BlockStatement*>(node)->body);
    case NodeKind::EmptyStatement:
      return emit_text(";");
    case NodeKind::DebuggerStatement:
      return emit_text("debugger;");
    case NodeKind::WithStatement:
      return print_with(static_cast<const WithStatement*>(node));
    case NodeKind::ReturnStatement:
      return print_keyword_argument("return", static_cast<const ReturnStatement*>(node)->argument);
    case NodeKind::ThrowStatement:
      return print_keyword_argument("throw", static_cast<const ThrowStatement*>(node)->argument);
    case NodeKind::LabeledStatement:
      return print_labeled(static_cast<const LabeledStatement*>(node));
    case NodeKind::BreakStatement:
    case NodeKind::ContinueStatement:
      return print_jump(node);
    case NodeKind::IfStatement:
      return print_if(static_cast<const IfStatement*>(node));
    case NodeKind::SwitchStatement:
      return print_switch(static_cast<const SwitchStatement*>(node));
    case NodeKind::SwitchCase:
      return print_switch_case(static_cast<const SwitchCase*>(node));
    case NodeKind::TryStatement:
      return print_try(static_cast<const TryStatement*>(node));
    case NodeKind::CatchClause:
      return print_catch(static_cast<const CatchClause*>(node));
    case NodeKind::WhileStatement:
      return print_while(static_cast<const WhileStatement*>(node));
    case NodeKind::DoWhileStatement:
      return print_do_while(static_cast<const DoWhileStatement*>(node));
    case NodeKind::ForStatement:
      return print_for(static_cast<const ForStatement*>(node));
    case NodeKind::ForInStatement:
      return print_for_in(static_cast<const ForInStatement*>(node));
    case NodeKind::ForOfStatement:
      return print_for_of(static_cast<const ForOfStatement*>(node));
    // ---- declarations ----
    case NodeKind::VariableDeclaration:
      return print_variable_statement(static_cast<const VariableDeclaration*>(node), flags);
    case NodeKind::VariableDeclarator:
      return print_declarator(static_cast<const VariableDeclarator*>(node), flags);
    case NodeKind::ClassBody:
      return print_class_body(static_cast<const ClassBody*>(node));
    case NodeKind::MethodDefinition:
    case NodeKind::PropertyDefinition:
    case NodeKind::AccessorProperty:
    case NodeKind::StaticBlock:
    case NodeKind::TSAbstractMethodDefinition:
    case NodeKind::TSAbstractPropertyDefinition:
    case NodeKind::TSAbstractAccessorProperty:
    case NodeKind::TSIndexSignature:
      return print_class_member(node);
    case NodeKind::Decorator:
      return print_decorator(static_cast<const Decorator*>(node));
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
      return print_module_part(node);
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
      return print_jsx_part(node);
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
      // The TypeScript printers are the ones that also receive the level; for the other kinds the
      // question of parentheses is settled before dispatch.
      return print_typescript_part(node, level, flags);
  }
}

// The bare step from node to text: no null check, comments, mapping, parentheses or depth count. A
// caller that bypasses print_expr or print_statement has to do whichever of these the node needs.
void Printer::print_node(const Node* node, int level, uint8_t flags) { dispatch(node, level, flags); }

// ---- the printers of the kinds whose case was written into the switch ----

void Printer::emit_text(std::string_view text) { emit(text); }

void Printer::print_private_name(const PrivateIdentifier* n) {
  emit('#');
  emit(n->name);
}

// The raw form already ends in `n`, while the `bigint` field holds the digits alone: a generated
// value `10` is written as `10n`.
void Printer::print_bigint(const BigIntLiteral* n) {
  if (!n->raw.empty()) {
    emit(n->raw);
  } else {
    emit(n->bigint);
    emit('n');
  }
}

// The pattern is written as it stands, so it must already be in source form, with a slash outside
// a character class given as `\/`. Otherwise the literal would end early.
void Printer::print_regexp(const RegExpLiteral* n) {
  emit('/');
  emit(n->regex.pattern);
  emit('/');
  emit(n->regex.flags);
}

void Printer::print_tagged_template(const TaggedTemplateExpression* n, uint8_t flags) {
  // `(a?.b)\`x\``: a tag may not be an optional chain.
  print_expr(n->tag, n->tag && n->tag->is<ChainExpression>() ? kPrecPrimary : kPrecCall, flags);
  print_type_arguments(n->typeArguments);
  print_expr(n->quasi, kPrecPrimary);
}

// A phase follows a dot, as in `import.defer(x)`. Both arguments are printed at assignment level,
// so that a sequence keeps its parentheses and its comma is not taken for the one between
// arguments.
void Printer::print_import_call(const ImportExpression* n) {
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
  // Comments still due inside the call have to be written before `)`, while the output is still
  // between the parentheses.
  flush_comments_inside(n);
  emit(')');
}

void Printer::print_meta_property(const MetaProperty* n) {
  print_expr(n->meta, kPrecPrimary);
  emit('.');
  print_expr(n->property, kPrecPrimary);
}

// A bare `yield` gets no trailing space. The flags are passed down because the argument is the
// open right end of the expression: inside a `for` head an `in` there still needs parentheses.
void Printer::print_yield(const YieldExpression* n, uint8_t flags) {
  emit(n->delegate ? "yield*" : "yield");
  if (n->argument) {
    emit(' ');
    print_expr(n->argument, kPrecAssign, flags);
  }
}

// The operand is printed at prefix level, so one that binds more loosely is wrapped: `await (a +
// b)` must not become `await a + b`, which awaits `a` alone.
void Printer::print_await(const AwaitExpression* n, uint8_t flags) {
  emit("await ");
  print_expr(n->argument, kPrecPrefix, flags);
}

// These parentheses are a node of the tree and are kept. Inside them the precedence starts again
// at the lowest level and the outer flags are not passed on, since the brackets already separate
// the content from its surroundings.
void Printer::print_parenthesized(const ParenthesizedExpression* n) {
  emit('(');
  print_expr(n->expression, kPrecLowest);
  flush_comments_inside(n);
  emit(')');
}

void Printer::print_spread(const SpreadElement* n) {
  emit("...");
  print_expr(n->argument, kPrecAssign);
}

// The patterns share one order: decorators, the pattern, then the `?` and type annotation. The
// brackets and elements come from the same print_array that array expressions use.
void Printer::print_array_pattern(const ArrayPattern* n) {
  print_decorators(n->decorators, false);
  print_array(n->elements, n);
  print_pattern_annotation(n->typeAnnotation, n->optional);
}

void Printer::print_object_pattern(const ObjectPattern* n) {
  print_decorators(n->decorators, false);
  // The last argument tells print_object that this is a pattern; dispatch passes false there for
  // an object expression.
  print_object(n->properties, n, true);
  print_pattern_annotation(n->typeAnnotation, n->optional);
}

void Printer::print_assignment_pattern(const AssignmentPattern* n, uint8_t flags) {
  print_decorators(n->decorators, false);
  print_expr(n->left, kPrecCall);
  // The annotation belongs between the target and its default, as in `a: T = 1`, so it is written
  // before the ` = `.
  print_pattern_annotation(n->typeAnnotation, n->optional);
  emit(" = ");
  print_expr(n->right, kPrecAssign, flags);
}

void Printer::print_rest(const RestElement* n) {
  print_decorators(n->decorators, false);
  emit("...");
  // The target is printed at call level, so a name, a pattern or a member access follows the dots
  // without parentheses.
  print_expr(n->argument, kPrecCall);
  print_pattern_annotation(n->typeAnnotation, n->optional);
  if (n->value) {
    emit(" = ");
    print_expr(n->value, kPrecAssign);
  }
}

void Printer::print_with(const WithStatement* n) {
  emit("with (");
  print_expr(n->object, kPrecLowest);
  emit(')');
  print_body(n->body);
}

void Printer::print_labeled(const LabeledStatement* n) {
  print_expr(n->label, kPrecPrimary);
  emit(':');
  // An empty body is joined to the colon, `a:;`. Another body goes on the label's own line through
  // print_node, because print_statement would begin a new line for it.
  if (n->body && n->body->is<EmptyStatement>()) {
    emit(';');
  } else if (n->body) {
    emit(' ');
    add_mapping(n->body);
    print_node(n->body, kPrecLowest, 0);
  }
}

// A node that is not a BreakStatement is cast to ContinueStatement, so no other kind may be
// passed.
void Printer::print_jump(const Node* node) {
  bool is_break = node->is<BreakStatement>();
  const Node* label =
      is_break ? static_cast<const BreakStatement*>(node)->label : static_cast<const ContinueStatement*>(node)->label;
  emit(is_break ? "break" : "continue");
  if (label) {
    emit(' ');
    print_expr(label, kPrecPrimary);
  }
  emit(';');
}

void Printer::print_switch_case(const SwitchCase* n) {
  if (n->test) {
    emit("case ");
    print_expr(n->test, kPrecLowest);
    emit(':');
  } else {
    emit("default:");
  }
  // A case without statements stops after its colon, as in the first of `case 1: case 2:`, and
  // adds neither a line break nor indentation. Otherwise the indentation is raised just around the
  // list and must be lowered again by the same amount.
  if (!n->consequent.empty()) {
    newline();
    ++indent_;
    print_statement_list(n->consequent, false);
    --indent_;
  }
}

void Printer::print_catch(const CatchClause* n) {
  emit("catch ");
  // The binding is optional: without it the output is `catch ` directly followed by the block.
  if (n->param) {
    emit('(');
    print_expr(n->param, kPrecLowest);
    emit(") ");
  }
  print_expr(n->body, kPrecLowest);
}

void Printer::print_while(const WhileStatement* n) {
  emit("while (");
  print_expr(n->test, kPrecLowest);
  emit(')');
  print_body(n->body);
}

void Printer::print_do_while(const DoWhileStatement* n) {
  emit("do");
  print_body(n->body);
  // After an inline block, `while` follows on the same line as the closing brace. Any other body
  // has taken a line of its own, so `while` begins a new one and needs the indentation first.
  if (body_is_inline_block(n->body)) {
    emit(' ');
  } else {
    emit_indent();
  }
  emit("while (");
  print_expr(n->test, kPrecLowest);
  emit(");");
}

void Printer::print_for_in(const ForInStatement* n) { print_for_in_of(n->left, n->right, n->body, " in ", false); }

// Shares its printer with `for...in`; the keyword differs, and `await` can occur here alone, which
// is why the other passes false.
void Printer::print_for_of(const ForOfStatement* n) { print_for_in_of(n->left, n->right, n->body, " of ", n->await); }

void Printer::print_variable_statement(const VariableDeclaration* n, uint8_t flags) {
  // The declaration is printed without its end, and the `;` is added here, where it stands as a
  // statement.
  print_variable_declaration(n, flags);
  emit(';');
}

void Printer::print_declarator(const VariableDeclarator* n, uint8_t flags) {
  // Printing the identifier through print_expr would write name and type in one go and leave no
  // place for the `!`. So its parts are written one by one, with the comment flush and the mapping
  // that print_expr would have done.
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
    // The flags reach the initializer so that an `in` within a `for` head is still wrapped.
    // Assignment level keeps the parentheses of a sequence, whose comma would otherwise start
    // another declarator.
    print_expr(n->init, kPrecAssign, flags);
  }
}

void Printer::print_decorator(const Decorator* n) {
  emit('@');
  // `@a.b.c` and `@a.b()` need nothing; anything else is parenthesized: `@(a[0])`.
  const Node* e = n->expression;
  const Node* base = e;
  // One outer call is peeled off, then plain member accesses down to the root. `@a.b()` goes from
  // the call to `a.b` to `a`, an Identifier, and is plain. `@a().b` stops at the inner call and is
  // written `@(a().b)`.
  if (base && base->is<CallExpression>() && !static_cast<const CallExpression*>(base)->optional)
    base = static_cast<const CallExpression*>(base)->callee;
  while (base && base->is<MemberExpression>() && !static_cast<const MemberExpression*>(base)->computed &&
         !static_cast<const MemberExpression*>(base)->optional)
    base = static_cast<const MemberExpression*>(base)->object;
  // An expression that is already a ParenthesizedExpression prints its own brackets, so it counts
  // as plain to avoid a second pair.
  bool plain = (base && base->is<Identifier>()) || (e && e->is<ParenthesizedExpression>());
  // One above the primary level is more than even a name provides, so print_expr is forced to add
  // parentheses.
  print_expr(e, plain ? kPrecLowest : kPrecPrimary + 1);
}

// The usual way to print a child. `level` is the loosest precedence that may stand here without
// parentheses. A null child prints nothing, so callers can pass optional children without a test
// of their own.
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
    // Raw text already has its quotes and escapes. A string without it was not taken from the
    // source and goes through print_compound to print_string_literal.
    text = static_cast<const StringLiteral*>(n)->raw;
  } else {
    return print_compound(n, level, flags);
  }
  // A leaf that needs parentheses, may meet a comment or sits at the depth limit takes the full
  // path. The depth test matters for leaves too: there enter() fails and records the error, and
  // once the limit has been passed no further names are written.
  if (level > kPrecPrimary || depth_ >= kMaxWalkDepth || !before_comment_line(n)) return print_compound(n, level, flags);
  // The short copies below work in room that is already there, so this test has to come before
  // them. A text of more than sixteen bytes, or a buffer with less than sixteen free, goes through
  // the general emit.
  if (text.size() > 16 || out_.room() < 16) return print_leaf(n, text);
  if (map_out_) return print_mapped_leaf(n, text);
  // A text in the source with sixteen bytes from its start there is copied as sixteen bytes (the
  // cursor moves by its length); another by its length.
  if (reinterpret_cast<uintptr_t>(text.data()) - reinterpret_cast<uintptr_t>(source_.data()) < source_block_bound_)
    out_.append_block_in_room(text.data(), text.size());
  else
    out_.append_short_in_room(text);
}

// The mapping comes before the text because it records the current output size, which must be
// where the leaf begins.
void Printer::print_leaf(const Node* n, std::string_view text) {
  add_mapping(n);
  emit(text);
}

// Relies on print_expr having checked that the text has at most sixteen bytes and the buffer room
// for them. When the mapping cannot be taken here, print_leaf does both mapping and text, so
// nothing may be written before that test.
void Printer::print_mapped_leaf(const Node* n, std::string_view text) {
  // No frame: the mapping is a store, the text a short copy in room.
  if (!record_mapping_in_room(n)) return print_leaf(n, text);
  out_.append_short_in_room(text);
}

void Printer::print_compound(const Node* n, int level, uint8_t flags) {
  if (!n) return;
  // Most nodes need no comment, no parentheses and no mapping: then nothing is kept across the
  // node's printer but `this`.
  int plain = kPlainPrecedence[static_cast<size_t>(n->kind)];
  // A negative table entry marks a kind whose precedence is not fixed but depends on where it
  // stands and on the flags, so it is worked out for this node.
  if (plain < 0) plain = marker_precedence(n, flags);
  // Three things must hold for the short path: no parentheses, no comment to consider, and depth
  // to spare. The last is the test enter() would make, so the plain increment below is enough and
  // leave() still matches it.
  if (plain >= level && before_comment_line(n) && depth_ < kMaxWalkDepth) {
    // kNoComments concerns this node alone. It is cleared before the flags go on, since many
    // printers hand their flags to children, whose comments would otherwise be lost.
    if (map_out_) return print_compound_mapped(n, level, flags & ~kNoComments);
    ++depth_;
    dispatch(n, level, flags & ~kNoComments);
    leave();
    return;
  }
  print_compound_slow(n, level, flags);
}

// The caller has already ruled out parentheses, comments and the depth limit. The mapping is
// recorded before dispatch writes anything, while the output size is still the node's start.
void Printer::print_compound_mapped(const Node* n, int level, uint8_t flags) {
  ++depth_;
  record_mapping(n);
  dispatch(n, level, flags);
  leave();
}

// Handles what the short path excludes, in a fixed order: leading comments, `(`, mapping, node,
// trailing block comments, `)`. So a leading comment stands outside the added parentheses and a
// trailing one inside, and the mapping points at the node rather than at the bracket.
void Printer::print_compound_slow(const Node* n, int level, uint8_t flags) {
  if (!enter()) return;
  // Most nodes lie before the next comment's line: no comment is placed before or after them.
  const bool comments = !(flags & kNoComments) && !before_comment_line(n);
  if (comments) {
    // A comment due at or before the node's start is written now. Otherwise the source position
    // may be moved up to the node, but the test against `last_pos_` keeps it from going back for a
    // node that was moved from earlier in the source.
    if (pending_flush_at_ <= n->start)
      flush_comments_before(n);
    else if (n->start >= pending_update_from_ && spans_source(n) && n->start >= last_pos_)
      last_pos_ = n->start;
  }
  // Cleared after `comments` has been worked out from it, so that it holds for this node and not
  // for its children.
  flags &= ~kNoComments;
  const int plain = kPlainPrecedence[static_cast<size_t>(n->kind)];
  // Equal precedence needs no parentheses: a node is wrapped when it binds more loosely than the
  // position asks. Kinds without a fixed precedence are decided by needs_parens.
  const bool parens = plain >= 0 ? plain < level : needs_parens(n, level, flags);
  if (parens) {
    emit('(');
    // Inside the brackets nothing from outside applies: the level starts again at the lowest, and
    // `in` is allowed even within a `for` head, as in `for (let a = (b in c);;)`.
    level = kPrecLowest;
    flags &= ~kForbidIn;
  }
  add_mapping(n);
  dispatch(n, level, flags);
  // The pending comment is looked up again here, because printing the children may have used up
  // the one seen at the start. It has to begin at or after the node's end, so a comment from
  // within the node is not taken for a trailing one.
  if (comments && pending_after_from_ <= n->end && n->end <= pending_start_) flush_block_comments_after(n);
  if (parens) emit(')');
  leave();
}

// A missing statement, or one past the depth limit, leaves no trace in the output, not even an
// empty line.
void Printer::print_statement(const Node* n) {
  if (!n || !enter()) return;
  // The line is begun before the mapping is added, so that the mapping falls on the statement's
  // first character and not on what begin_line puts in front.
  begin_line(n);
  add_mapping(n);
  print_node(n, kPrecLowest, 0);
  // A statement whose body was a statement of its own (`if (a)\n\tx;`) has ended its line.
  if (out_.empty() || out_.back() != '\n') end_line(n);
  leave();
}

// The markers hold the output offset at which a construct begins, and code can tell by comparing
// offsets whether it stands first there. Text written through here moves a marker along with it:
// with `stmt_start_` at 40, seven bytes written at 40 set it to 47, and what follows still counts
// as first.
void Printer::emit_at_markers(std::string_view s) {
  size_t at = out_.size();
  emit(s);
  size_t now = out_.size();
  // Each marker is tested separately because several can share one offset; those that stand
  // elsewhere stay as they are.
  if (stmt_start_ == at) stmt_start_ = now;
  if (export_default_start_ == at) export_default_start_ = now;
  if (arrow_body_start_ == at) arrow_body_start_ = now;
  if (for_start_ == at) for_start_ = now;
}

}  // namespace printer
}  // namespace jsxc::syntax
