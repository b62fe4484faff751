#include <gtest/gtest.h>

#include <string>

#include "messages/message_catalog.h"

namespace qx {
namespace {

struct FillCase {
  const char* templ;
  const char* arguments;
  const char* expected;
};

TEST(FillTest, PutsArgumentsIntoPlaceholders) {
  const FillCase cases[] = {
      {"Station %1 gone", "DL1ABC", "Station DL1ABC gone"},
      {"<%2>", "a|b|c", "<b>"},
      {"<%C>", "1|2|3|4|5|6|7|8|9|10|11|12|13", "<12>"},
      {"<%c>", "1|2|3|4|5|6|7|8|9|10|11|12|13", "<12>"},
      {"<%F>", "1|2|3|4|5|6|7|8|9|10|11|12|13|14|15", "<15>"},
      {"<%3>", "a|b", "<>"},          // fewer arguments: empty
      {"<%2>", "whole text", "<>"},   // no "|": one argument
      {"<%1>", "", "<>"},
      {"<%0>", "a|b", "<a>"},         // 0 and non-hex digits select argument 1
      {"<%G>", "a|b", "<a>"},
      {"<%z>", "a|b", "<a>"},
      {"<####1>", "ab", "<ab  >"},    // padded to the run
      {"<####1>", "abcdefg", "<abcd>"},  // cut to the run
      {"<##2>", "x|yz", "<yz>"},
      {"<#1>", "xyz", "<x>"},
      {"<###3>", "a|b", "<   >"},     // missing argument: blanks
      {"100%", "a", "100%"},          // a "%" at the end stays
      {"ab#", "a", "ab#"},
      {"ab##", "a", "ab##"},          // a run at the end has no digit
      {"%1%", "x", "x%"},
      {"a%%1", "X", "aX1"},           // "%%" selects argument 1
      {"##%1", "X", "X 1"},
      {"%1", "%2|b", "%2"},           // inserted text is not scanned again
      {"%", "a", "%"},
      {"", "a", ""},
      {"%1-%2-%1", "a|b", "a-b-a"},
  };
  for (const FillCase& c : cases) {
    EXPECT_EQ(Fill(c.templ, c.arguments), c.expected) << "template \"" << c.templ << "\" with \"" << c.arguments << "\"";
  }
}

TEST(FillTest, ResultIsCutTo255Characters) {
  const std::string argument(200, 'x');
  EXPECT_EQ(Fill("%1%1%1", argument), std::string(255, 'x'));
  EXPECT_EQ(Fill(std::string(300, 'y'), ""), std::string(255, 'y'));
}

}  // namespace
}  // namespace qx
