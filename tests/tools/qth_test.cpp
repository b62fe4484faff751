/*
 * Runs the qth program on places given as locators or as degrees and compares what it prints and
 * its exit status. Each case also sets or unsets the QTH variable, which holds the home position
 * used when only one place is given. Lines builds the expected texts, and the table feeds them to
 * the single test PrintsAndExits. A separate test calls CompassName directly to pin the limits
 * between compass names.
 */
#include <gtest/gtest.h>

#include "tests/tools/run_program.h"
#include "tools/qth/qth.h"

namespace qx::tools_test {
namespace {

std::string Lines(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\r\n";
  return text;
}

// The refused argument lists in the table expect exactly this text and status 1. This constant and
// kFromHome must stay above kQthCases, which copies them while the globals are initialised in
// order of definition.
const std::string kUsage = Lines({
    "usage:    qth <place> [<place>]",
    "              <place> ::= <locator>",
    "              <place> ::= <grd> [<min> [<sec>]] east|west",
    "                          <grd> [<min> [<sec>]] north|south",
    "",
    "examples: qth jn48kp",
    "          qth ei25e",
    "          qth 8 53 28 east 48 38 33 north",
    "          qth jn48aa 9 east 48 30 north",
});

// jn48kp from the built-in home, the centre of JN58SD; distance and courses
// checked against an independent great-circle calculation.
const std::string kFromHome = Lines({
    "your qth:         8 52' 30\" East   48 38' 45\" North  -->  JN48KP = EI25e",
    " my  qth:        11 32' 30\" East   48  8' 45\" North  -->  JN58SD = FI68d",
    "distance:       204.5 km",
    "course you->me: 105 (East-South-East)",
    "course me->you: 287 (West-North-West)",
});

// A case with wholeOutput false checks only the lines that show the places, so the distance and
// courses after them may be anything. Status 1 does not always mean a usage error: SetQth prints
// its result and also expects 1.
struct QthCase {
  const char* name;
  std::vector<std::string> args;
  std::optional<std::string> qth;  // the QTH variable, unset when nullopt
  std::string expected;
  bool wholeOutput;  // else `expected` is the start of the output
  int status;
};

void PrintTo(const QthCase& c, std::ostream* os) { *os << c.name; }

class QthRun : public ::testing::TestWithParam<QthCase> {};

TEST_P(QthRun, PrintsAndExits) {
  const QthCase& c = GetParam();
  // Passing QTH in every case, even as nullopt, keeps a value set in the tester's own environment
  // from changing the home position.
  const Result r = RunProgram(ToolPath("qth"), c.args, {{"QTH", c.qth}});
  if (c.wholeOutput) {
    EXPECT_EQ(r.out, c.expected);
  } else {
    // An output shorter than the expected text still fails here, because substr then returns just
    // what there is. The full output is added to the message since the comparison shows only its
    // start.
    EXPECT_EQ(r.out.substr(0, c.expected.size()), c.expected) << r.out;
  }
  EXPECT_EQ(r.status, c.status);
}

// QTH holds seconds of arc, longitude first, with east negative and north positive. So
// -30450,174525 is 30450 = 8 * 3600 + 27 * 60 + 30, or 8 27' 30" East, and 174525 = 48 * 3600 + 28
// * 60 + 45, or 48 28' 45" North. The variable may name the outermost edge, 180 East and 90 North,
// while the same degrees as arguments are refused. In OldLocatorNearDateLine home is 174 East; 130
// 6' plus 52 degrees would be nearer, but 182 6' lies past 180.
const QthCase kQthCases[] = {
    {"FromBuiltInHome", {"jn48kp"}, std::nullopt, kFromHome, true, 0},
    {"UpperCaseLocator", {"JN48KP"}, std::nullopt, kFromHome, true, 0},
    {"FromQthVariable", {"jn48kp"}, "-30450,174525",
     Lines({"your qth:         8 52' 30\" East   48 38' 45\" North  -->  JN48KP = EI25e",
            " my  qth:         8 27' 30\" East   48 28' 45\" North  -->  JN48FL = EI43h"}),
     false, 0},
    // The far edges of the grid belong to its last square.
    {"HomeOnTheGridEdge", {"jn48kp"}, "-648000,324000",
     Lines({"your qth:         8 52' 30\" East   48 38' 45\" North  -->  JN48KP = EI25e",
            " my  qth:       180  0'  0\" East   90  0'  0\" North  -->  RR99XX = MY71f"}),
     false, 0},
    {"QthVariableGarbageKeepsDefault", {"jn48kp"}, "north", kFromHome, true, 0},
    // The old form resolves to the repetition nearest home: here home lies
    // 52 degrees east of EI25e's first repetition, so both places coincide.
    {"OldLocatorNearestRepetition", {"ei25e"}, "-219240,175125",
     Lines({"qth:   60 54'  0\" East   48 38' 45\" North  -->  MN08KP = EI25e"}), true, 0},
    {"OldLocatorNearHome", {"ei25e"}, std::nullopt,
     Lines({"your qth:         8 54'  0\" East   48 38' 45\" North  -->  JN48KP = EI25e"}), false,
     0},
    // Near the date line or a pole the nearest repetition would lie off the
    // globe; the next one back is taken.
    {"OldLocatorNearDateLine", {"na01a"}, "-626400,-147600",
     Lines({"your qth:       130  6'  0\" East   37  1' 15\" South  -->  PF52BX = NA01a"}), false,
     0},
    {"OldLocatorNearPole", {"aa80h"}, "0,320000",
     Lines({"your qth:         1 50'  0\" East   66  6' 15\" North  -->  JP06WC = AA80h"}), false,
     0},
    {"OldLocatorLetterI", {"ei25i"}, std::nullopt, kUsage, true, 1},
    {"OldLocatorNumberZero", {"ei00e"}, std::nullopt, kUsage, true, 1},
    {"OldLocatorNumber81", {"ei81e"}, std::nullopt, kUsage, true, 1},
    {"MaidenheadOutOfRange", {"js48kp"}, std::nullopt, kUsage, true, 1},
    {"LocatorOfOtherLength", {"jn48k"}, std::nullopt, kUsage, true, 1},
    {"Degrees", {"8", "53", "28", "east", "48", "38", "33", "north"}, std::nullopt,
     Lines({"your qth:         8 53' 28\" East   48 38' 33\" North  -->  JN48KP = EI25e"}), false,
     0},
    {"DegreesWestSouth", {"70", "W", "33", "30", "s"}, std::nullopt,
     Lines({"your qth:        70  0'  0\" West   33 30'  0\" South  -->  FF56AM = RE31f"}), false,
     0},
    {"IdenticalPlaces", {"jn48kp", "jn48kp"}, std::nullopt,
     Lines({"qth:    8 52' 30\" East   48 38' 45\" North  -->  JN48KP = EI25e"}), true, 0},
    {"TwoPlaces", {"jn48aa", "9", "east", "48", "30", "north"}, std::nullopt,
     Lines({"1st  qth:         8  2' 30\" East   48  1' 15\" North  -->  JN48AA = EI71f",
            "2nd  qth:         9  0'  0\" East   48 30'  0\" North  -->  JN48MM = EI36f",
            "distance:       88.7 km", "course 1 --> 2:  53 (North-East)",
            "course 2 --> 1: 233 (South-West)"}),
     true, 0},
    {"SetQth", {"jn48kp", "-"}, std::nullopt, Lines({"SET QTH=-31950,175125"}), true, 1},
    {"NoArguments", {}, std::nullopt, kUsage, true, 1},
    {"OnlyDash", {"-"}, std::nullopt, kUsage, true, 1},
    {"StopsAtOtherMark", {"jn48kp", "+"}, std::nullopt, kUsage, true, 1},
    {"Longitude180", {"180", "east", "0", "north"}, std::nullopt, kUsage, true, 1},
    {"Latitude90", {"8", "east", "90", "north"}, std::nullopt, kUsage, true, 1},
    {"Minutes60", {"8", "60", "east", "48", "north"}, std::nullopt, kUsage, true, 1},
    {"MissingDirection", {"8", "53"}, std::nullopt, kUsage, true, 1},
    {"BadDirection", {"8", "up", "48", "north"}, std::nullopt, kUsage, true, 1},
    {"LimitsAccepted", {"179", "59", "59", "east", "89", "59", "59", "north"}, std::nullopt,
     "your qth:       179 59' 59\" East   89 59' 59\" North  -->  RR99XX = LX10b\r\n", false, 0},
};

// The case names become part of the test names, so each must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Qth, QthRun, ::testing::ValuesIn(kQthCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each name covers 22.5 degrees around its centre, so East, centred on 90, reaches up to and
// including 101.25. North lies on both sides of zero: it ends at 11.25 and begins again just above
// 348.75. The bounds ending in .25 and .75 are exact in a double, so these cases really test the
// limit itself. At 371.26, more than 11.25 past a full turn, the answer is the question marks.
TEST(QthCompass, BoundsBelongToTheLowerName) {
  const struct {
    double course;
    const char* name;
  } cases[] = {{0.0, "North"},          {11.25, "North"},      {11.26, "North-North-East"},
               {101.25, "East"},        {191.26, "South-South-West"},
               {348.75, "North-North-West"}, {348.76, "North"}, {371.26, "???"}};
  for (const auto& c : cases) EXPECT_STREQ(qth::CompassName(c.course), c.name) << c.course;
}

}  // namespace
}  // namespace qx::tools_test
