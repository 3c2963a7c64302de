// The add-on's entry points: registration of `transform`, `takeMap` and `transformFiles`, and the calls.
//
// The only place (with its helpers in this folder) that speaks Node-API. index.js checks the
// arguments and reads the options object (lib/options.js); the functions here receive the source
// text and the options positionally (call_options.h). A call converts them on the JavaScript
// thread, runs the pure C++ pipeline (which switches to a large stack of its own and makes no
// Node-API call there), then makes the result's strings (results.h) or throws. A batch compiles on
// a pool of native threads (transform_files.h). Context-aware (NAPI_MODULE_INIT): nothing global
// but that pool, which every instance shares, so the module loads in any number of workers.
#include <node_api.h>

#include <optional>
#include <string>

#include "addon/call_options.h"
#include "addon/napi_values.h"
#include "addon/results.h"
#include "addon/transform_files.h"
#include "addon/utf16.h"
#include "transform.h"

namespace jsxc::addon {
namespace {

// The units of this thread's last source, kept for the next one (a call's result owns copies of
// what it keeps): a source is read with one call into the engine, into memory that is already
// there, then converted into this thread's UTF-8 buffer (utf16.h). A source far larger than most
// leaves both at their usual size again.
thread_local Utf16Text source_units;
constexpr size_t kKeptUnits = size_t{1} << 18;

// A source without a character above U+00FF, copied out as Latin-1 (one byte a character, which
// the engine copies as it holds it when the string is one-byte) straight into this thread's UTF-8
// buffer, with one call when it fits the room there is, and rewritten as UTF-8 there.
std::optional<ErrorRecord> read_latin1_source(napi_env env, napi_value value, std::string_view& out) {
  // The UTF-8 takes up to two bytes a character: a source of fewer characters than half the room
  // is read whole by one call (the buffer size counts the NUL the engine writes after them).
  size_t room = thread_bytes_capacity() / 2;
  char* bytes = thread_bytes(0);
  size_t copied = 0;
  if (room != 0) {
    if (auto failure = check(env, napi_get_value_string_latin1(env, value, bytes, room + 1, &copied))) return failure;
  }
  if (copied == room) {
    size_t size = 0;
    if (auto failure = check(env, napi_get_value_string_latin1(env, value, nullptr, 0, &size))) return failure;
    if (size > room) {
      bytes = thread_bytes(latin1_utf8_capacity(size));
      if (auto failure = check(env, napi_get_value_string_latin1(env, value, bytes, size + 1, &copied))) return failure;
    }
  }
  size_t size = latin1_to_utf8_in_place(bytes, copied);
  bytes[size] = '\0';  // the buffer keeps a longer source's bytes after this one's end
  out = {bytes, size};
  return std::nullopt;
}

// The source (a string) as UTF-8 in this thread's buffer, until the next call. `latin1`: the
// caller found no character above U+00FF in it.
std::optional<ErrorRecord> read_source(napi_env env, napi_value value, bool latin1, std::string_view& out) {
  if (latin1) return read_latin1_source(env, value, out);
  Utf16Text& units = source_units;
  if (auto failure = read_utf16(env, value, units)) return failure;
  out = thread_utf8(units.units.get(), units.size);
  if (units.capacity > kKeptUnits) units = Utf16Text{};
  return std::nullopt;
}

// The map of this thread's last call, until lib/api.js takes it with takeMap() right after the call
// returns: a second call that makes the string costs far less than setting both strings into an
// array through Node-API. Each call drops what the one before left.
thread_local std::optional<std::string> kept_map;

// transform(code, ...options, latin1): the options as call_options.h lays them out; `latin1` is
// true when the caller found no character above U+00FF in the code (anything else, or nothing,
// reads it as UTF-16, which is exact for every string).
Result<napi_value> call_transform(napi_env env, napi_callback_info info) {
  kept_map.reset();
  constexpr size_t kArgs = 2 + kCallOptionCount;
  size_t argc = kArgs;
  napi_value argv[kArgs];
  if (napi_get_cb_info(env, info, &argc, argv, nullptr, nullptr) != napi_ok) {
    return ErrorRecord::generic("Failed to initialize napi function call.");
  }
  // Node-API fills the slots of missing arguments with undefined; extra arguments are ignored.
  // The options first: reading them may run JavaScript (a getter on a list that a direct call
  // passed), which may call in here again, and nothing runs between reading the source into this
  // thread's buffers and compiling it. The source's type is checked first all the same.
  napi_valuetype type;
  if (auto failure = check(env, napi_typeof(env, argv[0], &type))) return std::move(*failure);
  if (type != napi_string) return config::type_mismatch("StringExpected", "a string for the source text", value_type(type));
  config::TransformOptions options;
  if (auto failure = read_call_options(env, argv + 1, options)) return std::move(*failure);
  bool latin1 = false;
  if (napi_get_value_bool(env, argv[1 + kCallOptionCount], &latin1) != napi_ok) latin1 = false;
  std::string_view code;
  if (auto failure = read_source(env, argv[0], latin1, code)) return std::move(*failure);

  Result<config::TransformResult> result = jsxc::transform(code, options);
  trim_thread_utf8();
  if (!result) return std::move(result.error());
  kept_map = std::move(result->map);
  result->map.reset();
  napi_value value = nullptr, no_map = nullptr;
  if (auto failure = make_result_strings(env, std::move(*result), value, no_map)) return std::move(*failure);
  return value;
}

// transform(...): the code as a string; its map, when one was made, is kept for takeMap().
napi_value transform_callback(napi_env env, napi_callback_info info) {
  Result<napi_value> result = call_transform(env, info);
  if (result) return *result;
  throw_failure(env, result.error());
  return nullptr;
}

// takeMap(): the map the thread's last transform call made, once; undefined when there is none.
napi_value take_map_callback(napi_env env, napi_callback_info) {
  napi_value value = nullptr;
  if (!kept_map) {
    napi_get_undefined(env, &value);
    return value;
  }
  std::string map = std::move(*kept_map);
  kept_map.reset();
  if (auto failure = make_map_string(env, std::move(map), value)) {
    throw_failure(env, *failure);
    return nullptr;
  }
  return value;
}

}  // namespace
}  // namespace jsxc::addon

NAPI_MODULE_INIT() {
  struct Entry {
    const char* name;
    napi_callback callback;
  };
  for (Entry entry : {Entry{"transform", jsxc::addon::transform_callback}, Entry{"takeMap", jsxc::addon::take_map_callback},
                      Entry{"transformFiles", jsxc::addon::transform_files_callback}}) {
    napi_value function;
    if (napi_create_function(env, entry.name, NAPI_AUTO_LENGTH, entry.callback, nullptr, &function) != napi_ok ||
        napi_set_named_property(env, exports, entry.name, function) != napi_ok) {
      napi_throw_error(env, nullptr, "Failed to register the add-on's functions");
      return nullptr;
    }
  }
  return exports;
}
