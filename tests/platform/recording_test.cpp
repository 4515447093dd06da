// Input recordings: the text form round-trips, and bad files are refused at the right line.
#include <gtest/gtest.h>

#include "platform/sdl/InputRecording.h"

namespace eng::sdl {
namespace {

TEST(InputRecordingTest, TextRoundTripsExactly) {
  InputRecording r;
  // The largest 32-bit unsigned value: a seed that passed through a signed int on its way to text
  // and back would not compare equal below.
  r.AddSeed(4294967295u);
  r.AddSize(0, 1280, 720);
  // 0.1f has no exact binary form, so the text must carry enough digits to restore the same float
  // bit for bit; 0.0166667f and 1e-3f below ask the same.
  r.AddEvent(3, {InputEvent::Type::MouseDown, 0, {100.5f, 0.1f}});
  r.AddDt(4, 0.0166667f);
  r.AddEvent(4, {InputEvent::Type::TouchMove, 2, {-3.25f, 1e-3f}});
  InputEvent back{InputEvent::Type::KeyDown};
  back.key = KeyCode::Back;
  r.AddEvent(9, back);
  r.AddEvent(2, {InputEvent::Type::MouseUp, 0, {1, 2}});  // an earlier frame is stamped as the last
  r.AddEnd(12);
  r.AddEvent(13, {InputEvent::Type::MouseMove, 0, {1, 2}});  // after the end: dropped
  // Nine adds leave eight entries: the end mark counts as one, and the event added after it does
  // not.
  EXPECT_EQ(r.entries().size(), 8u);
  // Entry 6 is the mouse up passed in with frame 2; it takes frame 9 from the key event before it,
  // so frames never run backwards, which Parse would refuse.
  EXPECT_EQ(r.entries()[6].frame, 9);
  EXPECT_EQ(r.seed(), 4294967295u);
  EXPECT_EQ(r.framesToRun(), 12);
  std::string error;
  auto back2 = InputRecording::Parse(r.ToText(), "mem", error);
  // Stops the test here on failure, since the next lines dereference the result.
  ASSERT_TRUE(back2) << error;
  EXPECT_TRUE(*back2 == r);
  EXPECT_EQ(back2->ToText(), r.ToText());
}

TEST(InputRecordingTest, WithoutAnEndMarkAReplayRunsPastTheLastEvent) {
  std::string error;
  auto r = InputRecording::Parse("playhouse-input 1\n7 mouse_move 0 1 1\n", "mem", error);
  ASSERT_TRUE(r) << error;
  // Frames count from 0, so reaching the event on frame 7 takes eight frames; an end mark on frame
  // 12 gives exactly 12.
  EXPECT_EQ(r->framesToRun(), 8);
}

TEST(InputRecordingTest, MalformedLinesAreRefusedWithTheirNumber) {
  struct Case {
    const char* text;
    const char* where;
  } cases[] = {
      {"", "f:1:"},
      {"not-a-recording 1\n", "f:1:"},
      {"playhouse-input 2\n", "f:1:"},
      {"playhouse-input 1\n0 size 10 10\n\nx mouse_down 0 1 1\n", "f:4:"},
      {"playhouse-input 1\n5 mouse_down 0 1 1\n4 mouse_up 0 1 1\n", "f:3:"},
      {"playhouse-input 1\n# note\n1 mouse_down 0 1\n", "f:3:"},
      {"playhouse-input 1\n1 mouse_down 0 nan 1\n", "f:2:"},
      {"playhouse-input 1\n1 touch_down 99 1 1\n", "f:2:"},
      {"playhouse-input 1\n1 key_down escape\n", "f:2:"},
      {"playhouse-input 1\n1 jump 0 1 1\n", "f:2:"},
      {"playhouse-input 1\n1 dt 0\n", "f:2:"},
      {"playhouse-input 1\n3 seed 5\n", "f:2:"},
      {"playhouse-input 1\n0 seed -5\n", "f:2:"},
      {"playhouse-input 1\n0 seed 1\n0 seed 2\n", "f:3:"},
      {"playhouse-input 1\n1 size 0 10\n", "f:2:"},
      {"playhouse-input 1\n3 end\n3 mouse_up 0 1 1\n", "f:3:"},
      {"playhouse-input 1\r\n1 mouse_down 0 1 1 extra\r\n", "f:2:"},
      {"playhouse-input 1\n1 mouse_down\x01 0 1 1\n", "f:2:"},
      // Frames and positions a run cannot hold: an overflowing stamp, an end a trillion frames
      // away, a negative frame, a huge or not-a-number coordinate.
      {"playhouse-input 1\n0 size 10 10\n9223372036854775807 mouse_down 0 1 1\n", "f:3:"},
      {"playhouse-input 1\n1000000000000 end\n", "f:2:"},
      {"playhouse-input 1\n0 size 10 10\n-1 mouse_down 0 1 1\n", "f:3:"},
      {"playhouse-input 1\n1 mouse_down 0 1e30 1\n", "f:2:"},
      {"playhouse-input 1\n1 touch_move 0 1 -3e7\n", "f:2:"},
      {"playhouse-input 1\n1 touch_move 0 inf 1\n", "f:2:"},
      {"playhouse-input 1\n1 touch_move 0 1 -nan\n", "f:2:"},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so a message left by the one before cannot satisfy the check.
    std::string error;
    EXPECT_FALSE(InputRecording::Parse(c.text, "f", error)) << c.text;
    EXPECT_EQ(error.rfind(c.where, 0), 0u) << c.text << " -> " << error;
  }
}

TEST(InputRecordingTest, TheLastSaneFrameIsStillAccepted) {
  std::string error;
  auto r = InputRecording::Parse("playhouse-input 1\n5184000 end\n", "f", error);
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(r->framesToRun(), 5184000);
  // One frame more is refused, so the limit itself is inclusive. The message is checked as well,
  // to tell a range refusal from a syntax error.
  EXPECT_FALSE(InputRecording::Parse("playhouse-input 1\n5184001 end\n", "f", error));
  EXPECT_NE(error.find("beyond"), std::string::npos) << error;
}

TEST(InputRecordingTest, MissingFileIsAnErrorNotACrash) {
  std::string error;
  EXPECT_FALSE(InputRecording::Load("/nonexistent/dir/input.txt", error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
}

}  // namespace
}  // namespace eng::sdl
