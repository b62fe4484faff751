// The spy: ten slots, each following the conversation between one pair of
// other stations in the monitor. The monitor hands it every header and the
// lines of the information part that follows; a slot keeps the text in the
// order sent, drops what was sent again, notes link set-up and tear-down and
// can write everything to a spy file. AutoSpy opens a slot by itself when a
// watched station starts talking.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tnc/spy/spy_slot.h"

namespace qx::tnc {

class Spy {
 public:
  static constexpr int kSlots = 10;
  static constexpr std::size_t kAutoSpyCalls = 25;
  static constexpr std::size_t kAutoSpyWidth = 6;

  Spy();
  ~Spy();
  Spy(const Spy&) = delete;
  Spy& operator=(const Spy&) = delete;

  // Slot i + 1.
  SpySlot& operator[](std::size_t i) { return slots_[i]; }
  const SpySlot& operator[](std::size_t i) const { return slots_[i]; }
  std::array<SpySlot, kSlots>& Slots() { return slots_; }
  // Slot n (1..10), or null.
  SpySlot* Slot(int n);

  // The spy directory (a DOS path) the files go to.
  void SetDirectory(std::string dosPath) { directory_ = std::move(dosPath); }
  const std::string& Directory() const { return directory_; }
  // The watched calls: without SSID, upper case, 6 characters, at most 25.
  void SetAutoSpy(const std::vector<std::string>& calls);
  const std::vector<std::string>& AutoSpyList() const { return autoSpy_; }
  void SetTimeout(std::uint16_t minutes) { timeout_ = minutes; }
  std::uint16_t Timeout() const { return timeout_; }

  // --- the monitor's side -------------------------------------------------
  // Every new header ends the information part of the last one.
  void ClearCurrent() { current_ = nullptr; }
  // A header heard on `port`: the first slot that follows the pair gets it
  // (direction 1 from callA, 2 from callB); an information frame that no
  // slot follows may open one by AutoSpy. A header with an information
  // part makes its slot the current one.
  void Monitored(int port, std::string_view source, std::string_view destination, std::string_view control,
                 bool withInfo);
  // One line of the information part after the current slot's header.
  void SpyInfo(std::string_view text) {
    if (current_ != nullptr) SpyInfo(text, *current_);
  }
  SpySlot* Current() const { return current_; }

  // The first active slot that follows the pair: 1 from a to b, 2 from b to
  // a; 0 when none does.
  int Match(std::string_view source, std::string_view destination, SpySlot** slot);
  void SpyFrame(std::uint8_t direction, std::string_view control, SpySlot& slot);
  void SpyInfo(std::string_view text, SpySlot& slot);
  bool AutoSpy(std::string_view source, std::string_view destination, int port);

  // --- the operator's side --------------------------------------------------
  void StartSpy(std::string_view a, std::string_view b, int port, SpySlot& slot);
  // Nothing unless the slot is active and set to end by itself (the
  // operator's stop sets autoClose first).
  void StopSpy(SpySlot& slot);
  // Once a minute for every slot.
  void SpyTimeoutCheck(SpySlot& slot);
  void SpyTimeoutChecks();
  // Whether an active slot other than `except` follows the pair on the
  // port, in either order.
  bool Followed(std::string_view a, std::string_view b, int port, const SpySlot* except = nullptr) const;

  // The spy file: SPY\<callA>\<callB>.SPY, calls without SSID, appended.
  // A call that is not a plain name of letters and digits, or a file that
  // cannot be opened, leaves the slot without a file.
  bool OpenSpyFile(SpySlot& slot);
  void CloseSpyFile(SpySlot& slot);
  void CloseSpyFiles();
  // The path the slot's file has, empty when its calls make no name.
  std::string SpyFilePath(const SpySlot& slot) const;

  // The argument of messages 5, 6, 30 and 31.
  std::string Description(const SpySlot& slot) const;
  struct Title {
    std::string text;
    bool toFile = false;     // flag S
    bool autoClose = false;  // flag A
  };
  Title MakeTitle(const SpySlot& slot) const;

 private:
  void WriteLine(SpySlot& slot, std::uint8_t kind, std::uint8_t digit, std::string_view text);
  void Note(SpySlot& slot, std::string_view text);

  std::array<SpySlot, kSlots> slots_;
  SpySlot* current_ = nullptr;
  std::string directory_ = "C:\\QX\\SPY";
  std::vector<std::string> autoSpy_;
  std::uint16_t timeout_ = 0;
};

// A call without its SSID (the text from the first "-" on).
std::string WithoutSsid(std::string_view call);

}  // namespace qx::tnc
