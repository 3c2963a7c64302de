#include "transform.h"

#include <utility>
#include <vector>

#include "config/renderer_config.h"
#include "config/source_type.h"
#include "renderer.h"
#include "shared/awaits.h"
#include "shared/generated_names.h"
#include "syntax/arena.h"
#include "syntax/code_frame.h"
#include "syntax/parser.h"
#include "syntax/printer.h"
#include "syntax/source.h"
#include "syntax/stack.h"
#include "syntax/strip_types.h"

namespace jsxc {
namespace {

using config::TransformOptions;

// What every mode's renderer is built from. Views into the call's arguments, which outlive it.
struct Call {
  std::string_view source;
  const TransformOptions& options;
  syntax::Arena& arena;
  const syntax::ArenaVec<uint32_t>* marks = nullptr;  // the parser's: subtrees without any are not walked
  const syntax::ArenaVec<uint32_t>* declarations = nullptr;  // the parser's: where declarations start
  config::RendererConfig config = {};                 // once the mode is known
};

// Places `failure` at byte `offset`: 1-based line and column, and the code frame. A byte order mark
// at the start is not a column of the first line: editors do not show it, and the parser skips it.
ErrorRecord& place(ErrorRecord& failure, const Call& call, uint32_t offset) {
  syntax::LineTable lines(call.source);
  syntax::LineColumn at = lines.locate(offset);
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (at.line == 0 && at.column > 0 && call.source.starts_with(kByteOrderMark)) --at.column;
  failure.location = SourceLocation{at.line + 1, at.column + 1};
  failure.frame = syntax::code_frame(call.source, lines, offset);
  failure.filename = call.options.filename;
  return failure;
}

ErrorRecord syntax_failure(const Call& call, const syntax::Diagnostic& diagnostic) {
  ErrorRecord failure = ErrorRecord::generic(std::string(diagnostic.message));
  return std::move(place(failure, call, diagnostic.start));
}

// A lowering failure: the text of the slot's failure, at the start of the span it was recorded with.
template <class Slot>
ErrorRecord lowering_failure(const Call& call, const Slot& slot) {
  ErrorRecord failure = ErrorRecord::generic(slot.failure().text());
  if (std::optional<syntax::Span> span = slot.span()) place(failure, call, span->start);
  return failure;
}

// "dom" and "ssr": helpers are prepended only after a clean traversal.
template <RendererTransform R>
std::optional<ErrorRecord> run_then_prepend(const Call& call, R& renderer, syntax::NodeList& body) {
  if (call.marks) renderer.use_marks(*call.marks);
  renderer.process_statements(body);
  if (renderer.error_slot().is_set()) return lowering_failure(call, renderer.error_slot());
  renderer.prepend_helpers(body);
  return std::nullopt;
}

// "universal" and "dynamic" (whose embedded DOM transform shares the slot): the slot is checked
// once more after prepend_helpers.
template <RendererTransform R>
std::optional<ErrorRecord> run_universal(const Call& call, R& renderer, syntax::NodeList& body) {
  if (call.marks) renderer.use_marks(*call.marks);
  renderer.process_statements(body);
  if (!renderer.error_slot().is_set()) renderer.prepend_helpers(body);
  if (renderer.error_slot().is_set()) return lowering_failure(call, renderer.error_slot());
  return std::nullopt;
}

// Every renderer is built the same way, from the call's configuration; "dynamic" is the universal
// renderer with the DOM entry in its configuration (without one it is exactly "universal").
std::optional<ErrorRecord> run_renderer(Mode mode, const Call& call, syntax::NodeList& body) {
  switch (mode) {
    case Mode::Dom: {
      DomRenderer renderer(call.config, call.source, call.arena);
      if (call.declarations) renderer.use_declarations(*call.declarations);
      return run_then_prepend(call, renderer, body);
    }
    case Mode::Ssr: {
      SsrRenderer renderer(call.config, call.source, call.arena);
      return run_then_prepend(call, renderer, body);
    }
    case Mode::Universal:
    case Mode::Dynamic: {
      UniversalRenderer renderer(call.config, call.source, call.arena);
      return run_universal(call, renderer, body);
    }
  }
  return std::nullopt;
}

}  // namespace

Result<LoweredProgram> lower_program(syntax::Arena& arena, std::string_view code, const TransformOptions& options) {
  Result<syntax::SourceType> type = config::source_type_for_filename(options.filename);
  if (!type) return std::move(type.error());

  syntax::ParseResult parsed = syntax::parse(arena, code, *type);
  Call call{code, options, arena, &parsed.marks, &parsed.declarations};
  if (!parsed.ok) return syntax_failure(call, parsed.diagnostic);

  if (!options.module_name) return ErrorRecord::generic(std::string(kMissingModuleNameMessage));
  std::optional<Mode> mode = mode_for_generate(options.generate);
  if (!mode) return ErrorRecord::generic(std::string(kUnsupportedModeMessage));
  call.config = config::renderer_config(options, *mode == Mode::Dynamic);

  bool strip = false;
  if (options.typescript) {
    if (*options.typescript == "strip") strip = true;
    else if (*options.typescript != "preserve") return ErrorRecord::generic(std::string(kTypeScriptOptionMessage));
  }
  if (strip && type->typescript()) {
    syntax::StripResult stripped = syntax::strip_types(arena, *parsed.program, &parsed.type_marks);
    if (!stripped.ok) return syntax_failure(call, {stripped.message, stripped.start, stripped.end});
  }

  // Generated functions cannot await or yield: what JSX awaits or yields is evaluated before it
  // (one pass for every mode).
  if (parsed.suspends)
    shared::hoist_jsx_awaits(arena, *parsed.program, parsed.suspensions, &parsed.marks);

  if (std::optional<ErrorRecord> failure = run_renderer(*mode, call, parsed.program->body)) return std::move(*failure);
  // A generated name that the program uses too is renamed; only a program with a name of that
  // form ("_" first, a "$" in it) is walked.
  if (parsed.underscore_dollar_names && !shared::rename_clashing_generated_names(arena, *parsed.program, code))
    return ErrorRecord::generic("too deeply nested");
  return LoweredProgram{parsed.program, parsed.comments};
}

namespace {

Result<config::TransformResult> run_pipeline(std::string_view code, const TransformOptions& options) {
  syntax::Arena arena;
  Result<LoweredProgram> lowered = lower_program(arena, code, options);
  if (!lowered) return std::move(lowered.error());

  syntax::PrintOptions print_options;
  print_options.source_map = options.source_map.value_or(false);
  print_options.source_name = options.filename ? std::string_view(*options.filename) : kDefaultSourceMapName;
  syntax::PrintResult printed = syntax::print_program(*lowered->program, lowered->comments, code, print_options);
  if (!printed.ok) return ErrorRecord::generic(std::string(printed.error));

  config::TransformResult result;
  result.code = std::move(printed.code);
  if (print_options.source_map) result.map = std::move(printed.map);
  return result;
}

}  // namespace

std::optional<Mode> mode_for_generate(const std::optional<std::string>& generate) {
  if (!generate) return Mode::Dom;
  if (*generate == "dom") return Mode::Dom;
  if (*generate == "ssr") return Mode::Ssr;
  if (*generate == "dynamic") return Mode::Dynamic;
  if (*generate == "universal") return Mode::Universal;
  return std::nullopt;
}

Result<config::TransformResult> transform(std::string_view code, const TransformOptions& options) {
  return syntax::run_with_large_stack([&] { return run_pipeline(code, options); });
}

}  // namespace jsxc
