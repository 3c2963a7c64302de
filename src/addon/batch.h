// Compiling many sources on a pool of native threads.
//
// No Node-API here: the add-on converts the inputs on the JavaScript thread, `run_batch` runs on
// a worker thread of the event loop's pool and spawns the rest of its own pool, and the add-on
// turns the outcomes into JavaScript values afterwards. Every job is independent (the pipeline
// keeps nothing between calls and runs on its thread's large stack), so threads share nothing but
// the counter that hands out jobs.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "addon/napi_values.h"
#include "config/options.h"
#include "error_record.h"

namespace jsxc::addon {

struct BatchJob {
  bool given = false;  // false: the entry was refused before the batch; nothing to compile
  Utf8Text code;
  std::optional<std::string> filename;
  std::optional<Result<config::TransformResult>> outcome;  // set by run_batch for every given job
};

// Compiles every given job with `options` (each with its own filename) on up to `threads` threads,
// the calling one included; returns when all are done. Larger sources are handed out first, so
// that one big file does not finish alone at the end. Fewer threads run if the system refuses to
// start more.
void run_batch(std::vector<BatchJob>& jobs, const config::TransformOptions& options, uint32_t threads);

}  // namespace jsxc::addon
