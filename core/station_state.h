// The station's state files: STATUS.QX holds what the station's objects
// were at the last save (see settings/state/state_format.h), SCRIPT.QX the
// timed texts; each keeps its previous version as STATUS.BAK and
// SCRIPT.BAK. A file is checked whole before anything of it is used; a
// damaged one gives way to its copy, or else to what the settings made.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/state_files.h"
#include "settings/state/state_format.h"

namespace qx::core {

class Station;

class StationState : public StateFiles {
 public:
  static constexpr const char* kStatusName = "STATUS.QX";
  static constexpr const char* kScriptName = "SCRIPT.QX";

  explicit StationState(Station& station) : st_(station) {}

  bool LoadState(const StateProgress& progress) override;
  // Nothing is saved before the load has finished: a state not yet read
  // would overwrite the one on disk with the defaults.
  bool SaveState(const StateProgress& progress) override;

  // The station's objects as the file keeps them, and back.
  state::StatusImage Capture() const;
  void Apply(const state::StatusImage& image);

  // What the load found (message number, argument), for the main screen.
  const std::vector<std::pair<int, std::string>>& Notices() const { return notices_; }
  void ShowNotices() const;

  std::string StatusPath() const;
  std::string ScriptPath() const;

 private:
  bool LoadStatus(const StateProgress& progress);
  bool LoadScript();
  // Brings back `path` from its temporary or backup when it is damaged or
  // missing; `whole` says whether bytes are a complete file.
  void Recover(const std::string& path, const std::function<bool(std::string_view)>& whole);

  Station& st_;
  bool loaded_ = false;
  std::vector<std::pair<int, std::string>> notices_;
};

}  // namespace qx::core
