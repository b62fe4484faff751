// comN_par comes from the settings file: any text must give line
// parameters that read back the same when written, and a UART setting the
// chip can take.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/serial.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const qx::platform::serial::LineParameters p = qx::platform::serial::ParseLineParameters(text);
  if (std::isspace(static_cast<unsigned char>(p.parity))) std::abort();
  const std::string again = std::to_string(p.dataBits) + " " + p.parity + " " + std::to_string(p.stopBits) + " " +
                            std::to_string(p.baud);
  const qx::platform::serial::LineParameters q = qx::platform::serial::ParseLineParameters(again);
  if (q.dataBits != p.dataBits || q.parity != p.parity || q.stopBits != p.stopBits || q.baud != p.baud) std::abort();
  const qx::platform::serial::LineSetting line =
      qx::platform::serial::ComputeLine(p.baud, p.dataBits, p.parity, p.stopBits);
  if (line.divisor < 1 || line.divisor > 2304 || (line.lineControl & 0xC0) != 0) std::abort();
  return 0;
}
