// Alt-U (dialog 9): the users, to edit, delete and call.
#include "channel/operator_dialogs/user_list.h"

#include <algorithm>

#include "channel/channel_record.h"
#include "channel/operator_dialogs/dialog_controls.h"
#include "channel/operator_dialogs/operator_dialogs.h"
#include "messages/language_ui.h"
#include "messages/text_numbers.h"
#include "picker/file_names.h"
#include "picker/plain_name.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "settings/key_file.h"
#include "toolkit/list_box.h"
#include "toolkit/list_control.h"
#include "toolkit/text_field.h"
#include "users/user_database.h"

namespace qx::channel {
namespace {

using dialogs::Control;

enum Exit : int { kEdit = 9, kDelete = 10, kClose = 11, kHelp = 12, kConnect = 13 };
constexpr char kBar[] = " \xB3 ";

std::string PaddedTo(std::string text, std::size_t width) {
  text = cp437::Cut(text, width);
  text.resize(width, ' ');
  return text;
}

// A user file's name stands for a call: letters and digits, no longer than
// a file name, and neither of the two special files.
bool IsUserCall(std::string_view call) {
  if (!IsPlainName(call, NameKind::kCall) || call.size() > kMaxUserFileCall) return false;
  const std::string upper = cp437::UpCase(call);
  return upper != "NOUSER" && upper != "NEWUSE";
}

}  // namespace

std::string UserEntry(std::string_view call) {
  KeyFile keys;
  const std::string file = UserFileName(call);
  if (!file.empty()) keys.TryOpenKeyFile(file);
  // A call of six or more characters is kept whole rather than cut, because EntryCall must get the
  // full call back out of the row.
  std::string entry = call.size() < 6 ? PaddedTo(std::string(call), 6) : std::string(call);
  entry += kBar + PaddedTo(keys.GetText("name"), 20) + kBar + PaddedTo(keys.GetText("place"), 20);
  keys.CloseKeyFile();
  return entry;
}

std::vector<std::string> UserEntries() {
  std::vector<std::string> calls;
  dos::SearchRec rec;
  const std::string pattern = WithBackslash(TheUserDatabase().UsersDirectory()) + "*.INI";
  for (int r = dos::FindFirst(pattern, 0, &rec); r == dos::kOk; r = dos::FindNext(&rec)) {
    const std::string call = cp437::UpCase(NameOf(rec.name));
    if (IsUserCall(call) && cp437::UpCase(ExtOf(rec.name)) == "INI") calls.push_back(call);
  }
  dos::FindClose(&rec);
  std::sort(calls.begin(), calls.end());
  // unique drops only neighbours, so the sort must come first. Doubles can arise because the names
  // are put in upper case: where the directory tells case apart, dl1abc.ini and DL1ABC.INI give
  // one call.
  calls.erase(std::unique(calls.begin(), calls.end()), calls.end());
  std::vector<std::string> entries;
  for (const std::string& call : calls) entries.push_back(UserEntry(call));
  return entries;
}

// Cuts at the first blank, which is either the padding or the start of the bar, so it relies on
// the call holding no blank itself. Without a blank the whole text comes back.
std::string EntryCall(std::string_view entry) { return std::string(entry.substr(0, entry.find(' '))); }

namespace {

// highlighted counts from 1; 0 or a value past the end means no row, and nothing is asked. The row
// goes only after its file has been deleted; in the other cases the list stays as it is.
void DeleteUser(std::vector<std::string>& entries, int highlighted) {
  if (highlighted < 1 || highlighted > static_cast<int>(entries.size())) return;
  const std::string call = EntryCall(entries[static_cast<std::size_t>(highlighted - 1)]);
  if (Ask(text::kQstDeleteUser, call) != text::kAnswerFirst) return;
  const std::string file = UserFileName(call);
  // A call without a file name is treated as not found and never reaches DeleteFile; the message
  // then names the call.
  switch (file.empty() ? kDeleteNotFound : qx::DeleteFile(file)) {
    case kDeleteDone:
      entries.erase(entries.begin() + (highlighted - 1));
      break;
    case kDeleteNotFound:
      Ask(text::kQstFileMissing, file.empty() ? call : file);
      break;
    default:
      Ask(text::kQstCannotDelete, file);
      break;
  }
}

}  // namespace

// Runs the dialog in a loop until a code other than edit, delete, help or connect arrives. The
// directory is read once, before the loop; after that entries is changed in place to follow what
// the editor and DeleteUser did to the files.
void UserListDialog(ChannelRecord& channel,
                    const std::function<void(ChannelRecord&, std::string_view)>& connectTo) {
  auto dialog = BuildDialog(text::kDlgUserList, dialogs::kRegion);
  auto* list = Control<tk::ListControl>(*dialog, 1);
  auto* field = Control<tk::TextField>(*dialog, 2);
  if (list == nullptr || field == nullptr) return;
  std::vector<std::string> entries = UserEntries();
  tk::ListBox& box = list->List();
  box.UseList(&entries);
  box.SetHighlight(1);
  list->SetAcceptCode(kEdit);
  for (;;) {
    const int code = dialog->Run();
    const int highlighted = box.Highlight();
    const std::string current =
        highlighted >= 1 && highlighted <= static_cast<int>(entries.size())
            ? EntryCall(entries[static_cast<std::size_t>(highlighted - 1)])
            : "";
    if (code == kEdit) {
      // A call typed into the field goes before the highlighted row.
      const std::string typed = cp437::UpCase(cp437::Trimmed(field->Value()));
      if (!typed.empty()) {
        // The added blank makes the whole call match: DL1AB does not match a row that begins with
        // DL1ABC.
        const bool listed = std::any_of(entries.begin(), entries.end(),
                                        [&](const std::string& e) { return e.rfind(typed + " ", 0) == 0; });
        if (listed) {
          Ask(text::kQstUserExists, typed);
        } else if (UserEditor(channel, typed) == 3) {
          std::string entry = UserEntry(typed);
          // Inserting at this place keeps the order that the search itself needs. The index is
          // taken before insert, which may invalidate the iterator; the box counts from 1, hence
          // the added one.
          auto at = std::lower_bound(entries.begin(), entries.end(), entry);
          const int index = static_cast<int>(at - entries.begin());
          entries.insert(at, std::move(entry));
          box.SetHighlight(index + 1);
          field->SetValue("");
        }
      } else if (!current.empty() && UserEditor(channel, current) == 3) {
        entries[static_cast<std::size_t>(highlighted - 1)] = UserEntry(current);
      }
    } else if (code == kDelete) {
      DeleteUser(entries, highlighted);
      // Deleting the last of five rows moves the highlight from 5 to 4; an emptied list gives 0,
      // which reads as no current call.
      box.SetHighlight(std::min(highlighted, static_cast<int>(entries.size())));
    } else if (code == kHelp) {
      Help(text::kHelpUserList);
    } else if (code == kConnect) {
      if (current.empty()) continue;
      // The dialog is closed before connecting, and the function may be empty.
      dialog->Close();
      if (connectTo) connectTo(channel, current);
      return;
    } else {
      break;
    }
    dialog->Draw();
  }
  dialog->Close();
}

}  // namespace qx::channel
