// A temporary directory mapped as drive C for the length of a test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dos.h"

namespace qx::testing {

class TempDrive : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qx-platform-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    base_ = pattern;
    root_ = base_ + "/c";
    std::filesystem::create_directory(root_);
    dos::MapDrive('C', root_);
    ASSERT_EQ(dos::SetCurrentDrive('C'), dos::kOk);
  }
  void TearDown() override {
    for (char d = 'A'; d <= 'Z'; ++d) dos::UnmapDrive(d);
    std::error_code ec;
    std::filesystem::remove_all(base_, ec);
  }
  // Writes a host file below the drive root (or anywhere under base_).
  void Put(const std::string& relative, const std::string& content = "x", const std::string& under = "") {
    const std::string path = (under.empty() ? root_ : under) + "/" + relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  std::string Slurp(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string base_;
  std::string root_;
};

}  // namespace qx::testing
