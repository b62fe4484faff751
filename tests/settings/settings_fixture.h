// A station directory on a temporary drive C and a small language file that
// holds the fatal start-up messages.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "messages/message_catalog.h"
#include "platform/dos.h"

namespace qx::testing {

// Message texts the fatal paths are checked against.
inline const std::map<int, std::string>& FatalMessages() {
  static const std::map<int, std::string> texts = {
      {300, "No channel defined"}, {305, "Bad TNC type in line "},  {306, "No TNC defined"},
      {307, "Missing setting: "},  {312, "Channel on port 0, line "}, {313, "Channel on unknown port, line "},
      {315, "Too many channels"},  {316, "Too many settings"},
  };
  return texts;
}

// The language file's bytes: the four table offsets, a text-block table
// whose entry 99 holds the 57 fixed strings, and a message table.
inline std::string LanguageBytes() {
  constexpr int kBlocks = 99, kMessages = 316;
  const std::uint32_t blockTable = 8, messageTable = blockTable + 4 * kBlocks;
  std::string items;
  const std::uint32_t itemsAt = messageTable + 4 * kMessages;
  auto put32 = [](std::string& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
  };
  auto addString = [&items](const std::string& text) {
    items += static_cast<char>(text.size());
    items += text;
  };
  std::string bytes(itemsAt, '\0');
  // Header: question, text-block, message and dialog tables (16-bit each);
  // no questions or dialogs are asked for here.
  const std::uint16_t tables[4] = {8, static_cast<std::uint16_t>(blockTable), static_cast<std::uint16_t>(messageTable),
                                   static_cast<std::uint16_t>(messageTable)};
  for (int i = 0; i < 4; ++i) {
    bytes[static_cast<std::size_t>(2 * i)] = static_cast<char>(tables[i] & 0xFF);
    bytes[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>(tables[i] >> 8);
  }
  put32(bytes, blockTable + 4 * (kBlocks - 1), itemsAt);
  for (int i = 0; i < MessageCatalog::kBlock99Strings; ++i) addString("fixed" + std::to_string(i));
  for (const auto& [n, text] : FatalMessages()) {
    put32(bytes, messageTable + 4 * static_cast<std::uint32_t>(n - 1), itemsAt + static_cast<std::uint32_t>(items.size()));
    addString(text);
  }
  return bytes + items;
}

class StationDrive : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "qx-settings-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    ASSERT_FALSE(root_.empty());
    std::filesystem::create_directory(root_ / "QX");
    dos::MapDrive('C', root_.string());
    ASSERT_EQ(TheCatalog().OpenBytes(LanguageBytes()), MessageCatalog::kOpened);
  }
  void TearDown() override {
    TheCatalog().Close();
    dos::UnmapDrive('C');
    std::filesystem::remove_all(root_);
  }

  std::filesystem::path Host(const std::string& name) const { return root_ / "QX" / name; }
  void WriteHost(const std::string& name, const std::string& bytes) const {
    std::ofstream(Host(name), std::ios::binary) << bytes;
  }
  std::string ReadHost(const std::string& name) const {
    std::ifstream in(Host(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path root_;
};

// An extended regular expression that matches exactly `text` and its line end.
inline std::string Exactly(const std::string& text) {
  std::string pattern = "^";
  for (char c : text) {
    if (std::string_view(".[]{}()\\*+?^$|").find(c) != std::string_view::npos) pattern += '\\';
    pattern += c;
  }
  return pattern + "\n$";
}

}  // namespace qx::testing
