/*
 * Converts animation clips from JSON and back. Reading goes through a short-lived Reader that
 * walks the document top down, fills a new clip and appends each problem it meets to the caller's
 * list with a JSON pointer to the spot. It carries on after most problems, so one pass can report
 * many, but the clip is handed out only when none was added. Write produces the same layout that
 * Read accepts, with keys as [time, value] pairs.
 */
#include "engine/assets/AnimationClipReader.h"

#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/data/JsonText.h"
#include "engine/data/NearestName.h"

namespace eng {
namespace {

using nlohmann::json;

// Candidates for the "did you mean" hint only; whether a name is accepted is decided by
// AnimationClip::IsKnownProperty. A property added to that table needs an entry here to be
// suggested.
const std::vector<std::string> kProperties = {"localPosition.x",
                                              "localPosition.y",
                                              "localPosition.z",
                                              "localEulerAngles.x",
                                              "localEulerAngles.y",
                                              "localEulerAngles.z",
                                              "localScale.x",
                                              "localScale.y",
                                              "localScale.z",
                                              "color.r",
                                              "color.g",
                                              "color.b",
                                              "color.a",
                                              "active",
                                              "sprite",
                                              "localScale"};

// Holds references to the caller's file name and problem list, so it must not outlive the call
// that creates it.
class Reader {
 public:
  Reader(const std::string& file, SceneProblems& problems) : file_(file), problems_(problems) {}

  std::shared_ptr<const AnimationClip> Read(const json& doc) {
    // The list may already hold problems from elsewhere, so success is judged by growth: 3 before
    // and 3 after returns the clip, 3 before and 4 after returns null.
    size_t before = problems_.size();
    if (!doc.is_object()) {
      Bad("", std::string("an animation clip is an object {\"length\", \"tracks\", ...}, not ") +
                  JsonText::TypeOf(doc));
      return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    Keys(doc, "", {"name", "length", "loop", "tracks", "events"}, "an animation clip");
    if (auto it = doc.find("name"); it != doc.end()) {
      if (it->is_string())
        clip->name = it->get<std::string>();
      else
        Bad("/name", "'name' must be a string");
    }
    // Must be read before the tracks and events, which check their times against clip->length.
    // When it is missing, the default of 1 second stands in so that the rest can still be checked,
    // though the clip is refused in the end.
    if (auto it = doc.find("length"); it != doc.end()) {
      // The empty branch is deliberate: Float has already reported the problem, and the range
      // check should see only a number that was read.
      if (!Float(*it, "/length", clip->length)) {
      } else if (clip->length <= 0) {
        Bad("/length", "'length' must be more than 0 seconds");
      }
    } else {
      Bad("", "an animation clip needs a \"length\" in seconds");
    }
    if (auto it = doc.find("loop"); it != doc.end()) {
      if (it->is_boolean())
        clip->loop = it->get<bool>();
      else
        Bad("/loop", "'loop' must be true or false");
    }
    if (auto it = doc.find("tracks"); it != doc.end()) {
      if (!it->is_array())
        Bad("/tracks", "'tracks' must be a list");
      else
        for (size_t i = 0; i < it->size(); ++i) Track((*it)[i], "/tracks/" + std::to_string(i), *clip);
    }
    if (auto it = doc.find("events"); it != doc.end()) {
      if (!it->is_array())
        Bad("/events", "'events' must be a list");
      else
        for (size_t i = 0; i < it->size(); ++i) Event((*it)[i], "/events/" + std::to_string(i), *clip);
    }
    // Everything has been visited by now, so a refused clip comes with the problems of all its
    // sections.
    if (problems_.size() != before) return nullptr;
    return clip;
  }

 private:
  void Bad(const std::string& ptr, const std::string& message) {
    problems_.push_back({file_, ptr, "", message});
  }

  // Reports each key of `node` that is not in `allowed`, which catches misspelt optional keys that
  // would otherwise be ignored. The key is escaped because it becomes part of a JSON pointer.
  void Keys(const json& node, const std::string& ptr, const std::vector<std::string>& allowed,
            const char* what) {
    for (const auto& [k, _] : node.items()) {
      bool ok = false;
      for (const auto& a : allowed) ok |= a == k;
      if (!ok)
        Bad(ptr + "/" + JsonText::EscapeKey(k),
            "unknown key '" + k + "' of " + what + DidYouMean(k, allowed));
    }
  }

  // On failure the problem is already recorded, so callers just skip the value and must not report
  // it again.
  bool Float(const json& j, const std::string& ptr, float& out) {
    std::string error;
    if (JsonText::ReadFloat(j, out, error)) return true;
    Bad(ptr, error);
    return false;
  }

  // Bad returns void, so `return Bad(...)` reports and leaves in one statement. Faults in the
  // track's shape or property drop the whole track; a bad key is reported and the loop goes on to
  // the next.
  void Track(const json& t, const std::string& ptr, AnimationClip& clip) {
    if (!t.is_object()) return Bad(ptr, "a track is an object {\"path\", \"property\", \"keys\"}");
    Keys(t, ptr, {"path", "property", "keys"}, "a track");
    AnimationClip::Track track;
    if (auto it = t.find("path"); it != t.end()) {
      if (it->is_string())
        track.path = it->get<std::string>();
      else
        Bad(ptr + "/path", "'path' must be a child path string");
    }
    auto prop = t.find("property");
    if (prop == t.end() || !prop->is_string())
      return Bad(ptr + "/property", "a track needs a \"property\" string");
    track.property = prop->get<std::string>();
    if (!AnimationClip::IsKnownProperty(track.property))
      return Bad(ptr + "/property",
                 "unknown property '" + track.property + "'" + DidYouMean(track.property, kProperties));
    auto keys = t.find("keys");
    if (keys == t.end() || !keys->is_array())
      return Bad(ptr + "/keys", "a track needs \"keys\": [[time, value], ...]");
    // Decides which list the keys go to: `spriteKeys` for this one property, `keys` for the
    // others. The samplers rely on the time order checked below.
    const bool sprite = track.property == "sprite";
    float last = -1;
    for (size_t i = 0; i < keys->size(); ++i) {
      const json& k = (*keys)[i];
      std::string kp = ptr + "/keys/" + std::to_string(i);
      // These point into the document, so both key notations share the code that follows without
      // copying values.
      const json *time = nullptr, *value = nullptr;
      if (k.is_array() && k.size() == 2) {
        time = &k[0];
        value = &k[1];
      } else if (k.is_object() && k.contains("time") && k.contains("value")) {
        time = &k["time"];
        value = &k["value"];
      } else {
        Bad(kp, "a key is [time, value] or {\"time\", \"value\"}");
        continue;
      }
      float tm = 0;
      if (!Float(*time, kp, tm)) continue;
      // Equal times pass, which lets a track jump: with keys at 0, 1, 1 and 2 the value switches
      // at 1. A rejected key leaves `last` alone, so later keys are compared with the last
      // accepted time.
      if (tm < last) {
        Bad(kp, "keys must be in time order");
        continue;
      }
      // The margin absorbs rounding: in a clip of 2 seconds a key at 2.00005 passes and one at
      // 2.001 is reported. There is no `continue`, so the key's value is checked as well.
      if (tm > clip.length + 1e-4f) Bad(kp, "key time " + time->dump() + " is past the clip's length");
      // Set before the value is checked, so a key with a bad value still counts for the order of
      // the next ones.
      last = tm;
      if (sprite) {
        if (!value->is_string()) {
          Bad(kp, "a sprite key's value is a sprite key like \"art/kitchen/cup\"");
          continue;
        }
        AnimationClip::SpriteKey sk;
        sk.time = tm;
        std::string path = value->get<std::string>(), why;
        // Loaded while reading, so a missing sprite is reported here with its reason and not first
        // noticed during playback.
        auto s = AssetDatabase::LoadSprite(path, &why);
        if (!s) {
          Bad(kp, "missing sprite '" + path + "': " + why);
          continue;
        }
        // The path is stored beside the sprite because Write saves sprite keys by path.
        sk.sprite = AssetRef<Sprite>(s, path);
        track.spriteKeys.push_back(std::move(sk));
      } else {
        float v = 0;
        if (!Float(*value, kp, v)) continue;
        track.keys.push_back({tm, v});
      }
    }
    // Reached even when some keys were dropped; their problems make Read return null, so such a
    // track does not get out.
    clip.tracks.push_back(std::move(track));
  }

  void Event(const json& e, const std::string& ptr, AnimationClip& clip) {
    if (!e.is_object()) return Bad(ptr, "an event is an object {\"time\", \"operation\", \"argument\"}");
    Keys(e, ptr, {"time", "operation", "argument"}, "an event");
    AnimationClip::Event ev;
    auto t = e.find("time");
    if (t == e.end()) return Bad(ptr, "an event needs a \"time\"");
    if (!Float(*t, ptr + "/time", ev.time)) return;
    // Uses the same margin as track keys. An event slightly past the end still fires, because
    // AnimationPlayer clamps event times to the clip's length.
    if (ev.time < 0 || ev.time > clip.length + 1e-4f)
      return Bad(ptr + "/time", "event time is outside the clip");
    auto op = e.find("operation");
    // The order of the tests matters: the string is fetched only once the value is known to exist
    // and to be a string.
    if (op == e.end() || !op->is_string() || op->get<std::string>().empty())
      return Bad(ptr + "/operation", "an event names the \"operation\" it calls");
    ev.operation = op->get<std::string>();
    if (auto a = e.find("argument"); a != e.end()) {
      if (a->is_string())
        ev.argument = a->get<std::string>();
      else
        return Bad(ptr + "/argument", "'argument' must be a string");
    }
    clip.events.push_back(std::move(ev));
  }

  const std::string& file_;
  SceneProblems& problems_;
};

}  // namespace

std::shared_ptr<const AnimationClip> AnimationClipReader::Read(const nlohmann::json& doc,
                                                               const std::string& file,
                                                               SceneProblems& problems) {
  return Reader(file, problems).Read(doc);
}

nlohmann::json AnimationClipReader::Write(const AnimationClip& clip) {
  // Starts as an explicit array so that a clip without tracks is written as [], not null, which
  // Read would refuse. The same goes for the key and event lists.
  json tracks = json::array();
  for (const auto& t : clip.tracks) {
    json keys = json::array();
    if (t.property == "sprite")
      for (const auto& k : t.spriteKeys) keys.push_back({k.time, k.sprite.path()});
    else
      for (const auto& k : t.keys) keys.push_back({k.time, k.value});
    // The JSON library turns a braced list of pairs that each start with a string into an object,
    // while a key pair starts with a number and so stays an array.
    tracks.push_back({{"path", t.path}, {"property", t.property}, {"keys", std::move(keys)}});
  }
  json events = json::array();
  for (const auto& e : clip.events)
    events.push_back({{"time", e.time}, {"operation", e.operation}, {"argument", e.argument}});
  return {{"name", clip.name},
          {"length", clip.length},
          {"loop", clip.loop},
          {"tracks", std::move(tracks)},
          {"events", std::move(events)}};
}

}  // namespace eng
