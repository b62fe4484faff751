/*
 * Checks helpers for DOS-style paths in two halves. The first runs tables of input and expected
 * text through helpers that take a path apart or build a new one, with no drive mapped. The second
 * maps C: to a fresh temporary folder, calls the helpers with DOS paths and then looks at the host
 * files directly, so a right result code with a wrong effect still fails. The delete and rename
 * tables run in order on one folder, and moving their rows can change the results.
 */
#include "picker/file_names.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/dos.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

struct TextCase {
  const char* in;
  const char* out;
};

// Takes a plain function pointer, so one table form serves each helper that turns one text into
// another. The input is printed because a mismatch shows only the results.
void ExpectAll(std::string (*helper)(std::string_view), std::initializer_list<TextCase> cases) {
  for (const TextCase& c : cases) EXPECT_EQ(helper(c.in), c.out) << "input: " << c.in;
}

// Only the wildcards themselves go; the dot stays, as in "*.TXT" giving ".TXT".
TEST(PathParts, StripWildcards) {
  ExpectAll(StripWildcards, {{"*.TXT", ".TXT"}, {"A?B*C", "ABC"}, {"PLAIN", "PLAIN"}, {"", ""}, {"*?*", ""}});
}

// The letter comes back in upper case without its colon. A colon counts only in second place, so
// "QX\C:" has no drive.
TEST(PathParts, DriveOf) {
  ExpectAll(DriveOf, {{"c:\\qx\\a.txt", "C"},
                      {"C:A.TXT", "C"},
                      {"d:", "D"},
                      {"\\QX\\A.TXT", ""},
                      {"A.TXT", ""},
                      {"", ""},
                      {"QX\\C:", ""}});
}

// The drive and the closing backslash are dropped, except that the root stays "\". That keeps
// "C:\CONFIG.INI" apart from "C:CONFIG.INI", which names no folder and gives an empty text.
TEST(PathParts, DirOf) {
  ExpectAll(DirOf, {{"C:\\QX\\CONFIG.INI", "\\QX"},
                    {"C:\\QX\\USERS\\", "\\QX\\USERS"},
                    {"C:\\CONFIG.INI", "\\"},
                    {"C:\\", "\\"},
                    {"\\", "\\"},
                    {"C:CONFIG.INI", ""},
                    {"QX\\USERS\\A.INI", "QX\\USERS"},
                    {"A.INI", ""}});
}

// The name ends at the last dot and is then cut to eight characters: "ARCHIVE.TAR.GZ" first gives
// "ARCHIVE.TAR", then "ARCHIVE." with the dot as its eighth.
TEST(PathParts, NameOf) {
  ExpectAll(NameOf, {{"C:\\QX\\CONFIG.INI", "CONFIG"},
                     {"LONGFILENAME.TXT", "LONGFILE"},
                     {"C:\\QX.D\\FILE", "FILE"},
                     {"ARCHIVE.TAR.GZ", "ARCHIVE."},
                     {"*.*", "*"},
                     {".", ""},
                     {"C:\\QX\\", ""}});
}

// At most three characters, without the dot. A name that ends in a dot gives "." so that it
// differs from one with no extension, which gives an empty text.
TEST(PathParts, ExtOf) {
  ExpectAll(ExtOf, {{"A.TXT", "TXT"},
                    {"C:\\QX\\CONFIG.INI", "INI"},
                    {"A.TEXT", "TEX"},
                    {"A.", "."},
                    {".", "."},
                    {"A", ""},
                    {"C:\\QX.D\\FILE", ""},
                    {"A.B.C", "C"},
                    {"*.*", "*"}});
}

// Nothing is added to an empty path or after a colon: "C:" means the drive's current folder, and
// "C:\" would turn it into the root.
TEST(PathParts, WithBackslash) {
  ExpectAll(WithBackslash, {{"", ""}, {"C:", "C:"}, {"C:\\", "C:\\"}, {"C:\\QX", "C:\\QX\\"}, {"QX", "QX\\"}});
  // A path of 255 characters is full; it must not grow to 256.
  EXPECT_EQ(WithBackslash(std::string(255, 'a')).size(), 255u);
}

// An extension of up to three characters is replaced, a longer one is kept and .BAK added. In
// "C:\A.B\C" the dot stands fourth from the end, just where a three-letter extension has it, so
// the backslash after it must be noticed.
TEST(PathParts, BackupName) {
  ExpectAll(BackupName, {{"C:\\QX\\CONFIG.INI", "C:\\QX\\CONFIG.BAK"},
                         {"STATUS.QX", "STATUS.BAK"},
                         {"NOEXT", "NOEXT.BAK"},
                         {"A.", "A.BAK"},
                         {"FILE.TEXT", "FILE.TEXT.BAK"},
                         // A dot of a directory name is no extension.
                         {"C:\\A.B\\C", "C:\\A.B\\C.BAK"},
                         {"C:\\Q.X\\AB", "C:\\Q.X\\AB.BAK"}});
  EXPECT_EQ(BackupName(std::string(255, 'a')).size(), 255u);
}

// Each test starts from the same three files of 5, 0 and 8 bytes, so deleting or renaming in one
// test does not reach another.
class FileNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qx_names_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    fs::create_directories(root_ / "DATA" / "SUB");
    Put("DATA/A.TXT", "hello");
    Put("DATA/EMPTY.TXT", "");
    Put("DATA/B.DAT", "12345678");
    dos::MapDrive('C', root_.string());
  }
  void TearDown() override {
    dos::UnmapDrive('C');
    fs::remove_all(root_);
  }
  // Takes a host path with forward slashes below root_, past the drive mapping, and replaces a
  // file that exists.
  void Put(const std::string& name, const std::string& content) {
    std::ofstream(root_ / name, std::ios::binary) << content;
  }
  // A missing file reads as empty too, so tests that expect a file to be absent ask fs::exists
  // instead.
  std::string Get(const std::string& name) {
    std::ifstream in(root_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path root_;
};

// A pattern counts as existing if something matches it, and so does a folder.
TEST_F(FileNamesTest, FileExists) {
  const struct {
    const char* path;
    bool exists;
  } cases[] = {
      {"C:\\DATA\\A.TXT", true},   {"c:\\data\\a.txt", true},     {"C:\\DATA\\*.TXT", true},
      {"C:\\DATA\\?.DAT", true},   {"C:\\DATA", true},            {"C:\\DATA\\SUB", true},
      {"C:\\DATA\\NONE.TXT", false}, {"C:\\DATA\\*.XYZ", false},  {"C:\\NODIR\\A.TXT", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(FileExists(c.path), c.exists) << c.path;
}

// A pattern is never a folder, even where "DAT*" would match DATA alone.
TEST_F(FileNamesTest, IsDirectory) {
  const struct {
    const char* path;
    bool directory;
  } cases[] = {
      {"C:\\DATA", true},          {"c:\\data\\sub", true},  {"C:\\DATA\\A.TXT", false},
      {"C:\\DAT*", false},         {"C:\\DATA\\SU?", false}, {"C:\\NONE", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsDirectory(c.path), c.directory) << c.path;
}

// The -1 for a missing file keeps it apart from an empty one with size 0. A pattern gives the size
// of the file it matches, here the 8 bytes of B.DAT.
TEST_F(FileNamesTest, SizeOfFile) {
  const struct {
    const char* path;
    std::int64_t size;
  } cases[] = {
      {"C:\\DATA\\A.TXT", 5}, {"C:\\DATA\\EMPTY.TXT", 0}, {"C:\\DATA\\*.DAT", 8}, {"C:\\DATA\\NONE", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(SizeOfFile(c.path), c.size) << c.path;
}

TEST_F(FileNamesTest, DeleteFile) {
  const struct {
    const char* path;
    int result;
    const char* gone;  // host name that must be gone afterwards, or null
  } cases[] = {
      {"C:\\DATA\\NONE.TXT", kDeleteNotFound, nullptr},
      {"C:\\DATA\\SUB", kDeleteRefused, nullptr},
      {"C:\\DATA\\*.TXT", kDeleteRefused, nullptr},  // never several files at once
      {"c:\\data\\a.txt", kDeleteDone, "DATA/A.TXT"},
      {"C:\\DATA\\A.TXT", kDeleteNotFound, nullptr},
  };
  // The order matters: the fourth row deletes A.TXT, and the fifth then finds nothing under the
  // same name.
  for (const auto& c : cases) {
    EXPECT_EQ(DeleteFile(c.path), c.result) << c.path;
    if (c.gone != nullptr) {
      EXPECT_FALSE(fs::exists(root_ / c.gone)) << c.path;
    }
  }
  // This file also matches "*.TXT", so its survival shows that the refused pattern deleted
  // nothing.
  EXPECT_TRUE(fs::exists(root_ / "DATA" / "EMPTY.TXT"));
  EXPECT_TRUE(fs::exists(root_ / "DATA" / "SUB"));
}

TEST_F(FileNamesTest, RenameFile) {
  const struct {
    const char* from;
    const char* to;
    int result;
  } cases[] = {
      {"C:\\DATA\\NONE.TXT", "C:\\DATA\\X.TXT", kRenameNotFound},
      {"C:\\DATA\\A.TXT", "C:\\DATA\\B.DAT", kRenameRefused},  // the new name is taken
      {"C:\\DATA\\*.TXT", "C:\\DATA\\X.TXT", kRenameRefused},
      {"C:\\DATA\\A.TXT", "C:\\DATA\\A.BAK", kRenameDone},
  };
  // The successful rename comes last, because the refused rows need A.TXT still in place.
  for (const auto& c : cases) EXPECT_EQ(RenameFile(c.from, c.to), c.result) << c.from << " -> " << c.to;
  EXPECT_EQ(Get("DATA/A.BAK"), "hello");
  // The refused rename onto this name must leave its contents alone.
  EXPECT_EQ(Get("DATA/B.DAT"), "12345678");
  EXPECT_FALSE(fs::exists(root_ / "DATA" / "A.TXT"));
}

TEST_F(FileNamesTest, CopyFileResults) {
  const struct {
    const char* source;
    const char* target;
    int result;
  } cases[] = {
      {"C:\\DATA\\A.TXT", "C:\\DATA\\A.TXT", kCopySameFile},
      // Another spelling of the same file: copying would truncate it.
      {"C:\\DATA\\A.TXT", "c:\\data\\sub\\..\\a.txt", kCopySameFile},
      {"C:\\DATA\\NONE.TXT", "C:\\DATA\\X.TXT", kCopySourceError},
      {"C:\\DATA\\SUB", "C:\\DATA\\X.TXT", kCopySourceError},
      {"C:\\DATA\\A.TXT", "C:\\NODIR\\X.TXT", kCopyTargetError},
      {"C:\\DATA\\A.TXT", "C:\\DATA\\SUB", kCopyTargetError},
  };
  for (const auto& c : cases) {
    // Each row fails without changing a file, so it can run in both modes on the same folder.
    for (bool append : {false, true}) {
      EXPECT_EQ(CopyFile(c.source, c.target, append), c.result) << c.source << " -> " << c.target << " " << append;
    }
  }
  EXPECT_EQ(Get("DATA/A.TXT"), "hello");
  // A source that cannot be read must not leave an empty target behind.
  EXPECT_FALSE(fs::exists(root_ / "DATA" / "X.TXT"));
}

TEST_F(FileNamesTest, CopyFileContents) {
  std::string big;
  // The cast keeps the low byte, and steps of 7 run through all 256 values. Zero bytes and line
  // ends are among them, so a copy that treats the data as text would show.
  for (int i = 0; i < 5000; ++i) big += static_cast<char>(i * 7);
  Put("DATA/BIG.BIN", big);

  // Several blocks, onto a longer file that must be truncated.
  Put("DATA/OUT.BIN", std::string(9000, 'x'));
  EXPECT_EQ(CopyFile("C:\\DATA\\BIG.BIN", "C:\\DATA\\OUT.BIN", false), kCopyDone);
  // Had the target not been truncated, 4000 of its 9000 old bytes would follow the copy.
  EXPECT_EQ(Get("DATA/OUT.BIN"), big);

  EXPECT_EQ(CopyFile("C:\\DATA\\A.TXT", "C:\\DATA\\B.DAT", true), kCopyDone);
  EXPECT_EQ(Get("DATA/B.DAT"), "12345678hello");

  // Appending to a missing target creates it.
  EXPECT_EQ(CopyFile("C:\\DATA\\A.TXT", "C:\\DATA\\NEW.TXT", true), kCopyDone);
  EXPECT_EQ(Get("DATA/NEW.TXT"), "hello");

  // No bytes are copied here, yet the "hello" from the step before must go.
  EXPECT_EQ(CopyFile("C:\\DATA\\EMPTY.TXT", "C:\\DATA\\NEW.TXT", false), kCopyDone);
  EXPECT_EQ(Get("DATA/NEW.TXT"), "");
}

}  // namespace
}  // namespace qx
