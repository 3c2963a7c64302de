// Small builders of syntax trees for the printer tests, the way a transform creates nodes: every
// node is flagged generated and has an empty span unless a test gives it one.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "syntax/ast/ast.h"
#include "syntax/printer.h"

namespace jsxc::syntax::test {

// Nodes and lists are allocated from the arena member, so a tree must be printed while its builder
// is still alive. The helpers get their nodes from node() and fill in the fields their arguments
// settle; a test sets anything further, such as pure or typeParameters, on the returned pointer.
class TreeBuilder {
 public:
  Arena arena;

  // Node types without a helper are made by calling this directly. The assignment replaces the
  // whole flags value, so a test that wants another flag must add it afterwards.
  template <class T>
  T* node() {
    T* n = make_node<T>(arena, 0, 0);
    n->flags = kFlagGenerated;
    return n;
  }
  // A null item is stored like any other and keeps its position; array() needs that for holes.
  NodeList list(std::initializer_list<Node*> items) {
    NodeList l;
    for (Node* n : items) l.push_back(arena, n);
    return l;
  }

  // The text is not checked against reserved words, which lets a test build an identifier called
  // let.
  Identifier* id(std::string_view name) {
    auto* n = node<Identifier>();
    n->name = name;
    return n;
  }
  StringLiteral* str(std::string_view value) {
    auto* n = node<StringLiteral>();
    n->value = value;
    return n;
  }
  // A negative value stays inside the literal instead of becoming a unary minus around a positive
  // one, so num(-1) and unary(Op::Neg, num(1)) are different trees.
  NumericLiteral* num(double value) {
    auto* n = node<NumericLiteral>();
    n->value = value;
    return n;
  }
  // The operator's class picks the node type, so callers need not know which operators are
  // logical. The result is a plain Node* because the two branches build different types.
  Node* bin(Op op, Node* l, Node* r) {
    if (op_class(op) == OpClass::Logical) {
      auto* n = node<LogicalExpression>();
      n->operator_ = op;
      n->left = l;
      n->right = r;
      return n;
    }
    auto* n = node<BinaryExpression>();
    n->operator_ = op;
    n->left = l;
    n->right = r;
    return n;
  }
  UnaryExpression* unary(Op op, Node* arg) {
    auto* n = node<UnaryExpression>();
    n->operator_ = op;
    n->prefix = true;
    n->argument = arg;
    return n;
  }
  AssignmentExpression* assign(Node* l, Node* r, Op op = Op::Assign) {
    auto* n = node<AssignmentExpression>();
    n->operator_ = op;
    n->left = l;
    n->right = r;
    return n;
  }
  CallExpression* call(Node* callee, std::initializer_list<Node*> args = {}) {
    auto* n = node<CallExpression>();
    n->callee = callee;
    n->arguments = list(args);
    return n;
  }
  NewExpression* new_(Node* callee, std::initializer_list<Node*> args = {}) {
    auto* n = node<NewExpression>();
    n->callee = callee;
    n->arguments = list(args);
    return n;
  }
  // The optional flag marks this one link. The caller wraps the finished chain in chain(): a?.b.c
  // is chain(member(member(a, "b", true), "c")).
  MemberExpression* member(Node* object, std::string_view property, bool optional = false) {
    auto* n = node<MemberExpression>();
    n->object = object;
    n->property = id(property);
    n->optional = optional;
    return n;
  }
  MemberExpression* index(Node* object, Node* property) {
    auto* n = node<MemberExpression>();
    n->object = object;
    n->property = property;
    n->computed = true;
    return n;
  }
  ChainExpression* chain(Node* e) {
    auto* n = node<ChainExpression>();
    n->expression = e;
    return n;
  }
  SequenceExpression* seq(std::initializer_list<Node*> items) {
    auto* n = node<SequenceExpression>();
    n->expressions = list(items);
    return n;
  }
  ConditionalExpression* cond(Node* t, Node* c, Node* a) {
    auto* n = node<ConditionalExpression>();
    n->test = t;
    n->consequent = c;
    n->alternate = a;
    return n;
  }
  // The expression flag is derived from the body: false for a block, true for anything else. The
  // body is dereferenced to decide this, so it must not be null.
  ArrowFunctionExpression* arrow(std::initializer_list<Node*> params, Node* body) {
    auto* n = node<ArrowFunctionExpression>();
    n->params = list(params);
    n->body = body;
    n->expression = !body->is<BlockStatement>();
    return n;
  }
  FunctionExpression* function(std::initializer_list<Node*> body = {}) {
    auto* n = node<FunctionExpression>();
    n->body = block(body);
    return n;
  }
  ObjectExpression* object(std::initializer_list<Node*> props = {}) {
    auto* n = node<ObjectExpression>();
    n->properties = list(props);
    return n;
  }
  Property* prop(std::string_view key, Node* value, PropKind kind = PropKind::Init) {
    auto* n = node<Property>();
    n->key = id(key);
    n->value = value;
    n->prop_kind = kind;
    return n;
  }
  ArrayExpression* array(std::initializer_list<Node*> items) {
    auto* n = node<ArrayExpression>();
    n->elements = list(items);
    return n;
  }
  ClassExpression* class_() {
    auto* n = node<ClassExpression>();
    n->body = node<ClassBody>();
    return n;
  }
  BlockStatement* block(std::initializer_list<Node*> body) {
    auto* n = node<BlockStatement>();
    n->body = list(body);
    return n;
  }
  ExpressionStatement* stmt(Node* e) {
    auto* n = node<ExpressionStatement>();
    n->expression = e;
    return n;
  }
  ReturnStatement* ret(Node* e) {
    auto* n = node<ReturnStatement>();
    n->argument = e;
    return n;
  }
  // A null alternate means there is no else branch, which differs from an empty block: that one
  // prints as else {}.
  IfStatement* if_(Node* test, Node* consequent, Node* alternate = nullptr) {
    auto* n = node<IfStatement>();
    n->test = test;
    n->consequent = consequent;
    n->alternate = alternate;
    return n;
  }
  // Builds a declaration with exactly one declarator. A null init leaves out the initializer.
  VariableDeclaration* var(VarKind kind, Node* target, Node* init) {
    auto* d = node<VariableDeclarator>();
    d->id = target;
    d->init = init;
    auto* n = node<VariableDeclaration>();
    n->var_kind = kind;
    n->declarations = list({d});
    return n;
  }
  Program* program(std::initializer_list<Node*> body) {
    auto* n = node<Program>();
    n->body = list(body);
    return n;
  }
};

// A failed print is reported with the printer's own message, but the expectation is not fatal, so
// whatever code was produced is still returned and compared by the caller.
inline std::string print_tree(const Program* program, std::string_view source = "") {
  ArenaVec<Comment> no_comments;
  PrintResult r = print_program(*program, no_comments, source);
  EXPECT_TRUE(r.ok) << r.error;
  return r.code;
}

}  // namespace jsxc::syntax::test
