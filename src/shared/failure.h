// Failures of the lowering, as values.
//
// Every lowering returns `Expected<T>`: either its result or a `Failure` (a status name and a reason).
// Nothing throws. The traversal stores the first failure in the transform's error slot as
// "<status>, <reason>" and stops lowering; the pipeline reports that text.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace jsxc::shared {

inline constexpr std::string_view kGenericFailure = "GenericFailure";

struct Failure {
  std::string_view status = kGenericFailure;
  std::string_view reason;  // static text: every message the compiler raises is a fixed sentence

  // The error-slot form: "GenericFailure, <reason>".
  std::string slot_text() const {
    std::string text(status);
    text += ", ";
    text += reason;
    return text;
  }
};

inline Failure fail(std::string_view reason) { return Failure{kGenericFailure, reason}; }

// A result or a failure. Small on purpose: the lowering only needs construction, a test, access to
// the value and access to the failure.
template <class T>
class [[nodiscard]] Expected {
 public:
  Expected(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Expected(Failure failure) : state_(std::in_place_index<1>, failure) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() { return *std::get_if<0>(&state_); }
  const T& value() const { return *std::get_if<0>(&state_); }
  T& operator*() { return value(); }
  T* operator->() { return &value(); }
  const Failure& failure() const { return *std::get_if<1>(&state_); }

 private:
  std::variant<T, Failure> state_;
};

// For lowerings that only append to buffers: success carries nothing.
struct Done {};
using Status = Expected<Done>;
inline Status success() { return Done{}; }

}  // namespace jsxc::shared
