// Reading the options argument into config::TransformOptions.
//
// Keys are read in a fixed order, one property get each; a value whose type is `undefined` is an
// absent key, and anything else (null included) must have the key's type exactly: no truthiness,
// no coercion. The first failure stops the reading; its message ends in " on TransformOptions.<key>"
// (and, inside a renderer entry, " on RendererOption.<key> on TransformOptions.renderers").
#pragma once

#include <node_api.h>

#include <optional>

#include "config/options.h"
#include "error_record.h"

namespace jsxc::addon {

// `value` is the second argument of `transform`; undefined and null both mean "no options".
std::optional<ErrorRecord> read_transform_options(napi_env env, napi_value value, config::TransformOptions& out);

}  // namespace jsxc::addon
