// The text a generated node may hold.
//
// The lowered tree is printed after the renderer that built it is gone, and tests print it after
// the options are gone too, so a name or value stored in a node must outlive both. `TreeText` can
// only be made from text that does: a string literal or a constant (static storage), the text of a
// node already in the tree (a view of the source or of the arena, as every text the parser stores),
// or a copy into the call's arena. There is no conversion from an arbitrary `std::string_view` or
// `std::string`, so handing a builder a view of a temporary, of a renderer's string or of an
// option does not compile: the copy has to be written where the text is made.
//
// A `TreeText` is a view (two words, copied freely); reading it as a `std::string_view` is implicit.
#pragma once

#include <cstddef>
#include <string_view>

#include "syntax/arena.h"

namespace jsxc::shared {

class TreeText {
 public:
  // The empty text.
  constexpr TreeText() = default;
  // A string literal or a constant view of one. Immediate functions: a view known only at run
  // time is refused at compile time.
  consteval TreeText(const char* literal) : text_(literal) {}
  consteval TreeText(std::string_view constant) : text_(constant) {}

  // A copy of `text` in the arena (one allocation; none for an empty text).
  TreeText(syntax::Arena& arena, std::string_view text) : text_(arena.copy(text)) {}
  // `first` followed by `second`, in the arena.
  static TreeText concat(syntax::Arena& arena, std::string_view first, std::string_view second) {
    return TreeText(arena.concat(first, second), InTree{});
  }

  // The text of a string field of a node in the tree, e.g. `TreeText::of(*id, &Identifier::name)`:
  // it is already a view of the source or of the arena, so nothing is copied.
  template <class Node>
  static TreeText of(const Node& node, std::string_view Node::*field) {
    return TreeText(node.*field, InTree{});
  }

  // A part of the text: the same storage.
  TreeText substr(size_t pos, size_t count = std::string_view::npos) const { return TreeText(text_.substr(pos, count), InTree{}); }

  constexpr std::string_view view() const { return text_; }
  constexpr operator std::string_view() const { return text_; }
  constexpr bool empty() const { return text_.empty(); }
  constexpr size_t size() const { return text_.size(); }
  friend constexpr bool operator==(TreeText a, std::string_view b) { return a.text_ == b; }

 private:
  struct InTree {};
  constexpr TreeText(std::string_view text, InTree) : text_(text) {}

  std::string_view text_;
};

}  // namespace jsxc::shared
