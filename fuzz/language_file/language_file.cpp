// The language file reader on arbitrary bytes: opening, messages, block
// strings, questions, help texts and dialogs must never read outside the
// file or crash, whatever the tables and records say.
#include <cstddef>
#include <cstdint>
#include <string>

#include "messages/message_catalog.h"
#include "messages/text_numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qx::MessageCatalog catalog;
  if (catalog.OpenBytes(std::string(reinterpret_cast<const char*>(data), size)) != qx::MessageCatalog::kOpened) {
    return 0;
  }
  for (int n = 0; n < 100; ++n) qx::Fill(catalog.MessageText(n), catalog.FormatText(n % 22));
  for (int n = 0; n < 40; ++n) {
    catalog.ReadQuestion(n);
    catalog.ReadHelp(n);
    catalog.ReadDialog(n);
  }
  catalog.SeekBlock(qx::text::kBlockPickerLabels);
  for (int i = 0; i < 10; ++i) catalog.ReadString();
  return 0;
}
