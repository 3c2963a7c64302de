// Reading the options argument into config::TransformOptions.
//
// Keys are read in a fixed order, one property get each; a value whose type is `undefined` is an
// absent key, and anything else (null included) must have the key's type exactly: no truthiness,
// no coercion. The first failure stops the reading; its message ends in " on TransformOptions.<key>"
// (and, inside a renderer entry, " on RendererOption.<key> on TransformOptions.renderers").
#pragma once

#include <node_api.h>

#include <optional>

#include "config/option_keys.h"
#include "config/options.h"
#include "error_record.h"

namespace jsxc::addon {

// The option key names as JavaScript strings, made once per module instance: a property get with a
// ready key skips the UTF-8 decoding and string-table lookup that a C-string key costs on every
// call (a quarter of the cost of a call on a small input).
// The strings sit in one array (Node-API before version 10 makes references to objects only),
// indexed by the key's number.
struct KeyCache {
  napi_ref keys = nullptr;
};
std::optional<ErrorRecord> make_key_cache(napi_env env, KeyCache& cache);
void delete_key_cache(napi_env env, KeyCache& cache);

// `value` is the second argument of `transform`; undefined and null both mean "no options".
// `cache` may be null (the keys are then made per get).
std::optional<ErrorRecord> read_transform_options(napi_env env, const KeyCache* cache, napi_value value, config::TransformOptions& out);

}  // namespace jsxc::addon
