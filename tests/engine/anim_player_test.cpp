#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/AnimationProperty.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIRect.h"
#include "tests/harness/Harness.h"

namespace eng::test {
namespace {

/// Writes down every animation event its object receives, as "operation:argument".
class EventLog : public Component {
  ENG_COMPONENT(EventLog)
 public:
  std::vector<std::string> calls;
  void OnAnimationEvent(const std::string& operation, const std::string& argument) override {
    calls.push_back(operation + ":" + argument);
  }
};

using Keys = std::vector<AnimationClip::Key>;

AssetRef<AnimationClip> MakeClip(const std::string& name, float length, bool loop,
                                 std::vector<AnimationClip::Track> tracks = {},
                                 std::vector<AnimationClip::Event> events = {}) {
  auto c = std::make_shared<AnimationClip>();
  c->name = name;
  c->length = length;
  c->loop = loop;
  c->tracks = std::move(tracks);
  c->events = std::move(events);
  return AssetRef<AnimationClip>(c, name);
}

/// A clip that slides the object's x from 0 to `length` over `length` seconds.
AssetRef<AnimationClip> Slide(const std::string& name, float length, bool loop) {
  return MakeClip(name, length, loop, {{"", "localPosition.x", Keys{{0, 0}, {length, length}}, {}}});
}

class AnimTest : public EngineTest {
 protected:
  AnimationPlayer* Player(SceneObject* o, std::vector<AssetRef<AnimationClip>> clips) {
    auto* p = o->AddComponent<AnimationPlayer>();
    p->clips = std::move(clips);
    return p;
  }
};

TEST(AnimationClipSample, InterpolatesLinearlyAndHoldsTheEnds) {
  const Keys keys{{0.2f, 1}, {0.6f, 3}, {1.0f, -1}};
  struct Case {
    float time, value;
  };
  for (Case c : {Case{0, 1}, Case{0.2f, 1}, Case{0.4f, 2}, Case{0.6f, 3}, Case{0.9f, 0}, Case{1.0f, -1},
                 Case{2.0f, -1}})
    EXPECT_NEAR(AnimationClip::Sample(keys, c.time), c.value, 1e-5f) << "at " << c.time;
  for (Case c : {Case{0, 1}, Case{0.59f, 1}, Case{0.6f, 3}, Case{1.5f, -1}})
    EXPECT_EQ(AnimationClip::SampleStep(keys, c.time), c.value) << "step at " << c.time;
  EXPECT_EQ(AnimationClip::Sample({}, 0.5f), 0.0f);
}

TEST_F(AnimTest, TracksDriveTheObjectAndItsChildren) {
  SceneObject* door = Make("Door");
  SceneObject* panel = Make("Panel", {}, Make("Frame", {}, door));
  auto* sprite = panel->AddComponent<SpriteRenderer>();
  SceneObject* light = Make("Light", {}, door);
  auto clip = MakeClip("open", 1.0f, false,
                       {{"", "localPosition.y", Keys{{0, 0}, {1, 2}}, {}},
                        {"Frame/Panel", "localEulerAngles.z", Keys{{0, 0}, {0.5f, 90}}, {}},
                        {"Frame/Panel", "color.a", Keys{{0, 1}, {1, 0}}, {}},
                        {"Frame", "localScale", Keys{{0, 1}, {1, 3}}, {}},
                        {"Light", "active", Keys{{0, 1}, {0.5f, 0}}, {}}});
  auto* player = Player(door, {clip});
  Frames(15);  // 0.25 s: the default clip started before the first frame
  EXPECT_EQ(player->currentClipName(), "open");
  EXPECT_NEAR(door->localPosition().y, 0.5f, 1e-4f);
  EXPECT_NEAR(panel->localEulerAngles().z, 45.0f, 1e-3f);
  EXPECT_NEAR(sprite->color.a, 0.75f, 1e-4f);
  EXPECT_NEAR(panel->parent()->localScale().x, 1.5f, 1e-4f);
  EXPECT_NEAR(panel->parent()->localScale().y, 1.5f, 1e-4f);
  EXPECT_NEAR(player->normalizedTime(), 0.25f, 1e-4f);
  EXPECT_TRUE(light->activeSelf());
  Frames(50);  // past the end: a clip that does not loop stops and holds its last frame
  EXPECT_FALSE(player->isPlaying());
  EXPECT_NEAR(door->localPosition().y, 2.0f, 1e-4f);
  EXPECT_NEAR(panel->localEulerAngles().z, 90.0f, 1e-3f);
  EXPECT_NEAR(sprite->color.a, 0.0f, 1e-4f);
  EXPECT_FALSE(light->activeSelf());
  EXPECT_EQ(player->normalizedTime(), 1.0f);
  EXPECT_EQ(player->currentClipName(), "open");
}

TEST_F(AnimTest, EventsFireOncePerPassEvenWhenAFrameSkipsOverThem) {
  SceneObject* o = Make("Kid");
  auto* log = o->AddComponent<EventLog>();
  auto wave = MakeClip("wave", 0.5f, true, {}, {{0.45f, "Tock", ""}, {0.1f, "Tick", "1"}});
  auto* player = Player(o, {wave});
  Frames(5);  // 0.083 s: nothing due yet
  EXPECT_TRUE(log->calls.empty());
  Frames(1);  // passes 0.1 between frames
  EXPECT_EQ(log->calls, (std::vector<std::string>{"Tick:1"}));
  Frames(24);  // to 0.5 s: Tock once, then the next pass starts
  EXPECT_EQ(log->calls, (std::vector<std::string>{"Tick:1", "Tock:"}));

  // One quarter-second frame at speed 4 walks two whole passes: each event twice, in time order.
  log->calls.clear();
  player->speed = 4;
  E().Step(0.25f);
  EXPECT_EQ(log->calls, (std::vector<std::string>{"Tick:1", "Tock:", "Tick:1", "Tock:"}));
  EXPECT_NEAR(player->time(), 0.0f, 1e-3f);

  // A clip that does not loop fires its end event once, also when one frame jumps past the end.
  SceneObject* d = Make("Door");
  auto* dlog = d->AddComponent<EventLog>();
  auto* dp = Player(d, {MakeClip("slam", 0.1f, false, {}, {{0.1f, "Slammed", "hard"}, {0, "Began", ""}})});
  dp->speed = 10;
  Frames(3);
  EXPECT_EQ(dlog->calls, (std::vector<std::string>{"Began:", "Slammed:hard"}));
  EXPECT_FALSE(dp->isPlaying());
}

TEST_F(AnimTest, PlayingTheCurrentClipAgainDoesNotRestartIt) {
  SceneObject* o = Make("Kid");
  auto* player = Player(o, {Slide("idle", 1, true), Slide("dance", 1, true), Slide("bow", 0.5f, false)});
  EXPECT_EQ(player->DefaultClipName(), "idle");
  Frames(30);
  EXPECT_TRUE(player->Play("idle"));  // asked every frame by game code: keeps going
  EXPECT_NEAR(player->time(), 0.5f, 1e-4f);
  EXPECT_TRUE(player->Play("idle", true));
  EXPECT_EQ(player->time(), 0.0f);
  EXPECT_EQ(o->localPosition().x, 0.0f);

  EXPECT_TRUE(player->Play("dance"));
  for (int i = 0; i < 12; ++i) {
    player->Play("dance");
    Frames(1);
  }
  EXPECT_TRUE(player->IsPlaying("dance"));
  EXPECT_FALSE(player->IsPlaying("idle"));
  EXPECT_NEAR(player->time(), 0.2f, 1e-4f);

  // A clip that has ended is not playing, so asking for it again plays it from its start.
  player->Play("bow");
  Frames(40);
  EXPECT_FALSE(player->isPlaying());
  player->Play("bow");
  EXPECT_TRUE(player->IsPlaying("bow"));
  EXPECT_EQ(player->time(), 0.0f);

  Log::Clear();
  EXPECT_FALSE(player->Play("fly"));
  EXPECT_EQ(Log::ProblemCount(), 1);
  EXPECT_EQ(player->currentClipName(), "bow");
}

TEST_F(AnimTest, ADisabledPlayerFreezesAndResumesWhereItWas) {
  SceneObject* o = Make("Fan");
  auto* log = o->AddComponent<EventLog>();
  auto spin = MakeClip("spin", 1.0f, true, {{"", "localEulerAngles.z", Keys{{0, 0}, {1, 360}}, {}}},
                       {{0.5f, "Half", ""}});
  auto* player = Player(o, {spin});
  Frames(12);  // 0.2 s
  player->SetEnabled(false);
  Frames(30);
  EXPECT_NEAR(player->time(), 0.2f, 1e-4f);
  EXPECT_NEAR(o->localEulerAngles().z, 72.0f, 1e-2f);
  EXPECT_TRUE(log->calls.empty());
  o->SetActive(false);  // an inactive object freezes too
  player->SetEnabled(true);
  Frames(30);
  EXPECT_NEAR(player->time(), 0.2f, 1e-4f);
  o->SetActive(true);
  EXPECT_EQ(player->currentClipName(), "spin");  // enabling again does not go back to the default
  Frames(18);
  EXPECT_NEAR(player->time(), 0.5f, 1e-4f);
  EXPECT_EQ(log->calls, (std::vector<std::string>{"Half:"}));
}

TEST_F(AnimTest, WithoutPlayOnStartNothingPlaysUntilAsked) {
  SceneObject* o = Make("Still");
  o->SetActive(false);
  auto* player = Player(o, {Slide("idle", 1, true)});
  player->playOnStart = false;
  o->SetActive(true);
  Frames(5);
  EXPECT_EQ(player->currentClipName(), "");
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->normalizedTime(), 0.0f);
  EXPECT_EQ(o->localPosition().x, 0.0f);
  EXPECT_TRUE(player->Play(player->DefaultClipName()));
  Frames(6);
  EXPECT_NEAR(o->localPosition().x, 0.1f, 1e-4f);
}

// The UI adds its anchors to the properties a clip may drive; a name already known is refused.
TEST_F(AnimTest, AClipMovesAUIElementsAnchorsAndAKnownNameCannotBeAddedTwice) {
  SceneObject* o = Make("Drape");
  auto* rect = o->AddComponent<UIRect>();
  AnimationPlayer* p = Player(o, {MakeClip("slide", 1, false,
                                           {{"", "anchorMin.x", Keys{{0, 0}, {1, -0.5f}}, {}},
                                            {"", "anchorMax.y", Keys{{0, 1}, {1, 0.5f}}, {}}})});
  p->Play("slide");
  Frames(30);
  EXPECT_NEAR(rect->anchorMin.x, -0.25f, 0.01f);
  EXPECT_NEAR(rect->anchorMax.y, 0.75f, 0.01f);
  EXPECT_FLOAT_EQ(rect->anchorMax.x, 0.5f) << "untouched";
  EXPECT_FALSE(AnimationProperty::Add({"anchorMin.x", AnimationProperty::Kind::number, false,
                                       AnimationProperty::Find("localScale.x")->apply}));
  EXPECT_FALSE(AnimationProperty::Add({"localScale.x", AnimationProperty::Kind::number, false,
                                       AnimationProperty::Find("localScale.x")->apply}));
}

}  // namespace
}  // namespace eng::test
