// The add-on's entry points: registration of `transform` and the call itself.
//
// The only place (with its helpers in this folder) that speaks Node-API. A call converts its two
// arguments on the JavaScript thread, runs the pure C++ pipeline (which switches to a large stack
// of its own and makes no Node-API call there), then builds the result object or throws.
// Context-aware (NAPI_MODULE_INIT): nothing global, so the module loads in any number of workers.
#include <node_api.h>

#include <string>

#include "addon/napi_values.h"
#include "addon/read_options.h"
#include "transform.h"

namespace jsxc::addon {
namespace {

std::optional<ErrorRecord> set_string(napi_env env, napi_value object, const char* key, std::string_view text) {
  napi_value value;
  if (auto failure = check(env, napi_create_string_utf8(env, text.data(), text.size(), &value))) return failure;
  return check(env, napi_set_named_property(env, object, key, value));
}

std::optional<ErrorRecord> set_uint(napi_env env, napi_value object, const char* key, uint32_t number) {
  napi_value value;
  if (auto failure = check(env, napi_create_uint32(env, number, &value))) return failure;
  return check(env, napi_set_named_property(env, object, key, value));
}

// A syntax error carries `loc: { line, column }` (1-based, UTF-16 columns) beside `code` and
// `message`, so that tools can print "file:line:column: message".
std::optional<ErrorRecord> set_location(napi_env env, napi_value error, const SourceLocation& at) {
  napi_value loc;
  if (auto failure = check(env, napi_create_object(env, &loc))) return failure;
  if (auto failure = set_uint(env, loc, "line", at.line)) return failure;
  if (auto failure = set_uint(env, loc, "column", at.column)) return failure;
  return check(env, napi_set_named_property(env, error, "loc", loc));
}

// Throws `failure` as an Error whose `code` is the status and whose `message` is the text. An
// exception that is already pending wins: it is rethrown as it is.
void throw_failure(napi_env env, const ErrorRecord& failure) {
  bool pending = false;
  napi_is_exception_pending(env, &pending);
  if (pending) {
    napi_value exception;
    if (napi_get_and_clear_last_exception(env, &exception) == napi_ok) napi_throw(env, exception);
    return;
  }
  if (failure.status == kPendingException) return;
  napi_value code, message, error;
  if (napi_create_string_utf8(env, failure.status.data(), failure.status.size(), &code) != napi_ok ||
      napi_create_string_utf8(env, failure.message.data(), failure.message.size(), &message) != napi_ok ||
      napi_create_error(env, code, message, &error) != napi_ok) {
    napi_throw_error(env, failure.status.c_str(), failure.message.c_str());
    return;
  }
  if (failure.location) set_location(env, error, *failure.location);
  napi_throw(env, error);
}

// `code` first, `map` second and only when a map was made: plain data properties.
Result<napi_value> make_result(napi_env env, const config::TransformResult& result) {
  napi_value object;
  if (auto failure = check(env, napi_create_object(env, &object))) return std::move(*failure);
  if (auto failure = set_string(env, object, "code", result.code)) return std::move(*failure);
  if (result.map) {
    if (auto failure = set_string(env, object, "map", *result.map)) return std::move(*failure);
  }
  return object;
}

std::optional<ErrorRecord> read_source(napi_env env, napi_value value, std::string& out) {
  napi_valuetype type;
  if (auto failure = check(env, napi_typeof(env, value, &type))) return failure;
  if (type != napi_string) return config::type_mismatch("StringExpected", "a string for the source text", value_type(type));
  return read_utf8(env, value, out);
}

Result<napi_value> call_transform(napi_env env, napi_callback_info info) {
  size_t argc = 2;
  napi_value argv[2];
  if (napi_get_cb_info(env, info, &argc, argv, nullptr, nullptr) != napi_ok) {
    return ErrorRecord::generic("Failed to initialize napi function call.");
  }
  // Node-API fills the slots of missing arguments with undefined; extra arguments are ignored.

  std::string code;
  if (auto failure = read_source(env, argv[0], code)) return std::move(*failure);
  void* cache = nullptr;
  napi_get_instance_data(env, &cache);
  config::TransformOptions options;
  if (auto failure = read_transform_options(env, static_cast<const KeyCache*>(cache), argv[1], options)) return std::move(*failure);

  Result<config::TransformResult> result = jsxc::transform(code, options);
  if (!result) return std::move(result.error());
  return make_result(env, *result);
}

napi_value transform_callback(napi_env env, napi_callback_info info) {
  Result<napi_value> result = call_transform(env, info);
  if (result) return *result;
  throw_failure(env, result.error());
  return nullptr;
}

// The per-instance data: each worker that loads the module gets its own key strings, released with
// the worker's environment. Without them the calls still work, only slower.
void install_key_cache(napi_env env) {
  auto* cache = new KeyCache();
  if (make_key_cache(env, *cache) ||
      napi_set_instance_data(
          env, cache,
          [](napi_env env, void* data, void*) {
            auto* cache = static_cast<KeyCache*>(data);
            delete_key_cache(env, *cache);
            delete cache;
          },
          nullptr) != napi_ok) {
    delete_key_cache(env, *cache);
    delete cache;
  }
}

}  // namespace
}  // namespace jsxc::addon

NAPI_MODULE_INIT() {
  napi_value function;
  if (napi_create_function(env, "transform", NAPI_AUTO_LENGTH, jsxc::addon::transform_callback, nullptr, &function) != napi_ok ||
      napi_set_named_property(env, exports, "transform", function) != napi_ok) {
    napi_throw_error(env, nullptr, "Failed to register function `transform`");
    return nullptr;
  }
  jsxc::addon::install_key_cache(env);
  return exports;
}
