// A call's outcome as JavaScript values: the result object, or the Error for a failure.
#pragma once

#include <node_api.h>

#include <optional>

#include "addon/utf16.h"
#include "config/options.h"
#include "error_record.h"

namespace jsxc::addon {

// The strings of `result`: `code`, and `map` when a map was made (left as it is otherwise).
// `form`: what a pool thread found out about the code (its units are taken), or null.
std::optional<ErrorRecord> make_result_strings(napi_env env, config::TransformResult&& result, napi_value& code, napi_value& map,
                                               TextForm* form = nullptr);

// A source map's JSON as a string (the map is ASCII: it is not scanned).
std::optional<ErrorRecord> make_map_string(napi_env env, std::string&& map, napi_value& value);

// The Error for `failure`: `code` is the status and `message` the text; an error about a place in
// the source carries, beside them, `loc: { line, column }` (1-based, UTF-16 columns), `filename`
// when the call named one, and `frame`, the lines around the place with a caret under it: what
// tools print as "file:line:column: message". Thrown by a single call, put in the file's place by
// a batch.
std::optional<ErrorRecord> make_error(napi_env env, const ErrorRecord& failure, napi_value& error);

// Throws `failure`. An exception that is already pending wins: it is rethrown as it is.
void throw_failure(napi_env env, const ErrorRecord& failure);

}  // namespace jsxc::addon
