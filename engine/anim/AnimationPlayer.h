#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace eng {

struct AnimationProperty;
class SpriteRenderer;

/// Plays one animation clip at a time on its object: the clip's tracks drive properties of the
/// object and its children, its events call OnAnimationEvent on every component of the object
/// (enabled or not), once each time the playhead passes them (every pass of a loop).
/// Time is game time scaled by `speed`. While the player is disabled or its object inactive it
/// freezes where it is and resumes from there. A clip that does not loop stops at its end and
/// holds its last frame.
class AnimationPlayer : public Component {
  ENG_COMPONENT(AnimationPlayer)
 public:
  /// The clip set; the first is the default clip.
  std::vector<AssetRef<AnimationClip>> clips;
  /// Plays the default clip when first enabled, or at the latest at its Start, unless something
  /// was played before (a behaviour that plays another clip in its Start wins).
  bool playOnStart = true;
  /// Multiplies game time; negative values count as 0.
  float speed = 1;

  void Fields(FieldVisitor& v) override;

  /// Plays the clip of the set with this name from its start and applies its first frame at once.
  /// When that clip is already playing it goes on undisturbed (callers may request the same clip
  /// every frame), unless `restart` is set. An unknown name logs a warning, changes nothing and
  /// returns false.
  bool Play(const std::string& name, bool restart = false);
  /// Stops where it is (the pose stays; the clip stays current).
  void Stop();
  /// True while the clip with this name is current and has not ended or been stopped.
  bool IsPlaying(const std::string& name) const;
  /// True while any clip plays.
  bool isPlaying() const { return playing_; }
  /// Name of the current clip (the last one played, also after it ended); empty before any.
  std::string currentClipName() const;
  const AnimationClip* currentClip() const { return current_.get(); }
  /// Name of the default clip (the first of the set), or empty.
  std::string DefaultClipName() const;
  /// The clip of the set with this name, or nullptr.
  const AnimationClip* FindClip(const std::string& name) const;
  /// Seconds into the current pass of the current clip.
  float time() const { return time_; }
  /// Fraction of the current pass played, in [0, 1] (0 without a clip).
  float normalizedTime() const;
  /// Moves the playhead (clamped into the clip) and applies that frame; events in between are
  /// skipped.
  void SetTime(float seconds);

  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  struct Binding {
    size_t track = 0;
    const AnimationProperty* property = nullptr;
    Ref<SceneObject> target;
    Ref<SpriteRenderer> renderer;
  };
  void StartClip(std::shared_ptr<const AnimationClip> clip);
  void PlayDefaultIfIdle();
  /// Resolves the current clip's tracks against the object's children (again on every Play, so
  /// children added since are found).
  void Bind();
  void Apply(float time);
  void Advance(float dt);

  std::shared_ptr<const AnimationClip> current_;
  std::vector<Binding> bindings_;
  ObjectId boundTo_;  // the object the bindings belong to (a copy of the player rebinds)
  float time_ = 0;
  bool playing_ = false;
  bool passStart_ = false;               // events at the very start of the pass are still due
  uint64_t serial_ = 0;                  // bumped by Play / Stop, so an event handler's change ends the walk
  std::set<std::string> warned_;         // clip names already warned about, one warning each
  std::set<std::string> missingWarned_;  // names asked for that no clip has, one warning each
};

}  // namespace eng
