// jsxc-native parse: syntax check, or the ESTree JSON of one file.
#include "commands.h"
#include "pipeline.h"

namespace jsxc::tool {

// Flags and the path may come in any order, so the loop only collects them and the work starts
// after it. An empty path stands for "not given yet". A lone "-" has size 1, escapes the flag test
// and becomes the path, meaning stdin.
int run_parse(ArgList& args) {
  bool estree = false;
  syntax::EstreeJsonOptions json;
  SourceChoice choice;
  std::string_view path;
  while (!args.done()) {
    std::string_view a = args.take();
    FlagResult r = take_source_flag(a, args, choice);
    if (r == FlagResult::Bad) return kExitUsage;
    if (r == FlagResult::Taken) continue;
    if (a == "--estree") estree = true;
    else if (a == "--utf16") json.utf16_offsets = true;
    else if (a.size() > 1 && a[0] == '-') {
      write_stderr("jsxc-native parse: unknown flag \"" + std::string(a) + "\"\n");
      return kExitUsage;
    } else if (!path.empty()) {
      write_stderr("jsxc-native parse: one file at a time\n");
      return kExitUsage;
    } else {
      path = a;
    }
  }
  if (path.empty()) {
    write_stderr("jsxc-native parse: no file given\n");
    return kExitUsage;
  }
  std::string error;
  syntax::SourceType type;
  std::string source;
  // The || stops at the first failure: when the language cannot be told, the file is not read, and
  // error holds that one message.
  if (!resolve_source_type(path, choice, type, error) || !read_file(path, source, error)) {
    write_stderr("jsxc-native: " + error + "\n");
    return kExitUsage;
  }
  // The tree's texts point into source, so source must stay unchanged for as long as parsed is
  // used.
  ParsedSource parsed;
  parse_source(parsed, source, type);
  if (!parsed.result.ok) {
    write_stderr(format_diagnostic(path, source, parsed.result.diagnostic));
    return kExitSyntaxError;
  }
  if (!estree) return kExitOk;
  std::string out;
  // An estimate that avoids repeated regrowth: a 9 MB source reserves about 108 MB. The string
  // still grows if the JSON is longer.
  out.reserve(source.size() * 12 + 64);
  if (!dump_estree(parsed, out, json)) {
    write_stderr(std::string(path) + ": too deeply nested to dump\n");
    return kExitSyntaxError;
  }
  out += '\n';
  write_stdout(out);
  return kExitOk;
}

}  // namespace jsxc::tool
