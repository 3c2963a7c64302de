// The parser's public entry points: `parse` and `source_type_for_path`.
#include "syntax/parser.h"

#include "syntax/parser/parser_impl.h"
#include "syntax/stack.h"

namespace jsxc::syntax {

namespace {
// Arena bytes a parse takes per source byte on typical code (typescript.js, react-dom, three).
constexpr size_t kArenaBytesPerSourceByte = 6;
}  // namespace

ParseResult parse(Arena& arena, std::string_view source, SourceType type, const ParseOptions& options) {
  // Offsets are 32-bit: refuse anything that does not fit rather than wrap around.
  if (source.size() >= UINT32_MAX - 1) {
    ParseResult r;
    r.diagnostic = {"Source too large", 0, 0};
    return r;
  }
  // The tree takes a few bytes of arena per source byte; one chunk of that size up front.
  arena.expect(source.size() * kArenaBytesPerSourceByte);
  // Nesting is bounded by options.max_nesting; the large stack makes sure that bound, not the
  // host thread's stack size, is what limits the depth.
  return run_with_large_stack([&] {
    Parser parser(arena, source, type, options);
    return parser.run();
  });
}

namespace {
bool valid_utf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    size_t len = c < 0x80 ? 1 : (c >= 0xC2 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3 : (c >= 0xF0 && c <= 0xF4) ? 4 : 0;
    if (!len || i + len > s.size()) return false;
    for (size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    if (len == 3 && ((c == 0xE0 && static_cast<unsigned char>(s[i + 1]) < 0xA0) || (c == 0xED && static_cast<unsigned char>(s[i + 1]) >= 0xA0))) return false;
    if (len == 4 && ((c == 0xF0 && static_cast<unsigned char>(s[i + 1]) < 0x90) || (c == 0xF4 && static_cast<unsigned char>(s[i + 1]) >= 0x90))) return false;
    i += len;
  }
  return true;
}
bool ends_with(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}
}  // namespace

SourceTypeForPath source_type_for_path(std::string_view path) {
  size_t slash = path.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  SourceTypeForPath r;
  if (name.empty() || !valid_utf8(name)) {
    r.error = PathError::InvalidName;
    return r;
  }
  using L = Language;
  using M = ModuleKind;
  struct Rule {
    std::string_view ext;
    SourceType type;
  };
  // Longest suffixes first: ".d.ts" before ".ts".
  static constexpr Rule kRules[] = {
      {".d.mts", {L::TypeScript, M::Module, false, true}},
      {".d.cts", {L::TypeScript, M::CommonJS, false, true}},
      {".d.ts", {L::TypeScript, M::Module, false, true}},
      {".mjs", {L::JavaScript, M::Module, false, false}},
      {".cjs", {L::JavaScript, M::CommonJS, false, false}},
      {".jsx", {L::JavaScript, M::Module, true, false}},
      {".js", {L::JavaScript, M::Module, false, false}},
      {".mts", {L::TypeScript, M::Module, false, false}},
      {".cts", {L::TypeScript, M::CommonJS, false, false}},
      {".tsx", {L::TypeScript, M::Module, true, false}},
      {".ts", {L::TypeScript, M::Module, false, false}},
  };
  for (const Rule& rule : kRules) {
    if (ends_with(name, rule.ext) && name.size() > rule.ext.size()) {
      r.type = rule.type;
      return r;
    }
  }
  r.error = PathError::InvalidExtension;
  return r;
}

}  // namespace jsxc::syntax
