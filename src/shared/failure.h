// Failures of the lowering, as values, and the transform's error slot.
//
// Every lowering returns `Expected<T>`: either its result or a `Failure` (a status name, a message
// and the span it is about). Nothing throws. The traversal stores the first failure in the
// transform's error slot as "<status>, <message>" with its span and stops lowering; the pipeline
// reports that text at the span's start. A failure made without a span gets one on its way up:
// the traversal gives it the JSX element or fragment it was lowering (see `located`).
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
  std::string status;
  std::string message;
  std::optional<syntax::Span> span;  // where in the source; the narrowest place that set one

  static Failure generic(std::string_view message) { return Failure{std::string(kGenericFailure), std::string(message), std::nullopt}; }

  // Keeps a span set closer to the fault.
  Failure& locate(syntax::Span at) {
    if (!span) span = at;
    return *this;
  }
};

inline Failure fail(std::string_view message) { return Failure::generic(message); }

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

// The first failure of a traversal, its text "Status, message" and its span; later failures are
// dropped.
class ErrorSlot {
 public:
  void set(const Failure& failure) {
    if (text_) return;
    text_.emplace(failure.status).append(", ").append(failure.message);
    failure_ = failure;
  }
  bool is_set() const { return text_.has_value(); }
  const std::string& text() const { return *text_; }
  // The failure as it was stored (status, message and span), to hand on as a value.
  const Failure& failure() const { return failure_; }
  std::optional<syntax::Span> span() const { return failure_.span; }

 private:
  std::optional<std::string> text_;
  Failure failure_;
};

}  // namespace jsxc::shared
