// transformFiles: many sources compiled on the native pool (batch.h), settled as one promise.
//
// The call converts the sources on the JavaScript thread, largest first, while the pool already
// compiles the first ones; each result is turned into a JavaScript value as soon as its file is
// done (through a thread-safe function), so that the conversions on both sides overlap with the
// compiling. The promise resolves with the results in input order once the last is in.
#pragma once

#include <node_api.h>

namespace jsxc::addon {

// transformFiles(codes, filenames, threads, ...options): `codes[i]` is the source text, or an
// Error that index.js made for a malformed entry (passed through in its place); `filenames[i]`
// the file's name or undefined; the options as call_options.h lays them out. Each file's place in
// the resolved list holds what a single call returns (results.h) or its Error.
napi_value transform_files_callback(napi_env env, napi_callback_info info);

}  // namespace jsxc::addon
