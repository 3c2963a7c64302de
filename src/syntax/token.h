// Tokens of the JavaScript + JSX lexer (kinds from token_kinds.def).
#pragma once

#include <cstdint>
#include <string_view>

namespace jsxc::syntax {

enum class Tok : uint8_t {
#define TOKEN(N, S) N,
#define KEYWORD(N, S) N,
#include "syntax/token_kinds.def"
#undef TOKEN
#undef KEYWORD
};

inline constexpr Tok kFirstKeyword = Tok::Break;
inline bool is_keyword(Tok t) { return t >= kFirstKeyword; }

// The keyword token of `s`, or Tok::Identifier when `s` is not a reserved word.
Tok keyword_token(std::string_view s);

// "break", "{", "identifier", ... as the diagnostics name them.
std::string_view token_text(Tok t);

// Token flags.
inline constexpr uint8_t kTokNewlineBefore = 1;  // a line terminator precedes the token
inline constexpr uint8_t kTokEscaped = 2;        // an identifier or keyword written with \u escapes
inline constexpr uint8_t kTokLegacyOctal = 4;    // "010", "08", or a string with "\01", "\8"
inline constexpr uint8_t kTokInvalidEscape = 8;  // a template piece whose cooked value is undefined
inline constexpr uint8_t kTokInTag = 16;         // scanned inside a JSX tag (Lexer::next_jsx_tag)
inline constexpr uint8_t kTokPure = 32;          // a "@__PURE__" comment directly precedes the token

struct Token {
  Tok kind = Tok::EndOfFile;
  uint8_t flags = 0;
  uint32_t start = 0;
  uint32_t end = 0;
  // Identifier and keyword: its name (escapes decoded). String: its value. Template piece: its
  // cooked value (a null view if invalid). RegExp: the pattern. PrivateName: the name without "#".
  // BigInt: the digits without separators or "n". JSXText: the decoded text. Other tokens leave
  // `value` and `extra` as an earlier token set them: read them only after checking the kind.
  std::string_view value;
  // RegExp: the flags. Template piece: the raw text (CRLF normalized to LF).
  std::string_view extra;
  double number = 0;
  // Where the first legacy octal / invalid escape is (for the diagnostic).
  uint32_t escape_pos = 0;
  // With kTokPure: the index into ParseResult::comments of the "@__PURE__" block comment directly
  // before the token (set only then: read it through pure_comment()).
  uint32_t pure_index = UINT32_MAX;

  bool newline_before() const { return flags & kTokNewlineBefore; }
  // The index of the "@__PURE__" comment directly before the token, or UINT32_MAX.
  uint32_t pure_comment() const { return flags & kTokPure ? pure_index : UINT32_MAX; }
  bool escaped() const { return flags & kTokEscaped; }
};

}  // namespace jsxc::syntax
