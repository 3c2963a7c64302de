// `this` capture naming and the file-wide static bindings, on hand-built statements.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "shared/ast.h"
#include "shared/bindings.h"
#include "shared/this.h"
#include "syntax/parser.h"
#include "syntax/printer.h"

using namespace jsxc;
using namespace jsxc::shared;
using syntax::Arena;
using syntax::Node;
using syntax::VarKind;

namespace {

// Follows one capture through its life: use, declaration, later use, clearing. A declaration is
// handed out once per name, and only clearing the context makes the next use choose a new name.
TEST(SharedThis, OneNamePerStatementAndANewOneAfterTheDeclaration) {
  Arena arena;
  ThisCapture capture;
  // No `this` has been captured yet, so there is nothing to declare and the result is null.
  EXPECT_EQ(capture.take_this_capture_statement(arena, {}), nullptr);
  EXPECT_EQ(capture.capture_this_expression(arena, {})->name, "_self$");
  EXPECT_EQ(capture.capture_this_expression(arena, {})->name, "_self$");
  auto* decl = capture.take_this_capture_statement(arena, {});
  ASSERT_NE(decl, nullptr);
  EXPECT_EQ(decl->var_kind, VarKind::Const);
  auto* declarator = decl->declarations[0]->as<syntax::VariableDeclarator>();
  EXPECT_EQ(declarator->id->as<syntax::Identifier>()->name, "_self$");
  EXPECT_TRUE(declarator->init->is<syntax::ThisExpression>());
  EXPECT_EQ(capture.take_this_capture_statement(arena, {}), nullptr);
  // Until the context is cleared, later uses still refer to the declared name.
  EXPECT_EQ(capture.capture_this_expression(arena, {})->name, "_self$");
  // The name is already declared, so using it again must not make a second declaration pending.
  EXPECT_FALSE(capture.pending());
  capture.clear_this_capture_context();
  // The fresh name is numbered because _self$ is already taken, and it needs a declaration of its
  // own, so pending is true again.
  EXPECT_EQ(capture.capture_this_expression(arena, {})->name, "_self$2");
  EXPECT_TRUE(capture.pending());
}

// A capture context that numbers the identifiers it hands out.
struct NumberedCapture {
  // Held by reference: the arena must outlive the capture and owns the identifiers made here.
  Arena& arena;
  int count = 0;
  // The count goes up before it is used, so the first name is _t1 and count equals the number of
  // replacements so far. Since names follow the order of calls, comparing printed text also
  // compares the order of visits.
  Node* capture_this(syntax::Span span) { return make_identifier(arena, span, TreeText(arena, "_t" + std::to_string(++count))); }
};

// `x = <expression>;` printed after `edit` changed the expression (or gave a new one).
template <class Edit>
std::string printed_after(const std::string& expression, Edit edit) {
  // The arena holds the whole tree and dies with this call, so only the printed text leaves it.
  // Nodes seen by edit must not be kept.
  Arena arena;
  // The assignment puts the text in expression position. On their own, `function () {}` and `{ a:
  // this }` would be read as the start of a statement.
  const std::string source = "x = " + expression + ";";
  syntax::ParseResult parsed = syntax::parse(arena, source, syntax::SourceType::jsx_module());
  EXPECT_TRUE(parsed.ok) << source;
  // ASSERT can't be used in a function that returns a value, so a failed parse leaves here by hand
  // before the tree is touched.
  if (!parsed.ok) return "";
  auto* assignment = parsed.program->body[0]->as<syntax::ExpressionStatement>()->expression->as<syntax::AssignmentExpression>();
  NumberedCapture capture{arena};
  // The result is stored back because the root itself may be replaced, as for the bare expression
  // `this`.
  assignment->right = edit(arena, capture, assignment->right);
  syntax::ArenaVec<syntax::Comment> no_comments;
  return syntax::print_program(*parsed.program, no_comments, source).code;
}

// Which `this` a getter must not see: all but those of nested functions and class bodies (a class's
// heritage included, JSX and arrows included). The copy that replaces them while copying gives what
// replacing them in a copy gives, in the same order, and leaves the original alone.
TEST(SharedThis, CopyReplacingThisMatchesReplacingInACopy) {
  // In the object row the value of `a` and the computed key are replaced, while the method and the
  // getter have a `this` of their own and keep it: two and two. In the class row the heritage is
  // replaced and the method body is not.
  struct Case {
    const char* expression;
    int replaced;   // `this` that become _t1, _t2, ...
    int remaining;  // `this` left as written
  } cases[] = {
      {"this", 1, 0},
      {"this.a + (() => this.b)()", 2, 0},
      {"function () { return this; }", 0, 1},
      {"class extends this.B { m() { return this; } }", 1, 1},
      {"{ a: this, b() { return this; }, get c() { return this.c; }, [this.k]: 1 }", 2, 2},
      {"<div a={this.x}>{() => this.y}{function () { return this; }}<b>{this.z}</b></div>", 3, 1},
      {"f(typeof this, async () => await this.g(), new this.C())", 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    // Prints the unedited tree as the baseline. The other texts come from the same printer, so
    // differences in layout from the source don't matter.
    const std::string original = printed_after(c.expression, [](Arena&, NumberedCapture&, Node* e) { return e; });
    const std::string in_copy = printed_after(c.expression, [](Arena& arena, NumberedCapture& capture, Node* e) {
      Node* copy = syntax::clone_tree(arena, e);
      replace_this(capture, copy);
      return copy;
    });
    // The single-pass version under test, which must print the same as cloning first and replacing
    // afterwards.
    const std::string copied = printed_after(c.expression, [&](Arena& arena, NumberedCapture& capture, Node* e) {
      Node* copy = copy_replacing_this(arena, capture, e);
      EXPECT_EQ(capture.count, c.replaced);
      return copy;
    });
    EXPECT_EQ(copied, in_copy);
    // Makes the copy but returns the original root, so a write to a node shared with the input
    // would show up in the printed text.
    const std::string untouched = printed_after(c.expression, [](Arena& arena, NumberedCapture& capture, Node* e) {
      copy_replacing_this(arena, capture, e);
      return e;
    });
    EXPECT_EQ(untouched, original);
    // Counts plain text matches, not tokens, so the expressions in the table must not contain the
    // word in any other role.
    auto count = [](const std::string& text, const std::string& word) {
      int n = 0;
      for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
      return n;
    };
    EXPECT_EQ(count(copied, "this"), c.remaining) << copied;
    // Looks for the highest number handed out, which must appear exactly once. With no
    // replacements it searches for _t0, a name that is never made, and expects none.
    EXPECT_EQ(count(copied, "_t" + std::to_string(c.replaced)), c.replaced ? 1 : 0) << copied;
    EXPECT_EQ(count(original, "this"), c.replaced + c.remaining) << original;
  }
}

// Builds small syntax trees without parsing. The nodes live in this arena, so the Stmts object
// must outlive everything made from it. Positions are all zero, as there is no source text.
struct Stmts {
  Arena arena;
  Node* id(const char* name) { return make_identifier(arena, {}, TreeText(arena, name)); }
  // The statement is made with an empty name and its target is then overwritten, so a pattern can
  // be declared as well as a plain identifier. A null init means no initializer.
  Node* decl(VarKind kind, Node* pattern, Node* init) {
    auto* d = variable_statement(arena, {}, kind, "", init);
    d->declarations[0]->as<syntax::VariableDeclarator>()->id = pattern;
    return d;
  }
  Node* prop(Node* key, Node* value) {
    auto* p = syntax::make_node<syntax::Property>(arena, 0, 0);
    p->key = key;
    p->value = value;
    return p;
  }
  Node* rest(Node* arg) {
    auto* r = syntax::make_node<syntax::RestElement>(arena, 0, 0);
    r->argument = arg;
    return r;
  }
  // A null item stands for a hole, as in [c, , d].
  Node* array(std::initializer_list<Node*> items) {
    auto* a = syntax::make_node<syntax::ArrayPattern>(arena, 0, 0);
    a->elements = make_list(arena, items);
    return a;
  }
  Node* object(std::initializer_list<Node*> items) {
    auto* o = syntax::make_node<syntax::ObjectPattern>(arena, 0, 0);
    o->properties = make_list(arena, items);
    return o;
  }
  Node* with_default(Node* left, Node* right) {
    auto* a = syntax::make_node<syntax::AssignmentPattern>(arena, 0, 0);
    a->left = left;
    a->right = right;
    return a;
  }
  Node* sum(Node* l, Node* r) {
    auto* b = syntax::make_node<syntax::BinaryExpression>(arena, 0, 0);
    b->left = l;
    b->operator_ = syntax::Op::Add;
    b->right = r;
    return b;
  }
  Node* num(double v) { return make_number_literal(arena, {}, v); }
  Node* str(const char* v) { return make_string_literal(arena, {}, TreeText(arena, v)); }
};

// Joins the names with commas in list order, so one comparison checks content, order and the
// absence of repeats.
std::string names(const NameList& list) {
  std::string out;
  for (auto n : list.names()) out.append(out.empty() ? "" : ",").append(n);
  return out;
}

// Gives "none" when no value is recorded, so tests should not use that word as a value.
std::string value_of(const StaticBindings& b, const char* name) {
  const StaticValue* v = b.static_values.find(name);
  return v ? static_value_text(*v) : "none";
}

// The calls share one StaticBindings, and their order matters: `label` becomes "Hello!" only
// because the value of `title` was recorded before it.
TEST(SharedBindings, DeclarationsRecordValuesAndConstNames) {
  Stmts s;
  StaticBindings b;
  collect_static_bindings(s.decl(VarKind::Const, s.id("title"), s.str("Hello")), b);
  collect_static_bindings(s.decl(VarKind::Let, s.id("size"), s.sum(s.num(1), s.num(2))), b);
  collect_static_bindings(s.decl(VarKind::Var, s.id("label"), s.sum(s.id("title"), s.str("!"))), b);
  EXPECT_EQ(value_of(b, "title"), "Hello");
  EXPECT_EQ(value_of(b, "size"), "3");
  EXPECT_EQ(value_of(b, "label"), "Hello!");
  // A non-static initializer keeps the earlier value; a static one replaces it.
  collect_static_bindings(s.decl(VarKind::Let, s.id("size"), s.id("unknown")), b);
  EXPECT_EQ(value_of(b, "size"), "3");
  collect_static_bindings(s.decl(VarKind::Let, s.id("size"), s.num(7)), b);
  EXPECT_EQ(value_of(b, "size"), "7");
  // A declaration without an initializer records no value.
  collect_static_bindings(s.decl(VarKind::Let, s.id("empty"), nullptr), b);
  EXPECT_EQ(value_of(b, "empty"), "none");
  // Only the const declaration adds to constant_names; `size` and `label` have static values but
  // can be assigned again.
  EXPECT_EQ(names(b.constant_names), "title");
}

// Names are gathered from nested patterns, defaults and rest elements, in source order. The key
// `b` is not bound, because its value is another pattern.
TEST(SharedBindings, PatternsBindEveryName) {
  Stmts s;
  StaticBindings b;
  // const {a, b: [c, , d = 1], ...e} = obj;
  Node* pattern = s.object({s.prop(s.id("a"), s.id("a")),
                            s.prop(s.id("b"), s.array({s.id("c"), nullptr, s.with_default(s.id("d"), s.num(1))})),
                            s.rest(s.id("e"))});
  collect_static_bindings(s.decl(VarKind::Const, pattern, s.str("x")), b);
  EXPECT_EQ(names(b.constant_names), "a,c,d,e");
  // The initializer is static text, but a pattern takes it apart, so no value is recorded for the
  // names.
  EXPECT_TRUE(b.static_values.empty());
  // let [f, ...g] = ... binds no constant names.
  collect_static_bindings(s.decl(VarKind::Let, s.array({s.id("f"), s.rest(s.id("g"))}), nullptr), b);
  EXPECT_EQ(names(b.constant_names), "a,c,d,e");
  NameList list;
  collect_binding_names(s.array({s.id("x"), s.id("x"), s.rest(s.id("y"))}), list);
  EXPECT_EQ(names(list), "x,y");
  // Past the first sizes of the index: order kept, repeats dropped, lookups still exact.
  NameList many;
  std::vector<std::string> words;
  for (int i = 0; i < 100; ++i) words.push_back("n" + std::to_string(i));
  std::string expected;
  // The second round pushes names that are all present already, so the list must come out the same
  // as after the first.
  for (int round = 0; round < 2; ++round)
    for (const std::string& w : words) many.push_unique(w);
  for (const std::string& w : words) expected += (expected.empty() ? "" : ",") + w;
  EXPECT_EQ(names(many), expected);
  EXPECT_TRUE(many.contains("n99"));
  EXPECT_FALSE(many.contains("n100"));
  // A lookup in a list that has never held a name must simply find nothing.
  EXPECT_FALSE(NameList().contains("x"));
}

// Imports count as constant and are recorded under their local name, so `a as alias` adds alias
// and not a.
TEST(SharedBindings, ImportsFunctionsAndExports) {
  Stmts s;
  StaticBindings b;
  auto* def = syntax::make_node<syntax::ImportDefaultSpecifier>(s.arena, 0, 0);
  def->local = s.id("React");
  auto* named = syntax::make_node<syntax::ImportSpecifier>(s.arena, 0, 0);
  named->imported = s.id("a");
  named->local = s.id("alias");
  auto* import = syntax::make_node<syntax::ImportDeclaration>(s.arena, 0, 0);
  import->specifiers = make_list(s.arena, {def, named});
  collect_static_bindings(import, b);
  auto* fn = syntax::make_node<syntax::FunctionDeclaration>(s.arena, 0, 0);
  fn->id = s.id("App");
  collect_static_bindings(fn, b);
  // Collected twice on purpose: the function name must still be listed once.
  collect_static_bindings(fn, b);
  // The collector doesn't look inside an export, so the const in it adds neither a value nor a
  // constant name, as the checks at the end show.
  auto* exported = syntax::make_node<syntax::ExportNamedDeclaration>(s.arena, 0, 0);
  exported->declaration = s.decl(VarKind::Const, s.id("x"), s.num(1));
  collect_static_bindings(exported, b);
  EXPECT_EQ(names(b.constant_names), "React,alias");
  EXPECT_EQ(names(b.function_names), "App");
  EXPECT_EQ(value_of(b, "x"), "none");
}

}  // namespace
