// Error records: how a failure of one `transform` call travels to the add-on, as a value.
//
// A record is a status name and a message. The status is "GenericFailure" for everything the
// compiler itself refuses; the add-on's conversions use their own names ("StringExpected",
// "InvalidArg", ...). The add-on throws a record as a JavaScript Error whose `code` is the status
// and whose `message` is the text. Unlike the lowering's shared::Failure (static reasons), a record
// owns its text: conversion messages are composed at run time, and a parser diagnostic lives in the
// call's arena, which is gone when the record reaches the add-on. Nothing in the code base throws.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace jsxc {

inline constexpr std::string_view kGenericFailure = "GenericFailure";

// A place in the source, for diagnostics: 1-based line, 1-based column counted in UTF-16 units
// (what editors and `file:line:column` show).
struct SourceLocation {
  uint32_t line = 1;
  uint32_t column = 1;
  bool operator==(const SourceLocation&) const = default;
};

struct ErrorRecord {
  std::string status;
  std::string message;
  // Set for a failure about a place in the source (a syntax error, a lowering failure): the place,
  // the lines around it (syntax/code_frame.h), and the `filename` option when one was given.
  std::optional<SourceLocation> location;
  std::string frame = {};
  std::optional<std::string> filename = {};

  static ErrorRecord generic(std::string message) { return ErrorRecord{std::string(kGenericFailure), std::move(message), std::nullopt}; }
};

// A value or an error record.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
  Result(ErrorRecord error) : v_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() { return *std::get_if<0>(&v_); }
  const T& value() const { return *std::get_if<0>(&v_); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  ErrorRecord& error() { return *std::get_if<1>(&v_); }
  const ErrorRecord& error() const { return *std::get_if<1>(&v_); }

 private:
  std::variant<T, ErrorRecord> v_;
};

}  // namespace jsxc
