#include "picker/path_list.h"

#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "messages/language_ui.h"
#include "picker/picker_setup.h"
#include "platform/cp437.h"
#include "platform/text_file.h"
#include "toolkit/framed_window.h"
#include "toolkit/key_codes.h"
#include "toolkit/list_box.h"
#include "toolkit/toolkit.h"

namespace qx {
namespace {

constexpr std::uint8_t kPathListRegion = 20;
constexpr tk::Rect kPathListRect{5, 10, 75, 30};
constexpr int kPathListWidth = 70;

}  // namespace

std::string PathOfEditLine(std::string_view line) {
  const std::size_t eq = line.find('=');
  return cp437::Cut(eq == std::string_view::npos ? line : line.substr(eq + 1));
}

bool ReadPathList(const std::string& dosPath, std::vector<std::string>* lines) {
  lines->clear();
  platform::TextReader reader;
  if (reader.Open(dosPath) != 0) return false;
  std::string line;
  while (static_cast<int>(lines->size()) < kPathListCapacity && reader.ReadLine(&line, cp437::kMaxString))
    lines->push_back(line);
  const bool ok = reader.Error() == 0;
  reader.Close();
  if (!ok) lines->clear();
  return ok;
}

std::string ChooseFromPathList() {
  const std::string path = PickerListFile("edit.lst");
  std::vector<std::string> lines;
  if (!ReadPathList(path, &lines)) {
    Ask(text::kQstNoPathList, path);
    return {};
  }
  tk::Toolkit& tk = tk::TheToolkit();
  tk::FramedWindow window(tk, kPathListRegion, kPathListRect, tk::FrameStyle::kDouble,
                          MessageText(text::kMsgPathListTitle));
  tk::ListBox box(tk, window);
  box.UseList(&lines);
  box.SetItemWidth(kPathListWidth);
  window.Open();
  tk.Regions().Attach(&window.Key(), tk::PartSlot::kListBox, &box);
  box.Draw();
  std::string result;
  for (;;) {
    const tk::KeyEvent e = tk.Input().Read();
    if (e.code == tk::key::kEsc) break;
    if (box.HandleKey(e) == tk::ListBox::Result::kAccepted) {
      if (box.Highlight() > 0) result = PathOfEditLine(lines[static_cast<std::size_t>(box.Highlight() - 1)]);
      break;
    }
  }
  tk.Regions().Detach(&box);
  window.Close();
  return result;
}

}  // namespace qx
