// TypeScript: types, type members and the declarations that only TypeScript has. The compiler keeps
// the user's types in its output, so every one of them prints back as it was written.
#include "syntax/printer/printer_impl.h"

namespace jsxc::syntax::printer {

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

void Printer::print_type(const Node* n, int level) {
  if (!n || !enter()) return;
  flush_comments_before(n);
  // `(A | B)[]`, `(() => void) | A`, `keyof (A & B)`.
  bool parens = type_precedence(n) < level;
  if (parens) emit('(');
  add_mapping(n);
  print_node(n, parens ? kTypeLowest : level, 0);
  if (parens) emit(')');
  leave();
}

void Printer::print_type_annotation(const Node* annotation) {
  if (!annotation) return;
  emit(": ");
  print_type(annotation, kTypeLowest);
}

void Printer::print_type_parameters(const Node* n) {
  auto* decl = n ? n->as<TSTypeParameterDeclaration>() : nullptr;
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
    print_type(inst->params[i], kTypeLowest);
  }
  emit('>');
}

void Printer::print_function_type(const Node* type_params, const NodeList& params, const Node* return_type) {
  print_type_parameters(type_params);
  print_params(params);
  emit(" => ");
  if (auto* a = return_type ? return_type->as<TSTypeAnnotation>() : nullptr) {
    add_mapping(a);
    print_type(a->typeAnnotation, kTypeLowest);
  } else {
    print_type(return_type, kTypeLowest);
  }
}

void Printer::print_heritage(std::string_view keyword, const NodeList& list) {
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
  bool in_source = spans_source(owner);
  if (members.empty() && !(in_source && has_comment_before(owner->end))) {
    emit("{}");
    return;
  }
  if (!multiline) {
    emit("{ ");
    for (uint32_t i = 0; i < members.size(); ++i) {
      if (i) emit("; ");
      const Node* m = members[i];
      if (!m || !enter()) continue;
      flush_comments_before(m);
      add_mapping(m);
      print_type_member(m);
      leave();
    }
    if (in_source) flush_comments_inside(owner->end);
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
    emit(';');
    end_line(m);
    leave();
  }
  if (in_source) flush_comments_as_lines(owner->end, true);
  --indent_;
  emit_indent();
  emit('}');
}

void Printer::print_type_member(const Node* m) {
  switch (m->kind) {
    case NodeKind::TSPropertySignature: {
      auto* n = static_cast<const TSPropertySignature*>(m);
      print_member_modifiers(nullptr, n->accessibility, n->static_, false, false, n->readonly, false);
      print_property_key(n->key, n->computed);
      if (n->optional) emit('?');
      print_type_annotation(n->typeAnnotation);
      break;
    }
    case NodeKind::TSMethodSignature: {
      auto* n = static_cast<const TSMethodSignature*>(m);
      print_member_modifiers(nullptr, n->accessibility, n->static_, false, false, n->readonly, false);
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
      emit("new ");
      print_function_signature(n->typeParameters, n->params, n->returnType);
      break;
    }
    case NodeKind::TSIndexSignature: {
      auto* n = static_cast<const TSIndexSignature*>(m);
      print_member_modifiers(nullptr, n->accessibility, n->static_, false, false, n->readonly, false);
      emit('[');
      for (uint32_t i = 0; i < n->parameters.size(); ++i) {
        if (i) emit(", ");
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
        print_expr(n->initializer, kPrecAssign);
      }
      break;
    }
    case NodeKind::TSEnumBody: {
      auto* n = static_cast<const TSEnumBody*>(m);
      bool in_source = spans_source(n);
      if (n->members.empty() && !(in_source && has_comment_before(n->end))) {
        emit("{}");
        break;
      }
      emit("{\n");
      ++indent_;
      for (uint32_t i = 0; i < n->members.size(); ++i) {
        const Node* member = n->members[i];
        if (!member) continue;
        begin_line(member);
        print_expr(member, kPrecLowest);
        if (i + 1 < n->members.size()) emit(',');
        end_line(member);
      }
      if (in_source) flush_comments_as_lines(n->end, true);
      --indent_;
      emit_indent();
      emit('}');
      break;
    }
    default:
      print_node(m, kPrecLowest, 0);
      break;
  }
}

void Printer::print_interface(const TSInterfaceDeclaration* n) {
  if (n->declare) emit("declare ");
  emit("interface ");
  print_expr(n->id, kPrecPrimary);
  print_type_parameters(n->typeParameters);
  print_heritage("extends", n->extends);
  emit(' ');
  print_expr(n->body, kPrecLowest);
}

void Printer::print_enum(const TSEnumDeclaration* n) {
  if (n->declare) emit("declare ");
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
  while (auto* inner = body ? body->as<TSModuleDeclaration>() : nullptr) {
    emit('.');
    print_expr(inner->id, kPrecPrimary);
    body = inner->body;
  }
  if (body) {
    emit(' ');
    print_expr(body, kPrecLowest);
  } else {
    emit(';');
  }
}

void Printer::print_mapped_type(const TSMappedType* n) {
  static constexpr std::string_view kReadonly[] = {"", "readonly ", "+readonly ", "-readonly "};
  static constexpr std::string_view kOptional[] = {"", "?", "+?", "-?"};
  emit("{ ");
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
  if (n->typeAnnotation) {
    emit(": ");
    print_type(n->typeAnnotation, kTypeLowest);
  }
  if (spans_source(n)) flush_comments_inside(n->end);
  emit(" }");
}

}  // namespace jsxc::syntax::printer
