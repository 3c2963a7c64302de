// transformFiles: many sources compiled on the native pool (batch.h), settled as one promise.
//
// The call copies the sources out on the JavaScript thread, largest first, while the pool already
// compiles the first ones; the results are turned into JavaScript values as their files are done
// (through a thread-safe function, a run of them at a time), so that the work on both sides
// overlaps with the compiling. The promise resolves once the last result is handed over.
#pragma once

#include <node_api.h>

namespace jsxc::addon {

// transformFiles(codes, filenames, threads, receive, ...options): `codes[i]` is the source text,
// or anything else for an entry that lib/api.js has placed itself (an Error for a malformed
// entry); `filenames[i]` the file's name or undefined; the options as call_options.h lays them
// out. `receive` is called with a run of finished files, three arguments each: the file's index,
// its code (or its Error) and its map (or undefined), so that the results are put in their
// places by JavaScript (far cheaper than element stores through Node-API), with no array per
// result. The promise resolves with undefined after the last.
napi_value transform_files_callback(napi_env env, napi_callback_info info);

}  // namespace jsxc::addon
