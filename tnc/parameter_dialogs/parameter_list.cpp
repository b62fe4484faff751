#include "tnc/parameter_dialogs/parameter_list.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/text_file.h"
#include "tnc/parameter_files.h"
#include "tnc/port_record.h"

namespace qx::tnc {
namespace {

constexpr std::size_t kNameWidth = PortRecord::kParameterWidth;
constexpr std::size_t kShownDescription = 80;
constexpr char kColumnBar = '\xB3';

std::string FirstLine(const std::string& path) {
  platform::TextReader in;
  std::string line;
  if (in.Open(path) != 0) return line;
  if (!in.ReadLine(&line, 255)) line.clear();
  in.Close();
  return line;
}

}  // namespace

std::vector<ParameterFileEntry> ParameterFileList(std::string_view directory) {
  std::vector<ParameterFileEntry> list;
  const std::string dir(directory);
  dos::SearchRec rec;
  for (int r = dos::FindFirst(dir + "\\*.PAR", 0, &rec); r == dos::kOk; r = dos::FindNext(&rec)) {
    const std::size_t dot = rec.name.rfind('.');
    const std::string base = cp437::UpCase(rec.name.substr(0, dot));
    if (base.empty() || base.size() > kNameWidth || base.find(' ') != std::string::npos) continue;
    const std::string path = ParameterFilePath(dir, base, "par");
    if (path.empty()) continue;
    std::string shown = base;
    shown.resize(kNameWidth + 1, ' ');
    list.push_back({base, shown + kColumnBar + cp437::Cut(FirstLine(path), kShownDescription)});
  }
  dos::FindClose(&rec);
  std::sort(list.begin(), list.end(),
            [](const ParameterFileEntry& a, const ParameterFileEntry& b) { return a.name < b.name; });
  return list;
}

int PortUsingParameterFile(std::string_view name) {
  const std::string wanted = cp437::UpCase(name);
  PortTable& ports = ThePortTable();
  for (int n = 1; n <= ports.Count(); ++n) {
    const PortRecord* p = ports.Port(n);
    if (p == nullptr) continue;
    if (cp437::UpCase(p->startParameters) == wanted || cp437::UpCase(p->stopParameters) == wanted) return n;
  }
  return 0;
}

}  // namespace qx::tnc
