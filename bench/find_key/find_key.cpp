// FindKey over a file of 255 keys, asked for in file order (the settings
// reader's case) and in shuffled order.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "settings/key_file.h"

namespace {

// Opens the file anew in each round, outside the timed part, so the sum holds the lookups alone
// and each round starts from a freshly opened file.
double NanosecondsPerLookup(const std::vector<std::string>& keys, int rounds) {
  qx::KeyFile file;
  long found = 0;
  std::chrono::nanoseconds total{0};
  for (int round = 0; round < rounds; ++round) {
    file.OpenKeyFile("C:\\BENCH.INI");
    auto start = std::chrono::steady_clock::now();
    for (const std::string& key : keys) found += file.FindKey(key) > 0;
    total += std::chrono::steady_clock::now() - start;
  }
  // Each lookup must find its key: 255 keys over 200 rounds have to give 51000 hits. A miss is
  // only reported, and the time is still returned.
  if (found != static_cast<long>(keys.size()) * rounds) std::printf("lookup failed\n");
  return static_cast<double>(total.count()) / (static_cast<double>(keys.size()) * rounds);
}

}  // namespace

int main() {
  // mkdtemp replaces the X characters in place, so it needs a writable string.
  std::string pattern = (std::filesystem::temp_directory_path() / "qx-bench-XXXXXX").string();
  const std::filesystem::path root = mkdtemp(pattern.data());
  // From here on C:\BENCH.INI, the name the lookups open, means the file in the temporary
  // directory.
  qx::dos::MapDrive('C', root.string());

  std::vector<std::string> keys;
  {
    // The end of this block closes the stream, so the file is completely written before the first
    // lookup opens it.
    std::ofstream out(root / "BENCH.INI", std::ios::binary);
    for (int i = 0; i < qx::KeyFile::kMaxIndex; ++i) {
      keys.push_back("setting_key_" + std::to_string(i));
      out << keys.back() << "=value " << i << "\r\n";
    }
  }
  std::vector<std::string> shuffled = keys;
  // The fixed seed gives the same order on each run, which keeps the figures comparable.
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(4711));
  // The whole list follows itself, so every key is asked for again after the last one; the printed
  // average covers both halves.
  std::vector<std::string> twice = keys;
  twice.insert(twice.end(), keys.begin(), keys.end());

  constexpr int kRounds = 200;
  std::printf("FindKey, %zu keys, %d rounds\n", keys.size(), kRounds);
  std::printf("  file order      %8.1f ns per lookup\n", NanosecondsPerLookup(keys, kRounds));
  std::printf("  shuffled order  %8.1f ns per lookup\n", NanosecondsPerLookup(shuffled, kRounds));
  std::printf("  each key twice  %8.1f ns per lookup (second round by the slow pass)\n",
              NanosecondsPerLookup(twice, kRounds));

  qx::dos::UnmapDrive('C');
  std::filesystem::remove_all(root);
  return 0;
}
