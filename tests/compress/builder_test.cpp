/*
 * Checks the code builder from symbol counts to the table text that the station's parser reads
 * back. The helpers reduce a set of lengths to single figures: the longest code, the code space
 * filled and the total cost in bits. The tests hold these against a bound or an independently
 * computed optimum.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <queue>

#include "data/huffman/code_builder.h"
#include "tests/compress/test_tables.h"

namespace qx::huffman_tool {
namespace {

int MaxLength(const Lengths& l) { return *std::max_element(l.begin(), l.end()); }

// A code of n bits takes 2^(16-n) of the 65536 patterns, so a complete code sums to 65536: lengths
// 1, 2, 2 give 32768 + 16384 + 16384. A length above 16 would make the shift negative.
std::uint64_t Kraft16(const Lengths& l) {
  std::uint64_t sum = 0;
  for (int length : l) sum += std::uint64_t{1} << (16 - length);
  return sum;
}

std::uint64_t Cost(const Weights& w, const Lengths& l) {
  std::uint64_t cost = 0;
  for (int s = 0; s < kSymbols; ++s) cost += w[s] * static_cast<std::uint64_t>(l[s]);
  return cost;
}

// The cost of an unlimited Huffman code: the sum of all merged weights.
std::uint64_t HuffmanCost(const Weights& w) {
  std::priority_queue<std::uint64_t, std::vector<std::uint64_t>, std::greater<>> q(w.begin(),
                                                                                  w.end());
  // Weights 1, 1, 2 merge to 2, then 4: cost 6, as lengths 2, 2, 1 give in Cost.
  std::uint64_t cost = 0;
  while (q.size() > 1) {
    std::uint64_t a = q.top();
    q.pop();
    std::uint64_t b = q.top();
    q.pop();
    cost += a + b;
    q.push(a + b);
  }
  return cost;
}

TEST(CompressCodeBuilder, LimitsSkewedWeightsTo16Bits) {
  Weights w;
  // Weights double every eight symbols, which would drive an unlimited code past 16 bits.
  for (int s = 0; s < kSymbols; ++s) w[s] = std::uint64_t{1} << (s / 8);
  Lengths l = LimitedCodeLengths(w, 16);
  EXPECT_EQ(MaxLength(l), 16);
  EXPECT_EQ(Kraft16(l), std::uint64_t{1} << 16);
  for (int s = 1; s < kSymbols; ++s) EXPECT_LE(l[s], l[s - 1]);
}

TEST(CompressCodeBuilder, IsOptimalWhereTheLimitDoesNotBind) {
  Weights uniform;
  uniform.fill(5);
  Lengths l = LimitedCodeLengths(uniform, 16);
  EXPECT_EQ(MaxLength(l), 8);
  EXPECT_EQ(*std::min_element(l.begin(), l.end()), 8);

  Weights text = CountCorpus("the quick brown fox jumps over the lazy dog\n73 de DL1ABC\n");
  l = LimitedCodeLengths(text, 16);
  // Costs are compared, not lengths, because ties allow different codes of equal cost.
  EXPECT_EQ(Cost(text, l), HuffmanCost(text));
}

TEST(CompressCodeBuilder, WritesATableTheStationReads) {
  Weights w = CountCorpus("DB0FHN> help\nDie Verbindung wird getrennt.\n");
  EXPECT_EQ(w['\r'], 3u);  // line feeds count as the carriage returns on air
  EXPECT_EQ(w['\n'], 1u);
  Lengths l = LimitedCodeLengths(w, 16);
  std::string text = TableText(l, CanonicalCodes(l));
  compress::CodeTable table;
  ASSERT_TRUE(compress::test_support::ParseText(text, &table).ok());
  for (int s = 0; s < compress::kCodedSymbols; ++s) EXPECT_EQ(table.Length(s), l[s]);
}

}  // namespace
}  // namespace qx::huffman_tool
