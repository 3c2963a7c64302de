/*
 * Builds the ordered sources of a props merge and answers whether a source range holds a marker. A
 * spread flushes the pending properties first, so source order is kept. The search keeps one
 * growing window of the text and the sorted places found in it.
 */
#include "shared/component_props.h"

#include <algorithm>

namespace jsxc::shared {

void flush_component_props(Arena& arena, PropsAssembly& props, Span span) {
  if (props.pending.empty()) return;
  auto* object = make_generated<syntax::ObjectExpression>(arena, span);
  object->properties = props.pending;
  props.sources.push_back(arena, object);
  props.pending = NodeList();
}

void append_props_source(Arena& arena, PropsAssembly& props, Span span, Node* argument) {
  flush_component_props(arena, props, span);
  props.sources.push_back(arena, argument);
}

bool StaticMarkerSearch::holds(uint32_t start, uint32_t end) {
  if (marker_.empty()) return true;
  const size_t stop = std::min<size_t>(end, source_.size());
  // Testing `start` first keeps the unsigned subtraction from wrapping.
  if (start >= stop || stop - start < marker_.size()) return false;
  if (!started_) {
    started_ = true;
    from_ = to_ = start;
  } else if (start < from_) {  // before the text searched: search the whole source once
    found_.clear();
    from_ = to_ = 0;
    scan_to(source_.size());
  }
  if (stop > to_) scan_to(stop);
  auto at = std::lower_bound(found_.begin(), found_.end(), start);
  // The first place at or after `start` ends earliest, so it alone decides.
  return at != found_.end() && *at + marker_.size() <= stop;
}

// With a 3-byte marker and `to_` at 10, the search resumes at 8, since a match at 7 already ended
// at 10.
void StaticMarkerSearch::scan_to(size_t to) {
  // Places ending by `to_` are recorded: the new ones start after `to_ - marker_.size()`.
  size_t from = to_ + 1 >= from_ + marker_.size() ? to_ + 1 - marker_.size() : from_;
  const std::string_view text = source_.substr(0, to);
  for (size_t at = text.find(marker_, from); at != std::string_view::npos; at = text.find(marker_, at + 1))
    found_.push_back(static_cast<uint32_t>(at));
  to_ = to;
}

}  // namespace jsxc::shared
