// jsxc-native print: parse one file and print it back, optionally with a source map.
#include "commands.h"
#include "pipeline.h"

namespace jsxc::tool {

namespace {
// "src/a.js" gives "a.js", and a path without a slash is returned whole, so "-" stays "-". The
// result is a view into path.
std::string_view base_name(std::string_view path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}
}  // namespace

// Works in three steps: collect the arguments, parse, then print. Nothing reaches stdout until
// printing has succeeded, so a syntax or print error leaves stdout empty.
int run_print(ArgList& args) {
  SourceChoice choice;
  std::string_view path, map_out, source_name;
  while (!args.done()) {
    std::string_view a = args.take();
    FlagResult r = take_source_flag(a, args, choice);
    if (r == FlagResult::Bad) return kExitUsage;
    if (r == FlagResult::Taken) continue;
    // Both value flags take the following argument out of args, so it is not seen again as the
    // file path.
    if (a == "--map-out") {
      if (!args.take_value(a, map_out)) return kExitUsage;
    } else if (a == "--source-name") {
      if (!args.take_value(a, source_name)) return kExitUsage;
    } else if (a.size() > 1 && a[0] == '-') {
      write_stderr("jsxc-native print: unknown flag \"" + std::string(a) + "\"\n");
      return kExitUsage;
    } else if (!path.empty()) {
      write_stderr("jsxc-native print: one file at a time\n");
      return kExitUsage;
    } else {
      path = a;
    }
  }
  if (path.empty()) {
    write_stderr("jsxc-native print: no file given\n");
    return kExitUsage;
  }
  std::string error;
  syntax::SourceType type;
  std::string source;
  if (!resolve_source_type(path, choice, type, error) || !read_file(path, source, error)) {
    write_stderr("jsxc-native: " + error + "\n");
    return kExitUsage;
  }
  ParsedSource parsed;
  parse_source(parsed, source, type);
  if (!parsed.result.ok) {
    write_stderr(format_diagnostic(path, source, parsed.result.diagnostic));
    return kExitSyntaxError;
  }
  syntax::PrintOptions options;
  // The map is requested only when there is a path to write it to. Without --map-out, a
  // --source-name is accepted but changes nothing.
  options.source_map = !map_out.empty();
  if (options.source_map) options.source_name = source_name.empty() ? base_name(path) : source_name;
  syntax::PrintResult printed = print_parsed(parsed, options);
  // A printer failure has no line or column here, so only the path precedes its message.
  if (!printed.ok) {
    write_stderr(std::string(path) + ": " + std::string(printed.error) + "\n");
    return kExitSyntaxError;
  }
  write_stdout(printed.code);
  // The code has already been handed to stdout at this point, so a map that cannot be written
  // shows only in exit code 2 and the message on stderr.
  if (options.source_map && !write_file(map_out, printed.map)) return kExitUsage;
  return kExitOk;
}

}  // namespace jsxc::tool
