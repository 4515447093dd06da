#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace eng::sdl {

/// Input events stamped with the frame that received them, plus the frame times and screen sizes
/// that shaped the run, so a replay reproduces it exactly. Saved as lines of text:
///   playhouse-input 1
///   0 seed <number>                            (optional, first: the run's random seed)
///   <frame> size <width> <height>
///   <frame> dt <seconds>                       (holds until the next dt line; 1/60 at the start)
///   <frame> mouse_down|mouse_move|mouse_up <button> <x> <y>
///   <frame> touch_down|touch_move|touch_up|touch_cancel <finger> <x> <y>
///   <frame> key_down|key_up back|f11|space|enter|left|right|up|down
///   <frames> end                               (optional, last: the run lasted this many frames)
/// Positions are screen pixels with the origin at the bottom-left. '#' starts a comment line.
/// Frame numbers never go down.
class InputRecording {
 public:
  struct Entry {
    enum class Kind { event, dt, size, end, seed };
    int64_t frame = 0;
    Kind kind = Kind::event;
    InputEvent event;
    float dt = 0;
    int width = 0, height = 0;
    uint32_t seed = 0;
  };

  /// Appends (frames must not go down; an earlier frame is stamped as the last one).
  void AddEvent(int64_t frame, const InputEvent& event);
  void AddDt(int64_t frame, float dt);
  void AddSize(int64_t frame, int width, int height);
  /// Records the run's random seed (at frame 0, before anything else is stamped).
  void AddSeed(uint32_t seed);
  /// The recorded random seed, or nullopt (a recording from before seeds were kept: the engine's
  /// fixed seed replays it).
  std::optional<uint32_t> seed() const;
  /// Marks the run as `frames` frames long; nothing may be added after it.
  void AddEnd(int64_t frames);

  /// The text form (round-trips exactly: floats are written in their shortest exact form).
  std::string ToText() const;
  /// The header line, and the text lines of entries [from, size) (for writing as the run goes).
  static std::string HeaderText();
  std::string LinesFrom(size_t from) const;
  /// Writes the text form; false with `error` set when the file cannot be written.
  bool Save(const std::string& path, std::string& error) const;
  /// Reads text; on the first bad line returns nullopt and sets `error` to "<name>:<line>: why".
  static std::optional<InputRecording> Parse(std::string_view text, const std::string& name,
                                             std::string& error);
  /// Reads a file (at most 64 MiB) through Parse.
  static std::optional<InputRecording> Load(const std::string& path, std::string& error);

  const std::vector<Entry>& entries() const { return entries_; }
  /// Frame number of the last entry (-1 when empty).
  int64_t lastFrame() const { return entries_.empty() ? -1 : entries_.back().frame; }
  /// Frames a replay runs: the end mark when there is one, else up to the last stamped frame.
  int64_t framesToRun() const {
    if (!entries_.empty() && entries_.back().kind == Entry::Kind::end) return entries_.back().frame;
    return lastFrame() + 1;
  }
  bool operator==(const InputRecording& other) const;

 private:
  void Push(Entry e);
  std::vector<Entry> entries_;
};

}  // namespace eng::sdl
