// The memory budget of the text buffers: every budgeted buffer gets its
// share of the budget in proportion to its configured size, and when the
// counted heap runs dry the budget is lowered and shared out again, so the
// buffers give back their oldest lines before the station has to stop.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qx::channel {
class DisplayBuffer;
}
namespace qx::platform {
class Heap;
}

namespace qx::core {

struct BudgetedBuffer {
  channel::DisplayBuffer* buffer = nullptr;
  std::int32_t sizeItem = 0;
};

// The sum of the size items (negative items count as 0).
std::int32_t SizeTotal(const std::vector<BudgetedBuffer>& buffers);

// Each buffer's byte budget := budget × size item / size total, rounded to
// the nearest byte; then it trims itself. A total of 0 gives every buffer 0.
void ShareMemory(std::int32_t budget, std::int32_t sizeTotal, const std::vector<BudgetedBuffer>& buffers);

// The budget and its buffers, as the memory guard sees them.
class MemoryGuard {
 public:
  // Exit code of the out-of-memory report.
  static constexpr int kOutOfMemoryExit = 2;

  // Filled by the start-up; the buffers are the station's.
  std::int32_t* vMembuff = nullptr;
  std::uint32_t startMemory = 0;
  std::function<std::vector<BudgetedBuffer>()> buffers;
  // Saves the state files without progress (the report tries it first).
  std::function<void()> saveState;
  // Shows the report's lines and ends the process (exit code 2).
  std::function<void(const std::vector<std::string>& lines)> report;

  void Share(platform::Heap& heap) const;
  // The heap's error handler after the start-up: true to have the request
  // tried again, false for a null result (a request of 0 bytes).
  bool Handle(platform::Heap& heap, std::uint32_t request) const;
  // The report's lines for a request that could not be met.
  std::vector<std::string> ReportLines(const platform::Heap& heap, std::uint32_t request) const;
};

// The heap's error handler during the start-up: a null result for 0 bytes,
// any other request is fatal (message 304 with the free heap and the
// largest free block).
bool StartupHeapCheck(platform::Heap& heap, std::uint32_t request);
// The fatal text of that check.
std::string StartupHeapText(const platform::Heap& heap);

}  // namespace qx::core
