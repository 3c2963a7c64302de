/*
 * Answers yes-or-no questions about tags, attributes, events and raw text, mostly from small fixed
 * tables searched linearly. The functions share no changing state, so they can be called in any
 * order. Bytes are compared exactly except in equals_upper and ends_raw_text, which fold letters
 * and expect opposite cases: an uppercase table entry in the first, a lowercase tag in the second.
 */
#include "shared/constants.h"

#include <algorithm>
#include <array>

namespace jsxc::shared {

namespace {

template <size_t N>
bool listed(const std::array<std::string_view, N>& table, std::string_view name) {
  return std::find(table.begin(), table.end(), name) != table.end();
}

constexpr std::array<std::string_view, 14> kVoidElements = {
    "area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "param", "source", "track", "wbr"};

constexpr std::array<std::string_view, 22> kDelegatedEvents = {
    "beforeinput", "click",       "contextmenu", "dblclick",   "focusin",    "focusout",  "input",    "keydown",
    "keyup",       "mousedown",   "mousemove",   "mouseout",   "mouseover",  "mouseup",   "pointerdown", "pointermove",
    "pointerout",  "pointerover", "pointerup",   "touchend",   "touchmove",  "touchstart"};

constexpr std::array<std::string_view, 4> kNamespacePrefixes = {"xml", "svg", "xlink", "mathml"};

struct StatefulTag {
  std::string_view tag;  // uppercase
  std::array<std::string_view, 4> attributes;
};
constexpr std::array<StatefulTag, 6> kStatefulProperties = {{
    {"INPUT", {"value", "checked", "defaultValue", "defaultChecked"}},
    {"TEXTAREA", {"value", "defaultValue"}},
    {"SELECT", {"value"}},
    {"OPTION", {"value", "selected", "defaultSelected"}},
    {"VIDEO", {"muted", "defaultMuted"}},
    {"AUDIO", {"muted", "defaultMuted"}},
}};

// Folds only `tag`; `upper` must already be uppercase, so "Input" matches "INPUT".
bool equals_upper(std::string_view upper, std::string_view tag) {
  if (upper.size() != tag.size()) return false;
  for (size_t i = 0; i < tag.size(); ++i) {
    char c = tag[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != upper[i]) return false;
  }
  return true;
}

}  // namespace

bool void_elements(std::string_view tag) { return listed(kVoidElements, tag); }

bool delegated_events(std::string_view event) { return listed(kDelegatedEvents, event); }

bool has_namespace(std::string_view attribute) {
  size_t colon = attribute.find(':');
  // Only the text before the first colon is looked up: "xlink:href" gives "xlink", which is
  // listed.
  return colon != std::string_view::npos && listed(kNamespacePrefixes, attribute.substr(0, colon));
}

bool dom_with_state(std::string_view tag, std::string_view attribute) {
  // An empty name would match the unused entries of a short row, such as the three after "value"
  // for SELECT.
  if (attribute.empty()) return false;
  for (const StatefulTag& row : kStatefulProperties)
    if (equals_upper(row.tag, tag)) return listed(row.attributes, attribute);
  return false;
}

bool raw_text_element(std::string_view tag) {
  return tag == "script" || tag == "style" || tag == "xmp" || tag == "iframe" || tag == "noembed" || tag == "noframes";
}

bool ends_raw_text(std::string_view tag, std::string_view text) {
  for (size_t at = text.find("</"); at != std::string_view::npos; at = text.find("</", at + 1)) {
    // The length test keeps the loop from reading past the text: for "x</sty" and "style", 1 + 2 +
    // 5 exceeds 6.
    bool same = at + 2 + tag.size() <= text.size();
    // Setting bit 0x20 lowercases an ASCII letter: 'S' (0x53) becomes 's' (0x73).
    for (size_t k = 0; same && k < tag.size(); ++k) same = (text[at + 2 + k] | 0x20) == tag[k];
    if (same) return true;
  }
  return false;
}

}  // namespace jsxc::shared
