// The layout the station runs with: its name (the `screen` setting), its
// description and the directory its file lies in. Loading fills the screen
// colours, the toolkit's look and the layout values from the file; saving
// writes what is on the screen now, the previous file kept as .bak.
#pragma once

#include <string>

#include "screen/layout_file.h"

namespace qx::tk {
class Toolkit;
}

namespace qx::screen {

class WindowLayout;

class ScreenLayouts {
 public:
  ScreenLayouts(tk::Toolkit& tk, WindowLayout& windows, ScreenColours& colours);

  // The program directory ("C:\QX").
  void SetDirectory(std::string dosDirectory) { directory_ = std::move(dosDirectory); }
  const std::string& Directory() const { return directory_; }
  // Cut to 8 characters.
  void SetName(std::string_view name);
  const std::string& Name() const { return name_; }
  // Cut to 40 characters.
  void SetDescription(std::string_view description);
  const std::string& Description() const { return description_; }
  std::string FilePath() const { return LayoutFilePath(directory_, name_); }

  // Load layout: the file of the current name into the description, the
  // screen colours and the toolkit's look; the geometry goes to `values`
  // for the caller to apply. Nothing changes unless the file was read.
  LayoutRead LoadLayout(LayoutValues* values);
  // At start: loads the layout and starts the windows with it. A missing
  // or damaged file is fatal, as every failure of the start is.
  void StartScreen();
  // From the layout dialog: loads, then brings the windows, contents and
  // colours to the loaded layout and draws everything.
  LayoutRead LoadAndApply();
  // Save layout: what the windows show and where they are, the colours and
  // the look, to the file of the current name. `keepBackup` false when the
  // previous file has been moved to its backup already.
  bool SaveLayout(bool keepBackup = true);

  // The colours to the whole screen: line colours, window colours, the
  // dialogs' look.
  void ApplyColours();

  tk::Toolkit& Tk() { return tk_; }
  WindowLayout& Windows() { return windows_; }
  ScreenColours& Colours() { return colours_; }

 private:
  tk::Toolkit& tk_;
  WindowLayout& windows_;
  ScreenColours& colours_;
  std::string directory_ = "C:\\QX";
  std::string name_;
  std::string description_;
};

// The text of a fatal layout error at start.
std::string LayoutErrorText(LayoutRead result, const std::string& path);

}  // namespace qx::screen
