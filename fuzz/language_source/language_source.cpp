// The language compiler on arbitrary source text: it either reports errors
// or writes a file whose block 99 the reader loads.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "messages/language_compiler.h"
#include "messages/message_catalog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string source(reinterpret_cast<const char*>(data), size);
  std::string bytes, error;
  if (!qx::CompileLanguage(source, &bytes, &error)) {
    if (error.empty() || !bytes.empty()) std::abort();
    return 0;
  }
  qx::MessageCatalog catalog;
  if (catalog.OpenBytes(bytes) != qx::MessageCatalog::kOpened) std::abort();
  for (int n = 1; n < 60; ++n) {
    catalog.MessageText(n);
    catalog.ReadQuestion(n);
    catalog.ReadHelp(n);
    catalog.ReadDialog(n);
  }
  return 0;
}
