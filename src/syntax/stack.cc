#include "syntax/stack.h"

#include <sys/mman.h>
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

// The switch itself. On x86-64 and AArch64 a few instructions call the function with the stack
// pointer moved to the new stack and restore it afterwards: the function runs to completion, so
// nothing but the frame pointer needs saving (the callee keeps the ABI's callee-saved registers).
// This costs nanoseconds, where swapcontext spends two signal-mask system calls per switch. The
// frame pointer chain and the CFI let debuggers and profilers walk from the large stack back into
// the caller's. Other targets (or a build with -DJSXC_STACK_UCONTEXT) use ucontext.
#if !defined(JSXC_STACK_UCONTEXT) && defined(__ELF__) && defined(__x86_64__)
#define JSXC_DIRECT_CALL 1
asm(R"(
	.text
	.p2align 4
	.globl jsxc_syntax_call_on_stack
	.hidden jsxc_syntax_call_on_stack
	.type jsxc_syntax_call_on_stack, @function
jsxc_syntax_call_on_stack:
	.cfi_startproc
	pushq %rbp
	.cfi_def_cfa_offset 16
	.cfi_offset %rbp, -16
	movq %rsp, %rbp
	.cfi_def_cfa_register %rbp
	movq %rdx, %rsp
	andq $-16, %rsp
	callq *%rsi
	movq %rbp, %rsp
	popq %rbp
	.cfi_def_cfa %rsp, 8
	ret
	.cfi_endproc
	.size jsxc_syntax_call_on_stack, .-jsxc_syntax_call_on_stack
)");
#elif !defined(JSXC_STACK_UCONTEXT) && defined(__ELF__) && defined(__aarch64__)
#define JSXC_DIRECT_CALL 1
asm(R"(
	.text
	.p2align 2
	.globl jsxc_syntax_call_on_stack
	.hidden jsxc_syntax_call_on_stack
	.type jsxc_syntax_call_on_stack, %function
jsxc_syntax_call_on_stack:
	.cfi_startproc
	stp x29, x30, [sp, #-16]!
	.cfi_def_cfa_offset 16
	.cfi_offset x29, -16
	.cfi_offset x30, -8
	mov x29, sp
	.cfi_def_cfa_register x29
	and x2, x2, #-16
	mov sp, x2
	blr x1
	mov sp, x29
	.cfi_def_cfa sp, 16
	ldp x29, x30, [sp], #16
	.cfi_def_cfa_offset 0
	.cfi_restore x29
	.cfi_restore x30
	ret
	.cfi_endproc
	.size jsxc_syntax_call_on_stack, .-jsxc_syntax_call_on_stack
)");
#else
#include <ucontext.h>
#endif

#ifdef JSXC_DIRECT_CALL
// Calls `fn(arg)` with the stack pointer at `top` (rounded down to 16 bytes).
extern "C" void jsxc_syntax_call_on_stack(void* arg, void (*fn)(void*), void* top);
#endif

namespace jsxc::syntax::detail {
namespace {

// The calling thread's stack: reserved on first use, unmapped when the thread ends.
struct ThreadStack {
  char* base = nullptr;  // lowest address of the mapping; the first page is the guard page
  size_t mapped = 0;
  size_t guard = 0;
  bool failed = false;  // mmap refused once: later calls run directly without retrying
  bool active = false;  // a call is running on it (nested calls run in place)

  // The current call, read by the trampoline.
  void (*entry)(void*) = nullptr;
  void* data = nullptr;
#ifndef JSXC_DIRECT_CALL
  ucontext_t caller;
#endif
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
    guard = page;
    return true;
  }

  char* bottom() const { return base + guard; }
  size_t usable() const { return mapped - guard; }
};

thread_local ThreadStack t_stack;

// Runs on the large stack.
void trampoline(void*) {
  ThreadStack& s = t_stack;
#ifdef JSXC_ASAN_FIBERS
  __sanitizer_finish_switch_fiber(nullptr, &s.caller_bottom, &s.caller_size);
#endif
  s.entry(s.data);
#ifdef JSXC_ASAN_FIBERS
  // Null: this stack's frames are finished; the next call starts afresh on the same memory.
  __sanitizer_start_switch_fiber(nullptr, s.caller_bottom, s.caller_size);
#endif
}

#ifndef JSXC_DIRECT_CALL
void ucontext_trampoline() { trampoline(nullptr); }  // returning resumes `uc_link`, the caller
#endif

}  // namespace

void run_on_large_stack(void (*entry)(void*), void* data) {
  ThreadStack& s = t_stack;
  if (s.active || !s.reserve()) {
    entry(data);
    return;
  }
#ifndef JSXC_DIRECT_CALL
  ucontext_t callee;
  if (getcontext(&callee) != 0) {
    entry(data);
    return;
  }
  callee.uc_stack.ss_sp = s.bottom();
  callee.uc_stack.ss_size = s.usable();
  callee.uc_link = &s.caller;
  makecontext(&callee, ucontext_trampoline, 0);
#endif

  s.entry = entry;
  s.data = data;
  s.active = true;
#ifdef JSXC_ASAN_FIBERS
  void* fake_stack = nullptr;
  __sanitizer_start_switch_fiber(&fake_stack, s.bottom(), s.usable());
#endif
#ifdef JSXC_DIRECT_CALL
  jsxc_syntax_call_on_stack(nullptr, trampoline, s.bottom() + s.usable());
#else
  swapcontext(&s.caller, &callee);
#endif
#ifdef JSXC_ASAN_FIBERS
  __sanitizer_finish_switch_fiber(fake_stack, nullptr, nullptr);
#endif
  s.active = false;
}

}  // namespace jsxc::syntax::detail
