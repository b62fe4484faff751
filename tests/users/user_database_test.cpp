/*
 * Checks how caller records are read from and written to one ini file per call, using real files
 * in a temporary directory that is mapped as drive C. A test writes a file byte by byte, loads a
 * record through the database, and then compares the fields, the messages and the file after a
 * save. Two special files stand behind the ordinary ones: newuse.ini for callers without a file
 * and NOUSER.ini for the empty call; neither may ever be changed by a save. The clock is fixed, so
 * times that a load fills in can be compared exactly.
 */
#include "users/user_database.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/dos.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// Clock and drive mapping are global, so SetUp installs them and TearDown takes them back before
// the members they point to are destroyed.
class UserDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qx_users_XXXXXX").string();
    // mkdtemp replaces the X characters in the string itself, so pattern holds the finished path
    // afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    users_ = root_ / "QX" / "USERS";
    fs::create_directories(users_);
    dos::MapDrive('C', root_.string());
    platform::DateTime start;
    start.year = 2024;
    start.month = 5;
    start.day = 6;
    start.hour = 12;
    start.minute = 34;
    start.second = 56;
    clock_.Set(start);
    platform::SetClock(&clock_);
    // Messages are recorded by number and arguments, which lets a test also demand that none was
    // shown.
    db_.SetMessageSink([this](int n, std::string_view args) { messages_.emplace_back(n, std::string(args)); });
  }
  void TearDown() override {
    platform::SetClock(nullptr);
    dos::UnmapDrive('C');
    fs::remove_all(root_);
  }

  // Binary mode keeps line ends and odd bytes exactly as the test spells them.
  void Write(const std::string& name, const std::string& content) {
    std::ofstream(users_ / name, std::ios::binary) << content;
  }
  // A file that cannot be opened reads as an empty string, so a test that must tell missing from
  // empty asks fs::exists.
  std::string Read(const std::string& name) {
    std::ifstream in(users_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  platform::DosDateTime Now() const { return clock_.Now(); }

  fs::path root_, users_;
  platform::FakeClock clock_;
  // Built before SetUp maps drive C, so the path can only be resolved when a file is used.
  UserDatabase db_{"C:\\QX\\USERS"};
  std::vector<std::pair<int, std::string>> messages_;
};

// Holds each of the 18 keys that a save writes, in a file a load should take over completely.
const char kFullUser[] =
    "name=Hans\r\nlevel=5\r\nmode=P\r\nplace=Amsterdam\r\ncomp=1\r\nlasttime=1234567\r\n"
    "totaltime=3600\r\ntotalconn=12\r\nOUTtimeout=10\r\nINtimeout=20\r\nholdtime=30\r\n"
    "Holdmode=2\r\nFilename=C:\\QX\\UP.BIN\r\nfilepos=100\r\nFilesize=-1\r\nfiletype=2\r\n"
    "fileactive=1\r\nctext=hans\r\n";

TEST_F(UserDatabaseTest, RegisteredCallerGetsEveryKeyOfItsFile) {
  Write("DL1ABC.ini", kFullUser);
  // Every SSID and a digipeater path lead to the same file.
  for (const char* call : {"DL1ABC", "DL1ABC-7", "dl1abc-15 via DB0XYZ"}) {
    SCOPED_TRACE(call);
    UserRecord r;
    // Set against the expected result, to show that finding the file clears the flag.
    r.unregistered = true;
    r.connectTime = 77;
    db_.LoadUser(call, r);
    EXPECT_FALSE(r.unregistered);
    EXPECT_EQ(r.name, "Hans");
    EXPECT_EQ(r.level, "5");
    EXPECT_EQ(r.mode, "P");
    EXPECT_EQ(r.place, "Amsterdam");
    EXPECT_TRUE(r.comp);
    EXPECT_EQ(r.lasttime, 1234567u);
    EXPECT_EQ(r.totaltime, 3600);
    EXPECT_EQ(r.totalconn, 12);
    EXPECT_EQ(r.OUTtimeout, 10);
    EXPECT_EQ(r.INtimeout, 20);
    EXPECT_EQ(r.holdtime, 30);
    EXPECT_EQ(r.Holdmode, 2);
    EXPECT_EQ(r.Filename, "C:\\QX\\UP.BIN");
    EXPECT_EQ(r.filepos, 100);
    EXPECT_EQ(r.Filesize, -1);
    EXPECT_EQ(r.filetype, 2);
    EXPECT_EQ(r.fileactive, 1);
    EXPECT_EQ(r.ctext, "hans");
    EXPECT_EQ(r.activityTime, Now());
    EXPECT_EQ(r.connectTime, 77u);  // not stored in the file: left alone
  }
  EXPECT_TRUE(messages_.empty());
}

TEST_F(UserDatabaseTest, CallerWithoutFileGetsTheTemplateAndIsNeverWritten) {
  // The three statistics of 99 must not reach a new caller: the counts start at 0 and lasttime
  // becomes the current time, while the other values are taken over.
  Write("newuse.ini",
        "name=Newcomer\r\nlevel=1\r\nplace=?\r\nctext=newuser\r\nOUTtimeout=5\r\nINtimeout=15\r\n"
        "totalconn=99\r\ntotaltime=99\r\nlasttime=99\r\n");
  const std::string templateBefore = Read("newuse.ini");
  UserRecord r;
  db_.LoadUser("PA3XYZ-1", r);
  EXPECT_TRUE(r.unregistered);
  EXPECT_EQ(r.name, "Newcomer");
  EXPECT_EQ(r.level, "1");
  EXPECT_EQ(r.place, "?");
  EXPECT_EQ(r.ctext, "newuser");
  EXPECT_EQ(r.OUTtimeout, 5);
  EXPECT_EQ(r.INtimeout, 15);
  EXPECT_EQ(r.totalconn, 0);
  EXPECT_EQ(r.totaltime, 0);
  EXPECT_EQ(r.lasttime, Now());
  EXPECT_TRUE(messages_.empty());

  r.totalconn = 1;
  // The unregistered flag is what stops this save. A registered record without a file does get
  // one, as ARegisteredRecordCreatesAMissingFile shows.
  EXPECT_FALSE(db_.SaveUser("PA3XYZ-1", r));
  EXPECT_FALSE(fs::exists(users_ / "PA3XYZ.ini"));
  EXPECT_EQ(Read("newuse.ini"), templateBefore);
}

// Without its special file a load still has to overwrite the whole record, or a channel would keep
// the previous caller's values. The preset "old" values make anything left behind visible.
TEST_F(UserDatabaseTest, MissingSpecialFilesShowTheirMessageAndGiveEmptyValues) {
  const struct {
    const char* call;
    int message;
  } cases[] = {{"", 150}, {"PA3XYZ", 151}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    messages_.clear();
    UserRecord r;
    r.name = "old";
    r.level = "9";
    r.totalconn = 5;
    r.ctext = "old";
    r.Holdmode = 2;
    db_.LoadUser(c.call, r);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], std::make_pair(c.message, std::string()));
    EXPECT_EQ(r.name, "");
    EXPECT_EQ(r.level, "");
    EXPECT_EQ(r.ctext, "");
    EXPECT_EQ(r.totalconn, 0);
    EXPECT_EQ(r.Holdmode, 0);  // an empty value reads as 0
  }
}

// For the empty call the flag is input, not result: it comes out as it went in, and it decides
// whether the file's statistics are kept (4) or start at 0.
TEST_F(UserDatabaseTest, EmptyCallLoadsItsOwnFileAndKeepsTheRegisteredFlag) {
  Write("NOUSER.ini", "name=Nobody\r\ntotalconn=4\r\n");
  for (bool unregistered : {false, true}) {
    UserRecord r;
    r.unregistered = unregistered;
    db_.LoadUser("", r);
    EXPECT_EQ(r.unregistered, unregistered);
    EXPECT_EQ(r.name, "Nobody");
    EXPECT_EQ(r.totalconn, unregistered ? 0 : 4);
  }
  UserRecord r;
  db_.LoadUser("", r);
  r.name = "Changed";
  // The empty call is refused even though this record is not marked unregistered.
  EXPECT_FALSE(db_.SaveUser("", r));
  EXPECT_EQ(Read("NOUSER.ini"), "name=Nobody\r\ntotalconn=4\r\n");
  EXPECT_TRUE(messages_.empty());
}

// Values 0 to 3 are taken; other numbers leave the preset 1. 259 is 256 + 3 and would pass as 3 if
// it were cut to a byte before the range check. Text that is no number reads as 0, which is in
// range.
TEST_F(UserDatabaseTest, HoldmodeOutsideItsRangeLeavesTheField) {
  const struct {
    const char* value;
    int expected;
  } cases[] = {{"0", 0}, {"1", 1}, {"2", 2}, {"3", 3}, {"7", 1}, {"-1", 1}, {"259", 1}, {"x", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    Write("DL1ABC.ini", std::string("Holdmode=") + c.value + "\r\n");
    UserRecord r;
    r.Holdmode = 1;
    db_.LoadUser("DL1ABC", r);
    EXPECT_EQ(r.Holdmode, c.expected);
  }
}

// The widths are 15 for name, 1 for level, 8 for ctext and 25 for place; the front of the text is
// kept, so "longconnect" becomes "longconn".
TEST_F(UserDatabaseTest, TextsAreCutToTheirFieldWidths) {
  Write("DL1ABC.ini", "name=" + std::string(30, 'n') + "\r\nlevel=12\r\nctext=longconnect\r\nplace=" +
                          std::string(40, 'p') + "\r\n");
  UserRecord r;
  db_.LoadUser("DL1ABC", r);
  EXPECT_EQ(r.name, std::string(15, 'n'));
  EXPECT_EQ(r.level, "1");
  EXPECT_EQ(r.ctext, "longconn");
  EXPECT_EQ(r.place, std::string(25, 'p'));
}

// Known keys are found in either case and rewritten in their own line, as NAME becomes name. The
// line " level=9" starts with a blank and so is not the key: it stays as it is, and level=4 is
// appended with the other missing keys.
TEST_F(UserDatabaseTest, SaveKeepsForeignLinesInPlaceAndAppendsMissingKeys) {
  Write("DL1ABC.ini",
        "# Hans, met on 2m\r\n"
        "NAME=Hans\r\n"
        "\r\n"
        "remark=likes  blanks  \r\n"
        "totalconn=3\r\n"
        " level=9\r\n"
        "ctext=hans\r\n");
  UserRecord r;
  db_.LoadUser("DL1ABC-3", r);
  r.level = "4";
  r.totalconn = 4;
  r.totaltime = 65;
  // 0xA0000000 is 2684354560; less 2^32 this gives the -1610612736 expected below, and the load
  // must turn it back into the same unsigned value.
  r.lasttime = 0xA0000000;  // a date past 2059: stored as a negative number
  r.Filesize = -1;
  ASSERT_TRUE(db_.SaveUser("DL1ABC-3", r));
  EXPECT_EQ(Read("DL1ABC.ini"),
            "# Hans, met on 2m\r\n"
            "name=Hans\r\n"
            "\r\n"
            "remark=likes  blanks  \r\n"
            "totalconn=4\r\n"
            " level=9\r\n"
            "ctext=hans\r\n"
            "level=4\r\n"
            "mode=\r\n"
            "place=\r\n"
            "comp=0\r\n"
            "lasttime=-1610612736\r\n"
            "totaltime=65\r\n"
            "OUTtimeout=0\r\n"
            "INtimeout=0\r\n"
            "holdtime=0\r\n"
            "Holdmode=0\r\n"
            "Filename=\r\n"
            "filepos=0\r\n"
            "Filesize=-1\r\n"
            "filetype=0\r\n"
            "fileactive=0\r\n");

  UserRecord back;
  db_.LoadUser("DL1ABC", back);
  // activityTime is filled in by the load and not stored, so it is taken out of the comparison.
  back.activityTime = r.activityTime;
  EXPECT_EQ(back, r);
}

// A file that exists makes its caller registered, even when it is empty. Saving must keep every
// line it does not understand, ending each with CR LF.
TEST_F(UserDatabaseTest, DamagedUserFilesLoadAndKeepTheirLines) {
  const struct {
    const char* what;
    std::string content;
    std::string name;
    std::string keptLines;  // what a save leaves in front of the station's keys
  } cases[] = {
      {"empty", "", "", ""},
      {"cut in a line", "name=Hans\r\nlev", "Hans", "name=Hans\r\nlev\r\n"},
      {"binary", std::string("\0\x01\xFF=\x1A\r\x80\x80\nname=\xE1\0x", 17), std::string("\xE1\0x", 3),
       std::string("\0\x01\xFF=\x1A\r\n\x80\x80\r\n", 11)},
  };
  // In the binary case a lone CR and a lone LF both end a line, and byte 0x1A does not end the
  // file. The lengths 17, 3 and 11 are given because the strings contain zero bytes.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Write("DL1ABC.ini", c.content);
    UserRecord r;
    db_.LoadUser("DL1ABC", r);
    EXPECT_FALSE(r.unregistered);
    EXPECT_EQ(r.name, c.name);
    ASSERT_TRUE(db_.SaveUser("DL1ABC", r));
    EXPECT_EQ(Read("DL1ABC.ini").substr(0, c.keptLines.size()), c.keptLines);
  }
  EXPECT_TRUE(messages_.empty());
}

TEST_F(UserDatabaseTest, ARegisteredRecordCreatesAMissingFile) {
  // The user editor registers a new station this way.
  UserRecord r;
  r.name = "Piet";
  r.comp = true;
  // Lower case and SSID are dropped for the file name, so the load of PA3XYZ below finds this
  // file.
  ASSERT_TRUE(db_.SaveUser("pa3xyz-2", r));
  UserRecord back;
  db_.LoadUser("PA3XYZ", back);
  EXPECT_FALSE(back.unregistered);
  EXPECT_EQ(back.name, "Piet");
  EXPECT_TRUE(back.comp);
}

// A line break written as it stands would put a second level= line into the file and let a caller
// raise his own level. Each break is stored as a blank instead.
TEST_F(UserDatabaseTest, LineBreaksInTextsCannotAddKeys) {
  Write("DL1ABC.ini", "name=Hans\r\nlevel=1\r\n");
  UserRecord r;
  db_.LoadUser("DL1ABC", r);
  r.name = "x\nlevel=9";
  r.place = "y\rlevel=9";
  ASSERT_TRUE(db_.SaveUser("DL1ABC", r));
  UserRecord back;
  db_.LoadUser("DL1ABC", back);
  EXPECT_EQ(back.level, "1");
  EXPECT_EQ(back.name, "x level=9");
}

// The call is cut at the SSID or the path and to eight letters, put in capitals, and refused if
// any other character than a letter or digit remains. The names of the two special files are
// refused too, whatever their case or SSID.
TEST_F(UserDatabaseTest, UserFileNameTakesOnlyLettersAndDigits) {
  const struct {
    const char* call;
    const char* file;  // "" = no user file for this call
  } cases[] = {
      {"DL1ABC", "C:\\QX\\USERS\\DL1ABC.ini"},
      {"dl1abc-7 via DB0XY", "C:\\QX\\USERS\\DL1ABC.ini"},
      {"  PA3XYZ", "C:\\QX\\USERS\\PA3XYZ.ini"},
      {"NOUSER", ""},
      {"nouser-3", ""},
      {"LONGCALLSIGN", "C:\\QX\\USERS\\LONGCALL.ini"},
      {"-7", ""},
      {"   ", ""},
      {"..", ""},
      {"..\\..\\CONFIG", ""},
      {"../../CONFIG", ""},
      {"C:CONFIG", ""},
      {"\\QX\\CONFIG", ""},
      {"DL1ABC.TXT", ""},
      {"DL*", ""},
      {"DL1\xE9", ""},
      {"NEWUSE", ""},
      {"newuse-1", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(db_.UserFileName(c.call), c.file) << c.call;
  }
}

TEST_F(UserDatabaseTest, ACallThatNamesNoFileIsTreatedAsUnknownAndNeverWritten) {
  Write("newuse.ini", "name=Newcomer\r\nlevel=1\r\n");
  Write("NOUSER.ini", "name=Nobody\r\nlevel=5\r\n");
  // This file lies one directory above the users, just where "..\CONFIG" would lead.
  std::ofstream(root_ / "QX" / "CONFIG.ini", std::ios::binary) << "level=9\r\n";
  // A station named like the empty call's file gets neither its values nor
  // its file: free channels would load the caller's statistics.
  for (const char* call : {"..\\CONFIG", "NEWUSE", "NOUSER"}) {
    SCOPED_TRACE(call);
    UserRecord r;
    db_.LoadUser(call, r);
    EXPECT_TRUE(r.unregistered);
    EXPECT_EQ(r.name, "Newcomer");
    EXPECT_EQ(r.level, "1");
    r.unregistered = false;  // even a record claiming to be registered
    EXPECT_FALSE(db_.SaveUser(call, r));
  }
  EXPECT_EQ(Read("newuse.ini"), "name=Newcomer\r\nlevel=1\r\n");
  EXPECT_EQ(Read("NOUSER.ini"), "name=Nobody\r\nlevel=5\r\n");
  // Read looks only in the users directory, so this file is opened directly.
  std::ifstream config(root_ / "QX" / "CONFIG.ini", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(config), {}), "level=9\r\n");
}

// A directory cannot be opened for writing by any user, so the failure does not depend on the
// rights the test runs with.
TEST_F(UserDatabaseTest, AnUnwritableFileIsSilentlyNotWritten) {
  // The users directory itself stands where the file should be.
  fs::create_directory(users_ / "DL1ABC.ini");
  UserRecord r;
  r.name = "Hans";
  EXPECT_FALSE(db_.SaveUser("DL1ABC", r));
  EXPECT_TRUE(messages_.empty());
}

TEST(UsersDirectory, JoinsStationDirectoryAndSetting) {
  EXPECT_EQ(UsersDirectoryPath("C:\\QX", "USERS"), "C:\\QX\\USERS");
  // A station directory that already ends in a backslash gets no second one.
  EXPECT_EQ(UsersDirectoryPath("C:\\", "USERS"), "C:\\USERS");
  EXPECT_EQ(UserBaseCall("DL1ABC-2 via DB0XY"), "DL1ABC");
  EXPECT_EQ(UserBaseCall(""), "");
}

}  // namespace
}  // namespace qx
