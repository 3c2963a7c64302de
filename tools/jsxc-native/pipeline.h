// The stages the subcommands share: parse, dump, print and the round trip, each run on a large
// stack so that the parser's nesting bound, not the host thread, limits deep inputs.
#pragma once

#include <string>
#include <string_view>

#include "syntax/arena.h"
#include "syntax/ast/estree_json.h"
#include "syntax/parser.h"
#include "syntax/printer.h"

namespace jsxc::tool {

// A parse and the arena its tree lives in. Not movable (the tree points into the arena).
struct ParsedSource {
  std::string_view source;  // owned by the caller; the tree's texts point into it
  syntax::Arena arena;
  syntax::ParseResult result;
};

void parse_source(ParsedSource& parsed, std::string_view source, syntax::SourceType type);

// Appends the ESTree JSON of the parsed program; false when the tree is too deep to dump.
bool dump_estree(const ParsedSource& parsed, std::string& out, const syntax::EstreeJsonOptions& options);

syntax::PrintResult print_parsed(const ParsedSource& parsed, const syntax::PrintOptions& options = {});

// parse -> print -> parse -> print, and what stayed the same.
struct RoundTrip {
  enum class Stage : uint8_t { Done, Parse, Print, Reparse, Reprint };
  Stage failed_at = Stage::Done;
  // Failure at Parse or Reparse: the diagnostic, in the original source or in `first_print`. Read
  // its message from `diagnostic_message`: `diagnostic.message` may point into the parse's arena,
  // which is gone when round_trip returns.
  syntax::Diagnostic diagnostic;
  std::string diagnostic_message;
  std::string_view print_error;  // failure at Print or Reprint
  std::string first_print;
  std::string second_print;
  bool same_tree = false;                  // exact, positions aside
  bool same_tree_ignoring_parens = false;  // ParenthesizedExpression wrappers aside
  bool same_text = false;                  // first_print == second_print
  bool compare_too_deep = false;
  std::string tree_difference;             // first difference (exact comparison), if any
};

RoundTrip round_trip(std::string_view source, syntax::SourceType type);

const char* stage_name(RoundTrip::Stage stage);

}  // namespace jsxc::tool
