// Classes and their members.
#include "syntax/printer/printer_impl.h"

namespace jsxc::syntax::printer {

namespace {

// Serves both class expressions and class declarations, so the two node types must keep the same
// field names. The parts are written in the order the grammar fixes: decorators, `declare`,
// `abstract`, `class`, name, type parameters, `extends`, `implements`, body.
template <class C>
void print_class_fields(Printer& p, const C* n) {
  p.print_decorators(n->decorators, false);
  if (n->declare) p.emit("declare ");
  if (n->abstract) p.emit("abstract ");
  p.emit("class");
  if (n->id) {
    p.emit(' ');
    p.print_expr(n->id, kPrecPrimary);
  }
  p.print_type_parameters(n->typeParameters);
  if (n->superClass) {
    p.emit(" extends ");
    // Call precedence makes a looser superclass get parentheses, as in `extends (a ? b : c)`. Its
    // type arguments belong to this clause, so without a superclass they are not printed.
    p.print_expr(n->superClass, kPrecCall);
    p.print_type_arguments(n->superTypeArguments);
  }
  p.print_heritage("implements", n->implements);
  p.emit(' ');
  p.print_expr(n->body, kPrecLowest);
}

// The fields that every kind of class property shares.
struct PropertyFields {
  // These pointers borrow from the node, so the struct must not outlive the tree.
  const NodeList* decorators;
  const Node* key;
  const Node* type_annotation;
  const Node* value;
  bool computed, is_static, declare, definite, optional, override, readonly, abstract;
  Access accessibility;
};

// `abstract` is a parameter because the node kind decides it, not a field of the node.
template <class P>
PropertyFields property_fields(const P* n, bool abstract) {
  // The initializer is positional and holds a run of bools, so swapping two of them, or reordering
  // the struct alone, would still compile and print the wrong modifiers.
  return {&n->decorators, n->key,      n->typeAnnotation, n->value,    n->computed,      n->static_,
          n->declare,     n->definite, n->optional,       n->override, n->readonly,      abstract,
          n->accessibility};
}

}  // namespace

void Printer::print_class(const Node* n) {
  if (auto* e = n->as<ClassExpression>()) {
    print_class_fields(*this, e);
  } else if (auto* d = n->as<ClassDeclaration>()) {
    print_class_fields(*this, d);
  }
}

void Printer::print_class_body(const ClassBody* body) {
  // A body with no members still takes the long form when a comment stands before its closing
  // brace; `{}` would lose that comment.
  if (body->body.empty() && !(spans_source(body) && has_comment_before(body->end))) {
    emit("{}");
    return;
  }
  emit("{\n");
  ++indent_;
  for (const Node* m : body->body) {
    // A null member is skipped before enter() is called, and a failed enter() skips the member
    // without reaching leave(), so the two stay paired.
    if (!m || !enter()) continue;
    begin_line(m);
    add_mapping(m);
    print_class_member(m);
    end_line(m);
    leave();
  }
  // Runs before `indent_` drops, so that trailing comments belong to the members' level and not to
  // the brace's.
  flush_comments_before_closing(body);
  --indent_;
  emit_indent();
  emit('}');
}

// `name` is the member's key (or the parameter): comments written between the decorators and it
// go before the modifiers, so that none ends up between a modifier and the name ("readonly /* a\n
// b */ label" would read "readonly" as a field of its own).
void Printer::print_member_modifiers(const NodeList* decorators, Access access, bool is_static, bool is_abstract,
                                     bool is_override, bool is_readonly, bool is_declare, const Node* name) {
  if (decorators) print_decorators(*decorators, false);
  if (name && (is_declare || access != Access::None || is_static || is_abstract || is_override || is_readonly))
    flush_comments_before(name);
  if (is_declare) emit("declare ");
  if (access != Access::None) {
    emit(to_text(access));
    emit(' ');
  }
  if (is_static) emit("static ");
  if (is_abstract) emit("abstract ");
  if (is_override) emit("override ");
  if (is_readonly) emit("readonly ");
}

void Printer::print_method(const Node* m) {
  // A generic lambda handles both node types through their shared field names. Methods pass false
  // for readonly and declare.
  auto print = [&](const auto* n, bool abstract) {
    print_member_modifiers(&n->decorators, n->accessibility, n->static_, abstract, n->override, false, false, n->key);
    print_method_value(n->key, n->computed, n->value, n->method_kind, n->optional);
    // An overload or an abstract method has no body: `m(): void;`.
    if (!n->value || !n->value->template is<FunctionExpression>()) emit(';');
  };
  if (auto* d = m->as<MethodDefinition>()) print(d, false);
  if (auto* a = m->as<TSAbstractMethodDefinition>()) print(a, true);
}

// `keyword` is empty or "accessor " with its trailing space, and goes between the modifiers and
// the key. A node of another kind prints nothing.
void Printer::print_class_property(const Node* m, std::string_view keyword) {
  PropertyFields f{};
  switch (m->kind) {
    case NodeKind::PropertyDefinition:
      f = property_fields(static_cast<const PropertyDefinition*>(m), false);
      break;
    case NodeKind::AccessorProperty:
      f = property_fields(static_cast<const AccessorProperty*>(m), false);
      break;
    case NodeKind::TSAbstractPropertyDefinition:
      f = property_fields(static_cast<const TSAbstractPropertyDefinition*>(m), true);
      break;
    case NodeKind::TSAbstractAccessorProperty:
      f = property_fields(static_cast<const TSAbstractAccessorProperty*>(m), true);
      break;
    default:
      return;
  }
  print_member_modifiers(f.decorators, f.accessibility, f.is_static, f.abstract, f.override, f.readonly, f.declare, f.key);
  emit(keyword);
  print_property_key(f.key, f.computed);
  if (f.optional) emit('?');
  if (f.definite) emit('!');
  print_type_annotation(f.type_annotation);
  if (f.value) {
    emit(" = ");
    // Assignment precedence puts a comma expression in parentheses: `x = (a, b);`.
    print_expr(f.value, kPrecAssign);
  }
  // The semicolon is written even at a line end: after `a = b`, a next member `["c"] = 1` would
  // otherwise be read as indexing `b`.
  emit(';');
}

void Printer::print_class_member(const Node* m) {
  switch (m->kind) {
    case NodeKind::MethodDefinition:
    case NodeKind::TSAbstractMethodDefinition:
      print_method(m);
      break;
    case NodeKind::PropertyDefinition:
    case NodeKind::TSAbstractPropertyDefinition:
      print_class_property(m, "");
      break;
    case NodeKind::AccessorProperty:
    case NodeKind::TSAbstractAccessorProperty:
      print_class_property(m, "accessor ");
      break;
    case NodeKind::StaticBlock:
      emit("static ");
      print_block(m, static_cast<const StaticBlock*>(m)->body);
      break;
    case NodeKind::TSIndexSignature:
      print_type_member(m);
      // An index signature is printed by the type member code, and its terminator is added here.
      emit(';');
      break;
    default:
      // Anything else that a transform put into a class body is printed as it is.
      print_node(m, kPrecLowest, 0);
      break;
  }
}

}  // namespace jsxc::syntax::printer
