// Regular expression validation throughput. Each family grows with the argument; bytes per second
// that stay flat as the pattern grows show the validator is linear.
//   cmake -S . -B build-bench -G Ninja -DJSXC_BENCH=ON && ninja -C build-bench jsxc_bench
//   build-bench/jsxc_bench --benchmark_filter=RegExp
#include <benchmark/benchmark.h>

#include <string>

#include "syntax/regexp.h"

namespace {

std::string repeat(const std::string& text, int64_t count) {
  std::string out;
  out.reserve(text.size() * static_cast<size_t>(count));
  for (int64_t i = 0; i < count; ++i) out += text;
  return out;
}

void run(benchmark::State& state, const std::string& pattern, const char* flags) {
  if (const char* error = jsxc::syntax::validate_regexp(pattern, flags)) state.SkipWithError(error);
  for (auto _ : state) benchmark::DoNotOptimize(jsxc::syntax::validate_regexp(pattern, flags));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(pattern.size()));
}

// A typical literal: classes, groups, escapes and quantifiers.
void BM_RegExpTypical(benchmark::State& state) {
  run(state, repeat(R"(^(?:[a-z0-9._%+-]+)@(?:[a-z0-9-]+\.)+[a-z]{2,}$|\d{3}-\d{4}|)", state.range(0)), "i");
}

void BM_RegExpUnicodeSets(benchmark::State& state) {
  run(state, repeat(R"([\p{L}--[a-z]][\q{ab|c}\w][\w&&\p{ASCII}]\p{RGI_Emoji}|)", state.range(0)), "v");
}

void BM_RegExpNested(benchmark::State& state) {
  run(state, repeat("(?:a|", state.range(0)) + repeat(")", state.range(0)), "u");
}

// Duplicate names in alternatives and many distinct names with references.
void BM_RegExpNamedGroups(benchmark::State& state) {
  std::string pattern;
  for (int64_t i = 0; i < state.range(0); ++i) pattern += "(?<g" + std::to_string(i) + ">x)|(?<g" + std::to_string(i) + ">y)";
  for (int64_t i = 0; i < state.range(0); ++i) pattern += "\\k<g" + std::to_string(i) + ">";
  run(state, pattern, "");
}

BENCHMARK(BM_RegExpTypical)->Range(1, 4096);
BENCHMARK(BM_RegExpUnicodeSets)->Range(1, 4096);
BENCHMARK(BM_RegExpNested)->Range(8, 8192);
BENCHMARK(BM_RegExpNamedGroups)->Range(8, 8192);

}  // namespace
