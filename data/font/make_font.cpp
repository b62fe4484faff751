// make_font SOURCE FONT: writes font1.fnt drawn in the glyph source.
// make_font --check SOURCE FONT: exit 1 unless FONT is exactly what the
// source gives (so the shipped font and its source never drift).
#include <optional>
#include <string>

#include "data/font/font_source.h"
#include "data/generator_main.h"

int main(int argc, char** argv) {
  return qx::data_tool::GeneratorMain(
      argc, argv, "make_font", "SOURCE FONT", "font",
      [](const std::string& source, const char* sourcePath, std::string* error) -> std::optional<std::string> {
        qx::font_tool::Font font{};
        const qx::font_tool::BuildResult built = qx::font_tool::BuildFont(source, &font);
        if (!built.ok) {
          *error = std::string(sourcePath) + ":" + std::to_string(built.line) + ": " + built.error;
          return std::nullopt;
        }
        return std::string(font.begin(), font.end());
      });
}
