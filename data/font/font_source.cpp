#include "data/font/font_source.h"

#include <bitset>
#include <map>
#include <sstream>
#include <vector>

namespace qx::font_tool {
namespace {

using Glyph = std::array<std::uint8_t, kHeight>;

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

bool Hex(const std::string& s, int* value) {
  if (s.empty() || s.size() > 2) return false;
  int v = 0;
  for (char c : s) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    if (d < 0) return false;
    v = v * 16 + d;
  }
  *value = v;
  return true;
}

bool Row(const std::string& s, std::uint8_t* bits) {
  if (s.size() != 8) return false;
  std::uint8_t v = 0;
  for (char c : s) {
    if (c != '.' && c != '#') return false;
    v = static_cast<std::uint8_t>(v << 1 | (c == '#'));
  }
  *bits = v;
  return true;
}

// Box-drawing arms: a single line on pixel 3, a double one on 2 and 4.
std::vector<int> Offsets(int weight) {
  if (weight == 1) return {3};
  if (weight == 2) return {2, 4};
  return {};
}

Glyph BoxGlyph(int up, int down, int left, int right) {
  std::vector<int> across = Offsets(left), along = Offsets(up);
  for (int o : Offsets(right)) across.push_back(o);
  for (int o : Offsets(down)) along.push_back(o);
  auto lowest = [](const std::vector<int>& v) { int m = 3; for (int o : v) m = o < m ? o : m; return m; };
  auto highest = [](const std::vector<int>& v) { int m = 3; for (int o : v) m = o > m ? o : m; return m; };
  Glyph g{};
  auto set = [&g](int x, int y) { g[static_cast<std::size_t>(y)] |= static_cast<std::uint8_t>(0x80 >> x); };
  // Each arm runs from its edge to the far line of the arms across it.
  for (int x : Offsets(up))
    for (int y = 0; y <= highest(across); ++y) set(x, y);
  for (int x : Offsets(down))
    for (int y = lowest(across); y < kHeight; ++y) set(x, y);
  for (int y : Offsets(left))
    for (int x = 0; x <= highest(along); ++x) set(x, y);
  for (int y : Offsets(right))
    for (int x = lowest(along); x < 8; ++x) set(x, y);
  return g;
}

class Builder {
 public:
  explicit Builder(std::string_view source) {
    std::string all(source);
    std::istringstream in(all);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines_.push_back(line);
    }
  }

  BuildResult Run(Font* font) {
    while (at_ < lines_.size()) {
      const std::vector<std::string> w = Words(lines_[at_]);
      ++at_;
      statementLine_ = static_cast<int>(at_);
      if (w.empty() || w[0][0] == '#') continue;
      if (!Statement(w)) return result_;
    }
    for (const Compose& c : composes_) {
      statementLine_ = c.line;
      if (!Apply(c)) return result_;
    }
    font->fill(0);
    for (int code = 0; code < kGlyphs; ++code)
      for (int j = 0; j < kHeight; ++j)
        (*font)[static_cast<std::size_t>(code * kHeight + j)] = glyphs_[static_cast<std::size_t>(code)][static_cast<std::size_t>(j)];
    return result_;
  }

 private:
  struct Compose {
    int line, code, base;
    std::string mark;
  };

  bool Fail(std::string text, int line = -1) {
    result_ = {false, line < 0 ? statementLine_ : line, std::move(text)};
    return false;
  }

  bool Statement(const std::vector<std::string>& w) {
    int code = 0;
    if (w[0] == "sheet" && w.size() == 2 && Hex(w[1], &code)) return Sheet(code);
    if (w[0] == "mark" && w.size() == 2) return Mark(w[1]);
    if (w[0] == "box" && w.size() == 6 && Hex(w[1], &code)) {
      int arm[4];
      for (int i = 0; i < 4; ++i)
        if (w[2 + i].size() != 1 || w[2 + i][0] < '0' || w[2 + i][0] > '2') return Fail("box weights are 0, 1 or 2");
        else arm[i] = w[2 + i][0] - '0';
      return Define(code, BoxGlyph(arm[0], arm[1], arm[2], arm[3]));
    }
    int base = 0;
    if (w[0] == "compose" && w.size() == 4 && Hex(w[1], &code) && Hex(w[2], &base)) {
      composes_.push_back({static_cast<int>(at_), code, base, w[3]});
      return true;
    }
    return Fail("unknown statement \"" + w[0] + "\"");
  }

  // The 8 picture lines after the statement, split into glyphs.
  bool Picture(std::vector<Glyph>* out) {
    for (int j = 0; j < kHeight; ++j, ++at_) {
      if (at_ >= lines_.size()) return Fail("the picture has fewer than 8 lines");
      const std::vector<std::string> w = Words(lines_[at_]);
      if (j == 0) out->assign(w.size(), Glyph{});
      if (w.empty() || w.size() != out->size()) return Fail("every picture line needs the same number of glyphs", static_cast<int>(at_) + 1);
      for (std::size_t i = 0; i < w.size(); ++i)
        if (!Row(w[i], &(*out)[i][static_cast<std::size_t>(j)]))
          return Fail("a glyph row is 8 of \".\" and \"#\"", static_cast<int>(at_) + 1);
    }
    return true;
  }

  bool Sheet(int first) {
    std::vector<Glyph> glyphs;
    if (!Picture(&glyphs)) return false;
    for (std::size_t i = 0; i < glyphs.size(); ++i)
      if (!Define(first + static_cast<int>(i), glyphs[i])) return false;
    return true;
  }

  bool Mark(const std::string& name) {
    std::vector<Glyph> glyphs;
    if (!Picture(&glyphs)) return false;
    if (glyphs.size() != 1) return Fail("a mark is one glyph wide");
    if (!marks_.emplace(name, glyphs[0]).second) return Fail("mark " + name + " drawn twice");
    return true;
  }

  bool Define(int code, const Glyph& g) {
    if (code < 0 || code >= kGlyphs) return Fail("glyph codes run from 00 to FE");
    if (defined_[static_cast<std::size_t>(code)]) return Fail("glyph " + HexName(code) + " drawn twice");
    defined_.set(static_cast<std::size_t>(code));
    glyphs_[static_cast<std::size_t>(code)] = g;
    return true;
  }

  bool Apply(const Compose& c) {
    const auto mark = marks_.find(c.mark);
    if (mark == marks_.end()) return Fail("no mark " + c.mark);
    if (c.base < 0 || c.base >= kGlyphs || !defined_[static_cast<std::size_t>(c.base)])
      return Fail("glyph " + HexName(c.base) + " is not drawn");
    Glyph g = glyphs_[static_cast<std::size_t>(c.base)];
    for (int j = 0; j < kHeight; ++j)
      if (mark->second[static_cast<std::size_t>(j)] != 0) g[static_cast<std::size_t>(j)] = mark->second[static_cast<std::size_t>(j)];
    return Define(c.code, g);
  }

  static std::string HexName(int code) {
    static const char* digits = "0123456789ABCDEF";
    return std::string{digits[(code >> 4) & 15], digits[code & 15]};
  }

  std::vector<std::string> lines_;
  std::size_t at_ = 0;
  int statementLine_ = 0;  // errors without a line of their own point here
  BuildResult result_;
  std::array<Glyph, kGlyphs> glyphs_{};
  std::bitset<kGlyphs> defined_;
  std::map<std::string, Glyph> marks_;
  std::vector<Compose> composes_;
};

}  // namespace

BuildResult BuildFont(std::string_view source, Font* font) { return Builder(source).Run(font); }

}  // namespace qx::font_tool
