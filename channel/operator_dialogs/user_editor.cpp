// Dialog 5: a user's record, stored into the user's file and into every
// channel the station is connected on.
#include <string>

#include "channel/channel_record.h"
#include "channel/channel_table.h"
#include "channel/operator_dialogs/dialog_controls.h"
#include "channel/operator_dialogs/operator_dialogs.h"
#include "messages/language_ui.h"
#include "messages/text_numbers.h"
#include "picker/file_dialogs.h"
#include "picker/file_names.h"
#include "picker/picker_setup.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "toolkit/check_box_group.h"
#include "toolkit/number_field.h"
#include "toolkit/radio_group.h"
#include "toolkit/text_field.h"
#include "users/user_database.h"

namespace qx::channel {
namespace {

using dialogs::Control;

enum Exit : int { kStore = 9, kCancel = 10, kHelp = 11, kPickText = 12 };
enum Result : int { kStored = 3, kNotStored = 4 };
enum Place : int {
  kName = 1,
  kLevel,
  kComp,
  kPlace,
  kTotalconn,
  kTotaltime,
  kOutTimeout,
  kInTimeout,
  kHoldtime,
  kMode,
  kCtext,
  kLasttime,
  kHoldmode,
};

// Day, month, year, hour and minute run together: "250319991405".
std::string LastTimeDigits(platform::DosDateTime packed) {
  const platform::DateTime t = platform::UnpackDateTime(packed);
  return dialogs::Padded(t.day, 2) + dialogs::Padded(t.month, 2) + dialogs::Padded(t.year, 4) +
         dialogs::Padded(t.hour, 2) + dialogs::Padded(t.minute, 2);
}

struct EditorControls {
  tk::TextField* name;
  tk::TextField* level;
  tk::CheckBoxGroup* comp;
  tk::TextField* place;
  tk::NumberField* totalconn;
  tk::NumberField* totaltime;
  tk::NumberField* outTimeout;
  tk::NumberField* inTimeout;
  tk::NumberField* holdtime;
  tk::TextField* mode;
  tk::TextField* ctext;
  tk::TextField* lasttime;
  tk::RadioGroup* holdmode;

  explicit EditorControls(tk::Dialog& d)
      : name(Control<tk::TextField>(d, kName)),
        level(Control<tk::TextField>(d, kLevel)),
        comp(Control<tk::CheckBoxGroup>(d, kComp)),
        place(Control<tk::TextField>(d, kPlace)),
        totalconn(Control<tk::NumberField>(d, kTotalconn)),
        totaltime(Control<tk::NumberField>(d, kTotaltime)),
        outTimeout(Control<tk::NumberField>(d, kOutTimeout)),
        inTimeout(Control<tk::NumberField>(d, kInTimeout)),
        holdtime(Control<tk::NumberField>(d, kHoldtime)),
        mode(Control<tk::TextField>(d, kMode)),
        ctext(Control<tk::TextField>(d, kCtext)),
        lasttime(Control<tk::TextField>(d, kLasttime)),
        holdmode(Control<tk::RadioGroup>(d, kHoldmode)) {}

  bool Complete() const {
    return name && level && comp && place && totalconn && totaltime && outTimeout && inTimeout && holdtime && mode &&
           ctext && lasttime && holdmode;
  }

  void Show(const UserRecord& u) {
    name->SetValue(u.name);
    level->SetValue(u.level);
    comp->SetChecked(1, u.comp);
    place->SetValue(u.place);
    totalconn->SetNumber(u.totalconn);
    totaltime->SetNumber(u.totaltime);
    outTimeout->SetNumber(u.OUTtimeout);
    inTimeout->SetNumber(u.INtimeout);
    holdtime->SetNumber(u.holdtime);
    mode->SetValue(u.mode);
    ctext->SetValue(u.ctext);
    lasttime->SetValue(LastTimeDigits(u.lasttime));
    holdmode->SetSelected(u.Holdmode + 1);
  }

  void Store(UserRecord& u) const {
    u.name = cp437::Cut(name->Value(), UserRecord::kNameWidth);
    u.level = cp437::Cut(level->Value(), UserRecord::kLevelWidth);
    u.comp = comp->Checked(1);
    u.place = cp437::Cut(place->Value(), UserRecord::kPlaceWidth);
    u.totalconn = totalconn->Number();
    u.totaltime = totaltime->Number();
    u.OUTtimeout = static_cast<std::uint16_t>(outTimeout->Number());
    u.INtimeout = static_cast<std::uint16_t>(inTimeout->Number());
    u.holdtime = static_cast<std::uint16_t>(holdtime->Number());
    u.mode = cp437::Cut(mode->Value(), UserRecord::kModeWidth);
    u.ctext = cp437::Cut(cp437::Trimmed(ctext->Value()), UserRecord::kCtextWidth);
    u.Holdmode = static_cast<std::uint8_t>(holdmode->Selected() - 1);
  }
};

// What the editor changes of a user, into a connected channel's copy.
void TakeEdited(const UserRecord& from, UserRecord& to) {
  to.name = from.name;
  to.level = from.level;
  to.mode = from.mode;
  to.comp = from.comp;
  to.place = from.place;
  to.totalconn = from.totalconn;
  to.totaltime = from.totaltime;
  to.OUTtimeout = from.OUTtimeout;
  to.INtimeout = from.INtimeout;
  to.holdtime = from.holdtime;
  to.Holdmode = from.Holdmode;
  to.ctext = from.ctext;
  // The station has a file now: what its connection adds is kept there.
  to.unregistered = false;
}

// The user's file: the record is a registered user's from now on. False
// (and the operator told) when the call names no file or it cannot be
// written.
bool StoreUser(const std::string& call, UserRecord& record) {
  const std::string file = UserFileName(call);
  if (file.empty()) {
    Ask(text::kQstCannotCreate, call);
    return false;
  }
  record.unregistered = false;
  if (!SaveUser(call, record)) {
    Ask(text::kQstCannotCreate, file);
    return false;
  }
  return true;
}

void UpdateLiveRecords(ChannelRecord& edited, const std::string& call, const UserRecord& record) {
  const std::string base = cp437::UpCase(UserBaseCall(call));
  auto update = [&](ChannelRecord& c) {
    if (c.ContentCode >= 101 && c.ContentCode <= 104) return;
    if (!c.IsConnected() || cp437::UpCase(UserBaseCall(c.remoteCall)) != base) return;
    TakeEdited(record, c.user);
  };
  ChannelTable& table = TheChannelTable();
  bool inTable = false;
  for (int n = 1; n <= table.Count(); ++n) {
    ChannelRecord* c = table.Channel(n);
    inTable = inTable || c == &edited;
    update(*c);
  }
  // The console holds a record too.
  if (!inTable) update(edited);
}

void PickConnectText(const ChannelRecord& channel, tk::TextField& ctext) {
  const RestrictionScope only("TXT", channel.textDir);
  std::string name = WithBackslash(channel.textDir) + "*.TXT";
  if (OpenFileDialog(name)) ctext.SetValue(cp437::Cut(NameOf(name), UserRecord::kCtextWidth));
}

}  // namespace

int UserEditor(ChannelRecord& channel, std::string_view given) {
  const std::string call = cp437::Trimmed(cp437::Cut(given, ChannelRecord::kCallWidth));
  UserRecord record;
  LoadUser(call, record);
  auto dialog = BuildDialog(text::kDlgUserEditor, dialogs::kRegion,
                            call + "|" + std::to_string(channel.ContentCode) + "|" + channel.myCall);
  EditorControls controls(*dialog);
  if (!controls.Complete()) return kNotStored;
  controls.Show(record);
  int result = kNotStored;
  for (bool open = true; open;) {
    switch (dialog->Run()) {
      case kStore:
        controls.Store(record);
        if (StoreUser(call, record)) {
          UpdateLiveRecords(channel, call, record);
          result = kStored;
          open = false;
        }
        break;
      case kHelp:
        Help(text::kHelpUserEditor);
        break;
      case kPickText:
        PickConnectText(channel, *controls.ctext);
        break;
      default:
        open = false;
        break;
    }
  }
  dialog->Close();
  return result;
}

}  // namespace qx::channel
