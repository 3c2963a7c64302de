// Token helpers, diagnostics and the program entry of the Parser.
#include <algorithm>
#include <cassert>
#include <cstring>

#include "syntax/parser/parser_impl.h"

namespace jsxc::syntax {

Parser::Parser(Arena& arena, std::string_view source, SourceType type, const ParseOptions& options)
    : arena_(arena),
      src_(source),
      type_(type),
      options_(options),
      lex_(arena, source, !type.module(), comments_, &failed_, &diag_) {}

std::nullptr_t Parser::fail(std::string_view message, uint32_t start, uint32_t end) {
  if (!failed_) {
    failed_ = true;
    diag_ = {message, start, end};
    // Stop the lexer too, so that loops waiting for a token end at once.
    lex_.fail(message, start, end);
  }
  return nullptr;
}

std::string_view Parser::format(std::string_view a, std::string_view b, std::string_view c) {
  size_t n = a.size() + b.size() + c.size();
  char* p = static_cast<char*>(arena_.allocate(n ? n : 1, 1));
  if (!a.empty()) std::memcpy(p, a.data(), a.size());
  if (!b.empty()) std::memcpy(p + a.size(), b.data(), b.size());
  if (!c.empty()) std::memcpy(p + a.size() + b.size(), c.data(), c.size());
  return std::string_view(p, n);
}

std::nullptr_t Parser::unexpected() {
  const Token& t = tok();
  if (t.kind == Tok::Error) return fail(lex_.error().message, lex_.error().start, lex_.error().end);
  if (t.kind == Tok::EndOfFile) return fail("Unexpected end of input", t.start, t.end);
  std::string_view text = src_.substr(t.start, t.end - t.start);
  if (text.size() > 40 || t.kind == Tok::String || t.kind == Tok::Number || t.kind == Tok::JSXText ||
      t.kind == Tok::NoSubstitutionTemplate || t.kind == Tok::TemplateHead || t.kind == Tok::RegExp)
    return fail("Unexpected token", t.start, t.end);
  return fail(format("Unexpected token `", text, "`"), t.start, t.end);
}

bool Parser::eat_contextual(std::string_view name) {
  if (!at_contextual(name)) return false;
  next();
  return true;
}

bool Parser::expect_failed(Tok k) {
  if (failed_) return false;
  const Token& t = tok();
  if (t.kind == Tok::EndOfFile) {
    fail(format("Expected `", token_text(k), "` but found end of input"), t.start, t.end);
    return false;
  }
  std::string_view text = src_.substr(t.start, t.end - t.start);
  if (text.size() > 40 || t.kind == Tok::JSXText) {
    fail(format("Expected `", token_text(k), "`"), t.start, t.end);
    return false;
  }
  fail(format(format("Expected `", token_text(k), "` but found `"), text, "`"), t.start, t.end);
  return false;
}

Token Parser::peek() {
  Lexer::State s = lex_.save();
  lex_.next();
  Token t = lex_.tok();
  bool lex_failed = lex_.failed();
  lex_.restore(s);
  if (lex_failed) {
    // A lexer error in the look-ahead is reported when that token is really scanned; for the
    // caller's decision it is just an error token.
    t.kind = Tok::Error;
  }
  return t;
}

bool Parser::can_insert_semicolon() {
  Tok k = kind();
  return k == Tok::EndOfFile || k == Tok::RBrace || tok().newline_before();
}

bool Parser::semicolon_missing() {
  if (can_insert_semicolon() && !failed_) return true;
  if (!failed_) unexpected();
  return false;
}

NodeList Parser::take_list(size_t mark) {
  NodeList list;
  uint32_t n = static_cast<uint32_t>(scratch_.size() - mark);
  if (n) {
    // Lists are short (most hold one to four items): a plain loop beats a call of memcpy.
    Node** items = static_cast<Node**>(arena_.allocate(sizeof(Node*) * n, alignof(Node*)));
    Node* const* from = scratch_.data() + mark;
    for (uint32_t i = 0; i < n; ++i) items[i] = from[i];
    list.data_ = items;
    list.size_ = list.cap_ = n;
    scratch_.truncate(mark);
  }
  return list;
}

ParseResult Parser::run() {
  ParseResult result;
  std::string_view hashbang = lex_.start();
  if (lex_.failed()) {
    failed_ = true;
    diag_ = lex_.error();
  }
  module_ = type_.module();
  strict_ = module_;
  ctx_ = module_ ? kCtxTopAwait : 0;
  if (type_.module_kind == ModuleKind::CommonJS) ctx_ |= kCtxReturn;
  Program* program = make<Program>(0, static_cast<uint32_t>(src_.size()));
  program->sourceType = module_ ? SourceKind::Module : SourceKind::Script;
  program->hashbang = hashbang;
  ts_ambient_ = type_.declaration;
  // Room for what a small file needs, so that these lists do not grow item by item (1, 2, 4, ...)
  // from empty on every call.
  scratch_.reserve(256);
  scopes_.reserve(32);
  entries_.reserve(128);
  if (!failed_) {
    enter_scope(kScopeTop);
    if (parse_statement_list(program->body, Tok::EndOfFile, true, true)) {
      if (module_ || ts()) check_local_exports();
    }
    exit_scope();
  }
  if (!failed_ && ts()) program->sourceType = ts_source_kind(program->body);
  result.comments = comments_;
  // A rolled-back attempt may have marked offsets past the ones made after it.
  std::sort(marks_.begin(), marks_.end());
  result.marks = marks_;
  result.type_marks = type_marks_;
  if (!std::is_sorted(declarations_.begin(), declarations_.end())) std::sort(declarations_.begin(), declarations_.end());
  result.declarations = declarations_;
  if (!std::is_sorted(suspensions_.begin(), suspensions_.end())) std::sort(suspensions_.begin(), suspensions_.end());
  result.suspensions = suspensions_;
  result.suspends = suspends_;
  result.underscore_dollar_names = lex_.underscore_dollar_names();
  if (failed_) {
    result.ok = false;
    result.diagnostic = diag_;
    return result;
  }
  // Every list that a successful parse began was taken (failures leave theirs, see Snapshot).
  assert(scratch_.empty());
  result.ok = true;
  result.program = program;
  return result;
}

}  // namespace jsxc::syntax
