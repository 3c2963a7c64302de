// Print round trips over the test262 parser corpus (npm package test262-parser-tests): every pass/
// file that parses is printed, the printed code parses to the same tree (offsets aside), prints to
// the same text again, and keeps every comment.
//
// The corpus folder is JSXC_TEST262_DIR from the environment, else the repository's
// node_modules/test262-parser-tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "syntax/ast/estree_json.h"
#include "syntax/parser.h"
#include "syntax/printer.h"

using namespace jsxc::syntax;
namespace fs = std::filesystem;

namespace {

fs::path corpus_dir() {
  if (const char* env = std::getenv("JSXC_TEST262_DIR")) return env;
  return fs::path(__FILE__).parent_path().parent_path().parent_path() / "node_modules" / "test262-parser-tests";
}

std::string read_file(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// The ESTree dump without its "start" and "end" members.
std::string tree_without_offsets(const Program* program, std::string_view source) {
  std::string json, out;
  dump_estree_json(json, program, source);
  out.reserve(json.size());
  for (size_t i = 0; i < json.size();) {
    if (json.compare(i, 8, "\"start\":") == 0 || json.compare(i, 6, "\"end\":") == 0) {
      size_t k = json.find(':', i) + 1;
      while (k < json.size() && std::isdigit(static_cast<unsigned char>(json[k]))) ++k;
      if (k < json.size() && json[k] == ',') ++k;
      i = k;
      continue;
    }
    out.push_back(json[i++]);
  }
  return out;
}

}  // namespace

TEST(PrinterCorpus, Test262PassFilesRoundTrip) {
  fs::path dir = corpus_dir() / "pass";
  ASSERT_TRUE(fs::is_directory(dir)) << "test262-parser-tests not found at " << dir
                                     << " (run npm install, or set JSXC_TEST262_DIR)";
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".js") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    std::string source = read_file(file);
    bool module = file.filename().string().find(".module.") != std::string::npos;
    SourceType type = module ? SourceType::js_module() : SourceType::js_script();
    Arena arena;
    ParseResult first = parse(arena, source, type);
    if (!first.ok) continue;  // the parser's own corpus test reports these
    SCOPED_TRACE(file.filename().string());
    PrintResult code = print_program(*first.program, first.comments, source);
    ASSERT_TRUE(code.ok);
    ParseResult second = parse(arena, code.code, type);
    ASSERT_TRUE(second.ok) << second.diagnostic.message << "\n" << code.code;
    EXPECT_EQ(tree_without_offsets(second.program, code.code), tree_without_offsets(first.program, source)) << code.code;
    EXPECT_EQ(print_program(*second.program, second.comments, code.code).code, code.code);
    EXPECT_EQ(second.comments.size(), first.comments.size()) << code.code;
  }
}
