// The SSR template model on its own: the three escaping rules, and taking a child back out.
#include <gtest/gtest.h>

#include <string>

#include "ssr/template.h"

using namespace jsxc;

namespace {

TEST(SsrEscaping, Rules) {
  struct Case {
    const char* text;
    const char* attribute;    // escape_html_attribute
    const char* static_text;  // append_static_text (compile-time values and decoded JSX text)
  };
  const Case cases[] = {
      {"plain", "plain", "plain"},
      {"", "", ""},
      {"a&b", "a&amp;b", "a&amp;b"},
      {"&amp;", "&amp;amp;", "&amp;amp;"},
      {"<p>", "&lt;p>", "&lt;p>"},
      {"\"q\" 's'", "&quot;q&quot; 's'", "\"q\" 's'"},
      {"&\"<", "&amp;&quot;&lt;", "&amp;\"&lt;"},
      {"é<€", "é&lt;€", "é&lt;€"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ssr::escape_html_attribute(c.text), c.attribute);
    std::string known = "x";
    ssr::append_static_text(known, c.text);
    EXPECT_EQ(known, std::string("x") + c.static_text);
  }
}

TEST(SsrTemplateModel, PartsValuesAndRollback) {
  syntax::Arena arena;
  auto* a = syntax::make_node<syntax::Identifier>(arena, 0, 0);
  auto* b = syntax::make_node<syntax::Identifier>(arena, 0, 0);
  ssr::SsrTemplate tmpl("<div>");
  tmpl.push_value(a);
  tmpl.push_value(b);  // adjacent values: an empty part between them
  EXPECT_EQ(tmpl.parts(), (std::vector<std::string>{"<div>", "", ""}));

  ssr::SsrTemplate::Mark mark = tmpl.mark();
  tmpl.append("<p");
  tmpl.push_value(a);
  tmpl.append(">");
  EXPECT_EQ(tmpl.parts(), (std::vector<std::string>{"<div>", "", "<p", ">"}));
  tmpl.rollback(mark);
  EXPECT_EQ(tmpl.parts(), (std::vector<std::string>{"<div>", "", ""}));
  EXPECT_EQ(tmpl.values().size(), 2u);

  tmpl.append("</div>");
  EXPECT_EQ(tmpl.parts(), (std::vector<std::string>{"<div>", "", "</div>"}));
}

}  // namespace
