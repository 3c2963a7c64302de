// Spans around decorators, as TS-ESTree gives them: decorators written before "export" belong to
// the class but lie outside both the export's span and the class's (both start at their own
// keyword); decorators after "export" start the class.
#include <gtest/gtest.h>

#include <string>

#include "syntax/ast/ast.h"
#include "syntax/parser.h"

using namespace jsxc::syntax;

namespace {

std::string span(const Node* n) { return std::to_string(n->start) + "-" + std::to_string(n->end); }

// "<statement span> <class span> [<decorator spans>]" of the program's first statement.
std::string decorated_spans(std::string_view source) {
  Arena arena;
  ParseResult r = parse(arena, source, SourceType::js_module());
  if (!r.ok) return "error: " + std::string(r.diagnostic.message);
  Node* stmt = r.program->body[0];
  Node* cls = stmt;
  if (auto* e = stmt->as<ExportNamedDeclaration>()) cls = e->declaration;
  if (auto* e = stmt->as<ExportDefaultDeclaration>()) cls = e->declaration;
  if (auto* e = stmt->as<ExpressionStatement>()) cls = e->expression;
  if (auto* p = cls->as<ParenthesizedExpression>()) cls = p->expression;
  const NodeList* decorators = nullptr;
  if (auto* c = cls->as<ClassDeclaration>()) decorators = &c->decorators;
  if (auto* c = cls->as<ClassExpression>()) decorators = &c->decorators;
  if (!decorators) return "not a class";
  std::string out = span(stmt) + " " + span(cls) + " [";
  for (uint32_t i = 0; i < decorators->size(); ++i) out += (i ? " " : "") + span((*decorators)[i]);
  return out + "]";
}

TEST(ParserDecoratorSpans, ClassesAndExports) {
  struct Case {
    const char* source;
    const char* spans;
  };
  const Case cases[] = {
      {"@dec class C {}", "0-15 0-15 [0-4]"},
      {"@a @b.c class C {}", "0-18 0-18 [0-2 3-7]"},
      {"@dec export class C {}", "5-22 12-22 [0-4]"},
      {"export @dec class C {}", "0-22 7-22 [7-11]"},
      {"@dec export default class C {}", "5-30 20-30 [0-4]"},
      {"export default @dec class {}", "0-28 15-28 [15-19]"},
      {"(@dec class {});", "0-16 1-14 [1-5]"},  // the parentheses are a node of their own
      {"@(f()) class C {}", "0-17 0-17 [0-6]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(decorated_spans(c.source), c.spans);
  }
}

}  // namespace
