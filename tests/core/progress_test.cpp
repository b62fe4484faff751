/*
 * Draws the start-up progress screen on a text screen in memory and reads characters and
 * attributes back from it. A step writes its text at the current row, and ProgressStep then marks
 * that row and moves the pointer down, so the calls must come in this order.
 */
#include "core/progress_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/dos.h"
#include "toolkit/text_screen.h"

namespace qx::core {
namespace {

class Progress : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "qx-progress-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    std::filesystem::create_directory(root_ / "QX");
    dos::MapDrive('C', root_.string());
  }
  void TearDown() override {
    dos::UnmapDrive('C');
    std::filesystem::remove_all(root_);
  }
  // Screen row of window row r.
  static int Row(int r) { return r + ProgressScreen::kWindowTop - 1; }
  std::filesystem::path root_;
  tk::TextScreen screen_;
  // Declared after screen_, which it is built on. The function supplies the memory figure: 2048 *
  // 1024 bytes shows as 2048kB.
  ProgressScreen p_{screen_, [] { return 2048u * 1024u; }};
};

TEST_F(Progress, TheFirstStepLineIsRowFiveWithOrWithoutTheBox) {
  // The round without the box must come first, because the file written for the second stays on
  // the drive. Both use the same object, so Begin has to start the rows afresh.
  for (bool box : {false, true}) {
    if (box) std::ofstream(root_ / "QX" / "QXSTART.QX") << "+-----+\r\n| box |\r\n| one |\r\n";
    p_.Begin(TitleLine());
    p_.Write("INIT_Startup...");
    p_.ShowBox("C:\\QX\\QXSTART.QX", "QXSTART.QX");
    EXPECT_EQ(p_.row, 5) << box;
    EXPECT_EQ(p_.column, 53) << box;
    EXPECT_EQ(screen_.At(22, Row(5)).ch, ProgressScreen::kPointer) << box;
    const std::string row1 = screen_.Text(Row(1));
    EXPECT_NE(row1.find(box ? "INIT_Startup...OK" : "INIT_Startup...ERROR, QXSTART.QX not found! Proceeding without box.."),
              std::string::npos)
        << row1;
    if (box) {
      EXPECT_EQ(screen_.Text(Row(4), 20, 7), "| box |");  // line n at row 2 + n
    }
  }
}

TEST_F(Progress, AStepMarksTheLineBeforeIt) {
  p_.Begin(TitleLine());
  p_.ShowBox("C:\\QX\\NONE.QX", "NONE.QX");
  p_.Write("ENGLISH.LNG");
  p_.ProgressStep();
  // Set before the step that ends the line, so row 6 gets the X while row 5 keeps its check mark.
  p_.succeeded = false;
  p_.Write("HUFFMAN.TBL");
  p_.ProgressStep();
  EXPECT_EQ(screen_.At(22, Row(5)).ch, ProgressScreen::kCheckMark);
  EXPECT_EQ(screen_.At(22, Row(6)).ch, 'X');
  EXPECT_EQ(screen_.At(22, Row(7)).ch, ProgressScreen::kPointer);
  EXPECT_EQ(screen_.Text(Row(5), 53, 11), "ENGLISH.LNG");
  // Row 24 of the text window: the screen's last row.
  EXPECT_EQ(screen_.Text(Row(24), 60, 12), "Mem=2048kB  ");
  EXPECT_EQ(screen_.At(1, 1).attr, ProgressScreen::kTitle);
}

}  // namespace
}  // namespace qx::core
