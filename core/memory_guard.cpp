#include "core/memory_guard.h"

#include <cmath>

#include "channel/display_buffer.h"
#include "platform/fatal.h"
#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "platform/heap.h"

namespace qx::core {

std::int32_t SizeTotal(const std::vector<BudgetedBuffer>& buffers) {
  std::int64_t total = 0;
  for (const BudgetedBuffer& b : buffers) total += std::max<std::int32_t>(b.sizeItem, 0);
  return static_cast<std::int32_t>(std::min<std::int64_t>(total, INT32_MAX));
}

void ShareMemory(std::int32_t budget, std::int32_t sizeTotal, const std::vector<BudgetedBuffer>& buffers) {
  for (const BudgetedBuffer& b : buffers) {
    if (b.buffer == nullptr) continue;
    std::uint32_t bytes = 0;
    if (sizeTotal > 0 && budget > 0 && b.sizeItem > 0) {
      const double share = std::round(static_cast<double>(budget) * b.sizeItem / sizeTotal);
      bytes = static_cast<std::uint32_t>(std::min(share, static_cast<double>(UINT32_MAX)));
    }
    b.buffer->SetLimits(b.buffer->MaxLines(), bytes);
    b.buffer->TrimToLimits();
  }
}

void MemoryGuard::Share(platform::Heap&) const {
  if (vMembuff == nullptr || !buffers) return;
  const std::vector<BudgetedBuffer> list = buffers();
  ShareMemory(*vMembuff, SizeTotal(list), list);
}

bool MemoryGuard::Handle(platform::Heap& heap, std::uint32_t request) const {
  if (request == 0) return false;
  while (heap.LargestBlock() < request) {
    if (vMembuff != nullptr && *vMembuff >= 0 && static_cast<std::uint32_t>(*vMembuff) >= request) {
      *vMembuff -= static_cast<std::int32_t>(request);
      Share(heap);
      continue;
    }
    const std::vector<std::string> lines = ReportLines(heap, request);
    if (report) report(lines);
    return false;  // only reached when the report did not end the process
  }
  Share(heap);
  return true;
}

std::vector<std::string> MemoryGuard::ReportLines(const platform::Heap& heap, std::uint32_t request) const {
  auto bytes = [](std::int64_t n) { return std::to_string(n) + " bytes"; };
  return {
      "Fatal program error: out of memory",
      "Block request  =" + bytes(request),
      "Startmemsize   =" + bytes(startMemory),
      "Total avail    =" + bytes(heap.Free()),
      "Max block avail=" + bytes(heap.LargestBlock()),
      "global.vMembuff=" + bytes(vMembuff != nullptr ? *vMembuff : 0),
      "",
      "PROTECTED MODE VERSION:",
      "Try to make some more conventional/extended/ems memory available.",
      "Otherwise boot the system \"empty\". (using F8 or a boot diskette)",
      "",
      "Otherwise change some memory settings in the CONFIG.INI file",
      "",
  };
}

std::string StartupHeapText(const platform::Heap& heap) {
  return MessageText(text::kMsgOutOfHeap) + " " + std::to_string(heap.Free()) + " " +
         std::to_string(heap.LargestBlock());
}

bool StartupHeapCheck(platform::Heap& heap, std::uint32_t request) {
  if (request == 0) return false;
  Fatal(StartupHeapText(heap));
}

}  // namespace qx::core
