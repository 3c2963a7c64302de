#include "addon/transform_files.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "addon/batch.h"
#include "addon/call_options.h"
#include "addon/napi_values.h"
#include "addon/results.h"

namespace jsxc::addon {
namespace {

class FilesCall final : public Batch {
 public:
  FilesCall(config::TransformOptions options, size_t count, size_t units) : Batch(std::move(options), count, units), place(count) {}

  // Set on the JavaScript thread before the pool starts; read-only afterwards.
  std::vector<uint32_t> place;  // each job's index in the results
  napi_threadsafe_function deliveries = nullptr;
  size_t group = 1;  // finished jobs that wake the JavaScript thread (the last one always does)

  // JavaScript thread only.
  napi_deferred deferred = nullptr;  // null once settled

  // Hands the results of the jobs finished so far to `receive`, in one call; settles the promise
  // after the last.
  void deliver(napi_env env, napi_value receive);

  // The thread-safe function is finalized (after the last delivery, or with the environment):
  // no thread may call it any more, and the jobs not started yet are skipped.
  void close(napi_env env);

 protected:
  void finished(size_t job) override;

 private:
  void settle(napi_env env, bool resolve, napi_value value);

  std::mutex mutex_;
  std::vector<uint32_t> ready_;  // finished, not delivered yet
  size_t finished_ = 0;
  bool signalled_ = false;  // a delivery is queued on the JavaScript thread
  bool closed_ = false;

  std::vector<uint32_t> taken_;  // JavaScript thread: the jobs of the current delivery
  std::vector<napi_value> values_;  // JavaScript thread: the arguments of the current delivery
  size_t delivered_ = 0;
};

void FilesCall::finished(size_t job) {
  std::lock_guard<std::mutex> lock(mutex_);
  ready_.push_back(static_cast<uint32_t>(job));
  bool last = ++finished_ == size();
  if (closed_) return;
  // Under the mutex, which `close` takes too: the function is not torn down while it is called.
  if (!signalled_ && (last || ready_.size() >= group)) {
    signalled_ = true;
    napi_call_threadsafe_function(deliveries, nullptr, napi_tsfn_nonblocking);
  }
  if (last) napi_release_threadsafe_function(deliveries, napi_tsfn_release);
}

void FilesCall::settle(napi_env env, bool resolve, napi_value value) {
  napi_deferred deferred = this->deferred;
  this->deferred = nullptr;
  if (resolve) napi_resolve_deferred(env, deferred, value);
  else napi_reject_deferred(env, deferred, value);
}

void FilesCall::deliver(napi_env env, napi_value receive) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    taken_.swap(ready_);
    signalled_ = false;
  }
  napi_handle_scope scope;
  bool scoped = napi_open_handle_scope(env, &scope) == napi_ok;
  napi_value undefined = nullptr;
  napi_get_undefined(env, &undefined);
  // Rejects the batch with the pending exception, or else with `failure`; the files still
  // compiling are skipped.
  auto reject = [&](const ErrorRecord& failure) {
    napi_value error = nullptr, exception;
    bool pending = false;
    napi_is_exception_pending(env, &pending);
    if (pending && napi_get_and_clear_last_exception(env, &exception) == napi_ok) error = exception;
    else if (make_error(env, failure, error)) error = undefined;
    settle(env, false, error);
    stop();
  };
  values_.clear();
  for (uint32_t k : taken_) {
    BatchJob& job = jobs()[k];
    if (deferred && job.outcome) {
      // place, code (or the Error), map (or undefined)
      napi_value at = nullptr, code = nullptr, map = undefined;
      std::optional<ErrorRecord> failure = check(env, napi_create_uint32(env, place[k], &at));
      if (!failure) failure = *job.outcome ? make_result_strings(env, std::move(**job.outcome), code, map, &job.code_form) : make_error(env, job.outcome->error(), code);
      // A result that cannot be made (a string beyond the engine's limit, say) rejects the batch.
      if (failure) reject(*failure);
      else values_.insert(values_.end(), {at, code, map});
    }
    // The native strings go as the JavaScript ones are made (the sources stay in the batch's block).
    job.outcome.reset();
    job.code_form.units.reset();
  }
  if (deferred && !values_.empty()) {
    if (auto failure = check(env, napi_call_function(env, undefined, receive, values_.size(), values_.data(), nullptr))) reject(*failure);
  }
  values_.clear();
  if (scoped) napi_close_handle_scope(env, scope);
  delivered_ += taken_.size();
  taken_.clear();
  if (delivered_ == size() && deferred) settle(env, true, undefined);
}

void FilesCall::close(napi_env env) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
  }
  stop();
}

void deliver_callback(napi_env env, napi_value receive, void* context, void*) {
  if (env) static_cast<FilesCall*>(context)->deliver(env, receive);
}

void finalize_callback(napi_env env, void* data, void*) {
  auto* owner = static_cast<std::shared_ptr<FilesCall>*>(data);
  (*owner)->close(env);
  delete owner;
}

Result<napi_value> call_transform_files(napi_env env, napi_callback_info info) {
  constexpr size_t kArgs = 5 + kCallOptionCount;
  size_t argc = kArgs;
  napi_value argv[kArgs];
  if (napi_get_cb_info(env, info, &argc, argv, nullptr, nullptr) != napi_ok) {
    return ErrorRecord::generic("Failed to initialize napi function call.");
  }
  config::TransformOptions options;
  if (auto failure = read_call_options(env, argv + 4, options)) return std::move(*failure);
  uint32_t threads = 0;
  if (napi_get_value_uint32(env, argv[2], &threads) != napi_ok || threads == 0) {
    return ErrorRecord{"InvalidArg", "Invalid thread count passed to the native add-on", std::nullopt};
  }
  napi_valuetype receive_type;
  if (auto failure = check(env, napi_typeof(env, argv[3], &receive_type))) return std::move(*failure);
  if (receive_type != napi_function) return ErrorRecord{"InvalidArg", "Invalid receiver passed to the native add-on", std::nullopt};
  bool arrays = false, names_array = false;
  if (auto failure = check(env, napi_is_array(env, argv[0], &arrays))) return std::move(*failure);
  if (auto failure = check(env, napi_is_array(env, argv[1], &names_array))) return std::move(*failure);
  uint32_t count = 0, name_count = 0;
  if (arrays && names_array) {
    if (auto failure = check(env, napi_get_array_length(env, argv[0], &count))) return std::move(*failure);
    if (auto failure = check(env, napi_get_array_length(env, argv[1], &name_count))) return std::move(*failure);
  }
  const ErrorRecord bad_files{"InvalidArg", "Invalid files passed to the native add-on", std::nullopt};
  if (!arrays || !names_array || name_count != count) return bad_files;
  // After the options, a Uint8Array with a 1 for each source the caller found no character above
  // U+00FF in (read as Latin-1); without one of the files' length every source is read as UTF-16.
  // Copied at once: the files' getters, if any, run later.
  std::vector<uint8_t> latin1;
  if (bool typed = false; napi_is_typedarray(env, argv[4 + kCallOptionCount], &typed) == napi_ok && typed) {
    napi_typedarray_type kind;
    size_t length = 0;
    void* data = nullptr;
    if (napi_get_typedarray_info(env, argv[4 + kCallOptionCount], &kind, &length, &data, nullptr, nullptr) == napi_ok &&
        kind == napi_uint8_array && length == count && data) {
      latin1.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + length);
    }
  }

  // The sources and their names; the other entries are the caller's to place.
  struct Entry {
    uint32_t place;
    size_t units;  // UTF-16 length, known without a pass over the text
    bool latin1;
    napi_value code;
    std::optional<std::string> filename;
  };
  std::vector<Entry> entries;
  entries.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    napi_value code, name;
    napi_valuetype type;
    if (auto failure = check(env, napi_get_element(env, argv[0], i, &code))) return std::move(*failure);
    if (auto failure = check(env, napi_typeof(env, code, &type))) return std::move(*failure);
    if (type != napi_string) continue;
    Entry& entry = entries.emplace_back(Entry{i, 0, !latin1.empty() && latin1[i] == 1, code, std::nullopt});
    if (auto failure = check(env, napi_get_value_string_utf16(env, code, nullptr, 0, &entry.units))) return std::move(*failure);
    if (auto failure = check(env, napi_get_element(env, argv[1], i, &name))) return std::move(*failure);
    if (auto failure = check(env, napi_typeof(env, name, &type))) return std::move(*failure);
    if (type == napi_string) {
      if (auto failure = read_utf8(env, name, entry.filename.emplace())) return std::move(*failure);
    } else if (type != napi_undefined) {
      return bad_files;
    }
  }

  napi_value promise;
  napi_deferred deferred;
  if (auto failure = check(env, napi_create_promise(env, &deferred, &promise))) return std::move(*failure);
  if (entries.empty()) {
    napi_value undefined;
    napi_get_undefined(env, &undefined);
    napi_resolve_deferred(env, deferred, undefined);
    return promise;
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.units > b.units; });

  // Every source in one block, each followed by the NUL the engine writes after what it copies.
  size_t units = 0;
  for (const Entry& entry : entries) units += block_units(entry.units, entry.latin1);
  auto call = std::make_shared<FilesCall>(std::move(options), entries.size(), units);
  call->deferred = deferred;
  call->group = std::clamp<size_t>(entries.size() / 16, 1, 64);
  char16_t* next_source = call->source_block();
  for (size_t k = 0; k < entries.size(); ++k) {
    call->place[k] = entries[k].place;
    BatchJob& job = call->jobs()[k];
    job.filename = std::move(entries[k].filename);
    job.source = next_source;
    job.units = entries[k].units;
    job.latin1 = entries[k].latin1;
    next_source += block_units(job.units, job.latin1);
  }
  napi_value resource_name;
  auto* owner = new std::shared_ptr<FilesCall>(call);
  if (napi_create_string_utf8(env, "jsxc:transformFiles", NAPI_AUTO_LENGTH, &resource_name) != napi_ok ||
      napi_create_threadsafe_function(env, argv[3], nullptr, resource_name, 0, 1, owner, finalize_callback, call.get(), deliver_callback,
                                      &call->deliveries) != napi_ok) {
    delete owner;
    napi_value error;
    if (!make_error(env, ErrorRecord::generic("Failed to start the batch"), error)) napi_reject_deferred(env, deferred, error);
    return promise;
  }

  // From here on every job passes through the pool (or this thread) exactly once, and the last one
  // releases the thread-safe function. The first source of each thread is copied before the pool
  // is woken, so that no thread starts by waiting; the rest are published in runs of about
  // kPublishUnits while the threads compile: a run is copied far faster than it is compiled, so the
  // threads seldom wait, and the counter they read changes seldom.
  uint32_t helpers = std::min<uint32_t>(threads, static_cast<uint32_t>(entries.size()));
  bool pooled = false;
  constexpr size_t kPublishUnits = 64 * 1024;
  size_t unpublished = 0;
  char16_t* into = call->source_block();
  for (size_t k = 0; k < entries.size(); ++k) {
    const BatchJob& job = call->jobs()[k];
    size_t copied = 0;
    napi_status read = job.latin1 ? napi_get_value_string_latin1(env, entries[k].code, reinterpret_cast<char*>(into), job.units + 1, &copied)
                                  : napi_get_value_string_utf16(env, entries[k].code, into, job.units + 1, &copied);
    into += block_units(job.units, job.latin1);
    if (auto failure = check(env, read)) {
      // Nothing will be delivered: the promise is settled now, and the call throws instead.
      call->stop();
      napi_value undefined;
      napi_get_undefined(env, &undefined);
      call->deferred = nullptr;
      napi_resolve_deferred(env, deferred, undefined);
      if (!pooled) call->run();
      return std::move(*failure);
    }
    unpublished += job.units;
    if (k + 1 == helpers || (k >= helpers && unpublished >= kPublishUnits) || k + 1 == entries.size()) {
      call->publish(k + 1);
      unpublished = 0;
      if (!pooled && k + 1 >= helpers) pooled = start_batch(call, helpers);
    }
  }
  if (!pooled) call->run();
  return promise;
}

}  // namespace

napi_value transform_files_callback(napi_env env, napi_callback_info info) {
  Result<napi_value> result = call_transform_files(env, info);
  if (result) return *result;
  throw_failure(env, result.error());
  return nullptr;
}

}  // namespace jsxc::addon
