// make_font SOURCE FONT: writes font1.fnt drawn in the glyph source.
// make_font --check SOURCE FONT: exit 1 unless FONT is exactly what the
// source gives (so the shipped font and its source never drift).
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "data/font/font_source.h"

namespace {

std::optional<std::string> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return data;
}

int Usage() {
  std::fprintf(stderr, "usage: make_font [--check] SOURCE FONT\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 4 && std::string_view(argv[1]) == "--check";
  if (argc != 3 && !check) return Usage();
  const char* sourcePath = argv[check ? 2 : 1];
  const char* fontPath = argv[check ? 3 : 2];

  std::optional<std::string> source = ReadFile(sourcePath);
  if (!source) {
    std::fprintf(stderr, "make_font: cannot read %s\n", sourcePath);
    return 2;
  }
  qx::font_tool::Font font{};
  const qx::font_tool::BuildResult built = qx::font_tool::BuildFont(*source, &font);
  if (!built.ok) {
    std::fprintf(stderr, "%s:%d: %s\n", sourcePath, built.line, built.error.c_str());
    return 2;
  }
  const std::string bytes(font.begin(), font.end());

  if (check) {
    std::optional<std::string> shipped = ReadFile(fontPath);
    if (!shipped) {
      std::fprintf(stderr, "make_font: cannot read %s\n", fontPath);
      return 2;
    }
    if (*shipped != bytes) {
      std::fprintf(stderr, "make_font: %s is not the font of %s\n", fontPath, sourcePath);
      return 1;
    }
    return 0;
  }
  std::ofstream out(fontPath, std::ios::binary | std::ios::trunc);
  out << bytes;
  out.close();
  if (!out) {
    std::fprintf(stderr, "make_font: cannot write %s\n", fontPath);
    return 2;
  }
  return 0;
}
