// The positional options that index.js hands to the native functions, read into TransformOptions.
//
// lib/options.js has checked every value against its key's type and built this layout:
//   flags, filename, moduleName, generate, staticMarker, delegatedEvents, builtIns, renderers,
//   typescript
// `flags` packs the booleans, two bits each in kBooleanKeys order (bit 2i: present, bit 2i+1:
// value), and from bit 26 on one bit per value after it that is not undefined (the others are not
// looked at); strings are strings or undefined; lists are arrays of strings or undefined;
// `renderers` is undefined or a flat array of [name, moduleName or undefined, elements] per entry.
// A value of another type (a direct call into the add-on that skipped index.js) is refused as
// "InvalidArg", never read as something else. After these values `transform` takes `true` when
// the source has no character above U+00FF, and `transformFiles` a Uint8Array with a 1 for each
// such file: those sources are copied out as Latin-1 (anything else reads them as UTF-16).
#pragma once

#include <node_api.h>

#include <optional>

#include "config/options.h"
#include "error_record.h"

namespace jsxc::addon {

inline constexpr size_t kCallOptionCount = 9;

// `args` holds kCallOptionCount values.
std::optional<ErrorRecord> read_call_options(napi_env env, const napi_value* args, config::TransformOptions& out);

}  // namespace jsxc::addon
