/*
 * Makes a challenge from a key file and answers one. Both ways end in CharactersAt and Md2Hex, and
 * the digest depends on the order of the positions, so that order is kept from the drawing through
 * the text to the reading. An empty result stands for a failure without telling which.
 */
#include "channel/script/key_challenge.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <vector>

#include "channel/script/md2.h"
#include "platform/dos.h"

namespace qx::channel {
namespace {

// Exclusive, so the largest position is FFFFF and fits in kPositionDigits.
constexpr std::int64_t kPositionLimit = 0x100000;

// The characters at the positions, or nothing when one cannot be read.
std::optional<std::string> CharactersAt(const std::string& path, const std::vector<std::int64_t>& positions) {
  dos::File file;
  if (file.Open(path) != 0) return std::nullopt;
  std::string characters;
  for (std::int64_t p : positions) {
    char c = 0;
    std::size_t got = 0;
    if (p >= file.Size() || file.Seek(p) != 0 || file.Read(&c, 1, &got) != 0 || got != 1) return std::nullopt;
    characters.push_back(c);
  }
  return characters;
}

// Takes digits of either case and fails on any other character; an empty text would give 0. With
// the five digits passed here the value cannot overflow.
std::optional<std::int64_t> HexPosition(std::string_view digits) {
  std::int64_t value = 0;
  for (char c : digits) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    if (d < 0) return std::nullopt;
    value = value * 16 + d;
  }
  return value;
}

}  // namespace

std::optional<KeyChallenge> MakeChallenge(const std::string& path) {
  dos::File file;
  if (file.Open(path) != 0) return std::nullopt;
  const std::int64_t size = std::min(file.Size(), kPositionLimit);
  file.Close();
  if (size < kChallengePositions) return std::nullopt;

  std::random_device entropy;
  std::uniform_int_distribution<std::int64_t> pick(0, size - 1);
  std::set<std::int64_t> chosen;
  std::vector<std::int64_t> positions;
  // A position drawn twice is dropped and another is drawn. The size check above is what lets the
  // loop end: with fewer than ten positions to choose from it could not.
  while (static_cast<int>(positions.size()) < kChallengePositions) {
    const std::int64_t p = pick(entropy);
    if (chosen.insert(p).second) positions.push_back(p);
  }
  const std::optional<std::string> characters = CharactersAt(path, positions);
  if (!characters) return std::nullopt;
  KeyChallenge c;
  char b[8];
  for (std::int64_t p : positions) {
    std::snprintf(b, sizeof b, "%05llX", static_cast<unsigned long long>(p));
    c.positions += b;
  }
  c.digest = Md2Hex(*characters);
  return c;
}

std::optional<std::string> AnswerChallenge(const std::string& path, std::string_view positions) {
  // Checked first so that each piece below has its full five digits.
  if (positions.size() != static_cast<std::size_t>(kChallengePositions * kPositionDigits)) return std::nullopt;
  std::vector<std::int64_t> wanted;
  std::set<std::int64_t> seen;
  for (int i = 0; i < kChallengePositions; ++i) {
    const std::optional<std::int64_t> p =
        HexPosition(positions.substr(static_cast<std::size_t>(i * kPositionDigits), kPositionDigits));
    // Compared as numbers, so 0000a and 0000A count as a repeat.
    if (!p || !seen.insert(*p).second) return std::nullopt;
    wanted.push_back(*p);
  }
  const std::optional<std::string> characters = CharactersAt(path, wanted);
  if (!characters) return std::nullopt;
  return Md2Hex(*characters);
}

}  // namespace qx::channel
