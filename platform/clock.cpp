#include "platform/clock.h"

#include <ctime>

namespace qx::platform {
namespace {

constexpr std::int64_t kMsPerDay = 86400000;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's
// days_from_civil), valid for any year.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int* year, int* month, int* day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  *year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
  *month = static_cast<int>(m);
  *day = static_cast<int>(d);
}

int DayOfWeek(std::int64_t daysSince1970) {
  // 1970-01-01 was a Thursday.
  const std::int64_t w = (daysSince1970 + 4) % 7;
  return static_cast<int>(w < 0 ? w + 7 : w);
}

const std::int64_t kEpoch1980 = DaysFromCivil(1980, 1, 1);

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

class SystemClock : public Clock {
 public:
  DateTime LocalNow() const override {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    localtime_r(&ts.tv_sec, &tm);
    DateTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    // A leap second shows as the last second of the minute.
    t.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;
    t.hundredths = static_cast<int>(ts.tv_nsec / 10000000);
    t.dayOfWeek = tm.tm_wday;
    return t;
  }
  std::int64_t MonotonicMs() const override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
  }
  std::int64_t MonotonicUs() const override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
  }
};

SystemClock& System() {
  static SystemClock clock;
  return clock;
}

Clock* g_clock = nullptr;

std::int64_t MsOfDay(const DateTime& t) {
  return ((static_cast<std::int64_t>(t.hour) * 60 + t.minute) * 60 + t.second) * 1000 +
         static_cast<std::int64_t>(t.hundredths) * 10;
}

}  // namespace

DosDateTime PackDateTime(const DateTime& t) {
  // The packed form holds 1980..2107; other years are pinned to its ends.
  const auto year = static_cast<std::uint32_t>(Clamp(t.year, 1980, 2107) - 1980);
  const auto month = static_cast<std::uint32_t>(Clamp(t.month, 1, 12));
  const auto day = static_cast<std::uint32_t>(Clamp(t.day, 1, 31));
  const auto hour = static_cast<std::uint32_t>(Clamp(t.hour, 0, 23));
  const auto minute = static_cast<std::uint32_t>(Clamp(t.minute, 0, 59));
  const auto second = static_cast<std::uint32_t>(Clamp(t.second, 0, 59));
  return (year << 25) | (month << 21) | (day << 16) | (hour << 11) | (minute << 5) | (second / 2);
}

DateTime UnpackDateTime(DosDateTime packed) {
  DateTime t;
  t.year = static_cast<int>(packed >> 25) + 1980;
  t.month = static_cast<int>((packed >> 21) & 0x0F);
  t.day = static_cast<int>((packed >> 16) & 0x1F);
  t.hour = static_cast<int>((packed >> 11) & 0x1F);
  t.minute = static_cast<int>((packed >> 5) & 0x3F);
  t.second = static_cast<int>(packed & 0x1F) * 2;
  t.hundredths = 0;
  const unsigned m = static_cast<unsigned>(Clamp(t.month, 1, 12));
  const unsigned d = static_cast<unsigned>(Clamp(t.day, 1, 31));
  t.dayOfWeek = DayOfWeek(DaysFromCivil(t.year, m, d));
  return t;
}

std::int32_t DurationSeconds(DosDateTime from, DosDateTime to) {
  // Both values become a real day count plus the seconds of the day, so
  // midnight, month and year ends (and leap days) come out right. Fields out
  // of range in a damaged value are pinned rather than trusted.
  auto unpack = [](DosDateTime v) {
    const DateTime t = UnpackDateTime(v);
    const std::int64_t days = DaysFromCivil(t.year, static_cast<unsigned>(Clamp(t.month, 1, 12)),
                                            static_cast<unsigned>(Clamp(t.day, 1, 31)));
    return days * 86400 + (Clamp(t.hour, 0, 23) * 60 + Clamp(t.minute, 0, 59)) * 60 +
           Clamp(t.second, 0, 59);
  };
  return static_cast<std::int32_t>(unpack(to) - unpack(from));
}

std::uint32_t Clock::Ticks() const {
  const std::int64_t ms = MsOfDay(LocalNow());
  auto ticks = static_cast<std::uint32_t>(ms * kTicksPerDay / kMsPerDay);
  return ticks >= kTicksPerDay ? kTicksPerDay - 1 : ticks;
}

std::int32_t Clock::SecondsOfDay() const {
  const DateTime t = LocalNow();
  return (t.hour * 60 + t.minute) * 60 + t.second;
}

Clock& TheClock() { return g_clock != nullptr ? *g_clock : System(); }

void SetClock(Clock* clock) { g_clock = clock; }

FakeClock::FakeClock() : FakeClock(DateTime{}) {}

FakeClock::FakeClock(const DateTime& start) { Set(start); }

void FakeClock::Set(const DateTime& t) {
  const std::int64_t days =
      DaysFromCivil(t.year, static_cast<unsigned>(Clamp(t.month, 1, 12)), static_cast<unsigned>(Clamp(t.day, 1, 31))) -
      kEpoch1980;
  wallMs_ = days * kMsPerDay + MsOfDay(t);
}

DateTime FakeClock::LocalNow() const {
  std::int64_t days = wallMs_ / kMsPerDay;
  std::int64_t ms = wallMs_ % kMsPerDay;
  if (ms < 0) {
    ms += kMsPerDay;
    --days;
  }
  DateTime t;
  CivilFromDays(days + kEpoch1980, &t.year, &t.month, &t.day);
  t.hour = static_cast<int>(ms / 3600000);
  t.minute = static_cast<int>(ms / 60000 % 60);
  t.second = static_cast<int>(ms / 1000 % 60);
  t.hundredths = static_cast<int>(ms / 10 % 100);
  t.dayOfWeek = DayOfWeek(days + kEpoch1980);
  return t;
}

void FakeClock::AdvanceMs(std::int64_t ms) {
  if (ms <= 0) return;  // neither clock goes back
  wallMs_ += ms;
  monotonicMs_ += ms;
}

void FakeClock::AdvanceTicks(std::uint32_t ticks) {
  // The tick count is read from the time of day in hundredths, so move to
  // the first hundredth at which it has grown by `ticks`: n single-tick steps
  // then add up to exactly n ticks.
  using Wide = __int128;
  constexpr std::int64_t kCsPerDay = kMsPerDay / 10;
  const std::int64_t cs = wallMs_ / 10;
  const auto current = static_cast<std::int64_t>(static_cast<Wide>(cs) * kTicksPerDay / kCsPerDay);
  const std::int64_t target = current + ticks;
  const auto targetCs =
      static_cast<std::int64_t>((static_cast<Wide>(target) * kCsPerDay + kTicksPerDay - 1) / kTicksPerDay);
  AdvanceMs(targetCs * 10 - wallMs_);
}

}  // namespace qx::platform
