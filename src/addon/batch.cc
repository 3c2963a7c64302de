#include "addon/batch.h"

#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <deque>

#include "addon/utf16.h"
#include "transform.h"

namespace jsxc::addon {

void Batch::publish(size_t count) {
  // Sequentially consistent with `waiting_`: either the waiter sees the new count, or the
  // publisher sees the waiter and wakes it under the mutex.
  published_.store(count, std::memory_order_seq_cst);
  if (waiting_.load(std::memory_order_seq_cst) != 0) {
    { std::lock_guard<std::mutex> lock(publish_mutex_); }
    published_cv_.notify_all();
  }
}

void Batch::stop() {
  stopped_.store(true, std::memory_order_release);
  publish(jobs_.size());
}

void Batch::wait_published(size_t job) {
  if (published_.load(std::memory_order_acquire) > job) return;
  waiting_.fetch_add(1, std::memory_order_seq_cst);
  {
    std::unique_lock<std::mutex> lock(publish_mutex_);
    published_cv_.wait(lock, [&] { return published_.load(std::memory_order_seq_cst) > job; });
  }
  waiting_.fetch_sub(1, std::memory_order_relaxed);
}

// Keeps `block` in the pool for the next batch (defined with the pool, below).
void give_back_block(SourceBlock block);

void Batch::run() {
  config::TransformOptions options = options_;
  for (size_t k; (k = next_.fetch_add(1, std::memory_order_relaxed)) < jobs_.size();) {
    wait_published(k);
    BatchJob& job = jobs_[k];
    if (!stopped()) {
      options.filename = std::move(job.filename);
      std::string_view code = job.latin1 ? latin1_utf8(reinterpret_cast<const char*>(job.source), job.units) : thread_utf8(job.source, job.units);
      job.outcome.emplace(jsxc::transform(code, options));
      if (*job.outcome) find_text_form((*job.outcome)->code, job.code_form);
    }
    // Once every job is done no thread reads the sources again: the block goes back to the pool
    // before the last job is reported, so that a batch the caller starts on that report finds it
    // there (the batch itself may live on a while, until the add-on lets go of it).
    if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == jobs_.size()) give_back_block(std::move(block_));
    finished(k);
  }
  trim_thread_utf8();
}

// The process's pool. Made once and never destroyed: a thread may still be waiting on it while
// the process exits.
class Pool {
 public:
  static Pool& get() {
    static Pool* pool = new Pool;
    return *pool;
  }

  // A block with room for `units`: the spare one when it is large enough.
  SourceBlock take_block(size_t units) {
    SourceBlock block;
    {
      std::lock_guard<std::mutex> lock(spare_mutex_);
      if (spare_.capacity >= units) block = std::move(spare_);
    }
    if (!block.units) {
      // A quarter more than asked, so that a slightly larger batch next time fits too.
      block.capacity = units + units / 4;
      block.units.reset(new char16_t[block.capacity]);
    }
    return block;
  }

  // Keeps `block` for the next batch (the larger of it and the spare one), while threads live.
  void give_back(SourceBlock block) {
    std::lock_guard<std::mutex> lock(spare_mutex_);
    if (block.capacity > spare_.capacity && threads_alive_.load(std::memory_order_relaxed) != 0) std::swap(block, spare_);
  }

  bool start(const std::shared_ptr<Batch>& batch, uint32_t threads) {
    std::unique_lock<std::mutex> lock(mutex_);
    prune();
    queue_.push_back({batch, threads});
    // Idle threads take the batch; as many new ones as are missing are started. Threads busy with
    // an earlier batch join this one when they are done there.
    uint32_t wanted = 0;
    for (const Entry& e : queue_) wanted += e.wanted;
    // The pool's threads take no signals: those go to the host's own threads, as they would
    // without the add-on. A new thread inherits the mask of the one that starts it.
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    while (threads_ < wanted && idle_ + starting_ < wanted) {
      pthread_attr_t attr;
      pthread_t thread;
      bool made = pthread_attr_init(&attr) == 0;
      if (made) {
        pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
        made = pthread_create(&thread, &attr, &Pool::thread_entry, this) == 0;
        pthread_attr_destroy(&attr);
      }
      if (!made) break;
      ++threads_;
      ++starting_;
      threads_alive_.store(threads_, std::memory_order_relaxed);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (threads_ == 0) {
      queue_.pop_back();
      return false;
    }
    lock.unlock();
    work_.notify_all();
    return true;
  }

 private:
  struct Entry {
    std::shared_ptr<Batch> batch;
    uint32_t wanted;  // threads still to join it
  };

  static void* thread_entry(void* pool) {
    static_cast<Pool*>(pool)->serve();
    return nullptr;
  }

  // Drops the batches whose jobs have all been taken.
  void prune() {
    std::erase_if(queue_, [](const Entry& e) { return e.batch->next_.load(std::memory_order_relaxed) >= e.batch->size(); });
  }

  // The next batch that has jobs left.
  std::shared_ptr<Batch> take() {
    prune();
    if (!queue_.empty()) {
      Entry& e = queue_.front();
      std::shared_ptr<Batch> batch = e.batch;
      if (--e.wanted == 0) queue_.pop_front();
      return batch;
    }
    return nullptr;
  }

  void serve() {
    std::unique_lock<std::mutex> lock(mutex_);
    --starting_;
    for (;;) {
      std::shared_ptr<Batch> batch = take();
      if (!batch) {
        ++idle_;
        bool woken = work_.wait_for(lock, std::chrono::seconds(kPoolIdleSeconds), [&] { return !queue_.empty(); });
        --idle_;
        if (!woken) break;
        continue;
      }
      lock.unlock();
      batch->run();
      batch.reset();
      lock.lock();
    }
    --threads_;
    threads_alive_.store(threads_, std::memory_order_relaxed);
    if (threads_ == 0) {
      SourceBlock spare;
      std::lock_guard<std::mutex> spare_lock(spare_mutex_);
      std::swap(spare, spare_);
    }
  }

  std::mutex mutex_;
  std::condition_variable work_;
  std::deque<Entry> queue_;
  uint32_t threads_ = 0;   // alive
  uint32_t idle_ = 0;      // waiting for work
  uint32_t starting_ = 0;  // started, not yet waiting
  std::atomic<uint32_t> threads_alive_{0};  // threads_, for give_back

  // Taken after mutex_ when both are (a batch may end while mutex_ is held: prune drops it).
  std::mutex spare_mutex_;
  SourceBlock spare_;
};

void give_back_block(SourceBlock block) { Pool::get().give_back(std::move(block)); }

bool start_batch(const std::shared_ptr<Batch>& batch, uint32_t threads) { return Pool::get().start(batch, threads); }

Batch::Batch(config::TransformOptions options, size_t count, size_t units)
    : options_(std::move(options)), jobs_(count), block_(Pool::get().take_block(units)) {}

Batch::~Batch() { Pool::get().give_back(std::move(block_)); }

}  // namespace jsxc::addon
