// The first start: the station folder made from the template, and every
// form of an existing folder left as the operator has it.
#include "core/first_run.h"

#include <sys/stat.h>

#include <filesystem>

#include "tests/platform/temp_drive.h"

namespace qx::core {
namespace {
namespace fs = std::filesystem;

class FirstRun : public testing::TempDrive {
 protected:
  // A template as the build leaves it, with the build's own files in it.
  std::string MakeTemplate(const std::string& name = "tpl") {
    const std::string dir = base_ + "/" + name;
    Put("CONFIG.INI", "language=ENGLISH\r\n", dir);
    Put("USERS/newuse.ini", "name=\r\n", dir);
    Put("BIN/qth", "#!/bin/true\n", dir);
    fs::permissions(dir + "/BIN/qth", fs::perms(0755));
    fs::create_symlink("/bin/true", dir + "/BIN/uptime");
    Put("CMakeFiles/rules.ninja", "x", dir);
    Put("cmake_install.cmake", "x", dir);
    return dir;
  }
  static bool HasLeftovers(const std::string& dir) {
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().rfind(".QX.new-", 0) == 0) return true;
    return false;
  }
};

TEST_F(FirstRun, MakesTheStationFromTheTemplateAlsoWithoutTheDriveFolder) {
  const std::string tpl = MakeTemplate();
  fs::remove_all(root_);  // a new machine: no $HOME/.qx yet
  const StationInitOutcome made = CreateStationFolder("C:\\QX", {base_ + "/missing", tpl});
  ASSERT_EQ(made.result, StationInit::kCreated) << made.error;
  EXPECT_EQ(made.templatePath, tpl);
  EXPECT_EQ(made.hostPath, root_ + "/QX");
  EXPECT_EQ(Slurp(root_ + "/QX/CONFIG.INI"), "language=ENGLISH\r\n");
  EXPECT_EQ(Slurp(root_ + "/QX/USERS/newuse.ini"), "name=\r\n");
  EXPECT_TRUE(dos::FileExists("C:\\QX\\users\\NEWUSE.INI"));
  // Programs stay programs, links stay links; the build's files stay out.
  EXPECT_EQ(fs::status(root_ + "/QX/BIN/qth").permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
  EXPECT_TRUE(fs::is_symlink(root_ + "/QX/BIN/uptime"));
  EXPECT_FALSE(fs::exists(root_ + "/QX/CMakeFiles"));
  EXPECT_FALSE(fs::exists(root_ + "/QX/cmake_install.cmake"));
  EXPECT_FALSE(HasLeftovers(root_));
  EXPECT_NE(DescribeStationInit("C:\\QX", made, {}).find("created the station folder C:\\QX"), std::string::npos);
  // A second time it is there, and nothing changes.
  Put("QX/CONFIG.INI", "language=MINE\r\n");
  EXPECT_EQ(CreateStationFolder("C:\\QX", {tpl}).result, StationInit::kExists);
  EXPECT_EQ(Slurp(root_ + "/QX/CONFIG.INI"), "language=MINE\r\n");
}

TEST_F(FirstRun, AnythingUnderTheNameIsTheOperatorsAndStaysAsItIs) {
  const std::string tpl = MakeTemplate();
  struct Case {
    const char* what;
    void (*make)(const std::string& root);
    const char* probe;  // a host path below the root that must stay as made
  };
  const Case cases[] = {
      {"a folder without its settings file",
       [](const std::string& r) {
         fs::create_directories(r + "/QX/USERS");
         std::ofstream(r + "/QX/USERS/DL1ABC.ini") << "name=Anna\r\n";
       },
       "QX/USERS/DL1ABC.ini"},
      {"a folder of another case", [](const std::string& r) { fs::create_directories(r + "/qx"); }, "qx"},
      {"a plain file", [](const std::string& r) { std::ofstream(r + "/QX") << "mine"; }, "QX"},
      {"a dangling link", [](const std::string& r) { fs::create_symlink(r + "/elsewhere", r + "/QX"); }, "QX"},
  };
  for (const Case& c : cases) {
    fs::remove_all(root_);
    fs::create_directories(root_);
    c.make(root_);
    const auto before = fs::symlink_status(root_ + "/" + c.probe).type();
    EXPECT_TRUE(StationFolderExists("C:\\QX") || fs::is_symlink(root_ + "/QX")) << c.what;
    const StationInitOutcome made = CreateStationFolder("C:\\QX", {tpl});
    EXPECT_EQ(made.result, StationInit::kExists) << c.what;
    EXPECT_EQ(fs::symlink_status(root_ + "/" + c.probe).type(), before) << c.what;
    EXPECT_FALSE(fs::exists(root_ + "/QX/CONFIG.INI")) << c.what;
    EXPECT_FALSE(fs::exists(root_ + "/qx/CONFIG.INI")) << c.what;
    EXPECT_FALSE(HasLeftovers(root_)) << c.what;
  }
  EXPECT_EQ(Slurp(root_ + "/QX"), "");  // the dangling link was not followed into a file
}

TEST_F(FirstRun, TemplateLookupOrder) {
  // Installed beside the program first, then the build's folder; the
  // variable replaces both.
  const std::vector<std::string> plain = TemplateCandidates("/opt/qx/bin", "");
  ASSERT_EQ(plain.size(), 2u);
  EXPECT_EQ(plain[0], "/opt/qx/share/qx/station");
  EXPECT_EQ(TemplateCandidates("/opt/qx/bin", "/srv/tpl"), std::vector<std::string>{"/srv/tpl"});

  const std::string a = MakeTemplate("a"), b = MakeTemplate("b");
  fs::create_directories(base_ + "/empty");
  EXPECT_EQ(FindTemplate({base_ + "/empty", b, a}), b);
  EXPECT_EQ(FindTemplate({base_ + "/empty", base_ + "/none"}), "");

  const StationInitOutcome none = CreateStationFolder("C:\\QX", {base_ + "/empty"});
  EXPECT_EQ(none.result, StationInit::kNoTemplate);
  EXPECT_FALSE(fs::exists(root_ + "/QX"));
  EXPECT_NE(DescribeStationInit("C:\\QX", none, {base_ + "/empty"}).find(base_ + "/empty"), std::string::npos);
}

TEST_F(FirstRun, AFailedCopyLeavesNoStation) {
  const std::string tpl = MakeTemplate();
  // The drive's folder cannot be made: a file stands in its way.
  fs::remove_all(root_);
  std::ofstream(root_) << "x";
  const StationInitOutcome made = CreateStationFolder("C:\\QX", {tpl});
  EXPECT_EQ(made.result, StationInit::kFailed);
  EXPECT_FALSE(made.error.empty());
  EXPECT_NE(DescribeStationInit("C:\\QX", made, {}).find("cannot make the station folder"), std::string::npos);

  dos::UnmapDrive('C');
  EXPECT_EQ(CreateStationFolder("C:\\QX", {tpl}).result, StationInit::kFailed);
}

}  // namespace
}  // namespace qx::core
