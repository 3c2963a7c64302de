// jsxc-native bench: in-process throughput of parse and of parse+print.
//
// Each file is read once; one warm-up round runs every stage; then each stage runs N times per
// file with a fresh arena each time (as a real call would), timed with the steady clock. The
// median of the N runs gives the reported figure, so one descheduled run does not skew it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "commands.h"
#include "pipeline.h"

namespace jsxc::tool {

namespace {

using Clock = std::chrono::steady_clock;

struct BenchFile {
  std::string path;
  std::string source;
  syntax::SourceType type;
  std::vector<double> parse_seconds;
  std::vector<double> parse_print_seconds;
};

// One timed parse (and print); false when the file does not parse or print.
bool run_once(const BenchFile& f, bool print, double& seconds, size_t& sink) {
  Clock::time_point t0 = Clock::now();
  ParsedSource parsed;
  parse_source(parsed, f.source, f.type);
  bool ok = parsed.result.ok;
  if (ok && print) {
    syntax::PrintResult printed = print_parsed(parsed);
    ok = printed.ok;
    sink += printed.code.size();
  }
  seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  return ok;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double mb_per_second(double bytes, double seconds) { return seconds > 0 ? bytes / 1e6 / seconds : 0; }

void append_number(std::string& out, double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  out += buf;
}

void append_figures(std::string& out, double bytes, double parse_s, double parse_print_s) {
  out += ",\"bytes\":";
  out += std::to_string(static_cast<uint64_t>(bytes));
  out += ",\"parse_ms\":";
  append_number(out, parse_s * 1e3);
  out += ",\"parse_print_ms\":";
  append_number(out, parse_print_s * 1e3);
  out += ",\"parse_mb_s\":";
  append_number(out, mb_per_second(bytes, parse_s));
  out += ",\"parse_print_mb_s\":";
  append_number(out, mb_per_second(bytes, parse_print_s));
}

}  // namespace

int run_bench(ArgList& args) {
  SourceChoice choice;
  long iterations = 10;
  std::vector<std::string_view> paths;
  while (!args.done()) {
    std::string_view a = args.take();
    FlagResult r = take_source_flag(a, args, choice);
    if (r == FlagResult::Bad) return kExitUsage;
    if (r == FlagResult::Taken) continue;
    if (a == "--iterations") {
      std::string_view v;
      if (!args.take_value(a, v)) return kExitUsage;
      iterations = std::strtol(std::string(v).c_str(), nullptr, 10);
      if (iterations < 1) {
        write_stderr("jsxc-native bench: --iterations must be at least 1\n");
        return kExitUsage;
      }
    } else if (a.size() > 1 && a[0] == '-') {
      write_stderr("jsxc-native bench: unknown flag \"" + std::string(a) + "\"\n");
      return kExitUsage;
    } else {
      paths.push_back(a);
    }
  }
  if (paths.empty()) {
    write_stderr("jsxc-native bench: no files given\n");
    return kExitUsage;
  }
  std::vector<BenchFile> files(paths.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    std::string error;
    files[i].path = paths[i];
    if (!resolve_source_type(paths[i], choice, files[i].type, error) || !read_file(paths[i], files[i].source, error)) {
      write_stderr("jsxc-native: " + error + "\n");
      return kExitUsage;
    }
  }
  size_t sink = 0;
  double seconds = 0;
  for (BenchFile& f : files) {
    if (!run_once(f, true, seconds, sink)) {
      write_stderr("jsxc-native bench: \"" + f.path + "\" does not parse and print\n");
      return kExitSyntaxError;
    }
  }
  // Rounds over all files, parse then parse+print, so that both stages see the same machine state.
  for (long i = 0; i < iterations; ++i) {
    for (BenchFile& f : files) {
      run_once(f, false, seconds, sink);
      f.parse_seconds.push_back(seconds);
      run_once(f, true, seconds, sink);
      f.parse_print_seconds.push_back(seconds);
    }
  }
  std::string out = "{\"iterations\":" + std::to_string(iterations) + ",\"files\":[";
  double total_bytes = 0, total_parse = 0, total_parse_print = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    const BenchFile& f = files[i];
    double parse_s = median(f.parse_seconds), parse_print_s = median(f.parse_print_seconds);
    total_bytes += static_cast<double>(f.source.size());
    total_parse += parse_s;
    total_parse_print += parse_print_s;
    if (i) out += ',';
    out += "{\"file\":";
    syntax::append_json_string(out, f.path);
    append_figures(out, static_cast<double>(f.source.size()), parse_s, parse_print_s);
    out += '}';
  }
  out += "],\"total\":{\"files\":" + std::to_string(files.size());
  append_figures(out, total_bytes, total_parse, total_parse_print);
  out += "},\"printed_bytes\":" + std::to_string(sink) + "}\n";
  write_stdout(out);
  return kExitOk;
}

}  // namespace jsxc::tool
