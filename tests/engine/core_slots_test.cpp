/*
 * Checks the static Current() slots through which code reaches the engine's subsystems. With an
 * engine running, each slot must point at that engine's own subsystem. During teardown the slots
 * must stay set until the scene's components have had their last calls, and be empty afterwards.
 * SlotProbe observes the middle of that teardown and leaves its findings in a global map, because
 * the probe itself is gone by the time the test can look.
 */
#include <map>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SettingsStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UISystem.h"
#include "tests/harness/Harness.h"

namespace eng::test {
namespace {

// Which slots a component still finds set when the engine tears its scene down.
std::map<std::string, bool> g_seenAtTeardown;

class SlotProbe : public Component {
  ENG_COMPONENT(SlotProbe)
 public:
  void OnDisable() override { Look("OnDisable"); }
  void OnDestroy() override { Look("OnDestroy"); }
  void Fields(FieldVisitor&) override {}

 private:
  static void Look(const std::string& when) {
    // True only if all nine slots are set at once; a single early clear makes the entry false.
    g_seenAtTeardown[when] = World::Current() && InputSystem::Current() && UISystem::Current() &&
                             Physics2D::Current() && TweenManager::Current() && AudioMixer::Current() &&
                             SceneManager::Current() && RenderSystem::Current() && SettingsStore::Current();
  }
};
ENG_REGISTER_COMPONENT(SlotProbe);

// Not the negation of the probe's check: here every slot must be empty, so one left behind fails.
bool NoSlotSet() {
  return !World::Current() && !InputSystem::Current() && !UISystem::Current() && !Physics2D::Current() &&
         !TweenManager::Current() && !AudioMixer::Current() && !SceneManager::Current() &&
         !RenderSystem::Current() && !SettingsStore::Current();
}

TEST_F(EngineTest, EverySlotNamesTheCurrentEnginesOwnSubsystems) {
  // The engine is itself the World, so the cast compares pointers of the same type.
  EXPECT_EQ(World::Current(), static_cast<World*>(&E()));
  EXPECT_EQ(InputSystem::Current(), &E().input());
  EXPECT_EQ(UISystem::Current(), &E().ui());
  EXPECT_EQ(Physics2D::Current(), &E().physics());
  EXPECT_EQ(TweenManager::Current(), &E().tweens());
  EXPECT_EQ(AudioMixer::Current(), &E().audio());
  EXPECT_EQ(SceneManager::Current(), &E().scenes());
  EXPECT_EQ(RenderSystem::Current(), &E().render());
  EXPECT_EQ(SettingsStore::Current(), &E().settings());
}

TEST_F(EngineTest, TeardownReachesSubsystemsUntilTheSceneIsGoneThenClearsEverySlot) {
  g_seenAtTeardown.clear();
  Make("Probe")->AddComponent<SlotProbe>();
  Frames(1);
  // Destroys the engine with the probe still in the scene, so both hooks run from within the
  // teardown. Had a hook not run, the map lookup below would create a false entry and fail.
  engine.reset();
  EXPECT_TRUE(g_seenAtTeardown["OnDisable"]);
  EXPECT_TRUE(g_seenAtTeardown["OnDestroy"]);
  EXPECT_TRUE(NoSlotSet());
  EXPECT_FALSE(Engine::Exists());
  // A new engine fills them again.
  engine = std::make_unique<Engine>(config);
  EXPECT_EQ(RenderSystem::Current(), &E().render());
}

}  // namespace
}  // namespace eng::test
