/*
 * Keeps one process-wide list of looping audio sources and derives each one's mute from its kind,
 * the pause flag and the stored switches. Registering settles a single source at once, while pause
 * and instrument changes pass over the whole list through Apply. A scene component next to it
 * plays one-shots and one shared loop, and enters its loop source in that list when it wakes.
 */
#include "game/common/SoundManager.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Reset.h"
#include "engine/core/SceneObject.h"
#include "engine/store/SettingsStore.h"

namespace game {

namespace {
struct LoopEntry {
  eng::Ref<eng::AudioSource> source;
  LoopKind kind;
};
struct LoopState {
  std::vector<LoopEntry> entries;
  bool paused = false;
  bool instrument = false;
};
LoopState& Loops() {
  static LoopState state;
  return state;
}
constexpr const char* kBgSoundName = "BgSound";

// Drops entries whose source is gone. Apply and All run it first because they use the stored
// pointers without a null check.
void Prune() {
  auto& e = Loops().entries;
  e.erase(std::remove_if(e.begin(), e.end(), [](const LoopEntry& x) { return !x.source; }), e.end());
}

// Mute is worked out afresh from both conditions, so ending a pause does not unmute a loop whose
// switch is off.
void MuteOne(eng::AudioSource* s, LoopKind kind) { s->mute = Loops().paused || !LoopSources::SwitchOn(kind); }
}  // namespace

bool LoopSources::IsBackgroundMusic(const eng::AudioSource* source) {
  return source && source->gameObject() && source->gameObject()->name == kBgSoundName;
}

bool LoopSources::SwitchOn(LoopKind kind) {
  if (!eng::Engine::Exists()) return true;
  // The keys run crosswise to the kinds: music reads "Volume" and effect reads "Music". Swapping
  // them to match would make each switch silence the other's loops.
  return eng::Engine::Get().settings().GetInt(kind == LoopKind::music ? "Volume" : "Music", 1) == 1;
}

// Sources are matched by pointer, so one that Apply already adopted as an effect can later
// register as music without gaining a second entry.
void LoopSources::Register(eng::AudioSource* source, LoopKind kind) {
  if (!source) return;
  Prune();
  auto& e = Loops().entries;
  auto it =
      std::find_if(e.begin(), e.end(), [source](const LoopEntry& x) { return x.source.get() == source; });
  if (it == e.end())
    e.push_back({eng::Ref<eng::AudioSource>(source), kind});
  else
    it->kind = kind;
  MuteOne(source, kind);
}

// On false `kind` stays unwritten, so a caller must not read it then.
bool LoopSources::KindOf(const eng::AudioSource* source, LoopKind& kind) {
  for (const LoopEntry& x : Loops().entries)
    if (x.source.get() == source) {
      kind = x.kind;
      return true;
    }
  return false;
}

void LoopSources::SetPaused(bool paused) {
  Loops().paused = paused;
  Apply();
}

bool LoopSources::paused() { return Loops().paused; }

void LoopSources::SetInstrumentPlaying(bool playing) {
  // Repeated calls with the same value stop here, which spares a search of the scene.
  if (Loops().instrument == playing) return;
  Loops().instrument = playing;
  Apply();
}

void LoopSources::Apply() {
  Prune();
  if (eng::Engine::Exists()) {
    // A looping source the scene carries that no behaviour registered plays an effect.
    for (eng::AudioSource* s : eng::Engine::Get().FindComponents<eng::AudioSource>(true)) {
      // Background music must stay off the list, or the last loop below would overwrite the mute
      // it gets from the instrument flag.
      if (!s->loop || IsBackgroundMusic(s)) continue;
      LoopKind kind;
      if (!KindOf(s, kind)) Loops().entries.push_back({eng::Ref<eng::AudioSource>(s), LoopKind::effect});
    }
    if (eng::SceneObject* bg = eng::Engine::Get().FindObject(kBgSoundName))
      if (auto* music = bg->GetComponent<eng::AudioSource>()) music->mute = Loops().instrument;
  }
  for (const LoopEntry& x : Loops().entries) MuteOne(x.source.get(), x.kind);
}

std::vector<std::pair<eng::AudioSource*, LoopKind>> LoopSources::All() {
  Prune();
  std::vector<std::pair<eng::AudioSource*, LoopKind>> out;
  for (const LoopEntry& x : Loops().entries) out.emplace_back(x.source.get(), x.kind);
  return out;
}

// Nothing here starts the sound: the caller still has to call Play on the returned source.
eng::AudioSource* AddLoopSource(eng::SceneObject& o, float volume, LoopKind kind) {
  auto* src = o.AddComponent<eng::AudioSource>();
  src->playOnAwake = false;
  src->loop = true;
  src->volume = volume;
  LoopSources::Register(src, kind);
  return src;
}

ENG_REGISTER_COMPONENT(SoundManager);

namespace {
eng::OnReset g_reset([] {
  SoundManager::instance = nullptr;
  // Clears the entries and both flags together, so neither a pause nor an instrument's hold
  // outlives the reset.
  Loops() = LoopState();
});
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

void SoundManager::Awake() {
  instance = this;
  if (loopSource) LoopSources::Register(loopSource.get(), LoopKind::effect);
}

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
  // Without voices the burst is skipped too, as this returns before either one-shot.
  if (arrayOfCheerUps.empty()) return;
  const Clip& voice = arrayOfCheerUps[eng::Random::Range(0, static_cast<int>(arrayOfCheerUps.size()))];
  PlayEffect(voice);
  PlayEffect(hitPSEffect);
}

}  // namespace game
