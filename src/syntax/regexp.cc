// Regular expression literal validation.
//
// One forward pass over the pattern bytes, in one of three grammars: the web-compatibility grammar
// (no `u`/`v` flag), the strict Unicode grammar (`u`), and the Unicode sets grammar (`v`, with class
// set operations). Nesting of groups and of `v`-mode classes is kept on explicit stacks, never on the
// host's stack, and bounded by kMaxNesting. Ordinary patterns allocate nothing: the stacks and the
// table of group names live in small inline buffers that spill to the heap only when they overflow.
//
// Group names are kept as slices of the pattern (the text between `<` and `>`); two names are compared
// by the code points they denote, so `(?<a>)` and `(?<\u0061>)` name the same group.
#include "syntax/regexp.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "syntax/regexp_tables.h"
#include "syntax/unicode_id.h"

namespace jsxc::syntax {
namespace {

constexpr size_t kMaxNesting = 10000;

#define JSXC_REGEXP_ERROR(text) "Invalid regular expression: " text
constexpr const char* kInvalidFlags = "Invalid regular expression flags";
constexpr const char* kUnterminatedGroup = JSXC_REGEXP_ERROR("unterminated group");
constexpr const char* kUnmatchedParen = JSXC_REGEXP_ERROR("unmatched ')'");
constexpr const char* kInvalidGroup = JSXC_REGEXP_ERROR("invalid group");
constexpr const char* kNothingToRepeat = JSXC_REGEXP_ERROR("nothing to repeat");
constexpr const char* kLoneQuantifierBrackets = JSXC_REGEXP_ERROR("lone quantifier brackets");
constexpr const char* kIncompleteQuantifier = JSXC_REGEXP_ERROR("incomplete quantifier");
constexpr const char* kQuantifierOutOfOrder = JSXC_REGEXP_ERROR("numbers out of order in {} quantifier");
constexpr const char* kInvalidEscape = JSXC_REGEXP_ERROR("invalid escape");
constexpr const char* kInvalidUnicodeEscape = JSXC_REGEXP_ERROR("invalid Unicode escape");
constexpr const char* kInvalidDecimalEscape = JSXC_REGEXP_ERROR("invalid decimal escape");
constexpr const char* kInvalidBackReference = JSXC_REGEXP_ERROR("back reference to a missing group");
constexpr const char* kTrailingBackslash = JSXC_REGEXP_ERROR("\\ at end of pattern");
constexpr const char* kInvalidGroupName = JSXC_REGEXP_ERROR("invalid capture group name");
constexpr const char* kDuplicateGroupName = JSXC_REGEXP_ERROR("duplicate capture group name");
constexpr const char* kInvalidNamedReference = JSXC_REGEXP_ERROR("invalid named reference");
constexpr const char* kRepeatedModifier = JSXC_REGEXP_ERROR("repeated flag in modifier group");
constexpr const char* kEmptyModifier = JSXC_REGEXP_ERROR("modifier group with no flags");
constexpr const char* kUnterminatedClass = JSXC_REGEXP_ERROR("unterminated character class");
constexpr const char* kRangeOutOfOrder = JSXC_REGEXP_ERROR("range out of order in character class");
constexpr const char* kClassEscapeInRange = JSXC_REGEXP_ERROR("character class escape in a range");
constexpr const char* kInvalidPropertyName = JSXC_REGEXP_ERROR("invalid property name");
constexpr const char* kInvalidSetOperation = JSXC_REGEXP_ERROR("invalid set operation in character class");
constexpr const char* kInvalidClassCharacter = JSXC_REGEXP_ERROR("invalid character in character class");
constexpr const char* kNegatedStrings = JSXC_REGEXP_ERROR("negated character class may contain strings");
constexpr const char* kTooDeep = JSXC_REGEXP_ERROR("too deeply nested");
constexpr const char* kTooLarge = JSXC_REGEXP_ERROR("pattern too large");
#undef JSXC_REGEXP_ERROR

// A stack or list with N elements inline; spills to the heap only past N. T is a plain record.
template <typename T, size_t N>
class SmallVector {
 public:
  SmallVector() = default;
  SmallVector(const SmallVector&) = delete;
  SmallVector& operator=(const SmallVector&) = delete;

  void push_back(const T& value) {
    if (size_ == capacity_) grow();
    data_[size_++] = value;
  }
  void pop_back() { --size_; }
  void clear() { size_ = 0; }
  T& back() { return data_[size_ - 1]; }
  T& operator[](size_t i) { return data_[i]; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }

 private:
  void grow() {
    std::vector<T> next(capacity_ * 2);
    std::copy(data_, data_ + size_, next.begin());
    heap_.swap(next);
    data_ = heap_.data();
    capacity_ = heap_.size();
  }

  T inline_[N];
  std::vector<T> heap_;
  T* data_ = inline_;
  size_t size_ = 0;
  size_t capacity_ = N;
};

enum class Mode : uint8_t { Legacy, Unicode, UnicodeSets };

bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }
bool is_octal(unsigned char c) { return c >= '0' && c <= '7'; }
bool is_ascii_letter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
bool is_hex(unsigned char c) { return is_digit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }
unsigned hex_value(unsigned char c) { return is_digit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }
bool is_lead_surrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool is_trail_surrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
char32_t combine_surrogates(char32_t lead, char32_t trail) {
  return 0x10000 + ((lead - 0xD800) << 10) + (trail - 0xDC00);
}

// ^ $ \ . * + ? ( ) [ ] { } |
bool is_syntax_character(unsigned char c) {
  switch (c) {
    case '^': case '$': case '\\': case '.': case '*': case '+': case '?':
    case '(': case ')': case '[': case ']': case '{': case '}': case '|':
      return true;
    default:
      return false;
  }
}

// Characters that must be escaped inside a `v`-mode class: ( ) [ ] { } / - \ |
bool is_class_set_syntax_character(unsigned char c) {
  switch (c) {
    case '(': case ')': case '[': case ']': case '{': case '}': case '/': case '-': case '\\': case '|':
      return true;
    default:
      return false;
  }
}

// Punctuators that `v` mode reserves when doubled (`&&`, `!!`, ...); each may also be escaped alone.
bool is_class_set_reserved_double(unsigned char c) {
  switch (c) {
    case '&': case '!': case '#': case '$': case '%': case '*': case '+': case ',': case '.': case ':':
    case ';': case '<': case '=': case '>': case '?': case '@': case '^': case '`': case '~':
      return true;
    default:
      return false;
  }
}

// & - ! # % , : ; < = > @ ` ~
bool is_class_set_reserved_punctuator(unsigned char c) {
  switch (c) {
    case '&': case '-': case '!': case '#': case '%': case ',': case ':': case ';': case '<': case '=':
    case '>': case '@': case '`': case '~':
      return true;
    default:
      return false;
  }
}

bool read_hex4(const unsigned char* p, const unsigned char* end, char32_t* value) {
  if (end - p < 4) return false;
  char32_t v = 0;
  for (int i = 0; i < 4; ++i) {
    if (!is_hex(p[i])) return false;
    v = v * 16 + hex_value(p[i]);
  }
  *value = v;
  return true;
}

// Decodes one code point of UTF-8 (surrogates encoded WTF-8 style are accepted as themselves).
// A malformed byte counts as one U+FFFD so that every byte is consumed.
char32_t decode_utf8(const unsigned char*& p, const unsigned char* end) {
  unsigned char b0 = *p;
  if (b0 < 0x80) {
    ++p;
    return b0;
  }
  int length = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 0;
  if (length == 0 || b0 > 0xF4 || end - p < length) {
    ++p;
    return 0xFFFD;
  }
  char32_t c = b0 & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    if ((p[i] & 0xC0) != 0x80) {
      ++p;
      return 0xFFFD;
    }
    c = (c << 6) | (p[i] & 0x3F);
  }
  static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kMinimum[length] || c > 0x10FFFF) {
    ++p;
    return 0xFFFD;
  }
  p += length;
  return c;
}

// One character where the pattern is read as code points (with `u`/`v`, and in group names): two
// surrogates written separately (WTF-8) are joined into one.
char32_t decode_joined(const unsigned char*& p, const unsigned char* end) {
  char32_t c = decode_utf8(p, end);
  if (is_lead_surrogate(c) && p < end) {
    const unsigned char* q = p;
    char32_t trail = decode_utf8(q, end);
    if (is_trail_surrogate(trail)) {
      p = q;
      c = combine_surrogates(c, trail);
    }
  }
  return c;
}

// Reads the body of a `\u` escape (p points after the `u`). In Unicode mode accepts `\u{...}` up to
// 0x10FFFF and joins an escaped surrogate pair `\uD83D\uDE00` into one code point. Leaves p alone on
// failure.
bool read_unicode_escape(const unsigned char*& p, const unsigned char* end, bool unicode, char32_t* value) {
  const unsigned char* q = p;
  if (unicode && q < end && *q == '{') {
    ++q;
    char32_t v = 0;
    const unsigned char* digits = q;
    while (q < end && is_hex(*q)) {
      v = v * 16 + hex_value(*q++);
      if (v > 0x10FFFF) return false;
    }
    if (q == digits || q == end || *q != '}') return false;
    p = q + 1;
    *value = v;
    return true;
  }
  char32_t v;
  if (!read_hex4(q, end, &v)) return false;
  q += 4;
  char32_t trail;
  if (unicode && is_lead_surrogate(v) && end - q >= 6 && q[0] == '\\' && q[1] == 'u' &&
      read_hex4(q + 2, end, &trail) && is_trail_surrogate(trail)) {
    v = combine_surrogates(v, trail);
    q += 6;
  }
  p = q;
  *value = v;
  return true;
}

bool is_id_start(char32_t c) {
  if (c < 0x80) return is_ascii_letter(static_cast<unsigned char>(c)) || c == '$' || c == '_';
  return is_id_start_non_ascii(c);
}

bool is_id_continue(char32_t c) {
  if (c < 0x80) {
    auto b = static_cast<unsigned char>(c);
    return is_ascii_letter(b) || is_digit(b) || c == '$' || c == '_';
  }
  return c == 0x200C || c == 0x200D || is_id_continue_non_ascii(c);
}

// Walks the code points a group name denotes, from its raw text (already known to be well formed).
class NameCursor {
 public:
  explicit NameCursor(std::string_view raw)
      : p_(reinterpret_cast<const unsigned char*>(raw.data())), end_(p_ + raw.size()) {}
  bool done() const { return p_ == end_; }
  char32_t next() {
    if (*p_ == '\\') {
      p_ += 2;  // "\u"
      char32_t c = 0;
      read_unicode_escape(p_, end_, true, &c);
      return c;
    }
    return decode_joined(p_, end_);
  }

 private:
  const unsigned char* p_;
  const unsigned char* end_;
};

bool same_name(std::string_view a, std::string_view b) {
  // Different bytes may still be the same name: escapes, or surrogates written separately in WTF-8.
  if (a == b) return true;
  NameCursor x(a), y(b);
  while (!x.done() && !y.done()) {
    if (x.next() != y.next()) return false;
  }
  return x.done() && y.done();
}

uint32_t hash_name(std::string_view raw) {
  uint32_t h = 2166136261u;
  for (NameCursor cursor(raw); !cursor.done();) h = (h ^ cursor.next()) * 16777619u;
  return h;
}

enum class GroupKind : uint8_t { Root, Capturing, NonCapturing, Lookahead, Lookbehind };

// An open group: where its disjunction and its current alternative begin (byte offsets).
struct GroupFrame {
  uint32_t disjunction_start;
  uint32_t alternative_start;
  GroupKind kind;
};

// One capture group name, with the offset of its latest definition.
struct NameEntry {
  std::string_view raw;
  uint32_t hash;
  uint32_t last_definition;
};

enum class SetOp : uint8_t { None, Union, Intersection, Subtraction };

// An open `v`-mode class: the operator joining its operands, and whether it may match strings.
struct ClassFrame {
  bool negated;
  SetOp op;
  bool expecting_operand;  // just after `&&` or `--`
  bool may_contain_strings;
  uint32_t operands;
};

enum class EscapeContext : uint8_t { Atom, Class, ClassSet };

// What an escape denotes: one character (value) or a class of them (`\d`, `\p{...}`).
struct Escape {
  char32_t value = 0;
  bool is_class = false;
  bool may_contain_strings = false;
};

class Validator {
 public:
  Validator(std::string_view pattern, Mode mode)
      : begin_(reinterpret_cast<const unsigned char*>(pattern.data())),
        p_(begin_),
        end_(begin_ + pattern.size()),
        mode_(mode),
        unicode_(mode != Mode::Legacy),
        named_groups_(unicode_ || has_named_group(pattern)) {}

  const char* validate() {
    if (const char* error = parse_disjunctions()) return error;
    return check_references();
  }

 private:
  uint32_t offset() const { return static_cast<uint32_t>(p_ - begin_); }
  bool at(unsigned char c) const { return p_ < end_ && *p_ == c; }
  bool at2(unsigned char a, unsigned char b) const { return end_ - p_ >= 2 && p_[0] == a && p_[1] == b; }

  // Without `u`/`v`, `\k` is an identity escape unless the pattern has a named group somewhere, even
  // after the `\k`: in /\k<a>(?<a>)/ it is a reference, in /\k<a>/ the letters "k<a>".
  static bool has_named_group(std::string_view pattern) {
    bool in_class = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
      char c = pattern[i];
      if (c == '\\') {
        ++i;
      } else if (c == '[') {
        in_class = true;
      } else if (c == ']') {
        in_class = false;
      } else if (c == '(' && !in_class && pattern.substr(i, 3) == "(?<" && i + 3 < pattern.size() &&
                 pattern[i + 3] != '=' && pattern[i + 3] != '!') {
        return true;
      }
    }
    return false;
  }

  // Disjunction, Alternative and Term, with groups opened and closed on frames_.
  const char* parse_disjunctions() {
    frames_.push_back({0, 0, GroupKind::Root});
    while (p_ < end_) {
      const char* error = nullptr;
      switch (*p_) {
        case '|':
          ++p_;
          frames_.back().alternative_start = offset();
          continue;
        case '(':
          error = parse_group_open();
          break;
        case ')':
          error = parse_group_close();
          break;
        case '^':
        case '$':
          ++p_;
          error = parse_quantifier(false);
          break;
        case '*':
        case '+':
        case '?':
          return kNothingToRepeat;
        case '{':
          if (unicode_) return braced_quantifier_length() ? kNothingToRepeat : kLoneQuantifierBrackets;
          // Web compatibility: `{` is a literal unless it reads as a quantifier ("{1}", "{1,}", "{1,2}").
          if (braced_quantifier_length()) return kNothingToRepeat;
          ++p_;
          error = parse_quantifier(true);
          break;
        case '}':
        case ']':
          if (unicode_) return kLoneQuantifierBrackets;
          ++p_;
          error = parse_quantifier(true);
          break;
        case '[':
          error = parse_class_atom();
          break;
        case '\\':
          error = parse_atom_escape();
          break;
        default:
          decode_utf8(p_, end_);
          error = parse_quantifier(true);
          break;
      }
      if (error) return error;
    }
    return frames_.size() > 1 ? kUnterminatedGroup : nullptr;
  }

  const char* parse_group_open() {
    uint32_t open = offset();
    ++p_;
    GroupKind kind = GroupKind::Capturing;
    if (at('?')) {
      ++p_;
      if (p_ == end_) return kInvalidGroup;
      switch (*p_) {
        case ':':
          ++p_;
          kind = GroupKind::NonCapturing;
          break;
        case '=':
        case '!':
          ++p_;
          kind = GroupKind::Lookahead;
          break;
        case '<':
          ++p_;
          if (at('=') || at('!')) {
            ++p_;
            kind = GroupKind::Lookbehind;
            break;
          }
          {
            std::string_view name;
            if (!parse_group_name(&name)) return kInvalidGroupName;
            if (const char* error = define_group_name(name, open)) return error;
          }
          ++group_count_;
          break;
        default:
          if (const char* error = parse_modifiers()) return error;
          kind = GroupKind::NonCapturing;
          break;
      }
    } else {
      ++group_count_;
    }
    if (frames_.size() > kMaxNesting) return kTooDeep;
    frames_.push_back({offset(), offset(), kind});
    return nullptr;
  }

  const char* parse_group_close() {
    if (frames_.size() == 1) return kUnmatchedParen;
    GroupKind kind = frames_.back().kind;
    frames_.pop_back();
    ++p_;
    // Lookbehinds never take a quantifier; lookaheads only in the web-compatibility grammar.
    bool quantifiable = kind == GroupKind::Lookbehind ? false : kind == GroupKind::Lookahead ? !unicode_ : true;
    return parse_quantifier(quantifiable);
  }

  // `(?ims-ims:` after the `?`: no flag twice, none on both sides, and not `(?-:`.
  const char* parse_modifiers() {
    unsigned add = 0, remove = 0;
    if (!parse_modifier_flags(&add)) return kRepeatedModifier;
    bool dash = at('-');
    if (dash) {
      ++p_;
      if (!parse_modifier_flags(&remove)) return kRepeatedModifier;
    }
    if (!at(':')) return kInvalidGroup;
    ++p_;
    if (add & remove) return kRepeatedModifier;
    if (dash && !add && !remove) return kEmptyModifier;
    return nullptr;
  }

  bool parse_modifier_flags(unsigned* flags) {
    while (p_ < end_) {
      unsigned bit = *p_ == 'i' ? 1 : *p_ == 'm' ? 2 : *p_ == 's' ? 4 : 0;
      if (!bit) break;
      if (*flags & bit) return false;
      *flags |= bit;
      ++p_;
    }
    return true;
  }

  // RegExpIdentifierName then `>` (p points after the `<`); the raw name excludes the brackets.
  bool parse_group_name(std::string_view* raw) {
    const unsigned char* start = p_;
    bool first = true;
    while (p_ < end_ && *p_ != '>') {
      char32_t c;
      if (*p_ == '\\') {
        ++p_;
        if (!at('u')) return false;
        ++p_;
        if (!read_unicode_escape(p_, end_, true, &c)) return false;
      } else {
        c = decode_joined(p_, end_);
      }
      if (first ? !is_id_start(c) : !is_id_continue(c)) return false;
      first = false;
    }
    if (first || p_ == end_) return false;
    *raw = std::string_view(reinterpret_cast<const char*>(start), static_cast<size_t>(p_ - start));
    ++p_;
    return true;
  }

  // A name may repeat only where the two groups can never both take part in a match, that is in
  // different alternatives: /(?<a>x)|(?<a>y)/ is valid, /(?<a>x)(?<a>y)/ and /(?:(?<a>x)|y)(?<a>z)/
  // are not. The latest definition of a name decides (earlier ones are already known to be separated):
  // it is separated from the new one exactly when it lies before the current alternative of the
  // innermost open group that contains it.
  const char* define_group_name(std::string_view raw, uint32_t open) {
    uint32_t hash = hash_name(raw);
    if (NameEntry* entry = find_name(raw, hash)) {
      uint32_t previous = entry->last_definition;
      auto* frame = std::upper_bound(frames_.begin(), frames_.end(), previous,
                                     [](uint32_t value, const GroupFrame& f) { return value < f.disjunction_start; });
      --frame;  // the root frame starts at 0, so there is one
      if (previous >= frame->alternative_start) return kDuplicateGroupName;
      entry->last_definition = open;
      return nullptr;
    }
    names_.push_back({raw, hash, open});
    if (names_.size() > kLinearNames) index_name(names_.size() - 1);
    return nullptr;
  }

  static constexpr size_t kLinearNames = 16;

  NameEntry* find_name(std::string_view raw, uint32_t hash) {
    if (names_.size() <= kLinearNames) {
      for (NameEntry& entry : names_) {
        if (entry.hash == hash && same_name(entry.raw, raw)) return &entry;
      }
      return nullptr;
    }
    size_t mask = name_index_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      uint32_t slot = name_index_[i];
      if (slot == 0) return nullptr;
      NameEntry& entry = names_[slot - 1];
      if (entry.hash == hash && same_name(entry.raw, raw)) return &entry;
    }
  }

  // Open addressing over names_ (slot = index + 1), kept at most half full.
  void index_name(size_t index) {
    if (name_index_.size() < names_.size() * 2) {
      name_index_.assign(std::max<size_t>(64, name_index_.size() * 2), 0);
      for (size_t i = 0; i + 1 < names_.size(); ++i) insert_index(i);
    }
    insert_index(index);
  }

  void insert_index(size_t index) {
    size_t mask = name_index_.size() - 1;
    size_t i = names_[index].hash & mask;
    while (name_index_[i] != 0) i = (i + 1) & mask;
    name_index_[i] = static_cast<uint32_t>(index + 1);
  }

  const char* check_references() {
    if (unicode_ && max_back_reference_ > group_count_) return kInvalidBackReference;
    if (!named_groups_) return nullptr;
    for (std::string_view raw : references_) {
      if (!find_name(raw, hash_name(raw))) return kInvalidNamedReference;
    }
    return nullptr;
  }

  // Length of a braced quantifier at p ("{1}", "{1,}", "{1,2}"), or 0 when the text is not one.
  size_t braced_quantifier_length() {
    const unsigned char* q = p_ + 1;
    const unsigned char* min_start = q;
    while (q < end_ && is_digit(*q)) ++q;
    if (q == min_start) return 0;
    const unsigned char* min_end = q;
    const unsigned char* max_start = nullptr;
    const unsigned char* max_end = nullptr;
    if (q < end_ && *q == ',') {
      max_start = ++q;
      while (q < end_ && is_digit(*q)) ++q;
      max_end = q;
    }
    if (q == end_ || *q != '}') return 0;
    if (max_start && max_end != max_start && digits_greater(min_start, min_end, max_start, max_end)) {
      quantifier_out_of_order_ = true;
    }
    return static_cast<size_t>(q + 1 - p_);
  }

  // Compares decimal numbers of any length, so that "{99999999999999999999}" needs no overflow check.
  static bool digits_greater(const unsigned char* a, const unsigned char* a_end, const unsigned char* b,
                             const unsigned char* b_end) {
    while (a + 1 < a_end && *a == '0') ++a;
    while (b + 1 < b_end && *b == '0') ++b;
    if (a_end - a != b_end - b) return a_end - a > b_end - b;
    return std::lexicographical_compare(b, b_end, a, a_end);
  }

  // An optional quantifier after an atom or assertion.
  const char* parse_quantifier(bool quantifiable) {
    if (p_ == end_) return nullptr;
    size_t length = 0;
    switch (*p_) {
      case '*':
      case '+':
      case '?':
        length = 1;
        break;
      case '{':
        quantifier_out_of_order_ = false;
        length = braced_quantifier_length();
        if (!length) return unicode_ ? kIncompleteQuantifier : nullptr;
        if (quantifier_out_of_order_) return kQuantifierOutOfOrder;
        break;
      default:
        return nullptr;
    }
    if (!quantifiable) return kNothingToRepeat;
    p_ += length;
    if (at('?')) ++p_;
    return nullptr;
  }

  // `\` outside a class (p at the backslash).
  const char* parse_atom_escape() {
    ++p_;
    if (p_ == end_) return kTrailingBackslash;
    unsigned char c = *p_;
    if (c == 'b' || c == 'B') {
      ++p_;
      return parse_quantifier(false);
    }
    if (c == 'k' && named_groups_) {
      ++p_;
      std::string_view name;
      if (!at('<')) return kInvalidNamedReference;
      ++p_;
      if (!parse_group_name(&name)) return kInvalidNamedReference;
      references_.push_back(name);
      return parse_quantifier(true);
    }
    if (c >= '1' && c <= '9') {
      if (unicode_) {
        uint32_t n = 0;
        while (p_ < end_ && is_digit(*p_)) {
          uint32_t digit = *p_++ - '0';
          if (n < 100000000) n = n * 10 + digit;  // saturates far above any group count
        }
        max_back_reference_ = std::max(max_back_reference_, n);
      } else {
        // A back reference, or with fewer groups an octal escape or the digit itself: all valid, and
        // any following digits read as literal characters.
        ++p_;
      }
      return parse_quantifier(true);
    }
    Escape escape;
    if (const char* error = parse_escape(EscapeContext::Atom, &escape)) return error;
    return parse_quantifier(true);
  }

  // The escapes that atoms and classes share (p after the backslash, not at the end): class escapes,
  // character escapes and identity escapes, with the context's extras (`\b` and `\-` in classes, the
  // reserved punctuators in `v`-mode classes).
  const char* parse_escape(EscapeContext context, Escape* out) {
    unsigned char c = *p_;
    switch (c) {
      case 'd': case 'D': case 's': case 'S': case 'w': case 'W':
        ++p_;
        out->is_class = true;
        return nullptr;
      case 'p':
      case 'P':
        if (!unicode_) break;
        ++p_;
        out->is_class = true;
        return parse_property(c == 'P', &out->may_contain_strings);
      case 'f': return simple_escape(0x0C, out);
      case 'n': return simple_escape(0x0A, out);
      case 'r': return simple_escape(0x0D, out);
      case 't': return simple_escape(0x09, out);
      case 'v': return simple_escape(0x0B, out);
      case 'b':
        if (context == EscapeContext::Atom) break;
        return simple_escape(0x08, out);
      case 'c':
        if (end_ - p_ >= 2 && is_ascii_letter(p_[1])) {
          out->value = p_[1] % 32;
          p_ += 2;
          return nullptr;
        }
        if (unicode_) return kInvalidUnicodeEscape;
        if (context == EscapeContext::Class && end_ - p_ >= 2 && (is_digit(p_[1]) || p_[1] == '_')) {
          out->value = p_[1] % 32;
          p_ += 2;
          return nullptr;
        }
        // Web compatibility: "\c" without a control letter is a backslash; the `c` is read again
        // as an ordinary character.
        out->value = '\\';
        return nullptr;
      case '0':
        if (unicode_) {
          if (end_ - p_ >= 2 && is_digit(p_[1])) return kInvalidDecimalEscape;
          return simple_escape(0, out);
        }
        out->value = parse_legacy_octal();
        return nullptr;
      case '1': case '2': case '3': case '4': case '5': case '6': case '7':
        if (unicode_) return kInvalidDecimalEscape;
        out->value = parse_legacy_octal();
        return nullptr;
      case '8':
      case '9':
        if (unicode_) return kInvalidDecimalEscape;
        break;
      case 'x':
        if (end_ - p_ >= 3 && is_hex(p_[1]) && is_hex(p_[2])) {
          out->value = hex_value(p_[1]) * 16 + hex_value(p_[2]);
          p_ += 3;
          return nullptr;
        }
        if (unicode_) return kInvalidEscape;
        break;
      case 'u': {
        const unsigned char* q = p_ + 1;
        if (read_unicode_escape(q, end_, unicode_, &out->value)) {
          p_ = q;
          return nullptr;
        }
        if (unicode_) return kInvalidUnicodeEscape;
        break;
      }
      case '-':
        if (unicode_ && context == EscapeContext::Atom) return kInvalidEscape;
        return simple_escape('-', out);
      case 'k':
        // A reference outside a class is read by parse_atom_escape. Here `\k` is an identity escape
        // only while the pattern has no named group: /[\k]/ is valid, /(?<a>.)[\k]/ is not.
        if (named_groups_) return kInvalidEscape;
        break;
      default:
        break;
    }
    if (unicode_) {
      if (is_syntax_character(c) || c == '/') return simple_escape(c, out);
      if (context == EscapeContext::ClassSet && is_class_set_reserved_punctuator(c)) return simple_escape(c, out);
      return kInvalidEscape;
    }
    out->value = decode_utf8(p_, end_);
    if (out->value > 0xFFFF && context == EscapeContext::Class) split_astral(out);
    return nullptr;
  }

  // Without `u` a class reads UTF-16 units: an astral character is its lead surrogate now and its
  // trail surrogate as the next class atom.
  void split_astral(Escape* out) {
    char32_t c = out->value - 0x10000;
    out->value = 0xD800 + (c >> 10);
    pending_trail_ = 0xDC00 + (c & 0x3FF);
  }

  const char* simple_escape(char32_t value, Escape* out) {
    ++p_;
    out->value = value;
    return nullptr;
  }

  // \0 to \377 (p at the first digit, 0 to 7): the longest octal number not above 0377.
  char32_t parse_legacy_octal() {
    char32_t value = *p_++ - '0';
    int more = value <= 3 ? 2 : 1;
    while (more-- > 0 && p_ < end_ && is_octal(*p_)) value = value * 8 + (*p_++ - '0');
    return value;
  }

  // `{Name=Value}` or `{NameOrValue}` after `\p` / `\P`.
  const char* parse_property(bool negated, bool* may_contain_strings) {
    if (!at('{')) return kInvalidPropertyName;
    ++p_;
    const unsigned char* start = p_;
    while (p_ < end_ && (is_ascii_letter(*p_) || *p_ == '_')) ++p_;
    if (at('=')) {
      std::string_view name = text(start, p_);
      const unsigned char* value_start = ++p_;
      while (p_ < end_ && (is_ascii_letter(*p_) || is_digit(*p_) || *p_ == '_')) ++p_;
      std::string_view value = text(value_start, p_);
      if (!at('}')) return kInvalidPropertyName;
      ++p_;
      if (name == "General_Category" || name == "gc") {
        return regexp_tables::is_general_category_value(value) ? nullptr : kInvalidPropertyName;
      }
      if (name == "Script" || name == "sc" || name == "Script_Extensions" || name == "scx") {
        return regexp_tables::is_script_value(value) ? nullptr : kInvalidPropertyName;
      }
      return kInvalidPropertyName;
    }
    while (p_ < end_ && (is_ascii_letter(*p_) || is_digit(*p_) || *p_ == '_')) ++p_;
    std::string_view name = text(start, p_);
    if (!at('}')) return kInvalidPropertyName;
    ++p_;
    if (regexp_tables::is_general_category_value(name) || regexp_tables::is_binary_property(name)) return nullptr;
    if (mode_ == Mode::UnicodeSets && !negated && regexp_tables::is_string_property(name)) {
      *may_contain_strings = true;
      return nullptr;
    }
    return kInvalidPropertyName;
  }

  static std::string_view text(const unsigned char* start, const unsigned char* end) {
    return std::string_view(reinterpret_cast<const char*>(start), static_cast<size_t>(end - start));
  }

  // A class as an atom (p at `[`).
  const char* parse_class_atom() {
    const char* error = mode_ == Mode::UnicodeSets ? parse_class_set() : parse_class_ranges();
    return error ? error : parse_quantifier(true);
  }

  // `[...]` without `v`: atoms and ranges. Without `u` an astral character is two UTF-16 units, so in
  // /[😀-😁]/ the range runs from the first one's trail surrogate to the second one's lead surrogate
  // and is out of order.
  const char* parse_class_ranges() {
    ++p_;
    if (at('^')) ++p_;
    pending_trail_ = 0;
    for (;;) {
      if (!pending_trail_) {
        if (p_ == end_) return kUnterminatedClass;
        if (*p_ == ']') {
          ++p_;
          return nullptr;
        }
      }
      Escape first;
      if (const char* error = parse_class_ranges_atom(&first)) return error;
      if (pending_trail_ || !at('-') || end_ - p_ < 2 || p_[1] == ']') continue;
      ++p_;
      Escape last;
      if (const char* error = parse_class_ranges_atom(&last)) return error;
      if (first.is_class || last.is_class) {
        // Web compatibility: /[\d-z]/ is the union of \d, "-" and "z".
        if (unicode_) return kClassEscapeInRange;
      } else if (first.value > last.value) {
        return kRangeOutOfOrder;
      }
    }
  }

  const char* parse_class_ranges_atom(Escape* out) {
    if (pending_trail_) {
      out->value = pending_trail_;
      pending_trail_ = 0;
      return nullptr;
    }
    if (p_ == end_) return kUnterminatedClass;
    if (*p_ == '\\') {
      ++p_;
      if (p_ == end_) return kTrailingBackslash;
      return parse_escape(EscapeContext::Class, out);
    }
    out->value = unicode_ ? decode_joined(p_, end_) : decode_utf8(p_, end_);
    if (!unicode_ && out->value > 0xFFFF) split_astral(out);
    return nullptr;
  }

  // `[...]` with `v` (p at `[`): unions, `&&` intersections and `--` subtractions of operands, one
  // operator kind per level, nested classes kept on class_frames_. A class "may contain strings" when
  // it can match a sequence that is not one code point (`\q{ab}`, `\p{RGI_Emoji}`); such a class may
  // not be negated.
  const char* parse_class_set() {
    class_frames_.clear();
    if (const char* error = open_class_frame()) return error;
    for (;;) {
      if (p_ == end_) return kUnterminatedClass;
      ClassFrame& frame = class_frames_.back();
      unsigned char c = *p_;
      if (c == ']') {
        if (frame.expecting_operand) return kInvalidSetOperation;
        ++p_;
        bool strings = frame.may_contain_strings;
        if (frame.negated && strings) return kNegatedStrings;
        class_frames_.pop_back();
        if (class_frames_.empty()) return nullptr;
        if (const char* error = add_class_operand(strings, false)) return error;
        continue;
      }
      if (c == '[') {
        if (const char* error = open_class_frame()) return error;
        continue;
      }
      if (c == '\\' && end_ - p_ >= 2 && p_[1] == 'q') {
        p_ += 2;
        bool strings = false;
        if (const char* error = parse_class_string_disjunction(&strings)) return error;
        if (const char* error = add_class_operand(strings, false)) return error;
        continue;
      }
      Escape first;
      if (const char* error = parse_class_set_character(&first)) return error;
      if (first.is_class) {
        if (const char* error = add_class_operand(first.may_contain_strings, false)) return error;
        continue;
      }
      bool range = at('-') && !at2('-', '-');
      if (range) {
        ++p_;
        if (p_ == end_) return kUnterminatedClass;
        if (*p_ == '[' || at2('\\', 'q')) return kInvalidSetOperation;
        Escape last;
        if (const char* error = parse_class_set_character(&last)) return error;
        if (last.is_class) return kClassEscapeInRange;
        if (first.value > last.value) return kRangeOutOfOrder;
      }
      if (const char* error = add_class_operand(false, range)) return error;
    }
  }

  const char* open_class_frame() {
    if (class_frames_.size() >= kMaxNesting) return kTooDeep;
    ++p_;
    bool negated = at('^');
    if (negated) ++p_;
    class_frames_.push_back({negated, SetOp::None, false, false, 0});
    return nullptr;
  }

  // Records an operand in the innermost class, then reads the operator that follows it, if any.
  const char* add_class_operand(bool may_contain_strings, bool range) {
    ClassFrame& frame = class_frames_.back();
    if (range) {
      if (frame.op == SetOp::Intersection || frame.op == SetOp::Subtraction) return kInvalidSetOperation;
      frame.op = SetOp::Union;
    }
    if (frame.operands == 0) {
      frame.may_contain_strings = may_contain_strings;
    } else if (frame.op == SetOp::Intersection) {
      frame.may_contain_strings = frame.may_contain_strings && may_contain_strings;
    } else if (frame.op == SetOp::Union) {
      frame.may_contain_strings = frame.may_contain_strings || may_contain_strings;
    }
    ++frame.operands;
    frame.expecting_operand = false;

    SetOp next = at2('&', '&') ? SetOp::Intersection : at2('-', '-') ? SetOp::Subtraction : SetOp::None;
    if (next == SetOp::None) {
      if (p_ == end_ || *p_ == ']') return nullptr;
      // Operands side by side form a union, which cannot share a level with && or --.
      if (frame.op == SetOp::Intersection || frame.op == SetOp::Subtraction) return kInvalidSetOperation;
      frame.op = SetOp::Union;
      return nullptr;
    }
    if (frame.op != SetOp::None && frame.op != next) return kInvalidSetOperation;
    frame.op = next;
    p_ += 2;
    // "[a&&&b]": the third `&` would start a reserved double punctuator.
    if (next == SetOp::Intersection && at('&')) return kInvalidSetOperation;
    frame.expecting_operand = true;
    return nullptr;
  }

  // A ClassSetCharacter, or a class escape (`\d`, `\p{...}`) standing for a nested class.
  const char* parse_class_set_character(Escape* out) {
    unsigned char c = *p_;
    if (c == '\\') {
      ++p_;
      if (p_ == end_) return kTrailingBackslash;
      if (*p_ == 'q') return kInvalidEscape;
      return parse_escape(EscapeContext::ClassSet, out);
    }
    if (is_class_set_syntax_character(c)) return kInvalidClassCharacter;
    if (is_class_set_reserved_double(c) && end_ - p_ >= 2 && p_[1] == c) return kInvalidClassCharacter;
    out->value = decode_joined(p_, end_);
    return nullptr;
  }

  // `{a|bc|}` after `\q`: strings are possible unless every alternative is exactly one code point.
  const char* parse_class_string_disjunction(bool* may_contain_strings) {
    if (!at('{')) return kInvalidEscape;
    ++p_;
    uint32_t length = 0;
    for (;;) {
      if (p_ == end_) return kUnterminatedClass;
      if (*p_ == '|' || *p_ == '}') {
        if (length != 1) *may_contain_strings = true;
        length = 0;
        if (*p_++ == '}') return nullptr;
        continue;
      }
      Escape c;
      if (const char* error = parse_class_set_character(&c)) return error;
      if (c.is_class) return kInvalidEscape;
      ++length;
    }
  }

  const unsigned char* begin_;
  const unsigned char* p_;
  const unsigned char* end_;
  Mode mode_;
  bool unicode_;       // `u` or `v`
  bool named_groups_;  // `\k` is a named reference (always with `u`/`v`)
  bool quantifier_out_of_order_ = false;
  char32_t pending_trail_ = 0;
  uint32_t group_count_ = 0;
  uint32_t max_back_reference_ = 0;
  SmallVector<GroupFrame, 16> frames_;
  SmallVector<ClassFrame, 8> class_frames_;
  SmallVector<NameEntry, 8> names_;
  SmallVector<std::string_view, 4> references_;
  std::vector<uint32_t> name_index_;
};

}  // namespace

const char* validate_regexp(std::string_view pattern, std::string_view flags) {
  unsigned seen = 0;
  for (char c : flags) {
    static constexpr std::string_view kLetters = "dgimsuvy";
    size_t index = kLetters.find(c);
    if (index == std::string_view::npos || (seen & (1u << index))) return kInvalidFlags;
    seen |= 1u << index;
  }
  constexpr unsigned kU = 1u << 5, kV = 1u << 6;
  if ((seen & kU) && (seen & kV)) return kInvalidFlags;
  // Offsets are 32-bit, like the spans of the syntax tree.
  if (pattern.size() > UINT32_MAX) return kTooLarge;
  Mode mode = (seen & kV) ? Mode::UnicodeSets : (seen & kU) ? Mode::Unicode : Mode::Legacy;
  return Validator(pattern, mode).validate();
}

}  // namespace jsxc::syntax
