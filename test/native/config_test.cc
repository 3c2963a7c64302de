// The option records and the renderer configurations derived from them.
#include <gtest/gtest.h>

#include "config/renderer_config.h"
#include "config/source_type.h"

namespace {

using jsxc::config::DomFlags;
using jsxc::config::RendererOption;
using jsxc::config::TransformOptions;
using jsxc::syntax::Language;
using jsxc::syntax::ModuleKind;

// Each DOM switch: the option that sets it, the flag it lands in, and its value when absent.
struct FlagRow {
  // Used only to label failures; the member pointers below do the actual selecting.
  const char* key;
  // Optional, so that an option left out can be told from one set to false.
  std::optional<bool> TransformOptions::*option;
  bool DomFlags::*flag;
  bool absent;
};

// Both flag tests loop over this table, so a switch without a row here is not checked by them. All
// default to true except `hydratable`, `dev` and `omitNestedClosingTags`.
const FlagRow kFlagRows[] = {
    {"hydratable", &TransformOptions::hydratable, &DomFlags::hydratable, false},
    {"dev", &TransformOptions::dev, &DomFlags::dev, false},
    {"contextToCustomElements", &TransformOptions::context_to_custom_elements, &DomFlags::context_to_custom_elements, true},
    {"delegateEvents", &TransformOptions::delegate_events, &DomFlags::delegate_events, true},
    {"omitQuotes", &TransformOptions::omit_quotes, &DomFlags::omit_quotes, true},
    {"omitAttributeSpacing", &TransformOptions::omit_attribute_spacing, &DomFlags::omit_attribute_spacing, true},
    {"inlineStyles", &TransformOptions::inline_styles, &DomFlags::inline_styles, true},
    {"effectWrapper", &TransformOptions::effect_wrapper, &DomFlags::effect_wrapper, true},
    {"wrapConditionals", &TransformOptions::wrap_conditionals, &DomFlags::wrap_conditionals, true},
    {"memoWrapper", &TransformOptions::memo_wrapper, &DomFlags::memo_wrapper, true},
    {"omitNestedClosingTags", &TransformOptions::omit_nested_closing_tags, &DomFlags::omit_nested_closing_tags, false},
    {"omitLastClosingTag", &TransformOptions::omit_last_closing_tag, &DomFlags::omit_last_closing_tag, true},
};

TEST(RendererConfig, DefaultsWithoutOptions) {
  // The second argument asks for "dynamic" mode. With false, no DOM side is embedded.
  auto config = jsxc::config::renderer_config(TransformOptions{}, false);
  EXPECT_EQ(config.module_name, "");
  EXPECT_TRUE(config.delegated_events.empty());
  EXPECT_EQ(config.static_marker, "@static");
  EXPECT_TRUE(config.built_ins.empty());
  EXPECT_FALSE(config.embedded_dom.has_value());
  for (const FlagRow& row : kFlagRows) EXPECT_EQ(config.flags.*row.flag, row.absent) << row.key;
}

// Every switch, set to the opposite of its default and to its default, moves only its own flag.
TEST(RendererConfig, EachOptionSetsItsOwnFlag) {
  for (const FlagRow& row : kFlagRows) {
    // The default value is tried too, to show that giving it explicitly means the same as leaving
    // it out.
    for (bool value : {!row.absent, row.absent}) {
      // Fresh options for each value keep exactly one switch set, so a change in any other flag
      // must come from this one.
      TransformOptions options;
      options.*row.option = value;
      DomFlags flags = jsxc::config::renderer_config(options, false).flags;
      for (const FlagRow& other : kFlagRows) {
        // Rows are told apart by address, which works because both loops take references into the
        // same table. With 12 rows and two values each, this makes 288 comparisons.
        EXPECT_EQ(flags.*other.flag, &other == &row ? value : other.absent) << row.key << "=" << value << " -> " << other.key;
      }
    }
  }
}

// The lists and texts are the options' own, viewed and not copied.
TEST(RendererConfig, ListsAndMarkerAreViewsOfTheOptions) {
  // The configuration points into these options, so they must outlive it and keep their lists and
  // strings unchanged while it is in use.
  TransformOptions options;
  options.module_name = "r-dom";
  options.delegated_events = std::vector<std::string>{"pointerdown", "focusin"};
  options.built_ins = std::vector<std::string>{"For", "Show"};
  options.static_marker = "@once";
  auto config = jsxc::config::renderer_config(options, false);
  EXPECT_EQ(std::vector<std::string>(config.delegated_events.begin(), config.delegated_events.end()),
            (std::vector<std::string>{"pointerdown", "focusin"}));
  EXPECT_EQ(std::vector<std::string>(config.built_ins.begin(), config.built_ins.end()), (std::vector<std::string>{"For", "Show"}));
  EXPECT_EQ(config.static_marker, "@once");
  EXPECT_EQ(config.module_name, "r-dom");
  // Equal contents would also hold for a copy; only the same data pointer shows that the buffer is
  // shared.
  EXPECT_EQ(config.built_ins.data(), options.built_ins->data());
  EXPECT_EQ(config.delegated_events.data(), options.delegated_events->data());
  EXPECT_EQ(config.static_marker.data(), options.static_marker->data());
  EXPECT_EQ(config.module_name.data(), options.module_name->data());
}

TEST(StaticMarker, DefaultOnlyWhenAbsent) {
  // An empty string counts as given and stays empty. It must not fall back to the default, since
  // an empty marker has a meaning of its own: it matches every text.
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {std::nullopt, "@static"},
      {"", ""},
      {"@keep", "@keep"},
  };
  for (const auto& [given, expected] : cases) {
    TransformOptions options;
    options.static_marker = given;
    EXPECT_EQ(jsxc::config::static_marker(options), expected);
  }
}

// Takes the elements before the module name so that the latter can be left out. The record itself
// has them the other way round, hence the reordering.
RendererOption entry(std::string name, std::vector<std::string> elements, std::optional<std::string> module_name = std::nullopt) {
  return RendererOption{std::move(name), std::move(module_name), std::move(elements)};
}

TEST(DomRenderer, FirstEntryNamedExactlyDom) {
  using List = std::optional<std::vector<RendererOption>>;
  EXPECT_EQ(jsxc::config::dom_renderer(std::nullopt), nullptr);
  EXPECT_EQ(jsxc::config::dom_renderer(List(std::vector<RendererOption>{})), nullptr);
  // The name is matched as it stands: neither letter case nor a leading space is forgiven, and
  // other names are passed over.
  List upper(std::vector<RendererOption>{entry("DOM", {"div"}), entry(" dom", {"p"}), entry("universal", {})});
  EXPECT_EQ(jsxc::config::dom_renderer(upper), nullptr);
  List two(std::vector<RendererOption>{entry("canvas", {"rect"}), entry("dom", {"div"}), entry("dom", {"span"})});
  const RendererOption* found = jsxc::config::dom_renderer(two);
  ASSERT_NE(found, nullptr);
  // The result points into the caller's list, here at index 1, the earlier of the two "dom"
  // entries. It is valid only as long as that list is not changed or destroyed.
  EXPECT_EQ(found, &(*two)[1]);
}

// "dynamic" finds the "dom" entry; the DOM side it embeds imports from the entry's module (or the
// top-level one), resolves no built-ins and keeps every DOM switch. Other modes embed nothing.
TEST(RendererConfig, DynamicEmbedsTheDomEntry) {
  TransformOptions options;
  options.module_name = "r-universal";
  options.built_ins = std::vector<std::string>{"For"};
  options.delegated_events = std::vector<std::string>{"wheel"};
  options.hydratable = true;
  options.omit_quotes = false;
  options.renderers = std::vector<RendererOption>{entry("canvas", {"rect"}), entry("dom", {"div", "span"}, "r-dom")};

  // The same options, "dom" entry included, embed nothing when the mode is not dynamic.
  EXPECT_FALSE(jsxc::config::renderer_config(options, false).embedded_dom.has_value());
  auto config = jsxc::config::renderer_config(options, true);
  ASSERT_TRUE(config.embedded_dom.has_value());
  EXPECT_EQ(std::vector<std::string>(config.embedded_dom->elements.begin(), config.embedded_dom->elements.end()),
            (std::vector<std::string>{"div", "span"}));
  EXPECT_EQ(config.embedded_dom->module_name, "r-dom");
  // The entry's module applies to the embedded side only; the outer configuration keeps the
  // top-level name.
  EXPECT_EQ(config.module_name, "r-universal");

  auto dom = jsxc::config::embedded_dom_config(config);
  EXPECT_EQ(dom.module_name, "r-dom");
  // Empty although the options name "For": built-ins are not carried over, while the delegated
  // events, marker and flags are.
  EXPECT_TRUE(dom.built_ins.empty());
  EXPECT_EQ(std::vector<std::string>(dom.delegated_events.begin(), dom.delegated_events.end()), (std::vector<std::string>{"wheel"}));
  EXPECT_EQ(dom.static_marker, "@static");
  EXPECT_EQ(dom.flags, jsxc::config::dom_flags(options));
  EXPECT_TRUE(dom.flags.hydratable);
  EXPECT_FALSE(dom.flags.omit_quotes);
  // The derived configuration embeds nothing further, so the nesting ends after one level.
  EXPECT_FALSE(dom.embedded_dom.has_value());

  // This replaces the renderer list that `config` and `dom` were made from, so neither is read
  // after this point. The new entry has no module name, which makes the top-level "r-universal"
  // apply.
  options.renderers = std::vector<RendererOption>{entry("dom", {})};
  auto fallback = jsxc::config::renderer_config(options, true);
  ASSERT_TRUE(fallback.embedded_dom.has_value());
  EXPECT_EQ(fallback.embedded_dom->module_name, "r-universal");
  EXPECT_EQ(fallback.embedded_dom->module_name.data(), options.module_name->data());  // borrowed, not copied
}

struct SourceTypeRow {
  // Absent means that no file name was given, which is accepted and read as a TypeScript module
  // with JSX. An empty string is refused instead.
  std::optional<std::string> filename;
  Language language;
  ModuleKind module_kind;
  bool jsx;
  bool declaration;
};

TEST(SourceTypeForFilename, ByExtension) {
  // JSX is on only for `.tsx`, `.jsx` and a missing name, so a plain `.js` file does not get it.
  // `.cjs` and `.cts` select CommonJS. `.d.ts` also ends in `.ts`, so the longer ending has to be
  // recognised for `declaration` to be set.
  const SourceTypeRow rows[] = {
      {std::nullopt, Language::TypeScript, ModuleKind::Module, true, false},
      {"App.tsx", Language::TypeScript, ModuleKind::Module, true, false},
      {"src/App.jsx", Language::JavaScript, ModuleKind::Module, true, false},
      {"a.js", Language::JavaScript, ModuleKind::Module, false, false},
      {"a.mjs", Language::JavaScript, ModuleKind::Module, false, false},
      {"a.cjs", Language::JavaScript, ModuleKind::CommonJS, false, false},
      {"a.ts", Language::TypeScript, ModuleKind::Module, false, false},
      {"a.mts", Language::TypeScript, ModuleKind::Module, false, false},
      {"a.cts", Language::TypeScript, ModuleKind::CommonJS, false, false},
      {"types/a.d.ts", Language::TypeScript, ModuleKind::Module, false, true},
  };
  for (const SourceTypeRow& row : rows) {
    SCOPED_TRACE(row.filename.value_or("(none)"));
    auto type = jsxc::config::source_type_for_filename(row.filename);
    // An ASSERT, because the lines below read the value, which exists only on success. It leaves
    // the whole test, so later rows do not run after a failure.
    ASSERT_TRUE(type.ok()) << type.error().message;
    EXPECT_EQ(type->language, row.language);
    EXPECT_EQ(type->module_kind, row.module_kind);
    EXPECT_EQ(type->jsx, row.jsx);
    EXPECT_EQ(type->declaration, row.declaration);
  }
}

TEST(SourceTypeForFilename, Refusals) {
  const std::string name = "Please provide a valid file name.";
  const std::string extension =
      "Please provide a valid file extension: .js, .mjs, .jsx or .cjs for JavaScript, or .ts, .d.ts, .mts, .cts or .tsx for "
      "TypeScript";
  // The name is judged before the extension: the bytes `\xff\xfe` are not valid UTF-8, so that row
  // gets the name message despite ending in `.jsx`. Extensions are case sensitive and only the
  // last one counts, so "App.JSX" and "App.jsx.bak" are both refused.
  const std::pair<std::string, std::string> rows[] = {
      {"", name},         {"src/", name},         {"\xff\xfe.jsx", name},
      {"App", extension}, {"App.txt", extension}, {"App.JSX", extension}, {"App.jsx.bak", extension},
  };
  for (const auto& [filename, message] : rows) {
    SCOPED_TRACE(filename);
    auto type = jsxc::config::source_type_for_filename(filename);
    ASSERT_FALSE(type.ok());
    EXPECT_EQ(type.error().status, "GenericFailure");
    EXPECT_EQ(type.error().message, message);
  }
}

}  // namespace
