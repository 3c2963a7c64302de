/*
 * Runs the parser, the dumper, the printer and the tree comparison inside run_with_large_stack,
 * since they recurse with the nesting of the input. A ParsedSource filled by parse_source is the
 * input of both dump_estree and print_parsed, so parsing must come first and must have succeeded.
 * round_trip chains these stages and returns at the first one that fails, recording which it was.
 * Its result outlives both parses, so diagnostic messages are copied out of them.
 */
#include "pipeline.h"

#include "syntax/stack.h"
#include "tree_compare.h"

namespace jsxc::tool {

using namespace syntax;

// Only a view of the text is stored, so the caller's buffer must outlive parsed.
void parse_source(ParsedSource& parsed, std::string_view source, SourceType type) {
  parsed.source = source;
  parsed.result = run_with_large_stack([&] { return parse(parsed.arena, source, type); });
}

bool dump_estree(const ParsedSource& parsed, std::string& out, const EstreeJsonOptions& options) {
  return run_with_large_stack([&] { return dump_estree_json(out, parsed.result.program, parsed.source, options); });
}

PrintResult print_parsed(const ParsedSource& parsed, const PrintOptions& options) {
  return run_with_large_stack(
      [&] { return print_program(*parsed.result.program, parsed.result.comments, parsed.source, options); });
}

namespace {
// Copies the message into an owned string, then clears the view inside the copied diagnostic so
// that nobody can follow it into an arena that is gone.
void keep_diagnostic(RoundTrip& rt, const Diagnostic& d) {
  rt.diagnostic_message.assign(d.message);
  rt.diagnostic = d;
  rt.diagnostic.message = {};
}
}  // namespace

RoundTrip round_trip(std::string_view source, SourceType type) {
  RoundTrip rt;
  ParsedSource first;
  parse_source(first, source, type);
  if (!first.result.ok) {
    rt.failed_at = RoundTrip::Stage::Parse;
    keep_diagnostic(rt, first.result.diagnostic);
    return rt;
  }
  PrintResult p1 = print_parsed(first);
  if (!p1.ok) {
    rt.failed_at = RoundTrip::Stage::Print;
    rt.print_error = p1.error;
    return rt;
  }
  rt.first_print = std::move(p1.code);
  ParsedSource second;
  // The second tree's texts point into rt.first_print itself, so that string must not be changed
  // until the comparisons below are done.
  parse_source(second, rt.first_print, type);
  if (!second.result.ok) {
    rt.failed_at = RoundTrip::Stage::Reparse;
    keep_diagnostic(rt, second.result.diagnostic);
    return rt;
  }
  PrintResult p2 = print_parsed(second);
  if (!p2.ok) {
    rt.failed_at = RoundTrip::Stage::Reprint;
    rt.print_error = p2.error;
    return rt;
  }
  rt.second_print = std::move(p2.code);
  rt.same_text = rt.first_print == rt.second_print;
  // Both trees are still alive here, as first and second are destroyed only when the function
  // returns.
  run_with_large_stack([&] {
    TreeDifference exact = compare_trees(first.result.program, second.result.program);
    rt.same_tree = exact.same;
    rt.tree_difference = std::move(exact.where);
    rt.compare_too_deep = exact.too_deep;
    // Identical trees need no second walk. If they differ, the second walk skips the wrappers, so
    // trees that differ only by a ParenthesizedExpression around a node count as the same.
    // tree_difference and compare_too_deep describe the exact walk alone.
    rt.same_tree_ignoring_parens =
        exact.same || compare_trees(first.result.program, second.result.program, {.ignore_parens = true}).same;
  });
  return rt;
}

const char* stage_name(RoundTrip::Stage stage) {
  switch (stage) {
    case RoundTrip::Stage::Done: return "done";
    case RoundTrip::Stage::Parse: return "parse";
    case RoundTrip::Stage::Print: return "print";
    case RoundTrip::Stage::Reparse: return "reparse";
    case RoundTrip::Stage::Reprint: return "reprint";
  }
  return "";
}

}  // namespace jsxc::tool
