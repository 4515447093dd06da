/*
 * Keeps one callback slot per hook and forwards calls to whatever is installed there. Each slot is
 * a function-local static, built on first use, so a setter may run even during the static
 * initialisation of another file. Setting a hook replaces the earlier one, and setting an empty
 * one uninstalls it.
 */
#include "game/common/Hooks.h"

namespace game {
namespace {
std::function<void(eng::SceneObject&, const std::string&)>& Hook() {
  static std::function<void(eng::SceneObject&, const std::string&)> hook;
  return hook;
}
std::function<void(eng::SceneObject&)>& ResetHook() {
  static std::function<void(eng::SceneObject&)> hook;
  return hook;
}
std::function<bool(eng::SceneObject&)>& OfferHook() {
  static std::function<bool(eng::SceneObject&)> hook;
  return hook;
}
StandInHook& StandIns() {
  static StandInHook hook;
  return hook;
}
}  // namespace

// The test comes first because calling an empty std::function throws; with no hook the && stops at
// false.
bool OfferToCharacter(eng::SceneObject& item) { return OfferHook() && OfferHook()(item); }

void SetOfferToCharacterHook(std::function<bool(eng::SceneObject&)> hook) { OfferHook() = std::move(hook); }

void SetCharacterAnimationName(eng::SceneObject& object, const std::string& clipName) {
  if (Hook()) Hook()(object, clipName);
}

void SetCharacterAnimationHook(std::function<void(eng::SceneObject&, const std::string&)> hook) {
  Hook() = std::move(hook);
}

void ResetWithCarriedObject(eng::SceneObject& object) {
  if (ResetHook()) ResetHook()(object);
}

void SetCarriedObjectResetHook(std::function<void(eng::SceneObject&)> hook) { ResetHook() = std::move(hook); }

eng::SceneObject* StandInFor(eng::SceneObject& touched) {
  // find and bringOut are tested separately, as a StandInHook may carry just one of them.
  return StandIns().find ? StandIns().find(touched) : nullptr;
}

void BringOutStandIn(eng::SceneObject& touched, const eng::Vec3& at) {
  if (StandIns().bringOut) StandIns().bringOut(touched, at);
}

void SetStandInHook(StandInHook hook) { StandIns() = std::move(hook); }

}  // namespace game
