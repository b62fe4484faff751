// qxrun, the launcher of the batch way: a stand-in for the station asks for
// its batch file with exit code 255, again and again; the launcher carries
// each out by the station's rules and starts the stand-in once more, which
// keeps the output it finds. Its last exit code is the launcher's.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/host_files.h"

namespace {

namespace fs = std::filesystem;

using qx::testing::Slurp;

void Put(const fs::path& p, const std::string& text, bool executable = false) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
  if (executable) fs::permissions(p, fs::perms::owner_all);
}

// Run n keeps what C:\OUTPUT.$$$ holds as SEEN<n-1> (or NONE<n-1>), then
// writes BATCH<n> as its batch file and ends with 255; without BATCH<n> it
// ends with 7.
constexpr char kStandIn[] = R"SH(#!/bin/sh
c="$QX_DRIVE_C"
n=$(($(cat "$c/RUNS" 2>/dev/null || echo 0) + 1))
echo $n > "$c/RUNS"
echo "$@" > "$c/ARGS"
if [ $n -gt 1 ]; then
  if [ -f "$c/OUTPUT.\$\$\$" ]; then cp "$c/OUTPUT.\$\$\$" "$c/SEEN$((n - 1))"; else touch "$c/NONE$((n - 1))"; fi
fi
[ -f "$c/BATCH$n" ] || exit 7
cp "$c/BATCH$n" "$c/QX/\$QX_EXEC.BAT"
exit 255
)SH";

TEST(Launcher, CarriesOutTheBatchFileAndStartsTheStationAgain) {
  char pattern[] = "/tmp/qx-launcher-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path c = pattern;
  const char* bin = std::getenv("QX_BINARY_DIR");
  ASSERT_NE(bin, nullptr);
  fs::create_directories(c / "QX" / "REM");
  fs::create_directories(c / "QX" / "BIN");
  fs::copy_file(fs::path(bin) / "tools" / "echoargs" / "echoargs", c / "QX" / "BIN" / "echoargs");
  Put(c / "QX" / "BIN" / "where", "#!/bin/sh\npwd\nexec /usr/bin/env\n", true);
  Put(c / "QX" / "BIN" / "sleeper", "#!/bin/sh\necho asleep\nexec /bin/sleep 60\n", true);
  Put(c / "station", kStandIn, true);
  const std::vector<std::string> batches = {
      // A caller's words, a redirection among them: plain words.
      "cd C:\\QX\\REM\r\nECHOARGS a  b $(id) >C:\\QX\\CONFIG.INI>C:\\OUTPUT.$$$\r\n",
      // The working folder from line 1; no PATH.
      "cd c:\\qx\\rem\r\nWHERE>C:\\OUTPUT.$$$\r\n",
      // Never a program from elsewhere; never another output file.
      "cd C:\\\r\nsh -c id>C:\\OUTPUT.$$$\r\n",
      "cd C:\\\r\nECHOARGS x>C:\\QX\\CONFIG.INI\r\n",
      // The watchdog.
      "cd C:\\\r\nSLEEPER>C:\\OUTPUT.$$$\r\n",
  };
  for (std::size_t i = 0; i < batches.size(); ++i) Put(c / ("BATCH" + std::to_string(i + 1)), batches[i]);

  const auto start = std::chrono::steady_clock::now();
  const std::string command = "QX_DRIVE_C=" + c.string() + " " + bin + "/core/qxrun --station " + (c / "station").string() +
                              " --limit 1 --heap 512 2>" + (c / "ERR").string();
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_EQ(Slurp(c / "RUNS"), "6\n");
  EXPECT_EQ(Slurp(c / "ARGS"), "--heap 512\n");
  EXPECT_EQ(Slurp(c / "SEEN1"), "a b $(id) >C:\\QX\\CONFIG.INI\r\n");
  const std::string where = Slurp(c / "SEEN2");
  EXPECT_EQ(where.substr(0, where.find('\n')), fs::canonical(c / "QX" / "REM").string());
  EXPECT_NE(where.find("\nTERM=dumb\n"), std::string::npos) << where;
  EXPECT_EQ(where.find("PATH="), std::string::npos) << where;
  EXPECT_TRUE(fs::exists(c / "NONE3"));
  EXPECT_TRUE(fs::exists(c / "NONE4"));
  EXPECT_EQ(Slurp(c / "SEEN5"), "asleep\n");
  EXPECT_FALSE(fs::exists(c / "QX" / "CONFIG.INI"));
  EXPECT_FALSE(fs::exists(c / "QX" / "$QX_EXEC.BAT"));
  const std::string err = Slurp(c / "ERR");
  EXPECT_NE(err.find("\"sh\" not started"), std::string::npos) << err;
  EXPECT_NE(err.find("does not end with the redirection"), std::string::npos) << err;
  EXPECT_NE(err.find("stopped after 1 s"), std::string::npos) << err;
  fs::remove_all(c);
}

}  // namespace
