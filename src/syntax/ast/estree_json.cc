#include "syntax/ast/estree_json.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "syntax/ast/visitor.h"
#include "syntax/byte_scan.h"

namespace jsxc::syntax {

namespace {

// The escape of each ASCII byte that a JSON string cannot hold as it is (a control character, a
// quote or a backslash): its length in [7], 0 for a byte that needs none.
struct AsciiEscapes {
  char e[128][8] = {};
  constexpr AsciiEscapes() {
    constexpr char hex[] = "0123456789abcdef";
    for (int c = 0; c < 0x20; ++c) {
      char* d = e[c];
      d[0] = '\\';
      char short_form = c == '\n' ? 'n' : c == '\r' ? 'r' : c == '\t' ? 't' : c == '\b' ? 'b' : c == '\f' ? 'f' : 0;
      if (short_form) {
        d[1] = short_form;
        d[7] = 2;
      } else {
        d[1] = 'u', d[2] = '0', d[3] = '0', d[4] = hex[c >> 4], d[5] = hex[c & 15];
        d[7] = 6;
      }
    }
    e['"'][0] = '\\', e['"'][1] = '"', e['"'][7] = 2;
    e['\\'][0] = '\\', e['\\'][1] = '\\', e['\\'][7] = 2;
  }
};
constexpr AsciiEscapes kAsciiEscapes;

// The longest output of one input byte: "\u0000" for a control character, "\ufffd" for a byte that
// starts no valid UTF-8 sequence.
constexpr size_t kMaxEscape = 6;

// Writes `\uXXXX` for the UTF-16 unit `u` at `w` and returns the end.
inline char* write_unit_escape(char* w, unsigned u) {
  static const char kHex[] = "0123456789abcdef";
  char buf[6] = {'\\', 'u', kHex[(u >> 12) & 15], kHex[(u >> 8) & 15], kHex[(u >> 4) & 15], kHex[u & 15]};
  std::memcpy(w, buf, 6);
  return w + 6;
}

// Writes the JSON form of the byte or character at `p` (one that `json_special_mask16` flags) at
// `w`, which has room for 12 bytes, and moves both past it. With `kAsciiOnly` every character past
// ASCII is written as its UTF-16 escapes (a pair for one past U+FFFF), so the text stays ASCII.
template <bool kAsciiOnly, typename Note>
inline void write_special(const unsigned char*& p, const unsigned char* e, char*& w, Note& note) {
  note(p);
  unsigned char c = *p;
  if (c < 0x80) {
    const char* esc = kAsciiEscapes.e[c];
    std::memcpy(w, esc, 8);
    w += esc[7];
    ++p;
    return;
  }
  int len = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
  bool ok = len > 0 && len <= e - p;
  for (int i = 1; ok && i < len; ++i) ok = (p[i] & 0xC0) == 0x80;
  // Overlong forms and values past U+10FFFF, which the escapes could not spell.
  if (kAsciiOnly && ok && len > 2) ok = !(c == 0xE0 && p[1] < 0xA0) && !(c == 0xF0 && p[1] < 0x90) && !(c == 0xF4 && p[1] >= 0x90);
  if (!ok) {
    std::memcpy(w, "\\ufffd", 6);
    w += 6;
    ++p;
    return;
  }
  if (len == 3 && (kAsciiOnly || (c == 0xED && p[1] >= 0xA0))) {
    // Also an encoded surrogate (WTF-8): written as an escape so the JSON stays valid UTF-8.
    w = write_unit_escape(w, ((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
    p += 3;
    return;
  }
  if constexpr (kAsciiOnly) {
    if (len == 2) {
      w = write_unit_escape(w, ((c & 0x1F) << 6) | (p[1] & 0x3F));
    } else {
      unsigned v = (((c & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F)) - 0x10000;
      w = write_unit_escape(write_unit_escape(w, 0xD800 + (v >> 10)), 0xDC00 + (v & 0x3FF));
    }
    p += len;
    return;
  }
  for (int i = 0; i < len; ++i) w[i] = static_cast<char>(p[i]);
  w += len;
  p += len;
}

// `out` at `size` bytes, the new ones not filled (this file is built as C++23 for
// std::string::resize_and_overwrite): the escapers write every byte they keep.
inline void resize_unfilled(std::string& out, size_t size) {
#if defined(__cpp_lib_string_resize_and_overwrite)
  out.resize_and_overwrite(size, [](char*, size_t n) { return n; });
#else
  out.resize(size);
#endif
}

// What the escapes see of the text: every byte `json_special_mask16` flags (a character's first).
struct NoteNothing {
  void operator()(const unsigned char*) {}
};

template <bool kAsciiOnly, typename Note = NoteNothing>
void append_json_string_as(std::string& out, std::string_view s, Note note = {}) {
  auto* p = reinterpret_cast<const unsigned char*>(s.data());
  auto* e = p + s.size();
  // Written in place into `out`, grown ahead of the writes. A step of the block loop reads at most
  // 4 bytes for each 12 it writes, or 1 for 6, and writes 16 past where it stands (a block copied
  // whole, an escape's table entry): the steps run unchecked while the room left holds six times
  // the bytes still to read, plus that. Most text needs few escapes: a first guess of 1/16 more
  // mostly holds.
  constexpr size_t kStepRoom = 32;
  size_t base = out.size();
  resize_unfilled(out, base + s.size() + s.size() / 16 + 16 * kMaxEscape + 2 * kStepRoom);
  char* w = out.data() + base;
  // Room for `more` input bytes at the first guess and the tail at its worst, after what is written
  // (the string grows its capacity geometrically).
  auto grow = [&](size_t more) {
    size_t used = static_cast<size_t>(w - out.data());
    resize_unfilled(out, used + more + more / 16 + 16 * kMaxEscape + 2 * kStepRoom);
    w = out.data() + used;
  };
  *w++ = '"';
  while (e - p >= 16) {
    // The input bytes this run may read: at most 6 written for each, and 16 past the last.
    size_t room = static_cast<size_t>(out.data() + out.size() - w);
    size_t reads = room > kStepRoom + 6 * 16 ? (room - kStepRoom) / kMaxEscape : 0;
    if (reads < 16) {
      grow(static_cast<size_t>(e - p));
      continue;
    }
    const unsigned char* last = e - 16;  // the last place where a whole block is read
    if (static_cast<size_t>(last - p) >= reads) last = p + reads - 16;
    while (p <= last) {
      uint32_t special = json_special_mask16(p);
      std::memcpy(w, p, 16);  // the bytes before the first special one are what is written for them
      if (!special) {
        p += 16;
        w += 16;
        continue;
      }
      unsigned plain = static_cast<unsigned>(__builtin_ctz(special));
      p += plain;
      w += plain;
      write_special<kAsciiOnly>(p, e, w, note);
    }
  }
  // The last bytes: each one at most 6 written.
  if (static_cast<size_t>(out.data() + out.size() - w) < 16 * kMaxEscape + 8) grow(static_cast<size_t>(e - p));
  while (p < e) {
    unsigned char c = *p;
    if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
      *w++ = static_cast<char>(c);
      ++p;
    } else {
      write_special<kAsciiOnly>(p, e, w, note);
    }
  }
  *w++ = '"';
  out.resize(static_cast<size_t>(w - out.data()));  // a cut: nothing is filled
}

}  // namespace

void append_json_string(std::string& out, std::string_view s) { append_json_string_as<false>(out, s); }

void append_json_string_ascii(std::string& out, std::string_view s) { append_json_string_as<true>(out, s); }

void append_json_string_ascii(std::string& out, std::string_view s, LineTable& lines) {
  auto* start = reinterpret_cast<const unsigned char*>(s.data());
  append_json_string_as<true>(out, s, [&lines, start](const unsigned char* p) { lines.note(static_cast<uint32_t>(p - start)); });
}

namespace {

class JsonWriter {
 public:
  JsonWriter(std::string& out, std::string_view source, const EstreeJsonOptions& options)
      : out_(out), source_(source) {
    if (options.utf16_offsets) {
      utf16_.resize(source.size() + 1);
      uint32_t units = 0;
      for (size_t i = 0; i < source.size(); ++i) {
        utf16_[i] = units;
        auto c = static_cast<unsigned char>(source[i]);
        if ((c & 0xC0) != 0x80) units += c >= 0xF0 ? 2 : 1;
      }
      utf16_[source.size()] = units;
    }
  }

  bool ok() const { return ok_; }

  void node(const Node* n) {
    if (!n) {
      out_ += "null";
      return;
    }
    if (depth_ >= kMaxWalkDepth) {
      ok_ = false;
      out_ += "null";
      return;
    }
    ++depth_;
    out_ += "{\"type\":";
    append_json_string(out_, estree_type_name(n->kind));
    out_ += ",\"start\":";
    number_u(offset(n->start));
    out_ += ",\"end\":";
    number_u(offset(n->end));
    fields(n);
    out_.push_back('}');
    --depth_;
  }

 private:
  uint32_t offset(uint32_t o) const {
    if (utf16_.empty() || o >= utf16_.size()) return o;
    return utf16_[o];
  }
  void number_u(uint32_t v) { out_ += std::to_string(v); }
  void key(const char* k) {
    out_ += ",\"";
    out_ += k;
    out_ += "\":";
  }
  void list(const NodeList& l) {
    out_.push_back('[');
    for (uint32_t i = 0; i < l.size(); ++i) {
      if (i) out_.push_back(',');
      node(l[i]);
    }
    out_.push_back(']');
  }
  void str(std::string_view s) {
    if (s.data() == nullptr) out_ += "null";
    else append_json_string(out_, s);
  }
  void num(double v) {
    if (!std::isfinite(v)) {
      out_ += "null";
      return;
    }
    char buf[40];
    // %.17g round-trips every double; trim to the shortest text that reads back the same.
    for (int prec = 1; prec <= 17; ++prec) {
      std::snprintf(buf, sizeof buf, "%.*g", prec, v);
      if (std::strtod(buf, nullptr) == v) break;
    }
    out_ += buf;
  }

  void fields(const Node* node) {
    switch (node->kind) {
#define JSXC_JSON_Node(k, x) key(k); this->node(x);
#define JSXC_JSON_Opt(k, x) if (x) { key(k); this->node(x); }
#define JSXC_JSON_List(k, x) key(k); list(x);
#define JSXC_JSON_Stmts(k, x) key(k); list(x);
#define JSXC_JSON_Members(k, x) key(k); list(x);
#define JSXC_JSON_Str(k, x) key(k); str(x);
#define JSXC_JSON_OptStr(k, x) if ((x).data()) { key(k); str(x); }
#define JSXC_JSON_Bool(k, x) key(k); out_ += (x) ? "true" : "false";
#define JSXC_JSON_Num(k, x) key(k); num(x);
#define JSXC_JSON_Null(k, x) key(k); out_ += "null";
#define JSXC_JSON_Regex(k, x) key(k); out_ += "{\"pattern\":"; str((x).pattern); out_ += ",\"flags\":"; str((x).flags); out_ += "}";
#define JSXC_JSON_TplValue(k, x) key(k); out_ += "{\"raw\":"; str((x).raw); out_ += ",\"cooked\":"; str((x).cooked); out_ += "}";
#define JSXC_JSON_Op(k, x) key(k); str(op_text(x));
#define JSXC_JSON_VarKind(k, x) key(k); str(to_text(x));
#define JSXC_JSON_PropKind(k, x) key(k); str(to_text(x));
#define JSXC_JSON_MethodKind(k, x) key(k); str(to_text(x));
#define JSXC_JSON_Access(k, x) if ((x) != Access::None) { key(k); str(to_text(x)); }
#define JSXC_JSON_ValueKind(k, x) key(k); str(to_text(x));
#define JSXC_JSON_SourceKind(k, x) key(k); str(to_text(x));
#define JSXC_JSON_ModuleDeclKind(k, x) key(k); str(to_text(x));
#define JSXC_JSON_TypeOp(k, x) key(k); str(to_text(x));
#define JSXC_JSON_MappedMod(k, x)                                      \
  switch (x) {                                                         \
    case MappedMod::None: break;                                       \
    case MappedMod::True: key(k); out_ += "true"; break;               \
    case MappedMod::Plus: key(k); out_ += "\"+\""; break;              \
    case MappedMod::Minus: key(k); out_ += "\"-\""; break;             \
    case MappedMod::False: key(k); out_ += "false"; break;             \
  }
#define NODE(K, T, C)     \
  case NodeKind::K: {     \
    [[maybe_unused]] auto* n = static_cast<const K*>(node);
#define FIELD(T, N, J) JSXC_JSON_##T(J, n->N)
#define INTERNAL(T, N)
#define END(K) \
  break;       \
  }
#include "syntax/ast/nodes.def"
#undef NODE
#undef FIELD
#undef INTERNAL
#undef END
    }
  }

  std::string& out_;
  std::string_view source_;
  std::vector<uint32_t> utf16_;
  uint32_t depth_ = 0;
  bool ok_ = true;
};

}  // namespace

bool dump_estree_json(std::string& out, const Node* node, std::string_view source, const EstreeJsonOptions& options) {
  JsonWriter w(out, source, options);
  w.node(node);
  return w.ok();
}

}  // namespace jsxc::syntax
