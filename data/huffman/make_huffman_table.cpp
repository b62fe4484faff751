// make_huffman_table CORPUS TABLE: writes the Huffman table built from a
// corpus of typical traffic.
// make_huffman_table --check CORPUS TABLE: exit 1 unless TABLE is exactly
// what the corpus gives (so the shipped table and its corpus never drift).
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "data/huffman/code_builder.h"

namespace {

std::optional<std::string> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return data;
}

int Usage() {
  std::fprintf(stderr, "usage: make_huffman_table [--check] CORPUS TABLE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool check = argc == 4 && std::string_view(argv[1]) == "--check";
  if (argc != 3 && !check) return Usage();
  const char* corpusPath = argv[check ? 2 : 1];
  const char* tablePath = argv[check ? 3 : 2];

  std::optional<std::string> corpus = ReadFile(corpusPath);
  if (!corpus) {
    std::fprintf(stderr, "make_huffman_table: cannot read %s\n", corpusPath);
    return 2;
  }
  std::string table = qx::huffman_tool::BuildTable(*corpus);

  if (check) {
    std::optional<std::string> shipped = ReadFile(tablePath);
    if (!shipped) {
      std::fprintf(stderr, "make_huffman_table: cannot read %s\n", tablePath);
      return 2;
    }
    if (*shipped != table) {
      std::fprintf(stderr, "make_huffman_table: %s is not the table of %s\n", tablePath,
                   corpusPath);
      return 1;
    }
    return 0;
  }
  std::ofstream out(tablePath, std::ios::binary | std::ios::trunc);
  out << table;
  out.close();
  if (!out) {
    std::fprintf(stderr, "make_huffman_table: cannot write %s\n", tablePath);
    return 2;
  }
  return 0;
}
