// TypeScript: types, declarations, generics, expressions, modules, the ambiguities TypeScript
// resolves by looking ahead, declaration files, and the mistakes its parser rejects.
#include <gtest/gtest.h>

#include <string>

#include "parser_test_helpers.h"

using namespace jsxc::syntax;
using jsxc::syntax::test::error;
using jsxc::syntax::test::expression;
using jsxc::syntax::test::program;

namespace {

// One row of a table. The second text is whatever the helper must return for the source: a tree in
// most tables, "error: ..." for a source that must fail under program(), and a message with its
// range in the Mistakes test.
struct Case {
  const char* source;
  const char* tree;
};

// Compares all top-level statements of each source. A failed EXPECT_EQ does not leave the loop, so
// one run reports every row that differs. The count is passed separately because the array has
// become a pointer here.
void check_program(const Case* cases, size_t n, SourceType type = SourceType::ts()) {
  for (size_t i = 0; i < n; ++i) {
    SCOPED_TRACE(cases[i].source);
    EXPECT_EQ(program(cases[i].source, type), cases[i].tree);
  }
}

// Compares only the expression of the first statement, so a row here should be a single expression
// statement. It may omit the semicolon, since the end of input ends the statement.
void check_expression(const Case* cases, size_t n, SourceType type = SourceType::ts()) {
  for (size_t i = 0; i < n; ++i) {
    SCOPED_TRACE(cases[i].source);
    EXPECT_EQ(expression(cases[i].source, type), cases[i].tree);
  }
}

// Each case is the type of "type T = ...;".
void check_types(const Case* cases, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    SCOPED_TRACE(cases[i].source);
    // For the row "string" this parses "type T = string;" and expects "(TSTypeAliasDeclaration T
    // (TSStringKeyword))". A T inside a row names the alias itself, which does not matter because
    // only the syntax is compared.
    EXPECT_EQ(program(std::string("type T = ") + cases[i].source + ";", SourceType::ts()),
              std::string("(TSTypeAliasDeclaration T ") + cases[i].tree + ")");
  }
}

// Gives the source type for text as it stands in a .d.ts file: the ordinary TypeScript one with
// the declaration flag set on a local copy.
SourceType dts() {
  SourceType t = SourceType::ts();
  t.declaration = true;
  return t;
}

// Postfix forms bind before prefix words: keyof T[K] is keyof applied to T[K], and readonly
// string[] is readonly applied to the array. & binds before |, so A | B & C is a union whose
// second member is an intersection.
TEST(ParserTypeScript, KeywordReferenceAndOperatorTypes) {
  // A leading | or & makes a union or intersection even with one member, so "| A" is not just A.
  // Parentheses around a type leave no node: (A | B)[] is an array directly over the union. In
  // Array<Array<T>> each of the last two characters must close one list, although >> is also a
  // shift operator.
  const Case cases[] = {
      {"string", "(TSStringKeyword)"},
      {"unknown", "(TSUnknownKeyword)"},
      {"void", "(TSVoidKeyword)"},
      {"null", "(TSNullKeyword)"},
      {"this", "(TSThisType)"},
      {"string.x", "(TSTypeReference (TSQualifiedName string x))"},
      {"A.B<C, D>", "(TSTypeReference (TSQualifiedName A B) (TSTypeParameterInstantiation [(TSTypeReference C) (TSTypeReference D)]))"},
      {"Array<Array<T>>", "(TSTypeReference Array (TSTypeParameterInstantiation [(TSTypeReference Array (TSTypeParameterInstantiation [(TSTypeReference T)]))]))"},
      {"| A | B", "(TSUnionType [(TSTypeReference A) (TSTypeReference B)])"},
      {"| A", "(TSUnionType [(TSTypeReference A)])"},
      {"& A", "(TSIntersectionType [(TSTypeReference A)])"},
      {"A | B & C", "(TSUnionType [(TSTypeReference A) (TSIntersectionType [(TSTypeReference B) (TSTypeReference C)])])"},
      {"(A | B)[]", "(TSArrayType (TSUnionType [(TSTypeReference A) (TSTypeReference B)]))"},
      {"readonly string[]", "(TSTypeOperator readonly (TSArrayType (TSStringKeyword)))"},
      {"keyof T[K]", "(TSTypeOperator keyof (TSIndexedAccessType (TSTypeReference T) (TSTypeReference K)))"},
      {"unique symbol", "(TSTypeOperator unique (TSSymbolKeyword))"},
      {"typeof a.b<T>", "(TSTypeQuery (TSQualifiedName a b) (TSTypeParameterInstantiation [(TSTypeReference T)]))"},
      {"import(\"m\").A<B>", "(TSImportType \"m\" _ A (TSTypeParameterInstantiation [(TSTypeReference B)]))"},
      {"typeof import(\"m\")", "(TSTypeQuery (TSImportType \"m\" _ _ _))"},
  };
  check_types(cases, std::size(cases));
}

// An unnamed optional element wraps its type, so A? gives TSOptionalType, while the named b?: B
// sets a flag on its member. For a named rest element, TSRestType stands outside the
// TSNamedTupleMember. A predicate such as x is U takes the place of the type inside the return
// annotation.
TEST(ParserTypeScript, LiteralTupleAndFunctionTypes) {
  // A minus sign is not part of the number: -1 is a literal type around a unary expression. A
  // template type has one more text than it has types, so `a${B}c` gives the texts a and c, the
  // last with :tail. Each text prints in its raw form, then = and its cooked form.
  const Case cases[] = {
      {"\"a\" | 1 | true", "(TSUnionType [(TSLiteralType \"a\") (TSLiteralType 1) (TSLiteralType true)])"},
      {"-1", "(TSLiteralType (UnaryExpression - :prefix 1))"},
      {"-1n", "(TSLiteralType (UnaryExpression - :prefix (BigIntLiteral raw=\"1n\" bigint=\"1\")))"},
      {"`a${B}c`", "(TSTemplateLiteralType [(TemplateElement \"a\"=\"a\") (TemplateElement \"c\"=\"c\" :tail)] [(TSTypeReference B)])"},
      {"[A?, ...B]", "(TSTupleType [(TSOptionalType (TSTypeReference A)) (TSRestType (TSTypeReference B))])"},
      {"[a: A, b?: B, ...c: C[]]",
       "(TSTupleType [(TSNamedTupleMember a (TSTypeReference A)) (TSNamedTupleMember b (TSTypeReference B) :optional) "
       "(TSRestType (TSNamedTupleMember c (TSArrayType (TSTypeReference C))))])"},
      {"() => void", "(TSFunctionType [] (TSTypeAnnotation (TSVoidKeyword)))"},
      {"(a?: A, ...b: B[]) => void",
       "(TSFunctionType [(Identifier name=\"a\" (TSTypeAnnotation (TSTypeReference A)) :optional) "
       "(RestElement b (TSTypeAnnotation (TSArrayType (TSTypeReference B))))] (TSTypeAnnotation (TSVoidKeyword)))"},
      {"<T>(x: T) => x is U",
       "(TSFunctionType (TSTypeParameterDeclaration [(TSTypeParameter T)]) [(Identifier name=\"x\" (TSTypeAnnotation (TSTypeReference T)))] "
       "(TSTypeAnnotation (TSTypePredicate x (TSTypeAnnotation (TSTypeReference U)))))"},
      {"new () => T", "(TSConstructorType [] (TSTypeAnnotation (TSTypeReference T)))"},
      {"abstract new () => T", "(TSConstructorType :abstract [] (TSTypeAnnotation (TSTypeReference T)))"},
  };
  check_types(cases, std::size(cases));
}

// A written sign is kept apart from a bare word: -? gives optional=-, +readonly gives readonly=+,
// and readonly without a sign gives readonly=true. The slot after the constraint belongs to the
// "as" clause and holds _ without one; a missing value type, as in { [K in T] }, prints nothing.
TEST(ParserTypeScript, ConditionalMappedAndObjectTypes) {
  // Members may be separated by a semicolon or a comma. A getter, a setter and a plain method are
  // all TSMethodSignature nodes, told apart by the word get, set or method.
  const Case cases[] = {
      {"T extends U ? X : Y", "(TSConditionalType (TSTypeReference T) (TSTypeReference U) (TSTypeReference X) (TSTypeReference Y))"},
      // In the extends clause the constraint of "infer" stays; the "?" then belongs to the outer type.
      {"T extends infer U extends string ? U : never",
       "(TSConditionalType (TSTypeReference T) (TSInferType (TSTypeParameter U (TSStringKeyword))) (TSTypeReference U) (TSNeverKeyword))"},
      {"T extends [infer U extends string] ? U : 0",
       "(TSConditionalType (TSTypeReference T) (TSTupleType [(TSInferType (TSTypeParameter U (TSStringKeyword)))]) (TSTypeReference U) (TSLiteralType 0))"},
      {"{ readonly [K in keyof T as `x${K}`]-?: T[K] }",
       "(TSMappedType K (TSTypeOperator keyof (TSTypeReference T)) "
       "(TSTemplateLiteralType [(TemplateElement \"x\"=\"x\") (TemplateElement \"\"=\"\" :tail)] [(TSTypeReference K)]) "
       "(TSIndexedAccessType (TSTypeReference T) (TSTypeReference K)) optional=- readonly=true)"},
      {"{ +readonly [K in T]+?: 1 }", "(TSMappedType K (TSTypeReference T) _ (TSLiteralType 1) optional=+ readonly=+)"},
      {"{ [K in T] }", "(TSMappedType K (TSTypeReference T) _)"},
      {"{ a?: A; readonly b: B, m?<X>(): void }",
       "(TSTypeLiteral [(TSPropertySignature a (TSTypeAnnotation (TSTypeReference A)) :optional) "
       "(TSPropertySignature b (TSTypeAnnotation (TSTypeReference B)) :readonly) "
       "(TSMethodSignature m (TSTypeParameterDeclaration [(TSTypeParameter X)]) [] (TSTypeAnnotation (TSVoidKeyword)) method :optional)])"},
      {"{ (): A; new (x): B; [k: string]: C; get g(): D; set g(v) }",
       "(TSTypeLiteral [(TSCallSignatureDeclaration [] (TSTypeAnnotation (TSTypeReference A))) "
       "(TSConstructSignatureDeclaration [x] (TSTypeAnnotation (TSTypeReference B))) "
       "(TSIndexSignature [(Identifier name=\"k\" (TSTypeAnnotation (TSStringKeyword)))] (TSTypeAnnotation (TSTypeReference C))) "
       "(TSMethodSignature g [] (TSTypeAnnotation (TSTypeReference D)) get) (TSMethodSignature g [v] set)])"},
      // Words that are modifiers elsewhere name members when no name follows them.
      {"{ readonly: 1; get(): 2 }",
       "(TSTypeLiteral [(TSPropertySignature readonly (TSTypeAnnotation (TSLiteralType 1))) "
       "(TSMethodSignature get [] (TSTypeAnnotation (TSLiteralType 2)) method)])"},
  };
  check_types(cases, std::size(cases));
}

// An interface's bases follow expression syntax, so K.L there is a MemberExpression, while the
// dotted name in namespace A.B is a TSQualifiedName. A type parameter's default and its constraint
// print alike: T = A and U extends V each give one type reference after the name, so read the
// expected text together with the source.
TEST(ParserTypeScript, Declarations) {
  // In a VariableDeclarator, _ stands for the missing initializer. A module without a body prints
  // no block, while module M {} prints an empty one. A function without a body is a
  // TSDeclareFunction with or without the word declare, and only the word adds :declare. An
  // overload followed by its implementation does not count as a repeated declaration.
  const Case cases[] = {
      {"interface I<T = A> extends J<T>, K.L { x: T }",
       "(TSInterfaceDeclaration I (TSTypeParameterDeclaration [(TSTypeParameter T (TSTypeReference A))]) "
       "[(TSInterfaceHeritage J (TSTypeParameterInstantiation [(TSTypeReference T)])) (TSInterfaceHeritage (MemberExpression K L))] "
       "(TSInterfaceBody [(TSPropertySignature x (TSTypeAnnotation (TSTypeReference T)))]))"},
      {"type F<in out T, const U extends V> = T;",
       "(TSTypeAliasDeclaration F (TSTypeParameterDeclaration [(TSTypeParameter T :in :out) (TSTypeParameter U (TSTypeReference V) :const)]) (TSTypeReference T))"},
      {"enum E { A = 1, \"b\", C }",
       "(TSEnumDeclaration E (TSEnumBody [(TSEnumMember A 1) (TSEnumMember \"b\") (TSEnumMember C)]))"},
      {"const enum E {}", "(TSEnumDeclaration E (TSEnumBody []) :const)"},
      {"declare enum E {}", "(TSEnumDeclaration E (TSEnumBody []) :declare)"},
      {"namespace A.B { export const x = 1; }",
       "(TSModuleDeclaration (TSQualifiedName A B) (TSModuleBlock [(ExportNamedDeclaration (VariableDeclaration [(VariableDeclarator x 1)] const) [] _ [])]) namespace)"},
      {"module M {}", "(TSModuleDeclaration M (TSModuleBlock []) module)"},
      {"declare module \"m\";", "(TSModuleDeclaration \"m\" module :declare)"},
      {"declare module \"m\" { export default x; }",
       "(TSModuleDeclaration \"m\" (TSModuleBlock [(ExportDefaultDeclaration x)]) module :declare)"},
      {"declare global { var g: G; }",
       "(TSModuleDeclaration global (TSModuleBlock [(VariableDeclaration [(VariableDeclarator (Identifier name=\"g\" (TSTypeAnnotation (TSTypeReference G))) _)] var)]) global :declare :global)"},
      {"declare const c: C;", "(VariableDeclaration [(VariableDeclarator (Identifier name=\"c\" (TSTypeAnnotation (TSTypeReference C))) _)] const :declare)"},
      {"declare function f(): void;", "(TSDeclareFunction f [] (TSTypeAnnotation (TSVoidKeyword)) :declare)"},
      {"declare class C { m(): void; }",
       "(ClassDeclaration C _ (ClassBody [(MethodDefinition m (TSEmptyBodyFunctionExpression _ [] (TSTypeAnnotation (TSVoidKeyword)) _) method)]) :declare)"},
      {"let x!: number;", "(VariableDeclaration [(VariableDeclarator (Identifier name=\"x\" (TSTypeAnnotation (TSNumberKeyword))) _ :definite)] let)"},
      {"function f(): void; function f() {}",
       "(TSDeclareFunction f [] (TSTypeAnnotation (TSVoidKeyword))) (FunctionDeclaration f [] (BlockStatement []))"},
      {"function f<T>(this: W, a?: T, ...r: T[]): asserts a is T {}",
       "(FunctionDeclaration f (TSTypeParameterDeclaration [(TSTypeParameter T)]) "
       "[(Identifier name=\"this\" (TSTypeAnnotation (TSTypeReference W))) (Identifier name=\"a\" (TSTypeAnnotation (TSTypeReference T)) :optional) "
       "(RestElement r (TSTypeAnnotation (TSArrayType (TSTypeReference T))))] "
       "(TSTypeAnnotation (TSTypePredicate :asserts a (TSTypeAnnotation (TSTypeReference T)))) (BlockStatement []))"},
  };
  check_program(cases, std::size(cases));
}

// Flags print in the order of the node's fields, not of the source: private static readonly x?
// ends in :static :optional :readonly private. The _ after a class name is the missing superclass;
// an empty implements list is left out altogether.
TEST(ParserTypeScript, Classes) {
  // A method without a body holds a TSEmptyBodyFunctionExpression whose last child is _, which
  // sets the first constructor overload apart from the implementation after it. An accessibility
  // word or readonly before a constructor parameter wraps it in TSParameterProperty; a decorator
  // alone does not. The last row expects an error, because implements directly after class is not
  // accepted as the class name.
  const Case cases[] = {
      {"abstract class A<T> extends B<T> implements C, D<T> {}",
       "(ClassDeclaration A (TSTypeParameterDeclaration [(TSTypeParameter T)]) B (TSTypeParameterInstantiation [(TSTypeReference T)]) "
       "[(TSClassImplements C) (TSClassImplements D (TSTypeParameterInstantiation [(TSTypeReference T)]))] (ClassBody []) :abstract)"},
      {"class A { private static readonly x?: number = 1; declare y; z!: Z; }",
       "(ClassDeclaration A _ (ClassBody [(PropertyDefinition x (TSTypeAnnotation (TSNumberKeyword)) 1 :static :optional :readonly private) "
       "(PropertyDefinition y _ :declare) (PropertyDefinition z (TSTypeAnnotation (TSTypeReference Z)) _ :definite)]))"},
      {"class A { constructor(public a, protected readonly b = 1, @d c) {} }",
       "(ClassDeclaration A _ (ClassBody [(MethodDefinition constructor (FunctionExpression _ [(TSParameterProperty a public) "
       "(TSParameterProperty (AssignmentPattern b 1) protected :readonly) (Identifier [(Decorator d)] name=\"c\")] (BlockStatement [])) constructor)]))"},
      {"abstract class A { abstract m(): void; protected abstract x: X; override n?() {} }",
       "(ClassDeclaration A _ (ClassBody [(TSAbstractMethodDefinition m (TSEmptyBodyFunctionExpression _ [] (TSTypeAnnotation (TSVoidKeyword)) _) method) "
       "(TSAbstractPropertyDefinition x (TSTypeAnnotation (TSTypeReference X)) _ protected) "
       "(MethodDefinition n (FunctionExpression _ [] (BlockStatement [])) method :optional :override)]) :abstract)"},
      {"class A { static [k: string]: V; [i: number]: W }",
       "(ClassDeclaration A _ (ClassBody [(TSIndexSignature [(Identifier name=\"k\" (TSTypeAnnotation (TSStringKeyword)))] (TSTypeAnnotation (TSTypeReference V)) :static) "
       "(TSIndexSignature [(Identifier name=\"i\" (TSTypeAnnotation (TSNumberKeyword)))] (TSTypeAnnotation (TSTypeReference W)))]))"},
      {"class A { constructor(a: string); constructor(a) {} }",
       "(ClassDeclaration A _ (ClassBody [(MethodDefinition constructor (TSEmptyBodyFunctionExpression _ [(Identifier name=\"a\" (TSTypeAnnotation (TSStringKeyword)))] _) constructor) "
       "(MethodDefinition constructor (FunctionExpression _ [a] (BlockStatement [])) constructor)]))"},
      // Modifier words followed by "(" or ":" are member names.
      {"class A { readonly() {} declare: D; static public() {} }",
       "(ClassDeclaration A _ (ClassBody [(MethodDefinition readonly (FunctionExpression _ [] (BlockStatement [])) method) "
       "(PropertyDefinition declare (TSTypeAnnotation (TSTypeReference D)) _) (MethodDefinition public (FunctionExpression _ [] (BlockStatement [])) method :static)]))"},
      {"class A { static static() {} }",
       "(ClassDeclaration A _ (ClassBody [(MethodDefinition static (FunctionExpression _ [] (BlockStatement [])) method :static)]))"},
      // A second "static" with a name on the next line is that field's name, as in JavaScript.
      {"class A { static static\n x }", "(ClassDeclaration A _ (ClassBody [(PropertyDefinition static _ :static) (PropertyDefinition x _)]))"},
      {"class implements I {}", "error: Unexpected token `implements`"},
  };
  check_program(cases, std::size(cases));
}

// The word type can be a marker or a name. In import type from "m" and import type, { B } it names
// the default import, and in { type } it is the imported name. As a marker it prints on the
// declaration for import type { A }, but on the one specifier for { type A, B }.
TEST(ParserTypeScript, Modules) {
  // A specifier prints two names, so { A } gives A A. The row with export { type A } declares the
  // interface first because a name exported without a source module must be defined; the row that
  // exports from "m" needs no declaration. Exporting a type alias or a declare statement also sets
  // exportKind=type, while exporting an import alias or an overload signature does not.
  const Case cases[] = {
      {"import type A from \"m\";", "(ImportDeclaration [(ImportDefaultSpecifier A)] \"m\" [] importKind=type)"},
      {"import type { A } from \"m\";", "(ImportDeclaration [(ImportSpecifier A A)] \"m\" [] importKind=type)"},
      {"import { type A, B } from \"m\";", "(ImportDeclaration [(ImportSpecifier A A importKind=type) (ImportSpecifier B B)] \"m\" [])"},
      {"import { type } from \"m\";", "(ImportDeclaration [(ImportSpecifier type type)] \"m\" [])"},
      {"import type from \"m\";", "(ImportDeclaration [(ImportDefaultSpecifier type)] \"m\" [])"},
      {"import type, { B } from \"m\";", "(ImportDeclaration [(ImportDefaultSpecifier type) (ImportSpecifier B B)] \"m\" [])"},
      {"import x = require(\"m\");", "(TSImportEqualsDeclaration x (TSExternalModuleReference \"m\"))"},
      {"import type x = require(\"m\");", "(TSImportEqualsDeclaration x (TSExternalModuleReference \"m\") importKind=type)"},
      {"import x = A.B;", "(TSImportEqualsDeclaration x (TSQualifiedName A B))"},
      {"export import x = A;", "(ExportNamedDeclaration (TSImportEqualsDeclaration x A) [] _ [])"},
      {"export = x;", "(TSExportAssignment x)"},
      {"export as namespace N;", "(TSNamespaceExportDeclaration N)"},
      {"export type { A } from \"m\";", "(ExportNamedDeclaration _ [(ExportSpecifier A A)] \"m\" [] exportKind=type)"},
      {"interface A {} export { type A };",
       "(TSInterfaceDeclaration A [] (TSInterfaceBody [])) (ExportNamedDeclaration _ [(ExportSpecifier A A exportKind=type)] _ [])"},
      {"export type T = 1;", "(ExportNamedDeclaration (TSTypeAliasDeclaration T (TSLiteralType 1)) [] _ [] exportKind=type)"},
      {"export declare const x: X;",
       "(ExportNamedDeclaration (VariableDeclaration [(VariableDeclarator (Identifier name=\"x\" (TSTypeAnnotation (TSTypeReference X))) _)] const :declare) [] _ [] exportKind=type)"},
      {"export default interface I {}", "(ExportDefaultDeclaration (TSInterfaceDeclaration I [] (TSInterfaceBody [])))"},
      {"export function f(): void; export function f() {}",
       "(ExportNamedDeclaration (TSDeclareFunction f [] (TSTypeAnnotation (TSVoidKeyword))) [] _ []) (ExportNamedDeclaration (FunctionDeclaration f [] (BlockStatement [])) [] _ [])"},
  };
  check_program(cases, std::size(cases));
}

TEST(ParserTypeScript, Expressions) {
  // Unlike in types, parentheses stay in the tree as nodes. An assignment target may be wrapped in
  // parentheses, assertions and ! at several levels. The function and object rows need their
  // parentheses: at the start of a statement, function or { would begin a declaration or a block.
  // f<T> with nothing after it is an instantiation, while a following argument list or template
  // makes the type arguments part of the call or tag.
  const Case cases[] = {
      {"x as T", "(TSAsExpression x (TSTypeReference T))"},
      {"[1] as const", "(TSAsExpression (ArrayExpression [1]) (TSTypeReference const))"},
      {"a + b as T", "(TSAsExpression (BinaryExpression a + b) (TSTypeReference T))"},
      {"a as any as T", "(TSAsExpression (TSAsExpression a (TSAnyKeyword)) (TSTypeReference T))"},
      {"x satisfies T", "(TSSatisfiesExpression x (TSTypeReference T))"},
      {"a!.b!", "(TSNonNullExpression (MemberExpression (TSNonNullExpression a) b))"},
      {"a?.b!.c", "(ChainExpression (MemberExpression (TSNonNullExpression (MemberExpression a b :optional)) c))"},
      {"(x as any) = 1", "(AssignmentExpression (ParenthesizedExpression (TSAsExpression x (TSAnyKeyword))) = 1)"},
      {"(x as A as B) = 1",
       "(AssignmentExpression (ParenthesizedExpression (TSAsExpression (TSAsExpression x (TSTypeReference A)) (TSTypeReference B))) = 1)"},
      {"((x as any)!) = 1",
       "(AssignmentExpression (ParenthesizedExpression (TSNonNullExpression (ParenthesizedExpression (TSAsExpression x (TSAnyKeyword))))) = 1)"},
      {"<T>x.y", "(TSTypeAssertion (TSTypeReference T) (MemberExpression x y))"},
      {"f<T>(x)", "(CallExpression f (TSTypeParameterInstantiation [(TSTypeReference T)]) [x])"},
      {"a?.b<T>()", "(ChainExpression (CallExpression (MemberExpression a b :optional) (TSTypeParameterInstantiation [(TSTypeReference T)]) []))"},
      {"new A<T>()", "(NewExpression A (TSTypeParameterInstantiation [(TSTypeReference T)]) [])"},
      {"f<T>`t`", "(TaggedTemplateExpression f (TSTypeParameterInstantiation [(TSTypeReference T)]) (TemplateLiteral [(TemplateElement \"t\"=\"t\" :tail)] []))"},
      {"f<T>", "(TSInstantiationExpression f (TSTypeParameterInstantiation [(TSTypeReference T)]))"},
      {"(a: A, b?): R => a",
       "(ArrowFunctionExpression _ [(Identifier name=\"a\" (TSTypeAnnotation (TSTypeReference A))) (Identifier name=\"b\" :optional)] "
       "(TSTypeAnnotation (TSTypeReference R)) a :expression)"},
      {"<T>(x: T) => x",
       "(ArrowFunctionExpression _ (TSTypeParameterDeclaration [(TSTypeParameter T)]) [(Identifier name=\"x\" (TSTypeAnnotation (TSTypeReference T)))] x :expression)"},
      {"async <T>(x) => x", "(ArrowFunctionExpression _ (TSTypeParameterDeclaration [(TSTypeParameter T)]) [x] x :async :expression)"},
      {"async (x: X) => x", "(ArrowFunctionExpression _ [(Identifier name=\"x\" (TSTypeAnnotation (TSTypeReference X)))] x :async :expression)"},
      {"(function <T>(x) {})", "(ParenthesizedExpression (FunctionExpression _ (TSTypeParameterDeclaration [(TSTypeParameter T)]) [x] (BlockStatement [])))"},
      {"({ m<T>(): T {} })",
       "(ParenthesizedExpression (ObjectExpression [(Property m (FunctionExpression _ (TSTypeParameterDeclaration [(TSTypeParameter T)]) [] "
       "(TSTypeAnnotation (TSTypeReference T)) (BlockStatement [])) :method)]))"},
  };
  check_expression(cases, std::size(cases));
}

// The ambiguities, decided as TypeScript decides them.
TEST(ParserTypeScript, Ambiguities) {
  // Apart from spacing, the two rows that begin with "a ?" differ only in the final ": e". Without
  // it, reading c as a return type would use up the only colon and leave the conditional with no
  // alternate, so (b) has to be a parenthesized expression. With it, a colon remains for the
  // conditional.
  const Case cases[] = {
      // "<" ... ">" followed by "(" is a call with type arguments, as in TypeScript.
      {"a < b > (c)", "(CallExpression a (TSTypeParameterInstantiation [(TSTypeReference b)]) [c])"},
      // ... followed by what starts an expression, it is two comparisons.
      {"a < b > c", "(BinaryExpression (BinaryExpression a < b) > c)"},
      {"a < b, c > d", "(SequenceExpression [(BinaryExpression a < b) (BinaryExpression c > d)])"},
      {"f < (x)", "(BinaryExpression f < (ParenthesizedExpression x))"},
      {"a << b", "(BinaryExpression a << b)"},
      // A parenthesized expression, then an arrow in the alternate.
      {"a ? (b) : c => d",
       "(ConditionalExpression a (ParenthesizedExpression b) (ArrowFunctionExpression _ [c] d :expression))"},
      // The arrow with a return type wins when a second ":" follows it.
      {"a ? (b): c => d : e",
       "(ConditionalExpression a (ArrowFunctionExpression _ [b] (TSTypeAnnotation (TSTypeReference c)) d :expression) e)"},
      {"(a, b)", "(ParenthesizedExpression (SequenceExpression [a b]))"},
      {"(a) => a", "(ArrowFunctionExpression _ [a] a :expression)"},
  };
  check_expression(cases, std::size(cases));
  // These words are ordinary names unless a declaration follows on the same line. A line break
  // after the word ends the statement, so "type\nT = 1;" is the expression type and then an
  // assignment to T. Such rows give two statements, of which check_expression would see just the
  // first.
  const Case statements[] = {
      {"type = 1;", "(ExpressionStatement (AssignmentExpression type = 1))"},
      {"declare = 1;", "(ExpressionStatement (AssignmentExpression declare = 1))"},
      {"namespace\nN;", "(ExpressionStatement namespace) (ExpressionStatement N)"},
      {"abstract\nclass A {}", "(ExpressionStatement abstract) (ClassDeclaration A _ (ClassBody []))"},
      {"type\nT = 1;", "(ExpressionStatement type) (ExpressionStatement (AssignmentExpression T = 1))"},
      {"let x: typeof y;", "(VariableDeclaration [(VariableDeclarator (Identifier name=\"x\" (TSTypeAnnotation (TSTypeQuery y))) _)] let)"},
  };
  check_program(statements, std::size(statements));
}

TEST(ParserTypeScript, JsxFilesAndAssertions) {
  // In a .tsx file <T> opens an element, as the third row shows, so an arrow's type parameters
  // need a comma or an extends clause to be recognized. The comma leaves no trace in the tree. Tag
  // names print in full because the short form covers only Identifier nodes. The final _ of the
  // self-closing element is its missing closing tag.
  const Case tsx[] = {
      {"<T,>(x: T) => x",
       "(ArrowFunctionExpression _ (TSTypeParameterDeclaration [(TSTypeParameter T)]) [(Identifier name=\"x\" (TSTypeAnnotation (TSTypeReference T)))] x :expression)"},
      {"<T extends U>(x) => x",
       "(ArrowFunctionExpression _ (TSTypeParameterDeclaration [(TSTypeParameter T (TSTypeReference U))]) [x] x :expression)"},
      {"<T>x</T>", "(JSXElement (JSXOpeningElement (JSXIdentifier name=\"T\") []) [(JSXText value=\"x\" raw=\"x\")] (JSXClosingElement (JSXIdentifier name=\"T\")))"},
      {"<C<T> />", "(JSXElement (JSXOpeningElement (JSXIdentifier name=\"C\") (TSTypeParameterInstantiation [(TSTypeReference T)]) [] :selfClosing) [] _)"},
  };
  check_expression(tsx, std::size(tsx), SourceType::tsx());
  // The range is zero-based and leaves out its end: in "x = <a/>" the < is at 4, so 4-5 covers
  // that one character.
  EXPECT_EQ(error("x = <a/>", SourceType::ts()), "JSX syntax is disabled for this file; use a .jsx or .tsx file name @4-5");
}

TEST(ParserTypeScript, DeclarationFiles) {
  // Under the declaration flag a const needs neither an initializer nor the word declare. eval,
  // which strict code may not bind, is accepted as the name of a declared function. intrinsic as
  // the whole type of an alias gives a keyword node, not a reference to a type of that name.
  const Case cases[] = {
      {"export const x: number;", "(ExportNamedDeclaration (VariableDeclaration [(VariableDeclarator (Identifier name=\"x\" (TSTypeAnnotation (TSNumberKeyword))) _)] const) [] _ [])"},
      {"declare function eval(x: string): any;",
       "(TSDeclareFunction eval [(Identifier name=\"x\" (TSTypeAnnotation (TSStringKeyword)))] (TSTypeAnnotation (TSAnyKeyword)) :declare)"},
      {"type Uppercase<S extends string> = intrinsic;",
       "(TSTypeAliasDeclaration Uppercase (TSTypeParameterDeclaration [(TSTypeParameter S (TSStringKeyword))]) (TSIntrinsicKeyword))"},
  };
  check_program(cases, std::size(cases), dts());
}

// Mistakes that TypeScript's own parser rejects.
TEST(ParserTypeScript, Mistakes) {
  // "type A = B<>;" gives 10-12 because both brackets are marked, and "x as" gives 4-4, an empty
  // range after its four characters. For a repeated modifier the range covers the second word.
  // With two mistakes the earlier one is reported: in static public static, the misplaced public
  // at 17 is named before the second static is reached.
  const Case cases[] = {
      {"let x: = 1;", "Unexpected token `=` @7-8"},
      {"let x: Array<number;", "Expected `>` but found `;` @19-20"},
      {"type A = B<>;", "Type argument list cannot be empty @10-12"},
      {"function f<>() {}", "Type parameter list cannot be empty @10-12"},
      {"let a: string | ;", "Unexpected token `;` @16-17"},
      {"enum E { 1 = 2 }", "An enum member cannot have a numeric name @9-10"},
      {"function f(...a: A[], b) {}", "Comma is not permitted after the rest element @20-21"},
      {"interface I extends {}", "Unexpected token `{` @20-21"},
      {"x as", "Unexpected end of input @4-4"},
      {"abstract interface I {}", "Unexpected token `interface` @9-18"},
      {"f<T>.x", "An instantiation expression cannot be followed by a property access @4-5"},
      {"async?.b(x) => y", "Unexpected token `=>` @12-14"},
      {"async?.<T>()(x) => y", "Unexpected token `=>` @16-18"},
      {"type T = { [K in A]: B; x: 1 };", "Expected `}` but found `x` @24-25"},
      {"class A { m(): void x }", "Unexpected token `x` @20-21"},
      {"let x: (a: A => void;", "Expected `,` but found `=>` @13-15"},
      {"class A { public public x; }", "Accessibility modifier already seen @17-23"},
      {"class A { public private x; }", "Accessibility modifier already seen @17-24"},
      {"class A { static static m() {} }", "`static` modifier already seen @17-23"},
      {"class A { readonly readonly x; }", "`readonly` modifier already seen @19-27"},
      {"class A { static public static x; }", "'public' modifier must precede 'static' modifier @17-23"},
      {"class A { public static static x; }", "`static` modifier already seen @24-30"},
      {"abstract class A { abstract abstract m(); }", "`abstract` modifier already seen @28-36"},
      {"class A { constructor(public protected x) {} }", "Accessibility modifier already seen @29-38"},
      {"class A { constructor(readonly readonly x) {} }", "`readonly` modifier already seen @31-39"},
      {"import type A, { B } from \"m\";", "A type-only import can specify a default import or named bindings, but not both @15-20"},
      {"import type A, * as B from \"m\";", "A type-only import can specify a default import or named bindings, but not both @15-21"},
      {"interface A {} export { type A, B };", "Export `B` is not defined @32-33"},
      {"function f(a = 1) { function a() {} }", "Identifier `a` has already been declared @29-30"},
      {"namespace N { export * from \"m\"; }", "Export declarations are not permitted in a namespace @14-32"},
  };
  // Calls error() directly, since the table helpers compare trees and drop the range. A source
  // that parses gives "ok", which matches no row, so an accepted mistake fails as well.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(error(c.source, SourceType::ts()), c.tree);
  }
}

// Nesting this deep must end in a diagnostic. A recursive parser without a limit could use up the
// call stack and crash the test program instead of returning an error.
TEST(ParserTypeScript, DeepTypesAreBounded) {
  std::string deep = "type T = ";
  for (int i = 0; i < 20000; ++i) deep += "Array<";
  deep += "x";
  // The closing brackets match the opening ones, so the depth is the only thing wrong with the
  // source.
  for (int i = 0; i < 20000; ++i) deep += ">";
  deep += ";";
  std::string tuples = "let x: " + std::string(20000, '[') + "x" + std::string(20000, ']') + ";";
  for (const std::string& src : {deep, tuples}) {
    std::string e = error(src, SourceType::ts());
    // error() adds a position after the message, so only the first 17 characters, the length of
    // the expected text, are compared.
    EXPECT_EQ(e.substr(0, 17), "too deeply nested");
  }
}

// Each "(" is tried as an arrow's head and then as a parenthesized expression, each "b <" as type
// arguments and then as a comparison: without remembering the attempts that failed, forty levels
// would take about 2^40 attempts.
TEST(ParserTypeScript, FailedSpeculationsAreNotRepeated) {
  // Three shapes of the same problem: a plain operand, a further < inside the possible type
  // arguments, and this, which is both an expression and a type.
  for (std::string level : {"(a = b < ", "(a = b < c < ", "(a = this < b < "}) {
    std::string src;
    for (int i = 0; i < 40; ++i) src += level;
    // Each level opens one parenthesis, so forty close the source. The < signs need nothing to
    // close them because they turn out to be comparisons, which makes the whole text valid.
    src += "x" + std::string(40, ')') + ";";
    SCOPED_TRACE(level);
    // No time is measured: if failed attempts were repeated, this call would in practice not
    // return.
    EXPECT_EQ(error(src, SourceType::ts()), "ok");
  }
  // A type assertion whose type fails reports that failure without parsing the type again.
  std::string assertions;
  for (int i = 0; i < 40; ++i) assertions += "<a<(p = ";
  assertions += "x";
  // Forty levels of eight characters and the x make 321, so the failure lies at the end of input,
  // with the empty range 321-321.
  EXPECT_EQ(error(assertions, SourceType::ts()), "Expected `,` but found end of input @321-321");
}

}  // namespace
