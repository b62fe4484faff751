/*
 * Runs the parameter file functions on real files in a temporary directory, with a scripted driver
 * playing the TNC. Answers are fed before the call, because the driver returns zeros once its
 * script is empty. Afterwards the tests compare the commands sent, the file contents and the
 * unread input.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "gtest/gtest.h"
#include "platform/dos.h"
#include "tests/tnc/fake_driver.h"
#include "tnc/parameter_files.h"

namespace qx::tnc {
namespace {

class ParameterFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X characters in place, so this must be a writable array.
    char tmpl[] = "/tmp/qx_par_XXXXXX";
    dir_ = mkdtemp(tmpl);
    std::filesystem::create_directory(dir_ + "/QX");
    // The code under test uses DOS paths: "C:\QX" becomes the QX directory inside the temporary
    // one.
    dos::MapDrive('C', dir_);
    auto d = std::make_unique<testing::ScriptedDriver>();
    driver_ = d.get();
    port_ = std::make_unique<TfpcxPort>(std::move(d));
  }
  void TearDown() override {
    dos::UnmapDrive('C');
    std::filesystem::remove_all(dir_);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next call reads it.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ + "/QX/" + name) << text; }
  std::string Read(const std::string& name) {
    std::ifstream in(dir_ + "/QX/" + name);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Commands in the order they were sent.
  std::vector<std::string> Sent() const {
    std::vector<std::string> out;
    const std::string& w = driver_->written;
    for (std::size_t i = 0; i + 3 <= w.size();) {
      // The third header byte is the length minus one: for "T25" it is 2, giving n = 3 and a step
      // of 6. The cast keeps lengths above 127 from turning negative.
      const std::size_t n = static_cast<std::uint8_t>(w[i + 2]) + 1u;
      out.push_back(w.substr(i + 3, n));
      i += 3 + n;
    }
    return out;
  }
  std::string dir_;
  testing::ScriptedDriver* driver_ = nullptr;
  std::unique_ptr<TfpcxPort> port_;
};

TEST_F(ParameterFiles, SendRemovesTheFirstEqualsOnly) {
  Write("TNC.PAR", "My TNC\r\nT=25\r\n# comment\r\n\r\nU=1=x\r\nK\r\n");
  // One empty answer for each of the three commands. The title, comment and blank line are not
  // sent and so need none.
  for (int i = 0; i < 3; ++i) driver_->Feed(std::string("\x00\x00", 2));
  EXPECT_TRUE(ParameterFileSend("C:\\QX", "tnc", 0, *port_));
  EXPECT_EQ(Sent(), (std::vector<std::string>{"T25", "U1=x", "K"}));
  EXPECT_TRUE(driver_->input.empty());
}

TEST_F(ParameterFiles, TitleOnlyCountsEmptyDoesNot) {
  Write("ONLY.PAR", "title\r\n");
  Write("EMPTY.PAR", "");
  EXPECT_TRUE(ParameterFileSend("C:\\QX", "ONLY", 0, *port_));
  EXPECT_FALSE(ParameterFileSend("C:\\QX", "EMPTY", 0, *port_));
  EXPECT_FALSE(ParameterFileSend("C:\\QX", "MISSING", 0, *port_));
  // The path would lead to the existing ONLY.PAR, but a name containing a directory is refused.
  EXPECT_FALSE(ParameterFileSend("C:\\QX", "..\\QX\\ONLY", 0, *port_));
  EXPECT_TRUE(driver_->written.empty());
}

TEST_F(ParameterFiles, ReadBackKeepsCommentsAndReplacesValues) {
  Write("TNC.PAR", "title\r\n# timers\r\nT=25\r\n\r\nF=7\r\n");
  // Answers are matched to lines by order: "30" goes to T and "4" to F. The queries are sent
  // without the old values.
  driver_->Feed(std::string("\x00\x01" "30\x00", 5));
  driver_->Feed(std::string("\x00\x01" "4\x00", 4));
  EXPECT_TRUE(ParameterFileReadBack("C:\\QX", "TNC", 0, *port_));
  EXPECT_EQ(Sent(), (std::vector<std::string>{"T", "F"}));
  EXPECT_EQ(Read("TNC.PAR"), "title\r\n# timers\r\nT=30\r\n\r\nF=4\r\n");
  // Nothing of the exchange is left beside it.
  EXPECT_FALSE(dos::FileExists("C:\\QX\\TNC.old"));
  EXPECT_FALSE(dos::FileExists("C:\\QX\\TNC.tmp"));
}

TEST_F(ParameterFiles, CreateKeepsOnlyTextAnswers) {
  // Every query is answered "0" except the first, which is refused.
  driver_->Feed(std::string("\x00\x02" "no\x00", 5));
  // Starts at 1 because the refusal above already answers the first query.
  for (std::size_t i = 1; i < ParameterQueries().size(); ++i) driver_->Feed(std::string("\x00\x01" "0\x00", 4));
  EXPECT_TRUE(ParameterFileCreate("C:\\QX", "NEW", 0, *port_));
  // Read does not go through the drive mapping, so the extension must be spelled as it was
  // created, in lower case.
  const std::string text = Read("NEW.par");
  EXPECT_EQ(text.find("\r\nA="), std::string::npos);
  EXPECT_NE(text.find("\r\nB=0\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n@T9=0\r\n"), std::string::npos);
  // Nothing that acts on a running TNC or reports its state of the moment
  // is asked: "D" would end a link, "G" take its data, "J" and "Q" leave
  // the host mode.
  const std::vector<std::string> queries = ParameterQueries();
  for (const char* command : {"G", "C", "D", "I", "J", "L", "Q", "@S", "@B"}) {
    EXPECT_EQ(text.find("\r\n" + std::string(command) + "="), std::string::npos) << command;
    // The query list is checked too, since a refused command would leave no line in the file.
    EXPECT_EQ(std::count(queries.begin(), queries.end(), command), 0) << command;
  }
}

TEST(FrequencyList, Names) {
  EXPECT_EQ(FrequencyName("2m Relais = 145.600"), "145.600");
  // Without an equals sign the blanks are dropped and ten characters kept. Otherwise the name is
  // what follows the first one, so "a=b=c" gives "b=c".
  EXPECT_EQ(FrequencyName("70 cm packet channel"), "70cmpacket");
  EXPECT_EQ(FrequencyName("a=b=c"), "b=c");
  EXPECT_EQ(FrequencyName("="), "");
}

}  // namespace
}  // namespace qx::tnc
