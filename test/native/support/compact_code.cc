/*
 * Writes a syntax tree as text by walking it recursively. A single switch over the node kind
 * appends to one string that is handed down through all the calls, and small helpers for lists,
 * blocks, strings and function tails call back into that switch for their children. No state is
 * kept besides the string, so the order of the calls is the order of the output. A node kind
 * without a case of its own leaves a visible marker in the text and does not stop the walk.
 */
#include "compact_code.h"

#include "shared/utils.h"

namespace jsxc::test {

using namespace syntax;

namespace {

// Declared ahead because the list helpers and this function call each other.
void emit(std::string& out, const Node* n);

// Puts the separator between items only, before each one except the first. A null item writes
// nothing but keeps its separators, so an array of a, a hole and b comes out as `[a, , b]`.
void emit_list(std::string& out, const NodeList& items, const char* separator) {
  for (uint32_t i = 0; i < items.size(); ++i) {
    if (i) out += separator;
    emit(out, items[i]);
  }
}

// An empty body is `{}` without a blank inside. Otherwise one blank stands on either side of the
// statements, as in `{ a; b; }`.
void emit_block(std::string& out, const NodeList& body) {
  if (body.empty()) {
    out += "{}";
    return;
  }
  out += "{ ";
  emit_list(out, body, " ");
  out += " }";
}

// Only the double quote and the backslash are escaped, so the value a"b is written as "a\"b".
// Other characters, line ends included, go out as they are.
void emit_string(std::string& out, std::string_view value) {
  out += '"';
  for (char c : value) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
}

// Writes the part that functions, methods and getters have in common, from the opening parenthesis
// to the end of the body. The caller must have written the keyword or the name already.
void emit_function_tail(std::string& out, const NodeList& params, const Node* body) {
  out += '(';
  emit_list(out, params, ", ");
  out += ") ";
  emit(out, body);
}

void emit(std::string& out, const Node* n) {
  // Lets callers pass an optional child without testing it. A missing child simply adds nothing.
  if (!n) return;
  switch (n->kind) {
    case NodeKind::Identifier:
      out += n->as<Identifier>()->name;
      break;
    case NodeKind::PrivateIdentifier:
      out.append("#").append(n->as<PrivateIdentifier>()->name);
      break;
    case NodeKind::StringLiteral:
      emit_string(out, n->as<StringLiteral>()->value);
      break;
    case NodeKind::NumericLiteral: {
      auto* num = n->as<NumericLiteral>();
      // A null data pointer means that the literal carries no source text, and the number is then
      // formatted from its value. With source text the spelling is kept, so `1e3` stays `1e3`.
      out += num->raw.data() ? std::string(num->raw) : shared::format_number(num->value);
      break;
    }
    case NodeKind::BooleanLiteral:
      out += n->as<BooleanLiteral>()->value ? "true" : "false";
      break;
    case NodeKind::NullLiteral:
      out += "null";
      break;
    case NodeKind::ThisExpression:
      out += "this";
      break;
    case NodeKind::ParenthesizedExpression:
      out += '(';
      emit(out, n->as<ParenthesizedExpression>()->expression);
      out += ')';
      break;
    case NodeKind::ArrayExpression:
      out += '[';
      emit_list(out, n->as<ArrayExpression>()->elements, ", ");
      out += ']';
      break;
    case NodeKind::ObjectExpression:
      out += '{';
      if (!n->as<ObjectExpression>()->properties.empty()) {
        out += ' ';
        emit_list(out, n->as<ObjectExpression>()->properties, ", ");
        out += ' ';
      }
      out += '}';
      break;
    case NodeKind::Property: {
      auto* p = n->as<Property>();
      if (p->prop_kind == PropKind::Get) out += "get ";
      if (p->computed) out += '[';
      emit(out, p->key);
      if (p->computed) out += ']';
      // Accessors and methods hold their function as the property's value, which therefore has to
      // be a FunctionExpression here. Its parameters and body are written straight after the key,
      // without the word `function`, as in `get a() { return b; }`.
      if (p->prop_kind != PropKind::Init || p->method) {
        auto* fn = p->value->as<FunctionExpression>();
        emit_function_tail(out, fn->params, fn->body);
      } else {
        out += ": ";
        emit(out, p->value);
      }
      break;
    }
    case NodeKind::SpreadElement:
      out += "...";
      emit(out, n->as<SpreadElement>()->argument);
      break;
    case NodeKind::ArrowFunctionExpression: {
      auto* a = n->as<ArrowFunctionExpression>();
      out += '(';
      emit_list(out, a->params, ", ");
      out += ") => ";
      emit(out, a->body);
      break;
    }
    case NodeKind::FunctionExpression: {
      auto* f = n->as<FunctionExpression>();
      out += "function ";
      // The blank after `function` is already written, so an anonymous function reads `function ()
      // {}` and a named one `function f() {}`.
      if (f->id) emit(out, f->id);
      emit_function_tail(out, f->params, f->body);
      break;
    }
    case NodeKind::TemplateLiteral: {
      auto* t = n->as<TemplateLiteral>();
      out += '`';
      // A template has one more piece of text than it has expressions. With two quasis and one
      // expression the order is text, expression, text, and the bound check keeps the last text
      // from reaching for a second expression.
      for (uint32_t i = 0; i < t->quasis.size(); ++i) {
        out += t->quasis[i]->as<TemplateElement>()->value.raw;
        if (i < t->expressions.size()) {
          out += "${";
          emit(out, t->expressions[i]);
          out += '}';
        }
      }
      out += '`';
      break;
    }
    case NodeKind::MemberExpression: {
      auto* m = n->as<MemberExpression>();
      emit(out, m->object);
      if (m->computed) {
        out += m->optional ? "?.[" : "[";
        emit(out, m->property);
        out += ']';
      } else {
        out += m->optional ? "?." : ".";
        emit(out, m->property);
      }
      break;
    }
    // Adds nothing to the text, because the `?.` is written by the optional member or call inside.
    case NodeKind::ChainExpression:
      emit(out, n->as<ChainExpression>()->expression);
      break;
    case NodeKind::CallExpression: {
      auto* c = n->as<CallExpression>();
      if (c->pure) out += "/* @__PURE__ */ ";
      // Without the parentheses the call would be read as part of the arrow's body: `() => a()`
      // calls a, whereas `(() => a)()` calls the arrow.
      bool wrap = c->callee->is<ArrowFunctionExpression>();
      if (wrap) out += '(';
      emit(out, c->callee);
      if (wrap) out += ')';
      out += c->optional ? "?.(" : "(";
      emit_list(out, c->arguments, ", ");
      out += ')';
      break;
    }
    case NodeKind::UnaryExpression: {
      auto* u = n->as<UnaryExpression>();
      out += op_text(u->operator_);
      // These operators are words and would run into the operand without a blank. `typeof a` needs
      // it, `!a` does not.
      if (u->operator_ == Op::TypeOf || u->operator_ == Op::Void || u->operator_ == Op::Delete) out += ' ';
      emit(out, u->argument);
      break;
    }
    case NodeKind::BinaryExpression:
    case NodeKind::LogicalExpression:
    case NodeKind::AssignmentExpression: {
      // The three share their layout: left, operator, right.
      const Node* left;
      const Node* right;
      Op op;
      // as<T>() gives null for a node of another kind, which the first two tests use to tell the
      // kinds apart. The case labels admit just three kinds, so the last branch can only be an
      // assignment.
      if (auto* b = n->as<BinaryExpression>()) left = b->left, right = b->right, op = b->operator_;
      else if (auto* l = n->as<LogicalExpression>()) left = l->left, right = l->right, op = l->operator_;
      else left = n->as<AssignmentExpression>()->left, right = n->as<AssignmentExpression>()->right, op = n->as<AssignmentExpression>()->operator_;
      emit(out, left);
      out.append(" ").append(op_text(op)).append(" ");
      emit(out, right);
      break;
    }
    case NodeKind::ConditionalExpression: {
      auto* c = n->as<ConditionalExpression>();
      emit(out, c->test);
      out += " ? ";
      emit(out, c->consequent);
      out += " : ";
      emit(out, c->alternate);
      break;
    }
    case NodeKind::ExpressionStatement:
      emit(out, n->as<ExpressionStatement>()->expression);
      out += ';';
      break;
    case NodeKind::BlockStatement:
      emit_block(out, n->as<BlockStatement>()->body);
      break;
    case NodeKind::ReturnStatement:
      out += "return";
      if (n->as<ReturnStatement>()->argument) {
        out += ' ';
        emit(out, n->as<ReturnStatement>()->argument);
      }
      out += ';';
      break;
    case NodeKind::VariableDeclaration: {
      auto* d = n->as<VariableDeclaration>();
      out.append(to_text(d->var_kind)).append(" ");
      for (uint32_t i = 0; i < d->declarations.size(); ++i) {
        if (i) out += ", ";
        auto* v = d->declarations[i]->as<VariableDeclarator>();
        emit(out, v->id);
        if (v->init) {
          out += " = ";
          emit(out, v->init);
        }
      }
      out += ';';
      break;
    }
    case NodeKind::FunctionDeclaration: {
      auto* f = n->as<FunctionDeclaration>();
      out += "function ";
      emit(out, f->id);
      emit_function_tail(out, f->params, f->body);
      break;
    }
    case NodeKind::ClassDeclaration: {
      auto* c = n->as<ClassDeclaration>();
      out += "class ";
      emit(out, c->id);
      out += ' ';
      if (c->superClass) {
        out += "extends ";
        emit(out, c->superClass);
        out += ' ';
      }
      emit_block(out, c->body->as<ClassBody>()->body);
      break;
    }
    case NodeKind::ClassExpression: {
      auto* c = n->as<ClassExpression>();
      out += "class ";
      if (c->id) {
        emit(out, c->id);
        out += ' ';
      }
      if (c->superClass) {
        out += "extends ";
        emit(out, c->superClass);
        out += ' ';
      }
      emit_block(out, c->body->as<ClassBody>()->body);
      break;
    }
    case NodeKind::MethodDefinition: {
      auto* m = n->as<MethodDefinition>();
      auto* fn = m->value->as<FunctionExpression>();
      emit(out, m->key);
      emit_function_tail(out, fn->params, fn->body);
      break;
    }
    case NodeKind::PropertyDefinition: {
      auto* p = n->as<PropertyDefinition>();
      emit(out, p->key);
      if (p->value) {
        out += " = ";
        emit(out, p->value);
      }
      out += ';';
      break;
    }
    // Expects named specifiers only and writes both names even when they are equal, so `import { a
    // } from "m"` comes out as `import { a as a } from "m";`.
    case NodeKind::ImportDeclaration: {
      auto* d = n->as<ImportDeclaration>();
      out += "import { ";
      for (uint32_t i = 0; i < d->specifiers.size(); ++i) {
        if (i) out += ", ";
        auto* s = d->specifiers[i]->as<ImportSpecifier>();
        emit(out, s->imported);
        out += " as ";
        emit(out, s->local);
      }
      out += " } from ";
      emit(out, d->source);
      out += ';';
      break;
    }
    // Puts the kind's name in angle brackets, so that an expectation meeting an unhandled node
    // fails with a text that says which one it was.
    default:
      out.append("<").append(node_kind_name(n->kind)).append(">");
      break;
  }
}

}  // namespace

std::string compact_code(const Node* node) {
  std::string out;
  emit(out, node);
  return out;
}

// Joins the statements with blanks but adds no braces, unlike a block. An empty list gives an
// empty string.
std::string compact_code(const NodeList& statements) {
  std::string out;
  emit_list(out, statements, " ");
  return out;
}

}  // namespace jsxc::test
