// The main of the build's small data tools: "TOOL INPUT OUTPUT" writes the
// file built from INPUT; "TOOL --check INPUT OUTPUT" exits 1 unless OUTPUT
// is exactly what INPUT gives, so a shipped file and its source never drift.
#pragma once

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace qx::data_tool {

inline std::optional<std::string> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return data;
}

// `build` turns the input into the output, or returns nothing with the
// reason in *error. `noun` names what is built ("font", "table").
using Builder = std::function<std::optional<std::string>(const std::string& input, const char* inputPath,
                                                         std::string* error)>;

inline int GeneratorMain(int argc, char** argv, const char* tool, const char* usage, const char* noun,
                         const Builder& build) {
  const bool check = argc == 4 && std::string_view(argv[1]) == "--check";
  if (argc != 3 && !check) {
    std::fprintf(stderr, "usage: %s [--check] %s\n", tool, usage);
    return 2;
  }
  const char* inputPath = argv[check ? 2 : 1];
  const char* outputPath = argv[check ? 3 : 2];

  std::optional<std::string> input = ReadFile(inputPath);
  if (!input) {
    std::fprintf(stderr, "%s: cannot read %s\n", tool, inputPath);
    return 2;
  }
  std::string error;
  std::optional<std::string> output = build(*input, inputPath, &error);
  if (!output) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }

  if (check) {
    std::optional<std::string> shipped = ReadFile(outputPath);
    if (!shipped) {
      std::fprintf(stderr, "%s: cannot read %s\n", tool, outputPath);
      return 2;
    }
    if (*shipped != *output) {
      std::fprintf(stderr, "%s: %s is not the %s of %s\n", tool, outputPath, noun, inputPath);
      return 1;
    }
    return 0;
  }
  std::ofstream out(outputPath, std::ios::binary | std::ios::trunc);
  out << *output;
  out.close();
  if (!out) {
    std::fprintf(stderr, "%s: cannot write %s\n", tool, outputPath);
    return 2;
  }
  return 0;
}

}  // namespace qx::data_tool
