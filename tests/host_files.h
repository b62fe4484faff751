// Whole host files for the tests: what a file holds, and a file written
// with its folders.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace qx::testing {

// Empty when the file cannot be read.
inline std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void Put(const std::filesystem::path& p, const std::string& text) {
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

}  // namespace qx::testing
