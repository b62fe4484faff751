// What a list view shows: numbered lines (from 1), owned elsewhere.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qx::tk {

class LineSource {
 public:
  virtual ~LineSource() = default;
  virtual int Count() const = 0;
  // Line i, 1 <= i <= Count().
  virtual std::string_view Line(int i) const = 0;
};

class VectorLines : public LineSource {
 public:
  explicit VectorLines(const std::vector<std::string>* lines = nullptr) : lines_(lines) {}
  void Bind(const std::vector<std::string>* lines) { lines_ = lines; }
  int Count() const override { return lines_ ? static_cast<int>(lines_->size()) : 0; }
  std::string_view Line(int i) const override { return (*lines_)[static_cast<std::size_t>(i - 1)]; }

 private:
  const std::vector<std::string>* lines_;
};

}  // namespace qx::tk
