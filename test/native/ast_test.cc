// The tree schema: the derived walk, clone and ESTree dump.
#include <gtest/gtest.h>

#include "syntax/ast/ast.h"
#include "syntax/ast/estree_json.h"
#include "syntax/ast/visitor.h"

using namespace jsxc::syntax;

namespace {

// `a + "b\n"` as an expression statement of a one-statement program.
Program* sample_program(Arena& arena) {
  auto* id = make_node<Identifier>(arena, 0, 1);
  id->name = "a";
  auto* str = make_node<StringLiteral>(arena, 4, 9);
  str->value = "b\n";
  str->raw = "\"b\\n\"";
  auto* bin = make_node<BinaryExpression>(arena, 0, 9);
  bin->left = id;
  bin->operator_ = Op::Add;
  bin->right = str;
  auto* stmt = make_node<ExpressionStatement>(arena, 0, 10);
  stmt->expression = bin;
  auto* program = make_node<Program>(arena, 0, 10);
  program->body.push_back(arena, stmt);
  return program;
}

struct CountingVisitor : MutableVisitor<CountingVisitor> {
  int expressions = 0;
  int statement_lists = 0;
  void visit_expression(Node*& slot) {
    ++expressions;
    walk_children(slot);
  }
  void visit_statement_list(NodeList& list) {
    ++statement_lists;
    visit_list(list);
  }
};

struct RenamingVisitor : MutableVisitor<RenamingVisitor> {
  Arena* arena;
  void visit_expression(Node*& slot) {
    if (auto* id = slot->as<Identifier>()) {
      auto* replacement = make_node<Identifier>(*arena, id->start, id->end);
      replacement->name = "renamed";
      slot = replacement;
      return;
    }
    walk_children(slot);
  }
};

}  // namespace

TEST(Ast, EstreeDumpUsesEstreeNamesAndOmitsUndefinedFields) {
  Arena arena;
  std::string json;
  ASSERT_TRUE(dump_estree_json(json, sample_program(arena), "a + \"b\\n\";"));
  EXPECT_EQ(json,
            "{\"type\":\"Program\",\"start\":0,\"end\":10,\"body\":[{\"type\":\"ExpressionStatement\",\"start\":0,"
            "\"end\":10,\"expression\":{\"type\":\"BinaryExpression\",\"start\":0,\"end\":9,\"left\":{\"type\":"
            "\"Identifier\",\"start\":0,\"end\":1,\"decorators\":[],\"name\":\"a\",\"optional\":false},\"operator\":"
            "\"+\",\"right\":{\"type\":\"Literal\",\"start\":4,\"end\":9,\"value\":\"b\\n\",\"raw\":\"\\\"b\\\\n\\\"\"}}}],"
            "\"sourceType\":\"module\"}");
}

TEST(Ast, JsonStringsEscapeSurrogatesAndInvalidBytes) {
  std::string out;
  append_json_string(out, std::string_view("\xED\xA0\x80x\xFF\x01", 6));
  EXPECT_EQ(out, "\"\\ud800x\\ufffd\\u0001\"");
}

// Strings are scanned sixteen bytes at a time, then byte by byte at the end: every escape (and
// every character kept as it is) must come out the same at each offset of a block and of the tail,
// and a character must not be cut where a block ends.
TEST(Ast, JsonStringsEscapeAtEveryOffset) {
  struct Case {
    std::string_view in, out;
  } cases[] = {
      {"\n", "\\n"},
      {"\r", "\\r"},
      {"\t", "\\t"},
      {"\b", "\\b"},
      {"\f", "\\f"},
      {std::string_view("\0", 1), "\\u0000"},
      {"\x01", "\\u0001"},
      {"\x1f", "\\u001f"},
      {"\"", "\\\""},
      {"\\", "\\\\"},
      {" ~\x7f", " ~\x7f"},
      {"\xC3\xA9", "\xC3\xA9"},                  // é
      {"\xE2\x80\xA8\xE2\x80\xA9", "\xE2\x80\xA8\xE2\x80\xA9"},  // line and paragraph separators stay as they are
      {"\xE2\x82\xAC", "\xE2\x82\xAC"},           // €
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},   // one character, two UTF-16 units
      {"\xED\xA0\x80", "\\ud800"},                // an encoded surrogate
      {"\xFF", "\\ufffd"},
      {"\x80", "\\ufffd"},
      {"\xC0\xAF", "\\ufffd\\ufffd"},             // an overlong form: neither byte starts a character
      {"\xE2\x82", "\\ufffd\\ufffd"},             // cut short before a plain byte or the end
      {"\xF0\x9F\x98", "\\ufffd\\ufffd\\ufffd"},             // each byte on its own
  };
  for (const Case& c : cases) {
    for (size_t before = 0; before < 34; ++before) {
      for (size_t after : {size_t{0}, size_t{1}, size_t{15}, size_t{16}, size_t{17}}) {
        std::string in = std::string(before, 'a') + std::string(c.in) + std::string(after, 'b');
        std::string out = "[";  // appended after what is there
        append_json_string(out, in);
        std::string expected = "[\"" + std::string(before, 'a') + std::string(c.out) + std::string(after, 'b') + "\"";
        ASSERT_EQ(out, expected) << "case " << testing::PrintToString(std::string(c.in)) << " after " << before << " bytes, before " << after;
      }
    }
  }
  // Every byte escaped: the output is six times the input.
  std::string in(1000, '\x02');
  in += "\xF0\x9F\x98\x80";
  std::string out;
  append_json_string(out, in);
  std::string expected = "\"";
  for (int i = 0; i < 1000; ++i) expected += "\\u0002";
  expected += "\xF0\x9F\x98\x80\"";
  EXPECT_EQ(out, expected);
}

TEST(Ast, VisitorWalksInSourceOrderAndCanReplaceSlots) {
  Arena arena;
  Program* program = sample_program(arena);
  CountingVisitor counter;
  counter.visit_statement_list(program->body);
  EXPECT_EQ(counter.expressions, 3);  // binary, identifier, string
  EXPECT_EQ(counter.statement_lists, 1);

  RenamingVisitor renamer;
  renamer.arena = &arena;
  renamer.visit_statement_list(program->body);
  auto* bin = program->body[0]->as<ExpressionStatement>()->expression->as<BinaryExpression>();
  EXPECT_EQ(bin->left->as<Identifier>()->name, "renamed");
}

TEST(Ast, CloneIsDeepAndEqual) {
  Arena arena;
  Program* program = sample_program(arena);
  auto* copy = static_cast<Program*>(clone_tree(arena, program));
  ASSERT_NE(copy, program);
  EXPECT_NE(copy->body[0], program->body[0]);
  std::string a, b;
  dump_estree_json(a, program, "");
  dump_estree_json(b, copy, "");
  EXPECT_EQ(a, b);
}

TEST(Ast, LineTableCountsUtf16UnitsAndAllLineTerminators) {
  std::string_view text = "a\r\nb\xE2\x80\xA8" "c\xF0\x9F\x98\x80" "d\re";
  LineTable table(text);
  EXPECT_EQ(table.line_count(), 4u);
  EXPECT_EQ(table.locate(3).line, 1u);
  auto d = table.locate(static_cast<uint32_t>(text.find('d')));
  EXPECT_EQ(d.line, 2u);
  EXPECT_EQ(d.column, 3u);  // "c" then a surrogate pair
  EXPECT_EQ(table.locate(static_cast<uint32_t>(text.size())).line, 3u);
}
