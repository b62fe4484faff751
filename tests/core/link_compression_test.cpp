// What a channel asks of the station for a compressed link: the code table
// the station read at start-up codes and decodes frames, and the alarm of a
// TNC that refuses data sounds while the link waits for the operator.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "channel/channel_services.h"
#include "core/station_run.h"
#include "screen/acoustic_signals.h"
#include "tests/core/template_drive.h"
#include "tnc/link_hooks.h"

namespace qx::core {
namespace {

TEST(LinkCompression, TheStationCodesAndDecodesWithItsTableAndSoundsTheAlarm) {
  TemplateDrive drive("compression");
  HeadlessStation station;
  channel::ChannelServices& services = channel::TheChannelServices();

  struct Case {
    std::string text;
    bool coded;
  } cases[] = {
      {"Welcome to N0CALL, DL2BBB: the QX mailbox of Operator in Nowhere.\r", true},
      {std::string("\xFF\x01\xFE", 3), false},  // byte 255 has no code: sent plain
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    tnc::DataBuffer frame;
    frame.Assign(c.text);
    ASSERT_TRUE(services.Compress(frame));
    if (c.coded) {
      EXPECT_EQ(frame.bytes[0], c.text.size() - 1);
      EXPECT_LT(frame.count, c.text.size()) << "text is shorter on the air";
    } else {
      EXPECT_EQ(frame.bytes[0], 255);
      EXPECT_EQ(frame.count, c.text.size() + 1);
    }
    ASSERT_TRUE(services.Decompress(frame));
    EXPECT_EQ(frame.View(), c.text);
  }
  // Data that is not a frame of this code stays as it came.
  tnc::DataBuffer plain;
  plain.Assign("hello\r");
  EXPECT_FALSE(services.Decompress(plain));
  EXPECT_EQ(plain.View(), "hello\r");

  // The template has the acoustic signals off; the alarm sounds anyway, and
  // plays while the link looks for the operator's Esc.
  ASSERT_EQ(screen::TheSignals().mode, 0);
  station.silence.events.clear();
  services.Alarm();
  EXPECT_EQ(screen::TheSignals().Tones().Pending(), screen::AcousticSignals::kAlarmTones);
  std::this_thread::sleep_for(std::chrono::milliseconds(120));  // two ticks and more
  tnc::TakeKey();
  ASSERT_FALSE(station.silence.events.empty());
  EXPECT_EQ(station.silence.events.front().kind, platform::RecordingSoundSink::Event::kToneOn);
  EXPECT_EQ(station.silence.events.front().value, 2800u);
  station.run.Shutdown(kExitNormal);
}

}  // namespace
}  // namespace qx::core
