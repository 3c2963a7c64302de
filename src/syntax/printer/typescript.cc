// TypeScript: types, type members and the declarations that only TypeScript has. The compiler keeps
// the user's types in its output, so every one of them prints back as it was written.
#include "syntax/printer/printer_impl.h"

namespace jsxc::syntax::printer {

// Writes the text of one node, chosen by its kind. Parentheses around a type are not decided here
// but in print_type, which compares type_precedence with the level the parent asks for; the cases
// below therefore state their needs through the level they pass to each child. `level` itself
// matters only to TSTypeAnnotation, and `flags` only to the forms that wrap an expression. A kind
// with no case prints nothing.
void Printer::print_typescript_part(const Node* node, int level, uint8_t flags) {
  switch (node->kind) {
    case NodeKind::TSAsExpression:
    case NodeKind::TSSatisfiesExpression: {
      bool as = node->is<TSAsExpression>();
      const Node* e = as ? static_cast<const TSAsExpression*>(node)->expression
                         : static_cast<const TSSatisfiesExpression*>(node)->expression;
      const Node* t = as ? static_cast<const TSAsExpression*>(node)->typeAnnotation
                         : static_cast<const TSSatisfiesExpression*>(node)->typeAnnotation;
      // `as` and `satisfies` bind like the relational operators, so the operand is printed at the
      // level of `<`: `a + b as T` needs no parentheses, while `(a || b) as T` keeps them.
      print_expr(e, kPrecBinaryBase + op_precedence(Op::Lt), flags);
      emit(as ? " as " : " satisfies ");
      print_type(t, kTypeLowest);
      break;
    }
    case NodeKind::TSTypeAssertion: {
      auto* n = static_cast<const TSTypeAssertion*>(node);
      emit('<');
      print_type(n->typeAnnotation, kTypeLowest);
      emit('>');
      // The assertion binds like a prefix operator: without parentheses, `<T>(a + b)` would apply
      // to `a` alone.
      print_expr(n->expression, kPrecPrefix, flags);
      break;
    }
    case NodeKind::TSInstantiationExpression: {
      auto* n = static_cast<const TSInstantiationExpression*>(node);
      print_expr(n->expression, kPrecCall, flags);
      print_type_arguments(n->typeArguments);
      break;
    }
    case NodeKind::TSEmptyBodyFunctionExpression: {
      auto* n = static_cast<const TSEmptyBodyFunctionExpression*>(node);
      // A function without a body ends after its signature; no braces are written.
      print_function_signature(n->typeParameters, n->params, n->returnType);
      break;
    }
    case NodeKind::TSParameterProperty: {
      auto* n = static_cast<const TSParameterProperty*>(node);
      print_member_modifiers(&n->decorators, n->accessibility, n->static_, false, n->override, n->readonly, false, n->parameter);
      print_expr(n->parameter, kPrecLowest);
      break;
    }
    case NodeKind::TSInterfaceDeclaration:
      print_interface(static_cast<const TSInterfaceDeclaration*>(node));
      break;
    case NodeKind::TSInterfaceBody:
      print_type_members(static_cast<const TSInterfaceBody*>(node)->body, node, true);
      break;
    case NodeKind::TSInterfaceHeritage: {
      auto* n = static_cast<const TSInterfaceHeritage*>(node);
      print_expr(n->expression, kPrecCall);
      print_type_arguments(n->typeArguments);
      break;
    }
    case NodeKind::TSClassImplements: {
      auto* n = static_cast<const TSClassImplements*>(node);
      print_expr(n->expression, kPrecCall);
      print_type_arguments(n->typeArguments);
      break;
    }
    case NodeKind::TSTypeAliasDeclaration: {
      auto* n = static_cast<const TSTypeAliasDeclaration*>(node);
      if (n->declare) emit("declare ");
      emit("type ");
      print_expr(n->id, kPrecPrimary);
      print_type_parameters(n->typeParameters);
      emit(" = ");
      print_type(n->typeAnnotation, kTypeLowest);
      emit(';');
      break;
    }
    case NodeKind::TSEnumDeclaration:
      print_enum(static_cast<const TSEnumDeclaration*>(node));
      break;
    case NodeKind::TSEnumBody:
    // Enum bodies and members share print_type_member with the members of interfaces and object
    // types. That method must keep a case for both kinds, since its default goes to print_node,
    // which would lead back here.
    case NodeKind::TSEnumMember:
      print_type_member(node);
      break;
    case NodeKind::TSModuleDeclaration:
      print_module_declaration(static_cast<const TSModuleDeclaration*>(node));
      break;
    case NodeKind::TSModuleBlock:
      // A namespace body follows the rules of an ordinary block, including `{}` when it is empty
      // and holds no comment.
      print_block(node, static_cast<const TSModuleBlock*>(node)->body);
      break;
    case NodeKind::TSImportEqualsDeclaration: {
      auto* n = static_cast<const TSImportEqualsDeclaration*>(node);
      emit("import ");
      if (n->importKind == ValueKind::Type) emit("type ");
      print_expr(n->id, kPrecPrimary);
      emit(" = ");
      // The reference is either a name, as in `import a = B.C;`, or a TSExternalModuleReference,
      // which writes the `require(...)` around its string.
      print_expr(n->moduleReference, kPrecLowest);
      emit(';');
      break;
    }
    case NodeKind::TSExternalModuleReference:
      emit("require(");
      print_expr(static_cast<const TSExternalModuleReference*>(node)->expression, kPrecAssign);
      emit(')');
      break;
    case NodeKind::TSExportAssignment:
      emit("export = ");
      // The level puts a comma expression in parentheses, as `export =` takes one assignment
      // expression.
      print_expr(static_cast<const TSExportAssignment*>(node)->expression, kPrecAssign);
      emit(';');
      break;
    case NodeKind::TSNamespaceExportDeclaration:
      emit("export as namespace ");
      print_expr(static_cast<const TSNamespaceExportDeclaration*>(node)->id, kPrecPrimary);
      emit(';');
      break;
    case NodeKind::TSTypeAnnotation:
      // The wrapper is transparent. print_type rates it as primary and adds no parentheses for it,
      // so `level` has to reach the inner type: a union inside an annotation printed at
      // kTypePostfix still gets its parentheses. The `: ` comes from print_type_annotation, not
      // from here.
      print_type(static_cast<const TSTypeAnnotation*>(node)->typeAnnotation, level);
      break;
    case NodeKind::TSTypeParameterDeclaration:
      print_type_parameters(node);
      break;
    case NodeKind::TSTypeParameterInstantiation:
      print_type_arguments(node);
      break;
    case NodeKind::TSTypeParameter: {
      auto* n = static_cast<const TSTypeParameter*>(node);
      // The order of the modifiers matters: TypeScript rejects `out` before `in`.
      if (n->const_) emit("const ");
      if (n->in) emit("in ");
      if (n->out) emit("out ");
      print_expr(n->name, kPrecPrimary);
      if (n->constraint) {
        emit(" extends ");
        print_type(n->constraint, kTypeLowest);
      }
      if (n->default_) {
        emit(" = ");
        print_type(n->default_, kTypeLowest);
      }
      break;
    }
    case NodeKind::TSAnyKeyword:
      emit("any");
      break;
    case NodeKind::TSBigIntKeyword:
      emit("bigint");
      break;
    case NodeKind::TSBooleanKeyword:
      emit("boolean");
      break;
    case NodeKind::TSIntrinsicKeyword:
      emit("intrinsic");
      break;
    case NodeKind::TSNeverKeyword:
      emit("never");
      break;
    case NodeKind::TSNullKeyword:
      emit("null");
      break;
    case NodeKind::TSNumberKeyword:
      emit("number");
      break;
    case NodeKind::TSObjectKeyword:
      emit("object");
      break;
    case NodeKind::TSStringKeyword:
      emit("string");
      break;
    case NodeKind::TSSymbolKeyword:
      emit("symbol");
      break;
    case NodeKind::TSUndefinedKeyword:
      emit("undefined");
      break;
    case NodeKind::TSUnknownKeyword:
      emit("unknown");
      break;
    case NodeKind::TSVoidKeyword:
      emit("void");
      break;
    case NodeKind::TSThisType:
      emit("this");
      break;
    case NodeKind::TSArrayType:
      // `[]` binds tighter than a type operator: `(keyof T)[]` is an array of keys, while `keyof
      // T[]` is the keys of an array. The postfix level keeps the two apart.
      print_type(static_cast<const TSArrayType*>(node)->elementType, kTypePostfix);
      emit("[]");
      break;
    case NodeKind::TSConditionalType: {
      auto* n = static_cast<const TSConditionalType*>(node);
      // The check and extends types are printed at union level, so a conditional or function type
      // there gets parentheses. The branches accept anything, so a chain such as `A extends B ? C
      // : D extends E ? F : G` prints without them.
      print_type(n->checkType, kTypeUnion);
      emit(" extends ");
      print_type(n->extendsType, kTypeUnion);
      emit(" ? ");
      print_type(n->trueType, kTypeLowest);
      emit(" : ");
      print_type(n->falseType, kTypeLowest);
      break;
    }
    case NodeKind::TSFunctionType: {
      auto* n = static_cast<const TSFunctionType*>(node);
      print_function_type(n->typeParameters, n->params, n->returnType);
      break;
    }
    case NodeKind::TSConstructorType: {
      auto* n = static_cast<const TSConstructorType*>(node);
      emit(n->abstract ? "abstract new " : "new ");
      print_function_type(n->typeParameters, n->params, n->returnType);
      break;
    }
    case NodeKind::TSImportType: {
      auto* n = static_cast<const TSImportType*>(node);
      emit("import(");
      print_expr(n->source, kPrecLowest);
      if (n->options) {
        emit(", ");
        print_expr(n->options, kPrecAssign);
      }
      emit(')');
      // The qualifier comes between the `)` and the type arguments, as in `import("m").A<T>`.
      // Without one, the arguments follow the `)` directly.
      if (n->qualifier) {
        emit('.');
        print_expr(n->qualifier, kPrecLowest);
      }
      print_type_arguments(n->typeArguments);
      break;
    }
    case NodeKind::TSIndexedAccessType: {
      auto* n = static_cast<const TSIndexedAccessType*>(node);
      // The object type has a postfix after it and may need parentheses, as in `(A | B)["x"]`. The
      // index is enclosed by its brackets and needs none.
      print_type(n->objectType, kTypePostfix);
      emit('[');
      print_type(n->indexType, kTypeLowest);
      emit(']');
      break;
    }
    case NodeKind::TSInferType:
      emit("infer ");
      // The type parameter prints through its own case, so a constraint comes along: `infer U
      // extends string`.
      print_expr(static_cast<const TSInferType*>(node)->typeParameter, kPrecLowest);
      break;
    case NodeKind::TSIntersectionType:
    case NodeKind::TSUnionType: {
      bool is_union = node->is<TSUnionType>();
      const NodeList& types = is_union ? static_cast<const TSUnionType*>(node)->types
                                       : static_cast<const TSIntersectionType*>(node)->types;
      // One member keeps its leading operator: `| (() => void)` read again is that union, where
      // `(() => void)` would be the function type alone.
      if (types.size() == 1) emit(is_union ? "| " : "& ");
      for (uint32_t i = 0; i < types.size(); ++i) {
        if (i) emit(is_union ? " | " : " & ");
        // Members are printed one level tighter than the operator that joins them. A union leaves
        // `A & B | C` bare but wraps a function type or a nested union; an intersection wraps
        // unions as well, as in `(A | B) & C`. A nested union thus keeps its own grouping instead
        // of merging into the outer list.
        print_type(types[i], is_union ? kTypeIntersection : kTypeOperator);
      }
      break;
    }
    case NodeKind::TSLiteralType:
      print_expr(static_cast<const TSLiteralType*>(node)->literal, kPrecLowest);
      break;
    case NodeKind::TSMappedType:
      print_mapped_type(static_cast<const TSMappedType*>(node));
      break;
    case NodeKind::TSNamedTupleMember: {
      auto* n = static_cast<const TSNamedTupleMember*>(node);
      print_expr(n->label, kPrecPrimary);
      emit(n->optional ? "?: " : ": ");
      print_type(n->elementType, kTypeLowest);
      break;
    }
    case NodeKind::TSOptionalType:
      // The `?` is a postfix like `[]`, so a union before it is wrapped: `[(A | B)?]`.
      print_type(static_cast<const TSOptionalType*>(node)->typeAnnotation, kTypePostfix);
      emit('?');
      break;
    case NodeKind::TSRestType:
      emit("...");
      print_type(static_cast<const TSRestType*>(node)->typeAnnotation, kTypeLowest);
      break;
    case NodeKind::TSTemplateLiteralType: {
      auto* n = static_cast<const TSTemplateLiteralType*>(node);
      print_template_parts(n->quasis, n->types, true);
      break;
    }
    case NodeKind::TSTupleType: {
      auto* n = static_cast<const TSTupleType*>(node);
      emit('[');
      for (uint32_t i = 0; i < n->elementTypes.size(); ++i) {
        if (i) emit(", ");
        print_type(n->elementTypes[i], kTypeLowest);
      }
      emit(']');
      break;
    }
    case NodeKind::TSTypeLiteral:
      print_type_members(static_cast<const TSTypeLiteral*>(node)->members, node, false);
      break;
    case NodeKind::TSTypeOperator: {
      auto* n = static_cast<const TSTypeOperator*>(node);
      emit(to_text(n->operator_));
      emit(' ');
      // The operand is printed at the operator's own level, so operators stack without
      // parentheses, as in `keyof readonly T[]`.
      print_type(n->typeAnnotation, kTypeOperator);
      break;
    }
    case NodeKind::TSTypePredicate: {
      auto* n = static_cast<const TSTypePredicate*>(node);
      if (n->asserts) emit("asserts ");
      print_expr(n->parameterName, kPrecPrimary);
      // The type may be absent: `asserts x` has none, while `x is T` and `asserts x is T` do.
      if (n->typeAnnotation) {
        emit(" is ");
        print_type(n->typeAnnotation, kTypeLowest);
      }
      break;
    }
    case NodeKind::TSTypeQuery: {
      auto* n = static_cast<const TSTypeQuery*>(node);
      emit("typeof ");
      // The operand can be a type node, as in `typeof import("m")`, or a plain name. The category
      // picks the printer, so an operand that is a type goes through print_type.
      if (n->exprName && category(n->exprName->kind) == Category::TSType) {
        print_type(n->exprName, kTypePrimary);
      } else {
        print_expr(n->exprName, kPrecLowest);
      }
      print_type_arguments(n->typeArguments);
      break;
    }
    case NodeKind::TSTypeReference: {
      auto* n = static_cast<const TSTypeReference*>(node);
      print_expr(n->typeName, kPrecLowest);
      print_type_arguments(n->typeArguments);
      break;
    }
    case NodeKind::TSQualifiedName: {
      auto* n = static_cast<const TSQualifiedName*>(node);
      // Longer names nest on the left: `A.B.C` has `A.B` as its left side, and the recursion
      // writes the parts in source order.
      print_expr(n->left, kPrecLowest);
      emit('.');
      print_expr(n->right, kPrecLowest);
      break;
    }
    case NodeKind::TSCallSignatureDeclaration:
    case NodeKind::TSConstructSignatureDeclaration:
    case NodeKind::TSMethodSignature:
    case NodeKind::TSPropertySignature:
      print_type_member(node);
      break;

    default:
      break;
  }
}

// Tells how tightly the outermost syntax of a type binds. Types that end in an open type, such as
// `() => T` or a conditional, rank lowest, because whatever follows them would be drawn into that
// last part. Kinds not listed count as primary and get no parentheses, so a new type with an
// operator or an open end must be added here. `n` must not be null.
int Printer::type_precedence(const Node* n) const {
  switch (n->kind) {
    case NodeKind::TSConditionalType:
    case NodeKind::TSFunctionType:
    case NodeKind::TSConstructorType:
    case NodeKind::TSTypePredicate:
      return kTypeLowest;
    case NodeKind::TSUnionType:
      return kTypeUnion;
    case NodeKind::TSIntersectionType:
      return kTypeIntersection;
    case NodeKind::TSTypeOperator:
    case NodeKind::TSInferType:
      return kTypeOperator;
    case NodeKind::TSArrayType:
    case NodeKind::TSIndexedAccessType:
    case NodeKind::TSOptionalType:
      return kTypePostfix;
    default:
      return kTypePrimary;
  }
}

// Every child type goes through here with the loosest level its place allows, and parentheses
// appear when the type binds looser than that. For `(A | B)[]` the array asks for kTypePostfix;
// the union rates kTypeUnion, which is lower, so `(`, `A | B` and `)` are written before the array
// adds `[]`. A null type prints nothing.
void Printer::print_type(const Node* n, int level) {
  // When enter() refuses, the method returns without leave(); the two must stay paired on every
  // other path.
  if (!n || !enter()) return;
  if (!before_comment_line(n)) flush_comments_before(n);
  // `(A | B)[]`, `(() => void) | A`, `keyof (A & B)`.
  bool parens = type_precedence(n) < level;
  if (parens) emit('(');
  // An annotation's span starts at its ':' or '=>', which is not printed where the type is: the
  // type inside maps to itself.
  if (!n->is<TSTypeAnnotation>()) add_mapping(n);
  // Inside parentheses nothing outside can interfere, so the level starts again at the lowest.
  // Otherwise it is passed on, which TSTypeAnnotation relies on.
  print_node(n, parens ? kTypeLowest : level, 0);
  if (parens) emit(')');
  leave();
}

void Printer::print_type_annotation(const Node* annotation) {
  // Without an annotation the `: ` is left out too, so callers need no check of their own.
  if (!annotation) return;
  emit(": ");
  print_type(annotation, kTypeLowest);
}

void Printer::print_type_parameters(const Node* n) {
  auto* decl = n ? n->as<TSTypeParameterDeclaration>() : nullptr;
  // A null node or one of another kind prints nothing, not even `<>`, which lets callers pass an
  // optional field straight in.
  if (!decl) return;
  add_mapping(n);
  emit('<');
  for (uint32_t i = 0; i < decl->params.size(); ++i) {
    if (i) emit(", ");
    print_expr(decl->params[i], kPrecLowest);
  }
  emit('>');
}

void Printer::print_type_arguments(const Node* n) {
  auto* inst = n ? n->as<TSTypeParameterInstantiation>() : nullptr;
  if (!inst) return;
  add_mapping(n);
  emit('<');
  for (uint32_t i = 0; i < inst->params.size(); ++i) {
    if (i) emit(", ");
    // The commas and the closing `>` bound each argument, so the lowest level is enough: `Map<A |
    // B, () => void>` needs no parentheses.
    print_type(inst->params[i], kTypeLowest);
  }
  emit('>');
}

void Printer::print_function_type(const Node* type_params, const NodeList& params, const Node* return_type) {
  print_type_parameters(type_params);
  print_params(params);
  emit(" => ");
  // The return type may come wrapped in an annotation or bare. Both give the same text after the
  // arrow, `(a: A) => B`; print_type_annotation would be wrong here because it writes `: `.
  if (auto* a = return_type ? return_type->as<TSTypeAnnotation>() : nullptr) {
    print_type(a->typeAnnotation, kTypeLowest);
  } else {
    print_type(return_type, kTypeLowest);
  }
}

void Printer::print_heritage(std::string_view keyword, const NodeList& list) {
  // The leading space belongs to this method, so an empty list leaves no gap. The caller adds the
  // space before the body.
  if (list.empty()) return;
  emit(' ');
  emit(keyword);
  emit(' ');
  for (uint32_t i = 0; i < list.size(); ++i) {
    if (i) emit(", ");
    print_expr(list[i], kPrecLowest);
  }
}

// Interface bodies have a member per line; object types stay on one line: `{ a: string; b(): void }`.
void Printer::print_type_members(const NodeList& members, const Node* owner, bool multiline) {
  // `{}` is used only if there is also no comment before the closing brace; otherwise one of the
  // longer forms below prints the comment.
  if (members.empty() && !(spans_source(owner) && has_comment_before(owner->end))) {
    emit("{}");
    return;
  }
  if (!multiline) {
    emit("{ ");
    for (uint32_t i = 0; i < members.size(); ++i) {
      if (i) emit("; ");
      const Node* m = members[i];
      // A member refused by enter() is skipped without leave(), so the depth count stays balanced.
      if (!m || !enter()) continue;
      flush_comments_before(m);
      add_mapping(m);
      print_type_member(m);
      leave();
    }
    flush_comments_inside(owner);
    emit(" }");
    return;
  }
  emit("{\n");
  ++indent_;
  for (const Node* m : members) {
    if (!m || !enter()) continue;
    begin_line(m);
    add_mapping(m);
    print_type_member(m);
    // Here each printed member ends in `;`, the last one included. In the one-line form above, `;
    // ` only separates members.
    emit(';');
    end_line(m);
    leave();
  }
  // Runs before the indent drops, so comments after the last member are written while the members'
  // indent is still in force.
  flush_comments_before_closing(owner);
  --indent_;
  emit_indent();
  emit('}');
}

// Writes the text of the member alone. The `;` or `,` after it, as well as its comments and
// mapping, are left to the caller, because they differ between one-line object types, interfaces
// and enums.
void Printer::print_type_member(const Node* m) {
  switch (m->kind) {
    case NodeKind::TSPropertySignature: {
      auto* n = static_cast<const TSPropertySignature*>(m);
      // Signatures pass no decorators and no `override`, in contrast to TSParameterProperty, which
      // uses the same helper.
      print_member_modifiers(nullptr, n->accessibility, n->static_, false, false, n->readonly, false, nullptr);
      print_property_key(n->key, n->computed);
      if (n->optional) emit('?');
      print_type_annotation(n->typeAnnotation);
      break;
    }
    case NodeKind::TSMethodSignature: {
      auto* n = static_cast<const TSMethodSignature*>(m);
      print_member_modifiers(nullptr, n->accessibility, n->static_, false, false, n->readonly, false, nullptr);
      if (n->method_kind == MethodKind::Get) emit("get ");
      if (n->method_kind == MethodKind::Set) emit("set ");
      print_property_key(n->key, n->computed);
      if (n->optional) emit('?');
      print_function_signature(n->typeParameters, n->params, n->returnType);
      break;
    }
    case NodeKind::TSCallSignatureDeclaration: {
      auto* n = static_cast<const TSCallSignatureDeclaration*>(m);
      print_function_signature(n->typeParameters, n->params, n->returnType);
      break;
    }
    case NodeKind::TSConstructSignatureDeclaration: {
      auto* n = static_cast<const TSConstructSignatureDeclaration*>(m);
      // The keyword is the whole difference from a call signature: `new (x: A): B` against `(x:
      // A): B`.
      emit("new ");
      print_function_signature(n->typeParameters, n->params, n->returnType);
      break;
    }
    case NodeKind::TSIndexSignature: {
      auto* n = static_cast<const TSIndexSignature*>(m);
      print_member_modifiers(nullptr, n->accessibility, n->static_, false, false, n->readonly, false, nullptr);
      emit('[');
      for (uint32_t i = 0; i < n->parameters.size(); ++i) {
        if (i) emit(", ");
        // The key's type is not written here, so it has to come with the parameter: in `[key:
        // string]: T`, print_expr supplies `key: string` and the annotation below supplies `: T`.
        print_expr(n->parameters[i], kPrecLowest);
      }
      emit(']');
      print_type_annotation(n->typeAnnotation);
      break;
    }
    case NodeKind::TSEnumMember: {
      auto* n = static_cast<const TSEnumMember*>(m);
      print_property_key(n->id, n->computed);
      if (n->initializer) {
        emit(" = ");
        // A comma would end the member, so a comma expression in the initializer gets parentheses.
        print_expr(n->initializer, kPrecAssign);
      }
      break;
    }
    case NodeKind::TSEnumBody: {
      auto* n = static_cast<const TSEnumBody*>(m);
      if (n->members.empty() && !(spans_source(n) && has_comment_before(n->end))) {
        emit("{}");
        break;
      }
      emit("{\n");
      ++indent_;
      for (uint32_t i = 0; i < n->members.size(); ++i) {
        const Node* member = n->members[i];
        if (!member) continue;
        begin_line(member);
        // The member comes back to this method through print_expr and its TSEnumMember case
        // instead of being printed by a direct call.
        print_expr(member, kPrecLowest);
        // The comma depends on the index: with three members, the first two get one and the last
        // does not. It has to be written before end_line finishes the line.
        if (i + 1 < n->members.size()) emit(',');
        end_line(member);
      }
      flush_comments_before_closing(n);
      --indent_;
      emit_indent();
      emit('}');
      break;
    }
    default:
      // Other kinds go to the general printer. A kind that print_typescript_part sends here must
      // not reach this line, or the two would call each other without end.
      print_node(m, kPrecLowest, 0);
      break;
  }
}

void Printer::print_interface(const TSInterfaceDeclaration* n) {
  if (n->declare) emit("declare ");
  emit("interface ");
  print_expr(n->id, kPrecPrimary);
  print_type_parameters(n->typeParameters);
  // Writes its own leading space and nothing for an empty list, so `interface A {` has a single
  // space before the brace either way.
  print_heritage("extends", n->extends);
  emit(' ');
  print_expr(n->body, kPrecLowest);
}

void Printer::print_enum(const TSEnumDeclaration* n) {
  if (n->declare) emit("declare ");
  // The order is fixed by the grammar: `declare const enum E`.
  if (n->const_) emit("const ");
  emit("enum ");
  print_expr(n->id, kPrecPrimary);
  emit(' ');
  print_expr(n->body, kPrecLowest);
}

void Printer::print_module_declaration(const TSModuleDeclaration* n) {
  if (n->declare) emit("declare ");
  switch (n->module_kind) {
    case ModuleDeclKind::Global:
      // `global` is itself the name, so the id is not printed: `declare global { ... }`.
      emit("global");
      break;
    case ModuleDeclKind::Module:
      emit("module ");
      print_expr(n->id, kPrecPrimary);
      break;
    case ModuleDeclKind::Namespace:
      emit("namespace ");
      print_expr(n->id, kPrecPrimary);
      break;
  }
  // `namespace A.B {}` as nested declarations: each inner one adds its name.
  const Node* body = n->body;
  // For `namespace A.B.C {}` the switch has written `A`; the loop adds `.B` and `.C` and stops
  // with `body` at the block of `C`. Only the names of the inner declarations are used, as their
  // keyword and `declare` belong to the outermost one.
  while (auto* inner = body ? body->as<TSModuleDeclaration>() : nullptr) {
    emit('.');
    print_expr(inner->id, kPrecPrimary);
    body = inner->body;
  }
  if (body) {
    emit(' ');
    print_expr(body, kPrecLowest);
  } else {
    // A declaration without a body ends in a semicolon: `declare module "m";`.
    emit(';');
  }
}

void Printer::print_mapped_type(const TSMappedType* n) {
  // Both tables are indexed by the numeric value of the modifier, so their order must match its
  // enumerators. The first and last entries print nothing. A new enumerator needs an entry in both
  // tables, or the lookup runs past the end.
  static constexpr std::string_view kReadonly[] = {"", "readonly ", "+readonly ", "-readonly ", ""};
  static constexpr std::string_view kOptional[] = {"", "?", "+?", "-?", ""};
  emit("{ ");
  // The space after `readonly` is part of the table entry, so without a modifier there is no gap
  // before `[`. With `-readonly` and `-?` the result reads `{ -readonly [K in keyof T]-?: T[K] }`.
  emit(kReadonly[static_cast<int>(n->readonly)]);
  emit('[');
  print_expr(n->key, kPrecPrimary);
  emit(" in ");
  print_type(n->constraint, kTypeLowest);
  if (n->nameType) {
    emit(" as ");
    print_type(n->nameType, kTypeLowest);
  }
  emit(']');
  emit(kOptional[static_cast<int>(n->optional)]);
  // The value type is optional; without it the `: ` is dropped as well, giving `{ [K in T] }`.
  if (n->typeAnnotation) {
    emit(": ");
    print_type(n->typeAnnotation, kTypeLowest);
  }
  flush_comments_inside(n);
  emit(" }");
}

}  // namespace jsxc::syntax::printer
