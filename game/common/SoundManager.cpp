/*
 * Plays the scene's shared sounds through two sources, so that one-shot effects do not disturb the
 * single loop. Other code reaches the player through `instance`, which Awake sets and an engine
 * reset clears, so callers test it first. Missing sources are tolerated: the play and stop methods
 * then do nothing.
 */
#include "game/common/SoundManager.h"

#include "engine/core/Random.h"
#include "engine/core/Reset.h"
#include "engine/core/SceneObject.h"

namespace game {

// Each call adds another source, even if `o` already has one; the caller still has to give it a
// clip and start it.
eng::AudioSource* AddLoopSource(eng::SceneObject& o, float volume) {
  auto* src = o.AddComponent<eng::AudioSource>();
  src->playOnAwake = false;
  src->loop = true;
  src->volume = volume;
  return src;
}

ENG_REGISTER_COMPONENT(SoundManager);

namespace {
eng::OnReset g_reset([] { SoundManager::instance = nullptr; });
}  // namespace

void SoundManager::Fields(eng::FieldVisitor& v) {
  v.Field("effectSource", effectSource);
  v.Field("loopSource", loopSource);
  v.Field("buttonClick", buttonClick);
  v.Field("SelectClick", SelectClick);
  v.Field("hitPSEffect", hitPSEffect);
  v.Field("arrayOfCheerUps", arrayOfCheerUps);
  v.Field("LetsPlay", LetsPlay);
  v.Field("LetsPlayOnStart", LetsPlayOnStart);
}

void SoundManager::Awake() { instance = this; }

void SoundManager::Start() {
  if (LetsPlayOnStart) PlayEffect(LetsPlay);
}

void SoundManager::PlayEffect(const Clip& clip) {
  if (effectSource && clip) effectSource->PlayOneShot(clip);
}

void SoundManager::PlayLoop(const Clip& clip) {
  if (!loopSource) return;
  loopSource->clip = clip;
  loopSource->Play();
}

void SoundManager::StopLoop() {
  if (!loopSource) return;
  loopSource->Stop();
  loopSource->clip = Clip();
}

void SoundManager::PlayCherUp() {
  // Without voices the burst is skipped too.
  if (arrayOfCheerUps.empty()) return;
  // Indexing this way relies on Range leaving out its upper bound.
  const Clip& voice = arrayOfCheerUps[eng::Random::Range(0, static_cast<int>(arrayOfCheerUps.size()))];
  PlayEffect(voice);
  PlayEffect(hitPSEffect);
}

}  // namespace game
