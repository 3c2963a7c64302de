// The add-on's entry points: registration of `transform` and `transformFiles`, and the calls.
//
// The only place (with its helpers in this folder) that speaks Node-API. index.js checks the
// arguments and reads the options object (lib/options.js); the functions here receive the source
// text and the options positionally (call_options.h). A call converts them on the JavaScript
// thread, runs the pure C++ pipeline (which switches to a large stack of its own and makes no
// Node-API call there), then builds the result object or throws. A batch converts every source
// first, compiles on a pool of native threads (batch.h) and settles its promise on the JavaScript
// thread. Context-aware (NAPI_MODULE_INIT): nothing global, so the module loads in any number of
// workers.
#include <node_api.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "addon/batch.h"
#include "addon/call_options.h"
#include "addon/napi_values.h"
#include "transform.h"

namespace jsxc::addon {
namespace {

// True when every byte is below 0x80, eight at a time.
bool is_ascii(std::string_view text) {
  const char* p = text.data();
  const char* e = p + text.size();
  uint64_t high = 0;
  for (; e - p >= 8; p += 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    high |= w;
  }
  for (; p < e; ++p) high |= static_cast<unsigned char>(*p);
  return !(high & 0x8080808080808080ull);
}

// An ASCII text is made as Latin-1, which V8 copies as it is; UTF-8 needs decoding.
std::optional<ErrorRecord> set_string(napi_env env, napi_value object, const char* key, std::string_view text) {
  napi_value value;
  napi_status made = is_ascii(text) ? napi_create_string_latin1(env, text.data(), text.size(), &value)
                                    : napi_create_string_utf8(env, text.data(), text.size(), &value);
  if (auto failure = check(env, made)) return failure;
  return check(env, napi_set_named_property(env, object, key, value));
}

std::optional<ErrorRecord> set_uint(napi_env env, napi_value object, const char* key, uint32_t number) {
  napi_value value;
  if (auto failure = check(env, napi_create_uint32(env, number, &value))) return failure;
  return check(env, napi_set_named_property(env, object, key, value));
}

// An error about a place in the source carries, beside `code` and `message`, `loc: { line,
// column }` (1-based, UTF-16 columns), `filename` when the call named one, and `frame`, the lines
// around the place with a caret under it: what tools print as "file:line:column: message".
std::optional<ErrorRecord> set_place(napi_env env, napi_value error, const ErrorRecord& record) {
  napi_value loc;
  if (auto failure = check(env, napi_create_object(env, &loc))) return failure;
  if (auto failure = set_uint(env, loc, "line", record.location->line)) return failure;
  if (auto failure = set_uint(env, loc, "column", record.location->column)) return failure;
  if (auto failure = check(env, napi_set_named_property(env, error, "loc", loc))) return failure;
  if (record.filename) {
    if (auto failure = set_string(env, error, "filename", *record.filename)) return failure;
  }
  return set_string(env, error, "frame", record.frame);
}

// The Error for `failure`: `code` is the status and `message` the text (and `loc`, `filename` and
// `frame` where the failure is about a place in the source).
// Thrown by a single call, put in the file's place by a batch.
std::optional<ErrorRecord> make_error(napi_env env, const ErrorRecord& failure, napi_value& error) {
  napi_value code, message;
  if (auto f = check(env, napi_create_string_utf8(env, failure.status.data(), failure.status.size(), &code))) return f;
  if (auto f = check(env, napi_create_string_utf8(env, failure.message.data(), failure.message.size(), &message))) return f;
  if (auto f = check(env, napi_create_error(env, code, message, &error))) return f;
  if (failure.location) return set_place(env, error, failure);
  return std::nullopt;
}

// Throws `failure`. An exception that is already pending wins: it is rethrown as it is.
void throw_failure(napi_env env, const ErrorRecord& failure) {
  bool pending = false;
  napi_is_exception_pending(env, &pending);
  if (pending) {
    napi_value exception;
    if (napi_get_and_clear_last_exception(env, &exception) == napi_ok) napi_throw(env, exception);
    return;
  }
  if (failure.status == kPendingException) return;
  napi_value error;
  if (make_error(env, failure, error)) {
    napi_throw_error(env, failure.status.c_str(), failure.message.c_str());
    return;
  }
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

std::optional<ErrorRecord> read_source(napi_env env, napi_value value, Utf8Text& out) {
  napi_valuetype type;
  if (auto failure = check(env, napi_typeof(env, value, &type))) return failure;
  if (type != napi_string) return config::type_mismatch("StringExpected", "a string for the source text", value_type(type));
  return read_utf8(env, value, out);
}

// transform(code, ...options): the options as call_options.h lays them out.
Result<napi_value> call_transform(napi_env env, napi_callback_info info) {
  constexpr size_t kArgs = 1 + kCallOptionCount;
  size_t argc = kArgs;
  napi_value argv[kArgs];
  if (napi_get_cb_info(env, info, &argc, argv, nullptr, nullptr) != napi_ok) {
    return ErrorRecord::generic("Failed to initialize napi function call.");
  }
  // Node-API fills the slots of missing arguments with undefined; extra arguments are ignored.
  Utf8Text code;
  if (auto failure = read_source(env, argv[0], code)) return std::move(*failure);
  config::TransformOptions options;
  if (auto failure = read_call_options(env, argv + 1, options)) return std::move(*failure);

  Result<config::TransformResult> result = jsxc::transform(code.view(), options);
  if (!result) return std::move(result.error());
  return make_result(env, *result);
}

napi_value transform_callback(napi_env env, napi_callback_info info) {
  Result<napi_value> result = call_transform(env, info);
  if (result) return *result;
  throw_failure(env, result.error());
  return nullptr;
}

// One batch in flight: the inputs converted on the JavaScript thread, the outcomes filled in by
// the pool, the promise settled on the JavaScript thread.
struct BatchCall {
  napi_async_work work = nullptr;
  napi_deferred deferred = nullptr;
  napi_ref codes = nullptr;  // the input array, whose Error entries (refused in index.js) are passed through
  uint32_t threads = 1;
  config::TransformOptions options;
  std::vector<BatchJob> jobs;
};

void batch_execute(napi_env, void* data) {
  auto* call = static_cast<BatchCall*>(data);
  run_batch(call->jobs, call->options, call->threads);
}

// The results array, in input order.
std::optional<ErrorRecord> batch_results(napi_env env, BatchCall& call, napi_value& out) {
  napi_value codes;
  if (auto failure = check(env, napi_get_reference_value(env, call.codes, &codes))) return failure;
  if (auto failure = check(env, napi_create_array_with_length(env, call.jobs.size(), &out))) return failure;
  for (uint32_t i = 0; i < call.jobs.size(); ++i) {
    BatchJob& job = call.jobs[i];
    napi_value value;
    if (!job.given) {
      if (auto failure = check(env, napi_get_element(env, codes, i, &value))) return failure;
    } else if (job.outcome && *job.outcome) {
      Result<napi_value> made = make_result(env, **job.outcome);
      if (!made) return std::move(made.error());
      value = *made;
    } else if (job.outcome) {
      if (auto failure = make_error(env, job.outcome->error(), value)) return failure;
    } else {
      if (auto failure = make_error(env, ErrorRecord::generic("The file was not compiled"), value)) return failure;
    }
    job.outcome.reset();  // the native strings are released as the JavaScript ones are made
    if (auto failure = check(env, napi_set_element(env, out, i, value))) return failure;
  }
  return std::nullopt;
}

void batch_complete(napi_env env, napi_status status, void* data) {
  std::unique_ptr<BatchCall> call(static_cast<BatchCall*>(data));
  napi_value results = nullptr;
  std::optional<ErrorRecord> failure;
  if (status != napi_ok) failure = ErrorRecord{std::string(status_name(status)), "The batch did not run", std::nullopt};
  else failure = batch_results(env, *call, results);
  if (failure) {
    napi_value error = nullptr, exception;
    bool pending = false;
    napi_is_exception_pending(env, &pending);
    if (pending && napi_get_and_clear_last_exception(env, &exception) == napi_ok) error = exception;
    else if (make_error(env, *failure, error)) napi_get_undefined(env, &error);
    napi_reject_deferred(env, call->deferred, error);
  } else {
    napi_resolve_deferred(env, call->deferred, results);
  }
  napi_delete_reference(env, call->codes);
  napi_delete_async_work(env, call->work);
}

// transformFiles(codes, filenames, threads, ...options): `codes[i]` is the source text, or an
// Error that index.js made for a malformed entry; `filenames[i]` the file's name or undefined.
Result<napi_value> call_transform_files(napi_env env, napi_callback_info info) {
  constexpr size_t kArgs = 3 + kCallOptionCount;
  size_t argc = kArgs;
  napi_value argv[kArgs];
  if (napi_get_cb_info(env, info, &argc, argv, nullptr, nullptr) != napi_ok) {
    return ErrorRecord::generic("Failed to initialize napi function call.");
  }
  auto call = std::make_unique<BatchCall>();
  if (auto failure = read_call_options(env, argv + 3, call->options)) return std::move(*failure);
  if (napi_get_value_uint32(env, argv[2], &call->threads) != napi_ok || call->threads == 0) {
    return ErrorRecord{"InvalidArg", "Invalid thread count passed to the native add-on", std::nullopt};
  }
  bool arrays = false, names_array = false;
  if (auto failure = check(env, napi_is_array(env, argv[0], &arrays))) return std::move(*failure);
  if (auto failure = check(env, napi_is_array(env, argv[1], &names_array))) return std::move(*failure);
  uint32_t count = 0, name_count = 0;
  if (arrays && names_array) {
    if (auto failure = check(env, napi_get_array_length(env, argv[0], &count))) return std::move(*failure);
    if (auto failure = check(env, napi_get_array_length(env, argv[1], &name_count))) return std::move(*failure);
  }
  if (!arrays || !names_array || name_count != count) return ErrorRecord{"InvalidArg", "Invalid files passed to the native add-on", std::nullopt};

  call->jobs.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    BatchJob& job = call->jobs[i];
    napi_value code, name;
    napi_valuetype type;
    if (auto failure = check(env, napi_get_element(env, argv[0], i, &code))) return std::move(*failure);
    if (auto failure = check(env, napi_typeof(env, code, &type))) return std::move(*failure);
    if (type != napi_string) continue;  // passed through as it is
    job.given = true;
    if (auto failure = read_utf8(env, code, job.code)) return std::move(*failure);
    if (auto failure = check(env, napi_get_element(env, argv[1], i, &name))) return std::move(*failure);
    if (auto failure = check(env, napi_typeof(env, name, &type))) return std::move(*failure);
    if (type == napi_string) {
      if (auto failure = read_utf8(env, name, job.filename.emplace())) return std::move(*failure);
    } else if (type != napi_undefined) {
      return ErrorRecord{"InvalidArg", "Invalid files passed to the native add-on", std::nullopt};
    }
  }

  napi_value promise, resource_name;
  if (auto failure = check(env, napi_create_reference(env, argv[0], 1, &call->codes))) return std::move(*failure);
  if (auto failure = check(env, napi_create_promise(env, &call->deferred, &promise))) {
    napi_delete_reference(env, call->codes);
    return std::move(*failure);
  }
  if (napi_create_string_utf8(env, "jsxc:transformFiles", NAPI_AUTO_LENGTH, &resource_name) != napi_ok ||
      napi_create_async_work(env, nullptr, resource_name, batch_execute, batch_complete, call.get(), &call->work) != napi_ok ||
      napi_queue_async_work(env, call->work) != napi_ok) {
    // The promise exists but nothing will settle it: reject it now.
    if (call->work) napi_delete_async_work(env, call->work);
    napi_value error;
    if (!make_error(env, ErrorRecord::generic("Failed to start the batch"), error)) napi_reject_deferred(env, call->deferred, error);
    napi_delete_reference(env, call->codes);
    return promise;
  }
  call.release();  // owned by the async work until batch_complete
  return promise;
}

napi_value transform_files_callback(napi_env env, napi_callback_info info) {
  Result<napi_value> result = call_transform_files(env, info);
  if (result) return *result;
  throw_failure(env, result.error());
  return nullptr;
}

}  // namespace
}  // namespace jsxc::addon

NAPI_MODULE_INIT() {
  struct Entry {
    const char* name;
    napi_callback callback;
  };
  for (Entry entry : {Entry{"transform", jsxc::addon::transform_callback}, Entry{"transformFiles", jsxc::addon::transform_files_callback}}) {
    napi_value function;
    if (napi_create_function(env, entry.name, NAPI_AUTO_LENGTH, entry.callback, nullptr, &function) != napi_ok ||
        napi_set_named_property(env, exports, entry.name, function) != napi_ok) {
      napi_throw_error(env, nullptr, "Failed to register the add-on's functions");
      return nullptr;
    }
  }
  return exports;
}
