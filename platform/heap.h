// The station's counted heap: a fixed budget from which every budgeted
// buffer, line and list takes its bytes, so the memory guard, ShareMemory and
// the "free heap" figures work as on a fixed-size heap.
#pragma once

#include <cstdint>
#include <functional>

namespace qx::platform {

class Heap {
 public:
  static constexpr std::uint32_t kDefaultSize = 4u * 1024u * 1024u;

  explicit Heap(std::uint32_t size = kDefaultSize);

  // What a text line of `length` bytes costs: 24 bytes plus the length
  // rounded up to a multiple of 8.
  static std::uint32_t LineCost(std::uint32_t length);

  // Takes `bytes` from the budget. When they are not there the error handler
  // is asked; it frees memory and returns true to have the request tried
  // again, or false to make the request fail. A request of 0 bytes fails
  // without asking (a null result). Returns whether the bytes were taken.
  bool Allocate(std::uint32_t bytes);
  void Release(std::uint32_t bytes);

  std::uint32_t Size() const { return size_; }
  std::uint32_t Used() const { return used_; }
  // Zero when a Resize has put the size below what is in use.
  std::uint32_t Free() const { return used_ >= size_ ? 0 : size_ - used_; }
  // The counted heap does not fragment: the largest block is the free space.
  std::uint32_t LargestBlock() const { return Free(); }

  using ErrorHandler = std::function<bool(std::uint32_t request)>;
  void SetErrorHandler(ErrorHandler handler);
  void Resize(std::uint32_t size);

 private:
  std::uint32_t size_;
  std::uint32_t used_ = 0;
  ErrorHandler handler_;
};

// The station-wide heap (size from --heap).
Heap& TheHeap();

}  // namespace qx::platform
