#include "tnc/link_hooks.h"

#include "platform/fatal.h"

namespace qx::tnc {

LinkHooks& TheLinkHooks() {
  static LinkHooks hooks;
  return hooks;
}

void ShowCentreBar(std::string_view text) {
  if (TheLinkHooks().showCentreBar) TheLinkHooks().showCentreBar(text);
}
void HideCentreBar() {
  if (TheLinkHooks().hideCentreBar) TheLinkHooks().hideCentreBar();
}
void WriteProgress(std::string_view text) {
  if (TheLinkHooks().writeProgress) TheLinkHooks().writeProgress(text);
}
void ProgressBack(int columns) {
  if (TheLinkHooks().progressBack) TheLinkHooks().progressBack(columns);
}
std::optional<int> TakeKey() {
  if (TheLinkHooks().takeKey) return TheLinkHooks().takeKey();
  return std::nullopt;
}
bool KeyWaiting() { return TheLinkHooks().keyWaiting ? TheLinkHooks().keyWaiting() : false; }
void RequestShutdown(int exitCode) {
  if (TheLinkHooks().requestShutdown) TheLinkHooks().requestShutdown(exitCode);
}
void LinkFatal(std::string_view text) {
  if (TheLinkHooks().fatal) {
    TheLinkHooks().fatal(text);
    return;
  }
  Fatal(text);
}

}  // namespace qx::tnc
