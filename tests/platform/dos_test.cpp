/*
 * Checks the DOS file layer against a real host directory. The fixture maps drive C to root_, a
 * folder inside base_, so files put in base_ itself lie outside the drive. Tests create files on
 * the host side and reach them through DOS paths, or the other way round, and compare names,
 * contents and error codes. Drive mappings and current directories are shared state, which the
 * fixture sets up anew and unmaps for each test.
 */
#include "platform/dos.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <vector>

#include "tests/platform/temp_drive.h"

namespace qx::dos {
namespace {

using Dos = qx::testing::TempDrive;

TEST(Wildcard, DosRulesOnNameAndExtension) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.*", "CONFIG.INI", true},      {"*.*", "README", true},
      {"*.INI", "config.ini", true},    {"*.INI", "CONFIG.IN", false},
      {"*", "README", true},            {"*", "CONFIG.INI", false},  // no dot: no extension
      {"??????.INI", "DL1ABC.INI", true}, {"??????.INI", "DL1A.INI", true},
      {"??????.INI", "DL1ABCD.INI", false},
      {"A*Z.TXT", "ABC.TXT", true},     // the rest after '*' is ignored
      {"A?C", "ABC", true},             {"A?C", "AC", false},
      {"*.?", "FILE.C", true},          {"*.?", "FILE", true},       {"*.?", "FILE.CC", false},
      {"*.GZ", "archive.tar.gz", true}, {"*.TAR", "archive.tar.gz", false},
      {"*.*", ".", true},               {"*.*", "..", true},          {"*.INI", "..", false},
      {"*.*", ".profile", true},        {"QX", "qx", true},           {"QX", "QXA", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
  }
}

TEST_F(Dos, ExpandPathUsesPerDriveCurrentDirectories) {
  // Creating the file also creates QX/USERS in upper case, the spelling expected from
  // CurrentDirectory below.
  Put("QX/USERS/a");
  std::filesystem::create_directories(base_ + "/d/WORK");
  MapDrive('d', base_ + "/d");
  // Expansion works on names alone: x.ini does not exist, and the typed case is kept.
  EXPECT_EQ(ExpandPath("qx/users/../x.ini"), "C:\\qx\\x.ini");
  EXPECT_EQ(ExpandPath("C:\\..\\..\\etc"), "C:\\etc");  // ".." at the root stays there
  ASSERT_EQ(ChangeDirectory("c:\\qx\\users"), kOk);
  EXPECT_EQ(CurrentDirectory(), "C:\\QX\\USERS");     // as the host spells it
  // Changing directory with a drive prefix also makes that drive current.
  ASSERT_EQ(ChangeDirectory("D:WORK"), kOk);
  EXPECT_EQ(CurrentDrive(), 'D');
  EXPECT_EQ(CurrentDirectory('C'), "C:\\QX\\USERS");  // kept while D: is current
  EXPECT_EQ(CurrentDirectory('D'), "D:\\WORK");
  // A drive letter without a backslash starts from that drive's own directory, not from its root.
  EXPECT_EQ(ExpandPath("C:file"), "C:\\QX\\USERS\\file");
  EXPECT_EQ(ExpandPath("..\\b"), "D:\\b");
  // A failed change leaves the old directory in force.
  EXPECT_EQ(ChangeDirectory("D:\\NOPE"), kPathNotFound);
  EXPECT_EQ(CurrentDirectory('D'), "D:\\WORK");
}

// The first two files differ only in case, so this test needs a host file system that tells them
// apart.
TEST_F(Dos, CaseInsensitiveLookupPrefersExactMatch) {
  Put("QX/Config.Ini", "mixed");
  Put("QX/CONFIG.INI", "upper");
  Put("QX/Only.txt", "only");
  std::string host;
  ASSERT_EQ(HostPath("c:\\qx\\CONFIG.INI", &host), kOk);
  EXPECT_EQ(host, root_ + "/QX/CONFIG.INI");
  ASSERT_EQ(HostPath("C:\\qx\\Config.Ini", &host), kOk);
  EXPECT_EQ(host, root_ + "/QX/Config.Ini");
  ASSERT_EQ(HostPath("C:/Qx/ONLY.TXT", &host), kOk);
  EXPECT_EQ(host, root_ + "/QX/Only.txt");
  EXPECT_TRUE(FileExists("c:\\QX\\only.TXT"));
  // New names keep their case; no 8.3 cut.
  ASSERT_EQ(HostPath("C:\\qx\\NewLongFileName.Text", &host), kOk);
  EXPECT_EQ(host, root_ + "/QX/NewLongFileName.Text");
  File f;
  // The existing spelling is reused; a second file named only.TXT would leave the contents of
  // Only.txt in place.
  ASSERT_EQ(f.Create("C:\\QX\\only.TXT"), kOk);  // truncates the existing file
  f.Close();
  EXPECT_EQ(Slurp(root_ + "/QX/Only.txt"), "");
  EXPECT_EQ(HostPath("C:\\missing\\x", &host), kPathNotFound);
  EXPECT_EQ(HostPath("C:\\QX\\Only.txt\\x", &host), kPathNotFound);  // a file is no directory
  // A pattern is not a file name, so it is refused instead of being taken as a new name.
  EXPECT_EQ(HostPath("C:\\QX\\*.INI", &host), kFileNotFound);
}

TEST_F(Dos, PathsCannotLeaveTheDrive) {
  // Lands beside the drive's root folder, where no DOS path may reach it.
  Put("secret", "outside", base_);
  Put("QX/inside.txt");
  // Four kinds of link: to a folder outside, to a file outside, to an outside name that does not
  // exist, and to a file within the drive. Only the last may be followed.
  ASSERT_EQ(symlink((base_).c_str(), (root_ + "/QX/up").c_str()), 0);
  ASSERT_EQ(symlink((base_ + "/secret").c_str(), (root_ + "/QX/leak").c_str()), 0);
  ASSERT_EQ(symlink((base_ + "/gone").c_str(), (root_ + "/QX/dangling").c_str()), 0);
  ASSERT_EQ(symlink("inside.txt", (root_ + "/QX/fine").c_str()), 0);
  std::string host;
  // The ".." stops at the root, so this names a file not yet made inside the drive, not the one in
  // base_.
  EXPECT_EQ(HostPath("C:\\..\\secret", &host), kOk);
  EXPECT_EQ(host, root_ + "/secret");
  EXPECT_EQ(HostPath("C:\\QX\\up\\secret", &host), kAccessDenied);
  EXPECT_EQ(HostPath("C:\\QX\\leak", &host), kAccessDenied);
  EXPECT_EQ(HostPath("C:\\QX\\dangling", &host), kAccessDenied);
  File f;
  // Creating through a dangling link would make its target on the host, so the target is checked
  // as well as the return code.
  EXPECT_NE(f.Create("C:\\QX\\dangling"), kOk);
  EXPECT_FALSE(std::filesystem::exists(base_ + "/gone"));
  EXPECT_NE(f.Open("C:\\QX\\LEAK"), kOk);
  EXPECT_EQ(HostPath("C:\\QX\\fine", &host), kOk);
  // Links out of the drive are not listed either.
  SearchRec rec;
  // A set makes the comparison independent of listing order.
  std::set<std::string> names;
  for (int rc = FindFirst("C:\\QX\\*.*", kAnyFile, &rec); rc == kOk; rc = FindNext(&rec)) names.insert(rec.name);
  EXPECT_EQ(names, (std::set<std::string>{".", "..", "fine", "inside.txt"}));
  // A name with a NUL in it is refused, not cut.
  EXPECT_EQ(HostPath(std::string("C:\\QX\\inside.txt\0x", 17), &host), kFileNotFound);
}

TEST_F(Dos, UnmappedDriveDoesNotExist) {
  std::string host;
  EXPECT_EQ(HostPath("Q:\\X", &host), kInvalidDrive);
  // Size queries report failure as -1, so that 0 can still mean a full disk.
  EXPECT_EQ(DiskFree('Q'), -1);
  EXPECT_EQ(DiskSize('Q'), -1);
  EXPECT_EQ(SetCurrentDrive('Q'), kInvalidDrive);
  EXPECT_EQ(CurrentDrive(), 'C');
  EXPECT_FALSE(DriveRoot('Q').has_value());
  EXPECT_GT(DiskSize('C'), 0);
  // By DOS convention drive 0 means the current one.
  EXPECT_GE(DiskFree(0), 0);
  File f;
  EXPECT_EQ(f.Open("Q:\\X"), kInvalidDrive);
  SearchRec rec;
  EXPECT_EQ(FindFirst("Q:\\*.*", kAnyFile, &rec), kInvalidDrive);
}

TEST_F(Dos, DriveOptionAndEnvironment) {
  // The form is letter=path, with the letter in either case. A colon, a digit for the letter or an
  // empty path is refused.
  EXPECT_TRUE(MapDriveOption("e=" + base_));
  EXPECT_EQ(DriveRoot('E'), base_);
  EXPECT_FALSE(MapDriveOption("E:" + base_));
  EXPECT_FALSE(MapDriveOption("1=/tmp"));
  EXPECT_FALSE(MapDriveOption("F="));
  // C must be free here, or the fallback to the .qx folder under HOME could not be seen.
  UnmapDrive('C');
  // The environment belongs to the whole process, so HOME is saved now and put back before the
  // checks.
  const std::string home = GetEnv("HOME");
  setenv("QX_DRIVE_G", base_.c_str(), 1);
  setenv("HOME", base_.c_str(), 1);
  unsetenv("QX_DRIVE_C");
  MapDrivesFromEnvironment();
  unsetenv("QX_DRIVE_G");
  setenv("HOME", home.c_str(), 1);
  EXPECT_EQ(DriveRoot('G'), base_);
  EXPECT_EQ(DriveRoot('C'), base_ + "/.qx");
}

// Collects names in the order they are returned. The search must end with kNoMoreFiles, so a bad
// path or drive fails the test instead of looking like an empty listing.
std::vector<std::string> Find(const std::string& pattern, std::uint8_t attributes) {
  std::vector<std::string> names;
  SearchRec rec;
  int rc = FindFirst(pattern, attributes, &rec);
  for (; rc == kOk; rc = FindNext(&rec)) names.push_back(rec.name);
  EXPECT_EQ(rc, kNoMoreFiles);
  return names;
}

TEST_F(Dos, FindFirstAttributes) {
  Put("QX/b.ini", "12345");
  Put("QX/A.INI");
  Put("QX/.hidden.ini");
  Put("QX/notes");
  std::filesystem::create_directories(root_ + "/QX/USERS");
  std::filesystem::create_directories(root_ + "/QX/.cache");
  using V = std::vector<std::string>;
  // Attributes add to the result: plain files are listed even with 0. The order ignores case,
  // since byte order would put "USERS" before "b.ini".
  EXPECT_EQ(Find("C:\\QX\\*.INI", 0), (V{"A.INI", "b.ini"}));
  // A leading dot on the host marks a file as hidden.
  EXPECT_EQ(Find("C:\\QX\\*.INI", kHidden), (V{".hidden.ini", "A.INI", "b.ini"}));
  EXPECT_EQ(Find("C:\\QX\\*.*", 0), (V{"A.INI", "b.ini", "notes"}));
  // The folder .cache is both hidden and a directory, so asking for directories alone does not
  // show it.
  EXPECT_EQ(Find("C:\\QX\\*.*", kDirectory), (V{".", "..", "A.INI", "b.ini", "notes", "USERS"}));
  EXPECT_EQ(Find("C:\\QX\\*.*", kAnyFile),
            (V{".", "..", ".cache", ".hidden.ini", "A.INI", "b.ini", "notes", "USERS"}));
  // A drive root has no "." or "..".
  EXPECT_EQ(Find("C:\\*.*", kDirectory), (V{"QX"}));
  EXPECT_EQ(Find("C:\\QX\\*.TXT", kAnyFile), V{});
  SearchRec rec;
  EXPECT_EQ(FindFirst("C:\\NOPE\\*.*", 0, &rec), kPathNotFound);

  ASSERT_EQ(FindFirst("c:\\qx\\B.INI", 0, &rec), kOk);
  EXPECT_EQ(rec.size, 5);
  EXPECT_EQ(rec.attributes & (kDirectory | kReadOnly), 0);
  // Taking away write permission on the host is what sets kReadOnly.
  ASSERT_EQ(chmod((root_ + "/QX/b.ini").c_str(), 0444), 0);
  ASSERT_EQ(FindFirst("c:\\qx\\B.INI", 0, &rec), kOk);
  EXPECT_NE(rec.attributes & kReadOnly, 0);
  // The host alone would not prevent this, since deleting depends on the permissions of the
  // folder.
  EXPECT_EQ(DeleteFile("C:\\QX\\B.INI"), kAccessDenied);  // DOS will not delete read-only files
  // A search for an exact name returns the host's spelling, not the typed one.
  ASSERT_EQ(FindFirst("c:\\qx\\users", kDirectory, &rec), kOk);
  EXPECT_EQ(rec.name, "USERS");
  EXPECT_NE(rec.attributes & kDirectory, 0);
}

TEST_F(Dos, FileTimesAreLocalPackedDates) {
  Put("f.txt");
  platform::DateTime t;
  t.year = 2021;
  t.month = 7;
  t.day = 14;
  t.hour = 18;
  t.minute = 30;
  // An even second survives the two-second step, so the time read back can be compared exactly.
  t.second = 42;
  const platform::DosDateTime packed = platform::PackDateTime(t);
  ASSERT_EQ(SetFileTime("C:\\F.TXT", packed), kOk);
  platform::DosDateTime got = 0;
  ASSERT_EQ(GetFileTime("c:\\f.txt", &got), kOk);
  EXPECT_EQ(got, packed);
  SearchRec rec;
  ASSERT_EQ(FindFirst("C:\\*.TXT", 0, &rec), kOk);
  EXPECT_EQ(rec.time, packed);
  EXPECT_EQ(GetFileTime("C:\\nothing", &got), kFileNotFound);
}

TEST_F(Dos, DirectoriesAndRenames) {
  ASSERT_EQ(MakeDirectory("C:\\Spool"), kOk);
  // Names that differ only in case count as the same directory.
  EXPECT_EQ(MakeDirectory("C:\\SPOOL"), kAccessDenied);
  EXPECT_TRUE(DirectoryExists("c:\\spool"));
  EXPECT_FALSE(FileExists("c:\\spool"));
  Put("Spool/old.txt", "data");
  ASSERT_EQ(RenameFile("C:\\SPOOL\\OLD.TXT", "C:\\spool\\New.txt"), kOk);
  EXPECT_EQ(Slurp(root_ + "/Spool/New.txt"), "data");
  // A change of case only is a rename too.
  ASSERT_EQ(RenameFile("C:\\SPOOL\\NEW.TXT", "C:\\SPOOL\\NEW.TXT"), kOk);
  EXPECT_TRUE(std::filesystem::exists(root_ + "/Spool/NEW.TXT"));
  Put("Spool/other.txt");
  // The target exists as NEW.TXT, and a rename does not overwrite another file.
  EXPECT_EQ(RenameFile("C:\\SPOOL\\OTHER.TXT", "C:\\SPOOL\\new.txt"), kAccessDenied);
  EXPECT_EQ(RenameFile("C:\\SPOOL\\MISSING", "C:\\SPOOL\\X"), kFileNotFound);
  EXPECT_EQ(RemoveDirectory("C:\\SPOOL"), kAccessDenied);  // not empty
  ASSERT_EQ(ChangeDirectory("C:\\SPOOL"), kOk);
  EXPECT_EQ(DeleteFile("NEW.TXT"), kOk);
  EXPECT_EQ(DeleteFile("other.txt"), kOk);
  EXPECT_EQ(DeleteFile("other.txt"), kFileNotFound);
  // The folder is empty by now, so being the current directory is the only reason left to refuse.
  EXPECT_EQ(RemoveDirectory("C:\\SPOOL"), kAccessDenied);  // the current directory
  ASSERT_EQ(ChangeDirectory(".."), kOk);
  EXPECT_EQ(RemoveDirectory("C:\\SPOOL"), kOk);
  EXPECT_EQ(RemoveDirectory("C:\\"), kAccessDenied);
}

TEST_F(Dos, ByteFiles) {
  File f;
  EXPECT_EQ(f.Open("C:\\none.bin"), kFileNotFound);
  EXPECT_EQ(f.Write("x", 1), kFileNotOpen);
  ASSERT_EQ(f.Create("C:\\Data.Bin"), kOk);
  ASSERT_EQ(f.Write("hello world", 11), kOk);
  EXPECT_EQ(f.Size(), 11);
  ASSERT_EQ(f.Seek(5), kOk);
  // Truncate cuts at the current position, so 11 bytes become 5.
  ASSERT_EQ(f.Truncate(), kOk);
  EXPECT_EQ(f.Size(), 5);
  ASSERT_EQ(f.Seek(0), kOk);
  char buffer[16];
  std::size_t got = 0;
  // Asking for 16 bytes when 5 remain is no error; the count tells how many arrived.
  ASSERT_EQ(f.Read(buffer, sizeof buffer, &got), kOk);
  EXPECT_EQ(std::string(buffer, got), "hello");
  // Moving hands over the open file and leaves f closed but usable, as the Open calls below rely
  // on.
  File moved(std::move(f));
  EXPECT_FALSE(f.IsOpen());
  EXPECT_TRUE(moved.IsOpen());
  moved.Close();
  std::filesystem::create_directory(root_ + "/dir");
  EXPECT_EQ(f.Open("C:\\DIR"), kAccessDenied);
  // Opened for reading only, so the write must fail.
  ASSERT_EQ(f.Open("C:\\data.bin", OpenMode::kRead), kOk);
  EXPECT_NE(f.Write("x", 1), kOk);
}

}  // namespace
}  // namespace qx::dos
