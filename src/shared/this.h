// `this` capture: lowering moves some user expressions into functions of their own (a getter on a
// props object), where `this` would mean something else. Each such `this` becomes a generated
// local ("_self$", "_self$2", ...) and a `const _self$ = this;` declaration is emitted before the
// statement that needed it (statement processing decides where).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "shared/ast.h"

namespace jsxc::shared {

class ThisCapture {
 public:
  // The identifier that replaces one `this`. Uses of one statement share one name.
  syntax::Identifier* capture_this_expression(Arena& arena, Span span);
  // `const <name> = this;` when a name is pending (it is then no longer pending), otherwise null.
  syntax::VariableDeclaration* take_this_capture_statement(Arena& arena, Span span);
  // Ends the capture context: the next capture creates a new name.
  void clear_this_capture_context() { current_.reset(); }

  bool pending() const { return pending_.has_value(); }

  // Names are numbered by `owner`'s counter from now on: two captures that declare into the same
  // lists (a renderer and the one it embeds) never make the same name. `owner` must outlive the
  // captures made afterwards.
  void share_counter(ThisCapture& owner) { counter_owner_ = &owner; }

  // The capture of an enclosing statement, set aside while a nested statement list is processed
  // and given back afterwards, so that the nested list declares only what its own statements
  // captured: in `f(<C a={this.a}/>, function () { g(); })` the `const _self$ = this;` belongs
  // before the call, not inside the function, whose `this` is another.
  struct SetAside {
    std::optional<std::string_view> pending;
    std::optional<std::string_view> current;
  };
  SetAside set_aside() {
    SetAside outer{pending_, current_};
    pending_.reset();
    current_.reset();
    return outer;
  }
  void restore(const SetAside& outer) {
    pending_ = outer.pending;
    current_ = outer.current;
  }

 private:
  uint32_t counter_ = 0;
  ThisCapture* counter_owner_ = nullptr;
  std::optional<std::string_view> pending_;  // names live in the arena
  std::optional<std::string_view> current_;
};

}  // namespace jsxc::shared
