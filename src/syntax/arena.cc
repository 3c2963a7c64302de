#include "syntax/arena.h"

#include <cstdlib>

namespace jsxc::syntax {

Arena::~Arena() {
  Chunk* c = chunks_;
  while (c) {
    Chunk* prev = c->prev;
    std::free(c);
    c = prev;
  }
}

void* Arena::allocate_slow(size_t size, size_t align) {
  size_t need = size + align + sizeof(Chunk);
  size_t chunk_size = next_chunk_size_;
  while (chunk_size < need) chunk_size *= 2;
  if (next_chunk_size_ < (size_t(16) << 20)) next_chunk_size_ *= 2;
  auto* c = static_cast<Chunk*>(std::malloc(chunk_size));
  if (!c) std::abort();
  c->prev = chunks_;
  c->size = chunk_size;
  chunks_ = c;
  used_before_ += static_cast<size_t>(cur_ - chunk_start_);
  cur_ = chunk_start_ = reinterpret_cast<char*>(c + 1);
  end_ = reinterpret_cast<char*>(c) + chunk_size;
  return allocate(size, align);
}

}  // namespace jsxc::syntax
