// The JavaScript + JSX lexer, pulled one token at a time by the parser.
//
// The lexer never decides on its own what a "/" or a "}" means: it scans "/" as division and "}" as
// a brace, and the parser asks for `rescan_regexp()` or `rescan_template_continuation()` where the
// grammar says so. Inside JSX the parser calls `next_jsx_child()` (text, "{" or "<") and
// `next_jsx_tag()` (names with "-", attribute strings that may span lines) instead of `next()`.
//
// Texts in tokens are views into the source, or into the arena when escapes had to be decoded
// (strings, identifiers written with \u, templates with CRLF). The whole source is checked to be
// valid UTF-8 before the first token, so every later decode may assume well-formed sequences.
//
// Errors are values: on the first error the current token becomes Tok::Error and `error()` holds
// the message and span; every later call keeps returning Tok::Error. A failure of `next()`,
// `next_jsx_child()` and the rescans is also written to the parser's failure record at once, so
// the parser needs no check per token; a failure inside a JSX tag is left to the parser, which
// names what it expected there, until the next `next()`.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "syntax/arena.h"
#include "syntax/parser.h"
#include "syntax/token.h"

namespace jsxc::syntax {

class Lexer {
 public:
  struct State {
    Token tok;
    uint32_t pos;
    uint32_t prev_end;
    uint32_t comment_count;
    bool failed;
    bool reported;
  };

  // `html_comments` enables "<!--" and "-->" comments (scripts only). Comments are appended to
  // `comments`, which lives in the same arena. `*parse_failed` and `*parse_error` are the parser's
  // failure record: the first failure reported there stays.
  Lexer(Arena& arena, std::string_view source, bool html_comments, ArenaVec<Comment>& comments, bool* parse_failed,
        Diagnostic* parse_error);

  // Skips a BOM and a hashbang line; returns the hashbang text ("#!..." without the line break),
  // or a null view. Then scans the first token.
  std::string_view start();

  const Token& tok() const { return tok_; }
  Token& tok() { return tok_; }
  // End of the token before the current one (for node spans and ASI).
  uint32_t prev_end() const { return prev_end_; }
  std::string_view source() const { return src_; }

  // After a failure the position is the end of the input, where the scan sees the failure and
  // keeps the Tok::Error token.
  void next() { scan_next(); }
  // The current token is "/" or "/=": scan it again as a regular expression literal.
  void rescan_regexp();
  // The current token is "}" closing a template substitution: scan the template's next piece.
  void rescan_template_continuation();
  // The current token starts with ">" (">>", ">=", ">>>=" ...): make it a single ">" and continue
  // scanning right after it. Used where a ">" closes a JSX tag or a type argument list.
  void rescan_greater_than();
  // The current token starts with "<" ("<<", "<=", "<<="): make it a single "<" and continue right
  // after it. Used where "<" opens a type argument list ("A<<T>() => T>").
  void rescan_less_than();
  // JSX children: from the end of the current token, a JSXText token, "{", "<", or an error at the
  // end of input.
  void next_jsx_child();
  // Inside a JSX tag: identifiers may contain "-", strings are taken as written (no escapes, line
  // breaks allowed; `value` has character references decoded), punctuation as usual.
  void next_jsx_tag();

  // A snapshot for speculative parsing: restoring it also takes back an error raised since, in the
  // parser's record too.
  State save() const { return {tok_, pos_, prev_end_, comments_.size(), failed_, *parse_failed_}; }
  void restore(const State& s) {
    failed_ = s.failed;
    *parse_failed_ = s.reported;
    tok_ = s.tok;
    pos_ = s.pos;
    prev_end_ = s.prev_end;
    comments_.size_ = s.comment_count;
  }

  bool failed() const { return failed_; }
  // Whether a name scanned so far (identifier, JSX name, private name; escapes decoded) starts
  // with "_" and holds a "$". Speculative scans that were taken back count too.
  bool underscore_dollar_names() const { return underscore_dollar_names_; }
  const Diagnostic& error() const { return error_; }
  // Records an error (the first one wins) and turns the current token into Tok::Error.
  void fail(std::string_view message, uint32_t start, uint32_t end);

 private:
  // Trivia and the token after it, from pos_.
  void scan_next();
  [[gnu::noinline]] void scan_after_other_trivia(uint32_t pos, uint8_t flags);
  bool skip_plain_trivia(uint32_t& pos, unsigned char& c, uint8_t& flags);
  bool skip_other_trivia_from(uint32_t& pos, unsigned char& c, uint8_t& flags, uint32_t& pure);
  [[gnu::noinline]] void skip_other_trivia();
  void token_at(uint32_t pos, unsigned char c, uint8_t flags, uint32_t pure);
  void scan_token_at(uint32_t pos, unsigned char c, uint8_t flags, uint32_t pure);  // token_at, out of line
  static const uint8_t* trivia_table_for(bool html_comments);
  [[gnu::noinline]] void jsx_text_slow(uint32_t start);  // JSX text that needs decoding, errors, the end
  [[gnu::noinline]] void jsx_tag_after_other_trivia(uint32_t pos, uint8_t flags);
  void jsx_tag_token_at(uint32_t pos, unsigned char c, uint8_t flags, uint32_t pure);
  [[gnu::noinline]] void jsx_tag_beyond_ascii(uint32_t pos, unsigned char c, uint8_t flags, uint32_t pure);
  [[gnu::noinline]] void scan_jsx_string(uint32_t start, unsigned char quote, uint8_t flags);
  void scan_jsx_name(uint32_t start, uint8_t flags);
  [[gnu::noinline]] void scan_jsx_name_rest(uint32_t start, uint32_t pos, uint8_t flags);
  // An identifier or keyword from an ASCII letter, "_" or "$" (pos_ at it); names with escapes or
  // characters beyond ASCII go on in scan_identifier_or_keyword.
  template <bool kMayBeKeyword>
  void scan_word(uint32_t start);
  [[gnu::noinline]] void scan_underscore_word(uint32_t start);  // scan_word, then the "$" check
  void note_name(std::string_view name) {
    if (!name.empty() && name[0] == '_' && name.find('$') != std::string_view::npos) underscore_dollar_names_ = true;
  }
  // The rest of a name near the end of the input or a long one, from `from`.
  [[gnu::noinline]] void scan_word_slow(uint32_t start, uint32_t from);
  // A name of `len` bytes from 8 to 15 at `start`, ten readable bytes from it: a keyword or not.
  [[gnu::noinline]] void finish_long_word(uint32_t start, uint32_t len);
  // Identifiers written with escapes or beyond ASCII, and the bytes that start no token.
  [[gnu::noinline]] void scan_other(uint32_t start);
  [[gnu::noinline]] void scan_beyond_ascii(uint32_t start);  // a name or an error
  void scan_identifier_or_keyword(uint32_t start);
  bool scan_identifier_rest(uint32_t start, bool escaped_start, std::string* decoded);
  bool read_identifier_escape(uint32_t& cp);
  void scan_number(uint32_t start);
  void scan_string(char quote, uint32_t start);
  [[gnu::noinline]] void scan_string_slow(char quote, uint32_t start);
  void scan_template(uint32_t start);  // pos_ is after "`" or "}"
  void scan_private_name(uint32_t start);
  void skip_block_comment(uint32_t start);
  bool has_line_break(uint32_t from, uint32_t to) const;  // in the bytes [from, to)
  void skip_line_comment(uint32_t start, uint32_t text_start);
  void add_comment(uint32_t start, uint32_t end, bool block);
  void finish(Tok kind, uint32_t start);
  // The end of the input after a failure: the Tok::Error token again, and the failure reported.
  [[gnu::noinline]] void stay_failed();
  void report_failure() {
    if (!*parse_failed_) {
      *parse_failed_ = true;
      *parse_error_ = error_;
    }
  }
  // Decodes one escape after "\" (pos_ at the character after the backslash) into `out`. Returns
  // false for a malformed escape; sets `legacy` for octal and \8 \9 escapes.
  bool read_escape(std::string& out, bool& legacy, bool in_template);
  bool read_hex4(uint32_t& cp);
  bool read_code_point_escape(uint32_t& cp);  // after "\u"
  uint32_t decode_char(uint32_t at, uint32_t& len) const;  // code point of the (valid) UTF-8 char at `at`
  bool at_line_terminator(uint32_t at, uint32_t& len) const;
  void validate_utf8();

  Arena& arena_;
  std::string_view src_;
  const char* p_;  // src_.data()
  uint32_t size_;
  uint32_t pos_ = 0;
  uint32_t prev_end_ = 0;
  bool html_comments_;
  const uint8_t* trivia_;  // what each byte can start between tokens (HTML-like comments in scripts only)
  ArenaVec<Comment>& comments_;
  Token tok_;
  // Trivia state in skip_other_trivia: a line break was seen; the line so far holds only white space.
  bool newline_ = false;
  bool line_clean_ = true;
  uint32_t pure_comment_ = UINT32_MAX;
  bool failed_ = false;
  bool underscore_dollar_names_ = false;
  Diagnostic error_;
  bool* parse_failed_;
  Diagnostic* parse_error_;
  std::string scratch_;
};

// Appends the code point `cp` as UTF-8 to `out`; a lone surrogate is written as its 3-byte form
// (WTF-8), and a low surrogate that follows an encoded high surrogate is merged with it.
void append_wtf8(std::string& out, uint32_t cp);

// Appends JSX text or a JSX attribute string with "&name;", "&#N;" and "&#xN;" decoded (and, with
// `normalize_newlines`, "\r\n" and "\r" read as "\n"); anything else, "&" included, as it is.
void append_jsx_decoded(std::string& out, std::string_view text, bool normalize_newlines);

}  // namespace jsxc::syntax
