// A field for a whole number between two limits. Only digits and a leading
// minus go in; a value outside the limits is brought to the nearest limit
// when the focus leaves the field or the dialog ends.
#pragma once

#include <cstdint>

#include "toolkit/text_field.h"

namespace qx::tk {

class NumberField : public TextField {
 public:
  NumberField(int column, int row, int width, std::int32_t lowest, std::int32_t highest, std::string label);

  std::int32_t Number() const;
  void SetNumber(std::int32_t v);
  std::int32_t Lowest() const { return lowest_; }
  std::int32_t Highest() const { return highest_; }
  void Commit() override;

 protected:
  bool Accepts(unsigned char c) const override;

 private:
  std::int32_t lowest_, highest_;
};

}  // namespace qx::tk
