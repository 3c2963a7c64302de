// The test262 parser corpus (npm package test262-parser-tests): every pass/ file parses to the same
// tree as its pass-explicit/ twin, every fail/ and early/ file is rejected. Files that do not meet
// their expectation are listed, each with a reason, in test/conformance/test262-expectations.txt;
// the test fails on any unlisted failure and on any listed file that now behaves.
//
// The corpus folder is JSXC_TEST262_DIR from the environment, else the repository's
// node_modules/test262-parser-tests; the test fails when it is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "syntax/ast/estree_json.h"
#include "syntax/ast/visitor.h"
#include "syntax/parser.h"

using namespace jsxc::syntax;
namespace fs = std::filesystem;

namespace {

fs::path repo_root() { return fs::path(__FILE__).parent_path().parent_path().parent_path(); }

fs::path corpus_dir() {
  if (const char* env = std::getenv("JSXC_TEST262_DIR")) return env;
  return repo_root() / "node_modules" / "test262-parser-tests";
}

std::string read_file(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// ECMAScript's Number::toString, for comparing numeric property names ("1e2000" is "Infinity").
std::string js_number_text(double v) {
  if (std::isnan(v)) return "NaN";
  if (v == 0) return "0";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  std::string sign = v < 0 ? "-" : "";
  v = std::fabs(v);
  char buf[64];
  for (int prec = 0; prec < 17; ++prec) {
    std::snprintf(buf, sizeof buf, "%.*e", prec, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  std::string text = buf;
  size_t e = text.find('e');
  std::string digits;
  for (size_t i = 0; i < e; ++i)
    if (text[i] != '.') digits.push_back(text[i]);
  int n = std::atoi(text.c_str() + e + 1) + 1;
  int k = static_cast<int>(digits.size());
  if (k <= n && n <= 21) return sign + digits + std::string(n - k, '0');
  if (0 < n && n <= 21) return sign + digits.substr(0, n) + "." + digits.substr(n);
  if (-6 < n && n <= 0) return sign + "0." + std::string(-n, '0') + digits;
  int exp = n - 1;
  return sign + digits.substr(0, 1) + (k > 1 ? "." + digits.substr(1) : "") + "e" + (exp >= 0 ? "+" : "-") + std::to_string(std::abs(exp));
}

// The explicit twin groups with parentheses (also nested comma expressions, "(a, b), c") and may
// spell literals and property names differently ('a' for a, 1e2 for 100), so both trees are
// compared without parentheses, with comma expressions flattened, with property names as plain
// names, and without positions and `raw` texts.
struct Normalizer : MutableVisitor<Normalizer> {
  Arena* arena;
  void visit_expression(Node*& slot) {
    while (slot->kind == NodeKind::ParenthesizedExpression) slot = static_cast<ParenthesizedExpression*>(slot)->expression;
    walk_children(slot);
    if (auto* seq = slot->as<SequenceExpression>()) {
      NodeList flat;
      for (Node* e : seq->expressions) {
        if (auto* inner = e->as<SequenceExpression>()) {
          for (Node* x : inner->expressions) flat.push_back(*arena, x);
        } else {
          flat.push_back(*arena, e);
        }
      }
      seq->expressions = flat;
    }
  }
  void visit_other(Node*& slot) {
    if (auto* es = slot->as<ExpressionStatement>()) {
      if (es->directive.data()) es->directive = "directive";
    }
    if (auto* p = slot->as<Property>()) {
      walk_children(slot);
      if (!p->computed) p->key = plain_name(p->key);
      return;
    }
    walk_children(slot);
  }
  void visit_class_element(Node*& slot) {
    walk_children(slot);
    if (auto* m = slot->as<MethodDefinition>()) {
      if (!m->computed) m->key = plain_name(m->key);
    } else if (auto* f = slot->as<PropertyDefinition>()) {
      if (!f->computed) f->key = plain_name(f->key);
    }
  }
  Node* plain_name(Node* key) {
    std::string name;
    if (auto* s = key->as<StringLiteral>()) name = std::string(s->value);
    else if (auto* n = key->as<NumericLiteral>()) name = js_number_text(n->value);
    else return key;
    auto* id = make_node<Identifier>(*arena, key->start, key->end);
    id->name = arena->copy(name);
    return id;
  }
};

// Removes "start", "end" and "raw" members (numbers, or JSON strings for raw) from dumped JSON.
std::string strip_positions(const std::string& json) {
  std::string out;
  out.reserve(json.size());
  size_t i = 0;
  auto skip_member = [&](std::string_view key) {
    if (json.compare(i, key.size(), key) != 0) return false;
    size_t j = i + key.size();
    if (json[j] == '"') {
      ++j;
      while (json[j] != '"') j += json[j] == '\\' ? 2 : 1;
      ++j;
    } else {
      while (j < json.size() && json[j] != ',' && json[j] != '}') ++j;
    }
    i = j;
    return true;
  };
  while (i < json.size()) {
    if (json[i] == ',' && (skip_member(",\"start\":") || skip_member(",\"end\":") || skip_member(",\"raw\":"))) continue;
    if (json[i] == '"') {
      size_t j = i + 1;
      while (json[j] != '"') j += json[j] == '\\' ? 2 : 1;
      out.append(json, i, j + 1 - i);
      i = j + 1;
      continue;
    }
    out.push_back(json[i++]);
  }
  return out;
}

bool is_module(const std::string& name) { return name.find(".module.") != std::string::npos; }

SourceType type_for(const std::string& name) { return is_module(name) ? SourceType::js_module() : SourceType::js_script(); }

// Parses and returns the normalized tree, or an empty string with `error` set.
std::string normalized_tree(const std::string& source, SourceType type, std::string& error) {
  Arena arena;
  ParseResult r = parse(arena, source, type);
  if (!r.ok) {
    error = std::string(r.diagnostic.message);
    return {};
  }
  Node* root = r.program;
  Normalizer normalizer;
  normalizer.arena = &arena;
  normalizer.visit(root);
  std::string json;
  dump_estree_json(json, root, source);
  return strip_positions(json);
}

std::map<std::string, std::string> read_expectations() {
  std::map<std::string, std::string> known;
  std::ifstream f(repo_root() / "test" / "conformance" / "test262-expectations.txt");
  std::string line;
  while (std::getline(f, line)) {
    if (line.empty() || line[0] == '#') continue;
    size_t sp = line.find(' ');
    known[line.substr(0, sp)] = sp == std::string::npos ? "" : line.substr(sp + 1);
  }
  return known;
}

std::vector<std::string> list_dir(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".js") names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(Test262, Corpus) {
  fs::path dir = corpus_dir();
  ASSERT_TRUE(fs::is_directory(dir / "pass")) << "test262-parser-tests not found at " << dir
                                              << " (run npm install, or set JSXC_TEST262_DIR)";
  std::map<std::string, std::string> known = read_expectations();
  std::set<std::string> failing;
  std::map<std::string, std::string> detail;
  size_t rejected[2] = {0, 0}, total[2] = {0, 0};

  for (const std::string& name : list_dir(dir / "pass")) {
    std::string key = "pass/" + name, err1, err2;
    std::string a = normalized_tree(read_file(dir / "pass" / name), type_for(name), err1);
    if (!err1.empty()) {
      failing.insert(key);
      detail[key] = "rejected: " + err1;
      continue;
    }
    std::string b = normalized_tree(read_file(dir / "pass-explicit" / name), type_for(name), err2);
    if (!err2.empty()) {
      failing.insert(key);
      detail[key] = "explicit twin rejected: " + err2;
    } else if (a != b) {
      failing.insert(key);
      detail[key] = "tree differs from the explicit twin";
      if (const char* dump = std::getenv("JSXC_TEST262_DUMP")) {
        std::ofstream(fs::path(dump) / (name + ".a.json")) << a;
        std::ofstream(fs::path(dump) / (name + ".b.json")) << b;
      }
    }
  }
  const char* negative[] = {"fail", "early"};
  for (int k = 0; k < 2; ++k) {
    for (const std::string& name : list_dir(dir / negative[k])) {
      std::string key = std::string(negative[k]) + "/" + name;
      Arena arena;
      ParseResult r = parse(arena, read_file(dir / negative[k] / name), type_for(name));
      ++total[k];
      if (r.ok) {
        failing.insert(key);
        detail[key] = "accepted";
      } else {
        ++rejected[k];
      }
    }
  }
  for (const std::string& key : failing)
    if (!known.count(key)) ADD_FAILURE() << "unexpected: " << key << " (" << detail[key] << ")";
  for (const auto& [key, reason] : known)
    if (!failing.count(key)) ADD_FAILURE() << "listed but now meets its expectation: " << key;
  // The goal is all of them; the floor is 98% of each negative folder.
  for (int k = 0; k < 2; ++k) EXPECT_GE(rejected[k] * 100, total[k] * 98) << negative[k] << ": " << rejected[k] << "/" << total[k];
  if (std::getenv("JSXC_TEST262_LIST")) {
    for (const std::string& key : failing) std::printf("%s %s\n", key.c_str(), detail[key].c_str());
  }
}
