// Generated names that the program uses too: how the output renames the generated side in each mode while the program's names and what the runtime
// sees stay as written.
#include "shared/generated_names.h"

#include <gtest/gtest.h>

#include <string>

#include "transform.h"

namespace {

using jsxc::config::TransformOptions;

std::string compile(std::string_view source, const char* generate) {
  TransformOptions options;
  options.module_name = "r";
  options.generate = generate;
  auto result = jsxc::transform(source, options);
  EXPECT_TRUE(result.ok()) << result.error().message;
  std::string code = result.ok() ? result->code : "";
  std::string out;
  bool blank = false;
  for (char c : code) {
    const bool space = c == ' ' || c == '\n' || c == '\t';
    if (space && !blank && !out.empty()) out += ' ';
    blank = space;
    if (!space) out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

TEST(GeneratedNames, TheGeneratedSideIsRenamedInEveryMode) {
  // The program's import, constant and component keep their names; the helper import, its calls,
  // the template and the element local take a "_" until they equal none of the program's names.
  const char* source = "import { x as _$insert } from \"y\"; const _tmpl$ = 1, _el$_ = 2; const _el$ = <_el$ a={_tmpl$}><p>{v()}</p></_el$>;";
  EXPECT_EQ(compile(source, "dom"),
            "import { template as _$template } from \"r\"; import { insert as _$insert_ } from \"r\"; "
            "import { createComponent as _$createComponent } from \"r\"; var _tmpl$_ = /* @__PURE__ */ _$template(`<p>`); "
            "import { x as _$insert } from \"y\"; const _tmpl$ = 1, _el$_ = 2; const _el$ = _$createComponent(_el$, { a: _tmpl$, "
            "get children() { var _el$__ = _tmpl$_(); _$insert_(_el$__, v); return _el$__; } });");
  EXPECT_EQ(compile("let _$ssr = 1, _$escape = 2; const a = <p>{_$ssr}{f()}</p>;", "ssr"),
            "import { escape as _$escape_ } from \"r\"; import { ssr as _$ssr_ } from \"r\"; let _$ssr = 1, _$escape = 2; "
            "const a = _$ssr_([\"<p>\", \"\", \"</p>\"], _$escape_(_$ssr), _$escape_(f()));");
  EXPECT_EQ(compile("const _$createElement = 1, _el$ = 2; const a = <t x={_el$}/>;", "universal"),
            "import { setProp as _$setProp } from \"r\"; import { createElement as _$createElement_ } from \"r\"; "
            "const _$createElement = 1, _el$ = 2; var _el$_ = _$createElement_(\"t\"); _$setProp(_el$_, \"x\", _el$); const a = _el$_;");
  // A property named like a generated local is no binding: nothing is renamed for it.
  EXPECT_EQ(compile("o._el$ = { _el$: 1 }; const a = <i/>;", "dom"),
            "import { template as _$template } from \"r\"; var _tmpl$ = /* @__PURE__ */ _$template(`<i>`); o._el$ = { _el$: 1 }; const a = _tmpl$();");
}

}  // namespace
