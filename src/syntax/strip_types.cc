/*
 * Turns a TypeScript tree into a JavaScript one in place. Types are dropped, enums, namespaces,
 * parameter properties and `import x = ...` are lowered to plain code, and imports whose names are
 * not read as values are removed. `strip_types` drives it: `Stripper` first lowers a statement
 * list and then visits the statements that come out, because lowered code still holds the
 * expressions of the source with their types. Only after that are the remaining import names put
 * in an `ImportNames` table, marked by the `ValueUses` walk and acted on by `elide_imports`;
 * counted earlier, a mention in a type would pass for a use. Errors and excessive depth come back
 * in the `StripResult`.
 */
#include "syntax/strip_types.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "syntax/ast/mark_index.h"
#include "syntax/ast/visitor.h"

namespace jsxc::syntax {
namespace {

using NameSet = std::unordered_set<std::string_view>;

// ---- node makers: every made node takes the span of the code it comes from ----------------------

struct Make {
  Arena& arena;
  uint32_t start;
  uint32_t end;

  template <class T>
  T* node() const {
    return make_node<T>(arena, start, end);
  }
  Identifier* id(std::string_view name) const {
    auto* n = node<Identifier>();
    n->name = name;
    return n;
  }
  StringLiteral* str(std::string_view value) const {
    auto* n = node<StringLiteral>();
    n->value = value;  // a null `raw`: printed quoted from the value
    return n;
  }
  NumericLiteral* num(double value) const {
    auto* n = node<NumericLiteral>();
    n->value = value;
    return n;
  }
  MemberExpression* member(Node* object, std::string_view name) const {
    auto* n = node<MemberExpression>();
    n->object = object;
    n->property = id(name);
    return n;
  }
  MemberExpression* index(Node* object, Node* key) const {
    auto* n = node<MemberExpression>();
    n->object = object;
    n->property = key;
    // Makes this `object[key]`; without the flag the key would stand for a plain name after a dot,
    // as in `member`.
    n->computed = true;
    return n;
  }
  AssignmentExpression* assign(Node* left, Node* right) const {
    auto* n = node<AssignmentExpression>();
    n->left = left;
    n->operator_ = Op::Assign;
    n->right = right;
    return n;
  }
  ExpressionStatement* stmt(Node* expression) const {
    auto* n = node<ExpressionStatement>();
    n->expression = expression;
    return n;
  }
  // A null `init` gives a declaration without a value, which `declare_object` uses for `var
  // NAME;`.
  VariableDeclaration* var(VarKind kind, std::string_view name, Node* init) const {
    auto* d = node<VariableDeclarator>();
    d->id = id(name);
    d->init = init;
    auto* n = node<VariableDeclaration>();
    n->var_kind = kind;
    n->declarations.push_back(arena, d);
    return n;
  }
};

// Gives a view with null data for a null node or one that is neither an identifier nor a string
// literal. `evaluate` and `lower_enum` test `data()` to tell such a node from a usable key.
std::string_view name_of(const Node* n) {
  if (!n) return {};
  if (auto* id = n->as<Identifier>()) return id->name;
  if (auto* s = n->as<StringLiteral>()) return s->value;
  return {};
}

Node* local_of_import(Node* specifier) {
  if (auto* n = specifier->as<ImportSpecifier>()) return n->local;
  if (auto* n = specifier->as<ImportDefaultSpecifier>()) return n->local;
  if (auto* n = specifier->as<ImportNamespaceSpecifier>()) return n->local;
  return nullptr;
}

// The names a binding pattern declares.
template <class F>
void for_each_bound_name(Node* pattern, F&& f, uint32_t depth = 0) {
  // A null pattern is ordinary input: a hole in `[a, , b]` or a `catch` without a parameter. Past
  // the depth limit the names are left out without an error, so callers rely on their own walk to
  // report the depth.
  if (!pattern || depth > kMaxWalkDepth) return;
  switch (pattern->kind) {
    case NodeKind::Identifier:
      f(static_cast<Identifier*>(pattern));
      break;
    case NodeKind::ObjectPattern:
      for (Node* p : static_cast<ObjectPattern*>(pattern)->properties) {
        // The declared name is in the value, not the key: `{ a: b }` declares `b`. An element that
        // is not a property, such as `...rest`, goes through the recursion as a pattern of its
        // own.
        if (auto* prop = p->as<Property>()) for_each_bound_name(prop->value, f, depth + 1);
        else for_each_bound_name(p, f, depth + 1);
      }
      break;
    case NodeKind::ArrayPattern:
      for (Node* e : static_cast<ArrayPattern*>(pattern)->elements) for_each_bound_name(e, f, depth + 1);
      break;
    case NodeKind::AssignmentPattern:
      // The left side is what gets declared; in `a = f(x)` the default on the right only reads
      // names.
      for_each_bound_name(static_cast<AssignmentPattern*>(pattern)->left, f, depth + 1);
      break;
    case NodeKind::RestElement:
      for_each_bound_name(static_cast<RestElement*>(pattern)->argument, f, depth + 1);
      break;
    default:
      break;
  }
}

// True for a module that produces no code of its own: `declare`, `global`, a quoted name or a
// missing body. `namespace_has_values` asks this first, which is what makes its cast and use of
// `d->body` valid.
bool is_ambient_module(const TSModuleDeclaration* d) {
  return d->declare || d->global || !d->id || d->id->kind == NodeKind::StringLiteral || !d->body;
}

// A namespace is instantiated when its body holds something other than types.
bool namespace_has_values(const TSModuleDeclaration* d, uint32_t depth);

bool statement_has_values(const Node* s, uint32_t depth) {
  // Too deep to tell counts as having values, so the statement is kept and not dropped unseen.
  if (depth > kMaxWalkDepth) return true;
  switch (s->kind) {
    case NodeKind::TSInterfaceDeclaration:
    case NodeKind::TSTypeAliasDeclaration:
    // A function signature without a body; the implementation, if there is one, is a separate
    // `FunctionDeclaration` and falls to the default.
    case NodeKind::TSDeclareFunction:
    case NodeKind::TSNamespaceExportDeclaration:
      return false;
    case NodeKind::VariableDeclaration:
      return !static_cast<const VariableDeclaration*>(s)->declare;
    case NodeKind::ClassDeclaration:
      return !static_cast<const ClassDeclaration*>(s)->declare;
    case NodeKind::TSEnumDeclaration:
      return !static_cast<const TSEnumDeclaration*>(s)->declare;
    case NodeKind::TSModuleDeclaration:
      return namespace_has_values(static_cast<const TSModuleDeclaration*>(s), depth + 1);
    case NodeKind::TSImportEqualsDeclaration:
      return static_cast<const TSImportEqualsDeclaration*>(s)->importKind == ValueKind::Value;
    case NodeKind::ExportNamedDeclaration: {
      auto* e = static_cast<const ExportNamedDeclaration*>(s);
      if (e->exportKind == ValueKind::Type) return false;
      // An export is worth what it wraps: `export interface I {}` has no value, `export const a =
      // 1` has one. Without a declaration it is an export list, which counts as a value.
      if (e->declaration) return statement_has_values(e->declaration, depth + 1);
      return true;
    }
    default:
      return true;
  }
}

// An empty body or one of types alone gives false, so `namespace N { interface I {} }` leaves no
// object behind. The depth grows in `statement_has_values`, at each nested module or export.
bool namespace_has_values(const TSModuleDeclaration* d, uint32_t depth) {
  if (is_ambient_module(d)) return false;
  for (const Node* s : static_cast<const TSModuleBlock*>(d->body)->body)
    if (statement_has_values(s, depth)) return true;
  return false;
}

// ---- enum values ---------------------------------------------------------------------------------

struct Constant {
  // `None` means that the value is not known here and has to be computed at run time. It is also
  // what a default-made `Constant` holds, so `return {}` in `evaluate` reads as "not a constant".
  enum Kind : uint8_t { None, Number, String } kind = None;
  double number = 0;
  std::string_view string;
};

// The conversion JavaScript applies before a bitwise operation: truncate, wrap modulo 2^32, read
// as signed. 4294967295 becomes -1, and -1 wraps to 4294967295 and comes back as -1. NaN and the
// infinities give 0. The wrap must come before the cast, since casting a double outside the
// target's range is undefined in C++.
int32_t to_int32(double v) {
  if (!std::isfinite(v)) return 0;
  double m = std::fmod(std::trunc(v), 4294967296.0);
  if (m < 0) m += 4294967296.0;
  return static_cast<int32_t>(static_cast<uint32_t>(m));
}

// Grows while `lower_enum` goes through the members. Members computed at run time are entered too,
// with kind `None`: `evaluate` then finds no constant for them, while `MemberReferences` still
// recognises their names.
struct EnumScope {
  std::string_view name;                                    // the enum's (and its function's parameter's) name
  std::unordered_map<std::string_view, Constant> members;  // the members declared so far
};

// Folds an initializer to a number or a string, calling itself on the operands. Anything it does
// not know, and nesting beyond 200 levels, gives `None`; that is no error, as `lower_enum` then
// keeps the expression in the output.
Constant evaluate(const Node* n, const EnumScope& scope, Arena& arena, uint32_t depth) {
  if (!n || depth > 200) return {};
  switch (n->kind) {
    case NodeKind::NumericLiteral:
      return {Constant::Number, static_cast<const NumericLiteral*>(n)->value, {}};
    case NodeKind::StringLiteral:
      return {Constant::String, 0, static_cast<const StringLiteral*>(n)->value};
    case NodeKind::TemplateLiteral: {
      auto* t = static_cast<const TemplateLiteral*>(n);
      // Only a template without substitutions is a constant: `abc` in backticks has one quasi and
      // no expressions.
      if (!t->expressions.empty() || t->quasis.size() != 1) return {};
      auto* q = static_cast<const TemplateElement*>(t->quasis[0]);
      if (!q->value.cooked.data()) return {};
      return {Constant::String, 0, q->value.cooked};
    }
    case NodeKind::ParenthesizedExpression:
      return evaluate(static_cast<const ParenthesizedExpression*>(n)->expression, scope, arena, depth + 1);
    // A bare name is looked up among the members declared so far, so in `A = 1, B = A` B becomes
    // 1. Any other name, a variable outside the enum for example, gives `None`.
    case NodeKind::Identifier: {
      auto it = scope.members.find(static_cast<const Identifier*>(n)->name);
      return it == scope.members.end() ? Constant{} : it->second;
    }
    case NodeKind::MemberExpression: {
      auto* m = static_cast<const MemberExpression*>(n);
      // Accepts `E.A` and `E["A"]` inside enum `E`. `name_of` would also return the text of a
      // string literal, hence the separate check that the object is an identifier.
      if (name_of(m->object) != scope.name || !m->object->is<Identifier>()) return {};
      std::string_view key = m->computed ? (m->property->is<StringLiteral>() ? name_of(m->property) : std::string_view())
                                         : name_of(m->property);
      // Null data stands for a computed key that is not a string literal, such as `E[x]`, which
      // cannot be resolved here.
      if (!key.data()) return {};
      auto it = scope.members.find(key);
      return it == scope.members.end() ? Constant{} : it->second;
    }
    case NodeKind::UnaryExpression: {
      auto* u = static_cast<const UnaryExpression*>(n);
      Constant v = evaluate(u->argument, scope, arena, depth + 1);
      if (v.kind != Constant::Number) return {};
      switch (u->operator_) {
        case Op::Neg: return {Constant::Number, -v.number, {}};
        case Op::Pos: return v;
        // The operand goes through `to_int32` first, as in JavaScript: `~5` is -6.
        case Op::BitNot: return {Constant::Number, static_cast<double>(~to_int32(v.number)), {}};
        default: return {};
      }
    }
    case NodeKind::BinaryExpression: {
      auto* b = static_cast<const BinaryExpression*>(n);
      Constant l = evaluate(b->left, scope, arena, depth + 1);
      Constant r = evaluate(b->right, scope, arena, depth + 1);
      // Both sides must be strings. The joined text is made in the arena because the `Constant`
      // holds a mere view, which later ends up in a literal of the tree.
      if (l.kind == Constant::String && r.kind == Constant::String && b->operator_ == Op::Add)
        return {Constant::String, 0, arena.concat(l.string, r.string)};
      if (l.kind != Constant::Number || r.kind != Constant::Number) return {};
      double x = l.number, y = r.number;
      // Both conversions are done up front for the bitwise cases below; the arithmetic cases use
      // the doubles as they are.
      int32_t ix = to_int32(x), iy = to_int32(y);
      switch (b->operator_) {
        case Op::Add: return {Constant::Number, x + y, {}};
        case Op::Sub: return {Constant::Number, x - y, {}};
        case Op::Mul: return {Constant::Number, x * y, {}};
        // Dividing by zero gives an infinity or NaN here. `lower_enum` turns a result that is not
        // finite back into a run-time expression.
        case Op::Div: return {Constant::Number, x / y, {}};
        // `fmod` keeps the sign of the left operand, as `%` does in JavaScript: -5 % 3 is -2.
        case Op::Mod: return {Constant::Number, std::fmod(x, y), {}};
        case Op::Exp: return {Constant::Number, std::pow(x, y), {}};
        case Op::BitOr: return {Constant::Number, static_cast<double>(ix | iy), {}};
        case Op::BitAnd: return {Constant::Number, static_cast<double>(ix & iy), {}};
        case Op::BitXor: return {Constant::Number, static_cast<double>(ix ^ iy), {}};
        // The count is taken modulo 32, so `1 << 33` is 2. The shift itself is done unsigned,
        // where bits may run into the top one: `1 << 31` gives 2147483648, read back as
        // -2147483648.
        case Op::Shl: return {Constant::Number, static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(ix) << (iy & 31))), {}};
        case Op::Shr: return {Constant::Number, static_cast<double>(ix >> (iy & 31)), {}};
        // The unsigned shift keeps its result unsigned: `-1 >>> 0` is 4294967295, not -1.
        case Op::UShr: return {Constant::Number, static_cast<double>(static_cast<uint32_t>(ix) >> (iy & 31)), {}};
        default: return {};
      }
    }
    default:
      return {};
  }
}

// In an initializer that is not a constant, a bare member name means the member: `B = A + f()`
// reads `E.A`.
class MemberReferences : public MutableVisitor<MemberReferences> {
 public:
  MemberReferences(Arena& arena, const EnumScope& scope) : arena_(arena), scope_(scope) {}
  void visit_expression(Node*& slot) {
    if (auto* id = slot->as<Identifier>()) {
      // The test is membership, whatever the constant's kind, so a member computed at run time is
      // qualified as well. Both new nodes take the span of the name they replace.
      if (scope_.members.count(id->name)) slot = Make{arena_, id->start, id->end}.member(Make{arena_, id->start, id->end}.id(scope_.name), id->name);
      return;
    }
    if (auto* m = slot->as<MemberExpression>()) {
      // The property of `x.A` is a name on `x` and stays as it is even when the enum has a member
      // `A`; in `x[A]` it is an expression and is visited.
      visit(m->object);
      if (m->computed) visit(m->property);
      return;
    }
    if (slot->is<FunctionExpression>() || slot->is<ArrowFunctionExpression>() || slot->is<ClassExpression>()) return;
    walk_children(slot);
  }
  void visit_other(Node*& slot) {
    if (auto* p = slot->as<Property>()) {
      if (p->computed) visit(p->key);
      visit(p->value);
      return;
    }
    walk_children(slot);
  }

 private:
  Arena& arena_;
  const EnumScope& scope_;
};

// ---- exported variables of a namespace ----------------------------------------------------------

// The `var` declarations of a statement and the statements nested in it (not in nested functions).
template <class F>
void for_each_var_name(Node* s, F&& f, uint32_t depth) {
  // Null stands for an absent part: no `else`, an empty `for` head, no `finally`. Passing those in
  // saves a check at each call below.
  if (!s || depth > kMaxWalkDepth) return;
  switch (s->kind) {
    case NodeKind::VariableDeclaration: {
      auto* v = static_cast<VariableDeclaration*>(s);
      // `let` and `const` belong to the block they stand in and are reported by
      // `for_each_declared_name` for that block; `var` belongs to the whole function.
      if (v->var_kind == VarKind::Var)
        for (Node* d : v->declarations) for_each_bound_name(static_cast<VariableDeclarator*>(d)->id, f);
      break;
    }
    case NodeKind::BlockStatement:
      for (Node* inner : static_cast<BlockStatement*>(s)->body) for_each_var_name(inner, f, depth + 1);
      break;
    case NodeKind::IfStatement:
      for_each_var_name(static_cast<IfStatement*>(s)->consequent, f, depth + 1);
      for_each_var_name(static_cast<IfStatement*>(s)->alternate, f, depth + 1);
      break;
    case NodeKind::ForStatement:
      // The head may also be an expression, which ends in the default case and reports nothing.
      for_each_var_name(static_cast<ForStatement*>(s)->init, f, depth + 1);
      for_each_var_name(static_cast<ForStatement*>(s)->body, f, depth + 1);
      break;
    case NodeKind::ForInStatement:
      for_each_var_name(static_cast<ForInStatement*>(s)->left, f, depth + 1);
      for_each_var_name(static_cast<ForInStatement*>(s)->body, f, depth + 1);
      break;
    case NodeKind::ForOfStatement:
      for_each_var_name(static_cast<ForOfStatement*>(s)->left, f, depth + 1);
      for_each_var_name(static_cast<ForOfStatement*>(s)->body, f, depth + 1);
      break;
    case NodeKind::WhileStatement: for_each_var_name(static_cast<WhileStatement*>(s)->body, f, depth + 1); break;
    case NodeKind::DoWhileStatement: for_each_var_name(static_cast<DoWhileStatement*>(s)->body, f, depth + 1); break;
    case NodeKind::LabeledStatement: for_each_var_name(static_cast<LabeledStatement*>(s)->body, f, depth + 1); break;
    case NodeKind::TryStatement: {
      auto* t = static_cast<TryStatement*>(s);
      for_each_var_name(t->block, f, depth + 1);
      if (t->handler) for_each_var_name(static_cast<CatchClause*>(t->handler)->body, f, depth + 1);
      for_each_var_name(t->finalizer, f, depth + 1);
      break;
    }
    case NodeKind::SwitchStatement:
      for (Node* c : static_cast<SwitchStatement*>(s)->cases)
        for (Node* inner : static_cast<SwitchCase*>(c)->consequent) for_each_var_name(inner, f, depth + 1);
      break;
    default:
      break;
  }
}

// Calls `f` with every name a statement list declares in its own scope: let, const, class and
// function declarations, and with `vars` (a function body) also the `var` declarations nested in it.
template <class F>
void for_each_declared_name(const NodeList& list, bool vars, F&& f, uint32_t depth = 0) {
  for (Node* s : list) {
    Node* d = s;
    // Looks through `export`, since `export const a = 1` declares `a` in this list just as the
    // bare form does.
    if (auto* e = s->as<ExportNamedDeclaration>(); e && e->declaration) d = e->declaration;
    if (auto* v = d->as<VariableDeclaration>(); v && v->var_kind != VarKind::Var) {
      // For `{ let a; var b; }` a block's caller gets `a` alone. `b` reaches a caller that passes
      // `vars`, through the last branch, because it is visible in the whole function.
      for (Node* decl : v->declarations) for_each_bound_name(static_cast<VariableDeclarator*>(decl)->id, f);
    } else if (auto* fn = d->as<FunctionDeclaration>(); fn && fn->id) {
      f(static_cast<Identifier*>(fn->id));
    } else if (auto* c = d->as<ClassDeclaration>(); c && c->id) {
      f(static_cast<Identifier*>(c->id));
    } else if (vars) {
      for_each_var_name(d, f, depth + 1);
    }
  }
}

// Inside a namespace, a read or write of an exported variable is `NS.name`, except where an inner
// scope declares the same name.
class NamespaceReads : public MutableVisitor<NamespaceReads> {
 public:
  NamespaceReads(Arena& arena, std::string_view ns, const NameSet& names) : arena_(arena), ns_(ns), names_(names) {}

  // Opens no `Scope` for the body's own statements: the exported variables live at exactly that
  // level, and a name found there must not shadow itself.
  void visit_body(NodeList& body) { visit_list(body); }

  void visit_expression(Node*& slot) {
    switch (slot->kind) {
      case NodeKind::Identifier: {
        auto* id = static_cast<Identifier*>(slot);
        if (reads(id->name)) {
          Make mk{arena_, id->start, id->end};
          // With `count` exported from `N`, `count + 1` becomes `N.count + 1`. The identifier is
          // replaced, not changed, and the new node is not visited again.
          slot = mk.member(mk.id(ns_), id->name);
        }
        return;
      }
      case NodeKind::MemberExpression: {
        auto* m = static_cast<MemberExpression*>(slot);
        // Only the object is a read: in `a.b` with both exported, `a` becomes `NS.a` and `b` stays
        // a property name.
        visit(m->object);
        if (m->computed) visit(m->property);
        return;
      }
      case NodeKind::FunctionExpression: {
        auto* f = static_cast<FunctionExpression*>(slot);
        return in_function(f->id, f->params, f->body, slot);
      }
      case NodeKind::ArrowFunctionExpression: {
        auto* f = static_cast<ArrowFunctionExpression*>(slot);
        return in_function(nullptr, f->params, f->body, slot);
      }
      case NodeKind::ClassExpression: {
        auto* c = static_cast<ClassExpression*>(slot);
        Scope scope(this);
        // The name of a class expression is visible inside the class alone, so it shadows an
        // exported variable for the length of this walk. The id is taken out of the tree
        // meanwhile; left in, it could be visited as a read and be turned into a member
        // expression.
        if (c->id) scope.add(name_of(c->id));
        Node* id = c->id;
        c->id = nullptr;
        walk_children(slot);
        c->id = id;
        return;
      }
      default:
        walk_children(slot);
    }
  }

  // A plain key names the member, so it is hidden from the walk by a null and put back afterwards.
  // A computed key is an expression in the surrounding scope and is walked with everything else.
  void visit_class_element(Node*& slot) {
    Node** key = nullptr;
    bool computed = false;
    if (auto* m = slot->as<MethodDefinition>()) key = &m->key, computed = m->computed;
    if (auto* m = slot->as<PropertyDefinition>()) key = &m->key, computed = m->computed;
    if (auto* m = slot->as<AccessorProperty>()) key = &m->key, computed = m->computed;
    if (!key || computed) return walk_children(slot);
    Node* saved = *key;
    *key = nullptr;
    walk_children(slot);
    *key = saved;
  }

  void visit_other(Node*& slot) {
    switch (slot->kind) {
      case NodeKind::Property: {
        auto* p = static_cast<Property*>(slot);
        if (p->computed) visit(p->key);
        // `{ count }` has to become `{ count: NS.count }`, so the shorthand flag goes before the
        // visit below replaces the value, while the name can still be looked up. With a default,
        // as in the pattern `{ count = 1 }`, the name is the left side of the assignment pattern.
        if (p->shorthand) {
          Node* target = p->value;
          if (auto* ap = target->as<AssignmentPattern>()) target = ap->left;
          if (auto* id = target->as<Identifier>(); id && reads(id->name)) p->shorthand = false;
        }
        visit(p->value);
        return;
      }
      case NodeKind::FunctionDeclaration: {
        auto* f = static_cast<FunctionDeclaration*>(slot);
        // No id is passed because a function declaration's name belongs to the list around it,
        // where `for_each_declared_name` has already reported it.
        return in_function(nullptr, f->params, f->body, slot);
      }
      case NodeKind::ClassDeclaration: {
        auto* c = static_cast<ClassDeclaration*>(slot);
        Node* id = c->id;
        // The class name is a binding, not a read, and must stay an identifier; it is hidden for
        // the walk and then restored.
        c->id = nullptr;
        walk_children(slot);
        c->id = id;
        return;
      }
      case NodeKind::BlockStatement: {
        // The names are collected before the walk since a `let`, `const` or class shadows the
        // outer name in the whole block, also in front of its declaration. The scope ends when the
        // case returns, after `walk_children` is done.
        Scope scope(this);
        for_each_declared_name(static_cast<BlockStatement*>(slot)->body, false, [&](Identifier* id) { scope.add(id->name); });
        return walk_children(slot);
      }
      case NodeKind::SwitchStatement: {
        // The cases of a `switch` form a single block: a `let` in one case shadows the name in the
        // others too, so the names of all cases are gathered first.
        Scope scope(this);
        for (Node* c : static_cast<SwitchStatement*>(slot)->cases)
          for_each_declared_name(static_cast<SwitchCase*>(c)->consequent, false, [&](Identifier* id) { scope.add(id->name); });
        return walk_children(slot);
      }
      case NodeKind::ForStatement:
      case NodeKind::ForInStatement:
      case NodeKind::ForOfStatement: {
        Scope scope(this);
        Node* head = slot->is<ForStatement>() ? static_cast<ForStatement*>(slot)->init
                     : slot->is<ForInStatement>() ? static_cast<ForInStatement*>(slot)->left
                                                   : static_cast<ForOfStatement*>(slot)->left;
        // `let` and `const` in the head are visible in the loop alone. A `var` there is left out,
        // because `in_function` has already added it for the whole function. The head is null in
        // `for (;;)`.
        if (auto* v = head ? head->as<VariableDeclaration>() : nullptr; v && v->var_kind != VarKind::Var)
          for (Node* d : v->declarations) for_each_bound_name(static_cast<VariableDeclarator*>(d)->id, [&](Identifier* id) { scope.add(id->name); });
        return walk_children(slot);
      }
      case NodeKind::CatchClause: {
        Scope scope(this);
        for_each_bound_name(static_cast<CatchClause*>(slot)->param, [&](Identifier* id) { scope.add(id->name); });
        return walk_children(slot);
      }
      case NodeKind::LabeledStatement:
        // The label is no variable, so the body alone is visited.
        return visit(static_cast<LabeledStatement*>(slot)->body);
      case NodeKind::BreakStatement:
      case NodeKind::ContinueStatement:
      case NodeKind::MetaProperty:
        return;
      case NodeKind::JSXOpeningElement:
        jsx_name(static_cast<JSXOpeningElement*>(slot)->name);
        return visit_list(static_cast<JSXOpeningElement*>(slot)->attributes);
      case NodeKind::JSXClosingElement:
        return jsx_name(static_cast<JSXClosingElement*>(slot)->name);
      case NodeKind::JSXAttribute:
        // The attribute's name is no variable; a read can be in its value only.
        return visit(static_cast<JSXAttribute*>(slot)->value);
      default:
        walk_children(slot);
    }
  }

 private:
  // Names an inner scope declares, taken back when it ends.
  struct Scope {
    NamespaceReads* self;
    std::vector<std::string_view> added;
    explicit Scope(NamespaceReads* s) : self(s) {}
    // Adds a name only if it is an exported variable, as no other name is ever rewritten. The
    // shadows are counted, not flagged: with two nested functions that both declare `a` the count
    // is 2, and the end of the inner one leaves 1, so `a` is still shadowed in the outer one. A
    // name added twice is also taken back twice.
    void add(std::string_view name) {
      if (!self->names_.count(name)) return;
      ++self->shadowed_[name];
      added.push_back(name);
    }
    ~Scope() {
      for (std::string_view name : added) --self->shadowed_[name];
    }
  };

  // True for an exported variable that no open scope declares. A count of zero is left in the map
  // when a scope ends and means the same as no entry.
  bool reads(std::string_view name) const {
    if (!names_.count(name)) return false;
    auto it = shadowed_.find(name);
    return it == shadowed_.end() || it->second == 0;
  }

  // Puts the function's own name, its parameters and what its body declares into one scope, then
  // walks parameters and body. The `true` below asks for `var` declarations in nested blocks as
  // well, because they shadow from the top of the function.
  void in_function(Node* id, NodeList& params, Node* body, Node* slot) {
    Scope scope(this);
    if (id) scope.add(name_of(id));
    for (Node* p : params) for_each_bound_name(p, [&](Identifier* i) { scope.add(i->name); });
    // An arrow function may have a bare expression as its body; then there is nothing to declare
    // beyond the parameters.
    if (auto* b = body ? body->as<BlockStatement>() : nullptr)
      for_each_declared_name(b->body, true, [&](Identifier* i) { scope.add(i->name); });
    if (auto* f = slot->as<FunctionExpression>()) {
      // The name of a function expression is its own binding, not a read.
      Node* saved = f->id;
      f->id = nullptr;
      walk_children(slot);
      f->id = saved;
      return;
    }
    if (auto* f = slot->as<FunctionDeclaration>()) {
      // Hides the declared name as above, so that the walk cannot take it for a read.
      Node* saved = f->id;
      f->id = nullptr;
      walk_children(slot);
      f->id = saved;
      return;
    }
    walk_children(slot);
  }

  // `<Item/>` of an exported `const Item = ...` reads `<NS.Item/>`.
  void jsx_name(Node*& name) {
    // Keeps a pointer to the slot and not to the node, so that the leftmost name can be replaced
    // wherever it sits: with `ui` exported, `<ui.Button/>` becomes `<NS.ui.Button/>`. The
    // lower-case rule holds for a single name only; `ui` in front of a dot is a variable.
    Node** leftmost = &name;
    while (auto* m = (*leftmost)->as<JSXMemberExpression>()) leftmost = &m->object;
    auto* id = (*leftmost)->as<JSXIdentifier>();
    // A tag that starts with a lower-case letter is a native element whatever is in scope.
    if (!id || id->name.empty() || (leftmost == &name && id->name[0] >= 'a' && id->name[0] <= 'z') || !reads(id->name)) return;
    auto* member = make_node<JSXMemberExpression>(arena_, id->start, id->end);
    auto* object = make_node<JSXIdentifier>(arena_, id->start, id->end);
    object->name = ns_;
    member->object = object;
    // The old identifier is reused as the property, so it keeps its own position.
    member->property = id;
    *leftmost = member;
  }

  Arena& arena_;
  std::string_view ns_;
  const NameSet& names_;
  // For each exported name, how many of the scopes now open declare it.
  std::unordered_map<std::string_view, uint32_t> shadowed_;
};

// ---- the pass ------------------------------------------------------------------------------------

// Where a statement list sits: the program, a block or function body, or a namespace body (whose
// exported declarations become properties of the namespace object).
struct ListContext {
  // True for the program's own list alone; it decides whether names are recorded for exports and
  // whether a lowered import alias may be elided. The contexts are built by position, so the order
  // of the fields matters.
  bool top_level = false;
  std::string_view ns;     // the namespace's parameter name, empty outside namespaces
  NameSet* declared = nullptr;  // names a `var` for an enum or namespace must not declare again
  NameSet* ns_variables = nullptr;  // exported variables of the namespace, read as `NS.name`
};

// Works in two steps per statement list: `lower_list` replaces statements that have no JavaScript
// form, then each remaining statement is visited to strip what it contains. Errors go to `result`
// through `fail`, and the code after a call that can fail checks `result.ok`.
class Stripper : public MutableVisitor<Stripper> {
 public:
  Stripper(Arena& arena, MarkIndex marks) : arena_(arena), marks_(marks) {}

  // Holds the first failure; `strip_types` checks it before it goes on to the imports.
  StripResult result;
  // Which top-level names are types and which values, kept only for a program that exports names
  // by a list or `export default name` (where a name that is only a type is left out).
  bool tracks_names = false;
  NameSet type_names;   // top-level names that are only types
  NameSet value_names;  // top-level names that are values
  struct ImportAlias {
    Node* statement;
    std::string_view name;
  };
  std::vector<ImportAlias> import_aliases;  // lowered top-level `import x = ...`, elided when unused

  void run(Program& program) {
    for (const Node* s : program.body) {
      // Decided before any lowering, because `record_type` and `record_value` note names while the
      // statements are lowered and ignore them when the flag is off. An `export { a } from "m"`
      // does not count: its names are not the program's own.
      if (auto* e = s->as<ExportNamedDeclaration>(); e && !e->declaration && !e->source && !e->specifiers.empty()) tracks_names = true;
      if (auto* e = s->as<ExportDefaultDeclaration>(); e && e->declaration->is<Identifier>()) tracks_names = true;
    }
    NameSet declared;
    ListContext ctx{true, {}, &declared};
    lower_list(program.body, ctx);
    // The visit comes after the lowering so that it also reaches enum and namespace bodies, which
    // sit inside function expressions by now.
    for (uint32_t i = 0; i < program.body.size(); ++i) visit(program.body[i]);
  }

  // ---- visiting points ----

  // Subtrees without TypeScript are left as they are.
  void visit(Node*& slot) {
    if (slot && !marks_.unmarked(slot)) MutableVisitor::visit(slot);
  }

  void visit_statement_list(NodeList& list) {
    // Each list gets a fresh set, so two sibling blocks that both hold an enum `E` each declare
    // their own. The namespace name stays empty here: a block nested in a namespace exports
    // nothing to it.
    NameSet declared;
    ListContext ctx{false, {}, &declared};
    lower_list(list, ctx);
    for (uint32_t i = 0; i < list.size(); ++i) visit(list[i]);
  }

  void visit_expression(Node*& slot) {
    // Takes off type wrappers until none is left at the top: `x! as T` needs two turns, the first
    // for `as`, the second for `!`. In the switch `continue` starts the next turn, while the
    // default breaks out of the switch and reaches the `break` that ends the loop.
    for (;;) {
      switch (slot->kind) {
        case NodeKind::TSAsExpression: slot = static_cast<TSAsExpression*>(slot)->expression; continue;
        case NodeKind::TSSatisfiesExpression: slot = static_cast<TSSatisfiesExpression*>(slot)->expression; continue;
        case NodeKind::TSTypeAssertion: slot = static_cast<TSTypeAssertion*>(slot)->expression; continue;
        case NodeKind::TSNonNullExpression: slot = static_cast<TSNonNullExpression*>(slot)->expression; continue;
        case NodeKind::TSInstantiationExpression: slot = static_cast<TSInstantiationExpression*>(slot)->expression; continue;
        default: break;
      }
      break;
    }
    switch (slot->kind) {
      case NodeKind::Identifier: drop_annotation<Identifier>(slot); break;
      case NodeKind::CallExpression: static_cast<CallExpression*>(slot)->typeArguments = nullptr; break;
      case NodeKind::NewExpression: static_cast<NewExpression*>(slot)->typeArguments = nullptr; break;
      case NodeKind::TaggedTemplateExpression: static_cast<TaggedTemplateExpression*>(slot)->typeArguments = nullptr; break;
      case NodeKind::FunctionExpression: strip_function<FunctionExpression>(slot); break;
      case NodeKind::ArrowFunctionExpression: strip_function<ArrowFunctionExpression>(slot); break;
      case NodeKind::ClassExpression: strip_class_node<ClassExpression>(slot); break;
      default:
        break;
    }
    // Comes last, so that the type parts cut off above are no longer there to be walked.
    walk_children(slot);
  }

  void visit_other(Node*& slot) {
    switch (slot->kind) {
      case NodeKind::ObjectPattern: drop_annotation<ObjectPattern>(slot); break;
      case NodeKind::ArrayPattern: drop_annotation<ArrayPattern>(slot); break;
      case NodeKind::AssignmentPattern: drop_annotation<AssignmentPattern>(slot); break;
      case NodeKind::RestElement: drop_annotation<RestElement>(slot); break;
      // The `!` of `let x!: T`, which has no meaning without the type.
      case NodeKind::VariableDeclarator: static_cast<VariableDeclarator*>(slot)->definite = false; break;
      case NodeKind::FunctionDeclaration: strip_function<FunctionDeclaration>(slot); break;
      case NodeKind::ClassDeclaration: strip_class_node<ClassDeclaration>(slot); break;
      case NodeKind::JSXOpeningElement: static_cast<JSXOpeningElement*>(slot)->typeArguments = nullptr; break;
      case NodeKind::TSParameterProperty: {
        // Outside a constructor the parser refuses it; keep the binding alone.
        slot = static_cast<TSParameterProperty*>(slot)->parameter;
        // The parameter left in the slot may carry an annotation of its own, so it is visited in
        // turn.
        visit(slot);
        return;
      }
      default:
        break;
    }
    walk_children(slot);
  }

  void visit_class_members(NodeList& list) {
    NodeList fields;  // the fields of parameter properties, declared first as TypeScript does
    uint32_t kept = 0;
    // Filters the list in place: `kept` never runs ahead of `i`, so a write goes to a slot that
    // has been read already. A `continue` in the switch drops the member.
    for (uint32_t i = 0; i < list.size(); ++i) {
      Node* m = list[i];
      switch (m->kind) {
        case NodeKind::TSIndexSignature:
        case NodeKind::TSAbstractMethodDefinition:
        case NodeKind::TSAbstractPropertyDefinition:
        case NodeKind::TSAbstractAccessorProperty:
          continue;
        case NodeKind::MethodDefinition: {
          auto* md = static_cast<MethodDefinition*>(m);
          if (!md->value || md->value->is<TSEmptyBodyFunctionExpression>()) continue;  // an overload signature
          md->accessibility = Access::None;
          md->optional = false;
          md->override = false;
          // Has to run while the constructor's parameters are still wrapped as parameter
          // properties; the visit at the end would unwrap them and lose the fields.
          if (md->method_kind == MethodKind::Constructor) lower_parameter_properties(static_cast<FunctionExpression*>(md->value), fields);
          break;
        }
        case NodeKind::PropertyDefinition: {
          auto* p = static_cast<PropertyDefinition*>(m);
          // A `declare` field is type information about a property made elsewhere. Kept as a plain
          // `x;` it would define the property anew and overwrite an inherited value with
          // undefined.
          if (p->declare) continue;
          p->typeAnnotation = nullptr;
          p->definite = p->optional = p->override = p->readonly = false;
          p->accessibility = Access::None;
          break;
        }
        case NodeKind::AccessorProperty: {
          auto* p = static_cast<AccessorProperty*>(m);
          if (p->declare) continue;
          p->typeAnnotation = nullptr;
          p->definite = p->optional = p->override = p->readonly = false;
          p->accessibility = Access::None;
          break;
        }
        default:
          break;
      }
      list[kept++] = m;
    }
    list.size_ = kept;
    // The index puts the fields in front of the members in the order of the parameters. They go in
    // after the filtering, which would otherwise have its positions shifted.
    for (uint32_t i = 0; i < fields.size(); ++i) list.insert(arena_, i, fields[i]);
    for (uint32_t i = 0; i < list.size(); ++i) visit(list[i]);
  }

 private:
  Arena& arena_;
  MarkIndex marks_;

  void fail(std::string_view message, const Node* at) {
    // Keeps the first error; what fails afterwards may be a mere consequence of it.
    if (!result.ok) return;
    result.ok = false;
    result.message = message;
    result.start = at->start;
    result.end = at->end;
  }

  // A binding or pattern without its `: T` and `?`.
  template <class T>
  static void drop_annotation(Node* node) {
    auto* n = static_cast<T*>(node);
    n->typeAnnotation = nullptr;
    n->optional = false;
  }

  // A function without its type parameters, return type and `this` parameter.
  template <class F>
  static void strip_function(Node* node) {
    auto* f = static_cast<F*>(node);
    f->typeParameters = nullptr;
    f->returnType = nullptr;
    if (!f->params.empty()) {
      // TypeScript allows the `this` pseudo-parameter in first place alone, so no other parameter
      // is looked at. It must go, as `this` is not a valid parameter name in JavaScript.
      auto* first = f->params[0]->template as<Identifier>();
      if (first && first->name == "this") f->params.erase(0);
    }
  }

  // A class without its type parameters, super type arguments, `implements` and `abstract`.
  template <class C>
  static void strip_class_node(Node* node) {
    auto* c = static_cast<C*>(node);
    c->typeParameters = nullptr;
    c->superTypeArguments = nullptr;
    c->implements = NodeList{};
    c->abstract = false;
  }

  // `constructor(private a, public b = 1)` becomes `a; b; constructor(a, b = 1) { this.a = a; this.b = b; }`,
  // the assignments right after a `super(...)` call at the top of the body, or first.
  void lower_parameter_properties(FunctionExpression* ctor, NodeList& fields) {
    if (!ctor) return;
    NodeList assignments;
    for (Node*& param : ctor->params) {
      auto* pp = param->as<TSParameterProperty>();
      if (!pp) continue;
      Node* binding = pp->parameter;
      Node* target = binding;
      // The default value stays with the parameter: for `public b = 1` the field and the
      // assignment use `b`, while the signature keeps `b = 1`.
      if (auto* ap = binding->as<AssignmentPattern>()) target = ap->left;
      if (auto* id = target->as<Identifier>()) {
        // The decorators hang on the wrapper that is about to be dropped, so they move to the
        // identifier.
        if (!pp->decorators.empty()) id->decorators = pp->decorators;
        Make mk{arena_, id->start, id->end};
        auto* field = mk.node<PropertyDefinition>();
        field->key = mk.id(id->name);
        fields.push_back(arena_, field);
        assignments.push_back(arena_, mk.stmt(mk.assign(mk.member(mk.node<ThisExpression>(), id->name), mk.id(id->name))));
      }
      // `param` refers to the slot in the parameter list, so this replaces the wrapper there, also
      // when the target is not an identifier and no field is made.
      param = binding;
    }
    if (assignments.empty() || !ctor->body) return;
    auto* body = static_cast<BlockStatement*>(ctor->body);
    // Directives such as "use strict" count only at the very start of a body, so the assignments
    // have to go behind them.
    uint32_t at = 0;
    while (at < body->body.size()) {
      auto* es = body->body[at]->as<ExpressionStatement>();
      if (es && es->directive.data()) {
        ++at;
        continue;
      }
      break;
    }
    // Finds the first `super(...)` that is a statement of the body itself and moves the place
    // behind it: in a derived class `this` may not be touched before that call has returned.
    // Without such a call the place after the directives stands.
    for (uint32_t i = 0; i < body->body.size(); ++i) {
      auto* es = body->body[i]->as<ExpressionStatement>();
      auto* call = es ? es->expression->as<CallExpression>() : nullptr;
      if (call && call->callee->is<Super>()) {
        at = i + 1;
        break;
      }
    }
    // `at` moves along with each insertion, which keeps the assignments in parameter order.
    for (Node* s : assignments) body->body.insert(arena_, at++, s);
  }

  // ---- statement lists ----

  void lower_list(NodeList& list, ListContext& ctx) {
    bool needs_names = false;
    for (Node* s : list) {
      Node* d = s;
      if (auto* e = s->as<ExportNamedDeclaration>(); e && e->declaration) d = e->declaration;
      if (d->is<TSEnumDeclaration>() || d->is<TSModuleDeclaration>()) needs_names = true;
    }
    // An enum or namespace may merge with a function or class of the same name, which then serves
    // as the object, and a second declaration would clash with it. The names are gathered from the
    // whole list beforehand because the function may stand further down. Lists without enums or
    // namespaces skip this.
    if (needs_names) {
      for (Node* s : list) {
        Node* d = s;
        if (auto* e = s->as<ExportNamedDeclaration>(); e && e->declaration) d = e->declaration;
        if (auto* ed = s->as<ExportDefaultDeclaration>()) d = ed->declaration;
        if (auto* f = d->as<FunctionDeclaration>(); f && f->id) ctx.declared->insert(name_of(f->id));
        if (auto* c = d->as<ClassDeclaration>(); c && c->id && !c->declare) ctx.declared->insert(name_of(c->id));
      }
    }
    NodeList out;
    out.reserve(arena_, list.size());
    for (Node* s : list) {
      lower_statement(s, out, ctx);
      if (!result.ok) return;
    }
    list = out;
  }

  // A name can land in both sets, as with an interface and a const that share it. `elide_imports`
  // drops an export only if the name is in `type_names` and not in `value_names`, so the order of
  // the declarations does not matter.
  void record_type(const ListContext& ctx, const Node* id) {
    if (tracks_names && ctx.top_level && id) type_names.insert(name_of(id));
  }
  void record_value(const ListContext& ctx, std::string_view name) {
    if (tracks_names && ctx.top_level && !name.empty()) value_names.insert(name);
  }
  void record_declaration_values(const ListContext& ctx, Node* d) {
    if (!tracks_names || !ctx.top_level || !d) return;
    if (auto* v = d->as<VariableDeclaration>()) {
      for (Node* decl : v->declarations)
        for_each_bound_name(static_cast<VariableDeclarator*>(decl)->id, [&](Identifier* id) { value_names.insert(id->name); });
    } else if (auto* f = d->as<FunctionDeclaration>()) {
      record_value(ctx, name_of(f->id));
    } else if (auto* c = d->as<ClassDeclaration>()) {
      record_value(ctx, name_of(c->id));
    }
  }

  // Inside a namespace: `NS.name = name;` after an exported declaration.
  void export_to_namespace(const ListContext& ctx, Identifier* id, NodeList& out) {
    Make mk{arena_, id->start, id->end};
    out.push_back(arena_, mk.stmt(mk.assign(mk.member(mk.id(ctx.ns), id->name), mk.id(id->name))));
  }

  // Appends what `s` becomes to `out`. A `return` in the switch means that the statement is
  // finished or dropped; a `break` leads to the end, where `s` itself is kept.
  void lower_statement(Node* s, NodeList& out, ListContext& ctx) {
    switch (s->kind) {
      case NodeKind::TSInterfaceDeclaration:
        record_type(ctx, static_cast<TSInterfaceDeclaration*>(s)->id);
        return;
      case NodeKind::TSTypeAliasDeclaration:
        record_type(ctx, static_cast<TSTypeAliasDeclaration*>(s)->id);
        return;
      case NodeKind::TSDeclareFunction:
        // An overload signature enters the name as a type, but its implementation is recorded as a
        // value, which prevails. With `declare function f()` alone the name stays a type, and
        // `export { f }` is left out.
        record_type(ctx, static_cast<TSDeclareFunction*>(s)->id);
        return;
      case NodeKind::TSNamespaceExportDeclaration:
        return;
      case NodeKind::VariableDeclaration:
        // `declare` variables exist elsewhere and emit nothing; their names are recorded as types
        // so that an export list does not mention a binding this module lacks.
        if (static_cast<VariableDeclaration*>(s)->declare) {
          for (Node* d : static_cast<VariableDeclaration*>(s)->declarations)
            for_each_bound_name(static_cast<VariableDeclarator*>(d)->id, [&](Identifier* id) { record_type(ctx, id); });
          return;
        }
        record_declaration_values(ctx, s);
        break;
      case NodeKind::ClassDeclaration:
        if (static_cast<ClassDeclaration*>(s)->declare) return record_type(ctx, static_cast<ClassDeclaration*>(s)->id);
        record_declaration_values(ctx, s);
        break;
      case NodeKind::FunctionDeclaration:
        record_declaration_values(ctx, s);
        break;
      case NodeKind::TSEnumDeclaration:
        lower_enum(static_cast<TSEnumDeclaration*>(s), out, ctx, false);
        return;
      case NodeKind::TSModuleDeclaration:
        lower_namespace(static_cast<TSModuleDeclaration*>(s), out, ctx, false);
        return;
      case NodeKind::TSImportEqualsDeclaration: {
        auto* d = static_cast<TSImportEqualsDeclaration*>(s);
        if (d->importKind == ValueKind::Type) return record_type(ctx, d->id);
        Node* lowered = lower_import_equals(d);
        // Remembers the lowered node itself, because `strip_types` and `elide_imports` recognise
        // the statement by its address. Nested aliases are not entered and so are not elided.
        if (ctx.top_level) import_aliases.push_back({lowered, name_of(d->id)});
        record_value(ctx, name_of(d->id));
        out.push_back(arena_, lowered);
        return;
      }
      case NodeKind::TSExportAssignment: {
        auto* d = static_cast<TSExportAssignment*>(s);
        Make mk{arena_, s->start, s->end};
        // `export = x` becomes `module.exports = x;`.
        out.push_back(arena_, mk.stmt(mk.assign(mk.member(mk.id("module"), "exports"), d->expression)));
        return;
      }
      case NodeKind::ImportDeclaration: {
        auto* d = static_cast<ImportDeclaration*>(s);
        if (d->importKind == ValueKind::Type) {
          for (Node* specifier : d->specifiers) record_type(ctx, local_of_import(specifier));
          return;
        }
        // `import "m"` has no names and is there for its effects, so it is kept. It must be told
        // apart here from an import that loses all its names below.
        if (d->specifiers.empty()) break;
        uint32_t kept = 0;
        for (Node* specifier : d->specifiers) {
          auto* named = specifier->as<ImportSpecifier>();
          if (named && named->importKind == ValueKind::Type) {
            record_type(ctx, named->local);
            continue;
          }
          d->specifiers[kept++] = specifier;
        }
        d->specifiers.size_ = kept;
        // Every name was marked `type`, so the whole import goes.
        if (!kept) return;
        break;
      }
      case NodeKind::ExportNamedDeclaration: {
        auto* e = static_cast<ExportNamedDeclaration*>(s);
        if (e->exportKind == ValueKind::Type) return;
        if (e->declaration) return lower_exported_declaration(e, out, ctx);
        // `export {}` is kept as it stands: it has no names to filter, but it does make the file a
        // module.
        if (e->specifiers.empty()) break;
        uint32_t kept = 0;
        for (Node* specifier : e->specifiers) {
          auto* es = specifier->as<ExportSpecifier>();
          if (es && es->exportKind == ValueKind::Type) continue;
          e->specifiers[kept++] = specifier;
        }
        e->specifiers.size_ = kept;
        if (!kept) return;
        break;
      }
      case NodeKind::ExportDefaultDeclaration: {
        Node* d = static_cast<ExportDefaultDeclaration*>(s)->declaration;
        // Neither an interface nor a bodiless function signature leaves anything to export; the
        // implementation is a statement of its own.
        if (d->is<TSInterfaceDeclaration>() || d->is<TSDeclareFunction>()) return;
        break;
      }
      case NodeKind::ExportAllDeclaration:
        if (static_cast<ExportAllDeclaration*>(s)->exportKind == ValueKind::Type) return;
        break;
      default:
        break;
    }
    out.push_back(arena_, s);
  }

  // `import x = require("m")` is `const x = require("m")`; `import x = A.B` is `var x = A.B`.
  Node* lower_import_equals(TSImportEqualsDeclaration* d) {
    Make mk{arena_, d->start, d->end};
    Node* ref = d->moduleReference;
    if (auto* ext = ref->as<TSExternalModuleReference>()) {
      auto* call = mk.node<CallExpression>();
      call->callee = mk.id("require");
      // The module's string literal is moved over from the reference, not copied.
      call->arguments.push_back(arena_, ext->expression);
      return mk.var(VarKind::Const, name_of(d->id), call);
    }
    return mk.var(VarKind::Var, name_of(d->id), entity_expression(ref));
  }

  // `A.B.C` is nested to the left, as (A.B).C, so the recursion on the left side builds the member
  // expressions from the inside out. A plain identifier is used as it is.
  Node* entity_expression(Node* n) {
    if (auto* q = n->as<TSQualifiedName>()) {
      Make mk{arena_, q->start, q->end};
      auto* m = mk.node<MemberExpression>();
      m->object = entity_expression(q->left);
      m->property = q->right;
      return m;
    }
    return n;
  }

  void lower_exported_declaration(ExportNamedDeclaration* e, NodeList& out, ListContext& ctx) {
    Node* d = e->declaration;
    switch (d->kind) {
      case NodeKind::TSEnumDeclaration:
        return lower_enum(static_cast<TSEnumDeclaration*>(d), out, ctx, true);
      case NodeKind::TSModuleDeclaration:
        return lower_namespace(static_cast<TSModuleDeclaration*>(d), out, ctx, true);
      case NodeKind::TSImportEqualsDeclaration: {
        auto* ie = static_cast<TSImportEqualsDeclaration*>(d);
        if (ie->importKind == ValueKind::Type) return;
        Node* lowered = lower_import_equals(ie);
        // Outside a namespace the `export` stays and merely wraps the new declaration. The alias
        // is not entered in `import_aliases`: being exported it has to stay, even if nothing here
        // reads it. Inside a namespace the variable is declared locally and copied to the
        // namespace object.
        if (ctx.ns.empty()) {
          e->declaration = lowered;
          record_value(ctx, name_of(ie->id));
          out.push_back(arena_, e);
        } else {
          out.push_back(arena_, lowered);
          export_to_namespace(ctx, static_cast<Identifier*>(ie->id), out);
        }
        return;
      }
      default:
        break;
    }
    if (!statement_has_values(d, 0)) {
      lower_statement(d, out, ctx);  // records the type names, emits nothing
      return;
    }
    if (ctx.ns.empty()) {
      record_declaration_values(ctx, d);
      out.push_back(arena_, e);
      return;
    }
    if (auto* v = d->as<VariableDeclaration>(); v && ctx.ns_variables && simple_declarators(v)) {
      // `export let a = 1, b;` is `NS.a = 1;`: the namespace object holds the variable.
      NodeList assignments;
      for (Node* decl : v->declarations) {
        auto* vd = static_cast<VariableDeclarator*>(decl);
        auto* id = static_cast<Identifier*>(vd->id);
        // Noted for `NamespaceReads`, which later turns each mention of the name into `NS.name`.
        // This is needed because no local variable of that name is declared at all.
        ctx.ns_variables->insert(id->name);
        Make mk{arena_, vd->start, vd->end};
        if (vd->init) assignments.push_back(arena_, mk.assign(mk.member(Make{arena_, id->start, id->end}.id(ctx.ns), id->name), vd->init));
      }
      // `export let a;` has nothing to assign and leaves no statement; the name is still entered
      // above.
      if (assignments.empty()) return;
      Make mk{arena_, v->start, v->end};
      Node* expression = assignments[0];
      // Several initializers become one statement in source order: `export let a = 1, b = 2;`
      // gives `NS.a = 1, NS.b = 2;`.
      if (assignments.size() > 1) {
        auto* seq = mk.node<SequenceExpression>();
        seq->expressions = assignments;
        expression = seq;
      }
      out.push_back(arena_, mk.stmt(expression));
      return;
    }
    // Functions, classes and destructured variables keep their local declaration, which must come
    // before the assignments that copy it to the namespace object.
    out.push_back(arena_, d);
    if (auto* v = d->as<VariableDeclaration>()) {
      for (Node* decl : v->declarations)
        for_each_bound_name(static_cast<VariableDeclarator*>(decl)->id, [&](Identifier* id) { export_to_namespace(ctx, id, out); });
    } else if (auto* f = d->as<FunctionDeclaration>(); f && f->id) {
      export_to_namespace(ctx, static_cast<Identifier*>(f->id), out);
    } else if (auto* c = d->as<ClassDeclaration>(); c && c->id) {
      export_to_namespace(ctx, static_cast<Identifier*>(c->id), out);
    }
  }

  // Destructuring cannot be turned into one assignment per name by the caller, so a single pattern
  // sends the whole declaration the other way.
  static bool simple_declarators(const VariableDeclaration* v) {
    for (const Node* decl : v->declarations)
      if (!static_cast<const VariableDeclarator*>(decl)->id->is<Identifier>()) return false;
    return true;
  }

  // `var NAME;` (exported when the declaration was), unless the list declares NAME already.
  void declare_object(Identifier* id, const Node* decl, NodeList& out, ListContext& ctx, bool exported) {
    // Recorded even if the variable turns out to be declared already, since the name is a value in
    // either case.
    record_value(ctx, id->name);
    // The insertion fails when an earlier enum or namespace, or a function or class found by
    // `lower_list`, has the name. For `enum E { A } enum E { B = 1 }` one `var E;` is made, and
    // both fillers work on the same object.
    if (!ctx.declared->insert(id->name).second) return;
    Make mk{arena_, decl->start, decl->end};
    // `var` at the top level and directly in a namespace, `let` in other lists, where the enum
    // must not be visible outside its block.
    Node* var = mk.var(ctx.top_level || !ctx.ns.empty() ? VarKind::Var : VarKind::Let, id->name, nullptr);
    // The maker used the span of the whole declaration for the name; this puts in an identifier
    // with the name's own position.
    static_cast<VariableDeclarator*>(static_cast<VariableDeclaration*>(var)->declarations[0])->id = Make{arena_, id->start, id->end}.id(id->name);
    // In a namespace there is no `export` statement; `filler_call` ties the object to the
    // namespace instead.
    if (exported && ctx.ns.empty()) {
      auto* e = mk.node<ExportNamedDeclaration>();
      e->declaration = var;
      var = e;
    }
    out.push_back(arena_, var);
  }

  // `(function (NAME) { body })(NAME || (NAME = {}))`, or with `NAME = NS.NAME || (NS.NAME = {})`
  // for a declaration exported from the namespace NS.
  Node* filler_call(Identifier* id, const Node* decl, NodeList body, const ListContext& ctx, bool exported) {
    Make mk{arena_, decl->start, decl->end};
    Make at_id{arena_, id->start, id->end};
    auto* block = mk.node<BlockStatement>();
    block->body = body;
    auto* fn = mk.node<FunctionExpression>();
    fn->params.push_back(arena_, at_id.id(id->name));
    fn->body = block;
    Node* arg;
    // The object is looked up on the namespace first, because each block of a merged namespace is
    // a function with its own local variable. For `E` exported from `N` the argument is `E = N.E
    // || (N.E = {})`, so a second block goes on with the object of the first.
    if (exported && !ctx.ns.empty()) {
      auto* object = mk.node<ObjectExpression>();
      auto* fallback = mk.node<LogicalExpression>();
      fallback->left = mk.member(mk.id(ctx.ns), id->name);
      fallback->operator_ = Op::LogicalOr;
      fallback->right = mk.assign(mk.member(mk.id(ctx.ns), id->name), object);
      arg = mk.assign(mk.id(id->name), fallback);
    } else {
      // The fallback creates the object on the first filler; a later one for the same name, or a
      // function or class of that name, is passed in as it is.
      auto* fallback = mk.node<LogicalExpression>();
      fallback->left = mk.id(id->name);
      fallback->operator_ = Op::LogicalOr;
      fallback->right = mk.assign(mk.id(id->name), mk.node<ObjectExpression>());
      arg = fallback;
    }
    auto* call = mk.node<CallExpression>();
    call->callee = fn;
    call->arguments.push_back(arena_, arg);
    return mk.stmt(call);
  }

  // Emits the variable, if one is needed, and a filler call with one statement per member. Each
  // member ends up with either a constant or an expression in `value_expr`, and its value is
  // remembered for the members after it.
  void lower_enum(TSEnumDeclaration* e, NodeList& out, ListContext& ctx, bool exported) {
    if (e->declare) return record_type(ctx, e->id);
    auto* id = e->id->as<Identifier>();
    if (!id) return fail("An enum's name must be an identifier", e);
    declare_object(id, e, out, ctx, exported);

    EnumScope scope{id->name, {}};
    NodeList body;
    // Starting from -1 lets the usual rule of one more than the previous give 0 for the first
    // member. `A, B = 5, C` yields 0, 5 and 6.
    Constant previous{Constant::Number, -1, {}};
    std::string_view previous_key;
    bool first = true;
    for (Node* mn : static_cast<TSEnumBody*>(e->body)->members) {
      auto* m = static_cast<TSEnumMember*>(mn);
      std::string_view key = name_of(m->id);
      if (!key.data() || m->computed) return fail("An enum member's name must be an identifier or a string", m);
      Make mk{arena_, m->start, m->end};
      Constant value;
      Node* value_expr = nullptr;
      if (m->initializer) {
        // The initializer has its types stripped first (`A = 1 as number`).
        Node* init = m->initializer;
        // Works on a local variable, since the visit may replace the outermost node: for `1 as
        // number` it leaves the literal 1 in `init`.
        visit(init);
        value = evaluate(init, scope, arena_, 0);
        // An infinity or NaN has no numeric literal, so for `A = 1 / 0` the expression itself is
        // written out.
        if (value.kind == Constant::Number && !std::isfinite(value.number)) value = {};
        if (value.kind == Constant::None) {
          // Runs after `evaluate`, which looks for bare member names; here they are qualified for
          // the output, where no variable `A` exists.
          MemberReferences(arena_, scope).visit(init);
          value_expr = init;
        }
      } else if (first || previous.kind == Constant::Number) {
        value = {Constant::Number, previous.number + 1, {}};
      } else if (previous.kind == Constant::None) {
        // After a computed member: one more than it, read at run time.
        auto* plus = mk.node<BinaryExpression>();
        // Reads the previous member back from the object: after `A = f()` a plain `B` gets `E["A"]
        // + 1`.
        plus->left = mk.index(mk.id(id->name), mk.str(previous_key));
        plus->operator_ = Op::Add;
        plus->right = mk.num(1);
        value_expr = plus;
      } else {
        // Reached after a string member, from which there is no next value to count on to.
        return fail("Enum member must have initializer.", m);
      }
      if (value.kind == Constant::Number) value_expr = mk.num(value.number);
      else if (value.kind == Constant::String) value_expr = mk.str(value.string);
      // Entered once the initializer has been dealt with, so a member does not see itself. A
      // repeated key replaces the earlier value, as it does in the object at run time.
      scope.members[key] = value;

      Node* slot = mk.index(mk.id(id->name), mk.str(key));
      if (value.kind == Constant::String) {
        body.push_back(arena_, mk.stmt(mk.assign(slot, value_expr)));  // E["A"] = "a";
      } else {
        // Writes both directions at once: in `E[E["A"] = 0] = "A"` the inner assignment stores the
        // number and its result is the key for the name. String members above get the forward
        // entry alone.
        body.push_back(arena_, mk.stmt(mk.assign(mk.index(mk.id(id->name), mk.assign(slot, value_expr)), mk.str(key))));
      }
      previous = value;
      previous_key = key;
      first = false;
    }
    out.push_back(arena_, filler_call(id, e, body, ctx, exported));
  }

  void lower_namespace(TSModuleDeclaration* d, NodeList& out, ListContext& ctx, bool exported) {
    if (!namespace_has_values(d, 0)) {
      // The name is recorded as a type, so an export list may leave it out. Nothing is recorded
      // for the ambient forms without `declare`.
      if (!is_ambient_module(d) || d->declare) record_type(ctx, d->id);
      return;
    }
    // `namespace A.B.C {}` is A holding B holding C.
    std::vector<Identifier*> names;
    Node* id = d->id;
    // The name is nested to the left, so `A.B.C` fills the vector as C, B, A. The outermost name
    // is therefore last, and the call below starts at that end.
    while (auto* q = id->as<TSQualifiedName>()) {
      names.push_back(static_cast<Identifier*>(q->right));
      id = q->left;
    }
    names.push_back(static_cast<Identifier*>(id));
    lower_namespace_level(d, names, names.size() - 1, out, ctx, exported);
  }

  // Makes one object and one filler per name, from the highest index, the outermost, down to 0,
  // where the statements are. For `namespace A.B {}` the body of A is the lowered B, passed as
  // exported so that it becomes `A.B`.
  void lower_namespace_level(TSModuleDeclaration* d, const std::vector<Identifier*>& names, size_t level, NodeList& out,
                             ListContext& ctx, bool exported) {
    Identifier* id = names[level];
    declare_object(id, d, out, ctx, exported);
    NameSet declared;
    NameSet variables;
    // `inner` points to sets that live in this frame, which is enough as nothing keeps the context
    // beyond the lowering of the body.
    ListContext inner{false, id->name, &declared, &variables};
    NodeList body;
    if (level > 0) {
      lower_namespace_level(d, names, level - 1, body, inner, true);
    } else {
      NodeList& statements = static_cast<TSModuleBlock*>(d->body)->body;
      // Has to come before `NamespaceReads`: lowering the exports is what fills `variables`, and
      // it also creates the `NS.a = ...` statements whose right sides still need rewriting.
      lower_list(statements, inner);
      body = statements;
      if (!variables.empty()) {
        NamespaceReads reads(arena_, id->name, variables);
        reads.visit_body(body);
        // A walk cut short would leave some reads pointing at a variable that is no longer
        // declared, so it is an error.
        if (reads.too_deep()) return fail("too deeply nested", d);
      }
    }
    if (!result.ok) return;
    out.push_back(arena_, filler_call(id, d, body, ctx, exported));
  }
};

// ---- import elision: the names the program reads as values --------------------------------------

// The names whose reads decide an elision (the imported bindings and import aliases), each with
// whether it was read. Looked up once per name the walk meets: a small open-addressed table keyed
// by the name's length and outer bytes, compared in place on a match.
class ImportNames {
 public:
  void add(std::string_view name) {
    if (name.empty()) return;
    lengths_ |= length_bit(name);
    firsts_ |= first_bit(name);
    // Keeps the table at most half full, so that a probe reaches a free slot and ends. The first
    // name allocates 32 slots, and the seventeenth, with 17 * 2 = 34, doubles them.
    if ((count_ + 1) * 2 > capacity_) grow();
    // A repeated name is not counted; otherwise `read_` could not reach `count_` and the walk
    // would not stop early.
    if (insert(name)) ++count_;
  }
  bool empty() const { return count_ == 0; }
  bool all_read() const { return read_ == count_; }
  // Notes a read of `name`; true when every name has been read.
  bool note_read(std::string_view name) {
    // Most names differ from every imported one in their length or first byte.
    if (name.empty() || !(lengths_ & length_bit(name)) || !(firsts_ & first_bit(name))) return false;
    // The slots exist at this point: while no name has been added both masks are 0, and the test
    // above has returned already.
    for (uint32_t i = hash(name) & (capacity_ - 1);; i = (i + 1) & (capacity_ - 1)) {
      Entry& e = entries_[i];
      if (e.name.empty()) return false;
      if (e.name == name) {
        if (!e.read) {
          e.read = true;
          ++read_;
        }
        return read_ == count_;
      }
    }
  }
  bool read(std::string_view name) const {
    // Needs its own check for an unallocated table, since it skips the filter masks. A name that
    // was not added counts as unread.
    if (capacity_ == 0 || name.empty()) return false;
    for (uint32_t i = hash(name) & (capacity_ - 1);; i = (i + 1) & (capacity_ - 1)) {
      const Entry& e = entries_[i];
      if (e.name.empty()) return false;
      if (e.name == name) return e.read;
    }
  }

 private:
  struct Entry {
    std::string_view name;
    bool read = false;
  };
  static uint64_t length_bit(std::string_view n) { return uint64_t{1} << (n.size() < 63 ? n.size() : 63); }
  // Different bytes can share a bit, as 'a' (97) and '!' (33) both give 33. That costs a needless
  // probe and no wrong answer, since the table compares the full names.
  static uint64_t first_bit(std::string_view n) { return uint64_t{1} << (static_cast<unsigned char>(n[0]) & 63); }
  // The name must not be empty, as its first and last bytes are read. The final step folds high
  // bits into the low ones, which are the part the mask keeps.
  static uint32_t hash(std::string_view n) {
    uint32_t h = static_cast<uint32_t>(n.size()) * 0x9E3779B1u;
    h ^= static_cast<unsigned char>(n[0]) * 0x85EBCA77u;
    h ^= static_cast<unsigned char>(n[n.size() - 1]) * 0xC2B2AE3Du;
    h ^= static_cast<unsigned char>(n[n.size() / 2]) * 0x27D4EB2Fu;
    return h ^ (h >> 15);
  }
  // Returns false for a name that is there already. It does no size check and relies on `add` or
  // `grow` to leave a free slot.
  bool insert(std::string_view name) {
    for (uint32_t i = hash(name) & (capacity_ - 1);; i = (i + 1) & (capacity_ - 1)) {
      Entry& e = entries_[i];
      if (e.name.empty()) {
        e.name = name;
        return true;
      }
      if (e.name == name) return false;
    }
  }
  // Every name is inserted afresh because its slot depends on the capacity.
  void grow() {
    std::vector<Entry> old = std::move(entries_);
    capacity_ = capacity_ ? capacity_ * 2 : 32;
    entries_.assign(capacity_, Entry{});
    for (const Entry& e : old)
      if (!e.name.empty()) insert(e.name);
  }

  std::vector<Entry> entries_;
  uint64_t lengths_ = 0;  // a bit per length (63 for longer names) of the names added
  uint64_t firsts_ = 0;   // a bit per first byte (modulo 64)
  uint32_t capacity_ = 0;
  uint32_t count_ = 0;
  uint32_t read_ = 0;
};

// Finds which of the names are read as values: every identifier of an expression or binding
// (property keys, member names, labels and the names of import and re-export declarations
// excepted), the tag names of components and the directive names of `use:` attributes. Stops as
// soon as every name has been read.
//
// One call per node that has children: null, empty and childless children are left inline, and a
// node's children are walked in the same frame (the field lists of nodes.def).
class ValueUses {
 public:
  explicit ValueUses(ImportNames& names) : names_(names) {}

  bool done() const { return done_; }
  bool too_deep() const { return too_deep_; }

  [[gnu::always_inline]] void visit(Node* n) {
    if (n && !done_ && !is_childless(n->kind)) visit_node(n);
  }

 private:
  [[gnu::always_inline]] void visit_list(const NodeList& list) {
    for (Node* n : list) visit(n);
  }

  [[gnu::noinline]] void visit_node(Node* n) {
    // The flag makes `strip_types` fail: reads below this point were not seen, and an import that
    // is in use could be removed.
    if (depth_ >= kMaxWalkDepth) {
      too_deep_ = true;
      return;
    }
    ++depth_;
    if (!visit_special(n)) visit_children(n);
    --depth_;
  }

  // The kinds whose reads differ from their children's; false for the others.
  bool visit_special(Node* n) {
    switch (n->kind) {
      case NodeKind::Identifier: {
        auto* id = static_cast<Identifier*>(n);
        // `done_` turns each later `visit` into a no-op, so the walk unwinds without an explicit
        // abort.
        if (names_.note_read(id->name)) done_ = true;
        visit_list(id->decorators);
        return true;
      }
      case NodeKind::MemberExpression: {
        auto* m = static_cast<MemberExpression*>(n);
        visit(m->object);
        if (m->computed) visit(m->property);
        return true;
      }
      // The names in an import are the bindings in question; counted as reads they would keep
      // every import alive. A closing tag repeats its opening tag, which has been counted.
      case NodeKind::ImportDeclaration:
      case NodeKind::BreakStatement:
      case NodeKind::ContinueStatement:
      case NodeKind::MetaProperty:
      case NodeKind::JSXClosingElement:
      case NodeKind::ExportAllDeclaration:
        return true;
      case NodeKind::LabeledStatement:
        visit(static_cast<LabeledStatement*>(n)->body);
        return true;
      case NodeKind::Property: {
        auto* p = static_cast<Property*>(n);
        if (p->computed) visit(p->key);
        // In shorthand `{ x }` the value is the identifier, so the read is seen although the key
        // is skipped.
        visit(p->value);
        return true;
      }
      case NodeKind::MethodDefinition:
        member_without_key(n, static_cast<MethodDefinition*>(n)->key, static_cast<MethodDefinition*>(n)->computed);
        return true;
      case NodeKind::PropertyDefinition:
        member_without_key(n, static_cast<PropertyDefinition*>(n)->key, static_cast<PropertyDefinition*>(n)->computed);
        return true;
      case NodeKind::AccessorProperty:
        member_without_key(n, static_cast<AccessorProperty*>(n)->key, static_cast<AccessorProperty*>(n)->computed);
        return true;
      case NodeKind::ExportNamedDeclaration: {
        auto* e = static_cast<ExportNamedDeclaration*>(n);
        visit(e->declaration);
        // With a source, as in `export { x } from "m"`, the names belong to the other module.
        // Without one, exporting a name is a read of it and keeps its import.
        if (!e->source)
          for (Node* specifier : e->specifiers)
            if (auto* es = specifier->as<ExportSpecifier>()) visit(es->local);
        return true;
      }
      case NodeKind::JSXOpeningElement: {
        auto* o = static_cast<JSXOpeningElement*>(n);
        jsx_name(o->name);
        for (Node* a : o->attributes) {
          if (auto* attr = a->as<JSXAttribute>()) {
            // `use:name` reads the directive `name` from scope.
            if (auto* ns = attr->name->as<JSXNamespacedName>(); ns && name_of_jsx(ns->namespace_) == "use")
              if (names_.note_read(name_of_jsx(ns->name))) done_ = true;
            // The attribute's own name is not visited; a spread attribute takes the other branch
            // and is walked like any expression.
            visit(attr->value);
          } else {
            visit(a);
          }
        }
        return true;
      }
      default:
        return false;
    }
  }

  // Every child in source order.
  [[gnu::always_inline]] void visit_children(Node* node) {
    switch (node->kind) {
// Including nodes.def below makes one `case` per node kind. `FIELD` picks one of these macros by
// the field's type: those that hold nodes visit them, the rest expand to nothing. A field type
// added to nodes.def needs a macro here, or the switch no longer compiles.
#define JSXC_READS_Node(x) visit(x);
#define JSXC_READS_Opt(x) visit(x);
#define JSXC_READS_List(x) visit_list(x);
#define JSXC_READS_Stmts(x) visit_list(x);
#define JSXC_READS_Members(x) visit_list(x);
#define JSXC_READS_Str(x)
#define JSXC_READS_OptStr(x)
#define JSXC_READS_Bool(x)
#define JSXC_READS_Num(x)
#define JSXC_READS_Null(x)
#define JSXC_READS_Regex(x)
#define JSXC_READS_TplValue(x)
#define JSXC_READS_Op(x)
#define JSXC_READS_VarKind(x)
#define JSXC_READS_PropKind(x)
#define JSXC_READS_MethodKind(x)
#define JSXC_READS_Access(x)
#define JSXC_READS_ValueKind(x)
#define JSXC_READS_SourceKind(x)
#define JSXC_READS_ModuleDeclKind(x)
#define JSXC_READS_TypeOp(x)
#define JSXC_READS_MappedMod(x)
#define NODE(K, T, C)               \
  case NodeKind::K: {               \
    [[maybe_unused]] auto* n = static_cast<K*>(node);
#define FIELD(T, N, J) JSXC_READS_##T(n->N)
#define INTERNAL(T, N)
#define END(K) \
  break;       \
  }
#include "syntax/ast/nodes.def"
#undef NODE
#undef FIELD
#undef INTERNAL
#undef END
    }
  }

  // A class member's own name is no read (a computed one is an expression).
  [[gnu::noinline]] void member_without_key(Node* member, Node*& key, bool computed) {
    // `key` refers to the field in the node, so clearing it hides the name from `visit_children`,
    // where a null child is skipped. It must be restored, as the tree is still to be printed.
    Node* saved = key;
    if (!computed) key = nullptr;
    visit_children(member);
    key = saved;
  }
  static std::string_view name_of_jsx(const Node* n) {
    auto* id = n ? n->as<JSXIdentifier>() : nullptr;
    return id ? id->name : std::string_view();
  }
  // A tag that starts with a lower-case letter or holds a "-" is a native element, not a name.
  void jsx_name(Node* n) {
    while (auto* m = n->as<JSXMemberExpression>()) n = m->object;
    if (auto* id = n->as<JSXIdentifier>()) {
      std::string_view name = id->name;
      if (name.empty() || (name[0] >= 'a' && name[0] <= 'z') || name.find('-') != std::string_view::npos) return;
      if (names_.note_read(name)) done_ = true;
    }
  }

  ImportNames& names_;
  uint32_t depth_ = 0;
  bool done_ = false;
  bool too_deep_ = false;
};

// Filters the program's body in place, each kept statement moving down to the next free place.
// Needs the finished read marks of `ValueUses`, and the type and value names that `Stripper`
// recorded.
void elide_imports(Program& program, Stripper& stripper, const ImportNames& names) {
  std::unordered_set<const Node*> unused_aliases;
  for (const auto& alias : stripper.import_aliases)
    if (!names.read(alias.name)) unused_aliases.insert(alias.statement);
  uint32_t kept = 0;
  for (uint32_t i = 0; i < program.body.size(); ++i) {
    Node* s = program.body[i];
    // An import that had no names to begin with is there for its effects and passes untouched; one
    // that loses its last name here is dropped.
    if (auto* d = s->as<ImportDeclaration>(); d && !d->specifiers.empty()) {
      uint32_t n = 0;
      for (Node* specifier : d->specifiers) {
        Node* local = local_of_import(specifier);
        if (local && !names.read(name_of(local))) {
          if (stripper.tracks_names) stripper.type_names.insert(name_of(local));
          continue;
        }
        d->specifiers[n++] = specifier;
      }
      d->specifiers.size_ = n;
      if (!n) continue;
    }
    if (!unused_aliases.empty() && unused_aliases.count(s)) continue;
    // `export { T }` of a name that is only a type.
    if (auto* e = s->as<ExportNamedDeclaration>(); e && !e->declaration && !e->source && !e->specifiers.empty()) {
      uint32_t n = 0;
      for (Node* specifier : e->specifiers) {
        auto* es = specifier->as<ExportSpecifier>();
        std::string_view local = es ? name_of(es->local) : std::string_view();
        // Dropped only if no value shares the name: with `interface T {}` and `const T = 1`,
        // `export { T }` stays.
        if (es && stripper.type_names.count(local) && !stripper.value_names.count(local)) continue;
        e->specifiers[n++] = specifier;
      }
      e->specifiers.size_ = n;
      if (!n) continue;
    }
    if (auto* e = s->as<ExportDefaultDeclaration>()) {
      // `export default T` where `T` is an interface would read a variable that does not exist.
      if (auto* id = e->declaration->as<Identifier>(); id && stripper.type_names.count(id->name) && !stripper.value_names.count(id->name))
        continue;
    }
    program.body[kept++] = s;
  }
  program.body.size_ = kept;
}

}  // namespace

StripResult strip_types(Arena& arena, Program& program, ArenaVec<uint32_t>* type_marks) {
  MarkIndex marks;
  if (type_marks) {
    // Sorts the caller's vector in place, so that the index is built from ascending marks. Without
    // a vector the index stays default-made.
    std::sort(type_marks->begin(), type_marks->end());
    marks = MarkIndex(*type_marks);
  }
  Stripper stripper(arena, marks);
  stripper.run(program);
  // Both checks come before the imports are looked at: after a failure or a walk cut short the
  // tree may still hold types, and the reads counted in it would mean nothing.
  if (!stripper.result.ok) return stripper.result;
  if (stripper.too_deep()) return {false, "too deeply nested", program.start, program.end};
  // The imported names and aliases left after the strip, then which of them the program reads.
  ImportNames names;
  // Gathered after the strip, so names imported as types are gone and are not looked for.
  for (const auto& alias : stripper.import_aliases) names.add(alias.name);
  for (Node* s : program.body)
    if (auto* d = s->as<ImportDeclaration>())
      for (Node* specifier : d->specifiers)
        if (Node* local = local_of_import(specifier)) names.add(name_of(local));
  if (names.empty()) {
    // Without imports or aliases there are no reads to count, but exports of names that are only
    // types still have to go.
    elide_imports(program, stripper, names);
    return {};
  }
  ValueUses uses(names);
  std::unordered_set<const Node*> aliases;
  // Set up once for the lookup by address in the loop below.
  for (const auto& alias : stripper.import_aliases) aliases.insert(alias.statement);
  for (uint32_t i = 0; i < program.body.size() && !uses.done(); ++i) {
    // The binding a lowered `import x = ...` declares is no use of `x`; what it reads is.
    if (!aliases.empty() && aliases.count(program.body[i])) {
      // The cast and the first declarator are certain here: `lower_import_equals` makes a
      // declaration with exactly one.
      auto* d = static_cast<VariableDeclarator*>(static_cast<VariableDeclaration*>(program.body[i])->declarations[0]);
      uses.visit(d->init);
      continue;
    }
    uses.visit(program.body[i]);
  }
  // Checked before the elision, which would otherwise act on an incomplete count.
  if (uses.too_deep()) return {false, "too deeply nested", program.start, program.end};
  elide_imports(program, stripper, names);
  return {};
}

}  // namespace jsxc::syntax
