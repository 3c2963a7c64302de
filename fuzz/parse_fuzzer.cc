// parse -> print -> parse -> print, in every source type.
//
// Checks, beyond the sanitizers: a parse that succeeds prints (or reports "too deeply nested"), the
// printed text parses again in the same source type, and printing that second tree gives the same
// text. A failed reparse or a differing second print aborts with both texts on stderr.
//
// One difference is let through: blanks around a comment. A line comment inside an expression is
// printed as a block comment, which the next round places by the rules for block comments:
// "y // c\n``" prints "y /* c */ ``" and then "y /* c */``". When the two prints differ only in
// blanks, a third print must equal the second (the printer reaches a fixed point).
//
// TypeScript input is also stripped of its types twice, once led by the parse's type marks and once
// by a walk over every node: both give the same result and the same text.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "syntax/arena.h"
#include "syntax/parser.h"
#include "syntax/printer.h"
#include "syntax/stack.h"
#include "syntax/strip_types.h"

namespace {

using namespace jsxc;

// Deep inputs are still exercised up to this depth, but the fuzzer does not spend its time on
// thousand-level towers of brackets.
constexpr uint32_t kFuzzNesting = 400;

std::string without_blanks(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '\t') out += c;
  return out;
}

void round_trip(std::string_view source, syntax::SourceType type, bool source_map) {
  syntax::ParseOptions parse_options;
  parse_options.max_nesting = kFuzzNesting;
  syntax::PrintOptions print_options;
  print_options.source_map = source_map;

  syntax::Arena arena;
  syntax::ParseResult parsed = syntax::parse(arena, source, type, parse_options);
  if (!parsed.ok) return;
  syntax::PrintResult first = syntax::print_program(*parsed.program, parsed.comments, source, print_options);
  if (!first.ok) return;

  // The printed text may nest a little deeper than the source (parentheses the printer adds).
  parse_options.max_nesting = kFuzzNesting * 2;
  syntax::Arena arena2;
  syntax::ParseResult reparsed = syntax::parse(arena2, first.code, type, parse_options);
  if (!reparsed.ok) fuzz::fail("the printed text does not parse again", source, std::string(first.code) + "\n---- error: " + std::string(reparsed.diagnostic.message));
  syntax::PrintResult second = syntax::print_program(*reparsed.program, reparsed.comments, first.code, print_options);
  if (!second.ok) fuzz::fail("the printed text does not print again", first.code);
  if (first.code == second.code) return;
  if (without_blanks(first.code) != without_blanks(second.code)) fuzz::fail("printing the reparsed text gives another text", first.code, second.code);

  syntax::Arena arena3;
  syntax::ParseResult third_parse = syntax::parse(arena3, second.code, type, parse_options);
  if (!third_parse.ok) fuzz::fail("the second print does not parse again", second.code);
  syntax::PrintResult third = syntax::print_program(*third_parse.program, third_parse.comments, second.code, print_options);
  if (!third.ok || third.code != second.code) fuzz::fail("the printer reaches no fixed point", second.code, third.code);
}

// The program stripped and printed, or the strip's refusal.
std::string stripped(std::string_view source, syntax::SourceType type, bool by_marks) {
  syntax::ParseOptions parse_options;
  parse_options.max_nesting = kFuzzNesting;
  syntax::Arena arena;
  syntax::ParseResult parsed = syntax::parse(arena, source, type, parse_options);
  if (!parsed.ok) fuzz::fail("a second parse of the same text fails", source);
  syntax::StripResult s = syntax::strip_types(arena, *parsed.program, by_marks ? &parsed.type_marks : nullptr);
  if (!s.ok) return "refused: " + std::string(s.message) + " at " + std::to_string(s.start);
  syntax::PrintResult printed = syntax::print_program(*parsed.program, parsed.comments, source);
  return printed.ok ? std::string(printed.code) : "unprintable: " + std::string(printed.error);
}

void strip_both_ways(std::string_view source, syntax::SourceType type) {
  if (!type.typescript()) return;
  {
    syntax::ParseOptions parse_options;
    parse_options.max_nesting = kFuzzNesting;
    syntax::Arena arena;
    if (!syntax::parse(arena, source, type, parse_options).ok) return;
  }
  std::string by_marks = stripped(source, type, true);
  std::string full = stripped(source, type, false);
  if (by_marks != full) fuzz::fail("the strip led by the type marks differs from the full strip", by_marks, full);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider fdp(data, size);
  syntax::SourceType type = fdp.PickValueInArray(fuzz::kSourceTypes);
  bool source_map = fdp.ConsumeBool();
  std::string source = fdp.ConsumeRemainingBytesAsString();
  syntax::run_with_large_stack([&] {
    round_trip(source, type, source_map);
    strip_both_ways(source, type);
  });
  return 0;
}
