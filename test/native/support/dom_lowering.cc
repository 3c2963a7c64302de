/*
 * Compiles a source string with the DOM transform and compares the outcome with tables of expected
 * text. lower_dom() does the work for one source: it parses, applies the test's change to the
 * configuration, runs the transform on the program's body in place and copies the results into
 * strings, which outlive the arena. The expect_ functions call it once per table row and attach
 * the row's source to every failure message.
 */
#include "dom_lowering.h"

#include <gtest/gtest.h>

#include "dom/transform.h"
#include "compact_code.h"
#include "syntax/parser.h"

namespace jsxc::test {

using namespace syntax;

ParsedModule parse_module(Arena& arena, std::string_view source) {
  ParseResult parsed = parse(arena, source, SourceType::jsx_module());
  if (!parsed.ok) return {nullptr, "parse: " + std::string(parsed.diagnostic.message)};
  return {parsed.program, ""};
}

DomLowering lower_dom(std::string_view source, const DomConfigEdit& edit) {
  DomLowering result;
  Arena arena;
  ParsedModule parsed = parse_module(arena, source);
  if (!parsed.program) {
    result.error = parsed.error;
    return result;
  }
  config::RendererConfig config;
  config.module_name = "r-dom";
  // The edit runs after the default module name is set, so a test can replace that name too. An
  // empty function leaves the defaults.
  if (edit) edit(config);
  dom::AstDomTransform transform(config, source, arena);
  transform.process_statements(parsed.program->body);
  if (transform.failed()) {
    result.error = transform.error_slot().failure().text();
    return result;
  }
  for (size_t i = 1; i < dom::kHelperCount; ++i) {  // 0 is `template`, which nearly every case uses
    if (!transform.used(static_cast<dom::Helper>(i))) continue;
    if (!result.imports.empty()) result.imports += ' ';
    result.imports += dom::helper_name(static_cast<dom::Helper>(i));
  }
  for (std::string_view name : transform.services().registered_built_ins()) {
    if (!result.built_ins.empty()) result.built_ins += ' ';
    result.built_ins += name;
  }
  for (const auto& entry : transform.templates().templates) result.templates.emplace_back(entry.markup);
  // Has to come before prepend_helpers(), which changes the same body. The epilogue is read after
  // it, because only then is the delegateEvents call the last statement.
  result.code = compact_code(parsed.program->body);
  NodeList& body = parsed.program->body;
  transform.prepend_helpers(body);
  if (transform.used(dom::Helper::DelegateEvents)) result.epilogue = compact_code(body[body.size() - 1]);
  return result;
}

DomConfigEdit dom_flags(std::function<void(config::DomFlags&)> edit) {
  return [edit = std::move(edit)](config::RendererConfig& config) { edit(config.flags); };
}

void expect_elements(const std::vector<ElementCase>& cases, const DomConfigEdit& edit) {
  for (const ElementCase& c : cases) {
    SCOPED_TRACE(c.jsx);
    DomLowering lowered = lower_dom("const v = " + std::string(c.jsx) + ";", edit);
    EXPECT_EQ(lowered.error, "");
    EXPECT_EQ(lowered.templates, std::vector<std::string>{c.markup});
    std::string statements = c.statements;
    // With no statements expected, the element must be the bare `const v = _tmpl$();`. Otherwise
    // they must stand between the declaration of `_el$` and its use.
    EXPECT_EQ(lowered.code, statements.empty() ? "const v = _tmpl$();" : "var _el$ = _tmpl$(); " + statements + " const v = _el$;");
    EXPECT_EQ(lowered.imports, c.imports);
  }
}

void expect_programs(const std::vector<ProgramCase>& cases, const DomConfigEdit& edit) {
  for (const ProgramCase& c : cases) {
    SCOPED_TRACE(c.source);
    DomLowering lowered = lower_dom(c.source, edit);
    EXPECT_EQ(lowered.error, "");
    EXPECT_EQ(lowered.code, c.code);
    EXPECT_EQ(lowered.imports, c.imports);
  }
}

void expect_failures(const std::vector<FailureCase>& cases, const DomConfigEdit& edit) {
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.source);
    // A syntax error begins with "parse: " and so cannot pass for the failure expected here.
    EXPECT_EQ(lower_dom(c.source, edit).error, "GenericFailure, " + std::string(c.message));
  }
}

}  // namespace jsxc::test
