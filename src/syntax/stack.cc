#include "syntax/stack.h"

#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdint>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define JSXC_ASAN_FIBERS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define JSXC_ASAN_FIBERS 1
#endif

#ifdef JSXC_ASAN_FIBERS
extern "C" {
void __sanitizer_start_switch_fiber(void** fake_stack_save, const void* bottom, size_t size);
void __sanitizer_finish_switch_fiber(void* fake_stack_save, const void** bottom_old, size_t* size_old);
}
#endif

namespace jsxc::syntax::detail {
namespace {

// The calling thread's stack: reserved on first use, unmapped when the thread ends.
struct ThreadStack {
  char* base = nullptr;  // lowest address of the mapping; the first page is the guard page
  size_t mapped = 0;
  bool failed = false;  // mmap refused once: later calls run directly without retrying
  bool active = false;  // a call is running on it (nested calls run in place)

  // The current call, read by the trampoline (makecontext passes only int arguments).
  void (*entry)(void*) = nullptr;
  void* data = nullptr;
  ucontext_t caller;
#ifdef JSXC_ASAN_FIBERS
  const void* caller_bottom = nullptr;
  size_t caller_size = 0;
#endif

  ~ThreadStack() {
    if (base) munmap(base, mapped);
  }

  bool reserve() {
    if (base) return true;
    if (failed) return false;
    size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    size_t size = kLargeStackSize + page;
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    if (p == MAP_FAILED) {
      failed = true;
      return false;
    }
    // The stack grows down: a fault at the lowest page stops a runaway recursion instead of letting
    // it write into whatever mapping lies below.
    if (mprotect(p, page, PROT_NONE) != 0) {
      munmap(p, size);
      failed = true;
      return false;
    }
    base = static_cast<char*>(p);
    mapped = size;
    return true;
  }
};

thread_local ThreadStack t_stack;

void trampoline() {
  ThreadStack& s = t_stack;
#ifdef JSXC_ASAN_FIBERS
  __sanitizer_finish_switch_fiber(nullptr, &s.caller_bottom, &s.caller_size);
#endif
  s.entry(s.data);
#ifdef JSXC_ASAN_FIBERS
  // Null: this context is finished; the next call builds a fresh one on the same memory.
  __sanitizer_start_switch_fiber(nullptr, s.caller_bottom, s.caller_size);
#endif
  // Returning resumes `uc_link`, the caller's context saved by swapcontext.
}

}  // namespace

void run_on_large_stack(void (*entry)(void*), void* data) {
  ThreadStack& s = t_stack;
  if (s.active || !s.reserve()) {
    entry(data);
    return;
  }
  ucontext_t callee;
  if (getcontext(&callee) != 0) {
    entry(data);
    return;
  }
  size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  callee.uc_stack.ss_sp = s.base + page;
  callee.uc_stack.ss_size = s.mapped - page;
  callee.uc_link = &s.caller;
  makecontext(&callee, trampoline, 0);

  s.entry = entry;
  s.data = data;
  s.active = true;
#ifdef JSXC_ASAN_FIBERS
  void* fake_stack = nullptr;
  __sanitizer_start_switch_fiber(&fake_stack, callee.uc_stack.ss_sp, callee.uc_stack.ss_size);
#endif
  swapcontext(&s.caller, &callee);
#ifdef JSXC_ASAN_FIBERS
  __sanitizer_finish_switch_fiber(fake_stack, nullptr, nullptr);
#endif
  s.active = false;
}

}  // namespace jsxc::syntax::detail
