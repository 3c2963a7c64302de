// Comments: each comment of the parse is printed once, in source order, before the first node that
// starts at or after its end.
//
// Inside expressions a comment is written inline and a line comment becomes a block comment, so it
// can never swallow the code after it (`return // c\n x` prints `return /* c */ x`). Where a
// statement, a class member or an object member begins, a comment keeps a line of its own when the
// source had a line break after it. A comment after a statement on the same source line stays at
// the end of that statement's line. Comments flagged `pure` are never printed from the list: the
// annotation is written from the calls that carry the pure flag.
//
// The cursor only moves for nodes that come from the source in order (not generated, span inside
// the source, start not before the last placed position), so nodes the compiler creates or moves
// cannot pull comments ahead of their place.
#include "syntax/printer/printer_impl.h"

namespace jsxc::syntax::printer {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// True when only blanks separate `pos` from the next line break (or the end of the text).
bool line_break_follows(std::string_view text, uint32_t pos) {
  while (pos < text.size() && is_blank(text[pos])) ++pos;
  if (pos >= text.size()) return true;
  char c = text[pos];
  if (c == '\n' || c == '\r') return true;
  return c == '\xE2' && pos + 2 < text.size() && text[pos + 1] == '\x80' &&
         (text[pos + 2] == '\xA8' || text[pos + 2] == '\xA9');
}

}  // namespace

void Printer::skip_pure_comments_from_here() {
  while (pending_pure_) advance_comment();
}

bool Printer::has_comment_before(uint32_t pos) const {
  for (uint32_t i = next_comment_; i < comments_.size(); ++i) {
    if (comments_[i].end > pos) return false;
    if (!comments_[i].pure) return true;
  }
  return false;
}

void Printer::emit_comment(const Comment& c, bool inline_only) {
  if (c.start > c.end || c.end > source_.size()) return;
  std::string_view text = source_.substr(c.start, c.end - c.start);
  if (c.block || !inline_only) {
    emit(text);
    return;
  }
  // A line comment written inline: "// note" becomes "/* note */"; a "*/" inside would end the
  // block comment early, so it is broken up.
  emit("/*");
  std::string_view body = text.substr(2);
  for (size_t at; (at = body.find("*/")) != std::string_view::npos;) {
    emit(body.substr(0, at + 1));
    emit(' ');
    body = body.substr(at + 1);
  }
  emit(body);
  emit(" */");
}

void Printer::flush_comments_before(const Node* n) {
  if (!spans_source(n) || n->start < last_pos_) return;
  last_pos_ = n->start;
  skip_pure_comments();
  if (pending_end_ > n->start) return;
  // The node is printed right after its comments: a marker that pointed at the node's position
  // (the start of a statement, say) moves past them, so `/* c */ (function () {})()` keeps its
  // parentheses.
  size_t at = out_.size();
  bool at_stmt = stmt_start_ == at, at_default = export_default_start_ == at, at_arrow = arrow_body_start_ == at,
       at_for = for_start_ == at;
  while (pending_end_ <= n->start) {
    const Comment& c = take_comment();
    if (!c.pure) {
      if (!out_.empty() && !is_blank(out_.back()) && out_.back() != '\n' && out_.back() != '(' &&
          out_.back() != '[' && out_.back() != '{')
        emit(' ');
      emit_comment(c, true);
      emit(' ');
    }
    skip_pure_comments();
  }
  at = out_.size();
  if (at_stmt) stmt_start_ = at;
  if (at_default) export_default_start_ = at;
  if (at_arrow) arrow_body_start_ = at;
  if (at_for) for_start_ = at;
}

void Printer::place_comments_inside(uint32_t end) {
  if (end < last_pos_ || end > source_.size()) return;
  last_pos_ = end;
  skip_pure_comments();
  while (pending_end_ <= end) {
    const Comment& c = take_comment();
    if (!c.pure) {
      if (!out_.empty() && !is_blank(out_.back()) && out_.back() != '\n' && out_.back() != '(' &&
          out_.back() != '[' && out_.back() != '{')
        emit(' ');
      emit_comment(c, true);
    }
    skip_pure_comments();
  }
}

bool Printer::place_comments_as_lines(uint32_t pos, bool before_closing) {
  if (pos < last_pos_) return false;
  last_pos_ = pos;
  bool line_started = false;
  skip_pure_comments();
  while (pending_end_ <= pos) {
    const Comment& c = take_comment();
    if (!line_started) emit_indent();
    emit_comment(c, false);
    if (!c.block || before_closing || line_break_follows(source_, c.end)) {
      newline();
      line_started = false;
    } else {
      emit(' ');  // `/* a */ x;` stays on one line
      line_started = true;
    }
    skip_pure_comments();
  }
  if (line_started && before_closing) newline();
  return line_started && !before_closing;
}

void Printer::flush_trailing_comments(const Node* statement) {
  if (!spans_source(statement) || statement->end < last_pos_) return;
  last_pos_ = statement->end;
  skip_pure_comments();
  // Comments left inside the statement (`f(x /* c */);`) go to its end.
  while (pending_end_ <= statement->end) {
    const Comment& c = take_comment();
    if (!c.pure) {
      emit(' ');
      emit_comment(c, true);
    }
    skip_pure_comments();
  }
  // Comments on the same source line after the statement: `x; // note`, `a: 1, // note`, and after
  // a type member's separator, which the member's span leaves out (`m(): void; // note`).
  uint32_t pos = statement->end;
  bool comma_seen = false;
  while (next_comment_ < comments_.size()) {
    const Comment& c = comments_[next_comment_];
    if (c.start < pos) break;
    uint32_t i = pos;
    for (; i < c.start; ++i) {
      char ch = source_[i];
      if (is_blank(ch)) continue;
      if ((ch == ',' || ch == ';') && !comma_seen) {
        comma_seen = true;
        continue;
      }
      break;
    }
    if (i < c.start) break;
    advance_comment();
    pos = c.end;
    last_pos_ = c.end;
    if (!c.pure) {
      emit(' ');
      emit_comment(c, false);
    }
    if (!c.block) break;  // the line ends here
    skip_pure_comments();
  }
}

void Printer::flush_block_comments_after(const Node* n) {
  if (next_comment_ >= comments_.size() || comments_[next_comment_].start < n->end || !spans_source(n) ||
      n->end < last_pos_)
    return;
  uint32_t pos = n->end;
  while (next_comment_ < comments_.size()) {
    const Comment& c = comments_[next_comment_];
    if (!c.block || c.pure || c.start < pos) break;
    uint32_t i = pos;
    while (i < c.start && is_blank(source_[i])) ++i;
    if (i < c.start) break;
    advance_comment();
    emit(' ');
    emit_comment(c, true);
    pos = last_pos_ = c.end;
  }
}

void Printer::flush_all_comments() {
  if (out_.size() && out_.back() != '\n') newline();
  last_pos_ = 0;
  flush_comments_as_lines(static_cast<uint32_t>(source_.size()), true);
}

}  // namespace jsxc::syntax::printer
