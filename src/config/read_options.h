// Reading TransformOptions from a dynamically typed value: a JavaScript object in the add-on, a
// JSON document in tools/jsxc-native. One reader serves both, over a small source interface.
//
// Keys are read in the order of option_keys.h, one property get each. A value whose type is
// `undefined` is an absent key; anything else (null included) must have the key's type exactly: no
// truthiness, no coercion. The first failure stops the reading. Messages name the key:
//   "Expected a boolean, got number on TransformOptions.hydratable"
//   "Expected a string, got number at index 1 on TransformOptions.delegatedEvents"
//   "Expected a string, got null on RendererOption.name on TransformOptions.renderers"
//   "Missing field `elements` on TransformOptions.renderers"            (status InvalidArg)
// A failure whose status is "PendingException" (a JavaScript getter threw) is passed on untouched.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "config/option_keys.h"
#include "error_record.h"

namespace jsxc::config {

enum class ValueType : uint8_t { Undefined, Null, Boolean, Number, String, Symbol, Object, Function, External, BigInt };

inline constexpr std::string_view kPendingException = "PendingException";

std::string_view value_type_name(ValueType type);

// The failure for a value of the wrong type: status "BooleanExpected",
// "Expected a boolean, got number".
ErrorRecord type_mismatch(std::string_view status, std::string_view expected, ValueType got);

// What a reader needs from its values. Every operation reports a failure instead of throwing.
template <class S>
concept OptionSource = requires(S& s, typename S::Value v, const char* key, uint32_t index, ValueType& type, bool& flag,
                                uint32_t& length, std::string& text) {
  { s.type_of(v, type) } -> std::same_as<std::optional<ErrorRecord>>;
  // `index` is the key's number (option_keys.h), for sources that keep per-key data; undefined when missing.
  { s.get_property(v, key, index, v) } -> std::same_as<std::optional<ErrorRecord>>;
  { s.is_array(v, flag) } -> std::same_as<std::optional<ErrorRecord>>;
  { s.array_length(v, length) } -> std::same_as<std::optional<ErrorRecord>>;
  { s.get_element(v, index, v) } -> std::same_as<std::optional<ErrorRecord>>;
  { s.get_string(v, text) } -> std::same_as<std::optional<ErrorRecord>>;  // type already checked
  { s.get_bool(v, flag) } -> std::same_as<std::optional<ErrorRecord>>;    // type already checked
};

template <OptionSource S>
class OptionReader {
 public:
  using Value = typename S::Value;
  explicit OptionReader(S& source) : s_(source) {}

  // `value` undefined or null means no options; any other non-object is refused.
  std::optional<ErrorRecord> read_transform_options(Value value, TransformOptions& out) {
    ValueType type = ValueType::Undefined;
    if (auto failure = s_.type_of(value, type)) return failure;
    if (type == ValueType::Undefined || type == ValueType::Null) return std::nullopt;
    if (type != ValueType::Object) return type_mismatch("ObjectExpected", "an object for the options", type);
    return read_record(value, kTransformOptionKeys, 0, "TransformOptions", out);
  }

 private:
  template <class Record, class Field, size_t N>
  std::optional<ErrorRecord> read_record(Value object, const OptionKey<Field> (&keys)[N], uint32_t first_id, std::string_view record_name,
                                         Record& out) {
    for (uint32_t i = 0; i < N; ++i) {
      const OptionKey<Field>& key = keys[i];
      Value value;
      if (auto failure = s_.get_property(object, key.name, first_id + i, value)) return failure;
      ValueType type = ValueType::Undefined;
      if (auto failure = s_.type_of(value, type)) return failure;
      if (type == ValueType::Undefined) {
        if (key.required) return ErrorRecord{"InvalidArg", std::string("Missing field `") + key.name + "`", std::nullopt};
        continue;
      }
      std::optional<ErrorRecord> failure = std::visit([&](auto member) { return read_value(value, type, out.*member); }, key.field);
      if (failure) {
        if (failure->status != kPendingException) failure->message.append(" on ").append(record_name).append(".").append(key.name);
        return failure;
      }
    }
    return std::nullopt;
  }

  // Each reader is handed the value's type, already queried by its caller.
  template <class T>
  std::optional<ErrorRecord> read_value(Value value, ValueType type, std::optional<T>& out) {
    std::optional<ErrorRecord> failure = read_value(value, type, out.emplace());
    if (failure) out.reset();
    return failure;
  }

  std::optional<ErrorRecord> read_value(Value value, ValueType type, std::string& out) {
    if (type != ValueType::String) return type_mismatch("StringExpected", "a string", type);
    return s_.get_string(value, out);
  }

  std::optional<ErrorRecord> read_value(Value value, ValueType type, bool& out) {
    if (type != ValueType::Boolean) return type_mismatch("BooleanExpected", "a boolean", type);
    return s_.get_bool(value, out);
  }

  std::optional<ErrorRecord> read_value(Value value, ValueType type, StringList& out) {
    out.clear();
    return read_array(value, type, [&](Value element, ValueType element_type, uint32_t index) {
      return at_index(read_value(element, element_type, out.emplace_back()), index);
    });
  }

  std::optional<ErrorRecord> read_value(Value value, ValueType type, std::vector<RendererOption>& out) {
    out.clear();
    return read_array(value, type, [&](Value element, ValueType element_type, uint32_t index) -> std::optional<ErrorRecord> {
      if (element_type != ValueType::Object) return at_index(type_mismatch("ObjectExpected", "an object", element_type), index);
      return read_record(element, kRendererOptionKeys, kRendererKeyBase, "RendererOption", out.emplace_back());
    });
  }

  // Every element, by index from 0 to length - 1. Array-likes that are not arrays are refused.
  template <class ReadElement>
  std::optional<ErrorRecord> read_array(Value value, ValueType type, ReadElement read_element) {
    bool is_array = false;
    if (type == ValueType::Object) {
      if (auto failure = s_.is_array(value, is_array)) return failure;
    }
    if (!is_array) return type_mismatch("ArrayExpected", "an array", type);
    uint32_t length = 0;
    if (auto failure = s_.array_length(value, length)) return failure;
    for (uint32_t i = 0; i < length; ++i) {
      Value element;
      if (auto failure = s_.get_element(value, i, element)) return failure;
      ValueType element_type = ValueType::Undefined;
      if (auto failure = s_.type_of(element, element_type)) return failure;
      if (auto failure = read_element(element, element_type, i)) return failure;
    }
    return std::nullopt;
  }

  static std::optional<ErrorRecord> at_index(std::optional<ErrorRecord> failure, uint32_t index) {
    if (failure && failure->status != kPendingException) failure->message.append(" at index ").append(std::to_string(index));
    return failure;
  }

  S& s_;
};

}  // namespace jsxc::config
