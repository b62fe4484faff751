// The rings and the line arithmetic of the serial driver: plain code, no I/O.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

#include "platform/serial.h"

namespace qx::platform::serial {

// A size of 0 becomes 1, because the indices are taken modulo the size.
Ring::Ring(std::uint16_t size, std::uint8_t emptyFlag, std::uint8_t fullFlag)
    : bytes_(size == 0 ? 1 : size), emptyFlag_(emptyFlag), fullFlag_(fullFlag) {}

// Put and Take step their index first and then touch the slot, so each index names the slot used
// last. Equal indices mean empty or full alike; the flags in the caller's status byte tell which,
// and every slot can be filled. Pass the same status byte to all calls on one ring.
bool Ring::Put(std::uint8_t b, std::uint8_t& status) {
  if ((status & fullFlag_) != 0) return false;
  write_ = static_cast<std::uint16_t>((write_ + 1) % bytes_.size());
  bytes_[write_] = b;
  status = static_cast<std::uint8_t>(status & ~emptyFlag_);
  if (write_ == read_) status |= fullFlag_;
  return true;
}

bool Ring::Take(std::uint8_t& b, std::uint8_t& status) {
  if ((status & emptyFlag_) != 0) return false;
  read_ = static_cast<std::uint16_t>((read_ + 1) % bytes_.size());
  b = bytes_[read_];
  status = static_cast<std::uint8_t>(status & ~fullFlag_);
  if (read_ == write_) status |= emptyFlag_;
  return true;
}

void Ring::Clear(std::uint8_t& status) {
  write_ = read_ = 0;
  status = static_cast<std::uint8_t>((status & ~fullFlag_) | emptyFlag_);
}

std::size_t Ring::Peek(std::uint8_t* out, std::size_t max, std::uint8_t status) const {
  const std::size_t n = std::min(max, Count(status));
  std::size_t at = read_;
  for (std::size_t i = 0; i < n; ++i) {
    at = (at + 1) % bytes_.size();
    out[i] = bytes_[at];
  }
  return n;
}

std::size_t Ring::Count(std::uint8_t status) const {
  if ((status & emptyFlag_) != 0) return 0;
  if ((status & fullFlag_) != 0) return bytes_.size();
  // With 8 slots, read_ at 6 and write_ at 1 give (1 + 8 - 6) % 8 = 3 bytes.
  return (write_ + bytes_.size() - read_) % bytes_.size();
}

LineSetting ComputeLine(std::int32_t baud, int dataBits, char parity, int stopBits) {
  if (baud < 50) baud = 50;
  if (baud > 115200) baud = 115200;
  LineSetting s;
  // 9600 baud gives 12. The limits above keep the divisor between 1 and 2304.
  s.divisor = static_cast<std::uint16_t>(std::lround(115200.0 / baud));
  // A size outside 5 to 8 counts as 8 bits. For 7 data bits, 2 stop bits and even parity the parts
  // are 0x02, 0x04 and 0x18, together 0x1E.
  std::uint8_t lc = (dataBits >= 5 && dataBits <= 8) ? static_cast<std::uint8_t>(dataBits - 5) : 3;
  if (stopBits == 2) lc |= 0x04;
  switch (std::toupper(static_cast<unsigned char>(parity))) {
    case 'E': lc |= 0x18; break;
    case 'O': lc |= 0x08; break;
    case 'M': lc |= 0x28; break;
    case 'S': lc |= 0x38; break;
    default: break;
  }
  s.lineControl = lc;
  return s;
}

LineParameters ParseLineParameters(std::string_view text) {
  LineParameters p;
  std::istringstream in{std::string(text)};
  std::string word;
  auto number = [](const std::string& w, std::int32_t* out) {
    try {
      std::size_t used = 0;
      long v = std::stol(w, &used, 10);
      if (used != w.size()) return false;
      *out = static_cast<std::int32_t>(v);
      return true;
    } catch (...) {
      return false;
    }
  };
  std::int32_t v = 0;
  // The order is data bits, parity, stop bits, baud. A word that is not wholly a number is used up
  // but leaves its default, so the later ones keep their places.
  if (in >> word && number(word, &v)) p.dataBits = v;
  if (in >> word) p.parity = word[0];
  if (in >> word && number(word, &v)) p.stopBits = v;
  if (in >> word && number(word, &v)) p.baud = v;
  return p;
}

}  // namespace qx::platform::serial
