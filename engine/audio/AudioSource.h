#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace eng {

/// Plays clips through the engine's mixer. A source has one main voice (Play: its `clip`, looping
/// when `loop` is set) and any number of overlapping one-shots (PlayOneShot). The source's volume
/// and mute apply live to all of its voices, one-shots included. Stop ends the main voice only;
/// one-shots play to their end. A source that is disabled, or whose object is deactivated, pauses
/// (main voice and one-shots keep their place and go on when it is active and enabled again); a
/// source that is destroyed, or whose object is, stops at once.
class AudioSource : public Component {
  ENG_COMPONENT(AudioSource)
 public:
  AssetRef<AudioClip> clip;
  /// In [0, 1]; values outside are clamped when mixing.
  float volume = 1;
  bool loop = false;
  /// Plays `clip` when the source starts (before its first frame, unless something already
  /// played it), and again when it is enabled later with no main voice left to resume.
  bool playOnAwake = true;
  /// Silences the source's voices without stopping them (they keep their place in time).
  bool mute = false;

  void Fields(FieldVisitor& v) override;

  /// Starts `clip` from its beginning as the main voice (restarting it when it already plays).
  /// Without a clip nothing plays; on a source that is not active and enabled nothing plays and a
  /// warning is logged.
  void Play();
  /// Ends the main voice; one-shots keep playing.
  void Stop();
  /// Plays `oneShot` once over whatever this source already plays, at volume * volumeScale.
  /// Logs a warning and plays nothing without a clip or on a source that is not active and enabled.
  void PlayOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale = 1);
  /// True while the main voice or any one-shot of this source plays (false while paused).
  bool isPlaying() const;
  /// Seconds into the main voice's clip (0 when the main voice does not play).
  float time() const;
  /// Moves the main voice to `seconds` (clamped into the clip); ignored when it does not play.
  void SetTime(float seconds);

  /// A sound this source started (its main voice or a one-shot), for inspection: the clip's
  /// name, the volume it started at (source volume times the one-shot's scale) and the frame.
  struct Started {
    std::string clip;
    float volume = 0;
    int64_t frame = 0;
  };
  /// The last kLastStarted sounds started here, oldest first.
  static constexpr size_t kLastStarted = 4;
  const std::vector<Started>& lastStarted() const { return lastStarted_; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool CanPlay(const char* operation) const;
  /// The source or an object above it is being destroyed.
  bool Doomed() const;
  /// Plays `clip` for playOnAwake when nothing is there to resume.
  void PlayIfIdle();
  void Note(const AudioClip& started, float volumeScale);
  std::vector<Started> lastStarted_;
};

}  // namespace eng
