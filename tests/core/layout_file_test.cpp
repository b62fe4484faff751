/*
 * Encodes a sample layout and checks it byte by byte, then decodes it again, and saves and loads
 * it on a C: drive mapped to a temporary folder. The sample gives its fields distinct values, so
 * that a field written to the wrong place shows up. The drive tests read files back through the
 * host path, apart from the loading code they check.
 */
#include "core/layout_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/dos.h"

namespace qx::core {
namespace {

LayoutFile Sample() {
  LayoutFile l;
  l.description = "Evening layout";
  for (int i = 0; i < LayoutFile::kScreenColours; ++i) l.screenColours[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i + 1);
  l.toolkitColours[tk::kDialogHot] = 0x4E;
  l.values = screen::DefaultLayout(50);
  l.values.windowCount = 3;
  l.values.contentCodes = {2, 101, 201, 250};
  l.values.windows[2] = tk::Rect{5, 6, 70, 30};
  l.values.clockColumn = 70;
  l.values.clockRow = 3;
  return l;
}

TEST(LayoutFile, BytesAtTheirPlaces) {
  const std::string b = EncodeLayout(Sample());
  ASSERT_EQ(b.size(), LayoutFile::kSize);
  EXPECT_EQ(b.substr(0, 15), " Evening layout");
  EXPECT_EQ(b.substr(15, 26), std::string(26, ' '));  // padded to 40
  // Each colour is its index plus one, so 1 here is colour 0 and 33 at byte 73 is colour 32: the
  // block starts at 41 with no gap.
  EXPECT_EQ(b[41], 1);
  EXPECT_EQ(b[73], 33);
  EXPECT_EQ(static_cast<std::uint8_t>(b[74 + tk::kDialogHot]), 0x4E);
  EXPECT_EQ(b.substr(94, 4), std::string("\x02\x65\xC9\xFA", 4));
  // A window takes four bytes, x1, y1, x2, y2. Window 2 at 112 puts window 0 at 104, since 104 + 2
  // * 4 = 112.
  EXPECT_EQ(b.substr(112, 4), std::string("\x05\x06\x46\x1E", 4));
  EXPECT_EQ(b[120], 3);
  EXPECT_EQ(b[121], 70);
  EXPECT_EQ(b[122], 3);
}

TEST(LayoutFile, RoundTripAndShortFiles) {
  LayoutFile l = Sample();
  l.description = std::string(40, 'x');  // a full description is kept whole
  const std::optional<LayoutFile> back = DecodeLayout(EncodeLayout(l));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->description, l.description);
  EXPECT_EQ(back->screenColours, l.screenColours);
  EXPECT_EQ(back->toolkitColours, l.toolkitColours);
  EXPECT_EQ(back->values.windows, l.values.windows);
  EXPECT_EQ(back->values.contentCodes, l.values.contentCodes);
  EXPECT_EQ(back->values.statusRow, l.values.statusRow);
  EXPECT_EQ(DecodeLayout(EncodeLayout(Sample()))->description, "Evening layout");
  // 122 bytes end just before the clock row at byte 122, so one missing byte is enough for a
  // refusal.
  EXPECT_FALSE(DecodeLayout(EncodeLayout(l).substr(0, 122)));
}

class LayoutDrive : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "qx-layout-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable string and not a literal.
    root_ = mkdtemp(pattern.data());
    std::filesystem::create_directory(root_ / "QX");
    dos::MapDrive('C', root_.string());
  }
  void TearDown() override {
    // The mapping goes first, so that C: does not point at a deleted folder.
    dos::UnmapDrive('C');
    std::filesystem::remove_all(root_);
  }
  std::string Host(const char* name) {
    std::ifstream in(root_ / "QX" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::path root_;
};

TEST_F(LayoutDrive, SavingTwiceKeepsOnlyTheLayoutBeforeTheLastSave) {
  LayoutFile first = Sample(), second = Sample();
  second.description = "Second";
  ASSERT_TRUE(SaveLayout("C:\\QX", "DEFAULT", first));
  ASSERT_TRUE(SaveLayout("C:\\QX", "DEFAULT", second));
  EXPECT_EQ(Host("DEFAULT.scr"), EncodeLayout(second));
  // The second save moves the first layout to the .bak file.
  EXPECT_EQ(Host("DEFAULT.bak"), EncodeLayout(first));
  LayoutFile loaded;
  EXPECT_EQ(LoadLayout("C:\\QX\\DEFAULT.scr", &loaded), 0);
  EXPECT_EQ(loaded.description, "Second");
  EXPECT_EQ(LoadLayout("C:\\QX\\NONE.scr", &loaded), dos::kFileNotFound);
  std::ofstream(root_ / "QX" / "SHORT.scr", std::ios::binary) << EncodeLayout(first).substr(0, 100);
  EXPECT_EQ(LoadLayout("C:\\QX\\SHORT.scr", &loaded), dos::kReadFault);
  // A layout that cannot be created reports failure.
  EXPECT_FALSE(SaveLayout("C:\\QX\\MISSING", "DEFAULT", first));
}

TEST(LayoutFile, FitsTheScreen) {
  EXPECT_TRUE(LayoutFits(screen::DefaultLayout(50), 50, 4));
  EXPECT_TRUE(LayoutFits(screen::DefaultLayout(25), 25, 4));
  // A layout made for 50 rows is refused on 25, while each default fits its own height.
  EXPECT_FALSE(LayoutFits(screen::DefaultLayout(50), 25, 4));
  screen::LayoutValues v = screen::DefaultLayout(50);
  v.windowCount = 0;
  EXPECT_FALSE(LayoutFits(v, 50, 4));
}

}  // namespace
}  // namespace qx::core
