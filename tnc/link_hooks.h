// What the TNC link needs of the screen, the keyboard and the station core.
// The screen (centre bar, progress line) and the core (fatal errors, the
// orderly shutdown) install their handlers here; until then texts go
// nowhere, no key is ever waiting and a fatal error ends the program.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

namespace qx::tnc {

constexpr int kKeyEnter = 13;
constexpr int kKeyEsc = 27;
constexpr int kKeyAltX = 301;

// The exit code of a shutdown asked for during a resynchronisation.
constexpr int kExitDuringResync = 5;

struct LinkHooks {
  // The centre bar of the screen (shown over everything) and its removal.
  std::function<void(std::string_view text)> showCentreBar;
  std::function<void()> hideCentreBar;
  // The start-up progress screen: writes at the cursor, and moves the
  // cursor back by the given number of columns.
  std::function<void(std::string_view text)> writeProgress;
  std::function<void(int columns)> progressBack;
  // The next waiting key, taken from the keyboard; nothing when none waits.
  std::function<std::optional<int>()> takeKey;
  // Whether a key is waiting (left in the keyboard).
  std::function<bool()> keyWaiting;
  // An orderly shutdown with the exit code; the main loop ends after the
  // current operation.
  std::function<void(int exitCode)> requestShutdown;
  // A fatal error: the text on the screen, exit code 1. The default never
  // returns; a handler that returns makes the operation fail.
  std::function<void(std::string_view text)> fatal;
};

LinkHooks& TheLinkHooks();

// The hooks' operations with their defaults.
void ShowCentreBar(std::string_view text);
void HideCentreBar();
void WriteProgress(std::string_view text);
void ProgressBack(int columns);
std::optional<int> TakeKey();
bool KeyWaiting();
void RequestShutdown(int exitCode);
void LinkFatal(std::string_view text);

}  // namespace qx::tnc
