// The DOM renderer's per-file bookkeeping (templates, delegated events, built-in imports, helper
// flags), the syntax builders of its runtime calls, and the prologue/epilogue built from them.
//
// Generated code reaches every runtime helper through the local "_$" + name (`_$insert`), imported
// one declaration per helper, in the fixed order of `Helper`. All nodes live in the call's arena.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/ast.h"
#include "shared/lowering.h"

namespace jsxc::dom {

using shared::Arena;
using shared::Node;
using shared::NodeList;
using shared::Span;
using shared::TreeText;

// The runtime helpers, in import order.
enum class Helper : uint8_t {
  Template,
  GetNextElement,
  GetFirstChild,
  GetNextSibling,
  GetOwner,
  Insert,
  Memo,
  CreateComponent,
  Spread,
  MergeProps,
  ApplyRef,
  Ref,
  Use,
  Style,
  SetStyleProperty,
  ClassName,
  Effect,
  SetAttribute,
  SetAttributeNS,
  SetBoolAttribute,
  AddEvent,
  DelegateEvents,
  RunHydrationEvents,
};
inline constexpr size_t kHelperCount = 23;

// "insert" and "_$insert".
TreeText helper_name(Helper helper);
TreeText helper_local(Helper helper);
// Every helper's names, indexed by `Helper`.
shared::HelperTable helper_table();

// The kinds of generated locals: "_el$" (elements), "_ref$" (refs), "_c$" (memoised conditions).
enum class Local : uint8_t { Element, Ref, Condition };
shared::LocalTable local_table();

struct TemplateEntry {
  TreeText markup;  // in the arena
  bool custom_element = false;
};

// The per-file state of the DOM renderer besides the lowering services (helper flags, built-ins
// and counters, in shared/lowering.h).
struct DomTemplateState {
  syntax::ArenaVec<TemplateEntry> templates;  // index = template number (`template_id`)
  syntax::ArenaVec<TreeText> delegated_events;  // unique, in order of first registration

  // The index of the (markup, flag) entry, appended (its markup copied into `arena`) when new.
  uint32_t register_template(Arena& arena, std::string_view markup, bool custom_element);

 private:
  // Open addressing over `templates`, in the arena: each slot holds an entry's index + 1 (0 is
  // empty), the table is a power of two at most half full, so deduplication costs no scan of the
  // list and no heap allocation.
  uint32_t* slots_ = nullptr;
  uint32_t slot_count_ = 0;
};

// ---- Builders of runtime calls (they never set helper flags; their callers do) -----------------
using shared::call_expression;
using shared::call_identifier;
using shared::immediately_invoked_arrow;
// `_$insert(parent, value[, marker]);`
syntax::ExpressionStatement* insert_statement(Arena& arena, Span span, TreeText parent, Node* value, Node* marker);
// `parent.firstChild` followed by `index` times `.nextSibling`.
Node* child_node_expression(Arena& arena, Span span, TreeText parent, uint32_t index);
// `start` followed by `count` times `.nextSibling`.
Node* next_sibling_expression(Arena& arena, Span span, Node* start, uint32_t count);
// `key(param) { <statements> }`
syntax::Property* object_method_property(Arena& arena, Span span, TreeText key, TreeText param, NodeList statements);
// `object.property`
syntax::MemberExpression* static_member_expression(Arena& arena, Span span, TreeText object, TreeText property);

// The raw text of a template literal whose value is `markup`: backslashes, backquotes, carriage
// returns and "${" are escaped. "a`b${c}" -> "a\`b\${c}".
std::string template_literal_raw(std::string_view markup);

// Rewrites the program's statement list: helper imports, built-in imports, template declarations,
// the program, and the trailing `_$delegateEvents([...])` when that helper is flagged.
void prepend_helpers(const shared::LoweringServices& services, const DomTemplateState& state, NodeList& body);

}  // namespace jsxc::dom
