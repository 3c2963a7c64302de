// The pipeline: which check wins when several apply, what a clean run returns, and deep inputs.
#include "transform.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <string>

#include "syntax/parser.h"

namespace {

using jsxc::config::TransformOptions;

const char kModuleNameMessage[] = "AST-native transform requires a `moduleName` option";
const char kModeMessage[] = "The @korvane/jsx-compiler backend implements DOM, SSR, universal, and dynamic modes only";
const char kExtensionMessage[] =
    "Please provide a valid file extension: .js, .mjs, .jsx or .cjs for JavaScript, or .ts, .d.ts, .mts, .cts or .tsx for "
    "TypeScript";

TransformOptions with_module(std::optional<std::string> generate = std::nullopt) {
  TransformOptions options;
  options.module_name = "r-dom";
  options.generate = std::move(generate);
  return options;
}

// The parser's own first diagnostic for `source`: the pipeline reports exactly its text.
std::string first_diagnostic(std::string_view source, jsxc::syntax::SourceType type = jsxc::syntax::SourceType::tsx()) {
  jsxc::syntax::Arena arena;
  auto parsed = jsxc::syntax::parse(arena, source, type);
  EXPECT_FALSE(parsed.ok) << source;
  return std::string(parsed.diagnostic.message);
}

void expect_failure(std::string_view source, const TransformOptions& options, const std::string& message) {
  SCOPED_TRACE(source);
  auto result = jsxc::transform(source, options);
  ASSERT_FALSE(result.ok()) << result->code;
  EXPECT_EQ(result.error().status, "GenericFailure");
  EXPECT_EQ(result.error().message, message);
}

TEST(TransformPipeline, OrderOfChecks) {
  const std::string syntax_error = first_diagnostic("let a = (;");
  TransformOptions bad_name;
  bad_name.filename = "App.txt";
  TransformOptions bad_mode;
  bad_mode.generate = "html";

  expect_failure("let a = (;", bad_name, kExtensionMessage);          // file name before parsing
  expect_failure("let a = (;", TransformOptions{}, syntax_error);      // syntax error before moduleName
  expect_failure("let a = (;", bad_mode, syntax_error);
  expect_failure("<div />;", TransformOptions{}, kModuleNameMessage);  // moduleName before generate
  expect_failure("<div />;", bad_mode, kModuleNameMessage);
  expect_failure("<div />;", with_module("html"), kModeMessage);
  // generate before the lowering; a lowering failure reports the error slot's text.
  expect_failure("<div use:my-tip={t} />;", with_module("html"), kModeMessage);
  expect_failure("<div use:my-tip={t} />;", with_module(),
                 "GenericFailure, A use: directive is named by an identifier, as in use:tooltip");
}

TEST(TransformPipeline, GenerateIsComparedExactly) {
  for (const char* mode : {"dom", "ssr", "universal", "dynamic"}) {
    EXPECT_TRUE(jsxc::transform("let a = 1;", with_module(mode)).ok()) << mode;
  }
  EXPECT_TRUE(jsxc::transform("let a = 1;", with_module()).ok());
  for (const char* mode : {"DOM", "Ssr", " dom", "dom ", "", "html"}) {
    expect_failure("let a = 1;", with_module(mode), kModeMessage);
  }
}

TEST(TransformPipeline, ModeForGenerate) {
  using jsxc::Mode;
  EXPECT_EQ(jsxc::mode_for_generate(std::nullopt), Mode::Dom);
  EXPECT_EQ(jsxc::mode_for_generate("dom"), Mode::Dom);
  EXPECT_EQ(jsxc::mode_for_generate("ssr"), Mode::Ssr);
  EXPECT_EQ(jsxc::mode_for_generate("universal"), Mode::Universal);
  EXPECT_EQ(jsxc::mode_for_generate("dynamic"), Mode::Dynamic);
  EXPECT_EQ(jsxc::mode_for_generate("Dynamic"), std::nullopt);
}

// JSX parses only for ".jsx", ".tsx" and no file name; the diagnostic carries its position
// (1-based line and column).
TEST(TransformPipeline, JsxOnlyWhereTheFileNameAllowsIt) {
  const char source[] = "let a = 1;\nlet b = <div />;\n";
  for (const char* name : {"App.jsx", "App.tsx"}) {
    TransformOptions options = with_module();
    options.filename = name;
    EXPECT_TRUE(jsxc::transform(source, options).ok()) << name;
  }
  EXPECT_TRUE(jsxc::transform(source, with_module()).ok());
  for (const char* name : {"App.js", "App.ts", "App.mjs"}) {
    TransformOptions options = with_module();
    options.filename = name;
    auto result = jsxc::transform(source, options);
    ASSERT_FALSE(result.ok()) << name;
    EXPECT_EQ(result.error().message, first_diagnostic(source, jsxc::syntax::source_type_for_path(name).type));
    ASSERT_TRUE(result.error().location.has_value());
    EXPECT_EQ(result.error().location->line, 2u);
  }
}

TEST(TransformPipeline, SyntaxErrorLocation) {
  // ")" cannot start an expression: the error is at line 3, column 10 (the tab counts as one unit,
  // and "é" as one UTF-16 unit although it is two bytes).
  auto result = jsxc::transform("let a;\n\n\tlet é = );\n", with_module());
  ASSERT_FALSE(result.ok());
  ASSERT_TRUE(result.error().location.has_value());
  EXPECT_EQ(*result.error().location, (jsxc::SourceLocation{3, 10}));
}

// A lowering failure is placed at the innermost JSX it is about, in every mode, with the file name
// and a frame; a byte order mark is no column.
TEST(TransformPipeline, LoweringFailureLocation) {
  for (const char* mode : {"dom", "ssr", "universal", "dynamic"}) {
    TransformOptions options = with_module(mode);
    options.filename = "src/App.jsx";
    auto result = jsxc::transform("\xEF\xBB\xBFlet a = <div>\n  <in.c />\n</div>;\n", options);
    ASSERT_FALSE(result.ok()) << mode;
    EXPECT_EQ(result.error().message, "GenericFailure, The object of a JSX member expression must be a valid identifier") << mode;
    ASSERT_TRUE(result.error().location.has_value()) << mode;
    EXPECT_EQ(*result.error().location, (jsxc::SourceLocation{2, 3})) << mode;
    EXPECT_EQ(result.error().filename, std::optional<std::string>("src/App.jsx")) << mode;
    EXPECT_EQ(result.error().frame, "  1 | let a = <div>\n> 2 |   <in.c />\n    |   ^\n  3 | </div>;") << mode;
  }
  auto at_start = jsxc::transform("\xEF\xBB\xBF<in.c />;", with_module());
  ASSERT_FALSE(at_start.ok());
  EXPECT_EQ(*at_start.error().location, (jsxc::SourceLocation{1, 1}));
  EXPECT_FALSE(at_start.error().filename.has_value());
}

// A failure raised inside a nested lowering (the JSX inside a user expression, inside a prop or
// an attribute, inside an element) is the one reported, with its own status, message and place,
// in every mode: the lowerings it passes through hand it on unchanged. "dynamic" lists the DOM
// elements of each case, so that the failure is raised by the embedded DOM transform, in its
// nested traversal or (for `<div>` inside `<view>`) at its top.
TEST(TransformPipeline, NestedLoweringFailureReachesTheError) {
  const std::string use_name = "GenericFailure, A use: directive is named by an identifier, as in use:tooltip";
  const std::string member_object = "GenericFailure, The object of a JSX member expression must be a valid identifier";
  struct Case {
    const char* source;
    std::vector<std::string> dom_elements;
    std::string message;
    jsxc::SourceLocation at;
  };
  const Case cases[] = {
      // at the attribute, which the failure names
      {"let a = <div>{f(<A x={<b use:a-b/>}/>)}</div>;", {"div", "b"}, use_name, {1, 26}},
      {"let a = <div title={c(<i use:x-y/>)}/>;", {"div", "i"}, use_name, {1, 26}},
      {"let a = <view>{f(<div use:a-b/>)}</view>;", {"div"}, use_name, {1, 23}},
      // no place of its own: the innermost element being lowered, `<in.c/>`
      {"let a = <div><A render={() => <p>{g(<in.c/>)}</p>}/></div>;", {"div", "p"}, member_object, {1, 37}},
      {"let a = <div>\n  {list.map((x) => (\n    <A>{h(<in.c />)}</A>\n  ))}\n</div>;", {"div"}, member_object, {3, 11}},
  };
  for (const Case& c : cases) {
    for (const char* mode : {"dom", "ssr", "universal", "dynamic"}) {
      SCOPED_TRACE(std::string(mode) + ": " + c.source);
      TransformOptions options = with_module(mode);
      if (std::string_view(mode) == "dynamic") options.renderers = std::vector<jsxc::config::RendererOption>{{"dom", std::nullopt, c.dom_elements}};
      auto result = jsxc::transform(c.source, options);
      ASSERT_FALSE(result.ok()) << result->code;
      EXPECT_EQ(result.error().status, "GenericFailure");
      EXPECT_EQ(result.error().message, c.message);
      ASSERT_TRUE(result.error().location.has_value());
      EXPECT_EQ(*result.error().location, c.at);
    }
  }
}

TEST(TransformPipeline, CleanRunsPrintTheProgram) {
  auto empty = jsxc::transform("", with_module());
  ASSERT_TRUE(empty.ok());
  EXPECT_EQ(empty->code, "");
  EXPECT_FALSE(empty->map.has_value());

  auto plain = jsxc::transform("let  a=1 ;function f(){return a}", with_module());
  ASSERT_TRUE(plain.ok());
  EXPECT_EQ(plain->code, "let a = 1;\nfunction f() {\n\treturn a;\n}\n");
}

TEST(TransformPipeline, SourceMapOnlyWhenAsked) {
  TransformOptions options = with_module();
  options.source_map = false;
  EXPECT_FALSE(jsxc::transform("let a = 1;", options)->map.has_value());

  options.source_map = true;
  auto unnamed = jsxc::transform("let a = 1;", options);
  ASSERT_TRUE(unnamed->map.has_value());
  EXPECT_NE(unnamed->map->find("\"input.jsx\""), std::string::npos);

  options.filename = "src/App.tsx";
  auto named = jsxc::transform("let a = 1;", options);
  ASSERT_TRUE(named->map.has_value());
  EXPECT_NE(named->map->find("\"src/App.tsx\""), std::string::npos);
  EXPECT_EQ(named->map->find("input.jsx"), std::string::npos);
}

// Without an entry named "dom", "dynamic" is "universal"; entries are not otherwise used there.
TEST(TransformPipeline, DynamicWithoutDomEntryIsUniversal) {
  const char source[] = "const a = <div>{x}</div>;\n";
  auto universal = jsxc::transform(source, with_module("universal"));
  TransformOptions dynamic = with_module("dynamic");
  dynamic.renderers = std::vector<jsxc::config::RendererOption>{{"DOM", std::nullopt, {"div"}}};
  auto result = jsxc::transform(source, dynamic);
  ASSERT_TRUE(universal.ok());
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result->code, universal->code);
}

// Nesting close to the parser's bound needs far more than a small thread's stack: the pipeline's
// own large stack takes it, and past the bound the parser's diagnostic comes back (no crash).
TEST(TransformPipeline, DeepInputOnASmallThread) {
  struct Case {
    std::string source;
    bool ok;
  };
  static Case cases[3];
  static bool results[3];
  auto repeat = [](std::string_view text, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += text;
    return out;
  };
  cases[0] = {"x = " + std::string(1500, '[') + std::string(1500, ']') + ";", true};
  cases[1] = {"x = " + repeat("<div>", 3000) + "{a}" + repeat("</div>", 3000) + ";", true};
  cases[2] = {"x = " + std::string(100000, '(') + "1" + std::string(100000, ')') + ";", false};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 1 << 20);
  pthread_t thread;
  auto body = [](void*) -> void* {
    for (int i = 0; i < 3; ++i) results[i] = jsxc::transform(cases[i].source, with_module()).ok();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attr, body, nullptr), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(results[i], cases[i].ok) << cases[i].source.substr(0, 20);
}

}  // namespace
