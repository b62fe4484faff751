#include "channel/display_buffer.h"

#include <algorithm>

#include "platform/heap.h"

namespace qx::channel {

bool& RedrawNeeded() {
  static bool flag = false;
  return flag;
}

DisplayBuffer::DisplayBuffer(std::int32_t maxLines, std::uint32_t byteBudget)
    : maxLines_(std::max<std::int32_t>(maxLines, 1)), budget_(byteBudget) {}

DisplayBuffer::~DisplayBuffer() { ClearLines(); }

void DisplayBuffer::DropOldest() {
  const std::uint32_t cost = platform::Heap::LineCost(static_cast<std::uint32_t>(lines_.front().size()));
  platform::TheHeap().Release(cost);
  bytes_ -= cost;
  lines_.pop_front();
}

void DisplayBuffer::TrimToLimits() {
  // The newest line stays even when it alone is over the budget.
  while (lines_.size() > 1 && bytes_ > budget_) DropOldest();
  while (static_cast<std::int32_t>(lines_.size()) > maxLines_) DropOldest();
}

std::string DisplayBuffer::LineText(std::size_t n) const { return n < lines_.size() ? lines_[n] : std::string(); }

bool DisplayBuffer::AddLine(std::string_view line) {
  line = line.substr(0, lineWidth_);
  const std::uint32_t cost = platform::Heap::LineCost(static_cast<std::uint32_t>(line.size()));
  while (!platform::TheHeap().Allocate(cost)) {
    if (lines_.empty()) return false;
    DropOldest();
  }
  lines_.emplace_back(line);
  bytes_ += cost;
  TrimToLimits();
  return true;
}

bool DisplayBuffer::SetLine(std::size_t n, std::string_view line) {
  if (n >= lines_.size()) return false;
  line = line.substr(0, lineWidth_);
  const std::uint32_t oldCost = platform::Heap::LineCost(static_cast<std::uint32_t>(lines_[n].size()));
  const std::uint32_t newCost = platform::Heap::LineCost(static_cast<std::uint32_t>(line.size()));
  if (newCost > oldCost && !platform::TheHeap().Allocate(newCost - oldCost)) return false;
  if (newCost < oldCost) platform::TheHeap().Release(oldCost - newCost);
  lines_[n].assign(line);
  bytes_ = bytes_ - oldCost + newCost;
  return true;
}

bool DisplayBuffer::InsertLine(std::size_t n, std::string_view line) {
  if (n > lines_.size()) return false;
  line = line.substr(0, lineWidth_);
  const std::uint32_t cost = platform::Heap::LineCost(static_cast<std::uint32_t>(line.size()));
  if (!platform::TheHeap().Allocate(cost)) return false;
  lines_.emplace(lines_.begin() + static_cast<std::ptrdiff_t>(n), line);
  bytes_ += cost;
  return true;
}

void DisplayBuffer::RemoveLine(std::size_t n) {
  if (n >= lines_.size()) return;
  const std::uint32_t cost = platform::Heap::LineCost(static_cast<std::uint32_t>(lines_[n].size()));
  platform::TheHeap().Release(cost);
  bytes_ -= cost;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(n));
}

void DisplayBuffer::RemoveLastLine() {
  if (lines_.empty()) return;
  const std::uint32_t cost = platform::Heap::LineCost(static_cast<std::uint32_t>(lines_.back().size()));
  platform::TheHeap().Release(cost);
  bytes_ -= cost;
  lines_.pop_back();
}

void DisplayBuffer::ClearLines() {
  while (!lines_.empty()) DropOldest();
}

void DisplayBuffer::SetLimits(std::int32_t maxLines, std::uint32_t byteBudget) {
  maxLines_ = std::max<std::int32_t>(maxLines, 1);
  budget_ = byteBudget;
  TrimToLimits();
}

void DisplayBuffer::MarkNewText(bool flag) {
  newText = flag;
  if (flag) RedrawNeeded() = true;
}

}  // namespace qx::channel
