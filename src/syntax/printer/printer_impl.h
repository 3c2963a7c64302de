// The printer's private face: one `Printer` per print_program call, its methods spread over the
// files of this folder by grammar area (expressions, statements, classes, modules, jsx,
// typescript, comments).
//
// Layout: every statement is a whole line (or lines) written by `print_statement`, which starts at
// the beginning of a line and ends with "\n". Everything else is written inline by `print_expr`
// (expressions, patterns and other inline pieces) or `print_type` (TypeScript types), which flush
// the comments that come before the node, add the parentheses that precedence asks for, add the
// node's source-map mapping, and dispatch on the kind in `print_node`.
//
// Parentheses follow the binding power of the position (`level`, one of the kPrec* values) and a
// few flags; positions where an expression must not start with `{`, `function`, `class` or
// `let [` are recognised by the output offset where such a position begins (`stmt_start_` and
// friends): whatever is printed first at that offset is at the start of the statement.
#pragma once

#include <algorithm>
#include <cmath>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "syntax/ast/ast.h"
#include "syntax/ast/visitor.h"
#include "syntax/parser.h"
#include "syntax/printer.h"
#include "syntax/sourcemap.h"

namespace jsxc::syntax::printer {

// Binding power of an expression position; an expression binding more loosely than its position
// is parenthesized. Binary operators sit at kPrecBinaryBase + op_precedence(op).
inline constexpr int kPrecLowest = 0;
inline constexpr int kPrecComma = 1;
inline constexpr int kPrecAssign = 2;  // assignment, arrow functions, yield
inline constexpr int kPrecConditional = 3;
inline constexpr int kPrecBinaryBase = 3;  // "??" is 4, "**" is 15
inline constexpr int kPrecPrefix = 16;     // unary operators, await, prefix ++/--, <T>x
inline constexpr int kPrecPostfix = 17;
inline constexpr int kPrecCall = 19;  // calls, members, new with arguments, tagged templates
inline constexpr int kPrecPrimary = 20;
inline constexpr int kPrecForce = 21;  // parenthesizes anything but a ParenthesizedExpression

// The binding power of a kind whose binding power is the same for every node of it (-1 where it
// depends on the node: an operator, a prefix, a sign).
constexpr int kind_precedence(NodeKind kind) {
  switch (kind) {
    case NodeKind::SequenceExpression:
      return kPrecComma;
    case NodeKind::AssignmentExpression:
    case NodeKind::ArrowFunctionExpression:
    case NodeKind::YieldExpression:
      return kPrecAssign;
    case NodeKind::ConditionalExpression:
      return kPrecConditional;
    case NodeKind::BinaryExpression:
    case NodeKind::LogicalExpression:
    case NodeKind::TSAsExpression:
    case NodeKind::TSSatisfiesExpression:
    case NodeKind::UpdateExpression:
    case NodeKind::NumericLiteral:
      return -1;
    case NodeKind::UnaryExpression:
    case NodeKind::AwaitExpression:
    case NodeKind::TSTypeAssertion:
      return kPrecPrefix;
    case NodeKind::CallExpression:
    case NodeKind::NewExpression:
    case NodeKind::MemberExpression:
    case NodeKind::TaggedTemplateExpression:
    case NodeKind::ChainExpression:
    case NodeKind::TSNonNullExpression:
    case NodeKind::TSInstantiationExpression:
    case NodeKind::ImportExpression:
    case NodeKind::MetaProperty:
      return kPrecCall;
    default:
      return kPrecPrimary;
  }
}

// Per kind, the binding power below which a node of it is parenthesized, when nothing but the
// position's level decides that; -1 for the kinds whose parentheses needs_parens decides.
inline constexpr auto kPlainPrecedence = [] {
  std::array<int8_t, kNodeKindCount> table{};
  for (int k = 0; k < kNodeKindCount; ++k) {
    auto kind = static_cast<NodeKind>(k);
    bool by_node = kind == NodeKind::ParenthesizedExpression ||  // it prints its own pair
                   kind == NodeKind::BinaryExpression ||         // `in` inside a for-statement head
                   kind == NodeKind::ObjectExpression || kind == NodeKind::ObjectPattern ||
                   kind == NodeKind::FunctionExpression || kind == NodeKind::ClassExpression;  // markers
    table[k] = static_cast<int8_t>(by_node ? -1 : kind_precedence(kind));
  }
  return table;
}();

// The binary binding power of each operator (op_precedence's values, here for inline use).
inline constexpr int8_t kOpPrecedence[] = {
#define OP(N, S, C, P) P,
#include "syntax/ast/operators.def"
#undef OP
};

// Precedence of TypeScript types: a type binding more loosely than its position is parenthesized.
inline constexpr int kTypeLowest = 0;        // conditional and function types
inline constexpr int kTypeUnion = 1;
inline constexpr int kTypeIntersection = 2;
inline constexpr int kTypeOperator = 3;      // keyof T, infer U, readonly T[]
inline constexpr int kTypePostfix = 4;       // T[], T[K]
inline constexpr int kTypePrimary = 5;

// Flags of an expression position.
inline constexpr uint8_t kForbidIn = 1;      // inside a for-statement head: `in` must be parenthesized
inline constexpr uint8_t kNoComments = 2;    // a JSX child: a comment here would become text

inline constexpr size_t kNoOffset = static_cast<size_t>(-1);

// The printed code, written through a cursor into the caller's string. The string is kept at its
// full capacity while printing, so a write is a bounds check and a copy (short copies inline, no
// call), and it is cut to the written length by `finish`. The bytes past the cursor are never
// read, so the string grows without filling them (output.cc). The cursor and the end of the
// capacity are pointers, so the check is one compare of the two and a write moves one of them.
class Output {
 public:
  Output(std::string& storage, size_t capacity) : storage_(storage) { resize(capacity < 64 ? 64 : capacity); }
  void finish() { storage_.resize(size()); }  // a cut: nothing is filled

  size_t size() const { return static_cast<size_t>(cursor_ - base_); }
  bool empty() const { return cursor_ == base_; }
  char back() const { return cursor_[-1]; }
  std::string_view view() const { return {base_, size()}; }

  void push_back(char c) {
    if (cursor_ == end_) resize(capacity() * 2);
    *cursor_++ = c;
  }
  void append(const char* p, size_t n) {
    if (room() < n) resize(std::max(capacity() * 2, size() + n));
    copy(cursor_, p, n);
    cursor_ += n;
  }
  void append(std::string_view s) { append(s.data(), s.size()); }
  size_t room() const { return static_cast<size_t>(end_ - cursor_); }
  // `n` (at most 16) tabs where room() >= 16: sixteen are written, the cursor moves by `n` (the
  // bytes past it are the buffer's own, free to be overwritten).
  void append_tabs_in_room(size_t n) {
    static constexpr char kTabs[16] = {'\t', '\t', '\t', '\t', '\t', '\t', '\t', '\t',
                                       '\t', '\t', '\t', '\t', '\t', '\t', '\t', '\t'};
    std::memcpy(cursor_, kTabs, 16);
    cursor_ += n;
  }
  // `n` (at most 16) bytes from `from`, where room() >= 16 and sixteen bytes can be read there:
  // sixteen are written, the cursor moves by `n`.
  void append_block_in_room(const char* from, size_t n) {
    std::memcpy(cursor_, from, 16);
    cursor_ += n;
  }
  void append_short_in_room(std::string_view s) {  // s.size() <= 16 and room() >= s.size()
    copy_short(cursor_, s.data(), s.size());
    cursor_ += s.size();
  }
  void append(size_t n, char c) {
    if (room() < n) resize(std::max(capacity() * 2, size() + n));
    std::memset(cursor_, c, n);
    cursor_ += n;
  }

 private:
  // Up to 16 bytes as two overlapping words (of the largest size that fits), which reads and
  // writes only the `n` bytes themselves.
  static void copy(char* to, const char* from, size_t n) {
    if (n > 16)
      std::memcpy(to, from, n);
    else
      copy_short(to, from, n);
  }
  static void copy_short(char* to, const char* from, size_t n) {
    if (n >= 8) {
      uint64_t head, tail;
      std::memcpy(&head, from, 8);
      std::memcpy(&tail, from + n - 8, 8);
      std::memcpy(to, &head, 8);
      std::memcpy(to + n - 8, &tail, 8);
    } else if (n >= 4) {
      uint32_t head, tail;
      std::memcpy(&head, from, 4);
      std::memcpy(&tail, from + n - 4, 4);
      std::memcpy(to, &head, 4);
      std::memcpy(to + n - 4, &tail, 4);
    } else if (n > 0) {
      to[0] = from[0];
      to[n / 2] = from[n / 2];
      to[n - 1] = from[n - 1];
    }
  }
  size_t capacity() const { return static_cast<size_t>(end_ - base_); }
  void resize(size_t capacity);  // to a larger capacity, keeping the written bytes

  std::string& storage_;
  char* base_ = nullptr;
  char* cursor_ = nullptr;
  char* end_ = nullptr;
};

class Printer {
 public:
  Printer(std::string_view source, const ArenaVec<Comment>& comments, const PrintOptions& options, std::string& out,
          std::string* map);

  // Prints the whole program; false when the tree is nested too deeply.
  bool print_program(const Program& program);

  // ---- core (printer.cc) ----
  void print_node(const Node* n, int level, uint8_t flags);
  [[gnu::always_inline]] inline void dispatch(const Node* n, int level, uint8_t flags);  // print_node's switch
  void print_expr(const Node* n, int level, uint8_t flags = 0);
  // print_expr past its leaf path, and the leaf path's end where it maps the text or grows the
  // buffer (both out of line: the leaf path itself makes no calls but tail calls).
  [[gnu::noinline]] void print_compound(const Node* n, int level, uint8_t flags);
  [[gnu::noinline]] void print_leaf(const Node* n, std::string_view text);
  // print_leaf of a text of at most 16 bytes in room, with a mapping to record.
  [[gnu::noinline]] void print_mapped_leaf(const Node* n, std::string_view text);
  // The binding power of an object, function or class, of a number or of an operator, as
  // needs_parens sees it; -1 where a marker position before it or a for-statement head
  // parenthesizes it, as for the other kinds whose parentheses needs_parens decides.
  int marker_precedence(const Node* n, uint8_t flags) const {
    switch (n->kind) {
      case NodeKind::BinaryExpression: {
        Op op = static_cast<const BinaryExpression*>(n)->operator_;
        return (flags & kForbidIn) && op == Op::In ? -1 : kPrecBinaryBase + kOpPrecedence[static_cast<size_t>(op)];
      }
      case NodeKind::LogicalExpression:
        return kPrecBinaryBase + kOpPrecedence[static_cast<size_t>(static_cast<const LogicalExpression*>(n)->operator_)];
      case NodeKind::ObjectExpression:
      case NodeKind::ObjectPattern:
        return at_offset(stmt_start_) || at_offset(arrow_body_start_) ? -1 : kPrecPrimary;
      case NodeKind::FunctionExpression:
      case NodeKind::ClassExpression:
        return at_offset(stmt_start_) || at_offset(export_default_start_) ? -1 : kPrecPrimary;
      case NodeKind::NumericLiteral: {
        auto* num = static_cast<const NumericLiteral*>(n);
        return num->raw.empty() && std::signbit(num->value) ? kPrecPrefix : kPrecPrimary;
      }
      default:
        return -1;
    }
  }
  // print_compound for a node with a comment near it, parentheses or a mapping to write.
  [[gnu::noinline]] void print_compound_slow(const Node* n, int level, uint8_t flags);
  [[gnu::noinline]] void print_compound_mapped(const Node* n, int level, uint8_t flags);  // and only a mapping
  // print_expr for a node whose kind the caller knows, is not a name or a string, and binds at
  // least as tightly as the position: print_expr's fast path with `print` as the node's printer,
  // without the dispatch.
  template <class Print>
  void print_known(const Node* n, int level, uint8_t flags, Print print) {
    if (before_comment_line(n) && depth_ < kMaxWalkDepth) {
      ++depth_;
      add_mapping(n);
      print();
      leave();
    } else {
      print_expr(n, level, flags);
    }
  }
  void print_statement(const Node* n);
  // The printers of the kinds print_node itself handles, out of line (see dispatch).
  [[gnu::noinline]] void emit_text(std::string_view text);
  [[gnu::noinline]] void print_private_name(const PrivateIdentifier* n);
  [[gnu::noinline]] void print_bigint(const BigIntLiteral* n);
  [[gnu::noinline]] void print_regexp(const RegExpLiteral* n);
  [[gnu::noinline]] void print_tagged_template(const TaggedTemplateExpression* n, uint8_t flags);
  [[gnu::noinline]] void print_import_call(const ImportExpression* n);
  [[gnu::noinline]] void print_meta_property(const MetaProperty* n);
  [[gnu::noinline]] void print_yield(const YieldExpression* n, uint8_t flags);
  [[gnu::noinline]] void print_await(const AwaitExpression* n, uint8_t flags);
  [[gnu::noinline]] void print_parenthesized(const ParenthesizedExpression* n);
  [[gnu::noinline]] void print_spread(const SpreadElement* n);
  [[gnu::noinline]] void print_array_pattern(const ArrayPattern* n);
  [[gnu::noinline]] void print_object_pattern(const ObjectPattern* n);
  [[gnu::noinline]] void print_assignment_pattern(const AssignmentPattern* n, uint8_t flags);
  [[gnu::noinline]] void print_rest(const RestElement* n);
  [[gnu::noinline]] void print_with(const WithStatement* n);
  [[gnu::noinline]] void print_labeled(const LabeledStatement* n);
  [[gnu::noinline]] void print_jump(const Node* n);  // BreakStatement, ContinueStatement
  [[gnu::noinline]] void print_switch_case(const SwitchCase* n);
  [[gnu::noinline]] void print_catch(const CatchClause* n);
  [[gnu::noinline]] void print_while(const WhileStatement* n);
  [[gnu::noinline]] void print_do_while(const DoWhileStatement* n);
  [[gnu::noinline]] void print_for_in(const ForInStatement* n);
  [[gnu::noinline]] void print_for_of(const ForOfStatement* n);
  [[gnu::noinline]] void print_variable_statement(const VariableDeclaration* n, uint8_t flags);
  [[gnu::noinline]] void print_declarator(const VariableDeclarator* n, uint8_t flags);
  [[gnu::noinline]] void print_decorator(const Decorator* n);
  // A line of its own for `n` (a statement, class member or object member): the comments before
  // it, then the indentation unless a comment already started the line.
  void begin_line(const Node* n) {
    if (n->start >= pending_update_from_ && spans_source(n) && n->start >= last_pos_) {
      if (pending_flush_at_ > n->start)
        last_pos_ = n->start;  // no comment to place before it
      else if (place_comments_as_lines(n->start, false))
        return;
    }
    emit_indent();
  }
  void end_line(const Node* n) {  // trailing comments, then the line break
    // The comments to place at the end of its line: one left inside it, or one on its line after it.
    if (pending_flush_at_ <= n->end || (pending_line_from_ <= n->end && n->end <= pending_start_))
      flush_trailing_comments(n);
    else if (n->end >= pending_update_from_ && spans_source(n) && n->end >= last_pos_)
      last_pos_ = n->end;
    newline();
  }
  bool enter();  // depth guard: false (and nothing printed) past kMaxWalkDepth
  void leave() { --depth_; }
  void add_mapping(const Node* n) {
    if (map_out_) record_mapping(n);
  }
  void record_mapping(const Node* n);
  // record_mapping with no call, for the paths that make none: false, with nothing recorded, when
  // a pair is due and the pairs have no room left (record_mapping grows them).
  bool record_mapping_in_room(const Node* n) {
    const size_t at = out_.size();
    if (at == last_mapped_output_ || n->start > n->end || n->end > source_.size()) return true;
    if (!map_pairs_.has_room()) return false;
    last_mapped_output_ = at;
    map_pairs_.push_in_room({static_cast<uint32_t>(at), n->start});
    return true;
  }
  // True when `n` starts and ends before the line of the next comment (never while a pure one is
  // next): then no comment goes before it, none right after it (a comment its children place
  // is followed only by comments that start after it), and no routine reads the placed position
  // it would set.
  bool before_comment_line(const Node* n) const { return std::max(n->start, n->end) < pending_update_from_; }
  bool spans_source(const Node* n) const {
    return !(n->flags & kFlagGenerated) && n->start <= n->end && n->end <= source_.size();
  }

  void emit(std::string_view s) { out_.append(s); }
  void emit(char c) { out_.push_back(c); }
  void emit_indent() {
    size_t levels = static_cast<unsigned>(indent_);
    if (levels <= 16 && out_.room() >= 16)
      out_.append_tabs_in_room(levels);
    else
      out_.append(levels, '\t');
  }
  void newline() { out_.push_back('\n'); }
  // An operator that starts with '+' or '-' gets a blank after a preceding '+' or '-', so that
  // `-(-x)` printed without its parentheses reads `- -x`, never `--x`.
  void emit_sign_operator(std::string_view op);
  bool at_offset(size_t marker) const { return marker == out_.size(); }
  // Writes `s` at a position that may be the start of a statement (or of another marked position):
  // the markers move past it, so that what follows is still seen at that start.
  void emit_at_markers(std::string_view s);

  // ---- comments (comments.cc) ----
  // Comments that end at or before `n`'s start, written inline (line comments become block
  // comments); does nothing for nodes outside the source or before the last printed position.
  void flush_comments_before(const Node* n);
  // Comments before `end` (a closing bracket of a node that spans the source), written inline.
  void flush_comments_inside(uint32_t end) {
    if (pending_flush_at_ <= end) {
      place_comments_inside(end);
    } else if (end >= pending_update_from_ && end >= last_pos_ && end <= source_.size()) {
      last_pos_ = end;  // none ends before it
    }
  }
  // The same before the end of `owner`, for a node that spans the source; the span is checked
  // only where a comment routine could need that end.
  void flush_comments_inside(const Node* owner) {
    if (owner->end >= pending_update_from_ && spans_source(owner)) flush_comments_inside(owner->end);
  }
  void place_comments_inside(uint32_t end);
  // Comments before `pos` at the start of a line (statement lists, class and object members):
  // each keeps a line of its own when the source put one after it.
  bool flush_comments_as_lines(uint32_t pos, bool before_closing) {  // true: a comment started the line
    if (pending_flush_at_ <= pos) return place_comments_as_lines(pos, before_closing);
    if (pos >= pending_update_from_ && pos >= last_pos_) last_pos_ = pos;  // none ends before it
    return false;
  }
  bool place_comments_as_lines(uint32_t pos, bool before_closing);
  // The comments before the closing bracket of `owner` (a node that spans the source) as lines.
  void flush_comments_before_closing(const Node* owner) {
    if (owner->end >= pending_update_from_ && spans_source(owner)) flush_comments_as_lines(owner->end, true);
  }
  // Comments after a statement on its own source line (`x; // note`), and any comment left inside
  // the statement's span, written before its line ends.
  void flush_trailing_comments(const Node* statement);
  // Block comments right after `n` on its line (`16 /* Flag */ | 32`) stay right after it.
  void flush_block_comments_after(const Node* n);
  void flush_all_comments();
  bool has_comment_before(uint32_t pos) const;
  void emit_comment(const Comment& c, bool inline_only);
  void skip_pure_comments() {
    if (pending_pure_) skip_pure_comments_from_here();
  }
  void skip_pure_comments_from_here();

  // ---- expressions (expressions.cc) ----
  int expression_precedence(const Node* n) const;
  bool needs_parens(const Node* n, int level, uint8_t flags) const;
  bool begins_with_added_paren(const Node* n, int level, uint8_t flags) const;
  bool link_needs_own_parens(const Node* link, uint8_t flags) const;
  bool may_follow_open_angle() const;
  bool shift_reads_as_type_arguments(const Node* link, const Node* left, uint8_t flags) const;
  void print_identifier(const Identifier* n);
  void print_string_literal(const StringLiteral* n);
  void print_numeric_literal(const NumericLiteral* n);
  void print_quoted(std::string_view value);
  void print_number(double value);
  void print_array(const NodeList& elements, const Node* owner);
  void print_object(const NodeList& properties, const Node* owner, bool pattern);
  void print_property(const Property* p, bool pattern);
  void print_property_key(const Node* key, bool computed);
  void print_template(const TemplateLiteral* n);
  void print_template_parts(const NodeList& quasis, const NodeList& substitutions, bool types);
  void print_template_element(const TemplateElement* n);
  void print_binary_chain(const Node* n, uint8_t flags);
  void print_call_chain(const Node* n, uint8_t flags);
  [[gnu::noinline]] void print_long_chain(const Node* n, uint8_t flags);  // a chain of two links or more
  inline void print_chain_base(const Node* innermost, const Node* base, uint8_t flags);  // expressions.cc
  inline void print_chain_link(const Node* link);
  void print_member_suffix(const MemberExpression* n);
  inline void print_call_suffix(const Node* n);
  void print_arguments(const NodeList& args, const Node* owner);
  void print_new(const NewExpression* n);
  void print_unary(const UnaryExpression* n, uint8_t flags);
  void print_update(const UpdateExpression* n, uint8_t flags);
  void print_assignment(const AssignmentExpression* n, uint8_t flags);
  void print_conditional(const ConditionalExpression* n, uint8_t flags);
  void print_sequence(const SequenceExpression* n, uint8_t flags);
  void print_arrow(const ArrowFunctionExpression* n, uint8_t flags);
  void print_function(const Node* n);  // FunctionExpression, FunctionDeclaration, TSDeclareFunction
  void print_function_signature(const Node* type_params, const NodeList& params, const Node* return_type);
  void print_params(const NodeList& params);
  void print_pattern_annotation(const Node* type_annotation, bool optional);
  void print_decorators(const NodeList& decorators, bool own_lines);
  void print_pure_annotation(const Node* n);

  // ---- statements (statements.cc) ----
  void print_statement_list(const NodeList& body, bool directives_allowed);
  void print_block(const Node* block, const NodeList& body);
  void print_body(const Node* body);  // a statement after `if (...)`, `while (...)`, `else`, ...
  bool body_is_inline_block(const Node* body) const;
  void print_expression_statement(const ExpressionStatement* n);
  void print_if(const IfStatement* n);
  void print_for(const ForStatement* n);
  void print_for_in_of(const Node* left, const Node* right, const Node* body, std::string_view keyword, bool await);
  void print_for_init(const Node* init);
  void print_switch(const SwitchStatement* n);
  void print_try(const TryStatement* n);
  void print_variable_declaration(const VariableDeclaration* n, uint8_t flags);
  void print_keyword_argument(std::string_view keyword, const Node* argument);

  // ---- classes (classes.cc) ----
  void print_class(const Node* n);  // ClassExpression, ClassDeclaration
  void print_class_body(const ClassBody* body);
  void print_class_member(const Node* m);
  void print_method(const Node* m);  // MethodDefinition, TSAbstractMethodDefinition
  void print_class_property(const Node* m, std::string_view keyword);
  void print_member_modifiers(const NodeList* decorators, Access access, bool is_static, bool is_abstract,
                              bool is_override, bool is_readonly, bool is_declare,
                              const Node* name);
  void print_method_value(const Node* key, bool computed, const Node* value, MethodKind kind, bool optional);

  // ---- modules (modules.cc) ----
  void print_module_part(const Node* n);  // the module kinds of print_node
  void print_import(const ImportDeclaration* n);
  void print_export_named(const ExportNamedDeclaration* n);
  void print_export_default(const ExportDefaultDeclaration* n);
  void print_export_all(const ExportAllDeclaration* n);
  void print_specifiers(const NodeList& specifiers, size_t first);
  void print_module_source(const Node* source, const NodeList& attributes);

  // ---- JSX (jsx.cc) ----
  void print_jsx_part(const Node* n);  // the JSX kinds of print_node
  void print_jsx_element(const JSXElement* n);
  void print_jsx_fragment(const JSXFragment* n);
  void print_jsx_opening(const JSXOpeningElement* n);
  void print_jsx_children(const NodeList& children);
  void print_jsx_text(const JSXText* n);
  void print_jsx_attribute(const JSXAttribute* n);
  void print_jsx_escaped(std::string_view text, bool attribute);

  // ---- TypeScript (typescript.cc) ----
  void print_typescript_part(const Node* n, int level, uint8_t flags);  // the TypeScript kinds of print_node
  void print_type(const Node* n, int level);
  int type_precedence(const Node* n) const;
  void print_type_annotation(const Node* annotation);  // ": T", nothing for null
  void print_type_parameters(const Node* n);           // "<T, U>", nothing for null
  void print_type_arguments(const Node* n);            // "<T, U>", nothing for null
  void print_type_members(const NodeList& members, const Node* owner, bool multiline);
  void print_type_member(const Node* m);
  void print_function_type(const Node* type_params, const NodeList& params, const Node* return_type);
  void print_interface(const TSInterfaceDeclaration* n);
  void print_enum(const TSEnumDeclaration* n);
  void print_module_declaration(const TSModuleDeclaration* n);
  void print_mapped_type(const TSMappedType* n);
  void print_heritage(std::string_view keyword, const NodeList& list);

  std::string_view source_;
  // The offsets in the source from which sixteen bytes can be read: those below this bound.
  size_t source_block_bound_ = 0;
  const ArenaVec<Comment>& comments_;
  const PrintOptions& options_;
  Output out_;
  std::string* map_out_;

  int indent_ = 0;
  static constexpr uint32_t kDepthExceeded = 1u << 30;
  uint32_t depth_ = 0;
  bool too_deep_ = false;

  // Output offsets where a statement, an `export default` value, a concise arrow body or a
  // for-statement head begins.
  size_t stmt_start_ = kNoOffset;
  size_t export_default_start_ = kNoOffset;
  size_t arrow_body_start_ = kNoOffset;
  size_t for_start_ = kNoOffset;
  size_t pure_annotation_end_ = kNoOffset;  // output offset right after the last `/* @__PURE__ */ `
  bool prologue_ = false;
  bool function_body_ = false;  // the next block printed is a function body (it may hold directives)  // the statement being printed is in a directive prologue

  uint32_t next_comment_ = 0;  // index of the first comment not yet printed
  uint32_t last_pos_ = 0;      // source offset up to which comments have been placed
  // That comment's bounds and purity (kNoComment bounds past the last one), for the inline checks
  // of every expression: most nodes have no comment before or after them.
  static constexpr uint32_t kNoComment = static_cast<uint32_t>(-1);
  uint32_t pending_start_ = kNoComment;
  uint32_t pending_end_ = kNoComment;
  // Where the blanks right before a block comment (not a pure one) begin: a node ending from there
  // up to the comment's start has it right after it (flush_block_comments_after).
  uint32_t pending_after_from_ = kNoComment;
  // Where the blanks (with at most one `,` or `;` among them) right before the comment begin: a
  // statement ending from there up to the comment's start has it on its line (flush_trailing_comments).
  uint32_t pending_line_from_ = kNoComment;
  bool pending_pure_ = false;
  // A node starting at or after this offset has comments to place (or a pure one to skip) before
  // it: the comment's end, or 0 for a pure comment.
  uint32_t pending_flush_at_ = kNoComment;
  // The moves of last_pos_ to a position before this one can be left out: while a comment that is
  // not pure is next, a comment routine compares last_pos_ with a position before the comment's
  // line start (pending_line_from_) only where it places nothing either way, and the routine that
  // places the comment first sets last_pos_ to where it stands, past every such position. 0 for a
  // pure comment (a routine running anywhere skips it), kNoComment once every comment is placed.
  uint32_t pending_update_from_ = kNoComment;
  void sync_pending_comment() {
    if (next_comment_ < comments_.size()) {
      const Comment& c = comments_[next_comment_];
      pending_start_ = c.start;
      pending_end_ = c.end;
      pending_pure_ = c.pure;
      pending_flush_at_ = c.pure ? 0 : c.end;
      pending_after_from_ = kNoComment;
      pending_line_from_ = kNoComment;
      if (c.start <= source_.size()) {
        auto blank = [&](uint32_t at) {
          char b = source_[at];
          return b == ' ' || b == '\t' || b == '\v' || b == '\f';
        };
        uint32_t from = c.start;
        while (from > 0 && blank(from - 1)) --from;
        if (c.block && !c.pure) pending_after_from_ = from;
        if (from > 0 && (source_[from - 1] == ',' || source_[from - 1] == ';')) {
          --from;
          while (from > 0 && blank(from - 1)) --from;
        }
        pending_line_from_ = from;
      }
      pending_update_from_ = c.pure ? 0 : pending_line_from_;
    } else {
      pending_start_ = pending_end_ = pending_after_from_ = pending_line_from_ = pending_flush_at_ =
          pending_update_from_ = kNoComment;
      pending_pure_ = false;
    }
  }
  void advance_comment() {
    ++next_comment_;
    sync_pending_comment();
  }
  const Comment& take_comment() {
    const Comment& c = comments_[next_comment_];
    advance_comment();
    return c;
  }

  // Source map state (used when `map_out_` is set).
  SourceMapPairs map_pairs_;
  size_t last_mapped_output_ = kNoOffset;

  std::vector<const Node*> chain_;  // scratch for left-deep chains, reused across calls
};

}  // namespace jsxc::syntax::printer
