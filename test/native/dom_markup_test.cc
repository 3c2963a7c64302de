// Template markup: the HTML text that each JSX element contributes, for every quoting, spacing and
// closing-tag option, and the failures of the markup rules. Each case compiles one snippet and
// reads back the file's template list.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "dom/transform.h"
#include "support/dom_lowering.h"
#include "syntax/stack.h"

using namespace jsxc;

namespace {

struct Result {
  std::vector<std::string> templates;  // markup, with " [ce]" after custom-element templates
  std::string error;
  std::optional<syntax::Span> error_span;  // where the failure is placed, when it says
};

using Options = std::function<void(config::DomFlags&)>;

Result compile(std::string_view source, const Options& options = {}) {
  syntax::Arena arena;
  test::ParsedModule parsed = test::parse_module(arena, source);
  EXPECT_TRUE(parsed.program) << parsed.error;
  if (!parsed.program) return {};
  config::RendererConfig config;
  config.module_name = "r-dom";
  if (options) options(config.flags);
  dom::AstDomTransform transform(config, source, arena);
  transform.process_statements(parsed.program->body);
  Result result;
  if (transform.failed()) {
    result.error = transform.error_slot().failure().text();
    result.error_span = transform.error_slot().failure().span;
  }
  for (const auto& entry : transform.templates().templates) result.templates.push_back(std::string(entry.markup) + (entry.custom_element ? " [ce]" : ""));
  return result;
}

struct Case {
  const char* source;
  const char* markup;  // the only template, or the templates joined by " | "
};

std::string joined(const Result& r) {
  std::string out;
  for (const auto& t : r.templates) out.append(out.empty() ? "" : " | ").append(t);
  return out;
}

void expect_markup(const std::vector<Case>& cases, const Options& options = {}) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    Result r = compile(c.source, options);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(joined(r), c.markup);
  }
}

TEST(DomMarkup, StaticAttributesWithDefaults) {
  expect_markup({
      {R"(<div id="main"/>;)", "<div id=main>"},
      {R"(<div id="a" title="b"/>;)", "<div id=a title=b>"},
      {R"(<input disabled/>;)", "<input disabled>"},
      {R"(<input disabled={true}/>;)", "<input disabled=true>"},
      // A static false, null or undefined leaves the attribute out, as setAttribute does at run
      // time; where "false" is a value of its own, false is written.
      {R"(<input disabled={false}/>;)", "<input>"},
      {R"(<input value={null}/>;)", "<input>"},
      {R"(<input checked={false} hidden={null} x={undefined} id="i"/>;)", "<input id=i>"},
      {R"(<div aria-hidden={false} data-on={false} draggable={false} spellcheck={false} contenteditable={false}/>;)",
       "<div aria-hidden=false data-on=false draggable=false spellcheck=false contenteditable=false>"},
      {R"(<div aria-label={null}/>;)", "<div>"},
      {R"(<div title="a &amp; b"/>;)", "<div title=\"a & b\">"},
      {R"(<div title="&lt;b&gt;"/>;)", "<div title=\"<b>\">"},
      {R"(<div title={"x<y & z"}/>;)", "<div title=\"x<y & z\">"},
      // Entities are decoded once; "&" is escaped where the HTML parser would read a reference.
      {R"(<div title="&amp;lt;b&amp;gt;"/>;)", "<div title=&amp;lt;b&amp;gt;>"},
      {R"(<div title="x&amp;copy y"/>;)", "<div title=\"x&amp;copy y\">"},
      {R"(<div title="&copy; &#65;&#x42;"/>;)", "<div title=\"\xC2\xA9 AB\">"},
      {R"(<a href="/x?a=1&amp;b=2&amp;#3"/>;)", "<a href=\"/x?a=1&amp;b=2&amp;#3\">"},
      {R"(<div title={"&amp;"}/>;)", "<div title=&amp;amp;>"},
      {R"(<div title="a&quot;b"/>;)", "<div title=\"a&quot;b\">"},
      // Characters that end or break an unquoted value are quoted.
      {"<div title={\"a\\fb\"} alt={\"a\\vb\"} lang={\"a\\u00a0b\"} dir={\"a\\tb\"} id={\"a`b\"}/>;",
       "<div title=\"a\fb\" alt=\"a\vb\" lang=\"a\xC2\xA0" "b\" dir=\"a\tb\" id=\"a`b\">"},
      {R"(<div tabIndex={2}/>;)", "<div tabIndex=2>"},
      {R"(<div data-n={1.5}/>;)", "<div data-n=1.5>"},
      {R"(<div data-n={1 + 2}/>;)", "<div data-n=3>"},
      {R"(<div data-n={1 + "px"}/>;)", "<div data-n=1px>"},
      {R"(<div title=""/>;)", "<div title=\"\">"},
      {R"(<div title='say "hi"'/>;)", "<div title=\"say &quot;hi&quot;\">"},
      {R"(<div class="  a   b  "/>;)", "<div class=\" a b \">"},
      {"<div class=\"a\r\nb\"/>;", "<div class=\"a b\">"},
      {R"(<div style="color: red; margin: 0"/>;)", "<div style=color:red;margin:0>"},
      {R"(<div className="  x  "/>;)", "<div class=\" x \">"},
      {R"(<div style={{color: "red", "font-size": 12, border: null}}/>;)", "<div style=color:red;font-size:12>"},
      {R"(<div style={{}}/>;)", "<div>"},
      {R"(<div style={{a: undefined, 1: 2}}/>;)", "<div style=1:2>"},
      {R"(<div a="1" b c="2"/>;)", "<div a=1 b c=2>"},
  });
}

TEST(DomMarkup, QuotingAndSpacingOptions) {
  auto quoted = [](config::DomFlags& f) { f.omit_quotes = false; };
  auto spaced = [](config::DomFlags& f) {
    f.omit_quotes = false;
    f.omit_attribute_spacing = false;
  };
  expect_markup({{R"(<div id="main"/>;)", "<div id=\"main\">"},
                 {R"(<div id="a" title="b"/>;)", "<div id=\"a\"title=\"b\">"},
                 {R"(<div id="a" hidden title="b"/>;)", "<div id=\"a\" hidden title=\"b\">"},
                 {R"(<div style="a: b"/>;)", "<div style=\"a:b\">"}},
                quoted);
  expect_markup({{R"(<div id="a" title="b"/>;)", "<div id=\"a\" title=\"b\">"}}, spaced);
  // Spacing alone changes nothing while quotes are omitted.
  expect_markup({{R"(<div id="a" title="b"/>;)", "<div id=a title=b>"}}, [](config::DomFlags& f) { f.omit_attribute_spacing = false; });
}

TEST(DomMarkup, ClosingTagsWithDefaults) {
  expect_markup({
      {"<div><p>a</p><p>b</p></div>;", "<div><p>a</p><p>b"},
      {"<div><br/><img/></div>;", "<div><br><img>"},
      {"<br/>;", "<br>"},
      {"<div>x<p><b>y</b>z</p></div>;", "<div>x<p><b>y</b>z"},
      {"<div>x<p><b>y</b></p></div>;", "<div>x<p><b>y"},
      {"<div><span>a</span>text</div>;", "<div><span>a</span>text"},
      {"<div><span>a</span>{\"s\"}</div>;", "<div><span>a</span>s"},
      {"<div><span>a</span>{x}</div>;", "<div><span>a"},
      {"<ul><li>1</li><li>2</li><li>3</li></ul>;", "<ul><li>1</li><li>2</li><li>3"},
      {"<table><tbody><tr><td>a</td></tr></tbody></table>;", "<table><tbody><tr><td>a"},
  });
}

TEST(DomMarkup, ClosingTagOptions) {
  expect_markup({{"<div><p>a</p><span>b</span></div>;", "<div><p>a</p><span>b</span></div>"},
                 {"<div><br/></div>;", "<div><br></div>"}},
                [](config::DomFlags& f) { f.omit_last_closing_tag = false; });
  auto nested = [](config::DomFlags& f) { f.omit_nested_closing_tags = true; };
  expect_markup({
                    // The div's closing tag is written (it is not last), so the list applies inside it.
                    {"<section><div>a<span>b</span></div><i/></section>;", "<section><div>a<span>b</div><i>"},
                    {"<section><div>a<b>b</b></div><i/></section>;", "<section><div>a<b>b</b></div><i>"},
                    {"<section><span>a<div>b</div></span><i/></section>;", "<section><span>a<div>b</div></span><i>"},
                    {"<section><span>a<em>b</em></span><i/></section>;", "<section><span>a<em>b</em></span><i>"},
                    // Without the nested option the same last child keeps its closing tag.
                },
                nested);
  expect_markup({{"<section><div>a<span>b</span></div><i/></section>;", "<section><div>a<span>b</span></div><i>"}});
}

TEST(DomMarkup, TextAndStaticChildren) {
  expect_markup({
      {"<div> </div>;", "<div> "},
      {"<div>\n  </div>;", "<div>"},
      {"<div>  a  b  </div>;", "<div>  a  b  "},
      {"<div>\n  Hello\n  world\n</div>;", "<div>Hello world"},
      // JSX text is decoded once, then escaped: the template reads back as the JSX means.
      {"<div>a &amp; b &copy; &#65; &amp;lt;</div>;", "<div>a &amp; b \xC2\xA9 A &amp;lt;"},
      {"<div>&copy 2024 AT&T</div>;", "<div>&amp;copy 2024 AT&amp;T"},
      {"<div>{\"a<b & c\"}</div>;", "<div>a&lt;b &amp; c"},
      {"<div>{5.0}</div>;", "<div>5"},
      // true, false and null render nothing.
      {"<div>{null}{false}{true}</div>;", "<div>"},
      {"<div>a{false}b<i>{null}</i></div>;", "<div>ab<i>"},
      {"<div>{/* note */}</div>;", "<div>"},
      {"<div>{}</div>;", "<div>"},
      {"<div><p>{\"a<b\"}</p></div>;", "<div><p>a&lt;b"},
      {"<div><p>{/* note */}</p></div>;", "<div><p>"},
      {"<div><noscript><img src=\"a.png\"/></noscript></div>;", "<div><noscript>"},
      {"<div><noscript><img src=\"a.png\"/></noscript><i/></div>;", "<div><noscript></noscript><i>"},
      {"<div><b style={{color: \"red\"}}/></div>;", "<div><b style=color:red>"},
  });
  expect_markup({{"<div><b style={{color: \"red\"}}/></div>;", "<div><b style=color:red>"}},
                [](config::DomFlags& f) { f.inline_styles = false; });
}

TEST(DomMarkup, StaticBindingsFoldIntoMarkup) {
  expect_markup({
      {"const title = \"Hi\"; <div title={title}>{title}</div>;", "<div title=Hi>Hi"},
      {"let n = 1 + 2; <div>{n + \"px\"}</div>;", "<div>3px"},
      {"const a = \"x\"; const a2 = a + 1; <div>{a2}</div>;", "<div>x1"},
      // Bindings are file-wide and looked up by name only.
      {"function f() { const label = \"in f\"; } <b>{label}</b>;", "<b>in f"},
      // A later non-static declaration keeps the value; a static one replaces it.
      {"var v = 1; var v = g(); <i>{v}</i>;", "<i>1"},
      {"var v = 1; var v = \"two\"; <i>{v}</i>;", "<i>two"},
  });
}

TEST(DomMarkup, TemplatesAreDeduplicatedAndNumberedInCompletionOrder) {
  expect_markup({
      {"<div/>; <span/>; <div/>;", "<div> | <span>"},
      {"<div is=\"x-a\"/>; <div/>; <div is=\"x-a\"/>;", "<div is=x-a> [ce] | <div>"},
      {"<my-el/>; <slot/>;", "<my-el> [ce] | <slot>"},
      // The inner element inside an expression child is finished first.
      {"<div>{f(<span/>)}</div>;", "<span> | <div>"},
  });
  // Enough distinct templates that the index grows several times: each repeat still finds its
  // first number, whether it comes before or after a growth.
  std::string source, expected;
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < 40; ++i) source += "<p id=\"t" + std::to_string(i) + "\"/>;";
  for (int i = 0; i < 40; ++i) expected += (i ? " | " : "") + std::string("<p id=t") + std::to_string(i) + ">";
  Result r = compile(source);
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(joined(r), expected);
}

// Fragments among the children put their children in their place; namespaced names are written
// as they are; listeners and directives leave the markup alone.
TEST(DomMarkup, FragmentsAndNamespacedNames) {
  expect_markup({
      {"<div on:click={f} use:tip={t}/>;", "<div>"},
      {"<div><span a:b=\"1\"/></div>;", "<div><span a:b=1>"},
      {"<div><></></div>;", "<div>"},
      {"<div>a<>b<i>c</i></>d</div>;", "<div>ab<i>c</i>d"},
      {"<p><><><b>x</b></></></p>;", "<p><b>x"},
      {"<div x:y=\"1\"/>; <div><></></div>;", "<div x:y=1> | <div>"},
  });
}

TEST(DomMarkup, Failures) {
  struct Fail {
    const char* source;
    const char* error;
  } cases[] = {
      {"<div use:my-tip={t}/>;", "GenericFailure, A use: directive is named by an identifier, as in use:tooltip"},
      // The first failure wins; the second statement is not lowered.
      {"<div><p on:x=\"1\"/></div>; <div use:a-b/>;", "GenericFailure, An on: or oncapture: listener takes an expression, as in on:click={handler}"},
  };
  for (const Fail& c : cases) {
    SCOPED_TRACE(c.source);
    Result r = compile(c.source);
    EXPECT_EQ(r.error, c.error);
    EXPECT_TRUE(r.templates.empty());
  }
}

// Markup that the HTML parser would change as written is refused, naming the two elements, the
// rule and the position; SVG and MathML elements at a template's root are wrapped.
TEST(DomMarkup, TemplatesTheHtmlParserKeeps) {
  struct Refused {
    const char* source;
    const char* error;
    const char* at;  // the source from where the failure is placed on
  } refused[] = {
      {"<table><tr><td>a</td></tr></table>;",
       "<tr> cannot be a child of <table> in HTML: the parser inserts <tbody>; write it explicitly", "<tr>"},
      {"<table><td/></table>;", "<td> cannot be a child of <table> in HTML: the parser inserts <tbody> and <tr>; write them explicitly", "<td/>"},
      {"<table><col/></table>;", "<col> cannot be a child of <table> in HTML: the parser inserts <colgroup>; write it explicitly", "<col/>"},
      {"<table><div/></table>;",
       "<div> cannot be a child of <table> in HTML: the parser moves it out of the table; put it in a <td> or <caption>", "<div/>"},
      {"<table><tbody><td/></tbody></table>;", "<td> cannot be a child of <tbody> in HTML: the parser inserts <tr>; write it explicitly", "<td/>"},
      {"<table><tbody><tr><b/></tr></tbody></table>;",
       "<b> cannot be a child of <tr> in HTML: the parser moves it out of the table; put it in a <td>", "<b/>"},
      {"<table>\n  text\n</table>;", "text cannot be a child of <table> in HTML: the parser moves it out of the table; put it in a <td>", "\n  text"},
      {"<div><tr/></div>;", "<tr> cannot be a child of <div> in HTML: the parser ignores <tr> outside its table; write the enclosing table elements", "<tr/>"},
      {"<tr><td><tr/></td></tr>;", "<tr> cannot be a child of <td> in HTML: the parser closes the <td> before <tr>", "<tr/>"},
      {"<p><div/></p>;", "<div> cannot be inside <p> in HTML: the parser closes the <p> before it; use a <div> for the outer element", "<div/>"},
      {"<p><span>{x}<ul/></span></p>;",
       "<ul> cannot be inside <p> in HTML: the parser closes the <p> before it; use a <div> for the outer element (the <p> is an ancestor of <span>)", "<ul/>"},
      {"<a href=\"/\"><span><a/></span></a>;", "<a> cannot be inside <a> in HTML: the parser closes the outer <a> first", "<a/>"},
      {"<form><div><form/></div></form>;", "<form> cannot be inside <form> in HTML: the parser drops the inner <form>", "<form/>"},
      {"<button><b><button/></b></button>;", "<button> cannot be inside <button> in HTML: the parser closes the outer <button> first", "<button/>"},
      {"<li><div><li/></div></li>;",
       "<li> cannot be inside <li> in HTML without a list between them: the parser closes the outer <li>; wrap it in <ul> or <ol>", "<li/>"},
      {"<dl><dt><dd/></dt></dl>;", "<dd> cannot be inside <dt> in HTML without a <dl> between them: the parser closes the <dt>; wrap it in <dl>", "<dd/>"},
      {"<h1><h2/></h1>;", "<h2> cannot be a child of <h1> in HTML: the parser closes the <h1> before <h2>", "<h2/>"},
      {"<select><div/></select>;",
       "<div> cannot be a child of <select> in HTML: a <select> holds only <option>, <optgroup> and <hr>, and options hold only text; parsers drop "
       "or move the rest", "<div/>"},
      {"<select><option><b/></option></select>;",
       "<b> cannot be a child of <option> in HTML: a <select> holds only <option>, <optgroup> and <hr>, and options hold only text; parsers drop "
       "or move the rest", "<b/>"},
      {"<textarea><b/></textarea>;", "<b> cannot be a child of <textarea> in HTML: the parser reads the content of <textarea> as text", "<b/>"},
      {"<input>{x}</input>;", "<input> cannot have children in HTML: it is a void element", "<input>"},
      {"<plaintext/>;", "<plaintext> cannot be written in a template: the HTML parser reads everything after it as text", "<plaintext/>"},
      {"<html><body/></html>;", "<html> cannot be written in a template: the HTML parser drops it", "<html>"},
      {"<div>\n  <head/>\n</div>;", "<head> cannot be written in a template: the HTML parser drops it", "<head/>"},
      {"<div><image/></div>;", "<image> cannot be written in HTML: the parser renames it <img>; write <img>, or put it in an <svg>", "<image/>"},
      {"<svg><div/></svg>;",
       "<div> cannot be a child of <svg> in SVG: the parser ends the SVG content before it; put HTML inside <foreignObject>", "<div/>"},
      {"<g><p>{x}</p></g>;", "<p> cannot be a child of <g> in SVG: the parser ends the SVG content before it; put HTML inside <foreignObject>", "<p>"},
      {"<svg><myShape/></svg>;", "<myShape> cannot be written in SVG markup: the HTML parser lowercases its name", "<myShape/>"},
      {"<script>{\"x</SCRIPT>\"}</script>;", "the text of <script> cannot contain \"</script\": the HTML parser ends the element there", "{"},
      {"<template><div>{x}</div></template>;",
       "dynamic content cannot be inside <template>: the HTML parser puts its children in the template's content, which the generated code "
       "does not reach; build it outside or make it static",
       "<div>"},
      {"<math><mrow><b/></mrow></math>;",
       "<b> cannot be a child of <mrow> in MathML: the parser ends the MathML content before it; put HTML inside <mtext>", "<b/>"},
  };
  for (const Refused& c : refused) {
    SCOPED_TRACE(c.source);
    Result r = compile(c.source);
    EXPECT_EQ(r.error, std::string("GenericFailure, ") + c.error);
    ASSERT_TRUE(r.error_span.has_value());
    EXPECT_EQ(std::string_view(c.source).substr(r.error_span->start, std::string_view(c.at).size()), std::string_view(c.at));
  }
  expect_markup({
      // Root SVG and MathML elements: the generated code takes the wrapper's first child.
      {"<g><path d={d()}/></g>;", "<svg><g><path>"},
      {"<image href=\"a.png\"/>;", "<svg><image href=a.png>"},
      {"<mrow><mi>x</mi></mrow>;", "<math><mrow><mi>x"},
      {"<svg><image href=\"a.png\"/></svg>;", "<svg><image href=a.png>"},
      {"<svg><foreignObject><div>a</div></foreignObject></svg>;", "<svg><foreignObject><div>a"},
      {"<math><mi><b>x</b></mi></math>;", "<math><mi><b>x"},
      // Table parts at a template's root parse in their own context; scope boundaries end the searches.
      {"<tr><td>{x}</td></tr>;", "<tr><td>"},
      {"<table><tbody><tr><td>a</td></tr></tbody></table>;", "<table><tbody><tr><td>a"},
      {"<table>\n  <caption>c</caption>\n</table>;", "<table><caption>c"},
      {"<p><button><div/></button></p>;", "<p><button><div>"},
      {"<a href=\"/\"><object><a/></object></a>;", "<a href=/><object><a>"},
      {"<ul><li><ul><li/></ul></li></ul>;", "<ul><li><ul><li>"},
      {"<select><optgroup><option>a</option></optgroup><hr/></select>;", "<select><optgroup><option>a</option></optgroup><hr>"},
      {"<div><option>a</option><option>b</option></div>;", "<div><option>a</option><option>b"},
      // Raw text is written as it is; RCDATA and foreign text are escaped.
      {"<div><style>{\".a { &:hover { color: red } } b > i\"}</style><script>{\"a < b && c\"}</script></div>;",
       "<div><style>.a { &:hover { color: red } } b > i</style><script>a < b && c"},
      {"<div><title>{\"a & b\"}</title><svg><style>{\"a&b\"}</style></svg></div>;", "<div><title>a &amp; b</title><svg><style>a&amp;b"},
      {"<template><div>a</div></template>;", "<template><div>a"},
  });
  Result bare = compile("const v = <g/>; const w = <svg/>;", [](config::DomFlags& f) { f.hydratable = true; });
  EXPECT_EQ(bare.templates, (std::vector<std::string>{"<g>", "<svg>"}));  // hydration adopts the server's nodes
}

}  // namespace

namespace {

// Deep nesting: every level reaches the dynamic leaf, which a static attempt finds once.
TEST(DomMarkup, DeepNestingStaysLinear) {
  constexpr int kDepth = 2000;
  std::string source = "const v = ";
  for (int i = 0; i < kDepth; ++i) source += "<div>";
  source += "{x}";
  for (int i = 0; i < kDepth; ++i) source += "</div>";
  source += ";";
  std::string markup;
  for (int i = 0; i < kDepth; ++i) markup += "<div>";
  // On the large stack, as the pipeline runs the lowering: 2000 levels of recursion outgrow a
  // test thread's stack under AddressSanitizer.
  Result r = syntax::run_with_large_stack([&] { return compile(source); });
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(joined(r), markup);
}

}  // namespace
