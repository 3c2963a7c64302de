/*
 * Reads an options object by lending config::OptionReader a set of Node-API operations,
 * NapiSource, and passing its result on. Property names can come from a KeyCache: make_key_cache
 * fills it, later read_transform_options calls look keys up in it, and delete_key_cache drops it.
 * Without a usable cache the same properties are read by their C-string names.
 */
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
  napi_value keys;  // the cached key strings, or null

  std::optional<ErrorRecord> type_of(napi_value v, ValueType& type) {
    napi_valuetype t;
    if (auto failure = check(env, napi_typeof(env, v, &t))) return failure;
    type = value_type(t);
    return std::nullopt;
  }
  std::optional<ErrorRecord> get_property(napi_value object, const char* name, uint32_t id, napi_value& out) {
    napi_value key;
    // id and name must mean the same key, as id is the index make_key_cache stored that name
    // under. A failed lookup in the cache is not reported; the get by name takes its place.
    if (!keys || napi_get_element(env, keys, id, &key) != napi_ok) return check(env, napi_get_named_property(env, object, name, &out));
    return check(env, napi_get_property(env, object, key, &out));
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

std::optional<ErrorRecord> make_key_cache(napi_env env, KeyCache& cache) {
  napi_value array;
  if (auto failure = check(env, napi_create_array_with_length(env, config::kOptionKeyCount, &array))) return failure;
  for (uint32_t id = 0; id < config::kOptionKeyCount; ++id) {
    napi_value key;
    if (auto failure = check(env, napi_create_string_utf8(env, config::option_key_name(id), NAPI_AUTO_LENGTH, &key))) return failure;
    if (auto failure = check(env, napi_set_element(env, array, id, key))) return failure;
  }
  // The initial count of 1 makes the reference strong, so the array outlives the handles of this
  // call. cache.keys is set only here, after every key is stored.
  return check(env, napi_create_reference(env, array, 1, &cache.keys));
}

void delete_key_cache(napi_env env, KeyCache& cache) {
  if (cache.keys) napi_delete_reference(env, cache.keys);
  // Cleared so that a second call does nothing and a later read falls back to names.
  cache.keys = nullptr;
}

std::optional<ErrorRecord> read_transform_options(napi_env env, const KeyCache* cache, napi_value value, config::TransformOptions& out) {
  napi_value keys = nullptr;
  // A napi_value lasts only as long as its handle scope, so the array is fetched from the
  // reference on each call.
  if (cache && cache->keys && napi_get_reference_value(env, cache->keys, &keys) != napi_ok) keys = nullptr;
  NapiSource source{env, keys};
  return config::OptionReader<NapiSource>(source).read_transform_options(value, out);
}

}  // namespace jsxc::addon
