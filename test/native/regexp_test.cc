// Regular expression literal validation: flags, the web-compatibility grammar (no u/v), the Unicode
// grammar (u) and the Unicode sets grammar (v). Each case is (pattern, flags, expected), where the
// expected value is null for a valid literal or a substring of the message.
#include <gtest/gtest.h>

#include <string>

#include "syntax/regexp.h"

using jsxc::syntax::validate_regexp;

namespace {

// One row of a table passed to expect_cases. The strings are C strings, so a pattern ends at its
// first NUL byte. Backslashes are doubled for C++: the source text "\\1" is the pattern \1.
struct Case {
  const char* pattern;
  const char* flags;
  const char* error;  // null: valid
};

// The constants below are fragments, matched anywhere in the returned message. They must stay
// distinct enough that one failure can't pass for another: "invalid escape" does not occur in
// "invalid Unicode escape", so kEscape and kUnicodeEscape tell the two apart.
constexpr const char* kValid = nullptr;
constexpr const char* kFlags = "Invalid regular expression flags";
constexpr const char* kRepeat = "nothing to repeat";
constexpr const char* kLone = "lone quantifier brackets";
constexpr const char* kIncomplete = "incomplete quantifier";
constexpr const char* kOrder = "numbers out of order in {} quantifier";
constexpr const char* kEscape = "invalid escape";
constexpr const char* kUnicodeEscape = "invalid Unicode escape";
constexpr const char* kDecimal = "invalid decimal escape";
constexpr const char* kBackReference = "back reference to a missing group";
constexpr const char* kRange = "range out of order in character class";
constexpr const char* kClassInRange = "character class escape in a range";
constexpr const char* kProperty = "invalid property name";
constexpr const char* kGroup = "invalid group";
constexpr const char* kUnterminated = "unterminated group";
constexpr const char* kUnmatched = "unmatched ')'";
constexpr const char* kUnterminatedClass = "unterminated character class";
constexpr const char* kName = "invalid capture group name";
constexpr const char* kDuplicate = "duplicate capture group name";
constexpr const char* kReference = "invalid named reference";
constexpr const char* kModifierRepeat = "repeated flag in modifier group";
constexpr const char* kModifierEmpty = "modifier group with no flags";
constexpr const char* kSetOp = "invalid set operation in character class";
constexpr const char* kClassChar = "invalid character in character class";
constexpr const char* kNegatedStrings = "negated character class may contain strings";
constexpr const char* kDeep = "too deeply nested";

// Runs every row through validate_regexp. A null result means the literal is valid; otherwise the
// result is the message to search. A wrong message is recorded and the loop goes on, but an error
// row that comes back valid ends the whole table.
void expect_cases(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    // All rows fail at the same source lines, so the trace prints the literal, such as /a{2,1}/v,
    // to show which row it was.
    SCOPED_TRACE(std::string("/") + c.pattern + "/" + c.flags);
    const char* result = validate_regexp(c.pattern, c.flags);
    if (!c.error) {
      // The streamed message is evaluated only when the check fails, and then result is not null.
      EXPECT_EQ(result, nullptr) << result;
    } else {
      // This has to be ASSERT: the lines below build a std::string from result, which is undefined
      // for null. ASSERT returns from expect_cases, so the remaining rows are skipped.
      ASSERT_NE(result, nullptr);
      EXPECT_NE(std::string(result).find(c.error), std::string::npos) << result;
      // rfind with position 0 can match only at the start, so this is a prefix test that doesn't
      // scan the rest of the message.
      EXPECT_EQ(std::string(result).rfind("Invalid regular expression", 0), 0u) << result;
    }
  }
}

// The order of flags is free, but each may appear once, even when the copies are apart as in
// "gimg". The letters are case-sensitive, a space is not ignored, and u and v exclude each other
// in either order.
TEST(RegExp, Flags) {
  expect_cases({
      {"a", "", kValid},
      {"a", "dgimsuy", kValid},
      {"a", "ydsmigv", kValid},
      {"a", "uv", kFlags},
      {"a", "vu", kFlags},
      {"a", "gg", kFlags},
      {"a", "gimg", kFlags},
      {"a", "x", kFlags},
      {"a", "G", kFlags},
      {"a", "i ", kFlags},
  });
}

TEST(RegExp, Quantifiers) {
  expect_cases({
      {"a*?b+?c??d{2}?", "", kValid},
      {"a{2,}b{2,3}", "u", kValid},
      {"a{99999999999999999999}", "", kValid},
      {"a{1,99999999999999999999}", "u", kValid},
      {"a{0010,10}", "u", kValid},
      {"a{2,1}", "", kOrder},
      {"a{2,1}", "v", kOrder},
      {"a{99999999999999999999,1}", "", kOrder},
      {"a{10,9}", "u", kOrder},
      {"*", "", kRepeat},
      {"+a", "u", kRepeat},
      {"a|?", "", kRepeat},
      {"(*)", "", kRepeat},
      {"a**", "", kRepeat},
      {"a{1}{2}", "u", kRepeat},
      {"a???", "", kRepeat},
      {"^*", "", kRepeat},
      {"$+", "u", kRepeat},
      {"\\b*", "", kRepeat},
      {"\\B{1}", "", kRepeat},
  });
}

// Without u/v, `{`, `}` and `]` are literals unless the braces read as a quantifier.
TEST(RegExp, WebCompatibleBraces) {
  // {,1} has no lower bound, so it is not a quantifier and stays literal text, while {1} with
  // nothing before it does read as one and fails. With u or v the position picks the message: a
  // brace where a term should start is a lone bracket, a brace after an atom that doesn't complete
  // is an incomplete quantifier, and a complete {1} at the start still has nothing to repeat.
  expect_cases({
      {"{", "", kValid},
      {"a{", "", kValid},
      {"a{1", "", kValid},
      {"a{1,", "", kValid},
      {"a{,1}", "", kValid},
      {"a{x}", "", kValid},
      {"}", "", kValid},
      {"]", "", kValid},
      {"a{1}{", "", kValid},
      {"^{", "", kValid},
      {"{1}", "", kRepeat},
      {"a|{1,}", "", kRepeat},
      {"a{1}{1,}", "", kRepeat},
      {"(?:{1,2})", "", kRepeat},
      {"{", "u", kLone},
      {"}", "u", kLone},
      {"]", "v", kLone},
      {"a{", "u", kIncomplete},
      {"a{1", "u", kIncomplete},
      {"a{,1}", "v", kIncomplete},
      {"{1}", "u", kRepeat},
  });
}

// Empty groups and empty alternatives are valid. After `(?<`, anything but `=` or `!` starts a
// group name, so `(?<)` fails on the name and not on the kind of group. The two trailing-backslash
// rows spell out their message fragment because no other test needs it.
TEST(RegExp, Groups) {
  expect_cases({
      {"(a)(?:b)(?=c)(?!d)(?<=e)(?<!f)", "", kValid},
      {"(a|b|)", "u", kValid},
      {"()", "v", kValid},
      {"(a", "", kUnterminated},
      {"(?:a", "u", kUnterminated},
      {"((a)", "", kUnterminated},
      {"a)", "", kUnmatched},
      {"())", "u", kUnmatched},
      {"(?", "", kGroup},
      {"(?a)", "", kGroup},
      {"(?<)", "", kName},
      {"a\\", "", "\\ at end of pattern"},
      {"a\\", "u", "\\ at end of pattern"},
  });
}

// Lookaheads take quantifiers only in the web-compatibility grammar; lookbehinds never.
TEST(RegExp, QuantifiedAssertions) {
  // A lookbehind shares its opening `(?<` with named groups. Expecting kRepeat here shows that the
  // assertion itself was accepted and that the quantifier after it was refused.
  expect_cases({
      {"(?=a)*", "", kValid},
      {"(?!a){2}", "", kValid},
      {"(?=a)?", "", kValid},
      {"(?=a)*", "u", kRepeat},
      {"(?!a)+", "v", kRepeat},
      {"(?<=a)*", "", kRepeat},
      {"(?<!a){1}", "", kRepeat},
      {"(?<=a)?", "u", kRepeat},
  });
}

// The letters i, m and s may each appear once across both sides of the dash, so ms-is fails on the
// second s. One side may be empty, as in (?i-:a), but not both. The colon is required: (?i) is an
// invalid group. A modifier group takes a quantifier like any other group.
TEST(RegExp, Modifiers) {
  expect_cases({
      {"(?i:a)", "", kValid},
      {"(?-i:a)", "u", kValid},
      {"(?im-s:a)", "v", kValid},
      {"(?ims:a)", "", kValid},
      {"(?i-ms:a)*", "", kValid},
      {"(?i-:a)", "", kValid},
      {"(?ii:a)", "", kModifierRepeat},
      {"(?-mm:a)", "u", kModifierRepeat},
      {"(?i-i:a)", "", kModifierRepeat},
      {"(?ms-is:a)", "", kModifierRepeat},
      {"(?-:a)", "", kModifierEmpty},
      {"(?-:a)", "u", kModifierEmpty},
      {"(?x:a)", "", kGroup},
      {"(?g:a)", "", kGroup},
      {"(?i)", "", kGroup},
      {"(?i-m)", "", kGroup},
  });
}

TEST(RegExp, WebCompatibleEscapes) {
  expect_cases({
      // Identity escapes of any character but `c` (and `k` once named groups exist).
      {"\\a\\e\\-\\é\\/\\ ", "", kValid},
      {"\\p{L}\\P\\q", "", kValid},
      {"\\x4\\xg\\u12\\u{1F600}\\u{10}", "", kValid},
      // `\c` without a control letter is a backslash followed by `c`.
      {"\\c", "", kValid},
      {"\\c1", "", kValid},
      {"\\c*", "", kValid},
      {"\\cA\\cz", "", kValid},
      {"[\\c1\\c_\\c\\c*]", "", kValid},
      {"[\\c-a]", "", kRange},
      // Decimal escapes beyond the group count are octal escapes or the digits 8 and 9.
      {"\\1", "", kValid},
      {"(a)\\2", "", kValid},
      {"\\8\\9\\00\\377\\400", "", kValid},
      {"[\\1-\\7]", "", kValid},
      {"[\\7-\\1]", "", kRange},
      {"[\\0-\\00]", "", kValid},
      {"[\\001-\\0]", "", kRange},
      {"[\\B\\8\\-]", "", kValid},
  });
}

TEST(RegExp, UnicodeEscapes) {
  expect_cases({
      {"\\^\\$\\\\\\.\\*\\+\\?\\(\\)\\[\\]\\{\\}\\|\\/", "u", kValid},
      {"\\f\\n\\r\\t\\v\\cA\\cz\\0\\x41\\u0041", "u", kValid},
      {"[\\-\\b\\0]", "u", kValid},
      {"\\a", "u", kEscape},
      {"\\-", "u", kEscape},
      {"\\ ", "u", kEscape},
      {"\\é", "v", kEscape},
      {"\\p", "u", kProperty},
      {"\\k", "u", kReference},
      {"\\x4", "u", kEscape},
      {"\\c", "u", kUnicodeEscape},
      {"\\c1", "u", kUnicodeEscape},
      {"[\\c1]", "u", kUnicodeEscape},
      {"\\00", "u", kDecimal},
      {"\\01", "u", kDecimal},
      {"[\\01]", "u", kDecimal},
      {"[\\1]", "u", kDecimal},
      {"[\\B]", "u", kEscape},
      {"\\u{0}\\u{10FFFF}\\u{0000000041}", "u", kValid},
      {"\\u{110000}", "u", kUnicodeEscape},
      {"\\u{}", "u", kUnicodeEscape},
      {"\\u{12", "u", kUnicodeEscape},
      {"\\u12", "u", kUnicodeEscape},
      {"\\u{G}", "v", kUnicodeEscape},
      // A lone surrogate escape is a character of its own.
      {"\\uD83D", "u", kValid},
      {"\\uDE00\\uD83D", "u", kValid},
  });
}

// The number is checked against the groups of the whole pattern, so \1(a) is valid although its
// group comes later. Named groups count and (?:a) does not. \10 with ten groups is one reference
// to group ten. A number too large for any integer type must count as missing and not wrap round
// to a small group number.
TEST(RegExp, BackReferences) {
  expect_cases({
      {"(a)\\1", "u", kValid},
      {"\\1(a)", "u", kValid},
      {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)\\10", "u", kValid},
      {"\\1", "u", kBackReference},
      {"(a)\\2", "v", kBackReference},
      {"\\8", "u", kBackReference},
      {"(a)\\99999999999999999999", "u", kBackReference},
      {"(?:a)\\1", "u", kBackReference},
      {"(?<a>x)\\1", "u", kValid},
  });
}

// A dash is literal at either end of a class and right after a finished range: [a-c-a] is the
// range a-c, then a dash, then a, so it is not out of order. [--a] runs from the dash (2D) to a
// (61). A `]` closes the class even when it comes first, so []] is an empty class followed by a
// literal bracket. With u, a surrogate pair, whether escaped or raw, is one end of a range, which
// makes D83D DE00 to D83D DE01 ascending.
TEST(RegExp, ClassRanges) {
  expect_cases({
      {"[a-z0-9_-]", "", kValid},
      {"[-a]", "u", kValid},
      {"[a-]", "u", kValid},
      {"[--a]", "", kValid},
      {"[a-c-e]", "", kValid},
      {"[]", "", kValid},
      {"[^]", "u", kValid},
      {"[]]", "", kValid},
      {"[[]", "", kValid},
      {"[z-a]", "", kRange},
      {"[z-a]", "u", kRange},
      {"[a-c-a]", "", kValid},
      {"[\\x62-\\x61]", "", kRange},
      {"[\\u0062-\\u0061]", "u", kRange},
      {"[a", "", kUnterminatedClass},
      {"[a\\]", "u", kUnterminatedClass},
      // Class escapes in a range: a union without u, an error with it.
      {"[\\d-z]", "", kValid},
      {"[a-\\w]", "", kValid},
      {"[\\s-\\S]", "", kValid},
      {"[\\d-z]", "u", kClassInRange},
      {"[a-\\w]", "u", kClassInRange},
      {"[\\p{L}-z]", "u", kClassInRange},
      // Without u an astral character is two UTF-16 units: the range runs from the first one's
      // trail surrogate (DE00) to the second one's lead surrogate (D83D).
      {"[😀-😁]", "", kRange},
      {"[😀-😁]", "u", kValid},
      {"[😁-😀]", "u", kRange},
      {"[\\uD83D\\uDE00-\\uD83D\\uDE01]", "u", kValid},
      {"[\\uD83D\\uDE00-\\uD83D\\uDE01]", "", kRange},
      {"[\\u{1F600}-\\u{1F601}]", "u", kValid},
      {"[\\u{1F601}-\\u{1F600}]", "v", kRange},
      {"[a-😀]", "", kValid},
      {"[\\😀-\\😁]", "", kRange},
      {"[\\😀-\\😁]", "u", kEscape},
      // WTF-8: U+D83D and U+DE00 written separately are one character with u, two without.
      {"[\xED\xA0\xBD\xED\xB8\x80-\\u{1F601}]", "u", kValid},
      {"[\xED\xA0\xBD\xED\xB8\x80-\\uD83D\\uDE01]", "v", kValid},
      {"[\xED\xA0\xBD\xED\xB8\x80-\\uD83D\\uDE01]", "", kRange},
  });
}

// Names match exactly, including case and spaces: punct and digit are listed aliases, letter is
// not. A name on its own is a general category value or a binary property; a script needs its key,
// so \p{Greek} fails while \p{sc=Grek} passes. Keys and values must belong together (gc=Greek and
// Script=Lu both fail), and binary properties take no value.
TEST(RegExp, PropertyEscapes) {
  expect_cases({
      {"\\p{L}\\p{Letter}\\p{Lu}\\P{Uppercase_Letter}\\p{LC}\\p{punct}", "u", kValid},
      {"\\p{gc=Lu}\\p{General_Category=Decimal_Number}\\p{gc=digit}", "u", kValid},
      {"\\p{Script=Greek}\\p{sc=Grek}\\p{scx=Latn}\\p{Script_Extensions=Latin}", "u", kValid},
      {"\\p{sc=Zyyy}\\p{sc=Common}\\p{sc=Qaai}\\p{scx=Zinh}\\p{sc=Unknown}", "u", kValid},
      {"\\p{sc=Katakana_Or_Hiragana}\\p{scx=Hrkt}", "u", kValid},
      {"\\p{sc=Garay}\\p{sc=Sunu}\\p{sc=Beria_Erfe}", "u", kValid},
      {"\\p{Alphabetic}\\p{Alpha}\\P{Any}\\p{ASCII}\\p{Assigned}\\p{ID_Start}\\p{XIDC}", "u", kValid},
      {"[\\p{Emoji}\\P{White_Space}\\p{space}\\p{Extended_Pictographic}]", "u", kValid},
      {"\\p{Foo}", "u", kProperty},
      {"\\p{}", "u", kProperty},
      {"\\p{L", "u", kProperty},
      {"\\pL", "u", kProperty},
      {"\\p{letter}", "u", kProperty},
      {"\\p{ L}", "u", kProperty},
      {"\\p{Script=Foo}", "u", kProperty},
      {"\\p{Script=Lu}", "u", kProperty},
      {"\\p{gc=Greek}", "u", kProperty},
      {"\\p{sc=}", "u", kProperty},
      {"\\p{=Lu}", "u", kProperty},
      {"\\p{Block=Basic_Latin}", "u", kProperty},
      {"\\p{Alphabetic=Yes}", "u", kProperty},
      {"\\p{script=Greek}", "u", kProperty},
      {"\\p{Greek}", "u", kProperty},
      // Unicode properties that ECMAScript does not list.
      {"\\p{ID_Compat_Math_Start}", "u", kProperty},
      {"\\p{Hyphen}", "u", kProperty},
      {"\\p{Other_Alphabetic}", "u", kProperty},
      {"\\p{Line_Break=AL}", "u", kProperty},
      // Properties of strings exist only with v.
      {"\\p{RGI_Emoji}", "u", kProperty},
      {"\\p{Basic_Emoji}", "u", kProperty},
  });
}

TEST(RegExp, NamedGroups) {
  expect_cases({
      {"(?<a>x)\\k<a>", "", kValid},
      {"(?<a>x)\\k<a>", "u", kValid},
      {"\\k<a>(?<a>x)", "v", kValid},
      {"(?<$_>x)(?<a1>y)(?<_$1>z)", "u", kValid},
      {"(?<\\u0061>x)\\k<a>", "", kValid},
      {"(?<a>x)\\k<\\u{61}>", "", kValid},
      {"(?<𝒜>x)\\k<\\uD835\\uDC9C>", "", kValid},
      {"(?<\\u{1D49C}>x)\\k<𝒜>", "u", kValid},
      {"(?<aé\\u200C\\u200D>x)", "", kValid},
      {"(?<π>x)", "u", kValid},
      {"(?<\xED\xA0\xB5\xED\xB2\x9C>x)\\k<𝒜>", "", kValid},
      {"(?<\xED\xA0\xB5>x)", "", kName},
      {"(?<1a>x)", "", kName},
      {"(?<>x)", "", kName},
      {"(?<a-b>x)", "u", kName},
      {"(?<a", "", kName},
      {"(?<a b>x)", "", kName},
      {"(?<\\u0031>x)", "", kName},
      {"(?<\\uD835>x)", "u", kName},
      {"(?<a\\x41>x)", "", kName},
      {"(?<\\u{110000}>x)", "", kName},
      {"(?<\\u200C>x)", "", kName},
      // Above ASCII, ID_Continue is wider than ID_Start: U+00B7 MIDDLE DOT and U+0300 COMBINING GRAVE
      // ACCENT may follow a first character but not be one; U+20AC EURO SIGN is neither.
      {"(?<a\\u00B7\\u0300>x)", "u", kValid},
      {"(?<a·\xCC\x80>x)", "", kValid},
      {"(?<·a>x)", "", kName},
      {"(?<\\u0300a>x)", "u", kName},
      {"(?<a€>x)", "", kName},
      // Without u/v, `\k` is an identity escape until the pattern has a named group.
      {"\\k", "", kValid},
      {"\\k<a>", "", kValid},
      {"[\\k]", "", kValid},
      {"(?<a>.)\\k", "", kReference},
      {"\\k(?<a>.)", "", kReference},
      {"(?<a>.)\\k<b>", "", kReference},
      {"(?<a>.)\\k<a", "", kReference},
      {"(?<a>.)[\\k]", "", kEscape},
      {"[\\k<a>]", "u", kEscape},
      {"\\k<a>", "u", kReference},
      {"\\k<a>", "v", kReference},
  });
}

// A name may repeat only in alternatives that can never both take part in one match.
TEST(RegExp, DuplicateGroupNames) {
  // The nearest common level decides. In (?:(?<a>x)|y)(?<a>z) the bar lies inside the first group
  // and does not separate it from what follows, so both can match. In ((?<a>x)|b)|(?<a>y) the
  // outer bar does separate them. In the row with three groups the first `a` conflicts with
  // neither of the others, but those two share an alternative. A group also conflicts with one
  // nested inside it.
  expect_cases({
      {"(?<a>x)|(?<a>y)", "", kValid},
      {"(?<a>x)|(?<a>y)", "u", kValid},
      {"(?:(?<a>x)|(?<a>y))\\k<a>", "", kValid},
      {"(?:(?<a>x)|(?<a>y))|(?<a>z)", "", kValid},
      {"(?<a>x)|(?:(?<a>y)|(?<a>z))", "v", kValid},
      {"((?<a>x)|b)|(?<a>y)", "", kValid},
      {"(?<a>x)(?<a>y)", "", kDuplicate},
      {"(?<a>x)(?<\\u0061>y)", "u", kDuplicate},
      {"(?<a>(?<a>x))", "", kDuplicate},
      {"(?<a>x|(?<a>y))", "", kDuplicate},
      {"(?:(?<a>x)|y)(?<a>z)", "", kDuplicate},
      {"(?<a>x)|y(?<a>z)(?<a>w)", "u", kDuplicate},
      {"(?:(?<a>x)|(?<a>y))(?<a>z)", "", kDuplicate},
      {"(?<a>x)(?:(?<a>y)|z)", "", kDuplicate},
  });
}

// One class level holds either a plain union or a chain of a single operator, && or --, and the
// two can't be mixed. Each operand is one item, so ab or a-z next to an operator fails, and a
// range needs its own brackets, as in [[a-z]--[aeiou]]. A missing right operand is a set operation
// error, while a leading && has no left operand and is reported as an invalid character. [a]]
// closes at the first bracket, which leaves a lone one outside.
TEST(RegExp, ClassSetOperations) {
  expect_cases({
      {"[a&&b]", "v", kValid},
      {"[\\w&&[a-z]]", "v", kValid},
      {"[\\w--\\d]", "v", kValid},
      {"[\\w--\\d--_]", "v", kValid},
      {"[\\w&&\\d&&[0-4]]", "v", kValid},
      {"[[a-z]--[aeiou]]", "v", kValid},
      {"[a[b[c]]]", "v", kValid},
      {"[[a]b[c]d]", "v", kValid},
      {"[]", "v", kValid},
      {"[^]", "v", kValid},
      {"[a-z0-9]", "v", kValid},
      {"[a&b]", "v", kValid},
      {"[&]", "v", kValid},
      {"[^^]", "v", kValid},
      {"[a&&b--c]", "v", kSetOp},
      {"[a--b&&c]", "v", kSetOp},
      {"[ab&&c]", "v", kSetOp},
      {"[a&&bc]", "v", kSetOp},
      {"[a&&b[c]]", "v", kSetOp},
      {"[a-z&&b]", "v", kSetOp},
      {"[a&&b-z]", "v", kSetOp},
      {"[a--b-z]", "v", kSetOp},
      {"[a&&&b]", "v", kSetOp},
      {"[a&&]", "v", kSetOp},
      {"[a--]", "v", kSetOp},
      {"[&&a]", "v", kClassChar},
      {"[a-[b]]", "v", kSetOp},
      {"[z-a]", "v", kRange},
      {"[\\d-z]", "v", kClassChar},
      {"[a-\\d]", "v", kClassInRange},
      {"[[a]", "v", kUnterminatedClass},
      {"[a]]", "v", kLone},
      // Plain class content without v: "b--" is the range from b down to "-".
      {"[a&&b]", "", kValid},
      {"[a&&b--c]", "", kRange},
      {"[a-z&&b]", "u", kValid},
  });
}

// Inside a v class the syntax characters must be escaped and doubled punctuators are reserved.
TEST(RegExp, ClassSetCharacters) {
  // A punctuator on its own is fine; two in a row are not. In [^^^] the first ^ negates the class
  // and the other two form a reserved pair, while [^^] has just one left and is valid. An
  // unescaped dash at either end is an error here, although u accepts it. Escapes such as \& exist
  // for v classes only, so u rejects them.
  expect_cases({
      {"[\\(\\)\\[\\]\\{\\}\\/\\-\\\\\\|]", "v", kValid},
      {"[\\&\\!\\#\\%\\,\\:\\;\\<\\=\\>\\@\\`\\~]", "v", kValid},
      {"[!#$%*+,.:;<=>?@^`~]", "v", kValid},
      {"[\\b\\cA\\x41\\u0041\\u{1F600}\\0]", "v", kValid},
      {"[a-]", "v", kClassChar},
      {"[-a]", "v", kClassChar},
      {"[(]", "v", kClassChar},
      {"[)]", "v", kClassChar},
      {"[{]", "v", kClassChar},
      {"[}]", "v", kClassChar},
      {"[/]", "v", kClassChar},
      {"[|]", "v", kClassChar},
      {"[a!!b]", "v", kClassChar},
      {"[##]", "v", kClassChar},
      {"[a~~]", "v", kClassChar},
      {"[^^^]", "v", kClassChar},
      {"[a..b]", "v", kClassChar},
      {"[\\z]", "v", kEscape},
      {"[\\B]", "v", kEscape},
      {"[\\1]", "v", kDecimal},
      {"[\\k]", "v", kEscape},
      // The same characters are fine without v.
      {"[(){}/|]", "u", kValid},
      {"[a!!b##]", "u", kValid},
      {"[\\&]", "u", kEscape},
  });
}

// A negated class may not hold anything but single characters. The empty string counts as a
// string, so \q{} and \q{a|} fail, while a surrogate pair is one character and passes. The
// operators decide from their operands: an intersection may contain strings only if both sides
// may, and a subtraction only if its left side may. Hence [^\p{RGI_Emoji}&&a] is valid and
// [^\p{RGI_Emoji}--a] is not. Nested classes pass the property outwards.
TEST(RegExp, ClassStrings) {
  expect_cases({
      {"[\\q{abc|d}]", "v", kValid},
      {"[\\q{}]", "v", kValid},
      {"[\\q{a\\|b|\\}}]", "v", kValid},
      {"[^\\q{a}]", "v", kValid},
      {"[^\\q{a|b|\\u{1F600}}]", "v", kValid},
      {"[^\\q{\\uD83D\\uDE00}]", "v", kValid},
      {"\\p{RGI_Emoji}\\p{Basic_Emoji}\\p{Emoji_Keycap_Sequence}\\p{RGI_Emoji_ZWJ_Sequence}", "v", kValid},
      {"\\p{RGI_Emoji_Flag_Sequence}\\p{RGI_Emoji_Modifier_Sequence}\\p{RGI_Emoji_Tag_Sequence}", "v", kValid},
      {"[\\p{RGI_Emoji}--\\q{x}]", "v", kValid},
      {"[^\\p{RGI_Emoji}&&a]", "v", kValid},
      {"[^[\\p{RGI_Emoji}]&&a]", "v", kValid},
      {"[^a--\\p{RGI_Emoji}]", "v", kValid},
      {"[^\\q{ab}]", "v", kNegatedStrings},
      {"[^\\q{a|}]", "v", kNegatedStrings},
      {"[^\\q{}]", "v", kNegatedStrings},
      {"[^\\p{RGI_Emoji}]", "v", kNegatedStrings},
      {"[^[\\p{RGI_Emoji}]]", "v", kNegatedStrings},
      {"[^\\p{RGI_Emoji}--a]", "v", kNegatedStrings},
      {"[^\\p{RGI_Emoji}&&\\p{Basic_Emoji}]", "v", kNegatedStrings},
      {"[^a\\q{bc}]", "v", kNegatedStrings},
      {"[a[^\\q{bc}]]", "v", kNegatedStrings},
      {"\\P{RGI_Emoji}", "v", kProperty},
      {"[\\P{Basic_Emoji}]", "v", kProperty},
      {"[\\q{ab]", "v", kClassChar},
      {"[\\q{ab", "v", kUnterminatedClass},
      {"[\\q{a&&b}]", "v", kClassChar},
      {"[\\q{(}]", "v", kClassChar},
      {"[\\q{\\d}]", "v", kEscape},
      {"[\\qa]", "v", kEscape},
      {"\\q{a}", "v", kEscape},
      {"[\\q{a}]", "u", kEscape},
  });
}

// Returns count copies of text joined together, or an empty string when count is zero.
std::string repeat(const std::string& text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

// Pins the exact depth limit: 10000 nested groups or classes are accepted and 10001 are refused
// with a message, so deep input ends in an error rather than in unbounded nesting.
TEST(RegExp, NestingIsBounded) {
  std::string groups = repeat("(", 10000) + repeat(")", 10000);
  EXPECT_EQ(validate_regexp(groups, ""), nullptr);
  // One level past the limit, with groups that don't capture, so the limit is shown to apply to
  // nesting and not to the number of captures.
  std::string too_deep = repeat("(?:", 10001) + repeat(")", 10001);
  const char* error = validate_regexp(too_deep, "u");
  ASSERT_NE(error, nullptr);
  EXPECT_NE(std::string(error).find(kDeep), std::string::npos);

  // Classes nest only with v, so the same limit is checked again for them under that flag.
  std::string classes = repeat("[", 10000) + repeat("]", 10000);
  EXPECT_EQ(validate_regexp(classes, "v"), nullptr);
  error = validate_regexp(repeat("[", 10001) + repeat("]", 10001), "v");
  ASSERT_NE(error, nullptr);
  EXPECT_NE(std::string(error).find(kDeep), std::string::npos);
  // Without v a `[` inside a class is a literal, so depth never builds up.
  EXPECT_EQ(validate_regexp(repeat("[", 20001) + "]", "u"), nullptr);
}

// Enough names to leave the inline name buffer and use the hash index.
TEST(RegExp, ManyGroupNames) {
  // Builds (?<n0>x) to (?<n299>x) in sequence, all in one alternative, so any repeat added without
  // a bar is a conflict.
  std::string names;
  for (int i = 0; i < 300; ++i) names += "(?<n" + std::to_string(i) + ">x)";
  // Looks up the last and the first name, so entries added early must still be found after the
  // storage has grown.
  EXPECT_EQ(validate_regexp(names + "\\k<n299>\\k<n0>", ""), nullptr);
  // The bar puts the second n7 in another alternative than all 300 groups. The next pattern is the
  // same without the bar and must fail, so the duplicate check has to work for many names in both
  // directions.
  EXPECT_EQ(validate_regexp(names + "|(?<n7>y)", "u"), nullptr);
  const char* error = validate_regexp(names + "(?<n7>y)", "u");
  ASSERT_NE(error, nullptr);
  EXPECT_NE(std::string(error).find(kDuplicate), std::string::npos);
  // n300 is the first name not defined, so a lookup that accepts a near match would show here.
  error = validate_regexp(names + "\\k<n300>", "u");
  ASSERT_NE(error, nullptr);
  EXPECT_NE(std::string(error).find(kReference), std::string::npos);
}

}  // namespace
