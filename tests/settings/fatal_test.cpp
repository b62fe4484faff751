#include "platform/fatal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "settings_fixture.h"

namespace qx {
namespace {

using testing::Exactly;

TEST(FatalDeathTest, WritesTheTextAndEndsWithCodeOne) {
  // Without a screen the text goes to standard error, CP437 shown as UTF-8.
  EXPECT_EXIT(Fatal("Bad TNC type in line 7"), ::testing::ExitedWithCode(1), Exactly("Bad TNC type in line 7"));
  EXPECT_EXIT(Fatal("\x84"), ::testing::ExitedWithCode(1), Exactly("\xC3\xA4"));
  // A name from a file or the command line cannot drive the terminal.
  EXPECT_EXIT(Fatal("Error loading config file:\x1B]0;x\x07"), ::testing::ExitedWithCode(1),
              Exactly("Error loading config file:\u2190]0;x\u2022"));
}

TEST(FatalDeathTest, UsesTheScreenWriterWhileOneIsInstalled) {
  EXPECT_EXIT(
      {
        SetFatalScreenWriter([](std::string_view text) { std::fprintf(stderr, "row 24: %.*s", int(text.size()), text.data()); });
        Fatal("gone");
      },
      ::testing::ExitedWithCode(1), "^row 24: gone$");
  // A writer that fails fatally itself still ends the process once, with the first text.
  EXPECT_EXIT(
      {
        SetFatalScreenWriter([](std::string_view) { Fatal("inner"); });
        Fatal("outer");
      },
      ::testing::ExitedWithCode(1), Exactly("outer"));
}

}  // namespace
}  // namespace qx
