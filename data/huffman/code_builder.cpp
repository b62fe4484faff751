/*
 * Counts the bytes of a sample text, derives code lengths capped at a limit by package-merge,
 * numbers the codes from the lengths alone and prints them as text lines. BuildTable runs these
 * steps in that order and nothing is kept between calls. Both sorts are stable over ascending byte
 * values, so the same corpus gives the same table on each run.
 */
#include "data/huffman/code_builder.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace qx::huffman_tool {
namespace {

// One item of package-merge: a weight and how often each symbol lies in it.
struct Item {
  std::uint64_t weight = 0;
  // A level adds at most one use per symbol, so a count stays within the length limit and fits
  // eight bits.
  std::array<std::uint8_t, kSymbols> uses{};
};

std::vector<Item> Packages(const std::vector<Item>& list) {
  std::vector<Item> out;
  // Pairs neighbours of the sorted list. An odd last item, the heaviest, is left out: 5 items give
  // 2 packages.
  for (std::size_t i = 0; i + 1 < list.size(); i += 2) {
    Item p;
    p.weight = list[i].weight + list[i + 1].weight;
    for (int s = 0; s < kSymbols; ++s)
      p.uses[s] = static_cast<std::uint8_t>(list[i].uses[s] + list[i + 1].uses[s]);
    out.push_back(p);
  }
  return out;
}

// Each form is eight characters wide ("065 'A' ", "010 x0A "), which puts the code in column 9.
std::string Comment(int symbol) {
  char text[16];
  if (symbol == ' ')
    std::snprintf(text, sizeof text, "%03d SP  ", symbol);
  else if (symbol > ' ' && symbol < 0x7F)
    std::snprintf(text, sizeof text, "%03d '%c' ", symbol, symbol);
  else
    std::snprintf(text, sizeof text, "%03d x%02X ", symbol, symbol);
  return text;
}

}  // namespace

Weights CountCorpus(std::string_view corpus) {
  Weights w;
  w.fill(1);
  // The cast comes before indexing because a plain char may be negative for bytes above 0x7F.
  for (char c : corpus) ++w[static_cast<std::uint8_t>(c == '\n' ? '\r' : c)];
  return w;
}

Lengths LimitedCodeLengths(const Weights& weights, int limit) {
  std::vector<Item> leaves(kSymbols);
  for (int s = 0; s < kSymbols; ++s) {
    leaves[s].weight = weights[s];
    leaves[s].uses[s] = 1;
  }
  // Ties go to the lower byte value, so the result never depends on the sort.
  std::vector<int> order(kSymbols);
  for (int s = 0; s < kSymbols; ++s) order[s] = s;
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return weights[a] < weights[b]; });
  std::vector<Item> sorted;
  for (int s : order) sorted.push_back(leaves[s]);

  std::vector<Item> list = sorted;
  for (int level = 1; level < limit; ++level) {
    std::vector<Item> packages = Packages(list);
    std::vector<Item> merged;
    merged.reserve(sorted.size() + packages.size());
    // On equal weights std::merge takes from the first range, so a leaf comes before a package.
    std::merge(sorted.begin(), sorted.end(), packages.begin(), packages.end(),
               std::back_inserter(merged),
               [](const Item& a, const Item& b) { return a.weight < b.weight; });
    list = std::move(merged);
  }
  Lengths lengths{};
  // The code length of a symbol is its number of uses in the 2n - 2 lightest items. With three
  // weights 1, 1, 2 and limit 2 the list is 1, 1, 2 and the package 1+1; taking all four gives
  // lengths 2, 2, 1.
  for (std::size_t i = 0; i < 2 * kSymbols - 2 && i < list.size(); ++i)
    for (int s = 0; s < kSymbols; ++s) lengths[s] += list[i].uses[s];
  return lengths;
}

Codes CanonicalCodes(const Lengths& lengths) {
  std::vector<int> order(kSymbols);
  for (int s = 0; s < kSymbols; ++s) order[s] = s;
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return lengths[a] < lengths[b]; });
  Codes codes{};
  std::uint32_t code = 0;
  int previous = lengths[order[0]];
  for (int s : order) {
    // Lengths 1, 2, 2 give 0, 10, 11: after 0 the counter is 1, and the step to length 2 shifts it
    // to 10.
    code <<= lengths[s] - previous;
    previous = lengths[s];
    // Moves the first code bit to bit 15, so 10 is stored as 0x8000. Lengths must not exceed 16.
    codes[s] = static_cast<std::uint16_t>(code << (16 - lengths[s]));
    ++code;
  }
  return codes;
}

std::string TableText(const Lengths& lengths, const Codes& codes) {
  std::string text;
  for (int s = 0; s < kSymbols; ++s) {
    text += Comment(s);
    for (int i = 0; i < lengths[s]; ++i) text += (codes[s] & (0x8000u >> i)) ? '1' : '0';
    text += "\r\n";
  }
  return text;
}

std::string BuildTable(std::string_view corpus) {
  Lengths lengths = LimitedCodeLengths(CountCorpus(corpus), 16);
  return TableText(lengths, CanonicalCodes(lengths));
}

}  // namespace qx::huffman_tool
