// Builders of the plain JavaScript that replaces JSX, shared by every renderer so that all of them
// produce the same shapes.
//
// Every builder allocates in the call's arena and stamps the given span on each node it creates
// (the source map then points back at the JSX that was replaced). Names and values are `TreeText`s
// (shared/tree_text.h): literals, texts of the tree or arena copies, never a view of a string that
// may be gone when the program is printed. Arrow functions built here have no parameters and a
// block body, never the concise form.
#pragma once

#include <initializer_list>
#include <string_view>

#include "shared/tree_text.h"
#include "syntax/ast/ast.h"

namespace jsxc::shared {

using syntax::Arena;
using syntax::Node;
using syntax::NodeList;
using syntax::Span;

// The span of nodes that stand for no source position (the hoisted imports and templates).
inline constexpr Span kNoSpan{syntax::kNoPos, syntax::kNoPos};

// A new node of kind T for code the compiler writes: the span it replaces, marked generated.
template <class T>
T* make_generated(Arena& arena, Span span) {
  T* node = syntax::make_node<T>(arena, span.start, span.end);
  node->flags |= syntax::kFlagGenerated;
  return node;
}

// The name of an identifier or a JSX identifier of the tree.
inline TreeText name_of(const syntax::Identifier& id) { return TreeText::of(id, &syntax::Identifier::name); }
inline TreeText name_of(const syntax::JSXIdentifier& id) { return TreeText::of(id, &syntax::JSXIdentifier::name); }

// Gives an identifier of the tree another name (every other text of a node is set by its builder).
inline void rename_identifier(syntax::Identifier& id, TreeText name) { id.name = name.view(); }

// ---- Small pieces ------------------------------------------------------------------------------
syntax::Identifier* make_identifier(Arena& arena, Span span, TreeText name);
// A string literal without raw text: the printer writes it in double quotes.
syntax::StringLiteral* make_string_literal(Arena& arena, Span span, TreeText value);
// A template literal without substitutions: `raw` as written between the backquotes (escaped),
// `cooked` the string it means.
syntax::TemplateLiteral* make_template_literal(Arena& arena, Span span, TreeText raw, TreeText cooked);
// `/pattern/flags`, printed from its pattern and flags.
syntax::RegExpLiteral* make_regex_literal(Arena& arena, Span span, TreeText pattern, TreeText flags);
syntax::NumericLiteral* make_number_literal(Arena& arena, Span span, double value);
syntax::BooleanLiteral* make_boolean_literal(Arena& arena, Span span, bool value);
// `!argument`
syntax::UnaryExpression* make_not(Arena& arena, Span span, Node* argument);
// `left op right`, `left && right` (and `||`, `??`), `op argument` (prefix), `left = right`,
// `test ? consequent : alternate`, and `(expression)` where the generated shape needs the
// parentheses to read right.
syntax::BinaryExpression* make_binary(Arena& arena, Span span, Node* left, syntax::Op op, Node* right);
syntax::LogicalExpression* make_logical(Arena& arena, Span span, Node* left, syntax::Op op, Node* right);
syntax::UnaryExpression* make_unary(Arena& arena, Span span, syntax::Op op, Node* argument);
syntax::AssignmentExpression* make_assignment(Arena& arena, Span span, Node* left, Node* right);
syntax::ConditionalExpression* make_conditional(Arena& arena, Span span, Node* test, Node* consequent, Node* alternate);
syntax::ParenthesizedExpression* make_parenthesized(Arena& arena, Span span, Node* expression);
syntax::ReturnStatement* make_return_statement(Arena& arena, Span span, Node* argument);
syntax::ExpressionStatement* make_expression_statement(Arena& arena, Span span, Node* expression);
syntax::BlockStatement* make_block(Arena& arena, Span span, NodeList body);
NodeList make_list(Arena& arena, std::initializer_list<Node*> items);

// ---- The shared constructors -------------------------------------------------------------------
// `() => { <statements> }`; callers wrap it in a call with no arguments to run it at once.
syntax::ArrowFunctionExpression* arrow_iife(Arena& arena, Span span, NodeList statements);
// `callee(arguments)`, and the same with an identifier for callee (a helper's local, ...).
syntax::CallExpression* call_expression(Arena& arena, Span span, Node* callee, NodeList arguments);
syntax::CallExpression* call_identifier(Arena& arena, Span span, TreeText callee, NodeList arguments);
// `(() => { <setup> return value; })()`, the expression form of a lowering with setup statements.
syntax::CallExpression* immediately_invoked_arrow(Arena& arena, Span span, const NodeList& setup, Node* value);
// `(params) => { return expression; }` and `(params) => { <statements> }`.
syntax::ArrowFunctionExpression* arrow_with_return(Arena& arena, Span span, std::initializer_list<TreeText> params,
                                                   Node* expression);
syntax::ArrowFunctionExpression* arrow_with_statements(Arena& arena, Span span, std::initializer_list<TreeText> params,
                                                       NodeList statements);
// The parameters of an effect's apply function: the new value and the previous one.
inline constexpr std::string_view kEffectValue = "_v$";
inline constexpr std::string_view kEffectPrevious = "_$p";
// `import { imported as local } from "module";`, one specifier per declaration.
syntax::ImportDeclaration* import_named(Arena& arena, TreeText module, TreeText imported, TreeText local);
// `key: value`, the key bare when `is_identifier_key` allows it and quoted otherwise.
syntax::Property* object_property(Arena& arena, Span span, TreeText key, Node* value);
// `<kind> name = value;` with one declarator.
syntax::VariableDeclaration* variable_statement(Arena& arena, Span span, syntax::VarKind kind, TreeText name, Node* value);
// `() => { return expression; }`.
syntax::ArrowFunctionExpression* arrow_return_expression(Arena& arena, Span span, Node* expression);
// `get key() { <setup> return expression; }`.
syntax::Property* object_getter_property_with_setup(Arena& arena, Span span, TreeText key, NodeList setup, Node* expression);

// The key node of a generated object member (shared with the DOM's method properties).
Node* property_key(Arena& arena, Span span, TreeText key);

}  // namespace jsxc::shared
