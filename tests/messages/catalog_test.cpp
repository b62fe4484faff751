/*
 * Checks how MessageCatalog reads a compiled language file, first intact and then cut, patched or
 * filled with noise. The file begins with four 16-bit offsets to the question, block, message and
 * dialog tables, whose 32-bit entries say where an item lies; Entry and PatchEntry read and change
 * them in the bytes. The fixture maps a temporary directory as drive C for tests that open by
 * path, while others hand the bytes to OpenBytes. Opening needs a readable block 99; damage
 * elsewhere appears when the item is read, as kFileErrorText or a damaged flag.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "messages/message_catalog.h"
#include "platform/dos.h"
#include "tests/host_files.h"
#include "tests/messages/language_fixture.h"

namespace qx {
namespace {

using qx::testing::Slurp;

// The sample source compiled at build time by qx_language.
std::string SampleLanguageFile() { return Slurp(QX_SAMPLE_LNG); }

// Follows the header to the offset of item n. The table's own offset is two bytes, low byte first,
// at 2 * tableSlot, and items count from 1 with four bytes each: for block 99 in slot 1, bytes 2
// and 3 give the table and the entry lies 4 * 98 = 392 bytes into it.
std::uint32_t Entry(const std::string& file, int tableSlot, int n) {
  const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(file.at(at)); };
  const std::size_t table = byte(2 * tableSlot) | byte(2 * tableSlot + 1) << 8;
  const std::size_t at = table + 4 * static_cast<std::size_t>(n - 1);
  // The top byte is widened before its shift, since 128 or more moved up by 24 bits does not fit a
  // signed int.
  return byte(at) | byte(at + 1) << 8 | byte(at + 2) << 16 | static_cast<std::uint32_t>(byte(at + 3)) << 24;
}

// Overwrites item n's entry, low byte first, without changing the file's length. Unlike Entry it
// indexes without a range check, so the entry must exist in the file.
void PatchEntry(std::string& file, int tableSlot, int n, std::uint32_t offset) {
  const std::size_t table = static_cast<std::uint8_t>(file[2 * tableSlot]) |
                            static_cast<std::uint8_t>(file[2 * tableSlot + 1]) << 8;
  for (int i = 0; i < 4; ++i) file[table + 4 * static_cast<std::size_t>(n - 1) + i] = static_cast<char>(offset >> (8 * i));
}

// Positions of the table offsets in the header, in file order. Help texts are numbered among the
// blocks, so help 104 is looked up with kBlockSlot.
constexpr int kQuestionSlot = 0, kBlockSlot = 1, kMessageSlot = 2, kDialogSlot = 3;

// Gives each test a fresh directory as drive C, with C:\QX current so that a bare name like
// BAD.LNG is found there, and a closed catalog separate from TheCatalog().
class CatalogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qx-messages-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    std::filesystem::create_directory(root_ + "/QX");
    dos::MapDrive('C', root_);
    ASSERT_EQ(dos::SetCurrentDrive('C'), dos::kOk);
    ASSERT_EQ(dos::ChangeDirectory("C:\\QX"), dos::kOk);
    sample_ = SampleLanguageFile();
    ASSERT_FALSE(sample_.empty()) << "sample.lng was not built";
  }
  void TearDown() override {
    catalog_.Close();
    dos::UnmapDrive('C');
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  // Writes a file that the catalog sees under C:\QX. The stream is a temporary, so the file is
  // flushed and closed when the statement ends and can be opened at once.
  void Put(const std::string& name, const std::string& bytes) {
    std::ofstream(root_ + "/QX/" + name, std::ios::binary) << bytes;
  }

  std::string root_;
  std::string sample_;
  MessageCatalog catalog_;
};

TEST_F(CatalogTest, ReadsEveryKindOfTheCompiledSample) {
  Put("English.lng", sample_);
  ASSERT_EQ(catalog_.TryOpen("C:\\QX\\ENGLISH.LNG"), MessageCatalog::kOpened);

  EXPECT_EQ(catalog_.MessageText(1), "Command:");
  EXPECT_EQ(catalog_.MessageText(27), "Calling %1 again ");
  // The literal is split after \xE1 because a hex escape takes in the hex digits that follow, and
  // the next letter, e, is one.
  EXPECT_EQ(catalog_.MessageText(203), "Gr\x94\xE1" "e \xAB \xF1 \xB0\xB1\xB2 \xFE done");
  for (int missing : {2, 26, 0, -1}) EXPECT_EQ(catalog_.MessageText(missing), kFileErrorText) << missing;

  EXPECT_EQ(catalog_.FixedText(1), "< ");
  EXPECT_EQ(catalog_.FixedText(6), "Messages");
  EXPECT_EQ(catalog_.FixedText(7), "");
  EXPECT_EQ(catalog_.LinkStateName(0), "Disconnected");
  EXPECT_EQ(catalog_.LinkStateName(15), "REJ sent + both busy");
  EXPECT_EQ(catalog_.LinkStateName(16), "???");
  EXPECT_EQ(catalog_.FormatText(0), "f0");
  EXPECT_EQ(catalog_.FormatText(12), " L%1");
  EXPECT_EQ(catalog_.FormatText(21), "f21");
  EXPECT_EQ(catalog_.ToneSequence(1), "\x8A\x03\x80");
  EXPECT_EQ(catalog_.ToneSequence(3), "\xC8\x05\x80");
  EXPECT_EQ(catalog_.ToneSequence(9), "");
  EXPECT_EQ(catalog_.ToneSequence(13), "\xFF\x09\x80");

  const Question question = catalog_.ReadQuestion(109);
  EXPECT_FALSE(question.damaged);
  EXPECT_EQ(question.lines, (std::vector<std::string>{"The notepad holds unsaved text.", " ", "Leave %1 anyway?"}));
  EXPECT_EQ(question.title, "Notepad");
  ASSERT_EQ(question.buttons.size(), 2u);
  // Keys without a character are 256 plus the PC scan code, so Alt-Y is 256 + 21; plain characters
  // stand for themselves.
  EXPECT_EQ(question.buttons[0].hotKey, 277);  // Alt-Y
  EXPECT_EQ(question.buttons[0].label, "~Yes");
  EXPECT_EQ(question.buttons[0].exitCode, 9);
  EXPECT_EQ(question.buttons[1].hotKey, 'N');
  EXPECT_EQ(question.buttons[1].exitCode, 10);

  const HelpText help = catalog_.ReadHelp(104);
  EXPECT_FALSE(help.damaged);
  EXPECT_EQ(help.lines, (std::vector<std::string>{"The settings of the station.", "  indented line"}));
  EXPECT_EQ(help.title, "Station settings");
  ASSERT_EQ(help.links.size(), 2u);
  EXPECT_EQ(help.links[0].key, 315);  // F1
  EXPECT_EQ(help.links[0].block, 105);
  EXPECT_EQ(help.links[1].key, 301);  // Alt-X
  EXPECT_EQ(help.links[1].block, 0);
  EXPECT_EQ(catalog_.ReadHelp(105).title, "Help index");

  // SeekBlock sets the read position and each ReadString moves it on, so the order matters. The
  // third string is a real empty one, which ReadFailed tells apart from a failed read.
  catalog_.SeekBlock(98);
  EXPECT_EQ(catalog_.ReadString(), "OK");
  EXPECT_EQ(catalog_.ReadString(), "Cancel");
  EXPECT_EQ(catalog_.ReadString(), "");
  EXPECT_FALSE(catalog_.ReadFailed());
}

TEST_F(CatalogTest, ReadsADialogWithEveryControlKind) {
  ASSERT_EQ(catalog_.OpenBytes(sample_), MessageCatalog::kOpened);
  const Dialog dialog = catalog_.ReadDialog(17);
  EXPECT_FALSE(dialog.damaged);
  EXPECT_EQ(dialog.header.focus, 2);
  EXPECT_EQ(dialog.header.left, 5);
  EXPECT_EQ(dialog.header.top, 3);
  EXPECT_EQ(dialog.header.right, 75);
  EXPECT_EQ(dialog.header.bottom, 21);
  EXPECT_EQ(dialog.header.title, "Settings of %1");
  ASSERT_EQ(dialog.controls.size(), 9u);
  const std::vector<DialogControl>& c = dialog.controls;

  EXPECT_EQ(c[0].kind, kCheckBoxGroup);
  EXPECT_EQ(c[0].column, 2);
  EXPECT_EQ(c[0].row, 1);
  EXPECT_EQ(c[0].width, 30);
  EXPECT_EQ(c[0].height, 6);
  EXPECT_EQ(c[0].label, "Options");
  ASSERT_EQ(c[0].items.size(), 2u);
  EXPECT_EQ(c[0].items[0].hotKey, 306);  // Alt-M
  EXPECT_EQ(c[0].items[0].label, "~Message line");
  EXPECT_EQ(c[0].items[1].hotKey, 'b');

  EXPECT_EQ(c[1].kind, kNumberField);
  EXPECT_EQ(c[1].width, 5);
  EXPECT_EQ(c[1].low, -10);
  EXPECT_EQ(c[1].high, 99999);
  EXPECT_EQ(c[1].label, "Interval:");

  EXPECT_EQ(c[2].kind, kTextField);
  EXPECT_EQ(c[2].width, 20);
  EXPECT_EQ(c[2].maxLength, 40);
  EXPECT_EQ(c[2].FieldWidth(), 20);
  EXPECT_EQ(c[2].label, "Name:");

  EXPECT_EQ(c[3].kind, kTemplateField);
  EXPECT_EQ(c[3].row, 12);
  EXPECT_EQ(c[3].inputTemplate, "##:##");
  EXPECT_EQ(c[3].label, "Time:");

  EXPECT_EQ(c[4].kind, kRadioGroup);
  ASSERT_EQ(c[4].items.size(), 2u);
  EXPECT_EQ(c[4].items[0].hotKey, 376);  // Alt-1
  EXPECT_EQ(c[4].items[1].hotKey, 0);
  EXPECT_EQ(c[4].items[1].label, "Two");

  EXPECT_EQ(c[5].kind, kList);
  EXPECT_EQ(c[5].height, 4);
  ASSERT_EQ(c[5].items.size(), 2u);
  EXPECT_EQ(c[5].items[1].label, "Frame \xB3 line");

  EXPECT_EQ(c[6].kind, 9);  // a kind nobody parses keeps its place and bytes
  EXPECT_EQ(c[6].column, 1);
  // The length 11 is given because the second byte is zero, where a plain C string would end.
  EXPECT_EQ(c[6].record, std::string("\x09\x00\x01\x01\x07\x08\x09\x03odd", 11));

  EXPECT_EQ(c[7].kind, kButton);
  EXPECT_EQ(c[7].hotKey, 280);  // Alt-O
  EXPECT_EQ(c[7].label, "~OK");
  // Exit codes count buttons, not controls: this is the eighth control but the first button, so it
  // answers 9.
  EXPECT_EQ(c[7].exitCode, 9);
  EXPECT_EQ(c[8].hotKey, 27);
  EXPECT_EQ(c[8].exitCode, 10);
}

// EXPECT_EXIT runs its statement in a child process, because OpenCatalog ends the program with
// code 1. TryOpen returns a status instead, so it can be checked in this process.
TEST_F(CatalogTest, OpenFailuresAreFatalWithThePath) {
  Put("BAD.LNG", "abc");
  EXPECT_EXIT(TheCatalog().OpenCatalog("MISSING.LNG"), ::testing::ExitedWithCode(1), "Error opening MISSING.LNG");
  EXPECT_EXIT(TheCatalog().OpenCatalog("BAD.LNG"), ::testing::ExitedWithCode(1), "Error loading BAD.LNG");
  EXPECT_EQ(catalog_.TryOpen("MISSING.LNG"), MessageCatalog::kCannotOpen);
  EXPECT_FALSE(catalog_.IsOpen());
}

// Files that cannot give block 99 do not open.
TEST_F(CatalogTest, DamagedBlock99IsALoadError) {
  const std::size_t block99 = Entry(sample_, kBlockSlot, 99);
  std::string tableOutside = sample_;
  tableOutside[2] = '\xF0';
  tableOutside[3] = '\xFF';
  std::string entryOutside = sample_;
  // So close to the 32-bit limit that adding 256 or more wraps round to a small offset, which a
  // check on the sum would accept.
  PatchEntry(entryOutside, kBlockSlot, 99, 0xFFFFFF00u);
  std::string entryAtEnd = sample_;
  PatchEntry(entryAtEnd, kBlockSlot, 99, static_cast<std::uint32_t>(sample_.size()));

  // The text case fails because its letters are taken as offsets: "ll" stands where the block
  // table's offset belongs and gives 0x6C6C = 27756, far beyond the 43 bytes there are.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"shorter than the header", sample_.substr(0, 7)},
      {"just the tables", sample_.substr(0, Entry(sample_, kQuestionSlot, 109))},
      {"cut inside block 99", sample_.substr(0, block99 + 100)},
      {"block table beyond the end", tableOutside},
      {"block 99 beyond the end", entryOutside},
      {"block 99 at the end", entryAtEnd},
      {"text", "Hello, this is not a language file at all.\n"},
  };
  for (const auto& [what, bytes] : cases) {
    EXPECT_EQ(catalog_.OpenBytes(bytes), MessageCatalog::kCannotLoad) << what;
    EXPECT_FALSE(catalog_.IsOpen()) << what;
    EXPECT_EQ(catalog_.MessageText(1), kFileErrorText) << what;
  }
}

// A file that loads but ends early or points outside itself gives the
// file-error text where a text belongs, and damaged items.
TEST_F(CatalogTest, DamagedItemsGiveTheFileErrorText) {
  // Cut right after block 99: help 104, the messages and the dialog are gone.
  const std::size_t help104 = Entry(sample_, kBlockSlot, 104);
  const std::string cut = sample_.substr(0, help104);
  // Still opens, because block 99 is whole; the lost items are noticed when they are read.
  ASSERT_EQ(catalog_.OpenBytes(cut), MessageCatalog::kOpened);
  EXPECT_EQ(catalog_.MessageText(27), kFileErrorText);
  EXPECT_EQ(catalog_.ReadQuestion(109).title, "Notepad");  // lies before the cut
  const HelpText help = catalog_.ReadHelp(104);
  EXPECT_TRUE(help.damaged);
  EXPECT_EQ(help.lines, std::vector<std::string>{std::string(kFileErrorText)});
  const Dialog dialog = catalog_.ReadDialog(17);
  EXPECT_TRUE(dialog.damaged);
  EXPECT_EQ(dialog.header.title, kFileErrorText);
  EXPECT_TRUE(dialog.controls.empty());

  // Cut inside the dialog: the controls read so far stay, marked damaged.
  const std::size_t dialog17 = Entry(sample_, kDialogSlot, 17);
  ASSERT_EQ(catalog_.OpenBytes(sample_.substr(0, dialog17 + 60)), MessageCatalog::kOpened);
  const Dialog part = catalog_.ReadDialog(17);
  EXPECT_TRUE(part.damaged);
  EXPECT_EQ(part.header.title, "Settings of %1");
  EXPECT_LT(part.controls.size(), 9u);

  // A string whose length runs past the end, and offsets outside the file.
  std::string patched = sample_;
  patched += '\xC8';  // a length byte of 200 with one byte after it
  patched += 'x';
  // The new string is the last two bytes, so size - 2 is its length byte. Appending at the end
  // leaves the tables where they were.
  PatchEntry(patched, kMessageSlot, 1, static_cast<std::uint32_t>(patched.size() - 2));
  PatchEntry(patched, kMessageSlot, 27, 0xFFFFFFFFu);
  PatchEntry(patched, kQuestionSlot, 109, 0x7FFFFFFFu);
  ASSERT_EQ(catalog_.OpenBytes(patched), MessageCatalog::kOpened);
  EXPECT_EQ(catalog_.MessageText(1), kFileErrorText);
  EXPECT_EQ(catalog_.MessageText(27), kFileErrorText);
  // The failure sticks until another item is looked up; message 203 below reads normally again.
  EXPECT_EQ(catalog_.ReadString(), kFileErrorText);  // stays failed
  EXPECT_TRUE(catalog_.ReadFailed());
  const Question question = catalog_.ReadQuestion(109);
  EXPECT_TRUE(question.damaged);
  EXPECT_TRUE(question.buttons.empty());
  EXPECT_EQ(catalog_.MessageText(203).substr(0, 3), "Gr\x94");  // the rest still reads
}

// A number past the end of its table would read the next table's entries;
// it gives the file-error text instead of another item's.
TEST_F(CatalogTest, NumbersPastTheirTableAreMissing) {
  ASSERT_EQ(catalog_.OpenBytes(sample_), MessageCatalog::kOpened);
  const std::size_t messageTable = static_cast<std::uint8_t>(sample_[4]) | static_cast<std::uint8_t>(sample_[5]) << 8;
  const std::size_t dialogTable = static_cast<std::uint8_t>(sample_[6]) | static_cast<std::uint8_t>(sample_[7]) << 8;
  // The message table ends where the dialog table starts, so this is the message number whose
  // entry would be dialog 1's. With the tables at 1000 and 1800, say, it is 800 / 4 + 1 = 201.
  // Adding 16 reaches the entry of dialog 17, a real item, so a lookup without a limit would find
  // a valid offset.
  const int firstDialogEntryAsMessage = static_cast<int>((dialogTable - messageTable) / 4) + 1;
  EXPECT_EQ(catalog_.MessageText(firstDialogEntryAsMessage + 16), kFileErrorText);
  EXPECT_EQ(catalog_.ReadQuestion(110).lines, std::vector<std::string>{std::string(kFileErrorText)});
  EXPECT_EQ(catalog_.ReadDialog(100000).header.title, kFileErrorText);
}

// Feeds 200 random files to the readers and ignores what they return; the point is to get through
// without a crash. The fixed seed gives the same bytes on each run, so a failure can be repeated.
TEST_F(CatalogTest, ArbitraryBytesNeverCrash) {
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  for (int round = 0; round < 200; ++round) {
    std::string bytes(static_cast<std::size_t>(next() % 3000), '\0');
    for (char& b : bytes) b = static_cast<char>(next() >> 16);
    // Small table offsets so that the reads land inside the noise.
    for (std::size_t i = 1; i < 8 && i < bytes.size(); i += 2) bytes[i] = 0;
    if (catalog_.OpenBytes(bytes) != MessageCatalog::kOpened) continue;
    for (int n = 0; n < 40; ++n) {
      catalog_.MessageText(n);
      catalog_.ReadQuestion(n);
      catalog_.ReadHelp(n);
      catalog_.ReadDialog(n);
    }
  }
  // A header whose tables all point at one zero-filled area.
  std::string zeros(2000, '\0');
  // Entry 99 lies at 0 + 4 * 98 = 392, holds 0 and so points back to the start of the zeros. Empty
  // strings and a dialog without controls count as valid content, not as damage.
  ASSERT_EQ(catalog_.OpenBytes(zeros), MessageCatalog::kOpened);
  const Dialog dialog = catalog_.ReadDialog(1);
  EXPECT_FALSE(dialog.damaged);
  EXPECT_TRUE(dialog.controls.empty());
}

TEST_F(CatalogTest, ShowMessageFillsAndHandsToTheDisplay) {
  ASSERT_EQ(TheCatalog().OpenBytes(sample_), MessageCatalog::kOpened);
  SetMessageDisplay({});
  for (int i = 0; i < 25; ++i) ShowMessage(202, "X" + std::to_string(i) + "|2");
  std::vector<std::string> shown;
  // Setting a display delivers the waiting messages at once. Of the 25 the last 20 were kept, so
  // X0 to X4 are gone and X5 comes first.
  SetMessageDisplay([&shown](std::string_view text) { shown.emplace_back(text); });
  ASSERT_EQ(shown.size(), 20u);  // those from before the display, the last 20
  EXPECT_EQ(shown.front(), "Station X5 is gone (port 2)");
  EXPECT_EQ(shown.back(), "Station X24 is gone (port 2)");
  ShowMessage(27, "DB0ABC");
  EXPECT_EQ(shown.back(), "Calling DB0ABC again ");
  ShowMessage(999);
  EXPECT_EQ(shown.back(), kFileErrorText);
  EXPECT_EQ(MessageText(1), "Command:");
  // The display refers to the local vector, so it must be taken away before the function ends.
  SetMessageDisplay({});
  TheCatalog().Close();
}

}  // namespace
}  // namespace qx
