// Early errors: each case gives the exact diagnostic and the span it points at.
#include <gtest/gtest.h>

#include "parser_test_helpers.h"

using namespace jsxc::syntax;
using jsxc::syntax::test::error;

namespace {

// Feeds small JavaScript sources to the parser and compares the outcome, as text, with an exact
// expectation. Most tests hold tables of rows that check() runs under one source type, often a
// table of rejected sources followed by near misses that must parse. The source type matters,
// since the same text can be legal in a sloppy script and an error in a module. Tests whose
// sources need a common prefix, such as nested labels or an enclosing class, build the text
// themselves and call error() directly, so their expected spans include the length of that prefix.
struct Case {
  const char* source;
  // Either "ok" or the message followed by " @start-end", offsets from zero with the end
  // exclusive. In "let a; let a;" the second name is the character at offset 11, hence "@11-12".
  const char* diagnostic;
};

// The array decays to a pointer here, so the caller has to pass its length, taken with std::size.
void check(const Case* cases, size_t n, SourceType type) {
  for (size_t i = 0; i < n; ++i) {
    // All rows fail at the same assertion, so the trace is what tells which source was being
    // parsed.
    SCOPED_TRACE(cases[i].source);
    // EXPECT rather than ASSERT, so that one failing row does not hide the rows after it.
    EXPECT_EQ(error(cases[i].source, type), cases[i].diagnostic);
  }
}

TEST(ParserEarlyError, Declarations) {
  // The span marks whichever declaration comes second, not the lexical one: "{ var a; } let a;"
  // reports the let, because the var has already hoisted out of its block, while "let a; { var a;
  // }" reports the var that hoists into the let's scope. All cases of a switch share one scope. A
  // catch parameter tolerates a plain var of the same name, but not when the parameter is a
  // pattern or when the var is declared by a for-of head.
  const Case cases[] = {
      {"let a; let a;", "Identifier `a` has already been declared @11-12"},
      {"var a; let a;", "Identifier `a` has already been declared @11-12"},
      {"{ var a; } let a;", "Identifier `a` has already been declared @15-16"},
      {"let a; { var a; }", "Identifier `a` has already been declared @13-14"},
      {"{ let a; { var a; } }", "Identifier `a` has already been declared @15-16"},
      {"function f(a) { let a; }", "Identifier `a` has already been declared @20-21"},
      {"try {} catch (e) { let e; }", "Identifier `e` has already been declared @23-24"},
      {"try {} catch ([e]) { var e; }", "Identifier `e` has already been declared @25-26"},
      {"try {} catch (e) { for (var e of x); }", "Identifier `e` has already been declared @28-29"},
      {"let let = 1;", "`let` is disallowed as a lexically bound name @4-7"},
      {"class let {}", "Unexpected strict mode reserved word `let` @6-9"},
      {"{ function f() {} let f; }", "Identifier `f` has already been declared @22-23"},
      {"switch (0) { case 1: let a; case 2: let a; }", "Identifier `a` has already been declared @40-41"},
      {"for (let a;;) { var a; }", "Identifier `a` has already been declared @20-21"},
  };
  check(cases, std::size(cases), SourceType::js_script());
  // Near misses of the rows above. A function as the body of an if counts as sitting in a block of
  // its own, so the later "let f" does not meet it. Repeated simple parameters and the names await
  // and yield are legal only because this is sloppy script code.
  const Case allowed[] = {
      {"var a; var a; function a() {}", "ok"},
      {"try {} catch (e) { var e; }", "ok"},
      {"{ function f() {} function f() {} }", "ok"},  // sloppy-mode block functions (Annex B)
      {"function f(a, a) {}", "ok"},
      {"let a; { let a; }", "ok"},
      {"if (a) function f() {} let f;", "ok"},
      {"var await; var yield;", "ok"},
  };
  check(allowed, std::size(allowed), SourceType::js_script());
  // Close to the allowed rows, but a module turns them into errors: its top-level functions are
  // lexical and so clash with a var, its code is strict, which rules out repeated block functions,
  // and await is reserved.
  const Case module[] = {
      {"var a; function a() {}", "Identifier `a` has already been declared @16-17"},
      {"{ function f() {} function f() {} }", "Identifier `f` has already been declared @27-28"},
      {"var await;", "Cannot use `await` as identifier in a module @4-9"},
  };
  check(module, std::size(module), SourceType::js_module());
}

TEST(ParserEarlyError, StrictMode) {
  // A directive inside a body also governs what was read before it: the function's name, its
  // parameters and earlier strings of the same prologue. Those errors therefore point backwards,
  // as in "function f(a, a) { 'use strict'; }", where the second parameter at 14-15 is reported.
  // The octal escape is marked by its first two characters only, the backslash and the 0, at
  // 16-18.
  const Case cases[] = {
      {"'use strict'; with (a) {}", "'with' in strict mode @14-18"},
      {"'use strict'; delete a;", "Deleting local variable in strict mode @21-22"},
      {"'use strict'; var eval;", "Binding `eval` in strict mode @18-22"},
      {"'use strict'; arguments = 1;", "Assigning to `arguments` in strict mode @14-23"},
      {"'use strict'; var static;", "Unexpected strict mode reserved word `static` @18-24"},
      {"function f(a, a) { 'use strict'; }", "Duplicate parameter name not allowed in this context @14-15"},
      {"function eval() { 'use strict'; }", "Binding `eval` in strict mode @9-13"},
      {"function f(a = 1) { 'use strict'; }", "Illegal 'use strict' directive in function with non-simple parameter list @11-16"},
      {"function f() { '\\01'; 'use strict'; }", "Octal escape sequences are not allowed in strict mode @16-18"},
      {"'use strict'; function f() { 010 }", "Octal literals are not allowed in strict mode @29-32"},
      {"class A { m() { var implements; } }", "Unexpected strict mode reserved word `implements` @20-30"},
  };
  // Parsed as scripts, so strictness can come only from the directive or, in the last row, from
  // the class body. A module would be strict from the start and would not test either.
  check(cases, std::size(cases), SourceType::js_script());
}

TEST(ParserEarlyError, YieldAwaitAndContext) {
  // Where await is an operator, "(await)" lacks an operand and fails at the ")"; in a plain
  // function it is a name, so "await x" fails at the x instead. Labels end with their statement
  // and do not reach into functions, but they apply again after one: in the row with "b: { a: ; }"
  // the a inside f is fine, while the one at 48 clashes with the outer a. An escaped async is an
  // ordinary identifier, which leaves the following function keyword unexpected.
  const Case cases[] = {
      {"function* g() { var yield; }", "Cannot use `yield` as identifier inside a generator @20-25"},
      {"function* g(a = yield) {}", "Yield expression cannot be a default value @16-21"},
      {"async function f() { var await; }", "Cannot use `await` as identifier inside an async function @25-30"},
      {"async function f(a = await 1) {}", "Await expression cannot be a default value @21-26"},
      {"async function f() { (await) => 1; }", "Unexpected token `)` @27-28"},
      {"function f() { await x; }", "Unexpected token `x` @21-22"},
      {"class A { static { await; } }", "Cannot use `await` in class static initialization block @19-24"},
      {"class A { x = arguments; }", "`arguments` is not allowed in class field initializer or static initialization block @14-23"},
      {"new.target", "new.target can only be used in functions and class static blocks @0-10"},
      {"function f() { super.x; }", "'super' keyword unexpected here @15-20"},
      {"class A { constructor() { super(); } }", "'super' keyword unexpected here @26-31"},
      {"({ m() { super(); } })", "'super' keyword unexpected here @9-14"},
      {"break;", "Illegal break statement @0-5"},
      {"while (1) { function f() { continue; } }", "Illegal continue statement: no surrounding iteration statement @27-35"},
      {"a: { continue a; }", "Label `a` does not name a loop @14-15"},
      {"a: a: ;", "Label `a` has already been declared @3-4"},
      {"break b;", "Undefined label `b` @6-7"},
      {"a: { () => { break a; }; }", "Undefined label `a` @19-20"},
      {"a: { function f() { a: for (;;) break a; } b: { a: ; } }", "Label `a` has already been declared @48-49"},
      {"a: { function f() { break a; } }", "Undefined label `a` @26-27"},
      {"a: ; a: { break a; } b: while (1) { continue a; }", "Undefined label `a` @45-46"},
      {"return;", "Illegal return statement @0-6"},
      {"\\u0076ar a;", "Keyword must not contain escaped characters @0-8"},
      {"var v\\u0061r;", "Keyword must not contain escaped characters @4-12"},
      {"\\u0061sync function f() {}", "Unexpected token `function` @11-19"},
  };
  check(cases, std::size(cases), SourceType::js_script());
}

// Twelve nested labels "a0: { " ... "a11: { " (74 characters): the first few are searched in order, the
// deeper ones through the name table, and a function sees neither kind of its enclosing code.
TEST(ParserEarlyError, DeeplyNestedLabels) {
  // The openers and closers are kept apart so that each fragment is parsed while all twelve labels
  // are still active. Ten openers of 6 characters and two of 7 give the 74.
  std::string open, close;
  for (int i = 0; i < 12; ++i) {
    open += 'a';
    open += std::to_string(i);
    open += ": { ";
    close += "} ";
  }
  // Reaches the outermost and the innermost label, adds one more at full depth, and reuses both
  // names inside a function, which starts with no labels.
  const std::string valid = "break a0; break a11; x: for (;;) { continue x; } function f() { a0: a11: ; }";
  EXPECT_EQ(error(open + valid + close, SourceType::js_script()), "ok");
  // Spans are 74 plus the offset within the fragment: in "b: ; continue b;" the second b is at 14,
  // hence 88-89. The b and a12 rows check that a label is forgotten once its statement ends, and
  // the function rows that neither a deep nor a shallow label is visible inside.
  const Case cases[] = {
      {"a11: ;", "Label `a11` has already been declared @74-77"},
      {"a1: ;", "Label `a1` has already been declared @74-76"},
      {"b: ; continue b;", "Undefined label `b` @88-89"},
      {"function f() { break a11; }", "Undefined label `a11` @95-98"},
      {"function f() { break a2; }", "Undefined label `a2` @95-97"},
      {"a12: { a13: ; } while (1) continue a12;", "Undefined label `a12` @109-112"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(error(open + c.source + close, SourceType::js_script()), c.diagnostic);
  }
}

// 300 nested labels, so that the name table grows (and moves its slots) while deep labels are in it.
TEST(ParserEarlyError, LabelsSurviveTheNameTableGrowing) {
  std::string open;
  for (int i = 0; i < 300; ++i) {
    open += 'b';
    open += std::to_string(i);
    open += ": { ";
  }
  // One "} " for each opened block: 600 spaces, with every even position then overwritten by a
  // brace.
  std::string close(300 * 2, ' ');
  for (size_t i = 0; i < close.size(); i += 2) close[i] = '}';
  // Looks up a middle, the innermost and an early label, so entries made before and after the
  // table grew must all still be found.
  EXPECT_EQ(error(open + "break b150; break b299; break b3;" + close, SourceType::js_script()), "ok");
  // The labels' digits vary in number, so the prefix length is taken from the string instead of
  // being written out: 10 * 6 + 90 * 7 + 200 * 8 = 2290. With at(12, 16) the expected span is
  // 2302-2306.
  auto at = [&](size_t from, size_t to) { return " @" + std::to_string(open.size() + from) + "-" + std::to_string(open.size() + to); };
  EXPECT_EQ(error(open + "break b299; b299: ;" + close, SourceType::js_script()), "Label `b299` has already been declared" + at(12, 16));
  // The label b300 labels just the empty statement, so it must be gone again by the time the break
  // names it.
  EXPECT_EQ(error(open + "b300: ; break b300;" + close, SourceType::js_script()), "Undefined label `b300`" + at(14, 18));
}

TEST(ParserEarlyError, Classes) {
  // Errors about an element's name mark the name alone, without get, static or async. Errors about
  // the parameter count run from the opening parenthesis to the end of the body: in "class A { get
  // a(b) {} }" that is "(b) {}" at 15-21.
  const Case cases[] = {
      {"class A { constructor() {} constructor() {} }", "Duplicate constructor in the same class @27-38"},
      {"class A { get constructor() {} }", "Class constructor may not be an accessor @14-25"},
      {"class A { *constructor() {} }", "Class constructor may not be a generator @11-22"},
      {"class A { async constructor() {} }", "Class constructor may not be an async method @16-27"},
      {"class A { constructor = 1 }", "Classes can't have a field named 'constructor' @10-21"},
      {"class A { static prototype() {} }", "Classes may not have a static property named prototype @17-26"},
      {"class A { #a; #a; }", "Private field `#a` has already been declared @14-16"},
      {"class A { get #a() {} get #a() {} }", "Private field `#a` has already been declared @26-28"},
      {"class A { m() { this.#b; } }", "Private field `#b` must be declared in an enclosing class @21-23"},
      {"class A { #a; m() { delete this.#a; } }", "Private fields can not be deleted @27-34"},
      {"class A { #constructor; }", "Classes can't have an element named '#constructor' @10-22"},
      {"class A { get a(b) {} }", "Getter must not have any formal parameters @15-21"},
      {"class A { set a() {} }", "Setter must have exactly one formal parameter @15-20"},
  };
  check(cases, std::size(cases), SourceType::js_script());
  // A getter and a setter may share one private name, unlike the two getters above, and a nested
  // class may use the private names of the class around it.
  EXPECT_EQ(error("class A { #a; get #b() {} set #b(v) {} m() { class B { n() { this.#a; } } } }", SourceType::js_script()), "ok");
}

}  // namespace

namespace {

// A function expression's name belongs to the function (its generator/async context and the
// strictness its body chooses), and lives in a scope of its own between the enclosing scope and
// the parameters: the body may redeclare it, the enclosing scope never sees it.
TEST(ParserEarlyError, FunctionExpressionNames) {
  // The name is read before the body, so "use strict" has to be applied to it afterwards, as with
  // eval at 10-14. The last row shows that the name's extra scope does not separate parameters
  // from the body: "let a" still clashes with the parameter a.
  const Case cases[] = {
      {"(function* yield() {})", "Cannot use `yield` as identifier inside a generator @11-16"},
      {"(async function await() {})", "Cannot use `await` as identifier inside an async function @16-21"},
      {"function* g() { (function* yield() {}) }", "Cannot use `yield` as identifier inside a generator @27-32"},
      {"(function eval() { \"use strict\"; })", "Binding `eval` in strict mode @10-14"},
      {"(function package() { \"use strict\" })", "Unexpected strict mode reserved word `package` @10-17"},
      {"(function f(a) { let a; })", "Identifier `a` has already been declared @21-22"},
  };
  check(cases, std::size(cases), SourceType::js_script());
  const Case allowed[] = {
      {"(function f() { let f; })", "ok"},
      {"(function f() { class f {} })", "ok"},
      {"(function f() { var f; function f() {} })", "ok"},
      {"(function f(f) { let x; })", "ok"},
      {"\"use strict\"; (function f(f) {})", "ok"},
      {"let f; (function f() {}); (class f {})", "ok"},
      {"(class C { m() { let C; } })", "ok"},
      {"function* g() { (function yield() {}) }", "ok"},  // the inner function is no generator
      {"async function g() { (function await() {}) }", "ok"},
      {"function* yield() {} async function await() {}", "ok"},  // declarations take the outer context
  };
  // These have to be scripts: the rows that name a function await or yield depend on those words
  // not being reserved.
  check(allowed, std::size(allowed), SourceType::js_script());
}

// "#x" may only start the left operand of a relational "in": everywhere a relational expression
// may begin ("a == #x in o", "a && #x in o"), never as the operand of a tighter operator
// ("1 + #x in o" groups as "(1 + #x) in o"), of "<" or "in" itself, of a prefix operator, nor
// alone when a for-statement's head keeps "in" for itself.
TEST(ParserEarlyError, PrivateNameInOperator) {
  struct Body {
    const char* body;
    // Offsets count from the start of the wrapped source, so 20 is added to the position in the
    // body: in "1 + #x in o;" the name is at 4, hence 24-26.
    const char* diagnostic;
  };
  // Each body sits in "class C { #x; m() { " (20 bytes) ... " } }".
  const Body cases[] = {
      {"1 + #x in o;", "A private name can only be the left operand of `in` @24-26"},
      {"a < #x in o;", "A private name can only be the left operand of `in` @24-26"},
      {"a in #x in o;", "A private name can only be the left operand of `in` @25-27"},
      {"#x in #x in o;", "A private name can only be the left operand of `in` @26-28"},
      {"a ** #x in o;", "A private name can only be the left operand of `in` @25-27"},
      {"a << #x in o;", "A private name can only be the left operand of `in` @25-27"},
      {"!#x in o;", "A private name can only be the left operand of `in` @21-23"},
      {"typeof #x in o;", "A private name can only be the left operand of `in` @27-29"},
      {"for (#x in o;;);", "A private name can only be the left operand of `in` @25-27"},
      {"for (a == #x in o;;);", "A private name can only be the left operand of `in` @30-32"},
      {"#x;", "Unexpected token `;` @22-23"},
      {"#x in o;", "ok"},
      {"(#x in o);", "ok"},
      {"a == #x in o;", "ok"},
      {"a | #x in o;", "ok"},
      {"a && #x in o;", "ok"},
      {"a ?? #x in o;", "ok"},
      {"a = #x in o;", "ok"},
      {"a ? #x in o : #x in p;", "ok"},
      {"#x in o ? 1 : 2;", "ok"},
      {"#x in o in p;", "ok"},
      {"f(#x in o, #x in p);", "ok"},
      {"for (; #x in o;);", "ok"},
  };
  for (const Body& c : cases) {
    // The class declares #x, so the accepted rows are not rejected for an undeclared private name
    // and the others fail only because of where the name stands.
    std::string source = std::string("class C { #x; m() { ") + c.body + " } }";
    SCOPED_TRACE(source);
    EXPECT_EQ(error(source, SourceType::js_module()), c.diagnostic);
  }
}

// In a for-statement's head "in" belongs to the statement, also inside an arrow body there:
// "for (x => x in y;;)" is a for-in over the arrow "x => x", which is no assignment target.
TEST(ParserEarlyError, ArrowBodyInForHead) {
  // The span is the whole arrow, starting at 5 after "for (": "x => x" has 6 characters and ends
  // at 11. The arrow is rejected as a target as soon as "in" follows it, so the rows with ";;"
  // report the same error as the one without.
  const Case cases[] = {
      {"for (x => x in y;;);", "Invalid left-hand side in assignment @5-11"},
      {"for (x => x in y);", "Invalid left-hand side in assignment @5-11"},
      {"for ((x) => x in y;;);", "Invalid left-hand side in assignment @5-13"},
      {"for (async x => x in y;;);", "Invalid left-hand side in assignment @5-17"},
      {"for (async (x) => x in y;;);", "Invalid left-hand side in assignment @5-19"},
      {"for (x => 0 ? 1 : x in y;;);", "Invalid left-hand side in assignment @5-19"},
      {"for (x => y => x in y;;);", "Invalid left-hand side in assignment @5-16"},
  };
  check(cases, std::size(cases), SourceType::js_script());
  // Parentheses, braces, brackets and call arguments inside the head each make "in" an operator
  // again, and the update clause after the second semicolon never restricts it.
  const Case allowed[] = {
      {"for (x => x;;);", "ok"},
      {"for (x => (x in y);;);", "ok"},
      {"for (x => { x in y };;);", "ok"},
      {"for (x => 0 ? x in y : 1;;);", "ok"},  // the middle of a conditional always takes "in"
      {"for (f(x => x in y);;);", "ok"},
      {"for ([x => x in y];;);", "ok"},
      {"for (;; x => x in y);", "ok"},
      {"x => x in y;", "ok"},
  };
  check(allowed, std::size(allowed), SourceType::js_script());
}

}  // namespace
