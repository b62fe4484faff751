/*
 * Builds a driver from the radio text by parsing it, making the radio and wrapping that in a TNC,
 * or returns null at the first failure.
 */
#include "emulator/tfpcx_driver.h"

namespace qx::emulator {

std::unique_ptr<TfpcxDriver> TfpcxDriver::Create(const std::string& radioText, const RadioContext& context,
                                                 std::string* error, const TncConfig& config) {
  RadioSetting setting;
  if (!ParseRadioSetting(radioText, &setting, error)) return nullptr;
  std::unique_ptr<Radio> radio = MakeRadio(setting, context, error);
  if (!radio) return nullptr;
  // Ownership nests: the driver holds the TNC and the TNC the radio, so destroying the driver ends
  // all three.
  return std::make_unique<TfpcxDriver>(std::make_unique<Tnc>(config, std::move(radio)));
}

}  // namespace qx::emulator
