#include "tools/qth/qth.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qx::qth {
namespace {

constexpr std::int32_t kHalfCircle = 648000;  // 180 degrees
constexpr std::int32_t kQuarterCircle = 324000;
constexpr double kEarthRadiusKm = 6370.0;
constexpr double kPi = 3.141592653589793;
constexpr const char* kLineEnd = "\r\n";  // the captured output is sent on the air

constexpr const char* kUsage[] = {
    "usage:    qth <place> [<place>]",
    "              <place> ::= <locator>",
    "              <place> ::= <grd> [<min> [<sec>]] east|west",
    "                          <grd> [<min> [<sec>]] north|south",
    "",
    "examples: qth jn48kp",
    "          qth ei25e",
    "          qth 8 53 28 east 48 38 33 north",
    "          qth jn48aa 9 east 48 30 north",
};

// Sub-square offsets of the old locator's last letter, A..J without I.
struct SubSquare {
  char letter;
  std::int32_t dx;
  std::int32_t dy;
};
constexpr SubSquare kSubSquares[] = {
    {'A', 240, 300}, {'B', 480, 300}, {'C', 480, 150}, {'D', 480, 0}, {'E', 240, 0},
    {'F', 0, 0},     {'G', 0, 150},   {'H', 0, 300},   {'J', 240, 150},
};

struct Compass {
  double bound;
  const char* name;
};
constexpr Compass kCompass[] = {
    {11.25, "North"},       {33.75, "North-North-East"}, {56.25, "North-East"},
    {78.75, "East-North-East"}, {101.25, "East"},        {123.75, "East-South-East"},
    {146.25, "South-East"}, {168.75, "South-South-East"}, {191.25, "South"},
    {213.75, "South-South-West"}, {236.25, "South-West"}, {258.75, "West-South-West"},
    {281.25, "West"},       {303.75, "West-North-West"},  {326.25, "North-West"},
    {348.75, "North-North-West"}, {371.25, "North"},
};

enum class Parse { kPlace, kNoArgument, kNotAPlace, kUsage };

class ArgReader {
 public:
  explicit ArgReader(const std::vector<std::string>& args) : args_(args) {}
  bool AtEnd() const { return next_ >= args_.size(); }
  const std::string& Peek() const { return args_[next_]; }
  void Skip() { ++next_; }

 private:
  const std::vector<std::string>& args_;
  std::size_t next_ = 0;
};

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// The C library's decimal scan: leading blanks and a sign are taken, trailing
// characters after the digits are ignored.
bool ScanLong(const std::string& text, long* value) {
  return std::sscanf(text.c_str(), "%ld", value) == 1;
}

bool ParseMaidenhead(std::string loc, Position* p) {
  for (char& c : loc) c = Upper(c);
  auto in = [](char c, char lo, char hi) { return c >= lo && c <= hi; };
  if (!in(loc[0], 'A', 'R') || !in(loc[1], 'A', 'R') || !in(loc[2], '0', '9') ||
      !in(loc[3], '0', '9') || !in(loc[4], 'A', 'X') || !in(loc[5], 'A', 'X'))
    return false;
  *p = LocatorCentre(loc);
  return true;
}

// The old form repeats; move `v` to the repetition nearest `reference`. Near
// the date line or a pole that one can lie beyond +-`limit`: the nearest one
// on the globe is then a period back.
std::int32_t NearestRepetition(std::int32_t v, std::int32_t reference, std::int32_t period,
                               std::int32_t limit) {
  while (reference + period / 2 < v) v -= period;
  while (reference - period / 2 > v) v += period;
  if (v > limit) v -= period;
  if (v < -limit) v += period;
  return v;
}

bool ParseOldLocator(std::string loc, const Position& home, Position* p) {
  for (char& c : loc) c = Upper(c);
  if (!IsLetter(loc[0]) || !IsLetter(loc[1]) || loc[2] < '0' || loc[2] > '8' || !IsDigit(loc[3]))
    return false;
  const int n = (loc[2] - '0') * 10 + (loc[3] - '0');
  if (n < 1 || n > 80) return false;
  const SubSquare* sub = nullptr;
  for (const SubSquare& s : kSubSquares)
    if (s.letter == loc[4]) sub = &s;
  if (sub == nullptr) return false;
  const std::int32_t c1 = loc[0] - 'A';
  const std::int32_t c2 = loc[1] - 'A';
  const std::int32_t east = c1 * 7200 + ((n - 1) % 10) * 720 + sub->dx + 120;
  const std::int32_t lat = c2 * 3600 + (7 - (n - 1) / 10) * 450 + sub->dy + 144000 + 75;
  p->longitude = NearestRepetition(-east, home.longitude, 187200, kHalfCircle);
  p->latitude = NearestRepetition(lat, home.latitude, 93600, kQuarterCircle);
  return true;
}

// degrees [minutes [seconds]] then a direction word; `negate` is the letter
// that makes the value negative, `keep` the one that leaves it.
bool ParseAngle(ArgReader& in, long maxDegrees, char negate, char keep, std::int32_t* value) {
  long degrees = 0;
  if (in.AtEnd() || !ScanLong(in.Peek(), &degrees) || degrees < 0 || degrees > maxDegrees)
    return false;
  in.Skip();
  long total = degrees * 3600;
  for (long factor : {60L, 1L}) {
    if (in.AtEnd() || !IsDigit(in.Peek()[0])) break;
    long part = 0;
    if (!ScanLong(in.Peek(), &part) || part > 59) return false;
    in.Skip();
    total += part * factor;
  }
  if (in.AtEnd()) return false;
  const char direction = Upper(in.Peek()[0]);
  in.Skip();
  if (direction == negate) {
    total = -total;
  } else if (direction != keep) {
    return false;
  }
  *value = static_cast<std::int32_t>(total);
  return true;
}

Parse ParsePlace(ArgReader& in, const Position& home, Position* p) {
  if (in.AtEnd()) return Parse::kNoArgument;
  const std::string& arg = in.Peek();
  const char first = arg.empty() ? '\0' : arg[0];
  if (!IsDigit(first) && !IsLetter(first) && arg.size() < 3) return Parse::kNotAPlace;
  if (IsLetter(first)) {
    in.Skip();
    if (arg.size() == 6) return ParseMaidenhead(arg, p) ? Parse::kPlace : Parse::kUsage;
    if (arg.size() == 5) return ParseOldLocator(arg, home, p) ? Parse::kPlace : Parse::kUsage;
    return Parse::kUsage;
  }
  if (!ParseAngle(in, 179, 'E', 'W', &p->longitude)) return Parse::kUsage;
  if (!ParseAngle(in, 89, 'S', 'N', &p->latitude)) return Parse::kUsage;
  return Parse::kPlace;
}

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  char buffer[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

std::string PlaceLine(const char* label, const Position& p) {
  const long lon = std::labs(p.longitude);
  const long lat = std::labs(p.latitude);
  return Format("%s%3ld %2ld' %2ld\" %s  %3ld %2ld' %2ld\" %s  -->  %s = %s", label, lon / 3600,
                lon % 3600 / 60, lon % 60, p.longitude < 0 ? "East" : "West", lat / 3600,
                lat % 3600 / 60, lat % 60, p.latitude < 0 ? "South" : "North",
                Maidenhead(p).c_str(), OldLocator(p).c_str()) +
         kLineEnd;
}

// acos limited to its domain, so rounding never gives NaN.
double SafeAcos(double x) {
  if (std::isnan(x)) return 0.0;
  if (x >= 1.0) return 0.0;
  if (x <= -1.0) return kPi;
  return std::acos(x);
}

double Radians(std::int32_t arcSeconds) { return arcSeconds / 648000.0 * kPi; }

double Normalised(double course) {
  while (course < 0.0) course += 360.0;
  while (course >= 360.0) course -= 360.0;
  return course;
}

int Usage(std::string* out) {
  for (const char* line : kUsage) *out += std::string(line) + kLineEnd;
  return 1;
}

}  // namespace

Position LocatorCentre(const std::string& loc) {
  const std::int32_t east = (loc[0] - 'A') * 72000 + (loc[2] - '0') * 7200 +
                            (loc[4] - 'A') * 300 + 150 - kHalfCircle;
  const std::int32_t lat = (loc[1] - 'A') * 36000 + (loc[3] - '0') * 3600 +
                           (loc[5] - 'A') * 150 + 75 - kQuarterCircle;
  return {-east, lat};
}

Position DefaultHome() { return LocatorCentre("JN58SD"); }

void ReadHome(const std::string& value, Position* home) {
  long lon = home->longitude;
  long lat = home->latitude;
  const int matched = std::sscanf(value.c_str(), "%ld,%ld", &lon, &lat);
  if (matched >= 1 && lon >= -kHalfCircle && lon <= kHalfCircle)
    home->longitude = static_cast<std::int32_t>(lon);
  if (matched >= 2 && lat >= -kQuarterCircle && lat <= kQuarterCircle)
    home->latitude = static_cast<std::int32_t>(lat);
}

std::string Maidenhead(const Position& p) {
  // 180 degrees east and the north pole lie on the far edge of the grid; they
  // belong to its last square, as the letters stop at R.
  const std::int32_t x = std::min(kHalfCircle - p.longitude, 2 * kHalfCircle - 1);
  const std::int32_t y = std::min(p.latitude + kQuarterCircle, 2 * kQuarterCircle - 1);
  std::string loc(6, ' ');
  loc[0] = static_cast<char>('A' + x / 72000);
  loc[1] = static_cast<char>('A' + y / 36000);
  loc[2] = static_cast<char>('0' + x % 72000 / 7200);
  loc[3] = static_cast<char>('0' + y % 36000 / 3600);
  loc[4] = static_cast<char>('A' + x % 7200 / 300);
  loc[5] = static_cast<char>('A' + y % 3600 / 150);
  return loc;
}

std::string OldLocator(const Position& p) {
  std::int32_t e = -p.longitude;
  while (e < 0) e += 187200;
  std::int32_t y = p.latitude - 144000;
  while (y < 0) y += 93600;
  const std::int32_t inE = e % 7200;
  const std::int32_t inY = y % 3600;
  const std::int32_t n = 71 + inE / 720 - 10 * (inY / 450);
  std::string loc(5, ' ');
  loc[0] = static_cast<char>('A' + e / 7200 % 26);
  loc[1] = static_cast<char>('A' + y / 3600 % 26);
  loc[2] = static_cast<char>('0' + n / 10);
  loc[3] = static_cast<char>('0' + n % 10);
  loc[4] = "fedgjchab"[inE % 720 / 240 + 3 * (inY % 450 / 150)];
  return loc;
}

const char* CompassName(double course) {
  for (const Compass& c : kCompass)
    if (course <= c.bound) return c.name;
  return "???";
}

int Run(const std::vector<std::string>& args, const Position& home, std::string* out) {
  ArgReader in(args);
  Position first;
  if (ParsePlace(in, home, &first) != Parse::kPlace) return Usage(out);

  Position second = home;
  bool toHome = false;
  switch (ParsePlace(in, home, &second)) {
    case Parse::kPlace:
      break;
    case Parse::kNoArgument:
      second = home;
      toHome = true;
      break;
    case Parse::kNotAPlace:
      if (in.Peek()[0] != '-') return Usage(out);
      *out += Format("SET QTH=%ld,%ld", static_cast<long>(first.longitude),
                     static_cast<long>(first.latitude)) +
              kLineEnd;
      return 1;
    case Parse::kUsage:
      return Usage(out);
  }

  const double lambda1 = Radians(first.longitude);
  const double phi1 = Radians(first.latitude);
  const double lambda2 = Radians(second.longitude);
  const double phi2 = Radians(second.latitude);
  const double d = SafeAcos(std::sin(phi1) * std::sin(phi2) +
                            std::cos(phi1) * std::cos(phi2) * std::cos(lambda2 - lambda1));
  // Rounding can leave a tiny angle between identical places.
  if (d == 0.0 || first == second) {
    *out += PlaceLine("qth:  ", first);
    return 0;
  }
  *out += PlaceLine(toHome ? "your qth:       " : "1st  qth:       ", first);
  *out += PlaceLine(toHome ? " my  qth:       " : "2nd  qth:       ", second);
  *out += Format("distance:       %.1f km", d * kEarthRadiusKm) + kLineEnd;

  double c12 = SafeAcos((std::sin(phi2) - std::sin(phi1) * std::cos(d)) / std::sin(d) /
                        std::cos(phi1)) / kPi * 180.0;
  if (lambda2 > lambda1) c12 = 360.0 - c12;
  double c21 = SafeAcos((std::sin(phi1) - std::sin(phi2) * std::cos(d)) / std::sin(d) /
                        std::cos(phi2)) / kPi * 180.0;
  if (lambda1 > lambda2) c21 = 360.0 - c21;
  c12 = Normalised(c12);
  c21 = Normalised(c21);
  *out += Format(toHome ? "course you->me: %3.0f (%s)" : "course 1 --> 2: %3.0f (%s)", c12,
                 CompassName(c12)) +
          kLineEnd;
  *out += Format(toHome ? "course me->you: %3.0f (%s)" : "course 2 --> 1: %3.0f (%s)", c21,
                 CompassName(c21)) +
          kLineEnd;
  return 0;
}

}  // namespace qx::qth
