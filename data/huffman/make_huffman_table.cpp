// make_huffman_table CORPUS TABLE: writes the Huffman table built from a
// corpus of typical traffic.
// make_huffman_table --check CORPUS TABLE: exit 1 unless TABLE is exactly
// what the corpus gives (so the shipped table and its corpus never drift).
#include <optional>
#include <string>

#include "data/generator_main.h"
#include "data/huffman/code_builder.h"

int main(int argc, char** argv) {
  return qx::data_tool::GeneratorMain(
      argc, argv, "make_huffman_table", "CORPUS TABLE", "table",
      [](const std::string& corpus, const char*, std::string*) -> std::optional<std::string> {
        return qx::huffman_tool::BuildTable(corpus);
      });
}
