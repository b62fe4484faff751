// The user database: one key file per known station in the users directory,
// loaded into the channel's UserRecord at connect and written back at the
// end of the connection.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "users/user_record.h"

namespace qx {

// The file of the empty call and the template for stations without a file.
inline constexpr std::string_view kEmptyCallFile = "NOUSER.ini";
inline constexpr std::string_view kTemplateFile = "newuse.ini";

// The longest base call that names a file (a DOS file name has 8 characters).
constexpr std::size_t kMaxUserFileCall = 8;

// The call a user file belongs to: the first word of `call` (leading blanks
// skipped), cut before its first "-". "DL1ABC-2 via DB0XY" gives "DL1ABC".
std::string UserBaseCall(std::string_view call);

// The users directory: station directory, a backslash and the users
// directory setting ("C:\QX" and "USERS" give "C:\QX\USERS").
std::string UsersDirectoryPath(std::string_view stationDirectory, std::string_view usersDirectoryName);

class UserDatabase {
 public:
  // How a numbered message reaches the operator (message n, arguments joined
  // by "|"). The default is the station's message display.
  using MessageSink = std::function<void(int n, std::string_view arguments)>;

  explicit UserDatabase(std::string usersDirectory = "C:\\QX\\USERS");

  void SetUsersDirectory(std::string usersDirectory) { usersDirectory_ = std::move(usersDirectory); }
  const std::string& UsersDirectory() const { return usersDirectory_; }
  void SetMessageSink(MessageSink sink);

  // The DOS path of the call's user file: the base call in capitals with
  // ".ini", in the users directory. Empty when the call cannot name a user
  // file: the base call is empty or holds anything but letters and digits,
  // or it is the name of the template or of the empty call's file. A
  // longer base call is cut to 8 characters, as a DOS file name is.
  std::string UserFileName(std::string_view call) const;
  std::string EmptyCallFileName() const;
  std::string TemplateFileName() const;

  // Loads the record for `call` from its user file, from the template when
  // the caller has none (unregistered := 1), or from the empty call's file
  // when `call` is empty. Fields that are not stored in the file keep their
  // values; activity time := now. A missing template or empty-call file is
  // told through the sink (text::kMsgNoUserTemplate, kMsgNoUserFile).
  void LoadUser(std::string_view call, UserRecord& record);
  // Writes the record's stored fields into the call's user file, keeping
  // every other line of it. Nothing for the empty call or an unregistered
  // record. True when the file was written.
  bool SaveUser(std::string_view call, const UserRecord& record);

 private:
  std::string InDirectory(std::string_view fileName) const;
  std::string usersDirectory_;
  MessageSink showMessage_;
};

// The station's user database; the start-up sets its directory.
UserDatabase& TheUserDatabase();

// The station-wide database's operations.
std::string UserFileName(std::string_view call);
void LoadUser(std::string_view call, UserRecord& record);
bool SaveUser(std::string_view call, const UserRecord& record);

}  // namespace qx
