/*
 * Checks what is driven from the timer tick beside the screen: the tone queue, the typed message
 * line and the watchdog, along with the rules that decide whether an event sounds. Signalling an
 * event only appends its byte sequence to the queue; passing ticks then turn the bytes into tone
 * events, which a recording sink collects. Tests that look at the queue therefore let no tick
 * pass, while those that listen step the fake clock. The language catalogue is shared by the whole
 * process and has to be closed again.
 */
#include <string>

#include "messages/message_catalog.h"
#include "screen/acoustic_signals.h"
#include "screen/screen_colours.h"
#include "screen_fixture.h"
#include "settings/station_config.h"
#include "tests/messages/language_fixture.h"

namespace qx::screen {
namespace {

using platform::RecordingSoundSink;

class SignalsTest : public ScreenTest {
 protected:
  // The tick service and the sink belong to the base class, so they exist before signals and
  // outlive it.
  SignalsTest() { signals.InstallTick(ticks, sink); }

  // What the sink heard, as "tick:on<Hz>" and "tick:off" entries.
  std::string PlayTicks(int n) {
    std::string trace;
    for (int t = 1; t <= n; ++t) {
      // Ticks pass one at a time, and whatever the sink gained beyond this mark belongs to tick t.
      const std::size_t before = sink.events.size();
      Pass(1);
      for (std::size_t i = before; i < sink.events.size(); ++i) {
        const RecordingSoundSink::Event& e = sink.events[i];
        trace += std::to_string(t) + (e.kind == RecordingSoundSink::Event::kToneOn ? ":on" + std::to_string(e.value) : ":off") + " ";
      }
    }
    return trace;
  }

  AcousticSignals signals;
};

// A byte from 0x81 up starts a tone of (byte - 0x80 + 1) * 100 Hz, so 0x85 gives 600 Hz, and 0x80
// switches it off. A smaller byte is a pause in ticks: in 85 03 80 the tone starts at tick 1, the
// pause takes ticks 2 to 4, and the off code acts at tick 5.
TEST_F(SignalsTest, ToneQueuePlaysOneStepPerTick) {
  struct Case {
    // A sequence that begins with a zero byte needs an explicit length, since a plain literal
    // would end there.
    std::string tones;
    const char* heard;
    const char* note;
  } cases[] = {
      {"\x85\x03\x80", "1:on600 5:off ", "600 Hz for four ticks, then off"},
      {"\x90\x02", "1:on1700 ", "a trailing pause leaves the tone as it was"},
      {std::string("\x00\x81", 2), "1:on200 ", "a zero byte goes and the next code acts at once"},
      {"\xFF\x01\x81\x01\x80", "1:on12800 3:on200 5:off ", "a new tone replaces the old"},
      {"\x80\x80", "1:off 2:off ", ""},
      {"", "", "an empty queue sounds nothing"},
  };
  for (const Case& c : cases) {
    sink.events.clear();
    signals.Tones().Append(c.tones);
    // Eight ticks are more than the longest sequence needs, so the queue must be empty afterwards.
    EXPECT_EQ(PlayTicks(8), c.heard) << c.note;
    EXPECT_TRUE(signals.Tones().Empty()) << c.note;
  }
}

TEST_F(SignalsTest, QueueIsCutAt200Bytes) {
  signals.Tones().Append(std::string(150, '\x01'));
  signals.Tones().Append(std::string(100, '\x02'));
  EXPECT_EQ(signals.Tones().Pending().size(), 200u);
  // The last byte comes from the second call, so an append that does not fit is taken in part
  // instead of being refused.
  EXPECT_EQ(signals.Tones().Pending().back(), '\x02');
}

TEST_F(SignalsTest, EventsSoundByMaskModeAndWindow) {
  struct Case {
    std::uint8_t mode;
    // When from is later than to, the window wraps: 22:00 to 06:00 is 1320 to 360, and a minute
    // belongs to it if it is at least 1320 or at most 360.
    int from, to;  // hh * 60 + mm
    int minute;
    int event;
    bool sounds;
  } cases[] = {
      {2, 22 * 60, 6 * 60, 23 * 60 + 30, 3, true},  // window across midnight
      {2, 22 * 60, 6 * 60, 2 * 60, 3, true},
      {2, 22 * 60, 6 * 60, 12 * 60, 3, false},
      {2, 22 * 60, 6 * 60, 6 * 60, 3, true},  // both ends belong to the window
      {2, 22 * 60, 6 * 60, 22 * 60, 3, true},
      {2, 22 * 60, 6 * 60, 21 * 60 + 59, 3, false},
      {2, 8 * 60, 20 * 60, 12 * 60, 3, true},  // window within the day
      {2, 8 * 60, 20 * 60, 20 * 60 + 1, 3, false},
      {2, 8 * 60, 20 * 60, 7 * 60 + 59, 3, false},
      {2, 9 * 60, 9 * 60, 15 * 60, 3, true},  // from = to: the whole day
      {1, 22 * 60, 6 * 60, 12 * 60, 3, true},  // other modes: always
      {7, 22 * 60, 6 * 60, 12 * 60, 3, true},
      {0, 0, 1439, 12 * 60, 3, false},  // off
      {1, 0, 0, 12 * 60, 2, false},     // mask bit clear
      {1, 0, 0, 12 * 60, 14, false},    // no such event
      {1, 0, 0, 12 * 60, 0, false},
  };
  for (const Case& c : cases) {
    // Event n has mask bit n - 1. The 13 bits of 0x1FFF stand for events 1 to 13, so 0 and 14 have
    // none.
    signals.mask = 0x1FFF & ~(1u << 1);  // all but event 2
    signals.mode = c.mode;
    signals.from = static_cast<std::uint16_t>(c.from);
    signals.to = static_cast<std::uint16_t>(c.to);
    EXPECT_EQ(signals.Sounds(c.event, c.minute), c.sounds)
        << "mode " << int(c.mode) << " " << c.from << "-" << c.to << " at " << c.minute << " event " << c.event;
  }
}

TEST_F(SignalsTest, SignalEventQueuesTheSequenceAtTheTimeOfDay) {
  StationConfig config;
  config.Audio = 1u << 4;  // event 5
  config.AudioMode = 2;
  config.AudioFrom = 22 * 60;
  config.AudioTo = 6 * 60;
  signals.LoadFrom(config);
  signals.SetSequence(5, "\x90\x02\x80");
  clock.Set({2024, 5, 1, 23, 30, 0, 0, 3});
  signals.SignalEvent(5);
  // The mask lacks event 4, so this adds nothing to the queue.
  signals.SignalEvent(4);
  EXPECT_EQ(signals.Tones().Pending(), "\x90\x02\x80");
  clock.Set({2024, 5, 2, 12, 0, 0, 0, 4});
  // Noon lies outside the window from 22:00 to 06:00. The queue still holds only the first
  // sequence, as no tick has run to consume it.
  signals.SignalEvent(5);
  EXPECT_EQ(signals.Tones().Pending(), "\x90\x02\x80");
  // The settings must survive the way from one configuration through the signals into another.
  StationConfig back;
  signals.StoreTo(back);
  EXPECT_EQ(back.Audio, config.Audio);
  EXPECT_EQ(back.AudioFrom, config.AudioFrom);
  EXPECT_EQ(back.AudioTo, config.AudioTo);
  EXPECT_EQ(back.AudioMode, config.AudioMode);
}

TEST_F(SignalsTest, EventsPlayTheLanguageFilesSequences) {
  signals.mask = 0x1FFF;
  signals.mode = 1;
  signals.SignalEvent(3);
  EXPECT_TRUE(signals.Tones().Empty()) << "no language file, no tones";
  ASSERT_EQ(TheCatalog().OpenBytes(testing::CompileOrFail("")), MessageCatalog::kOpened);
  signals.SignalEvent(3);
  signals.SignalEvent(13);
  // Sequences are appended in the order of the events, so the second does not cut off the first.
  EXPECT_EQ(signals.Tones().Pending(), "\x83\x02\x80\x8D\x02\x80");
  signals.Tones().Clear();
  signals.SetSequence(3, "\x90\x01\x80");  // one set here wins
  signals.SignalEvent(3);
  EXPECT_EQ(signals.Tones().Pending(), "\x90\x01\x80");
  // Left open, the catalogue would supply tones to a later run of this case, which expects none at
  // its start.
  TheCatalog().Close();
}

TEST_F(SignalsTest, MessageLineIsTypedOverEverythingAndBlanksALongerPredecessor) {
  tk.Screen().Owners().Mark({1, 50, 80, 50}, 41);  // a window over the bottom row
  tk.Screen().SetWriteLevel(60);
  const std::string first = "Connected to DL1ABC-7 via DB0XYZ at 12:00";  // 41 characters
  const std::string second = "Link reset";
  // The second argument is the number of columns to type, which may be more than the text has.
  signals.Line().Start(first, static_cast<int>(first.size()));
  Pass(5);
  // One character appears per tick, and a "_" marks the place of the next one.
  EXPECT_EQ(tk.Screen().Text(50, 1, 6), first.substr(0, 5) + "_");
  Pass(36);
  // The 41st tick types the last character and replaces the cursor with a blank, hence 42 columns.
  EXPECT_EQ(tk.Screen().Text(50, 1, 42), first + " ");
  EXPECT_EQ(tk.Screen().At(1, 50).attr, TheScreenColours()[ScreenColours::kMessageLine]);
  EXPECT_EQ(tk.Screen().WriteLevel(), 60) << "the tick puts the write level back";
  // The display keeps the longer target, so the rest is typed as blanks.
  signals.Line().Start(second, static_cast<int>(first.size()));
  Pass(41);
  // The 10 characters of the text are followed by 31 blanks up to column 41 and one more where the
  // cursor stood.
  EXPECT_EQ(tk.Screen().Text(50, 1, 42), second + std::string(32, ' '));
  EXPECT_FALSE(signals.Line().Typing());
}

TEST_F(SignalsTest, WatchdogBreaksAHungProgramOnce) {
  int breaks = 0;
  signals.ArmWatchdog();
  // The watchdog expires at the 999th tick after arming, so this stops one tick short of it.
  Pass(998);
  EXPECT_FALSE(tk.Input().KeyWaiting());
  Pass(1);
  ASSERT_TRUE(tk.Input().KeyWaiting());
  // Code 3 is Ctrl-C, put into the input as if typed.
  EXPECT_EQ(tk.Input().GetKey(), 3);
  // Twice the period passes without a second key: once expired, the counter stays at 0 until armed
  // again.
  Pass(2000);
  EXPECT_FALSE(tk.Input().KeyWaiting());
  EXPECT_EQ(signals.Watchdog(), 0);
  signals.SetWatchdogAction([&] { ++breaks; });
  signals.ArmWatchdog();
  Pass(500);
  signals.ClearWatchdog();  // the program ended in time
  Pass(1000);
  EXPECT_EQ(breaks, 0);
  signals.ArmWatchdog();
  // Enough ticks to expire once. The count of 1 also shows that clearing the watchdog earlier did
  // not keep it from being armed again.
  Pass(1500);
  EXPECT_EQ(breaks, 1);
}

TEST_F(SignalsTest, RemovingTheTickSilencesTheSpeaker) {
  // The pause of five ticks keeps the tone sounding and the queue filled when the handler is
  // removed. With no more ticks to end the tone, the removal itself has to send the off event and
  // empty the queue.
  signals.Tones().Append("\x90\x05");
  Pass(1);
  signals.RemoveTick();
  ASSERT_FALSE(sink.events.empty());
  EXPECT_EQ(sink.events.back().kind, RecordingSoundSink::Event::kToneOff);
  EXPECT_EQ(ticks.Handlers(), 0);
  EXPECT_TRUE(signals.Tones().Empty());
}

}  // namespace
}  // namespace qx::screen
