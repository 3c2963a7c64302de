// The recursive-descent parser behind `parse` (private to src/syntax/parser/).
//
// One Parser per call: it pulls tokens from the Lexer, builds nodes in the call's arena and stops at
// the first error (`fail`), after which every parse_* function returns null and unwinds. Grammar
// areas live in their own files (expression.cc, statement.cc, function.cc, class.cc, module.cc,
// pattern.cc, jsx.cc, scope.cc); the TypeScript syntax hooks in at the places marked "TypeScript
// hook", where JavaScript parses nothing.
//
// Nesting: every recursive entry point takes a DepthGuard; past ParseOptions::max_nesting the parse
// fails with "too deeply nested". Left-deep chains (a.b.c, f()(), a + b + c) are built with loops.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "syntax/arena.h"
#include "syntax/ast/ast.h"
#include "syntax/lexer.h"
#include "syntax/parser.h"
#include "syntax/token.h"

namespace jsxc::syntax {

// Positions of constructs that are errors unless the expression turns out to be a pattern (or the
// other way round), as the cover grammar needs them. kNoPos when absent.
struct CoverErrors {
  uint32_t shorthand_assign = kNoPos;  // "{a = 1}": only valid as a pattern
  uint32_t trailing_comma = kNoPos;    // "[...a,]": invalid as a pattern
  uint32_t paren_assign = kNoPos;      // "({a}) = 1"
  uint32_t paren_bind = kNoPos;        // "((a)) => 1"
  uint32_t double_proto = kNoPos;      // "{__proto__: 1, __proto__: 2}": valid only as a pattern
};

// How a name is bound (for redeclaration checks).
enum class Bind : uint8_t { None, Var, Lexical, Function, SimpleCatch, Outside };

// Function context bits.
inline constexpr uint32_t kCtxFunction = 1u << 0;  // inside a non-arrow function (or an arrow inside one)
inline constexpr uint32_t kCtxAsync = 1u << 1;  // "await" is an operator
inline constexpr uint32_t kCtxGenerator = 1u << 2;  // "yield" is an operator
inline constexpr uint32_t kCtxSuperProperty = 1u << 3;  // super.x allowed
inline constexpr uint32_t kCtxSuperCall = 1u << 4;  // super() allowed
inline constexpr uint32_t kCtxNewTarget = 1u << 5;  // new.target allowed
inline constexpr uint32_t kCtxReturn = 1u << 6;  // return allowed
inline constexpr uint32_t kCtxClassField = 1u << 7;  // class field initializer or static block: no "arguments"
inline constexpr uint32_t kCtxStaticBlock = 1u << 8;  // static block: "await" is reserved
inline constexpr uint32_t kCtxTopAwait = 1u << 9;  // module top level: "await" is an operator

// Scope flags.
inline constexpr uint8_t kScopeTop = 1;
inline constexpr uint8_t kScopeFunction = 2;  // a var scope
inline constexpr uint8_t kScopeSimpleCatch = 4;
inline constexpr uint8_t kScopeArrow = 8;
inline constexpr uint8_t kScopeStaticBlock = 16;
// TypeScript module bodies: "namespace N {}" (a var there stays in N) and the bodies of ambient
// modules, "declare module 'm' {}" and "declare global {}" (whose names are the file's too).
inline constexpr uint8_t kScopeNamespace = 32;
inline constexpr uint8_t kScopeAmbientModule = 64;
inline constexpr uint8_t kScopeGlobal = 128;

// Name table slot bits.
inline constexpr uint8_t kSlotExported = 1;      // the module exports the name
inline constexpr uint8_t kSlotFileDeclared = 2;  // TypeScript: a value or type of that name is declared at the file's top level
inline constexpr uint8_t kSlotDeclared = 4;      // TypeScript: ... declared anywhere in the file

// The parser's list-building stack: the items pushed since a mark become one list (take_list).
// Its storage grows by doubling and is kept for the whole parse.
class ScratchStack {
 public:
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  Node* const* data() const { return data_.get(); }
  Node*& operator[](size_t i) { return data_[i]; }
  void push_back(Node* n) {
    if (size_ == cap_) grow(size_ + 1);
    data_[size_++] = n;
  }
  void truncate(size_t n) { size_ = n; }  // drops the items from `n` on (n <= size())
  // Drops the items from `n` on (or, past the end, adds null items).
  void resize(size_t n) {
    if (n > cap_) grow(n);
    for (size_t i = size_; i < n; ++i) data_[i] = nullptr;
    size_ = n;
  }
  void reserve(size_t n) {
    if (n > cap_) grow(n);
  }

 private:
  [[gnu::noinline]] void grow(size_t n) {
    size_t cap = cap_ ? cap_ * 2 : 64;
    if (cap < n) cap = n;
    auto data = std::make_unique_for_overwrite<Node*[]>(cap);
    for (size_t i = 0; i < size_; ++i) data[i] = data_[i];
    data_ = std::move(data);
    cap_ = cap;
  }

  std::unique_ptr<Node*[]> data_;
  size_t size_ = 0;
  size_t cap_ = 0;
};

class Parser {
 public:
  struct Label {
    std::string_view name;
    bool loop;
    uint32_t label_start;
    uint32_t body_start;  // "a: b: while (x)": a's body is the statement labeled b
    // Labels nested deeper than kLinearLabels in their function are found through the name table:
    // the previous such label of that spelling (maybe an enclosing function's) or kNoPos, and the
    // slot (kNoPos for the shallow ones, which are searched in order).
    uint32_t older;
    uint32_t slot;
  };
  static constexpr uint32_t kLinearLabels = 8;

  Parser(Arena& arena, std::string_view source, SourceType type, const ParseOptions& options);
  ParseResult run();

  // ---- tokens -------------------------------------------------------------------------------
  Token& tok() { return lex_.tok(); }
  Tok kind() { return lex_.tok().kind; }
  bool at(Tok k) { return lex_.tok().kind == k; }
  void next() { lex_.next(); }  // a lexer failure is in failed_ and diag_ already
  bool eat(Tok k) {
    if (!at(k)) return false;
    next();
    return true;
  }
  // Fails with "Expected `x` but found ..." when not there.
  bool expect(Tok k) {
    if (!at(k)) return expect_failed(k);
    next();
    return true;
  }
  [[gnu::noinline]] bool expect_failed(Tok k);
  // An unescaped Identifier token with this name ("async", "of", ...).
  bool at_contextual(std::string_view name) {
    const Token& t = lex_.tok();
    return t.kind == Tok::Identifier && !(t.flags & kTokEscaped) && t.value == name;
  }
  bool eat_contextual(std::string_view name);
  // The token after the current one (the lexer is rewound afterwards).
  Token peek();
  bool can_insert_semicolon();
  // Consumes ";" or applies ASI, failing otherwise.
  bool semicolon() {
    if (!at(Tok::Semicolon)) return semicolon_missing();
    next();
    return true;
  }
  [[gnu::noinline]] bool semicolon_missing();
  uint32_t prev_end() const { return lex_.prev_end(); }

  // ---- errors -------------------------------------------------------------------------------
  std::nullptr_t fail(std::string_view message, uint32_t start, uint32_t end);
  std::nullptr_t unexpected();  // "Unexpected token `x`" at the current token
  std::string_view format(std::string_view a, std::string_view b, std::string_view c = {});
  bool failed() const { return failed_; }

  struct DepthGuard {
    Parser* p;
    bool ok;
    explicit DepthGuard(Parser* parser) : p(parser), ok(++parser->depth_ <= parser->options_.max_nesting) {
      if (!ok) p->fail("too deeply nested", p->tok().start, p->tok().end);
    }
    ~DepthGuard() { --p->depth_; }
    explicit operator bool() const { return ok; }
  };

  template <class T>
  T* make(uint32_t start) { return make_node<T>(arena_, start, prev_end()); }
  template <class T>
  T* make(uint32_t start, uint32_t end) { return make_node<T>(arena_, start, end); }
  // Moves scratch items [mark, end) into an exactly sized arena list and drops them from scratch.
  // The lists made most often (arguments, parameters, statements, declarators, the members of
  // object and array literals, JSX attributes and children) grow in the arena instead, with no
  // copy at the end.
  NodeList take_list(size_t mark);

  // A list of items separated by commas that ends at `close` ("(a, b)", "[a, , b]", "{ a, b, }"),
  // parsed from the token after the opening one through `close`, which is consumed. `item` parses
  // one item, pushing what it makes on the scratch list, and returns false after a failure; an item
  // that is a hole ("[a, , b]") consumes nothing. A comma may follow the last item. After an item,
  // a token that is neither a comma nor `close` is reported as a missing `close`, or as a missing
  // comma with `expect_comma`.
  template <class Item>
  bool parse_comma_list(Tok close, bool expect_comma, Item&& item) {
    while (!at(close)) {
      if (failed_ || !item()) return false;
      if (at(close)) break;
      if (expect_comma ? !expect(Tok::Comma) : !eat(Tok::Comma) && !expect(close)) return false;
    }
    next();
    return true;
  }

  // ---- statements (statement.cc) --------------------------------------------------------------
  enum class StmtContext : uint8_t { TopLevel, Block, Single, Label, If };
  bool parse_statement_list(NodeList& out, Tok end, bool directives, bool top_level);
  Node* parse_statement(StmtContext ctx);
  Node* parse_block(bool new_scope = true);
  Node* parse_var_statement(VarKind kind, uint32_t start);
  Node* parse_variable_declarations(VarKind kind, uint32_t start, bool no_in, bool in_for);
  Node* parse_if();
  Node* parse_for();
  Node* parse_for_in_of(uint32_t start, Node* left, bool await, bool is_of);
  Node* parse_while();
  Node* parse_do_while();
  Node* parse_return();
  Node* parse_break_continue(bool is_break);
  Node* parse_throw();
  Node* parse_try();
  Node* parse_switch();
  Node* parse_with();
  Node* parse_labeled(Node* label, uint32_t start, StmtContext ctx);
  Node* parse_expression_statement(Node* expr, uint32_t start);
  // At "let": whether it starts a declaration; if so, the current token is the one after it.
  bool at_let_declaration(StmtContext ctx);
  bool import_is_expression();
  // "catch (e) { for (var e of x); }" is an error (a plain "var e" there is allowed).
  bool check_for_of_var_against_catch(Node* target);
  bool is_using_declaration(bool in_for);
  bool is_await_using_declaration(bool in_for);
  Node* parse_loop_body();

  // ---- expressions (expression.cc) ---------------------------------------------------------
  Node* parse_expression(bool no_in = false, CoverErrors* ce = nullptr) {
    uint32_t start = tok().start;
    Node* first = parse_assign(no_in, ce);
    if (!first || !at(Tok::Comma)) return first;
    return parse_sequence(first, start, no_in, ce);
  }
  // After the first expression of a sequence ("a, b, c"), at the first comma.
  [[gnu::noinline]] Node* parse_sequence(Node* first, uint32_t start, bool no_in, CoverErrors* ce);
  Node* parse_assign(bool no_in = false, CoverErrors* ce = nullptr);
  [[gnu::noinline]] Node* parse_assign_rest(bool no_in, CoverErrors* ce, uint32_t start, uint32_t pure, Node* operand,
                                            bool chained);
  Node* parse_conditional(bool no_in, CoverErrors* ce);
  // The layers of an assignment expression split where a parsed operand goes on (`start` is where
  // it began): after a conditional's first operand, after a left-hand side (postfix operators and
  // "**"), after "**"'s left operand, and after a primary expression (subscripts and a pure mark).
  // (Both inline in expression.cc, in front of the layers in parse_conditional_ops and
  // parse_postfix_ops, which they skip when no token of theirs follows.)
  Node* parse_conditional_rest(Node* expr, uint32_t start, bool no_in, CoverErrors* ce);
  Node* parse_postfix_rest(Node* expr, uint32_t start, int mode, CoverErrors* ce);
  Node* parse_conditional_ops(Node* expr, uint32_t start, bool no_in, CoverErrors* ce);
  Node* parse_postfix_ops(Node* expr, uint32_t start, int mode, CoverErrors* ce);
  Node* parse_exponent_rest(Node* expr, uint32_t start, int mode, bool saw_unary);
  Node* parse_lhs_rest(Node* expr, uint32_t start, uint32_t pure, CoverErrors* ce);
  // A name (not "async" or "await"), a literal, or a primary expression that parse_unary would
  // parse as parse_primary does (no prefix operator, "await", "new" or TypeScript "<T>").
  bool starts_primary_operand();
  Node* parse_leaf_or_conditional(uint32_t start, uint32_t pure, bool no_in, CoverErrors* ce, Node* operand,
                                  bool chained);
  // A name that no rule restricts (so neither "async", "await" nor "yield") or a literal, or null
  // with nothing consumed (or after a failure).
  [[gnu::always_inline]] inline Node* parse_plain_operand();
  Node* parse_binary(Node* left, uint32_t left_start, int min_prec, bool no_in);
  std::nullptr_t fail_private_without_in(Node* name);
  // `mode`: kUnaryOperand for the operand of a prefix operator or await (a "**" after it is an
  // error: "-a ** b"), kUpdateOperand for the operand of "++"/"--" (which "**" does not join),
  // kRelationalOperand where the operand may be the left side of a relational operator (only
  // there may "#x in obj" start).
  static constexpr int kUnaryOperand = 1, kUpdateOperand = 2, kRelationalOperand = 3;
  Node* parse_unary(CoverErrors* ce, int mode = 0);
  Node* parse_lhs(CoverErrors* ce);
  Node* parse_subscripts(Node* base, uint32_t start, bool no_call, CoverErrors* ce);
  Node* parse_primary(CoverErrors* ce);
  // At "async": is it "async x =>"? ("for await (async of x)" is a loop over `async`.)
  bool arrow_follows_async_param();
  Node* parse_new();
  Node* parse_paren_or_arrow(bool can_be_arrow);
  Node* parse_array_literal(CoverErrors* ce);
  Node* parse_object_literal(CoverErrors* ce);
  Node* parse_object_member(CoverErrors* ce, bool& has_proto);
  Node* parse_property_name(bool& computed, bool allow_private);
  Node* parse_template_literal(bool tagged);
  bool parse_template_parts(bool tagged, bool type_parts, NodeList& parts);
  Node* parse_string_literal();
  Node* parse_numeric_literal();
  Node* parse_regexp();
  Node* parse_identifier_reference();
  Node* parse_identifier_name();  // any IdentifierName, keywords included ("a.if")
  Node* parse_private_name();
  Node* parse_yield(bool no_in);
  Node* parse_await(uint32_t start);
  Node* parse_import_call_or_meta(uint32_t start);
  Node* parse_super();
  bool parse_arguments(NodeList& out, CoverErrors* ce);
  bool parse_arguments_inline(NodeList& out, CoverErrors* ce);  // the same, inline in expression.cc (a call's arguments)
  bool check_cover(CoverErrors& ce, bool pattern_errors);  // reports pending cover errors
  Node* mark_pure(Node* expr, uint32_t pure_comment);

  // ---- functions (function.cc) -------------------------------------------------------------
  Node* parse_function(uint32_t start, bool statement, bool async, bool allow_anonymous, StmtContext ctx);
  // Parameters and body of a function or method, parsed in context `ctx`. `id` (may be null) is
  // re-checked when the body's directives make the function strict.
  // TypeScript: the type parameters and return type around the parameters, and whether the body
  // may be left out ("function f(): void;", a method overload), in which case `no_body` is set.
  struct TsSignatureParts {
    Node* type_parameters = nullptr;
    Node* return_type = nullptr;
    bool body_optional = false;
    bool no_body = false;
  };
  bool parse_function_params_and_body(NodeList& params, Node*& body, uint32_t ctx, Node* id, bool unique_params,
                                      TsSignatureParts* ts_parts = nullptr);
  bool parse_formal_params(NodeList& out);
  Node* parse_arrow(uint32_t start, NodeList params, bool async, bool no_in);
  Node* parse_method(uint32_t start, bool generator, bool async, uint32_t ctx, bool body_optional = false);
  struct FunctionState {
    uint32_t ctx, yield_pos, await_pos, await_ident_pos, loop_depth, switch_depth;
    bool strict;
    uint32_t label_base;
  };
  void enter_function(FunctionState& saved, uint32_t ctx);
  void leave_function(FunctionState& saved);
  Node* parse_function_body(bool& became_strict);
  // Declares the parameters' names; checks duplicates and (when the body made the function strict)
  // the strict-mode name rules.
  bool declare_params(NodeList& params);
  bool check_params_after_body(NodeList& params, bool allow_duplicates, bool became_strict, bool simple);
  static bool is_simple_params(const NodeList& params);

  // ---- classes (class.cc) ------------------------------------------------------------------------
  Node* parse_class(uint32_t start, bool statement, bool allow_anonymous, NodeList decorators);
  Node* parse_class_member(bool derived, bool& has_constructor);
  bool parse_decorators(NodeList& out);
  // After decorators, at the class they decorate ("class", or "abstract class" and "declare class"
  // in TypeScript); `start` is where the class begins.
  Node* parse_decorated_class(uint32_t start, NodeList decorators, bool allow_anonymous);
  struct TsMemberModifiers {
    Access access = Access::None;
    bool is_static = false, abstract = false, override = false, readonly = false, declare = false;
  };
  bool parse_ts_member_modifiers(TsMemberModifiers& mods);
  bool add_ts_modifier(TsMemberModifiers& mods, const Token& word);
  Node* parse_decorator();

  // ---- modules (module.cc) ---------------------------------------------------------------------
  Node* parse_import_declaration(uint32_t start);
  Node* parse_export_declaration(uint32_t start, NodeList decorators);
  Node* parse_module_export_name();
  Node* parse_module_source();
  bool parse_import_attributes(NodeList& out);
  // Marks `name` exported (a second export of it is an error); `slot`, when given, receives its
  // name table slot (kNoPos in TypeScript, which lets a name be exported more than once).
  bool record_export_name(std::string_view name, uint32_t start, uint32_t end, uint32_t* slot = nullptr);
  bool record_exported_bindings(Node* declaration);
  bool check_local_exports();

  // ---- patterns (pattern.cc) ---------------------------------------------------------------------
  Node* parse_binding_target() {  // identifier or pattern
    if (at(Tok::LBracket)) return parse_array_binding();
    if (at(Tok::LBrace)) return parse_object_binding();
    return parse_binding_identifier();
  }
  Node* parse_binding_element();  // target with optional default
  Node* parse_binding_identifier();
  Node* parse_array_binding();
  Node* parse_object_binding();
  // Reinterprets an expression as an assignment target ("[a, b] = c", arrow parameters).
  Node* to_pattern(Node* expr, bool binding);
  bool to_pattern_list(NodeList& list, bool binding);
  // Checks an assignment target / binding; with a Bind other than None declares the bound names.
  bool check_lval_simple(Node* expr, Bind bind);
  static Node* ts_wrapped_expression(Node* expr);  // the operand of "x as T", "x!", "<T>x"
  bool check_lval_pattern(Node* expr, Bind bind);
  bool check_binding_identifier(Node* node, Bind bind) {
    auto* id = static_cast<Identifier*>(node);
    if ((strict_ && !ts() && (id->name == "eval" || id->name == "arguments")) ||
        (bind == Bind::Lexical && id->name == "let"))
      return fail_binding_identifier(id, bind);
    return declare_name(id->name, bind, id->start, id->end);
  }
  [[gnu::noinline]] bool fail_binding_identifier(const Identifier* id, Bind bind);
  // Reserved-word checks for an identifier used as a reference or as a binding. Only an escaped
  // name, or one of the few spellings the rules name (see may_be_restricted_name), goes on to
  // the full check.
  bool check_identifier(std::string_view name, uint32_t start, uint32_t end, bool escaped, bool binding) {
    if (!escaped && !may_be_restricted_name(name)) return true;
    return check_identifier_slow(name, start, end, escaped, binding);
  }
  // Whether `name` has the length and first letter of one of "let", "eval", "yield", "await",
  // "static", "public", "package", "private", "arguments", "interface", "protected", "implements".
  static bool may_be_restricted_name(std::string_view name) {
    constexpr auto bit = [](char c) { return 1u << (c - 'a'); };
    static constexpr uint32_t kFirstLetters[11] = {
        0, 0, 0, bit('l'), bit('e'), bit('y') | bit('a'), bit('s') | bit('p'), bit('p'), 0,
        bit('a') | bit('i') | bit('p'), bit('i')};
    if (name.size() > 10) return false;
    uint32_t letters = kFirstLetters[name.size()];
    if (!letters) return false;  // the empty name among them
    unsigned first = static_cast<unsigned char>(name[0]) - 'a';
    return first < 26 && ((letters >> first) & 1);
  }
  [[gnu::noinline]] bool check_identifier_slow(std::string_view name, uint32_t start, uint32_t end, bool escaped,
                                               bool binding);

  // ---- JSX (jsx.cc) -----------------------------------------------------------------------------------
  Node* parse_jsx_element(uint32_t start, bool in_children, bool after_lt = false);  // at "<" (see jsx.cc)
  Node* parse_jsx_element_name();
  Node* parse_jsx_attribute_value();
  Node* parse_jsx_expression_container(uint32_t start, bool in_attribute);

  // ---- scopes and names (scope.cc) --------------------------------------------------------------------
  void enter_scope(uint8_t flags) { scopes_.push_back({flags, static_cast<uint32_t>(entries_.size())}); }
  void exit_scope();
  bool declare_name(std::string_view name, Bind bind, uint32_t start, uint32_t end);
  bool treat_functions_as_var(uint32_t scope_index);
  bool top_scope_declares(uint32_t slot);
  // TypeScript: notes a declaration of `name` (a value, a type or a namespace) in the current scope,
  // or with `hoisted` in the scope a "var" there binds in, for the check of the file's exports.
  void note_ts_declaration(std::string_view name, bool hoisted);
  void note_ts_declaration_in_slot(uint32_t slot, bool hoisted);  // `slot`: find_slot(name)
  bool ts_declaration_is_file_level(bool hoisted) const;
  void flush_ts_declarations();  // the noted names into the name table's bits
  struct TsDeclaration {
    std::string_view name;
    bool file_level;
  };
  ArenaVec<TsDeclaration> ts_declarations_;  // noted, not yet in the name table
  // TypeScript: a function declaration binds in its block in strict code, else in its function
  // ("function f(a) { { function a() {} } }"), where a parameter of that name is a duplicate.
  bool check_ts_function_name(std::string_view name, uint32_t start, uint32_t end);
  void enter_class_privates();
  bool exit_class_privates();
  // kind: 0 field or method, 1 getter, 2 setter.
  bool declare_private(std::string_view name, uint8_t kind, bool is_static, uint32_t start, uint32_t end);
  void use_private(std::string_view name, uint32_t start, uint32_t end);
  void drop_private_names(size_t count);  // keeps the first `count`


  // ---- TypeScript (typescript_types.cc, typescript_declarations.cc) -------------------------------
  bool ts() const { return type_.typescript(); }
  // Speculative parsing: a snapshot of the lexer and of the parser state that a failed attempt
  // could have changed. `rollback` also clears the failure of the attempt, and it is the one place
  // that drops what a failed parse left on the scratch list: a failure is only ever undone by a
  // rollback, so the paths that fail just return (the list is dropped with the parser otherwise).
  struct Snapshot {
    Lexer::State lex;
    size_t scratch;
    size_t private_uses;
    uint32_t private_frames, private_names;  // a class left unfinished by a failed attempt is dropped
    uint32_t yield_pos, await_pos, await_ident_pos, potential_arrow_at;
    bool failed;
  };
  Snapshot snapshot();
  void rollback(const Snapshot& s);

  // Types.
  Node* parse_ts_type();                      // a whole type, conditional and function types included
  Node* parse_ts_type_annotation();           // at ":"; a TSTypeAnnotation
  Node* parse_ts_type_annotation_at(uint32_t start);  // after the ":" (or "=>") at `start`
  Node* parse_ts_return_type();               // at ":"; a type or a type predicate
  Node* parse_ts_type_parameters();           // at "<"; a TSTypeParameterDeclaration
  // At "<"; a TSTypeParameterInstantiation. With `leave_closing` the current token stays at the
  // closing ">" (a JSX tag goes on after it in its own lexer mode).
  Node* parse_ts_type_arguments(bool leave_closing = false);
  // In an expression at "<": type arguments when they parse and what follows fits ("f<T>(x)",
  // "f<T>;"), else null with the lexer rolled back (a comparison).
  Node* try_parse_ts_type_arguments_in_expression();
  Node* parse_ts_union_or_higher();
  Node* parse_ts_intersection_or_higher();
  bool ts_type_starts_plain();
  // After the first member (at `start`, after a leading "|" or "&" when `leading`).
  Node* parse_ts_union_rest(uint32_t start, bool leading, Node* first);
  Node* parse_ts_intersection_rest(uint32_t start, bool leading, Node* first);
  Node* parse_ts_type_operator_or_higher();
  Node* parse_ts_postfix_type();
  Node* parse_ts_primary_type();
  Node* parse_ts_function_type(uint32_t start, bool constructor, bool abstract);
  Node* parse_ts_type_reference();
  Node* parse_ts_entity_name(bool allow_reserved);
  Node* parse_ts_type_query();
  Node* parse_ts_import_type(bool in_typeof);
  Node* parse_ts_tuple_type();
  Node* parse_ts_object_type();               // type literal or mapped type
  Node* parse_ts_mapped_type(uint32_t start);
  Node* parse_ts_template_literal_type();
  Node* parse_ts_literal_type();
  Node* parse_ts_infer_type();
  Node* parse_ts_type_predicate_or_type(bool allow_asserts);
  bool is_ts_start_of_function_type();
  bool is_ts_start_of_mapped_type();
  bool is_ts_unambiguous_index_signature();
  bool parse_ts_type_members(NodeList& out);  // at "{"; through "}"
  Node* parse_ts_type_member();
  Node* parse_ts_index_signature(uint32_t start, bool readonly, bool is_static, Access access);
  bool parse_ts_signature(NodeList& params, Node*& type_params, Node*& return_type, bool return_colon);
  // Parameters of a signature or function: decorators, modifiers ("public x"), "this", "?" and
  // type annotations.
  Node* parse_ts_parameter_modifiers_and_element(bool allow_properties);

  // Arrow functions with types: "(a: T): R => x", "<T>(a) => a", "async <T>(a) => a".
  Node* try_parse_ts_arrow(uint32_t start, bool async, bool no_in);
  bool ts_tsx_generic_arrow_ahead();

  // Declarations and statements.
  Node* try_parse_ts_declaration_statement(uint32_t start, StmtContext ctx);
  Node* parse_ts_declaration(uint32_t start, bool declare, bool& matched);
  Node* parse_ts_interface(uint32_t start, bool declare);
  Node* parse_ts_type_alias(uint32_t start, bool declare);
  Node* parse_ts_enum(uint32_t start, bool is_const, bool declare);
  Node* parse_ts_module(uint32_t start, bool declare);
  Node* parse_ts_module_block(uint8_t scope_flags);
  Node* parse_ts_import_equals(uint32_t start, Node* id, ValueKind kind);
  bool parse_ts_heritage_list(NodeList& out, bool interface);
  bool ts_word_starts_declaration(std::string_view word);
  // After "export": "export =", "export as namespace", "export import", "export declare",
  // "export interface / type / enum / namespace / abstract class". `matched` is false (nothing
  // consumed) for the JavaScript forms.
  Node* parse_ts_export(uint32_t start, NodeList decorators, bool& matched);
  static SourceKind ts_source_kind(const NodeList& body);
  ValueKind parse_ts_specifier_kind();  // "type" before an import or export specifier
  bool peek_is_import_from_source();    // "import type from 'm'": the word after "from" is a string
  Node* parse_ts_as_or_satisfies(Node* left, uint32_t start);  // at "as" / "satisfies"
  Node* parse_ts_type_assertion();                              // "<T>x" (not in JSX files)
  // At "<" after `callee` in a chain: "f<T>(x)", "f<T>`t`", "f<T>" (an instantiation expression),
  // or null (nothing consumed) when the "<" is a comparison. `optional`: after "?.".
  Node* parse_ts_type_arguments_in_chain(Node* callee, uint32_t start, bool optional);
  // At ":" after a binding (identifier or pattern): its type annotation, stored on the binding.
  bool parse_ts_binding_annotation(Node* binding);
  // TypeScript's grammar rules on a variable declarator ("let x!: T", ambient initializers, typed
  // for-in/of variables) and on initializers in ambient code (`constant`: a "const" or a
  // "readonly" field; `typed`: it has a type annotation).
  bool check_ts_declarator(VariableDeclarator* d, VarKind kind, bool in_for);
  bool check_ts_ambient_initializer(Node* init, bool constant, bool typed);

  // Nesting level of parse_assign, and the level of the consequent of the innermost "?:" being
  // parsed (0 when none): "a ? (b) : c => d" gives no return type to an arrow at that level.
  uint32_t assign_level_ = 0;
  uint32_t consequent_level_ = 0;
  struct AssignLevel {
    Parser* p;
    explicit AssignLevel(Parser* parser) : p(parser) { ++p->assign_level_; }
    ~AssignLevel() { --p->assign_level_; }
  };
  bool ts_ambient_ = false;                 // inside "declare" or a declaration file
  bool ts_disallow_conditional_ = false;    // in "T extends U ? ..." after "extends"
  bool ts_in_type_ = false;
  // While type arguments are tried at "<<": 0, or where a function type in them lacked its "(" or
  // "=>" (see parse_ts_function_type); kNoPos otherwise.
  uint32_t ts_shl_recovery_ = kNoPos;
  std::unordered_set<uint32_t> ts_failed_arrows_;  // starts where a typed arrow was tried and failed
  std::unordered_set<uint32_t> ts_failed_type_arguments_;  // "<" where type arguments were tried and failed

  // ---- state -----------------------------------------------------------------------------------------
  Arena& arena_;
  std::string_view src_;
  SourceType type_;
  ParseOptions options_;
  ArenaVec<Comment> comments_;
  ArenaVec<uint32_t> marks_;  // ParseResult::marks, in the order made (sorted at the end)
  void add_mark(uint32_t offset) { marks_.push_back(arena_, offset); }
  ArenaVec<uint32_t> type_marks_;  // ParseResult::type_marks, in the order made
  void add_type_mark(uint32_t offset) { type_marks_.push_back(arena_, offset); }
  // ParseResult::declarations, each offset recorded where the parse of its declaration begins:
  // ascending but for what a rolled-back attempt recorded (sorted at the end if need be).
  ArenaVec<uint32_t> declarations_;
  void add_declaration(uint32_t offset) { declarations_.push_back(arena_, offset); }
  ArenaVec<uint32_t> suspensions_;  // ParseResult::suspensions, in the order made (sorted at the end if need be)
  Lexer lex_;
  bool failed_ = false;
  Diagnostic diag_;
  uint32_t depth_ = 0;

  bool strict_ = false;
  bool module_ = false;
  uint32_t ctx_ = 0;
  // Where an arrow function may start (the first token of the current assignment expression).
  uint32_t potential_arrow_at_ = kNoPos;
  // Whether that assignment expression refuses "in": then so does an arrow body there, so that
  // "for (x => x in y;;)" is a for-in over an arrow (an error), not an arrow with an "in" body.
  bool potential_arrow_no_in_ = false;
  // First "yield" / "await" expression and "await" identifier seen (0 when none), for the checks
  // on arrow parameters, which are only known to be parameters after the fact.
  uint32_t yield_pos_ = 0;
  uint32_t await_pos_ = 0;
  uint32_t await_ident_pos_ = 0;
  bool suspends_ = false;  // an "await" or "yield" expression was built (ParseResult::suspends)
  // Labels being parsed, innermost last; those from label_base_ on are the current function's.
  std::vector<Label> labels_;
  uint32_t label_base_ = 0;
  // The current function's label of that name, or null.
  const Label* find_label(std::string_view name);
  void push_label(std::string_view name, bool loop, uint32_t label_start, uint32_t body_start);
  void pop_label();
  uint32_t loop_depth_ = 0;
  uint32_t switch_depth_ = 0;
  bool next_class_abstract_ = false;  // the class about to be parsed was written "abstract class"
  bool in_abstract_class_ = false;    // the members being parsed belong to an abstract class
  bool declaring_params_ = false;  // declare_params is running (TypeScript records parameters only)
  bool use_strict_seen_ = false;  // set by a "use strict" directive of the list being parsed
  // List building, reused: each list takes its items from a mark on (take_list). After a failure
  // the items stay until the rollback that undoes the failure (see Snapshot).
  ScratchStack scratch_;

  // Scopes: one entry per declared name in each scope; names hash into one reused table whose
  // slots point at the newest entry of that name (entries chain to older ones).
  struct Scope {
    uint8_t flags;
    uint32_t first_entry;
  };
  struct NameEntry {
    std::string_view name;
    uint32_t scope;
    Bind bind;
    uint32_t older;  // previous entry with the same name, or kNoPos
    uint32_t slot;   // table slot of the name
  };
  std::vector<Scope> scopes_;
  std::vector<NameEntry> entries_;
  // The one name table of the parse: per slot the name, its hash, the newest scope entry, the
  // kSlot* bits, and the newest private name and label of that spelling.
  // The six arrays share one allocation (`slot_storage_`), made again at each growth.
  std::unique_ptr<std::byte[]> slot_storage_;
  std::string_view* slot_names_ = nullptr;
  uint32_t* slot_heads_ = nullptr;
  uint32_t* slot_hashes_ = nullptr;
  uint8_t* slot_flags_ = nullptr;
  uint32_t* slot_private_heads_ = nullptr;
  uint32_t* slot_label_heads_ = nullptr;
  uint32_t slot_capacity_ = 0;  // a power of two, or 0 before the first name
  uint32_t slot_count_ = 0;
  uint32_t find_slot(std::string_view name);

  // Exports of a module: local names to resolve (exported names are marked in the name table).
  struct NameRef {
    std::string_view name;
    uint32_t start, end;
  };
  std::vector<NameRef> local_exports_;
  // TypeScript: the names that export lists in module and namespace bodies name. They resolve in
  // those bodies first, then outward; only a name that the file declares nowhere is refused here.
  std::vector<NameRef> nested_exports_;

  // Private names: one frame per class being parsed.
  struct PrivateName {
    std::string_view name;
    uint8_t kind;  // 0 field/method, 1 getter, 2 setter, 3 getter and setter
    bool is_static;
    uint32_t older;  // previous private name of that spelling (an enclosing class's), or kNoPos
    uint32_t slot;   // name table slot
  };
  struct PrivateFrame {
    uint32_t first_name;
    uint32_t first_use;
  };
  std::vector<PrivateName> private_names_;
  std::vector<NameRef> private_uses_;
  std::vector<PrivateFrame> private_frames_;
};

}  // namespace jsxc::syntax
