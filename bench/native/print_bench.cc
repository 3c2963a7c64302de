// Printer throughput: print_program with and without a source map, on real code parsed once.
//
// The corpus is the files listed in JSXC_BENCH_CORPUS (separated by ':'), by default the
// TypeScript compiler's own JavaScript from node_modules (about 9 MB). Reports bytes of source
// per second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "syntax/parser.h"
#include "syntax/printer.h"

namespace {

using namespace jsxc::syntax;

struct Parsed {
  std::string source;
  std::unique_ptr<Arena> arena;
  ParseResult result;
};

const std::vector<Parsed>& corpus() {
  static std::vector<Parsed> files = [] {
    std::vector<Parsed> out;
    const char* env = std::getenv("JSXC_BENCH_CORPUS");
    std::string list = env ? env : "node_modules/typescript/lib/typescript.js";
    std::stringstream names(list);
    for (std::string name; std::getline(names, name, ':');) {
      std::ifstream in(name, std::ios::binary);
      if (!in) continue;
      Parsed p;
      p.source.assign(std::istreambuf_iterator<char>(in), {});
      p.arena = std::make_unique<Arena>();
      SourceTypeForPath type = source_type_for_path(name);
      p.result = parse(*p.arena, p.source, type.error == PathError::None ? type.type : SourceType::js_module());
      if (p.result.ok) out.push_back(std::move(p));
    }
    return out;
  }();
  return files;
}

void print_corpus(benchmark::State& state, bool map) {
  const auto& files = corpus();
  if (files.empty()) {
    state.SkipWithError("no corpus (set JSXC_BENCH_CORPUS)");
    return;
  }
  size_t bytes = 0;
  for (const Parsed& p : files) bytes += p.source.size();
  PrintOptions options;
  options.source_map = map;
  for (auto _ : state) {
    for (const Parsed& p : files) {
      PrintResult r = print_program(*p.result.program, p.result.comments, p.source, options);
      benchmark::DoNotOptimize(r.code.data());
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_Print(benchmark::State& state) { print_corpus(state, false); }
void BM_PrintWithMap(benchmark::State& state) { print_corpus(state, true); }

BENCHMARK(BM_Print)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintWithMap)->Unit(benchmark::kMillisecond);

}  // namespace
