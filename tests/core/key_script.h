// A headless station driven by the operator's keys: each step waits until
// its condition holds (the screen shows a text, a value changed), then
// types its keys. The station leaves with Alt-X after the last step, or
// when the time is up; the steps not reached are reported.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "core/station.h"
#include "tests/core/template_drive.h"
#include "toolkit/key_codes.h"

namespace qx::core {

struct KeyStep {
  std::string what;                    // named in the failure message
  std::function<bool(Station&)> ready;  // null: at once
  std::vector<int> keys;
};

// Key codes of a text typed as it stands.
inline std::vector<int> Typed(const std::string& text) {
  std::vector<int> keys;
  for (char c : text) keys.push_back(static_cast<unsigned char>(c));
  return keys;
}

// Joins key lists.
inline std::vector<int> Keys(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> keys;
  for (const auto& p : parts) keys.insert(keys.end(), p.begin(), p.end());
  return keys;
}

// The screen's text, rows joined by newlines.
inline std::string ScreenText(const tk::HeadlessBackend& display) {
  std::string text;
  for (int y = 1; y <= display.Rows(); ++y) {
    for (int x = 1; x <= tk::kColumns; ++x) text += static_cast<char>(display.Shown(x, y).ch);
    text += '\n';
  }
  return text;
}

// Runs the steps on a started station; `inspect` sees it after its main
// loop, before the shutdown. Returns the number of steps done.
inline std::size_t RunKeySteps(HeadlessStation& station, std::vector<KeyStep> steps, int seconds,
                               const std::function<void(Station&)>& inspect = {}) {
  tk::KeyInput& input = station.tk.Input();
  const tk::KeyInput::IdleHook idle = input.Idle();
  Station& s = station.run.TheStation();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  std::size_t done = 0;
  bool leaving = false;
  std::int64_t nextLeave = 0;
  std::string screenAtEnd;
  input.SetIdle([&]() {
    // Leaving: Esc closes what a failed step left open, Alt-X ends the
    // station; again now and then until the main loop has ended.
    if (leaving && platform::TheClock().MonotonicMs() >= nextLeave) {
      nextLeave = platform::TheClock().MonotonicMs() + 500;
      input.Push(tk::key::kEsc);
      input.Push(tk::key::Alt('x'));
    }
    if (!leaving) {
      if (done < steps.size() && (!steps[done].ready || steps[done].ready(s))) {
        for (int k : steps[done].keys) input.Push(k);
        ++done;
      } else if (done == steps.size() || std::chrono::steady_clock::now() >= until) {
        leaving = true;
        screenAtEnd = ScreenText(station.display);
        if (done == steps.size()) {
          input.Push(tk::key::Alt('x'));
          nextLeave = platform::TheClock().MonotonicMs() + 5000;
        }
      }
    }
    return idle();
  });
  const int wake = input.AddDeadline([] { return platform::TheClock().MonotonicMs() + 100; });
  const int code = station.run.MainLoop();
  if (inspect) inspect(s);
  station.run.Shutdown(code);
  input.RemoveDeadline(wake);
  input.SetIdle(idle);
  if (done < steps.size()) ADD_FAILURE() << "step not reached: " << steps[done].what << "\n" << screenAtEnd;
  return done;
}

}  // namespace qx::core
