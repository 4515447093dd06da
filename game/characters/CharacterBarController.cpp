#include "game/characters/CharacterBarController.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenValue.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIRect.h"
#include "game/characters/CharacterManager.h"
#include "game/common/GameManager.h"
#include "game/common/MainScript.h"
#include "game/common/Maths.h"
#include "game/common/Names.h"
#include "game/common/Queries.h"
#include "game/common/SoundManager.h"
#include "game/input/CameraController.h"
#include "game/input/ItemMover.h"
#include "game/placement/Interactable.h"
#include "game/placement/PlacingObjectData.h"

namespace game {

ENG_REGISTER_COMPONENT(CharacterBarController);

namespace {

eng::OnReset g_reset([] { CharacterBarController::instance = nullptr; });

using eng::SceneObject;

/// Drives one number read and written through two functions (a camera's world y, a UI element's
/// anchored y). The functions hold weak handles, so a target that goes away is simply skipped.
class FloatValue : public eng::TweenValue {
 public:
  FloatValue(std::function<float()> get, std::function<void(float)> set, float to)
      : get_(std::move(get)), set_(std::move(set)), to_(to) {}
  void Capture() override { from_ = get_(); }
  void Apply(float e) override { set_(from_ + (to_ - from_) * e); }

 private:
  std::function<float()> get_;
  std::function<void(float)> set_;
  float from_ = 0;
  float to_ = 0;
};

eng::Collider2D* OwnCollider(SceneObject& o) { return o.GetComponent<eng::Collider2D>(); }

SceneObject* FindNamed(SceneObject& o, const std::string& name) {
  for (const auto& c : o.children()) {
    if (c->name == name) return c.get();
    if (SceneObject* d = FindNamed(*c, name)) return d;
  }
  return nullptr;
}

/// Hand `h` of a character (0 left, 1 right). A character that gathers its hands itself may not
/// have done so yet when the bar first closes, so the hand is looked up by its name then.
SceneObject* HandOf(CharacterManager& cm, size_t h) {
  if (SceneObject* hand = cm.Hand(h)) return hand;
  return FindNamed(*cm.gameObject(),
                   h == 0 ? CharacterManager::kLeftHandName : CharacterManager::kRightHandName);
}

}  // namespace

void CharacterBarController::Fields(eng::FieldVisitor& v) {
  v.Field("isScrollingOff", isScrollingOff);
  v.Field("isCharacterPanelOpen", isCharacterPanelOpen);
  v.Field("isAutoGetStandingPoints", isAutoGetStandingPoints);
  v.Field("arrayOfStandingPoints", arrayOfStandingPoints);
  v.Field("CharacterScalingUpFactor", CharacterScalingUpFactor);
  v.Field("CharacterScalingDownFactor", CharacterScalingDownFactor);
  v.Field("MakeScalingUpFactor_CharacterScale", MakeScalingUpFactor_CharacterScale);
  v.Field("characterPanelTransform", characterPanelTransform);
  v.Field("ButtonYPositionWithHiddenPanel", ButtonYPositionWithHiddenPanel);
  v.Field("ButtonYPositionWithShowingPanel", ButtonYPositionWithShowingPanel);
  v.Field("myBarRenderer", myBarRenderer);
  v.Field("hiddenWhileOpen", hiddenWhileOpen);
}

// ---------------------------------------------------------------------------------------------
// Life cycle
// ---------------------------------------------------------------------------------------------

void CharacterBarController::Awake() { instance = this; }

void CharacterBarController::OnEnable() {
  MainScript::OnMouseDown.Add(this, &CharacterBarController::OnTouchBegin, TouchTurn::CharacterBar);
  MainScript::OnMouseMoved.Add(this, &CharacterBarController::OnTouchMoved, TouchTurn::CharacterBar);
  MainScript::OnMouseEnded.Add(this, &CharacterBarController::OnTouchEnded, TouchTurn::CharacterBar);
  MainScript::OnMouseCanceled.Add(this, &CharacterBarController::OnTouchCanceled, TouchTurn::CharacterBar);
}

void CharacterBarController::OnDisable() {
  MainScript::OnMouseDown.Remove(this, &CharacterBarController::OnTouchBegin);
  MainScript::OnMouseMoved.Remove(this, &CharacterBarController::OnTouchMoved);
  MainScript::OnMouseEnded.Remove(this, &CharacterBarController::OnTouchEnded);
  MainScript::OnMouseCanceled.Remove(this, &CharacterBarController::OnTouchCanceled);
  onTouchMove = false;
}

void CharacterBarController::OnDestroy() {
  if (characterPanelButton && clickToken_) characterPanelButton->onClick.Remove(clickToken_);
  clickToken_ = 0;
  // A movement cut short never reaches its end: give the camera back.
  if (moving_) CameraController::ReleaseView(viewLock_);
  moving_ = false;
}

void CharacterBarController::Start() {
  isFirstTime = false;
  myCamera = eng::Camera::main();
  if (auto* own = GetComponent<eng::SpriteRenderer>()) myBarRenderer = own;
  if (!myBarRenderer)
    eng::Log::Warning("CharacterBarController on " + gameObject()->Path() + " has no SpriteRenderer");
  Layout();
  CalculatePositionsData();

  if (isAutoGetStandingPoints) {
    arrayOfStandingPoints.clear();
    for (const auto& child : gameObject()->children()) arrayOfStandingPoints.emplace_back(child.get());
  }
  for (size_t i = 0; i < arrayOfStandingPoints.size(); ++i) {
    SceneObject* c = Parked(i);
    auto* cm = c ? c->GetComponent<CharacterManager>() : nullptr;
    if (!cm) continue;
    cm->isInCharacterBar = true;
    // The closing below puts the hands to sleep; a character that gathers its hands among its
    // active parts would then find none, so hand them over now.
    if (cm->arrayOfHands.size() < 2) cm->arrayOfHands.resize(2);
    for (size_t h = 0; h < 2; ++h)
      if (!cm->arrayOfHands[h]) cm->arrayOfHands[h] = HandOf(*cm, h);
    if (MakeScalingUpFactor_CharacterScale)
      cm->originalScale = {CharacterScalingUpFactor, CharacterScalingUpFactor, 1};
  }
  for (auto* r : gameObject()->GetComponentsInChildren<eng::SpriteRenderer>(false))
    r->sortingLayerName = names::kCharacterSortingLayer;

  if (characterPanelTransform) characterPanelButton = characterPanelTransform->GetComponent<eng::UIButton>();
  if (characterPanelButton) {
    eng::Ref<CharacterBarController> self(this);
    clickToken_ = characterPanelButton->onClick.Add([self] {
      if (self) self->PanelButtonFunction();
    });
  } else {
    eng::Log::Warning("CharacterBarController on " + gameObject()->Path() + " has no toggle button");
  }

  // Nothing parked takes items while the bar is put away.
  for (auto* area : gameObject()->GetComponentsInChildren<PlacingObjectData>(true))
    if (auto* col = area->Collider()) col->SetEnabled(false);

  ClosePanel();
}

// ---------------------------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------------------------

void CharacterBarController::Layout() {
  eng::SpriteRenderer* sr = myBarRenderer.get();
  eng::Camera* cam = myCamera.get();
  if (!sr || !cam) return;
  SceneObject* bar = gameObject();
  eng::Bounds b = sr->bounds();
  panelHeight = b.size().y;

  eng::Vec3 p = bar->position();
  p.y = cam->gameObject()->position().y - MainScript::maxHeightFromCenter - 0.5f * panelHeight;
  bar->SetPosition(p);

  float halfView = cam->orthographicSize * cam->aspect();
  float barX = sr->gameObject()->localPosition().x;
  float barW = sr->bounds().size().x;
  minimum_CameraX = halfView + (barX - barW / 2);
  maximum_CameraX = barX + barW / 2 - halfView;

  if (isScrollingOff) {
    isScrollingOff = false;
    eng::Vec2 drawn = sr->drawnSize();
    sr->drawMode = eng::SpriteDrawMode::sliced;
    // A bar scaled so that the sum goes negative keeps a sliver rather than turning inside out.
    float minWidth = 0.01f;
    if (sr->sprite) minWidth = std::max(minWidth, sr->sprite->borderLeft + sr->sprite->borderRight);
    sr->size = {std::max(minWidth, drawn.x + 2 * minimum_CameraX), drawn.y};
    Layout();
  }
}

void CharacterBarController::CalculatePositionsData() {
  originalPositionY = gameObject()->localPosition().y;
  if (SceneObject* cam = CameraObject()) cameraInitPositionY = cam->position().y;
}

// ---------------------------------------------------------------------------------------------
// Opening and closing
// ---------------------------------------------------------------------------------------------

void CharacterBarController::PanelButtonFunction() {
  if (GameManager::Instance().TouchBlocked()) return;
  if (moving_) return;  // the button is off during a movement; a direct call must not cut in either
  if (ItemMover::selectedItem) OnTouchEnded();
  if (stop)
    OpenPanel();
  else
    ClosePanel();
}

void CharacterBarController::OpenPanel() {
  PlayClick();
  if (characterPanelButton) characterPanelButton->interactable = false;
  CameraController::HoldView(viewLock_);
  moving_ = true;
  gameObject()->SetActive(true);
  for (auto& o : hiddenWhileOpen)
    if (o) o->SetActive(false);

  ScaleParked(true);

  MoveButtonTo(ButtonYPositionWithShowingPanel);
  eng::Tweens::LocalMoveY(gameObject(), originalPositionY + panelHeight, kMoveSeconds).SetLink(this);
  auto done = [this] {
    CameraController::ReleaseView(viewLock_);
    stop = false;
    moving_ = false;
    if (characterPanelButton) characterPanelButton->interactable = true;
    isCharacterPanelOpen = true;
    PinParked(true);
  };
  if (SceneObject* cam = CameraObject())
    eng::Tweens::MoveY(cam, cameraInitPositionY - panelHeight, kMoveSeconds).SetLink(this).OnComplete(done);
  else
    done();  // no camera to wait for: the bar is simply open
}

void CharacterBarController::ClosePanel() {
  if (isFirstTime)
    PlayClick();
  else
    isFirstTime = true;

  if (characterPanelButton) characterPanelButton->interactable = false;
  CameraController::HoldView(viewLock_);
  stop = true;
  moving_ = true;
  PinParked(false);

  ScaleParked(false);

  MoveButtonTo(ButtonYPositionWithHiddenPanel);
  eng::Tweens::LocalMoveY(gameObject(), originalPositionY, kMoveSeconds).SetLink(this);
  auto done = [this] {
    CameraController::ReleaseView(viewLock_);
    moving_ = false;
    gameObject()->SetActive(false);
    if (characterPanelButton) characterPanelButton->interactable = true;
    isCharacterPanelOpen = false;
    for (auto& o : hiddenWhileOpen)
      if (o) o->SetActive(true);
  };
  if (SceneObject* cam = CameraObject())
    eng::Tweens::MoveY(cam, cameraInitPositionY, kMoveSeconds).SetLink(this).OnComplete(done);
  else
    done();
}

void CharacterBarController::ScaleParked(bool up) {
  float f = up ? CharacterScalingUpFactor : CharacterScalingDownFactor;
  for (size_t i = 0; i < arrayOfStandingPoints.size(); ++i) {
    SceneObject* c = Parked(i);
    if (!c) continue;
    eng::Tweens::Scale(c, {f, f, f}, kMoveSeconds);
    if (auto* own = c->GetComponent<PlacingObjectData>()) own->SetEnabled(up);
    if (auto* cm = c->GetComponent<CharacterManager>())
      for (size_t h = 0; h < 2; ++h)
        if (SceneObject* hand = HandOf(*cm, h)) hand->SetActive(up);
  }
}

void CharacterBarController::PinParked(bool draggable) {
  for (size_t i = 0; i < arrayOfStandingPoints.size(); ++i) {
    SceneObject* c = Parked(i);
    if (!c) continue;
    if (auto* it = c->GetComponent<Interactable>()) it->isAllowToDrag = draggable;
    if (auto* col = OwnCollider(*c)) col->SetEnabled(draggable);
  }
}

void CharacterBarController::MoveButtonTo(float y) {
  SceneObject* button = characterPanelTransform.get();
  if (!button) return;
  if (auto* rect = button->GetComponent<eng::UIRect>()) {
    // A UI element is placed by its rectangle, not by its object's pose.
    eng::Ref<eng::UIRect> ref(rect);
    auto get = [ref] { return ref ? ref->anchoredPosition.y : 0.0f; };
    auto set = [ref](float v) {
      if (ref) ref->anchoredPosition.y = v;
    };
    eng::Tweens::To(rect, std::make_unique<FloatValue>(get, set, y), kMoveSeconds);
  } else {
    eng::Tweens::LocalMoveY(button, y, kMoveSeconds);
  }
}

void CharacterBarController::PlayClick() const {
  if (SoundManager* sm = SoundManager::instance.get()) sm->PlayEffect(sm->buttonClick);
}

// ---------------------------------------------------------------------------------------------
// Touches
// ---------------------------------------------------------------------------------------------

void CharacterBarController::OnTouchBegin(eng::Vec3 screenPosition) {
  location = ScreenToWorld(screenPosition);
  if (stop || !Inside(location) || GameManager::Instance().TouchBlocked()) return;
  MainScript::ClaimTouch();  // a prop behind the open bar does not see this touch
  CameraController::HoldView(viewLock_);
  TouchStartingPosition = screenPosition;
  PanelStartingPostion = gameObject()->localPosition();
  onTouchMove = true;
}

void CharacterBarController::OnTouchMoved() {
  if (stop) return;
  location = ScreenToWorld(MainScript::TouchPosition());
  if (SceneObject* dragged = ItemMover::selectedItem.get()) {
    // Making room does not need the touch to have begun on the bar: the character being brought
    // back was picked up in the scene.
    if (dragged->CompareTag(names::kCharacterTag) && Inside(dragged->position())) MakeRoomUnder(*dragged);
    return;  // no scrolling under a drag
  }
  if (!onTouchMove || !Inside(location)) return;
  float d = location.x - ScreenToWorld(TouchStartingPosition).x;
  eng::Vec3 p = gameObject()->localPosition();
  p.x = ClampToLimits(PanelStartingPostion.x + d, minimum_CameraX, maximum_CameraX);
  gameObject()->SetLocalPosition(p);
}

void CharacterBarController::MakeRoomUnder(const SceneObject& dragged) {
  const size_t n = arrayOfStandingPoints.size();
  if (n == 0) return;
  int a = 0;
  float best = 0;
  bool any = false;
  for (size_t i = 0; i < n; ++i) {
    SceneObject* p = arrayOfStandingPoints[i].get();
    if (!p) continue;
    float d = glm::distance(Vec2Of(p->position()), Vec2Of(dragged.position()));
    if (!any || d < best) {
      best = d;
      a = static_cast<int>(i);
      any = true;
    }
  }
  int f = -1;
  for (size_t i = 0; i < n; ++i) {
    SceneObject* p = arrayOfStandingPoints[i].get();
    if (p && p->childCount() == 0) {
      f = static_cast<int>(i);
      break;
    }
  }
  if (f < 0 || a == f) return;
  int step = a < f ? 1 : -1;
  // From a towards f each point hands its character one place on: the first child moves, so a
  // character that has just arrived (the last child) is not moved twice.
  for (int k = a; k != f; k += step) {
    SceneObject* from = arrayOfStandingPoints[static_cast<size_t>(k)].get();
    SceneObject* to = arrayOfStandingPoints[static_cast<size_t>(k + step)].get();
    if (!from || !to || from->childCount() == 0) continue;
    SceneObject* c = from->GetChild(0);
    c->SetParent(to, true);
    c->SetAsLastSibling();
    eng::Tweens::LocalMoveX(c, 0, kShiftSeconds);
  }
}

void CharacterBarController::OnTouchEnded() {
  onTouchMove = false;
  if (GameManager::Instance().TouchBlocked()) return;
  // A moving bar keeps the camera lock until its movement ends.
  if (!moving_) CameraController::ReleaseView(viewLock_);

  SceneObject* dragged = ItemMover::selectedItem.get();
  if (!dragged || !dragged->CompareTag(names::kCharacterTag) || !Inside(dragged->position())) return;
  // The bar takes the character over from the drag controller: parked in the nearest free place,
  // or sent home when the bar is full.
  ItemMover::HandOver([this](SceneObject& character) {
    int index = FindTheNearestChild_WithoutParent(&character);
    if (index < 0) {
      if (auto* cm = character.GetComponent<CharacterManager>())
        cm->ResetMyCharacter();
      else if (auto* it = character.GetComponent<Interactable>())
        it->ResetMe();
    } else {
      Park(character, index);
    }
  });
}

void CharacterBarController::OnTouchCanceled() {
  // A cancel gives back what the touch took exactly as a lifted finger does: the camera lock of a
  // scroll, and a character brought over the bar is parked (or sent home when the bar is full).
  OnTouchEnded();
}

void CharacterBarController::Park(SceneObject& character, int index) {
  SceneObject* point = arrayOfStandingPoints[static_cast<size_t>(index)].get();
  auto* cm = character.GetComponent<CharacterManager>();

  for (auto* r : character.GetComponentsInChildren<eng::SpriteRenderer>(false))
    r->sortingLayerName = names::kCharacterSortingLayer;

  eng::Tweens::Kill(&character);
  character.SetParent(nullptr, true);
  character.SetParent(point, true);
  character.SetLocalPosition({0, 0, 0});
  character.SetLocalScale({CharacterScalingUpFactor, CharacterScalingUpFactor, 1});
  if (cm) cm->isInCharacterBar = true;

  if (auto* anim = character.GetComponent<eng::AnimationPlayer>()) {
    std::string first = anim->DefaultClipName();
    if (!first.empty()) anim->Play(first);
  }
  if (auto* it = character.GetComponent<Interactable>()) it->StopLoopSound();

  if (cm) {
    for (size_t h = 0; h < 2; ++h) {
      if (SceneObject* held = cm->HeldItem(h))
        if (auto* item = held->GetComponent<Interactable>()) {
          item->StopLoopSound();
          item->ResetMe();
        }
      if (SceneObject* hand = HandOf(*cm, h))
        if (auto* box = hand->GetComponent<eng::BoxCollider2D>()) box->SetEnabled(false);
    }
  }
  if (auto* own = character.GetComponent<PlacingObjectData>()) own->SetEnabled(false);

  // Whatever else the character carried (a hat on its head area) goes back to its own place.
  std::vector<eng::Ref<Interactable>> carried;
  for (auto* area : character.GetComponentsInChildren<PlacingObjectData>(false)) {
    if (!area->isActiveAndEnabled()) continue;
    for (const auto& p : area->arrayOfPoints)
      if (p && p->childCount() > 0)
        if (auto* it = p->GetChild(0)->GetComponent<Interactable>()) carried.emplace_back(it);
  }
  for (auto& it : carried)
    if (it) it->ResetMe();

  if (auto* col = OwnCollider(character)) col->SetEnabled(true);
}

int CharacterBarController::FindTheNearestChild_WithoutParent(const SceneObject* objectDragged) const {
  if (!objectDragged) return -1;
  int best = -1;
  float bestDistance = 0;
  for (size_t i = 0; i < arrayOfStandingPoints.size(); ++i) {
    SceneObject* p = arrayOfStandingPoints[i].get();
    // Only free points compete, so a far free point is never beaten by a taken one.
    if (!p || p->childCount() > 0) continue;
    float d = glm::distance(Vec2Of(p->position()), Vec2Of(objectDragged->position()));
    if (best < 0 || d < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = d;
    }
  }
  return best;
}

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

eng::Bounds CharacterBarController::BarBounds() const {
  if (auto* sr = myBarRenderer.get()) return sr->bounds();
  return {};
}

bool CharacterBarController::Inside(eng::Vec3 world) const {
  return myBarRenderer && BarBounds().Contains(Vec2Of(world));
}

SceneObject* CharacterBarController::Parked(size_t i) const {
  if (i >= arrayOfStandingPoints.size()) return nullptr;
  SceneObject* p = arrayOfStandingPoints[i].get();
  return p && p->childCount() > 0 ? p->GetChild(0) : nullptr;
}

eng::Vec3 CharacterBarController::ScreenToWorld(eng::Vec3 screen) const {
  return game::ScreenToWorld(screen, myCamera.get());
}

SceneObject* CharacterBarController::CameraObject() const {
  eng::Camera* cam = myCamera ? myCamera.get() : eng::Camera::main();
  return cam ? cam->gameObject() : nullptr;
}

}  // namespace game
