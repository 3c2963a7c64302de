#include "syntax/arena.h"

#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define JSXC_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define JSXC_ASAN 1
#endif
#endif
#if defined(JSXC_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace jsxc::syntax {

namespace {

// Chunks of at least this size are aligned to it and offered to the kernel as huge pages: a
// 40 MB parse then takes twenty page faults instead of ten thousand.
constexpr size_t kHugePage = size_t(2) << 20;

// Cached chunks are poisoned under AddressSanitizer, so that a node used after its arena died is
// still reported even though its memory now waits for the next arena.
void poison(Arena::Chunk* c) {
#if defined(JSXC_ASAN)
  ASAN_POISON_MEMORY_REGION(c + 1, c->size - sizeof(Arena::Chunk));
#else
  (void)c;
#endif
}
void unpoison(Arena::Chunk* c) {
#if defined(JSXC_ASAN)
  ASAN_UNPOISON_MEMORY_REGION(c + 1, c->size - sizeof(Arena::Chunk));
#else
  (void)c;
#endif
}

Arena::Chunk* new_chunk(size_t size) {
  void* p = nullptr;
  if (size >= kHugePage) {
    size = (size + kHugePage - 1) & ~(kHugePage - 1);
    p = std::aligned_alloc(kHugePage, size);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (p) madvise(p, size, MADV_HUGEPAGE);
#endif
  } else {
    p = std::malloc(size);
  }
  if (!p) std::abort();
  auto* c = static_cast<Arena::Chunk*>(p);
  c->size = size;
  return c;
}

// The chunks that arenas of this thread gave back, newest first.
struct ChunkCache {
  Arena::Chunk* head = nullptr;
  size_t bytes = 0;

  ~ChunkCache() {
    while (head) {
      Arena::Chunk* prev = head->prev;
      unpoison(head);
      std::free(head);
      head = prev;
    }
  }

  // The first cached chunk of at least `size` bytes, or null.
  Arena::Chunk* take(size_t size) {
    for (Arena::Chunk** link = &head; *link; link = &(*link)->prev) {
      Arena::Chunk* c = *link;
      if (c->size < size) continue;
      *link = c->prev;
      bytes -= c->size;
      unpoison(c);
      return c;
    }
    return nullptr;
  }

  // Keeps `c` when it fits under the bound; frees it otherwise.
  void give(Arena::Chunk* c) {
    if (bytes + c->size > Arena::kMaxCachedChunkBytes) {
      std::free(c);
      return;
    }
    bytes += c->size;
    c->prev = head;
    head = c;
    poison(c);
  }
};

thread_local ChunkCache chunk_cache;

}  // namespace

size_t Arena::cached_bytes() { return chunk_cache.bytes; }

Arena::~Arena() {
  Chunk* c = chunks_;
  while (c) {
    Chunk* prev = c->prev;
    chunk_cache.give(c);
    c = prev;
  }
}

void* Arena::allocate_slow(size_t size, size_t align) {
  size_t need = size + align + sizeof(Chunk);
  size_t chunk_size = next_chunk_size_;
  while (chunk_size < need) chunk_size *= 2;
  if (next_chunk_size_ < (size_t(16) << 20)) next_chunk_size_ *= 2;
  Chunk* c = chunk_cache.take(chunk_size);
  if (!c) c = new_chunk(chunk_size);
  c->prev = chunks_;
  chunks_ = c;
  used_before_ += static_cast<size_t>(cur_ - chunk_start_);
  cur_ = chunk_start_ = reinterpret_cast<char*>(c + 1);
  end_ = reinterpret_cast<char*>(c) + c->size;
  return allocate(size, align);
}

}  // namespace jsxc::syntax
