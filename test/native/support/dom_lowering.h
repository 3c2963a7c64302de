// Runs the "dom" lowering over real source (the real parser, module JSX) and splits the result the
// way the tests read it: the helper names imported (in import order, without `template`), the
// template markups, the program's own statements in the one-line notation of compact_code.h, and
// the statement appended after them (`_$delegateEvents([...]);`) in the same notation.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "config/renderer_config.h"
#include "syntax/ast/ast.h"

namespace jsxc::test {

// A module with JSX read by the real parser into `arena`; `program` is null on a syntax error.
struct ParsedModule {
  syntax::Program* program = nullptr;
  std::string error;
};
ParsedModule parse_module(syntax::Arena& arena, std::string_view source);

struct DomLowering {
  std::string error;                   // "Status, message" of the first failure, or of the parse
  std::string imports;                 // "effect setAttribute"
  std::vector<std::string> templates;  // markup, in template order
  std::string code;
  std::string epilogue;
  std::string built_ins;               // "Show For": the built-in components imported, in order
};

using DomConfigEdit = std::function<void(config::RendererConfig&)>;

DomLowering lower_dom(std::string_view source, const DomConfigEdit& edit = {});

// Shorthands for the edits most tests need.
DomConfigEdit dom_flags(std::function<void(config::DomFlags&)> edit);

// One element compiled as `const v = <jsx>;`: its template markup, the statements between
// `var _el$ = _tmpl$();` and `const v = _el$;` (none: the element is a bare `_tmpl$()`), and the
// helpers imported besides `template`.
struct ElementCase {
  const char* jsx;
  const char* markup;
  const char* statements;
  const char* imports;
};
void expect_elements(const std::vector<ElementCase>& cases, const DomConfigEdit& edit = {});

// Whole programs: the program's statements after lowering (compact notation) and the helpers
// imported besides `template`.
struct ProgramCase {
  const char* source;
  const char* code;
  const char* imports;
};
void expect_programs(const std::vector<ProgramCase>& cases, const DomConfigEdit& edit = {});

// Sources that fail, with the message of the error slot (the status "GenericFailure" is implied).
struct FailureCase {
  const char* source;
  const char* message;
};
void expect_failures(const std::vector<FailureCase>& cases, const DomConfigEdit& edit = {});

}  // namespace jsxc::test
