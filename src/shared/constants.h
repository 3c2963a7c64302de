// The fixed HTML and DOM vocabulary that decides how an element or attribute compiles. Each table is
// a predicate over exact bytes (only `dom_with_state` folds the tag's case).
#pragma once

#include <string_view>

namespace jsxc::shared {

// The 14 void tags ("br", "img", ...): never closed. Case-sensitive: "BR" is not void.
bool void_elements(std::string_view tag);
// The 22 events handled by delegation ("click", "input", ...), named without "on".
bool delegated_events(std::string_view event);
// Attribute names with an "xml:", "svg:", "xlink:" or "mathml:" prefix (before the first colon).
bool has_namespace(std::string_view attribute);
// Tag/attribute pairs whose value lives in element state ("input"/"value", "video"/"muted", ...).
// The tag matches in any ASCII case, the attribute exactly.
bool dom_with_state(std::string_view tag, std::string_view attribute);
// The HTML elements whose content the parser reads as raw text, where no reference is decoded and
// only "</tag" (in any case) ends the element: script, style, xmp, iframe, noembed, noframes.
bool raw_text_element(std::string_view tag);
// Whether raw `text` in a `tag` element holds "</tag" in any case, where the parser would end it.
bool ends_raw_text(std::string_view tag, std::string_view text);

}  // namespace jsxc::shared
