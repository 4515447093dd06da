#pragma once
// A play scene with the character bar under the camera: a 2-unit strip, standing points 2 units
// apart, the toggle button on a canvas, and helpers that make characters.
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "game/characters/CharacterBarController.h"
#include "game/characters/CharacterManager.h"
#include "game/input/CameraController.h"
#include "tests/game/PlayFixture.h"

namespace game::test {

class BarFixture : public PlayFixture {
 protected:
  static constexpr float kBarHeight = 2;
  static constexpr float kPointY = -0.8f;  // feet a little above the strip's bottom edge

  /// The bar with `points` standing points at x = -4, -2, 0, ... (local to the bar), `width` wide.
  void BuildBar(int points, float width = 30) {
    SceneObject* canvasObj = Make("Canvas");
    canvasObj->AddComponent<eng::Canvas>();
    button = Make("BarButton", {}, canvasObj);
    auto* rect = button->AddComponent<eng::UIRect>();
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->size = {150, 150};
    rect->anchoredPosition = {120, 100};
    button->AddComponent<eng::UIImage>();
    button->AddComponent<eng::UIButton>();

    barObj = Make("Bar", {}, camera);
    barObj->SetLocalPosition({0, 0, 10});
    auto* sr = barObj->AddComponent<eng::SpriteRenderer>();
    sr->sprite = TestSprite({2, 2});
    sr->drawMode = eng::SpriteDrawMode::sliced;
    sr->size = {width, kBarHeight};
    sr->sortingOrder = -50;
    bar = barObj->AddComponent<CharacterBarController>();
    bar->characterPanelTransform = button;
    bar->ButtonYPositionWithHiddenPanel = 100;
    bar->ButtonYPositionWithShowingPanel = 316;
    for (int i = 0; i < points; ++i) {
      SceneObject* p = Make("P" + std::to_string(i), {}, barObj);
      p->SetLocalPosition({-4.0f + 2.0f * i, kPointY, 0});
      bar->arrayOfStandingPoints.emplace_back(p);
    }
  }

  /// A character with two hands (each an area with one point); parked on `point` when given.
  CharacterManager* MakeCharacter(const std::string& name, Vec3 pos, SceneObject* point = nullptr) {
    SceneObject* o = Make(name, pos, point);
    if (point) o->SetLocalPosition({0, 0, 0});
    o->tag = names::kCharacterTag;
    AddSprite(o, {0.8f, 1.6f}, 3);
    AddBox(o, {0.8f, 1.6f});
    const char* handNames[2] = {CharacterManager::kLeftHandName, CharacterManager::kRightHandName};
    for (int h = 0; h < 2; ++h) {
      SceneObject* hand = Make(handNames[h], {}, o);
      hand->SetLocalPosition({h == 0 ? 0.4f : -0.4f, 0.8f, 0});
      AddBox(hand, {0.3f, 0.3f}, true);
      auto* area = hand->AddComponent<PlacingObjectData>();
      SceneObject* hp = Make("Point", {}, hand);
      hp->SetLocalPosition({0, 0, 0});
      area->arrayOfPoints.emplace_back(hp);
    }
    auto* cm = o->AddComponent<CharacterManager>();
    cm->AutoGetParts = true;
    cm->isInCharacterBar = point != nullptr;
    return cm;
  }

  /// Opens the bar and waits for the movement to end.
  void Open() {
    bar->PanelButtonFunction();
    Seconds(CharacterBarController::kMoveSeconds + 0.05f);
  }

  SceneObject* Point(size_t i) const { return bar->arrayOfStandingPoints[i].get(); }
  Vec3 PointPos(size_t i) const { return Point(i)->position(); }
  SceneObject* On(size_t i) const { return bar->Parked(i); }
  float CameraY() const { return camera->position().y; }
  float ButtonY() const { return button->GetComponent<eng::UIRect>()->anchoredPosition.y; }
  eng::UIButton* Button() const { return button->GetComponent<eng::UIButton>(); }

  SceneObject* button = nullptr;
  SceneObject* barObj = nullptr;
  CharacterBarController* bar = nullptr;
};

}  // namespace game::test
