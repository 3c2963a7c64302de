// Bump allocator that owns every syntax-tree node, list and generated string of one compile call.
//
// Everything allocated here is freed at once when the arena is destroyed; nothing allocated here
// has a destructor that runs. `make<T>` therefore only accepts trivially destructible types.
// The arena is not thread-safe: one arena belongs to one call on one thread.
//
// Chunks come from a small per-thread cache of chunks that earlier arenas on the thread gave back
// (bounded by kMaxCachedChunkBytes), so that a second parse on a thread writes into memory the
// kernel has already supplied instead of faulting in fresh pages. The cache frees its chunks when
// the thread ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>

namespace jsxc::syntax {

class Arena {
 public:
  Arena() = default;
  explicit Arena(size_t first_chunk_size) : next_chunk_size_(first_chunk_size) {}
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  ~Arena();

  // Raw storage; never returns null (allocation failure aborts, as `new` does without exceptions).
  void* allocate(size_t size, size_t align = alignof(std::max_align_t)) {
    uintptr_t p = (reinterpret_cast<uintptr_t>(cur_) + (align - 1)) & ~(uintptr_t)(align - 1);
    if (p + size > reinterpret_cast<uintptr_t>(end_)) return allocate_slow(size, align);
    cur_ = reinterpret_cast<char*>(p + size);
    return reinterpret_cast<void*>(p);
  }

  template <class T, class... Args>
  T* make(Args&&... args) {
    static_assert(std::is_trivially_destructible_v<T>, "arena objects are never destroyed");
    return new (allocate(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
  }

  template <class T>
  T* make_array(size_t n) {
    static_assert(std::is_trivially_destructible_v<T>);
    T* p = static_cast<T*>(allocate(sizeof(T) * (n ? n : 1), alignof(T)));
    for (size_t i = 0; i < n; ++i) new (p + i) T();
    return p;
  }

  // Copies `s` into the arena; the view stays valid for the arena's lifetime.
  std::string_view copy(std::string_view s) {
    if (s.empty()) return std::string_view("", 0);
    char* p = static_cast<char*>(allocate(s.size(), 1));
    std::memcpy(p, s.data(), s.size());
    return std::string_view(p, s.size());
  }

  std::string_view concat(std::string_view a, std::string_view b) {
    char* p = static_cast<char*>(allocate(a.size() + b.size() + 1, 1));
    std::memcpy(p, a.data(), a.size());
    std::memcpy(p + a.size(), b.data(), b.size());
    return std::string_view(p, a.size() + b.size());
  }

  // Tells the arena that about `bytes` will be allocated: the first chunk (when none is taken yet)
  // is made that large, so that a big parse fills one chunk instead of a ladder of doubling ones.
  void expect(size_t bytes) {
    if (!chunks_ && bytes > next_chunk_size_) next_chunk_size_ = bytes < kMaxChunkSize ? bytes : kMaxChunkSize;
  }

  // Bytes handed out so far (for benchmarks and tests).
  size_t bytes_allocated() const { return used_before_ + static_cast<size_t>(cur_ - chunk_start_); }

  // Bytes of chunks the calling thread's cache holds for the next arena (for benchmarks and tests).
  static size_t cached_bytes();

  // Upper bounds of one chunk's size (bigger requests get a chunk of their own size) and of the
  // bytes the per-thread cache keeps: a typical file's arena fits in it many times over, a thread
  // (of the batch pool, say) keeps no more between files, and a huge file's chunks go back to the
  // system when its arena dies.
  static constexpr size_t kMaxChunkSize = size_t(64) << 20;
  static constexpr size_t kMaxCachedChunkBytes = size_t(16) << 20;

  struct Chunk {
    Chunk* prev;
    size_t size;
  };

 private:
  void* allocate_slow(size_t size, size_t align);

  char* cur_ = nullptr;
  char* end_ = nullptr;
  Chunk* chunks_ = nullptr;
  size_t next_chunk_size_ = 64 * 1024;
  char* chunk_start_ = nullptr;
  size_t used_before_ = 0;
};

// A growable array whose storage lives in an arena. Trivially destructible, so it can be a field of
// a node. Growth reallocates inside the arena (the old block is simply abandoned).
template <class T>
struct ArenaVec {
  static_assert(std::is_trivially_copyable_v<T>);
  T* data_ = nullptr;
  uint32_t size_ = 0;
  uint32_t cap_ = 0;

  uint32_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }
  T& operator[](uint32_t i) { return data_[i]; }
  const T& operator[](uint32_t i) const { return data_[i]; }
  T& back() { return data_[size_ - 1]; }
  const T& back() const { return data_[size_ - 1]; }

  void reserve(Arena& arena, uint32_t n) {
    if (n <= cap_) return;
    uint32_t cap = cap_ ? cap_ * 2 : 4;
    if (cap < n) cap = n;
    T* p = static_cast<T*>(arena.allocate(sizeof(T) * cap, alignof(T)));
    if (size_) std::memcpy(static_cast<void*>(p), data_, sizeof(T) * size_);
    data_ = p;
    cap_ = cap;
  }
  void push_back(Arena& arena, const T& v) {
    if (size_ == cap_) reserve(arena, size_ + 1);
    data_[size_++] = v;
  }
  void insert(Arena& arena, uint32_t at, const T& v) {
    if (size_ == cap_) reserve(arena, size_ + 1);
    std::memmove(static_cast<void*>(data_ + at + 1), data_ + at, sizeof(T) * (size_ - at));
    data_[at] = v;
    ++size_;
  }
  void erase(uint32_t at) {
    std::memmove(static_cast<void*>(data_ + at), data_ + at + 1, sizeof(T) * (size_ - at - 1));
    --size_;
  }
  void clear() { size_ = 0; }
  void pop_back() { --size_; }
  // Copies `n` items into exactly-sized arena storage (used by the parser's scratch buffers).
  void assign(Arena& arena, const T* items, uint32_t n) {
    data_ = n ? static_cast<T*>(arena.allocate(sizeof(T) * n, alignof(T))) : nullptr;
    if (n) std::memcpy(static_cast<void*>(data_), items, sizeof(T) * n);
    size_ = cap_ = n;
  }
};

}  // namespace jsxc::syntax
