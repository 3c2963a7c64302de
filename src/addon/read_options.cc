#include "addon/read_options.h"

#include "addon/napi_values.h"
#include "config/read_options.h"

namespace jsxc::addon {
namespace {

using config::ValueType;

// JavaScript values as an option source: property gets run getters and Proxy traps, so any step
// may leave an exception pending ("PendingException").
struct NapiSource {
  using Value = napi_value;
  napi_env env;

  std::optional<ErrorRecord> type_of(napi_value v, ValueType& type) {
    napi_valuetype t;
    if (auto failure = check(env, napi_typeof(env, v, &t))) return failure;
    type = value_type(t);
    return std::nullopt;
  }
  std::optional<ErrorRecord> get_property(napi_value object, const char* key, napi_value& out) {
    return check(env, napi_get_named_property(env, object, key, &out));
  }
  std::optional<ErrorRecord> is_array(napi_value v, bool& out) { return check(env, napi_is_array(env, v, &out)); }
  std::optional<ErrorRecord> array_length(napi_value v, uint32_t& out) { return check(env, napi_get_array_length(env, v, &out)); }
  std::optional<ErrorRecord> get_element(napi_value array, uint32_t index, napi_value& out) {
    return check(env, napi_get_element(env, array, index, &out));
  }
  std::optional<ErrorRecord> get_string(napi_value v, std::string& out) { return read_utf8(env, v, out); }
  std::optional<ErrorRecord> get_bool(napi_value v, bool& out) { return check(env, napi_get_value_bool(env, v, &out)); }
};

}  // namespace

std::optional<ErrorRecord> read_transform_options(napi_env env, napi_value value, config::TransformOptions& out) {
  NapiSource source{env};
  return config::OptionReader<NapiSource>(source).read_transform_options(value, out);
}

}  // namespace jsxc::addon
