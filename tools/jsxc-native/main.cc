// jsxc-native: the syntax toolkit and the compiler on the command line, without Node.
// Tests, conformance runs and benchmarks drive it; `jsxc-native --help` lists the subcommands.
#include <cstdio>
#include <string>
#include <string_view>

#include "cli.h"
#include "commands.h"

namespace jsxc::tool {
namespace {

// One row of the command table: the word matched against argv[1], the function main calls for it,
// and the text that --help prints.
struct Command {
  std::string_view name;
  int (*run)(ArgList&);
  std::string_view help;
};

constexpr std::string_view kSourceFlags =
    "      --lang js|jsx|ts|tsx|dts       language (default: from the file name)\n"
    "      --source-type module|script|commonjs   (default: from the file name)\n";

// The order here is the order of the help text. The table is const rather than constexpr because
// the value of kTransformHelp is not visible in this file. Copying that view while the table is
// initialized works only because kTransformHelp is constant-initialized, which happens before any
// dynamic initialization.
const Command kCommands[] = {
    {"parse", run_parse,
     "  parse [--estree] [--utf16] [SOURCE FLAGS] FILE\n"
     "      Parses FILE (\"-\" is stdin). With --estree, writes its ESTree JSON to stdout (offsets in\n"
     "      UTF-16 code units with --utf16). On a syntax error, writes FILE:LINE:COLUMN: message to\n"
     "      stderr (1-based line, 1-based UTF-16 column) and exits with 1.\n"},
    {"print", run_print,
     "  print [--map-out PATH] [--source-name NAME] [SOURCE FLAGS] FILE\n"
     "      Parses and prints FILE to stdout. --map-out writes the source map (revision 3 JSON) to\n"
     "      PATH; its source is NAME (default: FILE's base name).\n"},
    {"batch", run_batch,
     "  batch --estree|--print|--roundtrip [--utf16] [--map] [SOURCE FLAGS]\n"
     "      Reads file paths from stdin, one per line; a line may add per-file flags after a tab\n"
     "      (\"src/a.js<TAB>--lang jsx --source-type script\"). Writes one JSON line per file:\n"
     "        {\"file\":F,\"ok\":true,\"ast\":...}                      (--estree)\n"
     "        {\"file\":F,\"ok\":true,\"code\":\"...\"[,\"map\":{...}]}     (--print, --map)\n"
     "        {\"file\":F,\"ok\":true,\"same_tree\":B,\"same_tree_ignoring_parens\":B,\"same_text\":B,...}\n"
     "                                                            (--roundtrip: parse, print, parse, print)\n"
     "        {\"file\":F,\"ok\":false,\"stage\":S,\"error\":M,\"line\":L,\"column\":C}  on failure\n"},
    {"bench", run_bench,
     "  bench [--iterations N] [SOURCE FLAGS] FILE...\n"
     "      Parses, and parses and prints, each file N times (default 10) after one warm-up round;\n"
     "      writes the sizes, median times and MB/s (parse alone, parse+print) as JSON to stdout.\n"},
    {"transform", run_transform, kTransformHelp},
};

// Joins the pieces into one string first, so the whole help goes out in a single fwrite to
// whichever stream the caller chose.
void print_help(FILE* to) {
  std::string text =
      "Usage: jsxc-native COMMAND [FLAGS] ...\n\n"
      "Commands:\n";
  for (const Command& c : kCommands) text += c.help;
  text += "\n  SOURCE FLAGS:\n";
  text += kSourceFlags;
  std::fwrite(text.data(), 1, text.size(), to);
}

}  // namespace
}  // namespace jsxc::tool

int main(int argc, char** argv) {
  using namespace jsxc::tool;
  // Static because stdout keeps using the buffer after main returns: the C library flushes its
  // streams at exit, when a local array would be gone.
  static char out_buffer[1 << 16];
  // setvbuf has to come before the first output on stdout, so it precedes even the help paths.
  std::setvbuf(stdout, out_buffer, _IOFBF, sizeof out_buffer);
  // A missing command is a usage error, so help goes to stderr with exit code 2. Help that was
  // asked for goes to stdout with 0.
  if (argc < 2) {
    print_help(stderr);
    return kExitUsage;
  }
  std::string_view name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    print_help(stdout);
    return kExitOk;
  }
  for (const Command& c : kCommands) {
    if (c.name != name) continue;
    // Index 2 skips the program name and the command, so the subcommand sees its own arguments
    // first.
    ArgList args(argc, argv, 2);
    int code = c.run(args);
    // Pushes out what is still held in the 64 KiB buffer before the exit code is handed back.
    std::fflush(stdout);
    return code;
  }
  write_stderr("jsxc-native: unknown command \"" + std::string(name) + "\" (see jsxc-native --help)\n");
  return kExitUsage;
}
