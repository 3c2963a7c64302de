// Running deep work on a large stack of its own.
//
// The parser, the transforms and the printer recurse over the tree, bounded by the parser's nesting
// limit (thousands of levels). A Node.js worker thread has about 4 MB of stack, a main thread 8 MB,
// which such inputs can exceed. `run_with_large_stack` runs a function on a stack of kLargeStackSize
// bytes reserved with MAP_NORESERVE (pages are committed only when touched) and protected by a
// guard page, so that the host thread's stack never limits the depth.
//
// One stack is cached per thread and reused by every call on that thread; a call costs a few
// instructions (a stack-pointer switch), not an mmap or a system call. Nested calls (from inside
// `fn`) simply run on the stack they are already on.
// `fn` must not unwind out of the large stack (the code base uses no exceptions) and must not call
// into a JavaScript engine.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace jsxc::syntax {

inline constexpr size_t kLargeStackSize = size_t{256} << 20;  // 256 MiB reserved, committed lazily

namespace detail {
// Runs `entry(data)` on the calling thread's large stack. Falls back to a direct call when the
// stack cannot be reserved (for example under a tight address-space limit).
void run_on_large_stack(void (*entry)(void*), void* data);
}  // namespace detail

template <class F>
decltype(auto) run_with_large_stack(F&& fn) {
  using R = decltype(fn());
  if constexpr (std::is_void_v<R>) {
    detail::run_on_large_stack([](void* p) { (*static_cast<std::remove_reference_t<F>*>(p))(); }, &fn);
  } else {
    struct Frame {
      std::remove_reference_t<F>* fn;
      R* out;
    };
    // The result is built on the large stack and moved into storage that lives on the caller's.
    alignas(R) unsigned char storage[sizeof(R)];
    R* out = reinterpret_cast<R*>(storage);
    Frame frame{&fn, out};
    detail::run_on_large_stack([](void* p) {
      auto* f = static_cast<Frame*>(p);
      new (f->out) R((*f->fn)());
    }, &frame);
    R result(std::move(*out));
    out->~R();
    return result;
  }
}

}  // namespace jsxc::syntax
