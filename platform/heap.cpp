#include "platform/heap.h"

#include <utility>

namespace qx::platform {

Heap::Heap(std::uint32_t size) : size_(size) {}

std::uint32_t Heap::LineCost(std::uint32_t length) {
  return 24u + ((length + 7u) & ~7u);
}

bool Heap::Allocate(std::uint32_t bytes) {
  if (bytes == 0) return false;
  for (;;) {
    if (used_ <= size_ && bytes <= size_ - used_) {
      used_ += bytes;
      return true;
    }
    // The handler frees what it can; true asks for another try.
    if (!handler_ || !handler_(bytes)) return false;
  }
}

void Heap::Release(std::uint32_t bytes) {
  // Never below zero, whatever a caller gives back.
  used_ = bytes > used_ ? 0 : used_ - bytes;
}

void Heap::SetErrorHandler(ErrorHandler handler) { handler_ = std::move(handler); }

void Heap::Resize(std::uint32_t size) { size_ = size; }

Heap& TheHeap() {
  static Heap heap;
  return heap;
}

}  // namespace qx::platform
