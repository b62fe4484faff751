/*
 * Supplies the customary PC values for COM 1 to 4; COM 3, for instance, gets 0x3E8, IRQ 4 and
 * "/dev/ttyS2".
 */
#include "settings/link_config.h"

namespace qx {

SerialLineConfig SerialLineConfig::Default(int n) {
  static constexpr std::uint16_t kAddresses[] = {0x3F8, 0x2F8, 0x3E8, 0x2E8};
  static constexpr std::uint8_t kIrqs[] = {4, 3, 4, 3};
  SerialLineConfig line;
  // Any other number keeps address 0 and no device.
  if (n >= 1 && n <= 4) {
    line.address = kAddresses[n - 1];
    line.irq = kIrqs[n - 1];
    line.device = "/dev/ttyS" + std::to_string(n - 1);
  }
  return line;
}

}  // namespace qx
