// The one dynamic-expression test: what an expression reads decides, not its outermost shape.
#include <gtest/gtest.h>

#include <string>

#include "shared/dynamic.h"
#include "syntax/parser.h"

using namespace jsxc;

namespace {

// Whether the expression `e` in `x = (e);`, parsed as TSX, is dynamic ("yes"/"no"), or "parse error".
// The parentheses of the wrapper are skipped: a parenthesized expression passes the question on,
// which the cases with parentheses of their own show.
std::string dynamic(const std::string& expression) {
  syntax::Arena arena;
  std::string source = "x = (" + expression + ");";
  syntax::ParseResult parsed = syntax::parse(arena, source, syntax::SourceType::tsx());
  if (!parsed.ok) return "parse error";
  const syntax::Node* e = parsed.program->body[0]->as<syntax::ExpressionStatement>()->expression->as<syntax::AssignmentExpression>()->right;
  e = e->as<syntax::ParenthesizedExpression>()->expression;
  return shared::is_dynamic_expression(e) ? "yes" : "no";
}

struct Case {
  const char* expression;
  const char* dynamic;
};

void expect(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(dynamic(c.expression), c.dynamic);
  }
}

TEST(DynamicExpressions, ReadsAreDynamic) {
  expect({
      {"a()", "yes"},           {"a.b", "yes"},           {"a[0]", "yes"},     {"a?.b", "yes"},     {"a?.()", "yes"},
      {"new A()", "yes"},       {"new A", "yes"},         {"tag`x`", "yes"},   {"import(\"m\")", "yes"},
      {"<b/>", "yes"},          {"<Comp/>", "yes"},       {"<></>", "no"},
  });
}

TEST(DynamicExpressions, LeavesAreStatic) {
  expect({
      {"a", "no"},   {"1", "no"},         {"\"s\"", "no"},       {"1n", "no"},   {"/r/g", "no"},         {"null", "no"},
      {"true", "no"}, {"this", "no"},     {"import.meta", "no"}, {"`t`", "no"}, {"undefined", "no"},
      {"() => a()", "no"},                {"async () => await a.b", "no"}, {"function () { return a(); }", "no"},
      {"class { m() { return a(); } static x = b(); }", "no"},
  });
}

TEST(DynamicExpressions, OperatorsPassTheQuestionOn) {
  expect({
      // The faults this test mends: each reads state below an operator.
      {"count() + 1", "yes"},
      {"n() === 1 ? \"item\" : \"items\"", "yes"},
      {"props.x === 1 ? \"a\" : \"b\"", "yes"},
      {"`hello ${name()}`", "yes"},
      {"!done()", "yes"},
      {"-n()", "yes"},
      {"typeof v()", "yes"},
      {"n() > 0 ? (<b/>) : (<i/>)", "yes"},
      {"n() > 0 && (<b/>)", "yes"},
      {"w() + \"px\"", "yes"},
      {"`#${n()}`", "yes"},
      // The same shapes over plain names stay static.
      {"count + 1", "no"},
      {"n === 1 ? \"item\" : \"items\"", "no"},
      {"`hello ${name}`", "no"},
      {"!done", "no"},
      {"typeof v", "no"},
      {"c ? (<b/>) : 1", "yes"},  // a branch that is an element
      {"(a ?? b) || c && d", "no"},
      {"a ?? b > c()", "yes"},
      {"(a())", "yes"},
      {"((a))", "no"},
      {"(a, b())", "yes"},
      {"(a, b)", "no"},
      {"await a", "no"},
      {"await a()", "yes"},
      {"x = a()", "yes"},
      {"x = a", "no"},
      {"x++", "no"},
      {"void 0", "no"},
      {"delete a.b", "yes"},
  });
}

TEST(DynamicExpressions, LiteralsPassTheQuestionOnToTheirParts) {
  expect({
      {"[a, b]", "no"},
      {"[a, , b.c]", "yes"},
      {"[...a]", "no"},
      {"[...a()]", "yes"},
      {"({ a, b: 1 })", "no"},
      {"({ a: b.c })", "yes"},
      {"({ [k]: 1 })", "no"},
      {"({ [k()]: 1 })", "yes"},
      {"({ m() { return a(); }, get g() { return b.c; }, set s(v) { d(v); } })", "no"},
      {"({ ...o })", "no"},
      {"({ ...o.p })", "yes"},
      {"class extends B {}", "no"},
      {"class extends mixin(B) {}", "yes"},
      {"<>text</>", "no"},
      {"<>{a}{\"b\"}</>", "no"},
      {"<>{a()}</>", "yes"},
      {"<><b/></>", "yes"},
      {"<>{...list}</>", "no"},
  });
}

TEST(DynamicExpressions, TypeScriptWrappersPassTheQuestionOn) {
  expect({
      {"a as T", "no"},
      {"a.b as T", "yes"},
      {"a() satisfies T", "yes"},
      {"a!", "no"},
      {"a.b!", "yes"},
      {"f<T>", "no"},
      {"(a as unknown as T[])", "no"},
      {"(f() as unknown as T[])", "yes"},
      {"(a as typeof b.c)", "no"},  // a type reads nothing
  });
}

// Private fields and `super` only parse inside a class: `x = (e)` in a method.
TEST(DynamicExpressions, ClassMembers) {
  struct ClassCase {
    const char* expression;
    bool dynamic;
  };
  for (const ClassCase& c : std::vector<ClassCase>{
           {"this.#n", false},         // nothing but this class can write the field
           {"this.#n()", true},        {"this.#n.value", true}, {"this.store.#n", true},
           {"f().#n", true},           {"super.x", true},       {"this.#n + 1", false},
       }) {
    SCOPED_TRACE(c.expression);
    syntax::Arena arena;
    std::string source = std::string("class A extends B { #n; m() { x = ") + c.expression + "; } }";
    syntax::ParseResult parsed = syntax::parse(arena, source, syntax::SourceType::jsx_module());
    ASSERT_TRUE(parsed.ok);
    auto* body = parsed.program->body[0]->as<syntax::ClassDeclaration>()->body->as<syntax::ClassBody>();
    auto* method = body->body[1]->as<syntax::MethodDefinition>()->value->as<syntax::FunctionExpression>();
    auto* statement = method->body->as<syntax::BlockStatement>()->body[0]->as<syntax::ExpressionStatement>();
    EXPECT_EQ(shared::is_dynamic_expression(statement->expression->as<syntax::AssignmentExpression>()->right), c.dynamic);
  }
}

// Long operator chains are walked without recursion, whichever side they grow on.
TEST(DynamicExpressions, DeepChains) {
  const int n = 200000;
  std::string left_deep, right_deep, ladder;
  for (int i = 0; i < n; ++i) left_deep += "a + ";
  for (int i = 0; i < 2000; ++i) ladder += "a ? b : ";  // right-deep: as deep as the parser allows
  EXPECT_EQ(dynamic(left_deep + "b"), "no");
  EXPECT_EQ(dynamic("b() + " + left_deep + "b"), "yes");
  EXPECT_EQ(dynamic(left_deep + "b.c"), "yes");
  EXPECT_EQ(dynamic(ladder + "c"), "no");
  EXPECT_EQ(dynamic(ladder + "c()"), "yes");
  // Nested as deep as the parser allows.
  std::string array;
  for (int i = 0; i < 1000; ++i) array += "[a, ";
  std::string close(1000, ']');
  EXPECT_EQ(dynamic(array + "b" + close), "no");
  EXPECT_EQ(dynamic(array + "b()" + close), "yes");
}

}  // namespace
