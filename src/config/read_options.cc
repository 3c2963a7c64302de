/*
 * Words the error for an option value of the wrong JavaScript type, naming the type found in lower
 * case.
 */
#include "config/read_options.h"

namespace jsxc::config {

std::string_view value_type_name(ValueType type) {
  switch (type) {
    case ValueType::Undefined: return "undefined";
    case ValueType::Null: return "null";
    case ValueType::Boolean: return "boolean";
    case ValueType::Number: return "number";
    case ValueType::String: return "string";
    case ValueType::Symbol: return "symbol";
    case ValueType::Object: return "object";
    case ValueType::Function: return "function";
    case ValueType::External: return "external";
    case ValueType::BigInt: return "bigint";
  }
  // Reached only by a value outside the cases above; without a `default`, compilers can warn when
  // a new enumerator lacks a case.
  return "unknown";
}

// Expected "boolean" with a String gives "Expected boolean, got string"; `expected` goes in
// verbatim.
ErrorRecord type_mismatch(std::string_view status, std::string_view expected, ValueType got) {
  std::string message = "Expected ";
  message.append(expected).append(", got ").append(value_type_name(got));
  return ErrorRecord{std::string(status), std::move(message), std::nullopt};
}

}  // namespace jsxc::config
