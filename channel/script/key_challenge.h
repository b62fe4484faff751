// The key-file challenge: ten positions of a file that both stations hold,
// answered with the MD2 digest of the characters found there, so neither
// the file nor its characters cross the air.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qx::channel {

constexpr int kChallengePositions = 10;
constexpr int kPositionDigits = 5;  // upper-case hexadecimal

struct KeyChallenge {
  std::string positions;  // 50 characters
  std::string digest;     // 32 hexadecimal digits
};

// Ten different random positions of the file (below its size and 0x100000)
// and the digest of its characters there. Nothing for a file of fewer than
// ten characters or one that cannot be read.
std::optional<KeyChallenge> MakeChallenge(const std::string& path);

// The digest for a challenge's 50 characters. Nothing when they are not
// ten hexadecimal positions, a position repeats or lies past the file's
// end: a station that asks again and again cannot read the file character
// by character.
std::optional<std::string> AnswerChallenge(const std::string& path, std::string_view positions);

}  // namespace qx::channel
