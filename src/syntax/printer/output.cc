// The output buffer's growth. This file is built as C++23 (CMakeLists.txt) for
// std::string::resize_and_overwrite: a plain resize would fill every byte of the new capacity,
// which the printer overwrites anyway.
#include "syntax/printer/printer_impl.h"

namespace jsxc::syntax::printer {

void Output::resize(size_t capacity) {
  size_t size = this->size();
#if defined(__cpp_lib_string_resize_and_overwrite)
  auto keep = [](char*, size_t n) { return n; };
  storage_.resize_and_overwrite(size, keep);  // a cut: only the written bytes are moved
  storage_.resize_and_overwrite(capacity, keep);
#else
  storage_.resize(capacity);
#endif
  base_ = storage_.data();
  cursor_ = base_ + size;
  end_ = base_ + capacity;
}

}  // namespace jsxc::syntax::printer
