// Failures of the lowering, as values, and the transform's error slot.
//
// Every lowering returns `Expected<T>`: either its result or a `Failure` (a status name, a message
// and the span it is about). Nothing throws. The traversal stores the first failure in the
// transform's error slot, as the value it is, and stops lowering; the pipeline reports its
// `text()` at the span's start. A failure made without a span gets one on its way up: the
// traversal gives it the JSX element or fragment it was lowering (see `located`).
//
// A lowering that lowers user expressions in a nested traversal (`visit_expression`) learns of
// their failure through the slot, where the nested traversal already stored it with its own
// message and span. It hands back `reported()`: a failure of its own kind, which the slot never
// stores, so that the first failure stays the one reported and nothing can mistake the mark for a
// real failure (even one whose message is empty).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "syntax/source.h"

namespace jsxc::shared {

inline constexpr std::string_view kGenericFailure = "GenericFailure";

struct Failure {
  std::string_view status;  // a static name
  std::string message;
  std::optional<syntax::Span> span;  // where in the source; the narrowest place that set one
  bool already_reported = false;     // see `reported()`: no status, message or span of its own

  static Failure generic(std::string_view message) { return Failure{kGenericFailure, std::string(message), std::nullopt}; }
  // The mark of a failure that is already in the error slot.
  static Failure reported() { return Failure{{}, {}, std::nullopt, true}; }

  bool is_reported() const { return already_reported; }
  // "<status>, <message>", the text the pipeline reports.
  std::string text() const { return std::string(status).append(", ").append(message); }

  // Keeps a span set closer to the fault.
  Failure& locate(syntax::Span at) {
    if (!span) span = at;
    return *this;
  }
};

inline Failure fail(std::string_view message) { return Failure::generic(message); }
inline Failure reported() { return Failure::reported(); }

template <class T>
class [[nodiscard]] Expected {
 public:
  Expected(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Expected(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() { return *std::get_if<0>(&state_); }
  const T& value() const { return *std::get_if<0>(&state_); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  Failure& error() { return *std::get_if<1>(&state_); }
  const Failure& error() const { return *std::get_if<1>(&state_); }

 private:
  std::variant<T, Failure> state_;
};

// `result`, with a failure that has no span yet placed at `at`.
template <class T>
Expected<T> located(Expected<T> result, syntax::Span at) {
  if (!result) result.error().locate(at);
  return result;
}

// For lowerings that only append to buffers: success carries nothing.
struct Done {};
using Status = Expected<Done>;
inline Status success() { return Done{}; }

// A failure handed on as reported when the slot holds none: a lowering lost its failure. Never
// expected; reported rather than letting half-lowered JSX through as a success.
inline constexpr std::string_view kLostFailure = "internal: a lowering failed without recording why";

// The first failure of a traversal, with its span; later failures are dropped, and so is the
// `reported()` mark (its failure is the one already here).
class ErrorSlot {
 public:
  void set(Failure failure) {
    if (failure_) return;
    if (failure.is_reported()) {
      Failure lost = Failure::generic(kLostFailure);
      lost.span = failure.span;
      failure_ = std::move(lost);
      return;
    }
    failure_ = std::move(failure);
  }
  bool is_set() const { return failure_.has_value(); }
  // The failure as it was stored (status, message and span), to hand on as a value. Only when set.
  const Failure& failure() const { return *failure_; }
  std::optional<syntax::Span> span() const { return failure_ ? failure_->span : std::nullopt; }

 private:
  std::optional<Failure> failure_;
};

}  // namespace jsxc::shared
