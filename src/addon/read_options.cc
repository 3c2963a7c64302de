#include "addon/read_options.h"

#include <string>
#include <variant>
#include <vector>

#include "addon/napi_values.h"
#include "config/option_keys.h"

namespace jsxc::addon {
namespace {

using config::RendererOption;
using config::TransformOptions;
using config::OptionKey;
using config::StringList;

// One reader per value type. Each checks the JavaScript type and converts; the caller appends the
// key to the message.
std::optional<ErrorRecord> read_value(napi_env env, napi_value value, std::string& out);
std::optional<ErrorRecord> read_value(napi_env env, napi_value value, bool& out);
std::optional<ErrorRecord> read_value(napi_env env, napi_value value, StringList& out);
std::optional<ErrorRecord> read_value(napi_env env, napi_value value, std::vector<RendererOption>& out);

template <class T>
std::optional<ErrorRecord> read_value(napi_env env, napi_value value, std::optional<T>& out) {
  std::optional<ErrorRecord> failure = read_value(env, value, out.emplace());
  if (failure) out.reset();
  return failure;
}

std::optional<ErrorRecord> type_of(napi_env env, napi_value value, napi_valuetype& type) {
  return check(env, napi_typeof(env, value, &type));
}

template <class Record, class Field, size_t N>
std::optional<ErrorRecord> read_record(napi_env env, napi_value object, const OptionKey<Field> (&keys)[N], std::string_view record_name,
                                   Record& out) {
  for (const OptionKey<Field>& key : keys) {
    napi_value value;
    if (auto failure = check(env, napi_get_named_property(env, object, key.name, &value))) return failure;
    napi_valuetype type;
    if (auto failure = type_of(env, value, type)) return failure;
    if (type == napi_undefined) {
      if (key.required) return ErrorRecord{"InvalidArg", std::string("Missing field `") + key.name + "`", std::nullopt};
      continue;
    }
    std::optional<ErrorRecord> failure = std::visit([&](auto member) { return read_value(env, value, out.*member); }, key.field);
    if (failure) {
      if (failure->status != kPendingException) failure->message.append(" on ").append(record_name).append(".").append(key.name);
      return failure;
    }
  }
  return std::nullopt;
}

std::optional<ErrorRecord> read_value(napi_env env, napi_value value, std::string& out) {
  napi_valuetype type;
  if (auto failure = type_of(env, value, type)) return failure;
  if (type != napi_string) return type_mismatch("StringExpected", "a string", type);
  return read_utf8(env, value, out);
}

std::optional<ErrorRecord> read_value(napi_env env, napi_value value, bool& out) {
  napi_valuetype type;
  if (auto failure = type_of(env, value, type)) return failure;
  if (type != napi_boolean) return type_mismatch("BooleanExpected", "a boolean", type);
  return check(env, napi_get_value_bool(env, value, &out));
}

// Reads every element of an array, by index from 0, with `read_element(value, index)`.
template <class ReadElement>
std::optional<ErrorRecord> read_array(napi_env env, napi_value value, ReadElement read_element) {
  bool is_array = false;
  if (auto failure = check(env, napi_is_array(env, value, &is_array))) return failure;
  if (!is_array) {
    napi_valuetype type;
    if (auto failure = type_of(env, value, type)) return failure;
    return type_mismatch("ArrayExpected", "an array", type);
  }
  uint32_t length = 0;
  if (auto failure = check(env, napi_get_array_length(env, value, &length))) return failure;
  for (uint32_t i = 0; i < length; ++i) {
    napi_value element;
    if (auto failure = check(env, napi_get_element(env, value, i, &element))) return failure;
    if (auto failure = read_element(element, i)) return failure;
  }
  return std::nullopt;
}

// "Expected a string, got number" becomes "Expected a string, got number at index 2".
std::optional<ErrorRecord> at_index(std::optional<ErrorRecord> failure, uint32_t index) {
  if (failure && failure->status != kPendingException) failure->message.append(" at index ").append(std::to_string(index));
  return failure;
}

std::optional<ErrorRecord> read_value(napi_env env, napi_value value, StringList& out) {
  out.clear();
  return read_array(env, value, [&](napi_value element, uint32_t index) {
    return at_index(read_value(env, element, out.emplace_back()), index);
  });
}

std::optional<ErrorRecord> read_value(napi_env env, napi_value value, std::vector<RendererOption>& out) {
  out.clear();
  return read_array(env, value, [&](napi_value element, uint32_t index) -> std::optional<ErrorRecord> {
    napi_valuetype type;
    if (auto failure = type_of(env, element, type)) return failure;
    if (type != napi_object) return at_index(type_mismatch("ObjectExpected", "an object", type), index);
    return read_record(env, element, config::kRendererOptionKeys, "RendererOption", out.emplace_back());
  });
}

}  // namespace

std::optional<ErrorRecord> read_transform_options(napi_env env, napi_value value, TransformOptions& out) {
  napi_valuetype type;
  if (auto failure = type_of(env, value, type)) return failure;
  if (type == napi_undefined || type == napi_null) return std::nullopt;
  if (type != napi_object) return type_mismatch("ObjectExpected", "an object for the options", type);
  return read_record(env, value, config::kTransformOptionKeys, "TransformOptions", out);
}

}  // namespace jsxc::addon
