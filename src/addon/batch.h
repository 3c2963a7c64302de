// Compiling many sources on a pool of native threads.
//
// No Node-API here: the add-on (transform_files.cc) converts the inputs and the outcomes on the
// JavaScript thread. The pool's threads are started when a batch first asks for them and are kept
// for the next batch, with their large stacks, the arena chunks and the text buffer they cached
// (syntax/stack.h, syntax/arena.h, utf16.h), and the pool keeps the last batch's block of sources:
// a batch on a warm pool writes into memory the kernel has already supplied. A thread left idle
// for kPoolIdleSeconds ends and gives its memory back; the last one gives back the block too.
//
// A batch overlaps with the JavaScript thread on both sides: the pool starts on the first sources
// (one per thread) while the add-on is still copying the others (published in runs as they are
// copied; a thread that reaches a source not yet published waits for it), and each finished job
// is reported at once, so that its result can be converted while the rest compile. Batches that
// arrive while the pool is busy are served in order. Jobs share nothing but the batch's counters.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "addon/napi_values.h"
#include "addon/utf16.h"
#include "config/options.h"
#include "error_record.h"

namespace jsxc::addon {

inline constexpr unsigned kPoolIdleSeconds = 10;

struct BatchJob {
  // The file's text in the batch's block, copied there on the JavaScript thread: `units` UTF-16
  // units, or, for a source without a character above U+00FF, `units` Latin-1 bytes (`latin1`).
  // The thread that compiles the file reads ASCII bytes where they are and converts the others to
  // UTF-8 first (utf16.h).
  const char16_t* source = nullptr;
  size_t units = 0;
  bool latin1 = false;
  std::optional<std::string> filename;
  std::optional<Result<config::TransformResult>> outcome;  // set when the job was compiled
  // Whether the outcome's code is ASCII, else its UTF-16 form: found on the thread that compiled
  // it, so that the JavaScript thread, which makes every result's string in turn, need not.
  TextForm code_form;
};

// The units of the block a source takes, its NUL included: a Latin-1 one takes half as many, its
// bytes packed two to a unit, so that every source starts on a unit.
inline size_t block_units(size_t length, bool latin1) { return latin1 ? length / 2 + 1 : length + 1; }

// Room for the UTF-16 units (or Latin-1 bytes) of a batch's sources, one allocation for all of them.
struct SourceBlock {
  std::unique_ptr<char16_t[]> units;
  size_t capacity = 0;

  SourceBlock() = default;
  // A block moved from is empty, its capacity too: the pool compares capacities to pick the
  // block it keeps.
  SourceBlock(SourceBlock&& other) noexcept : units(std::move(other.units)), capacity(std::exchange(other.capacity, 0)) {}
  SourceBlock& operator=(SourceBlock&& other) noexcept {
    units = std::move(other.units);
    capacity = std::exchange(other.capacity, 0);
    return *this;
  }
};

// The jobs of one batch, handed out in their order (the add-on puts the larger sources first, so
// that one big file does not finish alone at the end).
class Batch {
 public:
  // `units`: room the sources need in the batch's block (source_block()).
  Batch(config::TransformOptions options, size_t count, size_t units);
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;
  virtual ~Batch();

  std::vector<BatchJob>& jobs() { return jobs_; }
  size_t size() const { return jobs_.size(); }

  // At least the `units` the constructor was given; the block an earlier batch used when it was
  // large enough, so that the sources are copied into pages already in memory.
  char16_t* source_block() { return block_.units.get(); }

  // Jobs [0, count) are ready to compile. Counts only grow; the caller fills the jobs before.
  void publish(size_t count);

  // Compiles no further job: the ones not started yet are reported without an outcome. Publishes
  // every job, so that no thread waits for a source that will never come.
  void stop();
  bool stopped() const { return stopped_.load(std::memory_order_acquire); }

  // Takes jobs until none is left, on the calling thread (a pool thread, or the caller's own when
  // the pool could not start one).
  void run();

 protected:
  // Called once per job, on the thread that handled it, after its outcome is set (or left empty
  // when the batch was stopped first).
  virtual void finished(size_t job) = 0;

 private:
  void wait_published(size_t job);

  const config::TransformOptions options_;
  std::vector<BatchJob> jobs_;
  SourceBlock block_;
  std::atomic<size_t> next_{0};
  std::atomic<size_t> published_{0};
  std::atomic<size_t> done_{0};  // jobs compiled or skipped
  std::atomic<bool> stopped_{false};
  std::atomic<uint32_t> waiting_{0};  // threads waiting for a source: publish wakes them only then
  std::mutex publish_mutex_;
  std::condition_variable published_cv_;

  friend class Pool;
};

// Hands `batch` to `threads` threads of the pool (started if fewer are idle) and returns at once.
// False when the pool has no thread and cannot start one: the caller then runs the batch itself.
bool start_batch(const std::shared_ptr<Batch>& batch, uint32_t threads);

}  // namespace jsxc::addon
