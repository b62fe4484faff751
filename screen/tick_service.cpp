#include "screen/tick_service.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/poller.h"
#include "toolkit/toolkit.h"

namespace qx::screen {
namespace {

constexpr std::int64_t kMsPerDay = 86400000;
// After a long stall (a suspended machine) only the last minute of ticks is
// run; that is still more than the watchdog's 1000 ticks.
constexpr std::int64_t kMaxCatchUp = 1092;

std::int64_t MsOfDay(const platform::DateTime& t) {
  return ((static_cast<std::int64_t>(t.hour) * 60 + t.minute) * 60 + t.second) * 1000 +
         static_cast<std::int64_t>(t.hundredths) * 10;
}

std::int64_t TicksIn(std::int64_t ms) { return ms * platform::kTicksPerDay / kMsPerDay; }

}  // namespace

TickService::TickService() { Resync(); }

TickService::~TickService() { Detach(); }

int TickService::Register(Handler handler, Busy busy) {
  if (!handler) return 0;
  if (entries_.empty()) Resync();  // time that passed with no handler is not owed
  entries_.push_back({nextId_, std::move(handler), std::move(busy), false});
  return nextId_++;
}

void TickService::Unregister(int id) {
  for (Entry& e : entries_)
    if (e.id == id) e.removed = true;
  if (running_ == 0) Compact();
}

bool TickService::Registered(int id) const {
  return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id && !e.removed; });
}

int TickService::Handlers() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; }));
}

void TickService::Compact() {
  std::erase_if(entries_, [](const Entry& e) { return e.removed; });
}

bool TickService::AnyBusy() const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [](const Entry& e) { return !e.removed && (!e.busy || e.busy()); });
}

void TickService::Resync() {
  const platform::Clock& clock = platform::TheClock();
  lastBios_ = clock.Ticks();
  lastMono_ = clock.MonotonicMs();
}

void TickService::RunOneTick() {
  ++count_;
  ++running_;
  // Handlers registered during the tick run from the next one.
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (entries_[i].removed) continue;
    const Handler h = entries_[i].handler;  // the entry may move when a handler registers
    h();
  }
  --running_;
  if (running_ == 0) Compact();
}

int TickService::RunDue() {
  if (running_ > 0) return 0;
  const platform::Clock& clock = platform::TheClock();
  const std::uint32_t bios = clock.Ticks();
  const std::int64_t mono = clock.MonotonicMs();
  std::int64_t ticks = (static_cast<std::int64_t>(bios) - lastBios_ + platform::kTicksPerDay) % platform::kTicksPerDay;
  // The BIOS count follows the time of day; when that was set, the clock
  // that never jumps says how much time really passed.
  const std::int64_t real = TicksIn(std::max<std::int64_t>(mono - lastMono_, 0));
  const std::int64_t slack = 2 + real / 8;
  if (ticks > real + slack || ticks + slack < real) ticks = real;
  lastBios_ = bios;
  lastMono_ = mono;
  ticks = std::min(ticks, kMaxCatchUp);
  int ran = 0;
  for (std::int64_t i = 0; i < ticks; ++i) {
    // Nobody has work: the remaining ticks would change nothing.
    if (!AnyBusy()) break;
    RunOneTick();
    ++ran;
  }
  if (ran > 0 && afterTicks_) afterTicks_();
  return ran;
}

std::int64_t TickService::NextBoundaryMs() const {
  const platform::Clock& clock = platform::TheClock();
  const std::int64_t mono = clock.MonotonicMs();
  const std::int64_t ms = MsOfDay(clock.LocalNow());
  const std::int64_t next = TicksIn(ms) + 1;
  const std::int64_t at = (next * kMsPerDay + platform::kTicksPerDay - 1) / platform::kTicksPerDay;
  return mono + std::clamp<std::int64_t>(at - ms, 1, 60);
}

std::int64_t TickService::NextTickMs() const { return AnyBusy() ? NextBoundaryMs() : -1; }

void TickService::Sleep(std::int64_t ms) {
  ms = std::clamp<std::int64_t>(ms, 1, 1000);
  if (sleeper_) sleeper_(static_cast<int>(ms));
  else platform::ThePoller().Wait(static_cast<int>(ms));
}

void TickService::WaitUntil(std::int64_t untilMs) {
  for (;;) {
    RunDue();
    const std::int64_t now = platform::TheClock().MonotonicMs();
    if (now >= untilMs) return;
    const std::int64_t next = NextTickMs();
    Sleep(next >= 0 ? std::min(untilMs, next) - now : untilMs - now);
  }
}

void TickService::WaitTicks(int ticks) {
  if (ticks <= 0) return;
  const platform::Clock& clock = platform::TheClock();
  const std::uint32_t start = clock.Ticks();
  // A clock set meanwhile must not make the wait endless.
  const std::int64_t latest = clock.MonotonicMs() + (static_cast<std::int64_t>(ticks) + 2) * kMsPerDay / platform::kTicksPerDay;
  for (;;) {
    RunDue();
    const std::int64_t passed = (static_cast<std::int64_t>(clock.Ticks()) - start + platform::kTicksPerDay) % platform::kTicksPerDay;
    const std::int64_t now = clock.MonotonicMs();
    if (passed >= ticks || now >= latest) return;
    Sleep(NextBoundaryMs() - now);
  }
}

void TickService::AttachTo(tk::Toolkit& tk) {
  Detach();
  attached_ = &tk;
  attachedSerial_ = tk.Serial();
  deadlineId_ = tk.Input().AddDeadline([this, &tk] {
    if (RunDue() > 0) tk.Flush();
    return NextTickMs();
  });
}

void TickService::Detach() {
  // The toolkit may be gone already; then its deadline went with it.
  if (attached_ != nullptr && tk::HasToolkit() && tk::TheToolkit().Serial() == attachedSerial_)
    attached_->Input().RemoveDeadline(deadlineId_);
  attached_ = nullptr;
  deadlineId_ = -1;
}

TickService& TheTicks() {
  // Never destroyed: handlers and sinks may outlive any exit order.
  static TickService* const instance = new TickService;
  return *instance;
}

}  // namespace qx::screen
