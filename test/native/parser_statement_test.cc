// Statements, declarations, functions, classes and modules, with ASI and the `let` / `async`
// ambiguities.
#include <gtest/gtest.h>

#include "parser_test_helpers.h"

using namespace jsxc::syntax;
using jsxc::syntax::test::program;

namespace {

// Pins down how statements, declarations, classes and modules parse, by comparing the printed
// program with a literal string. Each test builds a local table of Case rows and hands it to check
// with one source type, because the same text can mean different things in a script and in a
// module. A row expects either the printed statements, separated by spaces, or `error: ` and a
// message. The last test adds three direct checks for rules that change with the module kind.
struct Case {
  const char* source;
  // In a tree `_` marks an absent part, such as the argument of a bare `return`, and a word with a
  // leading colon is a flag that is set. An error row has no offsets, so these tests do not notice
  // a changed span.
  const char* tree;
};

// The count comes separately because the array arrives as a pointer; callers must take std::size
// of the array itself. One type serves the whole table, so a row that needs another source type
// belongs in another table.
void check(const Case* cases, size_t n, SourceType type) {
  for (size_t i = 0; i < n; ++i) {
    SCOPED_TRACE(cases[i].source);
    // A mismatch does not end the loop, so one run reports each failing row, named by the trace.
    EXPECT_EQ(program(cases[i].source, type), cases[i].tree);
  }
}

TEST(ParserStatement, AutomaticSemicolons) {
  // A line break ends a statement only where the next token cannot go on with it: `a`, break,
  // `(b)` is one call, but a postfix `++` may not follow a break, so `++b` starts anew. `return`
  // and `break` end at the line break; in the `break` row `x` is also a valid label, which tells
  // the two readings apart. `throw` needs its operand, so there the break is an error. After `do ;
  // while (0)` no break is needed.
  const Case cases[] = {
      {"a\nb", "(ExpressionStatement a) (ExpressionStatement b)"},
      {"a\n++b", "(ExpressionStatement a) (ExpressionStatement (UpdateExpression ++ :prefix b))"},
      {"a\n(b)", "(ExpressionStatement (CallExpression a [b]))"},
      {"function f() { return\na }", "(FunctionDeclaration f [] (BlockStatement [(ReturnStatement _) (ExpressionStatement a)]))"},
      {"x: while (1) { break\nx; }", "(LabeledStatement x (WhileStatement 1 (BlockStatement [(BreakStatement _) (ExpressionStatement x)])))"},
      {"do ; while (0) a", "(DoWhileStatement (EmptyStatement) 0) (ExpressionStatement a)"},
      {"if (a) b\nelse c", "(IfStatement a (ExpressionStatement b) (ExpressionStatement c))"},
      {"a; }", "error: Unexpected token `}`"},
      {"a b", "error: Unexpected token `b`"},
      {"throw\na", "error: Illegal newline after throw"},
  };
  check(cases, std::size(cases), SourceType::js_script());
}

TEST(ParserStatement, LetAsyncAndUsing) {
  // In a script `let` can be a plain name, and what follows decides. `let`, break, `x = 1` is a
  // declaration, yet as the body of an `if` the same start is the name `let` and then a new
  // statement, while `let [` is refused there. `for (let of x)` declares a variable called `of`,
  // hence the `;` expected at `x`. `for (async of` is refused unless `=>` makes it an arrow
  // function or the loop is `for await`.
  const Case script[] = {
      {"let [a] = b", "(VariableDeclaration [(VariableDeclarator (ArrayPattern [a]) b)] let)"},
      {"let\nx = 1", "(VariableDeclaration [(VariableDeclarator x 1)] let)"},
      {"let = 1", "(ExpressionStatement (AssignmentExpression let = 1))"},
      {"let.a", "(ExpressionStatement (MemberExpression let a))"},
      {"if (a) let\nx", "(IfStatement a (ExpressionStatement let) _) (ExpressionStatement x)"},
      {"async\nfunction f() {}", "(ExpressionStatement async) (FunctionDeclaration f [] (BlockStatement []))"},
      {"for (let in x);", "(ForInStatement let x (EmptyStatement))"},
      {"for (async of => 1;;);", "(ForStatement (ArrowFunctionExpression _ [of] 1 :async :expression) _ _ (EmptyStatement))"},
      {"if (a) let [x] = 1", "error: Lexical declaration cannot appear in a single-statement context"},
      {"for (async of x);", "error: The left-hand side of a for-of loop may not be `async`"},
      {"async function f() { for await (async of x); }", "(FunctionDeclaration f [] (BlockStatement [(ForOfStatement async x (EmptyStatement) :await)]) :async)"},
      {"for (let of x);", "error: Expected `;` but found `x`"},
  };
  check(script, std::size(script), SourceType::js_script());
  // `using` declares only with a name after it on the same line: a line break makes it an
  // expression, and `using [a] = b` assigns to a member. A `for`-`of` head needs no initializer,
  // while a plain `using a;` does and gets the message for `const`. The top-level `await` rows
  // depend on the module type passed below.
  const Case module[] = {
      {"{ using a = b, c = d; }", "(BlockStatement [(VariableDeclaration [(VariableDeclarator a b) (VariableDeclarator c d)] using)])"},
      {"await using a = b;", "(VariableDeclaration [(VariableDeclarator a b)] await using)"},
      {"for (using a of b);", "(ForOfStatement (VariableDeclaration [(VariableDeclarator a _)] using) b (EmptyStatement))"},
      {"for await (using a of b);", "(ForOfStatement (VariableDeclaration [(VariableDeclarator a _)] using) b (EmptyStatement) :await)"},
      {"using\na = 1", "(ExpressionStatement using) (ExpressionStatement (AssignmentExpression a = 1))"},
      {"using [a] = b", "(ExpressionStatement (AssignmentExpression (MemberExpression using a :computed) = b))"},
      {"await x;", "(ExpressionStatement (AwaitExpression x))"},
      {"for await (x of y);", "(ForOfStatement x y (EmptyStatement) :await)"},
      {"using a;", "error: Missing initializer in const declaration"},
  };
  check(module, std::size(module), SourceType::js_module());
}

TEST(ParserStatement, ControlFlow) {
  // The script type matters: `with`, `010` and a function as an `if` body are errors in strict
  // code, which modules always are. `('use strict')` in parentheses is no directive, so the `010`
  // after it still reads as octal 8, and a string after another statement is none either. The
  // parentheses in `(b in c)` keep that `in` from turning the head into a for-in loop. A simple
  // `var` may have an initializer in for-in, but the for-of row with one is refused.
  const Case cases[] = {
      {"for (var i = 0, j; i < 1; i++) {}",
       "(ForStatement (VariableDeclaration [(VariableDeclarator i 0) (VariableDeclarator j _)] var) (BinaryExpression i < 1) (UpdateExpression ++ i) (BlockStatement []))"},
      {"for (a in b);", "(ForInStatement a b (EmptyStatement))"},
      {"for ((a) in b);", "(ForInStatement (ParenthesizedExpression a) b (EmptyStatement))"},
      {"for ([a, b] of c);", "(ForOfStatement (ArrayPattern [a b]) c (EmptyStatement))"},
      {"for (var a = (b in c);;);", "(ForStatement (VariableDeclaration [(VariableDeclarator a (ParenthesizedExpression (BinaryExpression b in c)))] var) _ _ (EmptyStatement))"},
      {"for (var a = 1 in b);", "(ForInStatement (VariableDeclaration [(VariableDeclarator a 1)] var) b (EmptyStatement))"},
      {"switch (a) { case 1: b; default: }", "(SwitchStatement a [(SwitchCase 1 [(ExpressionStatement b)]) (SwitchCase _ [])])"},
      {"try {} catch {} finally {}", "(TryStatement (BlockStatement []) (CatchClause _ (BlockStatement [])) (BlockStatement []))"},
      {"try {} catch ({a}) {}", "(TryStatement (BlockStatement []) (CatchClause (ObjectPattern [(Property a a :shorthand)]) (BlockStatement [])) _)"},
      {"a: b: while (1) continue a;", "(LabeledStatement a (LabeledStatement b (WhileStatement 1 (ContinueStatement a))))"},
      {"with (a) b;", "(WithStatement a (ExpressionStatement b))"},
      {"if (a) function f() {}", "(IfStatement a (FunctionDeclaration f [] (BlockStatement [])) _)"},
      {"debugger;", "(DebuggerStatement)"},
      {"'use strict'; 'b'", "(ExpressionStatement \"use strict\" directive=\"use strict\") (ExpressionStatement \"b\" directive=\"b\")"},
      {"('use strict'); 010", "(ExpressionStatement (ParenthesizedExpression \"use strict\")) (ExpressionStatement 8)"},
      {"a; 'not a directive'", "(ExpressionStatement a) (ExpressionStatement \"not a directive\")"},
      {"for (;;) { continue; break; }", "(ForStatement _ _ _ (BlockStatement [(ContinueStatement _) (BreakStatement _)]))"},
      {"try {}", "error: Missing catch or finally after try"},
      {"switch (a) { default: default: }", "error: Multiple default clauses"},
      {"for (var [a] = 1 of b);", "error: for-of loop variable declaration may not have an initializer"},
      {"for (let a, b of c);", "error: Invalid left-hand side in for-of loop: must have a single binding"},
      {"while (1) function f() {}", "error: In non-strict mode code, functions can only be declared at top level, inside a block, or as the body of an if statement"},
      {"const a;", "error: Missing initializer in const declaration"},
      {"var [a];", "error: Missing initializer in destructuring declaration"},
  };
  check(cases, std::size(cases), SourceType::js_script());
}

TEST(ParserStatement, FunctionsAndClasses) {
  // `static`, `get` and `async` become field names when a `;` or, for `async`, a line break
  // follows, so `m` after `async` is an ordinary method. A quoted `'constructor'` key still yields
  // the constructor kind. A getter and a setter may share one private name. Decorators print as a
  // list ahead of the name, and nothing is printed in their place when there are none.
  const Case cases[] = {
      {"function* g(a, [b] = c, ...d) { yield; yield* e; }",
       "(FunctionDeclaration g [a (AssignmentPattern (ArrayPattern [b]) c) (RestElement d)] (BlockStatement [(ExpressionStatement (YieldExpression _)) (ExpressionStatement (YieldExpression e :delegate))]) :generator)"},
      {"async function f() { for await (x of y); }", "(FunctionDeclaration f [] (BlockStatement [(ForOfStatement x y (EmptyStatement) :await)]) :async)"},
      {"class A extends B { constructor() { super(); } static m() { super.x; } }",
       "(ClassDeclaration A B (ClassBody [(MethodDefinition constructor (FunctionExpression _ [] (BlockStatement [(ExpressionStatement (CallExpression (Super) []))])) constructor) "
       "(MethodDefinition m (FunctionExpression _ [] (BlockStatement [(ExpressionStatement (MemberExpression (Super) x))])) method :static)]))"},
      {"class A { #a; get #b() {} set #b(v) {} m() { return #a in this; } }",
       "(ClassDeclaration A _ (ClassBody [(PropertyDefinition (PrivateIdentifier name=\"a\") _) "
       "(MethodDefinition (PrivateIdentifier name=\"b\") (FunctionExpression _ [] (BlockStatement [])) get) "
       "(MethodDefinition (PrivateIdentifier name=\"b\") (FunctionExpression _ [v] (BlockStatement [])) set) "
       "(MethodDefinition m (FunctionExpression _ [] (BlockStatement [(ReturnStatement (BinaryExpression (PrivateIdentifier name=\"a\") in (ThisExpression)))])) method)]))"},
      {"class A { static; get; async\nm() {} static { this.x } accessor a = 1; 'constructor'() {} }",
       "(ClassDeclaration A _ (ClassBody [(PropertyDefinition static _) (PropertyDefinition get _) (PropertyDefinition async _) "
       "(MethodDefinition m (FunctionExpression _ [] (BlockStatement [])) method) "
       "(StaticBlock [(ExpressionStatement (MemberExpression (ThisExpression) x))]) (AccessorProperty a 1) "
       "(MethodDefinition \"constructor\" (FunctionExpression _ [] (BlockStatement [])) constructor)]))"},
      {"@a.b @c() @(d) class A { @e m() {} }",
       "(ClassDeclaration [(Decorator (MemberExpression a b)) (Decorator (CallExpression c [])) (Decorator (ParenthesizedExpression d))] A _ "
       "(ClassBody [(MethodDefinition [(Decorator e)] m (FunctionExpression _ [] (BlockStatement [])) method)]))"},
  };
  check(cases, std::size(cases), SourceType::js_module());
}

TEST(ParserStatement, Modules) {
  // An import specifier prints the imported name and then the local one, so plain `b` appears
  // twice. An ExportNamedDeclaration prints declaration, specifiers, source and attributes in that
  // order. Without `from`, an exported name must be declared in the module, which is why the
  // `default` and `'b c'` row starts with `let a`; with `from` it need not be. A decorator before
  // or after `export` gives the same tree. `default` counts as an export name when duplicates are
  // sought.
  const Case cases[] = {
      {"import a, {b, c as d, 'e f' as g} from 'm' with {type: 'json'};",
       "(ImportDeclaration [(ImportDefaultSpecifier a) (ImportSpecifier b b) (ImportSpecifier c d) (ImportSpecifier \"e f\" g)] \"m\" [(ImportAttribute type \"json\")])"},
      {"import * as ns from 'm'; import 'n';", "(ImportDeclaration [(ImportNamespaceSpecifier ns)] \"m\" []) (ImportDeclaration [] \"n\" [])"},
      {"export * from 'm'; export * as x from 'n';", "(ExportAllDeclaration _ \"m\" []) (ExportAllDeclaration x \"n\" [])"},
      {"let a; export { a as default, a as 'b c' };",
       "(VariableDeclaration [(VariableDeclarator a _)] let) (ExportNamedDeclaration _ [(ExportSpecifier a default) (ExportSpecifier a \"b c\")] _ [])"},
      {"export { x as y } from 'm';", "(ExportNamedDeclaration _ [(ExportSpecifier x y)] \"m\" [])"},
      {"export default function () {}", "(ExportDefaultDeclaration (FunctionDeclaration _ [] (BlockStatement [])))"},
      {"export default class {}", "(ExportDefaultDeclaration (ClassDeclaration _ _ (ClassBody [])))"},
      {"export default (1, 2);", "(ExportDefaultDeclaration (ParenthesizedExpression (SequenceExpression [1 2])))"},
      {"export const a = 1, {b} = c;",
       "(ExportNamedDeclaration (VariableDeclaration [(VariableDeclarator a 1) (VariableDeclarator (ObjectPattern [(Property b b :shorthand)]) c)] const) [] _ [])"},
      {"export @d class A {}", "(ExportNamedDeclaration (ClassDeclaration [(Decorator d)] A _ (ClassBody [])) [] _ [])"},
      {"@d export class A {}", "(ExportNamedDeclaration (ClassDeclaration [(Decorator d)] A _ (ClassBody [])) [] _ [])"},
      {"export { a };", "error: Export `a` is not defined"},
      {"export let a; export { a };", "error: Duplicate export `a`"},
      {"export default 1; export default 2;", "error: Duplicate export `default`"},
      {"import { a } from 'm'; let a;", "error: Identifier `a` has already been declared"},
      {"import { 'a' } from 'm';", "error: A string import name must be followed by `as`"},
      {"import a from 'm' with { type: 'json', type: 'css' };", "error: Duplicate attribute key `type`"},
      {"{ import a from 'm'; }", "error: 'import' and 'export' may only appear at the top level"},
  };
  check(cases, std::size(cases), SourceType::js_module());
  EXPECT_EQ(program("import a from 'm'", SourceType::js_script()), "error: Cannot use import statement outside a module");
  // CommonJS code runs as a function body, so `return` is legal at its top level; the plain script
  // below refuses the same text.
  EXPECT_EQ(program("return 1", SourceType{Language::JavaScript, ModuleKind::CommonJS, false, false}), "(ReturnStatement 1)");
  EXPECT_EQ(program("return 1", SourceType::js_script()), "error: Illegal return statement");
}

}  // namespace
