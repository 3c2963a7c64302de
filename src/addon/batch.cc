#include "addon/batch.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <numeric>

#include "transform.h"

namespace jsxc::addon {
namespace {

struct Pool {
  std::vector<BatchJob>& jobs;
  const config::TransformOptions& options;
  std::vector<uint32_t> order;  // job indices, largest source first
  std::atomic<size_t> next{0};
};

void work(Pool& pool) {
  config::TransformOptions options = pool.options;
  for (size_t k; (k = pool.next.fetch_add(1, std::memory_order_relaxed)) < pool.order.size();) {
    BatchJob& job = pool.jobs[pool.order[k]];
    options.filename = job.filename;
    job.outcome.emplace(jsxc::transform(job.code.view(), options));
  }
}

void* thread_entry(void* pool) {
  work(*static_cast<Pool*>(pool));
  return nullptr;
}

}  // namespace

void run_batch(std::vector<BatchJob>& jobs, const config::TransformOptions& options, uint32_t threads) {
  Pool pool{jobs, options, {}, {}};
  for (uint32_t i = 0; i < jobs.size(); ++i) {
    if (jobs[i].given) pool.order.push_back(i);
  }
  std::stable_sort(pool.order.begin(), pool.order.end(), [&](uint32_t a, uint32_t b) { return jobs[a].code.size > jobs[b].code.size; });
  size_t extra = std::min<size_t>(threads, pool.order.size());
  extra = extra ? extra - 1 : 0;
  std::vector<pthread_t> started;
  started.reserve(extra);
  for (size_t i = 0; i < extra; ++i) {
    pthread_t thread;
    if (pthread_create(&thread, nullptr, thread_entry, &pool) != 0) break;
    started.push_back(thread);
  }
  work(pool);
  for (pthread_t thread : started) pthread_join(thread, nullptr);
}

}  // namespace jsxc::addon
