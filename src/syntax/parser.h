// The public face of the parser: source types, comments, diagnostics and `parse`.
//
// `parse` builds the tree in the caller's arena. The first error ends the parse: the result then
// holds a diagnostic (a short message and the span it refers to) and no program.
#pragma once

#include <cstdint>
#include <string_view>

#include "syntax/arena.h"
#include "syntax/ast/ast.h"

namespace jsxc::syntax {

enum class Language : uint8_t { JavaScript, TypeScript };
enum class ModuleKind : uint8_t { Module, Script, CommonJS };

struct SourceType {
  Language language = Language::TypeScript;
  ModuleKind module_kind = ModuleKind::Module;
  bool jsx = true;
  bool declaration = false;  // a ".d.ts" file

  bool typescript() const { return language == Language::TypeScript; }
  bool module() const { return module_kind == ModuleKind::Module; }

  static constexpr SourceType tsx() { return {Language::TypeScript, ModuleKind::Module, true, false}; }
  static constexpr SourceType ts() { return {Language::TypeScript, ModuleKind::Module, false, false}; }
  static constexpr SourceType jsx_module() { return {Language::JavaScript, ModuleKind::Module, true, false}; }
  static constexpr SourceType js_module() { return {Language::JavaScript, ModuleKind::Module, false, false}; }
  static constexpr SourceType js_script() { return {Language::JavaScript, ModuleKind::Script, false, false}; }
};

enum class PathError : uint8_t { None, InvalidName, InvalidExtension };

struct SourceTypeForPath {
  SourceType type;
  PathError error = PathError::None;
};

// The file-name rules: ".js", ".mjs", ".jsx" (module), ".cjs" (CommonJS), ".ts", ".mts", ".tsx",
// ".cts" (CommonJS), and ".d.ts" / ".d.mts" / ".d.cts" (declaration files). JSX only for ".jsx" and
// ".tsx". A path whose last component is empty or not valid UTF-8 is an InvalidName; any other
// extension (or none) is an InvalidExtension.
SourceTypeForPath source_type_for_path(std::string_view path);

struct Comment {
  uint32_t start = 0;  // at "//" or "/*"
  uint32_t end = 0;    // after the last character of the comment (line terminator not included)
  bool block = false;
  // Pure annotations: a block comment whose text is "@__PURE__" or "#__PURE__" (blanks around it
  // allowed) that stands directly before a CallExpression or NewExpression (only white space
  // between the comment and the expression's first token) sets that node's INTERNAL `pure` flag
  // and this flag; the printer prints the annotation from the node and skips the comment. In
  // "/* @__PURE__ */ f()" and "/* @__PURE__ */ new A()" the call is marked; in
  // "/* @__PURE__ */ a.b" or "x = /* @__PURE__ */ 1" the comment stays a plain comment (pure false).
  // When a call chain starts at the annotated token ("/* @__PURE__ */ f()()"), the outermost call
  // of the chain is marked.
  bool pure = false;
  // The comment is preceded by a line break (or is at the start of the file) with only white space
  // between; printers use it to keep comments on their own lines.
  bool own_line = false;
};

struct Diagnostic {
  std::string_view message;  // lives in the arena, or is static text
  uint32_t start = 0;
  uint32_t end = 0;
};

struct ParseResult {
  Program* program = nullptr;      // null when `ok` is false
  ArenaVec<Comment> comments;      // in source order
  // Offsets of the constructs a JSX compiler acts on, ascending (duplicates possible): every JSX
  // element and fragment, every parenthesized return argument or declarator initializer, every
  // arrow function that is a class field's value. A node whose span holds none of them has none of
  // them below it (children lie inside their parent's span; a decorated parameter's decorators are
  // the one exception, before the parameter).
  ArenaVec<uint32_t> marks;
  // Offsets of the TypeScript a type strip removes or rewrites, in the order made (not sorted;
  // duplicates possible): every type annotation, type parameter and type argument list, `as`,
  // `satisfies`, `<T>x`, `x!`, TypeScript declaration (also `declare` and `abstract` ones),
  // overload and bodiless member, parameter property, member modifier, `?` and `!` of a binding
  // or member, `this` parameter and `implements` list. Children lie inside their parent's span, so
  // a node whose span holds none of them has no TypeScript below it (decorated parameters
  // excepted, as for `marks`); the import and export forms are found at the top level.
  ArenaVec<uint32_t> type_marks;
  // Offsets of the declarations a statement list may hold, ascending (duplicates possible): every
  // variable, function and import declaration, and every TypeScript enum, namespace and
  // `import x =` declaration (which type stripping turns into variables). A node whose span holds
  // none has none of them below it, with the same exception as `marks`.
  ArenaVec<uint32_t> declarations;
  // Offsets of every "await" and "yield" expression (a rolled-back attempt's too), ascending
  // (duplicates possible). Such an expression starts with its keyword, so a node whose span holds
  // none of them has none below it, with the same exception as `marks`.
  ArenaVec<uint32_t> suspensions;
  // Whether the program holds an "await" or "yield" expression (or a rolled-back attempt built
  // one): without one, nothing suspends anywhere.
  bool suspends = false;
  // Whether a name of the program (an identifier, also in JSX or with escapes, or a private name)
  // starts with "_" and holds a "$", the form of the names a compiler generates.
  bool underscore_dollar_names = false;
  bool ok = false;
  Diagnostic diagnostic;           // set when `ok` is false
};

struct ParseOptions {
  // Nesting depth (parentheses, brackets, braces, functions, JSX, types, ...) past which the parse
  // fails with "too deeply nested" instead of recursing further.
  uint32_t max_nesting = 5000;
};

ParseResult parse(Arena& arena, std::string_view source, SourceType type, const ParseOptions& options = {});

}  // namespace jsxc::syntax
