// qxpick: the station's file picker on its own, for trying it out and for
// the terminal test. Opens the picker on a DOS mask and prints the chosen
// full path (nothing, exit code 1, when the picker is cancelled) on standard
// output or into the host file given with --result.
//
//   qxpick [--drive X=DIR]... [--lng HOSTFILE.LNG] [--lists DOSDIR]
//          [--result HOSTFILE] [MASK]
//
// Drives also come from QX_DRIVE_A .. QX_DRIVE_Z; fastdir.lst and edit.lst
// are read from --lists (default C:\QX).
#include <cstdio>
#include <string>

#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "picker/file_picker.h"
#include "picker/picker_setup.h"
#include "platform/dos.h"
#include "platform/poller.h"
#include "toolkit/terminal_backend.h"
#include "toolkit/toolkit.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: qxpick [--drive X=DIR]... [--lng HOSTFILE.LNG] [--lists DOSDIR] [--result HOSTFILE] [MASK]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  qx::dos::MapDrivesFromEnvironment();
  std::string mask = "*.*";
  std::string language;
  std::string resultFile;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--drive" && hasValue) {
      if (!qx::dos::MapDriveOption(argv[++i])) return Usage();
    } else if (a == "--lng" && hasValue) {
      language = argv[++i];
    } else if (a == "--result" && hasValue) {
      resultFile = argv[++i];
    } else if (a == "--lists" && hasValue) {
      qx::SetPickerListDirectory(argv[++i]);
    } else if (!a.empty() && a[0] == '-') {
      return Usage();
    } else {
      mask = a;
    }
  }
  if (!language.empty()) {
    // A host file: the language file of a build, not of a station.
    std::string bytes;
    qx::dos::File f;
    int rc = f.OpenHost(language);
    if (rc == qx::dos::kOk) {
      char buffer[4096];
      std::size_t got = 0;
      while ((rc = f.Read(buffer, sizeof buffer, &got)) == qx::dos::kOk && got > 0) bytes.append(buffer, got);
      f.Close();
    }
    if (rc != qx::dos::kOk || qx::TheCatalog().OpenBytes(std::move(bytes)) != qx::MessageCatalog::kOpened) {
      std::fprintf(stderr, "qxpick: cannot read the language file %s\n", language.c_str());
      return 2;
    }
  }

  std::string chosen = mask;
  int code = 0;
  {
    qx::tk::TerminalBackend terminal(qx::platform::ThePoller());
    if (!terminal.Ok()) {
      std::fprintf(stderr, "qxpick: %s\n", terminal.Error().c_str());
      return 2;
    }
    qx::tk::Toolkit tk(terminal);
    tk.RedrawAll();
    code = qx::PickFile(chosen, mask, qx::text::kMsgPickerOpenTitle);
    tk.Flush();
  }
  if (code != qx::kPickChosen) return 1;
  if (resultFile.empty()) {
    std::printf("%s\n", chosen.c_str());
    return 0;
  }
  qx::dos::File out;
  if (out.CreateHost(resultFile) != qx::dos::kOk || out.Write(chosen.data(), chosen.size()) != qx::dos::kOk) {
    std::fprintf(stderr, "qxpick: cannot write %s\n", resultFile.c_str());
    return 2;
  }
  return 0;
}
