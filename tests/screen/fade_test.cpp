/*
 * Checks palette fades by reading the colour registers back after each one. The blocking fades
 * return their number of rounds and wait through the tick service, which moves the fake clock, so
 * their timing is measured without real delay. The intro fade instead advances from a tick handler
 * and is driven by letting ticks pass. The last case covers display set-up and restoring, with and
 * without the intro's black start.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/dos.h"
#include "screen/display.h"
#include "screen/palette_fades.h"
#include "screen_fixture.h"

namespace qx::screen {
namespace {

class FadeTest : public ScreenTest {
 protected:
  PaletteBytes Dac() const {
    PaletteBytes p{};
    // The cast lets this helper be const; it only reads the registers.
    const_cast<tk::Toolkit&>(tk).Dac().Read(0, 256, p.data());
    return p;
  }
  static PaletteBytes Filled(std::uint8_t v) {
    PaletteBytes p{};
    p.fill(v);
    return p;
  }
  void SetDac(const PaletteBytes& p) { tk.Dac().Write(0, 256, p.data()); }
};

TEST_F(FadeTest, FadeOutStepsEveryComponentToBlack) {
  struct Case {
    int step;
    int rounds;  // from a palette whose brightest component is 63
  } cases[] = {{5, 13}, {1, 64}, {10, 7}, {63, 2}, {255, 1}};
  // The rounds come to 63 / step + 1 in whole numbers: step 5 gives 12 + 1 = 13, and step 255
  // gives 0 + 1.
  for (const Case& c : cases) {
    // The fade before left the palette black, so each case needs the default colours again.
    tk.Dac().Reset();
    EXPECT_EQ(FadeOut(tk, ticks, c.step), c.rounds) << "step " << c.step;
    EXPECT_EQ(Dac(), Filled(0)) << "step " << c.step;
  }
  EXPECT_EQ(FadeOut(tk, ticks, 0), 0) << "a zero step would never end";
}

TEST_F(FadeTest, FadeToReachesTheTargetAndStopsWhenNothingRises) {
  tk.Dac().Reset();
  const PaletteBytes start = Dac();
  EXPECT_EQ(FadeTo(tk, ticks, start, 1), 1) << "a target equal to the palette takes one round";
  EXPECT_EQ(Dac(), start);

  SetDac(Filled(0));
  PaletteBytes target = start;
  target[0] = 40;  // components above the palette rise, ...
  SetDac(Filled(0));
  EXPECT_EQ(FadeTo(tk, ticks, target, 10), 8);  // 63: six steps, the rest, a round without change
  EXPECT_EQ(Dac(), target);

  SetDac(Filled(50));  // ... those above the target drop to it in the first round
  EXPECT_EQ(FadeTo(tk, ticks, Filled(20), 5), 1);
  EXPECT_EQ(Dac(), Filled(20));
}

TEST_F(FadeTest, RoundsKeepTheirTimeAndTheTicksRunMeanwhile) {
  int runs = 0;
  ticks.Register([&] { ++runs; });
  tk.Dac().Reset();
  const std::int64_t start = clock.MonotonicMs();
  const int presents = display.Presents();
  EXPECT_EQ(FadeOut(tk, ticks, 5), 13);
  const std::int64_t took = clock.MonotonicMs() - start;
  EXPECT_GE(took, 13 * kFadeRoundMs);
  EXPECT_LT(took, 13 * kFadeRoundMs + 20);
  // BIOS ticks come 18.2 times a second, so 1000 ms hold 18 of them. One more or less depends on
  // where within a tick the fade began.
  EXPECT_NEAR(runs, took * 182 / 10000, 1);
  EXPECT_GE(display.Presents() - presents, 13) << "every round is shown";
}

TEST_F(FadeTest, IntroFadesInFromBlackOneStepPerTickAndEndsByItself) {
  tk.Dac().Reset();
  const PaletteBytes original = Dac();
  IntroFade intro;
  intro.Prepare(tk, ticks);
  EXPECT_EQ(Dac(), Filled(0));
  Pass(100);
  EXPECT_EQ(Dac(), Filled(0)) << "nothing rises before the first screen is drawn";
  intro.Start();
  Pass(10);
  // Each colour has three bytes, so index 3 * 63 is the red of colour 63. Ten ticks at one step
  // each bring it to 10.
  EXPECT_EQ(Dac()[3 * 63], 10);  // white's red component
  Pass(52);
  // After 62 ticks a component of 63 is still one step short.
  EXPECT_NE(Dac(), original);
  EXPECT_TRUE(intro.Running());
  Pass(1);
  EXPECT_EQ(Dac(), original) << "63 ticks from black to the brightest component";
  Pass(1);
  EXPECT_FALSE(intro.Running()) << "the first tick without change ends it";
  EXPECT_EQ(ticks.Handlers(), 0);
}

TEST_F(FadeTest, SetUpLeavesThePaletteAloneWithoutTheIntro) {
  const std::string dir = ::testing::TempDir() + "qx_screen_setup";
  std::filesystem::create_directories(dir);
  // The directory may be left from an earlier run, and without this option copying onto an
  // existing file throws.
  std::filesystem::copy_file(SourceDir() + "/data/font1.fnt", dir + "/FONT1.FNT",
                             std::filesystem::copy_options::overwrite_existing);
  dos::MapDrive('C', dir);
  tk.Dac().Reset();
  const PaletteBytes original = Dac();
  tk.Screen().SetWriteLevel(1);
  tk.Screen().Write(1, 1, "old", 0x1F);
  FontDescription font = SetUpDisplay(tk, false, "C:\\FONT1.FNT");
  EXPECT_EQ(Dac(), original);
  EXPECT_EQ(font.height, 8);
  // Set-up also blanks the screen to spaces in attribute 0x07, so the text written before is gone.
  EXPECT_EQ(tk.Screen().At(1, 1), (tk::Cell{' ', 0x07}));
  SetUpDisplay(tk, true, "C:\\FONT1.FNT");
  EXPECT_EQ(Dac(), Filled(0));
  RestoreDisplay(tk);
  EXPECT_EQ(Dac(), original);
  dos::UnmapDrive('C');
}

}  // namespace
}  // namespace qx::screen
