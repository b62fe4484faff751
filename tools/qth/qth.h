// Locator and great-circle calculator: positions in arc-seconds, west and
// north positive, converted between Maidenhead, the old five-character QTH
// locator and degrees, with distance and courses between two places.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qx::qth {

struct Position {
  std::int32_t longitude = 0;  // arc-seconds, west positive
  std::int32_t latitude = 0;   // arc-seconds, north positive
  bool operator==(const Position&) const = default;
};

// The centre of a six-character Maidenhead square; the caller checks the form.
Position LocatorCentre(const std::string& locator);

// The home position when QTH is not set: the centre of JN58SD.
Position DefaultHome();

// Reads QTH ("lon,lat" in arc-seconds) over `home`; a part that does not
// match or lies outside the range of a position keeps the value it had.
void ReadHome(const std::string& value, Position* home);

std::string Maidenhead(const Position& p);  // six characters, upper case
std::string OldLocator(const Position& p);  // five characters, last lower case

// The compass name of a course in degrees.
const char* CompassName(double course);

// Runs the program: `args` without the program name. Fills `out` with what
// goes to standard output and returns the exit status.
int Run(const std::vector<std::string>& args, const Position& home, std::string* out);

}  // namespace qx::qth
