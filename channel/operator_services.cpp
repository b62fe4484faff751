/*
 * Keeps the installed services and the two texts in function-local statics, each set up on first
 * use, so callers do not depend on the start-up order of source files.
 */
#include "channel/operator_services.h"

#include "platform/cp437.h"

namespace qx::channel {
namespace {

constexpr std::size_t kStationText = 255;

OperatorServices*& Installed() {
  static OperatorServices* services = nullptr;
  return services;
}

}  // namespace

OperatorServices& TheOperatorServices() {
  static OperatorServices none;
  return Installed() != nullptr ? *Installed() : none;
}
void SetOperatorServices(OperatorServices* services) { Installed() = services; }

// Writing through the reference skips the cut that SetHintText makes.
std::string& HintText() {
  static std::string text;
  return text;
}
void SetHintText(std::string_view text) { HintText() = cp437::Cut(text, kStationText); }

std::string& PasteText() {
  static std::string text;
  return text;
}
void SetPasteText(std::string_view text) { PasteText() = cp437::Cut(text, kStationText); }

}  // namespace qx::channel
