#include "platform/text_file.h"

#include <vector>

#include "tests/platform/temp_drive.h"

namespace qx::platform {
namespace {

using TextFile = qx::testing::TempDrive;

std::vector<std::string> ReadAll(const std::string& dosPath, std::size_t max = 255) {
  TextReader reader;
  EXPECT_EQ(reader.Open(dosPath), dos::kOk);
  std::vector<std::string> lines;
  std::string line;
  while (reader.ReadLine(&line, max)) lines.push_back(line);
  EXPECT_EQ(reader.Error(), 0);
  EXPECT_TRUE(reader.Eof());
  return lines;
}

TEST_F(TextFile, AcceptsEveryLineEnd) {
  using V = std::vector<std::string>;
  struct Case {
    std::string content;
    V lines;
  } cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\n\nb\r\rc", {"a", "", "b", "", "c"}},  // mixed; last line without an end
      {"\n", {""}},
      {"", {}},
      {"\n\r", {"", ""}},  // LF CR is two line ends
  };
  for (const Case& c : cases) {
    Put("T.TXT", c.content);
    EXPECT_EQ(ReadAll("C:\\t.txt"), c.lines) << ::testing::PrintToString(c.content);
    // Text in memory reads as the same file does.
    TextReader memory;
    memory.OpenText(c.content);
    V lines;
    std::string line;
    while (memory.ReadLine(&line)) lines.push_back(line);
    EXPECT_EQ(lines, c.lines) << ::testing::PrintToString(c.content);
    EXPECT_EQ(memory.Error(), 0);
  }
}

TEST_F(TextFile, LongLinesAreCutAndCrLfSplitByTheBufferIsOneEnd) {
  // CR at the last byte of the first 64 KiB read, its LF in the next one.
  std::string big(65535, 'x');
  big += "\r\nnext\r\n";
  big += std::string(300, 'y') + "\nend";
  Put("BIG.TXT", big);
  const auto lines = ReadAll("C:\\BIG.TXT", 80);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], std::string(80, 'x'));
  EXPECT_EQ(lines[1], "next");
  EXPECT_EQ(lines[2], std::string(80, 'y'));
  EXPECT_EQ(lines[3], "end");
}

TEST_F(TextFile, AScanLimitEndsALineWithoutItsEnd) {
  Put("IMG.BIN", std::string(1 << 20, 'z') + "\r\ntail\r\n");
  TextReader reader;
  ASSERT_EQ(reader.Open("C:\\IMG.BIN"), dos::kOk);
  std::string line;
  ASSERT_TRUE(reader.ReadLine(&line, 60, 4096));
  EXPECT_EQ(line, std::string(60, 'z'));
  // The next line goes on where the limit stopped, not at the line end.
  ASSERT_TRUE(reader.ReadLine(&line, 60, 4096));
  EXPECT_EQ(line, std::string(60, 'z'));
  ASSERT_TRUE(reader.ReadLine(&line, 80));
  EXPECT_EQ(line, std::string(80, 'z'));
  ASSERT_TRUE(reader.ReadLine(&line));
  EXPECT_EQ(line, "tail");
}

TEST_F(TextFile, WritesCrLfAndAppends) {
  {
    TextWriter w;
    ASSERT_EQ(w.Create("C:\\Log.txt"), dos::kOk);
    EXPECT_EQ(w.WriteLine("one"), dos::kOk);
    EXPECT_EQ(w.Write("tw"), dos::kOk);
    EXPECT_EQ(w.WriteLine("o"), dos::kOk);
    EXPECT_EQ(w.Close(), dos::kOk);
  }
  {
    TextWriter w;
    ASSERT_EQ(w.Append("C:\\LOG.TXT"), dos::kOk);
    w.WriteLine(std::string(100000, 'z'));  // past the write buffer
    EXPECT_EQ(w.Close(), dos::kOk);
  }
  EXPECT_EQ(Slurp(root_ + "/Log.txt"), "one\r\ntwo\r\n" + std::string(100000, 'z') + "\r\n");
  TextWriter fresh;
  ASSERT_EQ(fresh.Append("C:\\New.log"), dos::kOk);  // a missing file is created
  fresh.WriteLine("x");
  fresh.Close();
  EXPECT_EQ(Slurp(root_ + "/New.log"), "x\r\n");
}

TEST_F(TextFile, ErrorsAreReported) {
  TextReader reader;
  EXPECT_EQ(reader.Open("C:\\missing.txt"), dos::kFileNotFound);
  std::string line = "stale";
  EXPECT_FALSE(reader.ReadLine(&line));
  EXPECT_EQ(line, "");
  EXPECT_NE(reader.Error(), 0);
  TextWriter w;
  EXPECT_EQ(w.Create("C:\\nodir\\x.txt"), dos::kPathNotFound);
  EXPECT_EQ(w.WriteLine("x"), dos::kFileNotOpen);
  // A full disk shows at Close.
  if (access("/dev/full", W_OK) == 0) {
    ASSERT_EQ(w.CreateHost("/dev/full"), dos::kOk);
    w.WriteLine("lost");
    EXPECT_EQ(w.Close(), dos::kWriteFault);
  }
}

}  // namespace
}  // namespace qx::platform
