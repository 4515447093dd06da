/*
 * Start sets endless back-and-forth tweens going on the clouds and hands the scene supplies, all
 * linked to this component, and the tweens do the rest.
 */
#include "game/shell/MenuLife.h"

#include "engine/tween/Tweens.h"

namespace game {

ENG_REGISTER_COMPONENT(MenuLife);

void MenuLife::Fields(eng::FieldVisitor& v) {
  v.Field("clouds", clouds);
  v.Field("cloudDrift", cloudDrift);
  v.Field("hands", hands);
  v.Field("waveAngle", waveAngle);
}

void MenuLife::Start() {
  for (size_t i = 0; i < clouds.size(); ++i) {
    eng::SceneObject* cloud = clouds[i].get();
    // An empty slot still uses up its index, so the clouds after it keep their direction and pace.
    if (!cloud) continue;
    float way = i % 2 == 0 ? 1.0f : -1.0f;
    // With cloudDrift 0.8, a cloud at x 2 goes to 2.8 in 7 seconds at index 0, or to 1.2 in 8
    // seconds at index 1.
    eng::Tweens::LocalMoveX(cloud, cloud->localPosition().x + way * cloudDrift,
                            kCloudSeconds + static_cast<float>(i))
        .SetEase(eng::Ease::InOutSine)
        .SetLoops(-1, eng::LoopType::Yoyo)
        .SetLink(this);
  }
  for (size_t i = 0; i < hands.size(); ++i) {
    eng::SceneObject* hand = hands[i].get();
    if (!hand) continue;
    // Each hand starts leaning one way and rocks to the other, the next a beat behind.
    hand->SetLocalEulerAngles({0, 0, -waveAngle});
    eng::Tweens::LocalRotate(hand, {0, 0, waveAngle}, kWaveSeconds)
        .SetEase(eng::Ease::InOutSine)
        .SetDelay(0.15f * static_cast<float>(i))
        .SetLoops(-1, eng::LoopType::Yoyo)
        .SetLink(this);
  }
}

}  // namespace game
