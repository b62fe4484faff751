#include "users/user_database.h"

#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "settings/key_file.h"

namespace qx {
namespace {

bool IsLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

std::string JoinPath(std::string_view directory, std::string_view name) {
  std::string path(directory);
  if (!path.empty() && path.back() != '\\' && path.back() != ':') path += '\\';
  path += name;
  return path;
}

// A line break in a value would start a line of its own in the file, so a
// text a caller managed to put into the record could add keys to it.
std::string FileValue(std::string_view text, std::size_t width) {
  std::string value = cp437::Cut(text, width);
  for (char& c : value) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return value;
}

void ShowStationMessage(int n, std::string_view arguments) { ShowMessage(n, arguments); }

}  // namespace

std::string UserBaseCall(std::string_view call) {
  const std::size_t start = call.find_first_not_of(' ');
  if (start == std::string_view::npos) return "";
  std::string_view word = call.substr(start);
  word = word.substr(0, word.find(' '));
  return std::string(word.substr(0, word.find('-')));
}

std::string UsersDirectoryPath(std::string_view stationDirectory, std::string_view usersDirectoryName) {
  return JoinPath(stationDirectory, usersDirectoryName);
}

UserDatabase::UserDatabase(std::string usersDirectory)
    : usersDirectory_(std::move(usersDirectory)), showMessage_(ShowStationMessage) {}

void UserDatabase::SetMessageSink(MessageSink sink) {
  showMessage_ = sink ? std::move(sink) : MessageSink(ShowStationMessage);
}

std::string UserDatabase::InDirectory(std::string_view fileName) const {
  return JoinPath(usersDirectory_, fileName);
}

std::string UserDatabase::EmptyCallFileName() const { return InDirectory(kEmptyCallFile); }
std::string UserDatabase::TemplateFileName() const { return InDirectory(kTemplateFile); }

std::string UserDatabase::UserFileName(std::string_view call) const {
  // The call comes from the air: only letters and digits may reach the file
  // name, so no call can name a path outside the users directory.
  std::string base = UserBaseCall(call);
  if (base.empty()) return "";
  for (char c : base) {
    if (!IsLetterOrDigit(c)) return "";
  }
  base = cp437::UpCase(cp437::Cut(base, kMaxUserFileCall));
  // A station calling itself after the template or the empty call's file
  // must not read or write it as its own.
  if (base == "NEWUSE" || base == "NOUSER") return "";
  return InDirectory(base + ".ini");
}

void UserDatabase::LoadUser(std::string_view call, UserRecord& record) {
  // A key file of its own: missing keys are normal in user files and must
  // never be fatal, whatever the station-wide key file is set to.
  KeyFile keys;
  bool loaded = false;
  if (!call.empty()) {
    const std::string own = UserFileName(call);
    // A file that exists but cannot be read makes the caller unknown for
    // this connection rather than ending the station; it is not rewritten.
    loaded = !own.empty() && dos::FileExists(own) && keys.TryOpenKeyFile(own) == dos::kOk;
    record.unregistered = !loaded;
  }
  if (!loaded) {
    const std::string file = call.empty() ? EmptyCallFileName() : TemplateFileName();
    if (!dos::FileExists(file) || keys.TryOpenKeyFile(file) != dos::kOk) {
      showMessage_(call.empty() ? text::kMsgNoUserFile : text::kMsgNoUserTemplate, "");
    }
  }

  const platform::DosDateTime now = platform::TheClock().Now();

  record.name = cp437::Cut(keys.GetText("name"), UserRecord::kNameWidth);
  record.level = cp437::Cut(keys.GetText("level"), UserRecord::kLevelWidth);
  record.mode = cp437::Cut(keys.GetText("mode"), UserRecord::kModeWidth);
  record.comp = keys.GetFlag("comp") == 1;
  record.place = cp437::Cut(keys.GetText("place"), UserRecord::kPlaceWidth);
  if (record.lasttime == 0) record.lasttime = now;
  if (record.unregistered) {
    record.totalconn = 0;
    record.totaltime = 0;
    record.lasttime = now;
  } else {
    record.totalconn = keys.GetNumber("totalconn");
    record.totaltime = keys.GetNumber("totaltime");
    record.lasttime = static_cast<platform::DosDateTime>(keys.GetNumber("lasttime"));
  }
  record.Filename = cp437::Cut(keys.GetText("Filename"), UserRecord::kFilenameWidth);
  record.filepos = keys.GetNumber("filepos");
  record.Filesize = keys.GetNumber("Filesize");
  record.fileactive = static_cast<std::uint8_t>(keys.GetNumber("fileactive"));
  record.filetype = static_cast<std::uint8_t>(keys.GetNumber("filetype"));
  record.OUTtimeout = static_cast<std::uint16_t>(keys.GetNumber("OUTtimeout"));
  record.INtimeout = static_cast<std::uint16_t>(keys.GetNumber("INtimeout"));
  record.holdtime = static_cast<std::uint16_t>(keys.GetNumber("holdtime"));
  const std::int32_t holdmode = keys.GetNumber("Holdmode");
  if (holdmode >= 0 && holdmode <= 3) record.Holdmode = static_cast<std::uint8_t>(holdmode);
  record.ctext = cp437::Cut(keys.GetText("ctext"), UserRecord::kCtextWidth);
  keys.CloseKeyFile();

  record.activityTime = now;
}

bool UserDatabase::SaveUser(std::string_view call, const UserRecord& record) {
  if (call.empty() || record.unregistered) return false;
  const std::string file = UserFileName(call);
  if (file.empty()) return false;

  KeyFile keys;
  // An unreadable file is left as it is: writing the copy would lose it.
  if (keys.TryOpenKeyFile(file) != dos::kOk) return false;
  keys.SetText("name", FileValue(record.name, UserRecord::kNameWidth));
  keys.SetText("level", FileValue(record.level, UserRecord::kLevelWidth));
  keys.SetText("mode", FileValue(record.mode, UserRecord::kModeWidth));
  keys.SetText("place", FileValue(record.place, UserRecord::kPlaceWidth));
  keys.SetFlag("comp", record.comp ? 1 : 0);
  keys.SetNumber("lasttime", static_cast<std::int32_t>(record.lasttime));
  keys.SetNumber("totaltime", record.totaltime);
  keys.SetNumber("totalconn", record.totalconn);
  keys.SetNumber("OUTtimeout", record.OUTtimeout);
  keys.SetNumber("INtimeout", record.INtimeout);
  keys.SetNumber("holdtime", record.holdtime);
  keys.SetNumber("Holdmode", record.Holdmode);
  keys.SetText("Filename", FileValue(record.Filename, UserRecord::kFilenameWidth));
  keys.SetNumber("filepos", record.filepos);
  keys.SetNumber("Filesize", record.Filesize);
  keys.SetNumber("filetype", record.filetype);
  keys.SetNumber("fileactive", record.fileactive);
  keys.SetText("ctext", FileValue(record.ctext, UserRecord::kCtextWidth));
  const bool written = keys.WriteKeyFile(file) == 1;
  keys.CloseKeyFile();
  return written;
}

UserDatabase& TheUserDatabase() {
  static UserDatabase database;
  return database;
}

std::string UserFileName(std::string_view call) { return TheUserDatabase().UserFileName(call); }
void LoadUser(std::string_view call, UserRecord& record) { TheUserDatabase().LoadUser(call, record); }
bool SaveUser(std::string_view call, const UserRecord& record) { return TheUserDatabase().SaveUser(call, record); }

}  // namespace qx
