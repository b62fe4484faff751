/*
 * Checks a clock drawn in large box-drawing digits, first as text built for a given time, then as
 * the output of the real program. The first test compares whole texts with a table kept in Unicode
 * and converted to code page 437. The second cannot know its time beforehand, so it builds the
 * expected text with BigClockText, the function the first test pins down.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "platform/cp437.h"
#include "tests/tools/run_program.h"
#include "tools/bigclock/big_clock.h"

namespace qx::tools_test {
namespace {

struct ClockCase {
  int hour, minute, second;
  const char* rows[6];  // the glyph rows in their Unicode form
};

// Together the cases draw all ten digits, and 9:05:03 shows that single-figure values get a
// leading zero. Each row must stay 55 characters wide, padding included: six digit cells of 7,
// three single blanks within the pairs and two colon cells of 5 give 42 + 3 + 10.
const ClockCase kClockCases[] = {
    {9, 5, 3,
     {"┌─────┐ ┌─────┐     ┌─────┐ ┌────┐      ┌─────┐ ┌─────┐",
      "│ ┌─┐ │ │ ┌─┐ │ ┌─┐ │ ┌─┐ │ │ ┌──┘  ┌─┐ │ ┌─┐ │ └───┐ │",
      "│ │ │ │ │ └─┘ │ └─┘ │ │ │ │ │ └───┐ └─┘ │ │ │ │  ┌──┘ │",
      "│ │ │ │ └───┐ │ ┌─┐ │ │ │ │ └───┐ │ ┌─┐ │ │ │ │  └──┐ │",
      "│ └─┘ │  ┌──┘ │ └─┘ │ └─┘ │ ┌───┘ │ └─┘ │ └─┘ │ ┌───┘ │",
      "└─────┘  └────┘     └─────┘ └─────┘     └─────┘ └─────┘"}},
    {23, 59, 59,
     {"┌─────┐ ┌─────┐     ┌────┐  ┌─────┐     ┌────┐  ┌─────┐",
      "└───┐ │ └───┐ │ ┌─┐ │ ┌──┘  │ ┌─┐ │ ┌─┐ │ ┌──┘  │ ┌─┐ │",
      "┌───┘ │  ┌──┘ │ └─┘ │ └───┐ │ └─┘ │ └─┘ │ └───┐ │ └─┘ │",
      "│ ┌───┘  └──┐ │ ┌─┐ └───┐ │ └───┐ │ ┌─┐ └───┐ │ └───┐ │",
      "│ └───┐ ┌───┘ │ └─┘ ┌───┘ │  ┌──┘ │ └─┘ ┌───┘ │  ┌──┘ │",
      "└─────┘ └─────┘     └─────┘  └────┘     └─────┘  └────┘"}},
    {0, 0, 0,
     {"┌─────┐ ┌─────┐     ┌─────┐ ┌─────┐     ┌─────┐ ┌─────┐",
      "│ ┌─┐ │ │ ┌─┐ │ ┌─┐ │ ┌─┐ │ │ ┌─┐ │ ┌─┐ │ ┌─┐ │ │ ┌─┐ │",
      "│ │ │ │ │ │ │ │ └─┘ │ │ │ │ │ │ │ │ └─┘ │ │ │ │ │ │ │ │",
      "│ │ │ │ │ │ │ │ ┌─┐ │ │ │ │ │ │ │ │ ┌─┐ │ │ │ │ │ │ │ │",
      "│ └─┘ │ │ └─┘ │ └─┘ │ └─┘ │ │ └─┘ │ └─┘ │ └─┘ │ │ └─┘ │",
      "└─────┘ └─────┘     └─────┘ └─────┘     └─────┘ └─────┘"}},
    {14, 26, 38,
     {"  ┌─┐   ┌─┐ ┌─┐     ┌─────┐ ┌────┐      ┌─────┐ ┌─────┐",
      " ┌┘ │   │ │ │ │ ┌─┐ └───┐ │ │ ┌──┘  ┌─┐ └───┐ │ │ ┌─┐ │",
      " └┐ │   │ └─┘ │ └─┘ ┌───┘ │ │ └───┐ └─┘  ┌──┘ │ │ └─┘ │",
      "  │ │   └───┐ │ ┌─┐ │ ┌───┘ │ ┌─┐ │ ┌─┐  └──┐ │ │ ┌─┐ │",
      "  │ │       │ │ └─┘ │ └───┐ │ └─┘ │ └─┘ ┌───┘ │ │ └─┘ │",
      "  └─┘       └─┘     └─────┘ └─────┘     └─────┘ └─────┘"}},
    {17, 0, 0,
     {"  ┌─┐   ┌─────┐     ┌─────┐ ┌─────┐     ┌─────┐ ┌─────┐",
      " ┌┘ │   └───┐ │ ┌─┐ │ ┌─┐ │ │ ┌─┐ │ ┌─┐ │ ┌─┐ │ │ ┌─┐ │",
      " └┐ │     ┌─┘ │ └─┘ │ │ │ │ │ │ │ │ └─┘ │ │ │ │ │ │ │ │",
      "  │ │     │ ┌─┘ ┌─┐ │ │ │ │ │ │ │ │ ┌─┐ │ │ │ │ │ │ │ │",
      "  │ │     │ │   └─┘ │ └─┘ │ │ └─┘ │ └─┘ │ └─┘ │ │ └─┘ │",
      "  └─┘     └─┘       └─────┘ └─────┘     └─────┘ └─────┘"}},
};

// The margin of 12 blanks is added here, so the table holds glyphs alone. FromUtf8 turns each box
// character into one byte, which the byte count in the test relies on.
std::string Expected(const ClockCase& c) {
  std::string text = "\r\n";
  for (const char* row : c.rows) text += "            " + cp437::FromUtf8(row) + "\r\n";
  return text;
}

TEST(BigClock, DrawsTheSixDigitsWithColons) {
  for (const ClockCase& c : kClockCases) {
    const std::string text = bigclock::BigClockText(c.hour, c.minute, c.second);
    EXPECT_EQ(text, Expected(c)) << c.hour << ":" << c.minute << ":" << c.second;
    // Every glyph line is 12 blanks and 55 glyph characters, nothing after.
    std::size_t start = 2;
    for (int row = 0; row < 6; ++row) {
      // The first row starts after the leading line end, at 2, and ends at 2 + 67 = 69; the next
      // starts at 71.
      const std::size_t end = text.find("\r\n", start);
      EXPECT_EQ(end - start, 67u);
      start = end + 2;
    }
  }
}

// The program shows the time it was run at, in code page 437 when its output
// is captured and in UTF-8 when asked for.
TEST(BigClock, ProgramShowsTheCurrentTime) {
  for (const char* charset : {"", "cp437", "utf-8"}) {
    // The clock may tick while the program runs, so two readings bracket it and each second
    // between them is tried. A run begun at second 100 and ended at 101 may show either.
    const std::time_t before = std::time(nullptr);
    const Result r = RunProgram(ToolPath("bigclock"), {"ignored"}, {{"QX_CHARSET", charset}});
    const std::time_t after = std::time(nullptr);
    EXPECT_EQ(r.status, 0);
    bool matched = false;
    for (std::time_t t = before; t <= after && !matched; ++t) {
      std::tm local{};
      localtime_r(&t, &local);
      std::string want = bigclock::BigClockText(local.tm_hour, local.tm_min, local.tm_sec);
      if (std::string(charset) == "utf-8") want = cp437::ToUtf8(want);
      matched = r.out == want;
    }
    EXPECT_TRUE(matched) << "charset '" << charset << "':\n" << r.out;
  }
}

}  // namespace
}  // namespace qx::tools_test
