#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "tests/harness/Harness.h"

namespace eng::test {
namespace {

class ParticleTest : public EngineTest {
 protected:
  /// A system that is configured while its object is inactive, then switched on.
  ParticleSystem* System(Vec3 pos, void (*configure)(ParticleSystem&)) {
    SceneObject* o = Make("Fx", pos);
    o->SetActive(false);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->spread = 0;
    configure(*ps);
    o->SetActive(true);
    return ps;
  }
};

TEST_F(ParticleTest, StopEndsEmissionAndLiveParticlesFinishTheirLives) {
  ParticleSystem* ps = System({}, [](ParticleSystem& p) {
    p.rateOverTime = 10;
    p.startLifetime = 1;
  });
  Frames(30);  // 0.5 s at 10 per second
  EXPECT_EQ(ps->particleCount(), 5);
  ps->Stop();
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying());
  Frames(30);  // the oldest was born at 0.1 s: all still alive at 1.0 s, and no new ones
  EXPECT_EQ(ps->particleCount(), 5);
  EXPECT_TRUE(ps->isPlaying());
  Frames(31);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleTest, ACycleWithoutLoopingEndsTheEmissionAfterItsDuration) {
  ParticleSystem* ps = System({}, [](ParticleSystem& p) {
    p.looping = false;
    p.duration = 0.5f;
    p.rateOverTime = 20;
    p.startLifetime = 10;
  });
  Frames(60);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_EQ(ps->particleCount(), 10);  // 20 per second for half a second
  EXPECT_TRUE(ps->isPlaying());
  ps->Play();  // a new cycle
  Frames(60);
  EXPECT_EQ(ps->particleCount(), 20);

  // A looping system goes on past its duration, with the burst at the start of every cycle.
  ParticleSystem* loop = System({}, [](ParticleSystem& p) {
    p.duration = 0.5f;
    p.rateOverTime = 0;
    p.burstCount = 3;
    p.startLifetime = 10;
  });
  EXPECT_EQ(loop->particleCount(), 3);
  Frames(61);
  EXPECT_TRUE(loop->isEmitting());
  EXPECT_EQ(loop->particleCount(), 9);
}

TEST_F(ParticleTest, ParticlesLeaveAlongTheEmittersUpAndFall) {
  ParticleSystem* ps = System({1, 2, 0}, [](ParticleSystem& p) {
    p.rateOverTime = 0;
    p.startSpeed = 3;
    p.gravity = 0;
    p.playOnAwake = false;
  });
  ps->gameObject()->SetLocalEulerAngles({0, 0, 90});  // up now points to -x
  ps->Emit(1);
  Frames(30);
  ASSERT_EQ(ps->particleCount(), 1);
  EXPECT_NEAR(ps->particles()[0].position.x, 1 - 1.5f, 1e-3f);
  EXPECT_NEAR(ps->particles()[0].position.y, 2, 1e-3f);

  ps->gameObject()->SetLocalEulerAngles({0, 0, 0});
  ps->gravity = 4;
  ps->Clear();
  ps->Emit(1);
  Frames(30);
  EXPECT_NEAR(ps->particles()[0].velocity.y, 3 - 4 * 0.5f, 1e-3f);
  EXPECT_NEAR(ps->particles()[0].velocity.x, 0, 1e-5f);
  EXPECT_FALSE(ps->isEmitting());  // playOnAwake off: only the explicit emissions
}

TEST_F(ParticleTest, LiveParticlesAreDrawnWithTheirColourSizeAndLayer) {
  ParticleSystem* ps = System({0, 0, 0}, [](ParticleSystem& p) {
    p.rateOverTime = 0;
    p.startSpeed = 0;
    p.startSize = 0.5f;
    p.startColor = Color{1, 0.5f, 0, 1};
    p.sortingOrder = 7;
    p.playOnAwake = false;
  });
  ps->Emit(2);
  const DrawList& list = E().render().BuildDrawList();
  int mine = 0;
  for (const DrawItem& it : list) {
    if (it.source != ps) continue;
    ++mine;
    EXPECT_EQ(it.key.order, 7);
    EXPECT_FLOAT_EQ(it.color.g, 0.5f);
    EXPECT_NEAR(it.corners[0].x, -0.25f, 1e-5f);
    EXPECT_NEAR(it.corners[2].y, 0.25f, 1e-5f);
  }
  EXPECT_EQ(mine, 2);

  // Switched off: the particles are gone and nothing more is drawn.
  ps->SetEnabled(false);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->Play();
  EXPECT_FALSE(ps->isPlaying());
  mine = 0;
  for (const DrawItem& it : E().render().BuildDrawList()) mine += it.source == ps;
  EXPECT_EQ(mine, 0);
}

}  // namespace
}  // namespace eng::test
