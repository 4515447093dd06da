/*
 * Turns the running engine into one ordered JSON tree and writes it to disk. Write calls Build,
 * which records the clocks, screen, scene and process sections and then lets Walk append one entry
 * per object to a flat list. Each entry comes from Object, which joins a component's registered
 * fields with whatever Live finds. Json keeps keys in insertion order, so the order of the
 * assignments is the order in the text, and moving one changes the output.
 */
#include "engine/StateDump.h"

#include <fstream>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Layers.h"
#include "engine/render/Renderer.h"
#include "engine/scene/JsonFieldWriter.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/StateSections.h"

namespace eng {

namespace {

using Json = nlohmann::ordered_json;

// Adding zero turns -0 (from the quaternion round trip) into 0, so a pose reads as it was set.
Json Array(Vec3 v) { return Json::array({v.x + 0.0f, v.y + 0.0f, v.z + 0.0f}); }

// Two corners rather than centre and size, without z: a box from (1, 2) to (4, 6) gives [1, 2, 4,
// 6].
Json Bounds4(const Bounds& b) { return Json::array({b.min.x, b.min.y, b.max.x, b.max.y}); }

// What a component is doing now, beyond its fields: the sounds a source started, whether a
// particle system plays, a renderer's bounds in the world, the timed waits still pending.
Json Live(const Component& c) {
  // Stays an empty object when nothing below adds a key, which is how Object knows to leave out
  // "live".
  Json j = Json::object();
  if (auto* s = dynamic_cast<const AudioSource*>(&c)) {
    j["isPlaying"] = s->isPlaying();
    Json started = Json::array();
    for (const AudioSource::Started& st : s->lastStarted())
      started.push_back(Json{{"clip", st.clip}, {"volume", st.volume}, {"frame", st.frame}});
    j["lastStarted"] = std::move(started);
  }
  if (auto* p = dynamic_cast<const ParticleSystem*>(&c)) j["isPlaying"] = p->isPlaying();
  if (auto* r = dynamic_cast<const Renderer*>(&c)) j["worldBounds"] = Bounds4(r->bounds());
  // Without a world there is no sequence runner to ask, so the waits are left out and World::Get
  // is not called.
  if (World::Exists()) {
    Json waits = Json::array();
    for (const SequenceRunner::PendingWait& w : World::Get().sequences().PendingOf(&c))
      waits.push_back(Json{{"kind", w.kind}, {"remaining", w.remaining}});
    if (!waits.empty()) j["pendingWaits"] = std::move(waits);
  }
  return j;
}

// Parent before children: a root A with children B and C, where B holds D, is listed as A, B, D,
// C.
void Walk(const SceneObject& o, Json& out) {
  out.push_back(StateDump::Object(o));
  for (const auto& child : o.children()) Walk(*child, out);
}

}  // namespace

Json StateDump::Object(const SceneObject& o) {
  Json j;
  j["name"] = o.name;
  j["path"] = o.Path();
  j["parent"] = o.parent() ? Json(o.parent()->Path()) : Json(nullptr);
  j["siblingIndex"] = o.GetSiblingIndex();
  j["active"] = o.activeSelf();
  j["activeInHierarchy"] = o.activeInHierarchy();
  j["tag"] = o.tag;
  j["layer"] = o.layer;
  const std::string layerName = Layers::LayerToName(o.layer);
  j["layerName"] = layerName.empty() ? Json(nullptr) : Json(layerName);
  j["localPosition"] = Array(o.localPosition());
  j["localRotation"] = Array(o.localEulerAngles());
  j["localScale"] = Array(o.localScale());
  j["position"] = Array(o.position());
  j["rotation"] = Array(o.eulerAngles());
  j["scale"] = Array(o.lossyScale());
  // A failed cast sets the pointer back to null, so after the loop it holds either the first
  // renderer or null.
  const Renderer* renderer = nullptr;
  for (const auto& c : o.components())
    if ((renderer = dynamic_cast<const Renderer*>(c.get()))) break;
  j["sortingLayer"] = renderer ? Json(renderer->sortingLayerName) : Json(nullptr);
  j["sortingOrder"] = renderer ? Json(renderer->sortingOrder) : Json(nullptr);
  Json comps = Json::array();
  for (const auto& c : o.components()) {
    Json cj;
    cj["type"] = c->TypeName();
    cj["enabled"] = c->enabled();
    cj["fields"] = Json(JsonFieldWriter::Dump(*c));
    Json live = Live(*c);
    if (!live.empty()) cj["live"] = std::move(live);
    comps.push_back(std::move(cj));
  }
  j["components"] = std::move(comps);
  return j;
}

Json StateDump::Build(Engine& engine) {
  Json root;
  root["format"] = "playhouse-state 1";
  root["frame"] = Time::frameCount();
  root["time"] = Time::time();
  root["unscaledTime"] = Time::unscaledTime();
  root["timeScale"] = Time::timeScale();
  root["screen"] = Json::array({engine.screenWidth(), engine.screenHeight()});
  const Scene& scene = engine.scenes().GetActiveScene();
  root["scene"] = scene.IsValid()
                      ? Json{{"name", scene.name}, {"buildIndex", scene.buildIndex}, {"path", scene.path}}
                      : Json(nullptr);
  root["process"] = Json(StateSections::WriteAll());
  Json objects = Json::array();
  for (const auto& r : engine.roots()) Walk(*r, objects);
  root["objects"] = std::move(objects);
  return root;
}

bool StateDump::Write(Engine& engine, const std::string& path, std::string& error) {
  // A name that is not valid UTF-8 (made in code) is written with replacement characters rather
  // than failing the whole dump.
  const std::string text = Build(engine).dump(2, ' ', false, Json::error_handler_t::replace) + '\n';
  // Binary mode keeps each newline a single byte on Windows too, so line ends do not make dumps
  // differ between platforms.
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) {
    error = "cannot write " + path;
    return false;
  }
  f << text;
  // Pushes the buffered text out before the check below; a full disk could otherwise show up only
  // when the destructor closes the file, where the error would be lost.
  f.flush();
  if (!f) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace eng
