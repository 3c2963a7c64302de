/*
 * Keeps one numbered entry per distinct template and builds the syntax nodes of the runtime calls
 * around them. Lowering hands finished markup to `register_template` and gets a number back;
 * `prepend_helpers` later walks the same list and declares each entry under that number, so
 * entries must never move or be removed. It also reads the helper flags and the delegated events,
 * so it has to run after all lowering: a template registered later would be called but not
 * declared.
 */
#include "dom/template.h"

#include <functional>
#include <iterator>

#include "shared/ast.h"
#include "shared/utils.h"

namespace jsxc::dom {

using namespace syntax;
using shared::make_generated;
using shared::kNoSpan;
using shared::make_identifier;
using shared::make_list;

namespace {

// Rows are looked up by the numeric value of `Helper`, so their order must match the enum; two
// swapped rows still compile but generate calls to the wrong helper.
constexpr shared::HelperName kHelpers[kHelperCount] = {
    {"template", "_$template"},
    {"getNextElement", "_$getNextElement"},
    {"getFirstChild", "_$getFirstChild"},
    {"getNextSibling", "_$getNextSibling"},
    {"getOwner", "_$getOwner"},
    {"insert", "_$insert"},
    {"memo", "_$memo"},
    {"createComponent", "_$createComponent"},
    {"spread", "_$spread"},
    {"mergeProps", "_$mergeProps"},
    {"applyRef", "_$applyRef"},
    {"ref", "_$ref"},
    {"use", "_$use"},
    {"style", "_$style"},
    {"setStyleProperty", "_$setStyleProperty"},
    {"className", "_$className"},
    {"effect", "_$effect"},
    {"setAttribute", "_$setAttribute"},
    {"setAttributeNS", "_$setAttributeNS"},
    {"setBoolAttribute", "_$setBoolAttribute"},
    {"addEvent", "_$addEvent"},
    {"delegateEvents", "_$delegateEvents"},
    {"runHydrationEvents", "_$runHydrationEvents"},
};

// `var _tmpl$N = /* @__PURE__ */ _$template(`markup`[, 1]);`
Node* template_declaration(Arena& arena, uint32_t index, const TemplateEntry& entry) {
  // Markup with no byte that `template_literal_raw` escapes is its own raw text.
  static constexpr shared::ByteSet kEscaped("\\`$\r\xED");
  // The test may be too cautious, never too lax: "$5" holds a "$" and takes the slower path, yet
  // comes back unchanged.
  const bool plain = !kEscaped.any_in(entry.markup);
  TreeText raw = plain ? entry.markup : TreeText(arena, template_literal_raw(entry.markup));
  Node* literal = shared::make_template_literal(arena, kNoSpan, raw, entry.markup);
  NodeList args = make_list(arena, {literal});
  if (entry.custom_element) args.push_back(arena, shared::make_number_literal(arena, kNoSpan, 1));
  CallExpression* call = call_identifier(arena, kNoSpan, helper_local(Helper::Template), args);
  // Prints the pure annotation, which lets a bundler drop a template whose variable goes unused.
  call->pure = true;
  return shared::variable_statement(arena, kNoSpan, VarKind::Var, TreeText(arena, shared::template_id(index)), call);
}

}  // namespace

TreeText helper_name(Helper helper) { return kHelpers[static_cast<size_t>(helper)].name; }
TreeText helper_local(Helper helper) { return kHelpers[static_cast<size_t>(helper)].local; }
shared::HelperTable helper_table() { return kHelpers; }

namespace {
constexpr std::string_view kLocals[] = {"_el", "_ref", "_c"};  // indexed by Local
static_assert(std::size(kLocals) <= shared::LoweringServices::kMaxLocalKinds && kHelperCount <= shared::LoweringServices::kMaxHelpers);
}  // namespace

shared::LocalTable local_table() { return kLocals; }

namespace {
// The flag takes part in the hash because equal markup with different flags makes two entries.
// Template numbers come from list order, so the hash value never shows in the output.
size_t template_hash(std::string_view markup, bool custom_element) { return std::hash<std::string_view>{}(markup) ^ (custom_element ? 0x9E3779B9u : 0u); }
}  // namespace

uint32_t DomTemplateState::register_template(Arena& arena, std::string_view markup, bool custom_element) {
  // Keeps the table at most half full, so a probe always meets an empty slot and ends. With 16
  // slots the eighth entry still fits (16 > 16 is false); with eight stored, the next call grows
  // to 32, even if its markup turns out to be known.
  if ((templates.size() + 1) * 2 > slot_count_) {
    uint32_t count = slot_count_ ? slot_count_ * 2 : 16;
    uint32_t* slots = arena.make_array<uint32_t>(count);  // zeroed
    for (uint32_t i = 0; i < templates.size(); ++i) {
      // A slot depends on the table size, so every entry is placed again; they are already
      // distinct, so no comparison is needed.
      size_t at = template_hash(templates[i].markup, templates[i].custom_element) & (count - 1);
      while (slots[at] != 0) at = (at + 1) & (count - 1);
      slots[at] = i + 1;
    }
    slots_ = slots;
    slot_count_ = count;
  }
  // Computed after any growth. When the loop finds no match, `at` rests on the empty slot that the
  // new entry takes below.
  size_t at = template_hash(markup, custom_element) & (slot_count_ - 1);
  for (; slots_[at] != 0; at = (at + 1) & (slot_count_ - 1)) {
    const TemplateEntry& entry = templates[slots_[at] - 1];
    if (entry.custom_element == custom_element && entry.markup == markup) return slots_[at] - 1;
  }
  uint32_t index = templates.size();
  // The markup is copied because the caller may reuse its buffer for the next template.
  templates.push_back(arena, TemplateEntry{TreeText(arena, markup), custom_element});
  slots_[at] = index + 1;
  return index;
}

ExpressionStatement* insert_statement(Arena& arena, Span span, TreeText parent, Node* value, Node* marker) {
  NodeList args = make_list(arena, {make_identifier(arena, span, parent), value});
  if (marker) args.push_back(arena, marker);
  return shared::make_expression_statement(arena, span, call_identifier(arena, span, helper_local(Helper::Insert), args));
}

Node* child_node_expression(Arena& arena, Span span, TreeText parent, uint32_t index) {
  return next_sibling_expression(arena, span, static_member_expression(arena, span, parent, "firstChild"), index);
}

// Wraps from the inside out: `start` itself becomes the innermost object, and a count of 0 returns
// it unchanged.
Node* next_sibling_expression(Arena& arena, Span span, Node* start, uint32_t count) {
  Node* chain = start;
  for (uint32_t i = 0; i < count; ++i) {
    auto* next = make_generated<MemberExpression>(arena, span);
    next->object = chain;
    next->property = make_identifier(arena, span, "nextSibling");
    chain = next;
  }
  return chain;
}

Property* object_method_property(Arena& arena, Span span, TreeText key, TreeText param, NodeList statements) {
  auto* fn = make_generated<FunctionExpression>(arena, span);
  fn->params = make_list(arena, {make_identifier(arena, span, param)});
  fn->body = shared::make_block(arena, span, statements);
  auto* prop = make_generated<Property>(arena, span);
  prop->key = shared::property_key(arena, span, key);
  prop->value = fn;
  prop->prop_kind = PropKind::Init;
  prop->method = true;
  return prop;
}

MemberExpression* static_member_expression(Arena& arena, Span span, TreeText object, TreeText property) {
  auto* member = make_generated<MemberExpression>(arena, span);
  member->object = make_identifier(arena, span, object);
  member->property = make_identifier(arena, span, property);
  return member;
}

std::string template_literal_raw(std::string_view markup) {
  std::string raw;
  raw.reserve(markup.size());
  for (size_t i = 0; i < markup.size(); ++i) {
    char c = markup[i];
    // A lone surrogate (from an escape such as "\uD83D" in a string) is held as its three-byte
    // generalized UTF-8 form, which no UTF-8 reader keeps: write it as an escape.
    auto byte = [&](size_t k) { return static_cast<unsigned char>(markup[k]); };
    if (byte(i) == 0xED && i + 2 < markup.size() && byte(i + 1) >= 0xA0 && byte(i + 1) <= 0xBF && (byte(i + 2) & 0xC0) == 0x80) {
      unsigned unit = 0xD000 | ((byte(i + 1) & 0x3F) << 6) | (byte(i + 2) & 0x3F);
      static constexpr char kHex[] = "0123456789ABCDEF";
      raw += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) raw += kHex[(unit >> shift) & 0xF];
      i += 2;
      continue;
    }
    // A "$" matters only before "{", where it would open a substitution.
    if (c == '\\' || c == '`' || (c == '$' && i + 1 < markup.size() && markup[i + 1] == '{')) {
      raw += '\\';
      raw += c;
    } else if (c == '\r') {
      // JavaScript reads a raw carriage return in a template literal as a line feed, so only the
      // escape keeps the value.
      raw += "\\r";
    } else {
      raw += c;
    }
  }
  return raw;
}

void prepend_helpers(const shared::LoweringServices& services, const DomTemplateState& state, NodeList& body) {
  Arena& arena = services.arena();
  NodeList out = services.imports();
  const bool delegates = services.used(Helper::DelegateEvents);
  if (out.empty() && state.templates.empty() && !delegates) return;
  out.reserve(arena, out.size() + state.templates.size() + body.size() + 1);
  // `var` is hoisted but assigned in place, so these come before the program, whose top-level code
  // may already clone a template.
  for (uint32_t i = 0; i < state.templates.size(); ++i) out.push_back(arena, template_declaration(arena, i, state.templates[i]));
  for (Node* stmt : body) out.push_back(arena, stmt);
  if (delegates) {
    auto* names = make_generated<ArrayExpression>(arena, kNoSpan);
    for (TreeText event : state.delegated_events) names->elements.push_back(arena, shared::make_string_literal(arena, kNoSpan, event));
    Node* call = call_identifier(arena, kNoSpan, helper_local(Helper::DelegateEvents), make_list(arena, {names}));
    out.push_back(arena, shared::make_expression_statement(arena, kNoSpan, call));
  }
  body = out;
}

}  // namespace jsxc::dom
