// The printer on trees built the way a transform builds them (no source, no parentheses nodes):
// every parenthesis comes from precedence, every string and number is written by the printer.
#include <cmath>
#include <functional>
#include <limits>

#include "printer_test_support.h"

using namespace jsxc::syntax;
using jsxc::syntax::test::print_tree;
using jsxc::syntax::test::TreeBuilder;

namespace {

using Build = std::function<Node*(TreeBuilder&)>;

// One table row: the exact text to expect, final newline included, and a callback that builds the
// tree. The callback receives the builder instead of the row holding a finished tree, so nodes are
// created only when the row runs, in an arena of its own.
struct Case {
  const char* expected;
  Build build;  // returns an expression (printed as a statement) or a statement
};

// The builder is local, so rows share no nodes. An expression is wrapped in a statement first,
// because a program body holds statements; that is also why expected texts of expressions end in a
// semicolon. The returned string outlives the arena.
std::string print_built(const Build& build) {
  TreeBuilder b;
  Node* n = build(b);
  if (is_expression(n)) n = b.stmt(n);
  return print_tree(b.program({n}));
}

// The trace names the failing row by its expected text. Mismatches are not fatal, so the remaining
// rows still run.
void expect_cases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(print_built(c.build), c.expected);
  }
}

}  // namespace

TEST(PrinterTree, BinaryOperatorsFollowPrecedenceAndAssociativity) {
  expect_cases({
      {"a + b * c;\n", [](TreeBuilder& b) { return b.bin(Op::Add, b.id("a"), b.bin(Op::Mul, b.id("b"), b.id("c"))); }},
      {"(a + b) * c;\n", [](TreeBuilder& b) { return b.bin(Op::Mul, b.bin(Op::Add, b.id("a"), b.id("b")), b.id("c")); }},
      {"a - b - c;\n", [](TreeBuilder& b) { return b.bin(Op::Sub, b.bin(Op::Sub, b.id("a"), b.id("b")), b.id("c")); }},
      {"a - (b - c);\n", [](TreeBuilder& b) { return b.bin(Op::Sub, b.id("a"), b.bin(Op::Sub, b.id("b"), b.id("c"))); }},
      {"a ** b ** c;\n", [](TreeBuilder& b) { return b.bin(Op::Exp, b.id("a"), b.bin(Op::Exp, b.id("b"), b.id("c"))); }},
      {"(a ** b) ** c;\n", [](TreeBuilder& b) { return b.bin(Op::Exp, b.bin(Op::Exp, b.id("a"), b.id("b")), b.id("c")); }},
      {"(-a) ** b;\n", [](TreeBuilder& b) { return b.bin(Op::Exp, b.unary(Op::Neg, b.id("a")), b.id("b")); }},
      {"a ** -b;\n", [](TreeBuilder& b) { return b.bin(Op::Exp, b.id("a"), b.unary(Op::Neg, b.id("b"))); }},
      {"(-1) ** 2;\n", [](TreeBuilder& b) { return b.bin(Op::Exp, b.num(-1), b.num(2)); }},
      {"a ?? (b || c);\n",
       [](TreeBuilder& b) { return b.bin(Op::Coalesce, b.id("a"), b.bin(Op::LogicalOr, b.id("b"), b.id("c"))); }},
      {"(a && b) ?? c;\n",
       [](TreeBuilder& b) { return b.bin(Op::Coalesce, b.bin(Op::LogicalAnd, b.id("a"), b.id("b")), b.id("c")); }},
      {"(a ?? b) || c;\n",
       [](TreeBuilder& b) { return b.bin(Op::LogicalOr, b.bin(Op::Coalesce, b.id("a"), b.id("b")), b.id("c")); }},
      {"a || b && c;\n",
       [](TreeBuilder& b) { return b.bin(Op::LogicalOr, b.id("a"), b.bin(Op::LogicalAnd, b.id("b"), b.id("c"))); }},
      {"(a ? b : c) + d;\n", [](TreeBuilder& b) { return b.bin(Op::Add, b.cond(b.id("a"), b.id("b"), b.id("c")), b.id("d")); }},
      {"(() => a) || b;\n", [](TreeBuilder& b) { return b.bin(Op::LogicalOr, b.arrow({}, b.id("a")), b.id("b")); }},
      {"(a = b) + c;\n", [](TreeBuilder& b) { return b.bin(Op::Add, b.assign(b.id("a"), b.id("b")), b.id("c")); }},
      {"(a, b) ? c : d;\n", [](TreeBuilder& b) { return b.cond(b.seq({b.id("a"), b.id("b")}), b.id("c"), b.id("d")); }},
      {"a ? b : c ? d : e;\n",
       [](TreeBuilder& b) { return b.cond(b.id("a"), b.id("b"), b.cond(b.id("c"), b.id("d"), b.id("e"))); }},
      {"(a ? b : c) ? d : e;\n",
       [](TreeBuilder& b) { return b.cond(b.cond(b.id("a"), b.id("b"), b.id("c")), b.id("d"), b.id("e")); }},
      {"a = b = c;\n", [](TreeBuilder& b) { return b.assign(b.id("a"), b.assign(b.id("b"), b.id("c"))); }},
  });
}

// Two equal signs in a row would be read as -- or ++, so a space must part them, including when
// the second minus comes from a negative literal, as in - -1. Different signs, as in -+x, form no
// longer token and stay together. A word operator such as typeof needs its space before an operand
// anyway.
TEST(PrinterTree, UnaryOperatorsNeverFuseWithTheirOperands) {
  expect_cases({
      {"- -x;\n", [](TreeBuilder& b) { return b.unary(Op::Neg, b.unary(Op::Neg, b.id("x"))); }},
      {"+ +x;\n", [](TreeBuilder& b) { return b.unary(Op::Pos, b.unary(Op::Pos, b.id("x"))); }},
      {"-+x;\n", [](TreeBuilder& b) { return b.unary(Op::Neg, b.unary(Op::Pos, b.id("x"))); }},
      {"- -1;\n", [](TreeBuilder& b) { return b.unary(Op::Neg, b.num(-1)); }},
      {"a - -b;\n", [](TreeBuilder& b) { return b.bin(Op::Sub, b.id("a"), b.unary(Op::Neg, b.id("b"))); }},
      {"typeof -x;\n", [](TreeBuilder& b) { return b.unary(Op::TypeOf, b.unary(Op::Neg, b.id("x"))); }},
      {"!(a + b);\n", [](TreeBuilder& b) { return b.unary(Op::Not, b.bin(Op::Add, b.id("a"), b.id("b"))); }},
      {"void 0;\n", [](TreeBuilder& b) { return b.unary(Op::Void, b.num(0)); }},
  });
}

TEST(PrinterTree, CallsMembersAndNew) {
  expect_cases({
      {"new (f())();\n", [](TreeBuilder& b) { return b.new_(b.call(b.id("f"))); }},
      {"new (a.b())();\n", [](TreeBuilder& b) { return b.new_(b.call(b.member(b.id("a"), "b"))); }},
      {"new (a().b)();\n", [](TreeBuilder& b) { return b.new_(b.member(b.call(b.id("a")), "b")); }},
      {"new a.b(c);\n", [](TreeBuilder& b) { return b.new_(b.member(b.id("a"), "b"), {b.id("c")}); }},
      {"new (a?.b)();\n", [](TreeBuilder& b) { return b.new_(b.chain(b.member(b.id("a"), "b", true))); }},
      {"new A().b;\n", [](TreeBuilder& b) { return b.member(b.new_(b.id("A")), "b"); }},
      {"(a?.b).c;\n", [](TreeBuilder& b) { return b.member(b.chain(b.member(b.id("a"), "b", true)), "c"); }},
      {"(a?.b)();\n", [](TreeBuilder& b) { return b.call(b.chain(b.member(b.id("a"), "b", true))); }},
      {"a?.b.c;\n", [](TreeBuilder& b) { return b.chain(b.member(b.member(b.id("a"), "b", true), "c")); }},
      {"f((a, b), c);\n", [](TreeBuilder& b) { return b.call(b.id("f"), {b.seq({b.id("a"), b.id("b")}), b.id("c")}); }},
      {"(a + b).c;\n", [](TreeBuilder& b) { return b.member(b.bin(Op::Add, b.id("a"), b.id("b")), "c"); }},
      {"(() => {})();\n", [](TreeBuilder& b) { return b.call(b.arrow({}, b.block({}))); }},
      {"1..toString();\n", [](TreeBuilder& b) { return b.call(b.member(b.num(1), "toString")); }},
      {"1.5.toFixed();\n", [](TreeBuilder& b) { return b.call(b.member(b.num(1.5), "toFixed")); }},
      {"(-1).x;\n", [](TreeBuilder& b) { return b.member(b.num(-1), "x"); }},
      {"a[b, c];\n", [](TreeBuilder& b) { return b.index(b.id("a"), b.seq({b.id("b"), b.id("c")})); }},
  });
}

// A statement beginning with function, class or { is parsed as a declaration or block, so
// parentheses go around that leftmost piece, even when it sits deep on the left as in ({}).x = 1.
// The same object on the right of an assignment needs none. The word let is a problem only before
// a bracket, where it would start a declaration. An arrow body has the same trouble with {, and a
// lone string statement would become a directive.
TEST(PrinterTree, StatementStartsThatWouldReadAsSomethingElse) {
  expect_cases({
      {"(function() {})();\n", [](TreeBuilder& b) { return b.call(b.function()); }},
      {"(function() {});\n", [](TreeBuilder& b) { return b.function(); }},
      {"({});\n", [](TreeBuilder& b) { return b.object(); }},
      {"({}).x;\n", [](TreeBuilder& b) { return b.member(b.object(), "x"); }},
      {"({}).x = 1;\n", [](TreeBuilder& b) { return b.assign(b.member(b.object(), "x"), b.num(1)); }},
      {"(class {});\n", [](TreeBuilder& b) { return b.class_(); }},
      {"(class {}) + 1;\n", [](TreeBuilder& b) { return b.bin(Op::Add, b.class_(), b.num(1)); }},
      {"(let)[x] = 1;\n", [](TreeBuilder& b) { return b.assign(b.index(b.id("let"), b.id("x")), b.num(1)); }},
      {"let.x = 1;\n", [](TreeBuilder& b) { return b.assign(b.member(b.id("let"), "x"), b.num(1)); }},
      {"a = function() {};\n", [](TreeBuilder& b) { return b.assign(b.id("a"), b.function()); }},
      {"/* @__PURE__ */ (function() {})();\n",
       [](TreeBuilder& b) {
         // Combines both concerns: the annotation must come before the parenthesis that guards the
         // function, not inside it, so that it still applies to the call.
         auto* c = b.call(b.function());
         c->pure = true;
         return c;
       }},
      {"() => ({});\n", [](TreeBuilder& b) { return b.arrow({}, b.object()); }},
      {"() => ({}).x;\n", [](TreeBuilder& b) { return b.arrow({}, b.member(b.object(), "x")); }},
      {"() => (a, b);\n", [](TreeBuilder& b) { return b.arrow({}, b.seq({b.id("a"), b.id("b")})); }},
      {"(a) => () => a;\n", [](TreeBuilder& b) { return b.arrow({b.id("a")}, b.arrow({}, b.id("a"))); }},
      {"(\"use strict\");\n", [](TreeBuilder& b) { return b.str("use strict"); }},
  });
}

// In the first part of a for head, a bare in could be taken for the start of a for-in loop. The
// operator is therefore wrapped wherever no enclosing brackets already shield it, however deep it
// sits in the initializer.
TEST(PrinterTree, InIsParenthesizedInsideAForHead) {
  expect_cases({
      {"for (var x = (a in b); ;) {}\n",
       [](TreeBuilder& b) {
         // The test and update are left unset, which prints as two bare semicolons with a space
         // between them.
         auto* f = b.node<ForStatement>();
         f->init = b.var(VarKind::Var, b.id("x"), b.bin(Op::In, b.id("a"), b.id("b")));
         f->body = b.block({});
         return f;
       }},
      {"for ((a in b) ? c : d; ;) {}\n",
       [](TreeBuilder& b) {
         // The initializer is an expression here, not a declaration, and the in sits inside the
         // test of a conditional, so the restriction has to be carried down into nested operands.
         auto* f = b.node<ForStatement>();
         f->init = b.cond(b.bin(Op::In, b.id("a"), b.id("b")), b.id("c"), b.id("d"));
         f->body = b.block({});
         return f;
       }},
      {"for (var x = f(a in b); x; x++);\n",
       [](TreeBuilder& b) {
         // The argument list's own parentheses already shield the in, so no second pair is
         // expected and the restriction must be lifted inside them.
         auto* f = b.node<ForStatement>();
         f->init = b.var(VarKind::Var, b.id("x"), b.call(b.id("f"), {b.bin(Op::In, b.id("a"), b.id("b"))}));
         f->test = b.id("x");
         // Made by hand because unary() sets prefix, and this node leaves it untouched to get x++
         // rather than ++x.
         auto* u = b.node<UpdateExpression>();
         u->operator_ = Op::Inc;
         u->argument = b.id("x");
         f->update = u;
         // An empty statement prints as a semicolon directly after the head, unlike the empty
         // block of the rows above.
         f->body = b.node<EmptyStatement>();
         return f;
       }},
  });
}

// An else belongs to the nearest if that lacks one. Without braces in the first row, else y would
// attach to if (b) and y would run when a is true and b false, instead of when a is false. The
// printer must add those braces itself, since the tree has no block there.
TEST(PrinterTree, DanglingElseKeepsItsBraces) {
  expect_cases({
      {"if (a) {\n\tif (b)\n\t\tx;\n} else\n\ty;\n",
       [](TreeBuilder& b) { return b.if_(b.id("a"), b.if_(b.id("b"), b.stmt(b.id("x"))), b.stmt(b.id("y"))); }},
      {"if (a)\n\tx;\nelse if (b)\n\ty;\nelse {}\n",
       [](TreeBuilder& b) {
         // Here the nested if is the alternate, so nothing can follow it that it might capture,
         // and it prints as a flat else if without braces.
         return b.if_(b.id("a"), b.stmt(b.id("x")), b.if_(b.id("b"), b.stmt(b.id("y")), b.block({})));
       }},
      {"if (a) {\n\tb;\n} else {}\n", [](TreeBuilder& b) { return b.if_(b.id("a"), b.block({b.stmt(b.id("b"))}), b.block({})); }},
  });
}

// These trees contain no comments, so the annotation text can come only from the node's pure flag.
TEST(PrinterTree, PureAnnotationsComeFromTheFlag) {
  expect_cases({
      {"/* @__PURE__ */ f(a);\n",
       [](TreeBuilder& b) {
         auto* c = b.call(b.id("f"), {b.id("a")});
         c->pure = true;
         return c;
       }},
      {"x = /* @__PURE__ */ new A();\n",
       [](TreeBuilder& b) {
         // The flagged node is not at the start of the statement: the annotation goes directly
         // before new, after the equals sign, and not in front of the whole assignment.
         auto* n = b.new_(b.id("A"));
         n->pure = true;
         return b.assign(b.id("x"), n);
       }},
      {"/* @__PURE__ */ a.b().c();\n",
       [](TreeBuilder& b) {
         // Only the outer call carries the flag. Its text begins at a, since callee and object
         // come first, so the annotation lands in front of the whole chain; the inner call a.b()
         // gets none.
         auto* c = b.call(b.member(b.call(b.member(b.id("a"), "b")), "c"));
         c->pure = true;
         return c;
       }},
  });
}

// An object of simple values stays on one line, while one holding a getter or an arrow function is
// broken with one property per line. In arrays a null element is a hole. JavaScript ignores one
// trailing comma, so a hole at the end needs a comma of its own: [a, ,] has length 2, whereas [a,]
// has length 1. A sequence used as a property value is wrapped, as its comma would otherwise end
// the property.
TEST(PrinterTree, ObjectsAndArrays) {
  expect_cases({
      {"x = {};\n", [](TreeBuilder& b) { return b.assign(b.id("x"), b.object()); }},
      {"x = { a: 1, b: \"c\" };\n",
       [](TreeBuilder& b) { return b.assign(b.id("x"), b.object({b.prop("a", b.num(1)), b.prop("b", b.str("c"))})); }},
      {"x = {\n\ta: 1,\n\tget b() {\n\t\treturn 1;\n\t}\n};\n",
       [](TreeBuilder& b) {
         // A getter's value is an ordinary function expression; the property kind is what makes it
         // print as get b() instead of a key, colon and function.
         return b.assign(b.id("x"), b.object({b.prop("a", b.num(1)),
                                              b.prop("b", b.function({b.ret(b.num(1))}), PropKind::Get)}));
       }},
      {"x = {\n\ta: () => 1\n};\n",
       [](TreeBuilder& b) { return b.assign(b.id("x"), b.object({b.prop("a", b.arrow({}, b.num(1)))})); }},
      {"x = { a: (b, c) };\n",
       [](TreeBuilder& b) { return b.assign(b.id("x"), b.object({b.prop("a", b.seq({b.id("b"), b.id("c")}))})); }},
      {"x = [a, , b];\n", [](TreeBuilder& b) { return b.assign(b.id("x"), b.array({b.id("a"), nullptr, b.id("b")})); }},
      {"x = [a, ,];\n", [](TreeBuilder& b) { return b.assign(b.id("x"), b.array({b.id("a"), nullptr})); }},
      {"x = [,];\n", [](TreeBuilder& b) { return b.assign(b.id("x"), b.array({nullptr})); }},
  });
}

TEST(PrinterTree, GeneratedStringsUseDoubleQuotesAndEscapes) {
  struct {
    // A view rather than a C string, because one row begins with a zero byte and has to pass its
    // length of 4 explicitly.
    std::string_view value;
    const char* expected;
  } cases[] = {
      {"plain", "\"plain\";\n"},
      {"it's", "\"it's\";\n"},
      {"a\"b\\c", "\"a\\\"b\\\\c\";\n"},
      {"\n\r\t", "\"\\n\\r\\t\";\n"},
      {std::string_view("\0\x01\x1f\x7f", 4), "\"\\u0000\\u0001\\u001f\x7f\";\n"},
      {"\xE2\x80\xA8\xE2\x80\xA9", "\"\\u2028\\u2029\";\n"},
      {"\xED\xA0\x80x\xED\xBF\xBF", "\"\\ud800x\\udfff\";\n"},  // lone surrogates in WTF-8
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\";\n"},
      {"\xFF", "\"\\ufffd\";\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    TreeBuilder b;
    auto* s = b.str(c.value);
    // Not the first statement of the program, so not in the directive prologue.
    EXPECT_EQ(print_tree(b.program({b.stmt(b.id("x")), b.stmt(s)})), std::string("x;\n") + c.expected);
  }
}

// The expected forms are those of JavaScript's own number-to-string conversion, except that
// negative zero keeps its sign. Plain digits run through 1e20 and the exponent form starts at
// 1e21; on the small side 0.000001 is plain and 1e-7 is not. Digits are the fewest that identify
// the double: 0.1 + 0.2 needs all of 0.30000000000000004, since 0.3 is a different value. The rows
// also cover the smallest and largest finite positive doubles.
TEST(PrinterTree, GeneratedNumbersReadBackToTheSameValue) {
  struct {
    double value;
    const char* expected;
  } cases[] = {
      {0, "0"},
      {-0.0, "-0"},
      {1, "1"},
      {-1.5, "-1.5"},
      {100, "100"},
      {0.1, "0.1"},
      {0.000001, "0.000001"},
      {1e-7, "1e-7"},
      {1.5e-10, "1.5e-10"},
      {123456789, "123456789"},
      {9007199254740992, "9007199254740992"},
      {1e20, "100000000000000000000"},
      {1e21, "1e+21"},
      {1.25e22, "1.25e+22"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {0.1 + 0.2, "0.30000000000000004"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    TreeBuilder b;
    // Putting the number on the right of an assignment keeps the expected text free of any effect
    // from starting a statement.
    EXPECT_EQ(print_tree(b.program({b.stmt(b.assign(b.id("x"), b.num(c.value)))})),
              std::string("x = ") + c.expected + ";\n");
  }
}

TEST(PrinterTree, EmptyProgramPrintsNothing) {
  TreeBuilder b;
  EXPECT_EQ(print_tree(b.program({})), "");
}

// Nesting beyond the printer's bound must be reported through the result, not by overflowing the
// stack.
TEST(PrinterTree, TooDeeplyNestedTreesFail) {
  TreeBuilder b;
  Node* e = b.id("x");
  // Each pass wraps the previous tree once more, giving 30000 nested operators. The count has to
  // stay above the printer's bound for the test to mean anything.
  for (int i = 0; i < 30000; ++i) e = b.unary(Op::Not, e);
  ArenaVec<Comment> none;
  // Calls the printer directly because print_tree() would record a test failure as soon as ok is
  // false, which is the outcome wanted here.
  PrintResult r = print_program(*b.program({b.stmt(e)}), none, "");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "too deeply nested");
}

// Counterpart of the previous test: depth along the left side must not count as nesting, because
// long sums and call chains are that deep without any brackets. A printer that recursed into the
// left operand would hit the bound or exhaust the stack.
TEST(PrinterTree, LongLeftDeepChainsPrintWithoutDeepRecursion) {
  constexpr int kLinks = 100000;  // far beyond the nesting bound
  TreeBuilder b;
  Node* sum = b.id("a");
  Node* chain = b.id("a");
  for (int i = 0; i < kLinks; ++i) {
    // The old sum becomes the left operand, so the tree grows only to the left and needs no
    // parentheses.
    sum = b.bin(Op::Add, sum, b.id("a"));
    // Each link adds two nodes, a member access and a call around it, so this tree ends up 200000
    // nodes deep on its left side, twice as deep as the sum.
    chain = b.call(b.member(chain, "b"));
  }
  std::string expected_sum = "a";
  std::string expected_chain = "a";
  // The expected texts are built by the same count: three links would give a + a + a + a and
  // a.b().b().b().
  for (int i = 0; i < kLinks; ++i) {
    expected_sum += " + a";
    expected_chain += ".b()";
  }
  EXPECT_EQ(print_tree(b.program({b.stmt(sum), b.stmt(chain)})), expected_sum + ";\n" + expected_chain + ";\n");
}

// Covers node types that have no builder helper, where the printer must produce text that source
// code would normally supply.
TEST(PrinterTree, GeneratedModulesTemplatesAndJsx) {
  expect_cases({
      {"import { template as _$template, insert } from \"r-dom\";\n",
       [](TreeBuilder& b) {
         // The imported and local names differ, so both are printed with as between them. The
         // second specifier uses two separate identifier nodes of equal text, which must collapse
         // to a single name.
         auto* a = b.node<ImportSpecifier>();
         a->imported = b.id("template");
         a->local = b.id("_$template");
         auto* c = b.node<ImportSpecifier>();
         c->imported = b.id("insert");
         c->local = b.id("insert");
         auto* n = b.node<ImportDeclaration>();
         n->specifiers = b.list({a, c});
         n->source = b.str("r-dom");
         return n;
       }},
      {"export const a = 1;\n",
       [](TreeBuilder& b) {
         auto* n = b.node<ExportNamedDeclaration>();
         n->declaration = b.var(VarKind::Const, b.id("a"), b.num(1));
         return n;
       }},
      {"x = `a\\`b\\${c}\\\\`;\n",
       [](TreeBuilder& b) {
         // Only the cooked value is set, as there is no raw source text to copy. The printer has
         // to escape the backtick, the dollar sign before the brace and the backslash itself, or
         // the text would end the template or open a substitution.
         auto* q = b.node<TemplateElement>();
         q->value.cooked = "a`b${c}\\";
         q->tail = true;
         auto* t = b.node<TemplateLiteral>();
         t->quasis = b.list({q});
         return b.assign(b.id("x"), t);
       }},
      {"x = `\\ud800`;\n",
       [](TreeBuilder& b) {
         auto* q = b.node<TemplateElement>();
         q->value.cooked = "\xED\xA0\x80";
         q->tail = true;
         auto* t = b.node<TemplateLiteral>();
         t->quasis = b.list({q});
         return b.assign(b.id("x"), t);
       }},
      {"x = <>&#xDC00;</>;\n",
       [](TreeBuilder& b) {
         // JSX text knows no backslash escapes, so the same kind of lone half must come out as a
         // numeric character reference instead.
         auto* text = b.node<JSXText>();
         text->value = "\xED\xB0\x80";
         auto* f = b.node<JSXFragment>();
         f->children = b.list({text});
         return b.assign(b.id("x"), f);
       }},
      {"x = <p title=\"say &quot;hi&quot; &amp; go\">a &lt; b &#123;c&#125; &amp; d</p>;\n",
       [](TreeBuilder& b) {
         auto* name = b.node<JSXIdentifier>();
         name->name = "p";
         auto* attr_name = b.node<JSXIdentifier>();
         attr_name->name = "title";
         auto* attr = b.node<JSXAttribute>();
         attr->name = attr_name;
         // An attribute is quoted but, unlike a JavaScript string, cannot escape a quote with a
         // backslash. The quotes in the value therefore become &quot; and the ampersand &amp;, or
         // it would be read as the start of a reference.
         attr->value = b.str("say \"hi\" & go");
         auto* open = b.node<JSXOpeningElement>();
         open->name = name;
         open->attributes = b.list({attr});
         auto* close = b.node<JSXClosingElement>();
         // Opening and closing tags share one name node; printing must therefore leave nodes
         // unchanged.
         close->name = name;
         auto* text = b.node<JSXText>();
         // In element text < would open a tag and braces would delimit an expression, so all three
         // are written as references, along with the ampersand.
         text->value = "a < b {c} & d";
         auto* el = b.node<JSXElement>();
         el->openingElement = open;
         el->children = b.list({text});
         el->closingElement = close;
         return b.assign(b.id("x"), el);
       }},
  });
}

namespace {

// TypeScript pieces for the tables below.
struct Ts {
  // Borrowed, not owned: the pieces land in the same arena as the rest of the row's tree. That
  // makes a Ts cheap to create inside each row that needs one.
  TreeBuilder& b;
  // For keyword types, which need no fields beyond what node() sets.
  template <class T>
  T* kw() { return b.node<T>(); }
  TSTypeReference* ref(std::string_view name) {
    auto* r = b.node<TSTypeReference>();
    r->typeName = b.id(name);
    return r;
  }
  // Needed wherever the tree expects an annotation node rather than a bare type, as on
  // identifiers, signatures and return types. Aliases, unions and array elements take the type
  // directly.
  TSTypeAnnotation* ann(Node* type) {
    auto* a = b.node<TSTypeAnnotation>();
    a->typeAnnotation = type;
    return a;
  }
  Node* alias(std::string_view name, Node* type) {
    auto* n = b.node<TSTypeAliasDeclaration>();
    n->id = b.id(name);
    n->typeAnnotation = type;
    return n;
  }
  TSUnionType* union_(std::initializer_list<Node*> types) {
    auto* u = b.node<TSUnionType>();
    u->types = b.list(types);
    return u;
  }
  TSIntersectionType* both(std::initializer_list<Node*> types) {
    auto* u = b.node<TSIntersectionType>();
    u->types = b.list(types);
    return u;
  }
  TSArrayType* array(Node* element) {
    auto* a = b.node<TSArrayType>();
    a->elementType = element;
    return a;
  }
  // The return type is wrapped in an annotation although it prints after an arrow and not after a
  // colon.
  TSFunctionType* fn(Node* ret) {
    auto* f = b.node<TSFunctionType>();
    f->returnType = ann(ret);
    return f;
  }
  // The arguments follow the printed order: check extends extends ? t : f.
  TSConditionalType* cond(Node* check, Node* extends, Node* t, Node* f) {
    auto* c = b.node<TSConditionalType>();
    c->checkType = check;
    c->extendsType = extends;
    c->trueType = t;
    c->falseType = f;
    return c;
  }
  // Both the annotation and the optional mark live on the identifier itself, so the result can
  // serve directly as a parameter or as a declaration target.
  Identifier* typed(std::string_view name, Node* type, bool optional = false) {
    auto* i = b.id(name);
    i->typeAnnotation = ann(type);
    i->optional = optional;
    return i;
  }
};

}  // namespace

// Types need parentheses for the same reason as expressions. From tightest to loosest the rows
// rely on the array suffix, keyof, intersection, union, and finally function and conditional
// types.
TEST(PrinterTree, TypeScriptTypesFollowTheirPrecedence) {
  expect_cases({
      {"type A = (string | number)[];\n",
       [](TreeBuilder& b) {
         Ts t{b};
         return t.alias("A", t.array(t.union_({t.kw<TSStringKeyword>(), t.kw<TSNumberKeyword>()})));
       }},
      {"type A = (() => void) | null;\n",
       [](TreeBuilder& b) {
         // Without parentheses the return type would swallow the rest, giving a function that
         // returns void | null.
         Ts t{b};
         return t.alias("A", t.union_({t.fn(t.kw<TSVoidKeyword>()), t.kw<TSNullKeyword>()}));
       }},
      {"type A = () => string | number;\n",
       [](TreeBuilder& b) {
         // The opposite nesting: the union is the return type, which extends as far as it can, so
         // nothing needs wrapping.
         Ts t{b};
         return t.alias("A", t.fn(t.union_({t.kw<TSStringKeyword>(), t.kw<TSNumberKeyword>()})));
       }},
      {"type A = (B | C) & D;\n",
       [](TreeBuilder& b) {
         Ts t{b};
         return t.alias("A", t.both({t.union_({t.ref("B"), t.ref("C")}), t.ref("D")}));
       }},
      {"type A = keyof (B & C);\n",
       [](TreeBuilder& b) {
         Ts t{b};
         auto* op = b.node<TSTypeOperator>();
         op->operator_ = TypeOp::KeyOf;
         op->typeAnnotation = t.both({t.ref("B"), t.ref("C")});
         return t.alias("A", op);
       }},
      {"type A = (keyof B)[];\n",
       [](TreeBuilder& b) {
         // The suffix binds tighter than keyof, so a bare keyof B[] would mean the keys of the
         // array type.
         Ts t{b};
         auto* op = b.node<TSTypeOperator>();
         op->operator_ = TypeOp::KeyOf;
         op->typeAnnotation = t.ref("B");
         return t.alias("A", t.array(op));
       }},
      {"type A = B extends (C extends D ? E : F) ? G : H;\n",
       [](TreeBuilder& b) {
         // Only the extends position of the outer conditional holds another conditional;
         // parentheses keep the inner ? and : from being matched with the outer ones.
         Ts t{b};
         return t.alias("A", t.cond(t.ref("B"), t.cond(t.ref("C"), t.ref("D"), t.ref("E"), t.ref("F")), t.ref("G"),
                                    t.ref("H")));
       }},
      {"type A = { readonly [K in T]?: U };\n",
       [](TreeBuilder& b) {
         Ts t{b};
         auto* m = b.node<TSMappedType>();
         m->key = b.id("K");
         m->constraint = t.ref("T");
         m->typeAnnotation = t.ref("U");
         // The modifiers are not plain booleans but a MappedMod; True prints them without a plus
         // or minus sign.
         m->readonly = MappedMod::True;
         m->optional = MappedMod::True;
         return t.alias("A", m);
       }},
      {"type A = [a: string, b?: number];\n",
       [](TreeBuilder& b) {
         // In a labelled tuple member the question mark follows the label, not the type.
         Ts t{b};
         auto* a = b.node<TSNamedTupleMember>();
         a->label = b.id("a");
         a->elementType = t.kw<TSStringKeyword>();
         auto* c = b.node<TSNamedTupleMember>();
         c->label = b.id("b");
         c->elementType = t.kw<TSNumberKeyword>();
         c->optional = true;
         auto* tuple = b.node<TSTupleType>();
         tuple->elementTypes = b.list({a, c});
         return t.alias("A", tuple);
       }},
      {"type A = { a: string; b?: number };\n",
       [](TreeBuilder& b) {
         // On one line the members are separated by semicolons with none after the last, unlike an
         // interface body, where each member ends in one.
         Ts t{b};
         auto* a = b.node<TSPropertySignature>();
         a->key = b.id("a");
         a->typeAnnotation = t.ann(t.kw<TSStringKeyword>());
         auto* c = b.node<TSPropertySignature>();
         c->key = b.id("b");
         c->optional = true;
         c->typeAnnotation = t.ann(t.kw<TSNumberKeyword>());
         auto* lit = b.node<TSTypeLiteral>();
         lit->members = b.list({a, c});
         return t.alias("A", lit);
       }},
  });
}

// Type syntax mixed into statements, classes and expressions, including places where the
// surrounding expression forces parentheses around a type operation.
TEST(PrinterTree, TypeScriptDeclarationsAndExpressions) {
  expect_cases({
      {"let a: number = 1;\n",
       [](TreeBuilder& b) {
         Ts t{b};
         return b.var(VarKind::Let, t.typed("a", t.kw<TSNumberKeyword>()), b.num(1));
       }},
      {"let x!: number;\n",
       [](TreeBuilder& b) {
         Ts t{b};
         auto* decl = b.var(VarKind::Let, t.typed("x", t.kw<TSNumberKeyword>()), nullptr);
         // The ! belongs to the declarator, not to the identifier or the declaration. The cast
         // holds because var() puts exactly one VariableDeclarator into the list.
         static_cast<VariableDeclarator*>(decl->declarations[0])->definite = true;
         return decl;
       }},
      {"{\n\t(f<T>).x;\n\t(f<T>)();\n}\n",
       [](TreeBuilder& b) {
         Ts t{b};
         // A lambda, so that each use below gets nodes of its own instead of both statements
         // sharing one subtree.
         auto instantiation = [&] {
           auto* args = b.node<TSTypeParameterInstantiation>();
           args->params = b.list({t.ref("T")});
           auto* i = b.node<TSInstantiationExpression>();
           i->expression = b.id("f");
           i->typeArguments = args;
           return i;
         };
         // Without parentheses the second statement would read as a call with type arguments,
         // f<T>(), which is a different tree, and the first is not valid TypeScript.
         auto* block = b.block({b.stmt(b.member(instantiation(), "x")), b.stmt(b.call(instantiation()))});
         return block;
       }},
      {"interface A extends B {\n\ta: string;\n\tm?(x: T): void;\n}\n",
       [](TreeBuilder& b) {
         Ts t{b};
         auto* a = b.node<TSPropertySignature>();
         a->key = b.id("a");
         a->typeAnnotation = t.ann(t.kw<TSStringKeyword>());
         auto* m = b.node<TSMethodSignature>();
         m->key = b.id("m");
         m->optional = true;
         m->method_kind = MethodKind::Method;
         // The parameter reuses an annotated identifier, while the optional mark for m? sits on
         // the signature and prints before the parameter list.
         m->params = b.list({t.typed("x", t.ref("T"))});
         m->returnType = t.ann(t.kw<TSVoidKeyword>());
         auto* body = b.node<TSInterfaceBody>();
         body->body = b.list({a, m});
         auto* heritage = b.node<TSInterfaceHeritage>();
         heritage->expression = b.id("B");
         auto* n = b.node<TSInterfaceDeclaration>();
         n->id = b.id("A");
         n->extends = b.list({heritage});
         n->body = body;
         return n;
       }},
      {"enum E {\n\tA = 1,\n\tB\n}\n",
       [](TreeBuilder& b) {
         auto* a = b.node<TSEnumMember>();
         a->id = b.id("A");
         a->initializer = b.num(1);
         // No initializer is set on the second member, so only its name is printed.
         auto* c = b.node<TSEnumMember>();
         c->id = b.id("B");
         auto* body = b.node<TSEnumBody>();
         body->members = b.list({a, c});
         auto* n = b.node<TSEnumDeclaration>();
         n->id = b.id("E");
         n->body = body;
         return n;
       }},
      {"(a as B).c;\n",
       [](TreeBuilder& b) {
         // Member access binds tighter than as; a bare a as B.c would take B.c for the type.
         Ts t{b};
         auto* as = b.node<TSAsExpression>();
         as->expression = b.id("a");
         as->typeAnnotation = t.ref("B");
         return b.member(as, "c");
       }},
      {"a + b as C;\n",
       [](TreeBuilder& b) {
         // Addition binds tighter than as, so the operand needs no parentheses even though it is a
         // binary expression.
         Ts t{b};
         auto* as = b.node<TSAsExpression>();
         as->expression = b.bin(Op::Add, b.id("a"), b.id("b"));
         as->typeAnnotation = t.ref("C");
         return as;
       }},
      {"(<T>a).b!;\n",
       [](TreeBuilder& b) {
         // A type assertion binds like a prefix operator, looser than member access, so it is
         // wrapped when it is the object. The postfix ! then applies to the whole member
         // expression and adds no pair of its own.
         Ts t{b};
         auto* cast = b.node<TSTypeAssertion>();
         cast->typeAnnotation = t.ref("T");
         cast->expression = b.id("a");
         auto* nn = b.node<TSNonNullExpression>();
         nn->expression = b.member(cast, "b");
         return nn;
       }},
      {"<T,>(a: T): T => a;\n",
       [](TreeBuilder& b) {
         // The comma after a single type parameter is expected even here: in a file that allows
         // JSX, <T> alone could be read as an opening tag.
         Ts t{b};
         auto* p = b.node<TSTypeParameter>();
         p->name = b.id("T");
         auto* tp = b.node<TSTypeParameterDeclaration>();
         tp->params = b.list({p});
         auto* f = b.arrow({t.typed("a", t.ref("T"))}, b.id("a"));
         f->typeParameters = tp;
         f->returnType = t.ann(t.ref("T"));
         return f;
       }},
      {"class A {\n\tprivate readonly x?: number = 1;\n\tconstructor(public a) {}\n\tabstract m(): void;\n}\n",
       [](TreeBuilder& b) {
         // The fields are set independently, so the order private, readonly, name, question mark,
         // type and value comes from the printer.
         Ts t{b};
         auto* x = b.node<PropertyDefinition>();
         x->key = b.id("x");
         x->accessibility = Access::Private;
         x->readonly = true;
         x->optional = true;
         x->typeAnnotation = t.ann(t.kw<TSNumberKeyword>());
         x->value = b.num(1);
         // The parameter property wraps the real parameter and carries the access modifier,
         // because a plain identifier has no place for it in this tree.
         auto* param = b.node<TSParameterProperty>();
         param->accessibility = Access::Public;
         param->parameter = b.id("a");
         // function() takes only a body, so the parameter list is assigned afterwards.
         auto* ctor_fn = b.function();
         ctor_fn->params = b.list({param});
         auto* ctor = b.node<MethodDefinition>();
         ctor->key = b.id("constructor");
         ctor->method_kind = MethodKind::Constructor;
         ctor->value = ctor_fn;
         // A method without a body uses this type in place of a function expression, which makes
         // the signature end in a semicolon instead of a block.
         auto* sig = b.node<TSEmptyBodyFunctionExpression>();
         sig->returnType = t.ann(t.kw<TSVoidKeyword>());
         // The abstract keyword follows from the node type itself; no flag is set for it.
         auto* m = b.node<TSAbstractMethodDefinition>();
         m->key = b.id("m");
         m->method_kind = MethodKind::Method;
         m->value = sig;
         auto* body = b.node<ClassBody>();
         body->body = b.list({x, ctor, m});
         auto* c = b.node<ClassDeclaration>();
         c->id = b.id("A");
         c->body = body;
         return c;
       }},
  });
}
