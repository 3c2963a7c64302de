// What both fuzzers share: the source types a fuzz input can ask for, and a loud failure.
//
// Inputs are read with FuzzedDataProvider, which takes its integral choices from the end of the
// input and leaves the front as source text, so that a plain source file is already a useful
// input (the seeds end with a comment line that carries the choice bytes).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "syntax/parser.h"

namespace jsxc::fuzz {

inline constexpr syntax::SourceType kSourceTypes[] = {
    syntax::SourceType::jsx_module(),
    syntax::SourceType::tsx(),
    syntax::SourceType::ts(),
    syntax::SourceType::js_module(),
    syntax::SourceType::js_script(),
    {syntax::Language::JavaScript, syntax::ModuleKind::CommonJS, false, false},
    {syntax::Language::TypeScript, syntax::ModuleKind::Module, false, true},  // a ".d.ts" file
};

// Prints what went wrong (with the texts involved) and aborts, which libFuzzer reports as a crash
// and saves the input for.
[[noreturn]] inline void fail(const char* what, std::string_view first = {}, std::string_view second = {}) {
  std::fprintf(stderr, "\n==== fuzz check failed: %s\n", what);
  if (!first.empty()) std::fprintf(stderr, "---- first:\n%.*s\n", static_cast<int>(first.size()), first.data());
  if (!second.empty()) std::fprintf(stderr, "---- second:\n%.*s\n", static_cast<int>(second.size()), second.data());
  std::abort();
}

}  // namespace jsxc::fuzz
