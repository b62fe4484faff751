// The picker's pure rules: result names, masks, fastdir.lst lines, the two
// lists and the path-list lines.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "picker/directory_lists.h"
#include "picker/fast_dir.h"
#include "picker/path_list.h"
#include "picker/result_name.h"

namespace qx {
namespace {

// A full path is kept. One that starts with a backslash takes the drive of the final directory:
// \TEMP\A.TXT with D:\WORK gives D:\TEMP\A.TXT. A drive without a backslash takes that drive's own
// current directory: C:A.TXT gives C:\HOME\A.TXT.
TEST(ResultName, FollowsTheNameFieldTheFinalDirectoryAndTheDrivesCurrentDirectories) {
  const std::map<char, std::string> current = {{'C', "C:\\HOME"}, {'D', "D:\\"}};
  // at() throws for any drive but C and D, so asking for another would fail the test.
  const auto currentOf = [&](char d) { return current.at(d); };
  struct Case {
    const char* field;
    const char* final;
    const char* highlighted;
    const char* result;
  } cases[] = {
      {"*.TXT", "C:\\QX", "notes.txt", "C:\\QX\\NOTES.TXT"},  // pattern: the highlighted entry
      {"", "C:\\QX", "a.b", "C:\\QX\\A.B"},                  // empty: likewise
      {"a?.txt", "C:\\", "ab.txt", "C:\\AB.TXT"},            // root: no double backslash
      {"report.txt", "C:\\QX", "other.txt", "C:\\QX\\REPORT.TXT"},
      {"sub\\a.txt", "C:\\QX", "", "C:\\QX\\SUB\\A.TXT"},
      {"\\TEMP\\A.TXT", "D:\\WORK", "", "D:\\TEMP\\A.TXT"},
      {"\\A.TXT", "C:\\", "", "C:\\A.TXT"},
      {"c:\\x\\a.txt", "D:\\WORK", "", "C:\\X\\A.TXT"},
      {"C:A.TXT", "D:\\WORK", "", "C:\\HOME\\A.TXT"},
      {"c:sub\\a.txt", "D:\\WORK", "", "C:\\HOME\\SUB\\A.TXT"},
      {"D:A.TXT", "C:\\QX", "", "D:\\A.TXT"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ResultName(c.field, c.final, c.highlighted, currentOf), c.result) << "field " << c.field;
}

TEST(ResultName, StartMaskAndDirectoryComeFromTheCallersName) {
  // A plain file name serves as its own mask, and an empty name part gives *.*. A name without an
  // extension gets a dot at its end.
  const std::pair<const char*, const char*> masks[] = {
      {"C:\\QX\\*.SCR", "*.SCR"}, {"", "*.*"}, {"C:\\QX\\", "*.*"}, {"*.*", "*.*"},
      {"C:\\QX\\LAYOUT.SCR", "LAYOUT.SCR"}, {"NOEXT", "NOEXT."}};
  for (const auto& [in, out] : masks) EXPECT_EQ(PickerMask(in), out) << in;
  EXPECT_EQ(PickerStartDirectory("C:\\QX\\*.SCR"), "C:\\QX");
  EXPECT_EQ(PickerStartDirectory("c:\\A.TXT"), "C:\\");
  // No directory in the name is told by ":", so it cannot be taken for a real path.
  EXPECT_EQ(PickerStartDirectory("*.SCR"), ":");
}

// The first equals sign splits the line; without one the whole line is the path and the label
// stays empty. Labels are cut after 20 characters and paths after 40, as cases 5 and 6 show.
TEST(FastDirList, LinesGiveButtonTextsAndPaths) {
  struct Case {
    int n;
    const char* line;
    const char* button;
    const char* path;
  } cases[] = {
      {1, "Station=C:\\QX", "~F1~=Station", "C:\\QX"},
      {2, "", "~F2~=", "--"},  // an empty line leads nowhere
      {3, "C:\\TEMP", "~F3~=", "C:\\TEMP"},
      {4, "a=b=c", "~F4~=a", "b=c"},
      {5, "A label much longer than the button=D:\\", "~F5~=A label much longer ", "D:\\"},
      {6, "Deep=C:\\ONE\\TWO\\THREE\\FOUR\\FIVE\\SIX\\SEVEN\\EIGHT", "~F6~=Deep",
       "C:\\ONE\\TWO\\THREE\\FOUR\\FIVE\\SIX\\SEVEN\\EIG"},
  };
  for (const Case& c : cases) {
    const FastDir d = ParseFastDirLine(c.n, c.line);
    EXPECT_EQ(d.buttonText, c.button) << c.line;
    EXPECT_EQ(d.path, c.path) << c.line;
  }
}

// Only the first equals sign counts, so a path may hold others; without one the whole line is the
// path.
TEST(PathList, TheResultIsThePartAfterTheFirstEquals) {
  EXPECT_EQ(PathOfEditLine("Notes=C:\\DOCS\\NOTES.TXT"), "C:\\DOCS\\NOTES.TXT");
  EXPECT_EQ(PathOfEditLine("C:\\QX\\CONFIG.INI"), "C:\\QX\\CONFIG.INI");
  EXPECT_EQ(PathOfEditLine("a=b=c"), "b=c");
}

TEST(FileList, SortsByNameBeforeTheDotThenByExtension) {
  std::vector<FileEntry> e;
  // A comparison of whole strings would put A-B.TXT before A.ZZZ, since '-' sorts before '.'. Here
  // "A" is compared with "A-B" and comes first. Case does not count: a.doc stands before A.ZZZ by
  // its extension.
  for (const char* n : {"b.txt", "A.ZZZ", "A-B.TXT", "readme", "a.doc", "x.y.z"}) e.push_back({n});
  SortFileList(e);
  std::vector<std::string> names;
  for (const FileEntry& f : e) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"a.doc", "A.ZZZ", "A-B.TXT", "b.txt", "readme", "x.y.z"}));
  // An empty list still gives one line to show.
  EXPECT_EQ(FileListLines({}), std::vector<std::string>{"No Files"});
}

// Floppies are listed by their number, from A on, whether mapped or not; the other drives only if
// mapped. The "." entry is dropped.
TEST(DirectoryList, DirectoriesThenTheOtherDrives) {
  const auto mapped = [](char d) { return d == 'C' || d == 'D' || d == 'Q'; };
  struct Case {
    std::vector<std::string> dirs;
    char current;
    int floppies;
    std::vector<std::string> lines;
  } cases[] = {
      {{".", "..", "SUB", "aa"}, 'C', 1, {"[..]", "[SUB]", "[aa]", "[ -A- ]", "[ -D- ]", "[ -Q- ]"}},
      {{}, 'C', 2, {"[ -A- ]", "[ -B- ]", "[ -D- ]", "[ -Q- ]"}},  // a root: no ".."
      {{}, 'A', 1, {"[ -C- ]", "[ -D- ]", "[ -Q- ]"}},             // the current drive is left out
  };
  for (const Case& c : cases) EXPECT_EQ(DirectoryListLines(c.dirs, c.current, c.floppies, mapped), c.lines);
}

// The blank and dashes tell a drive from a directory in the same brackets. A line without brackets
// leads nowhere.
TEST(DirectoryList, EntriesNameWhatTheyChangeTo) {
  EXPECT_EQ(DirectoryListTarget("[..]"), "..");
  EXPECT_EQ(DirectoryListTarget("[SUB]"), "SUB");
  EXPECT_EQ(DirectoryListTarget("[ -D- ]"), "D:");
  EXPECT_EQ(DirectoryListTarget("No Files"), "");
  // Filled up to exactly the width asked for.
  EXPECT_EQ(DirectoryEntryLine({"A.TXT", 1234, 0, 0}, 45).size(), 45u);
}

}  // namespace
}  // namespace qx
