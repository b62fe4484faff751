/*
 * Moves whole layouts between the layout file and the running screen. LoadLayout puts the colours
 * straight into the shared colour tables but hands the geometry back, so that StartScreen and
 * LoadAndApply can fit it to the screen's rows before the windows take it. SaveLayout collects the
 * same parts again. The file used is the one FilePath gives at that moment.
 */
#include "screen/screen_layouts.h"

#include <optional>

#include "platform/fatal.h"
#include "platform/cp437.h"
#include "screen/window_layout.h"
#include "toolkit/toolkit.h"

namespace qx::screen {

ScreenLayouts::ScreenLayouts(tk::Toolkit& tk, WindowLayout& windows, ScreenColours& colours)
    : tk_(tk), windows_(windows), colours_(colours) {}

void ScreenLayouts::SetName(std::string_view name) { name_ = cp437::Cut(name, kLayoutNameWidth); }

void ScreenLayouts::SetDescription(std::string_view description) {
  description_ = cp437::Cut(description, kLayoutDescriptionWidth);
}

LayoutRead ScreenLayouts::LoadLayout(LayoutValues* values) {
  StoredLayout stored;
  const LayoutRead r = ReadLayoutFile(FilePath(), &stored);
  // Nothing has been assigned yet, so a failed read leaves description, colours and values as they
  // were.
  if (r != LayoutRead::kRead) return r;
  description_ = stored.description;
  colours_.Entries() = stored.screenColours;
  tk_.Colours() = stored.toolkitColours;
  *values = stored.values;
  return r;
}

void ScreenLayouts::StartScreen() {
  LayoutValues values = windows_.Current();
  const LayoutRead r = LoadLayout(&values);
  // There is no screen to fall back on at start, so a failed read is fatal here, while
  // LoadAndApply returns it to the caller.
  if (r != LayoutRead::kRead) Fatal(LayoutErrorText(r, FilePath()));
  const LayoutValues loaded = values;
  const bool fitted = FitToRows(values, tk_.Screen().Rows());
  windows_.Start(values);
  windows_.KeepGeometry(fitted ? std::optional<LayoutValues>(loaded) : std::nullopt);
}

LayoutRead ScreenLayouts::LoadAndApply() {
  LayoutValues values = windows_.Current();
  const LayoutRead r = LoadLayout(&values);
  if (r != LayoutRead::kRead) return r;
  // Copied before FitToRows overwrites values: a layout made for 50 rows and shown on 25 still has
  // its own geometry to pass to KeepGeometry. One that fitted passes nullopt.
  const LayoutValues loaded = values;
  const bool fitted = FitToRows(values, tk_.Screen().Rows());
  // Colours first, so that the windows drawn by the load have them.
  windows_.ApplyColours();
  windows_.Load(values);
  windows_.KeepGeometry(fitted ? std::optional<LayoutValues>(loaded) : std::nullopt);
  return r;
}

bool ScreenLayouts::SaveLayout(bool keepBackup) {
  StoredLayout stored;
  stored.description = description_;
  stored.screenColours = colours_.Entries();
  stored.toolkitColours = tk_.Colours();
  stored.values = windows_.Values();
  return WriteLayoutFile(FilePath(), stored, keepBackup);
}

void ScreenLayouts::ApplyColours() {
  // Same order as in LoadAndApply: the windows take the new colours before they are drawn.
  windows_.ApplyColours();
  windows_.RedrawAll();
}

std::string LayoutErrorText(LayoutRead result, const std::string& path) {
  switch (result) {
    case LayoutRead::kMissing: return "Runtime error 2: layout file " + path + " not found";
    case LayoutRead::kShort:
      return "Runtime error 100: layout file " + path + " is shorter than " + std::to_string(kLayoutFileSize) +
             " bytes";
    case LayoutRead::kReadError: return "Runtime error 100: layout file " + path + " cannot be read";
    case LayoutRead::kNotLayout:
      return "Runtime error 100: " + path + " is no layout file (it does not begin with a blank)";
    // A successful read has no message and falls through to the empty text.
    case LayoutRead::kRead: break;
  }
  return {};
}

}  // namespace qx::screen
