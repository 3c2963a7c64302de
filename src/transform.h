// The compile pipeline: one source text and its options in, printed code (and map) or a failure out.
//
// Pure C++: no Node-API here. The add-on converts the JavaScript arguments into TransformOptions,
// calls `transform`, and converts the result or throws the failure. `transform` runs its work on
// the thread's large stack (syntax/stack.h), so deep inputs are bounded by the parser's nesting
// limit, not by the calling thread's stack. Each call is independent: nothing is kept between calls.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "config/options.h"
#include "error_record.h"
#include "syntax/arena.h"
#include "syntax/parser.h"

namespace jsxc {

inline constexpr std::string_view kMissingModuleNameMessage = "AST-native transform requires a `moduleName` option";
inline constexpr std::string_view kUnsupportedModeMessage =
    "The @korvane/jsx-compiler backend implements DOM, SSR, universal, and dynamic modes only";
inline constexpr std::string_view kTypeScriptOptionMessage = "The typescript option must be \"preserve\" or \"strip\"";
inline constexpr std::string_view kDefaultSourceMapName = "input.jsx";

enum class Mode { Dom, Ssr, Universal, Dynamic };

// `generate` compared exactly (no case folding, no trimming); absent means "dom".
std::optional<Mode> mode_for_generate(const std::optional<std::string>& generate);

// The checks, in this order (the first one that applies is reported): the source type of
// `filename`, the first parser diagnostic (with its location), `moduleName` present, `generate`
// one of the four modes, `typescript` "preserve" or "strip", the type stripping (enum members it
// cannot lower, with their location), the renderer's first lowering failure, the printer.
Result<config::TransformResult> transform(std::string_view code, const config::TransformOptions& options);

// The same checks and lowering without the printing: the lowered program and the source's comments,
// all in `arena`. Every text of the tree lives in `arena` or in `code`, so the tree may be printed
// after `options` and the renderer are gone. Runs on the caller's stack (`transform` adds the large
// one), for tests and tools that look at the tree.
struct LoweredProgram {
  syntax::Program* program = nullptr;
  syntax::ArenaVec<syntax::Comment> comments;
};
Result<LoweredProgram> lower_program(syntax::Arena& arena, std::string_view code, const config::TransformOptions& options);

}  // namespace jsxc
