#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/core/ComponentType.h"
#include "engine/core/World.h"
#include "engine/data/JsonText.h"
#include "engine/data/NearestName.h"
#include "engine/scene/JsonFieldReader.h"

namespace eng {
namespace {

using nlohmann::json;

// Roots have depth 0, so a node at depth 40 is still built and one at 41 is refused. This bounds
// the recursion of BuildObject. A prefab file counts from 0 again, because it gets its own
// Builder.
constexpr int kMaxObjectDepth = 40;
// These lists only decide which keys are reported as unknown; ApplyBody and BuildObject look up
// the keys themselves. A new key therefore has to be added both here and in the code that reads
// it.
const std::vector<std::string> kObjectKeys = {"name",     "tag",   "layer",      "active",  "position",
                                              "rotation", "scale", "components", "children"};
const std::vector<std::string> kInstanceKeys = {"prefab",     "name",     "tag",      "layer",
                                                "active",     "position", "rotation", "scale",
                                                "components", "children", "overrides"};
// Overrides change objects that already exist, so "prefab" and "overrides" are not accepted inside
// one.
const std::vector<std::string> kPatchKeys = {"name",     "tag",   "layer",      "active",  "position",
                                             "rotation", "scale", "components", "children"};
// ApplyComponent handles these two keys itself; passing them to the reader keeps them from being
// reported as unknown fields.
const std::vector<std::string> kComponentReserved = {"type", "enabled"};

// Only types with a create function can stand in a component list, so base classes are not offered
// as suggestions there.
std::vector<std::string> ConcreteTypeNames() {
  std::vector<std::string> names;
  for (const auto* t : ComponentRegistry::All())
    if (t->create) names.push_back(t->name);
  return names;
}

// Includes base classes, because the "type" of a reference is used to search an object and needs
// no create function.
std::vector<std::string> AllTypeNames() {
  std::vector<std::string> names;
  for (const auto* t : ComponentRegistry::All()) names.push_back(t->name);
  return names;
}

// Goes by the first letter alone: "an AudioSource", "a Collider".
std::string WithArticle(const std::string& typeName) {
  bool vowel = !typeName.empty() && std::string("AEIOUaeiou").find(typeName[0]) != std::string::npos;
  return (vowel ? "an " : "a ") + typeName;
}

std::vector<std::string> ChildNames(const SceneObject& o) {
  std::vector<std::string> names;
  for (const auto& c : o.children()) names.push_back(c->name);
  return names;
}

/// Prefab documents parsed ahead (beside the game), by asset path.
std::unordered_map<std::string, nlohmann::json>& Offered() {
  static std::unordered_map<std::string, nlohmann::json> offered;
  return offered;
}

/// The template a prefab file's build makes; null (with the problem added) when the build is not
/// one whole, valid prefab.
std::shared_ptr<Prefab> TemplateOf(SceneBuild& build, const std::string& path) {
  if (build.ok() && !build.isPrefab)
    build.problems.push_back(
        {path, "/objects", "", "a prefab file holds one object, not a scene's \"objects\" list"});
  if (build.ok() && build.roots.size() != 1)
    build.problems.push_back({path, "", "", "a prefab file holds one object"});
  if (!build.ok()) return nullptr;
  auto prefab = std::make_shared<Prefab>();
  prefab->path = path;
  prefab->root = std::move(build.roots.front());
  prefab->degraded = std::move(build.degraded);
  return prefab;
}

// Builds one file. Objects are made detached; references wait in refs_ until every object exists.
// Built a few objects at a time (Next with a count), a prefab's first build, its template, is made
// the same way by a builder of its own before the first object that uses it, and put in the
// prefab cache.
class Builder {
 public:
  explicit Builder(SceneBuild& out) : out_(out), tried_(&ownTried_), spent_(&ownSpent_) {}

  /// References resolved per object's share of a step (a reference costs about a sixteenth of
  /// an object's build).
  static constexpr size_t kRefsPerObject = 16;

  void BuildDocument(const json& doc) {
    Begin(doc);
    while (!Next(SIZE_MAX)) {
    }
  }

  /// Readies a document for Next: a scene's roots are then built a few at a time; a prefab or a
  /// document that is neither is built (or refused) here, whole.
  void Begin(const json& doc) {
    if (doc.is_object() && doc.contains("objects")) {
      for (const auto& [key, _] : doc.items())
        if (key != "objects" && key != "name")
          Problem("/" + JsonText::EscapeKey(key), "",
                  "unknown key '" + key + "' of a scene" + DidYouMean(key, {"objects", "name"}));
      const json& objects = doc["objects"];
      if (!objects.is_array()) {
        finished_ = true;
        return Problem("/objects", "", "'objects' must be a list of objects");
      }
      objects_ = &objects;
      return;
    }
    if (doc.is_object()) {  // a prefab: its root object, then its children, as a scene's roots
      out_.isPrefab = true;
      tasks_.push_back({&doc, "", "", 0, nullptr});
    } else {
      finished_ = true;
      Problem("", "",
              std::string("a scene file is an object {\"objects\": [...]} and a prefab file is one "
                          "object, not ") +
                  JsonText::TypeOf(doc));
    }
  }

  /// Builds the next objects, in file order, until about `objects` objects are made (one at
  /// least; a template's objects count as they are built; a prefab instance, a copy of its
  /// template, counts its objects and is made whole: one that would overrun the step waits for
  /// the next); once the last is built the references are resolved, a share of the step's count
  /// at a time. True when done.
  bool Next(size_t objects) {
    if (finished_) return true;
    const bool whole = objects == SIZE_MAX;
    const size_t start = made_;
    while (made_ == start || made_ - start < objects) {
      if (job_) {
        const size_t before = job_->builder->made_;
        const bool built =
            job_->builder->Next(whole ? SIZE_MAX : std::max<size_t>(1, objects - (made_ - start)));
        made_ += job_->builder->made_ - before;
        if (!built) break;
        FinishTemplate();
        continue;
      }
      if (tasks_.empty()) {
        if (next_ >= RootCount()) break;
        tasks_.push_back({&(*objects_)[next_], "/objects/" + std::to_string(next_), "", 0, nullptr});
        ++next_;
      }
      if (!whole) {
        // Every prefab the next object names (an instance's, those its overrides add, a
        // field's) has its template built first, over as many steps as it takes.
        if (const std::string* path = FirstUnbuiltPrefab(*tasks_.back().node, true)) {
          tried_->insert(*path);
          StartTemplate(*path);
          continue;
        }
        if (made_ > start && made_ - start + CopySize(*tasks_.back().node) > objects) break;
      }
      Task t = std::move(tasks_.back());
      tasks_.pop_back();
      // A plain object's children wait as tasks of their own (pushed last first: taken in order).
      std::vector<Task> children;
      auto o = BuildObject(*t.node, t.ptr, t.parentPath, t.depth, &children);
      for (auto c = children.rbegin(); c != children.rend(); ++c) tasks_.push_back(std::move(*c));
      if (!o) continue;
      if (t.parent)
        t.parent->AddDetachedChild(std::move(o));
      else
        out_.roots.push_back(std::move(o));
    }
    if (job_ || !tasks_.empty() || next_ < RootCount()) return false;
    if (!whole && made_ > start && made_ - start >= objects) return false;  // the references next
    const size_t share = made_ - start >= objects ? 1 : objects - (made_ - start);
    if (!ResolveRefs(whole ? SIZE_MAX : share * kRefsPerObject)) return false;
    finished_ = true;
    return true;
  }

  /// The prefab documents the templates built here were made from (for the caller to let go of
  /// where it likes).
  std::vector<nlohmann::json> TakeSpent() { return std::move(ownSpent_); }

 private:
  /// An object still to build: its node, where it is, and the object it goes under (null: a root).
  struct Task {
    const json* node;
    std::string ptr;
    std::string parentPath;
    int depth;
    SceneObject* parent;
  };
  size_t RootCount() const { return objects_ ? objects_->size() : 0; }

  /// A template's builder: the one that needs it, the prefab it builds, and the lists it shares.
  Builder(SceneBuild& out, const Builder* parent, std::string path)
      : out_(out), parent_(parent), path_(std::move(path)), tried_(parent->tried_), spent_(parent->spent_) {}

  /// Begins the template of the prefab at `path`, built by the steps that follow. One that uses
  /// itself (through the prefabs it uses), or a file that cannot be read, is left to its first
  /// instance: that builds it whole and reports what is wrong, as a build at once does.
  void StartTemplate(const std::string& path) {
    for (const Builder* b = this; b; b = b->parent_)
      if (b->path_ == path) return;
    auto job = std::make_unique<TemplateJob>();
    if (auto it = Offered().find(path); it != Offered().end()) {
      job->doc = std::move(it->second);
      Offered().erase(it);
    } else {
      SceneProblems unread;
      const std::filesystem::path file = AssetDatabase::SourcePath(path);
      std::error_code ec;
      if (file.empty() || !std::filesystem::is_regular_file(file, ec) ||
          !JsonText::ReadFile(file, path, job->doc, unread))
        return;
    }
    job->out.file = path;
    job->builder.reset(new Builder(job->out, this, path));  // (a constructor of its own kind)
    job->builder->Begin(job->doc);
    job_ = std::move(job);
  }

  /// A template built: into the prefab cache. (A broken one is not kept: its first instance
  /// builds it again, whole, and reports its problems where they are met.)
  void FinishTemplate() {
    std::unique_ptr<TemplateJob> job = std::move(job_);
    if (std::shared_ptr<Prefab> prefab = TemplateOf(job->out, job->builder->path_))
      AssetDatabase::AdoptPrefab(job->builder->path_, std::move(prefab));
    job->builder.reset();
    spent_->push_back(std::move(job->doc));
  }

  /// The objects a copy of the next object's template makes (1 for an object that is not an
  /// instance, or whose template is not built).
  size_t CopySize(const json& node) {
    auto p = node.find("prefab");
    if (p == node.end() || !p->is_string()) return 1;
    const std::string& path = p->get_ref<const std::string&>();
    if (auto it = copySizes_.find(path); it != copySizes_.end()) return it->second;
    if (!AssetDatabase::HasPrefab(path)) return 1;
    auto prefab = AssetDatabase::LoadPrefab(path);
    return copySizes_[path] = prefab && prefab->root ? CountObjects(*prefab->root) : 1;
  }

  /// The first prefab named in `node` that is neither in the prefab cache nor tried before (a
  /// broken one is not cached: it is tried once); a plain object's children are left to their
  /// own turns.
  const std::string* FirstUnbuiltPrefab(const json& node, bool top) {
    if (node.is_object()) {
      const bool plain = top && !node.contains("prefab");
      for (auto it = node.begin(); it != node.end(); ++it) {
        if (plain && it.key() == "children") continue;
        if (it.key() == "prefab" && it->is_string()) {
          const std::string& path = it->get_ref<const std::string&>();
          if (AssetDatabase::IsSafePath(path) && !AssetDatabase::HasPrefab(path) && !tried_->count(path))
            return &path;
        } else if (const std::string* found = FirstUnbuiltPrefab(*it, false)) {
          return found;
        }
      }
    } else if (node.is_array()) {
      for (const auto& v : node)
        if (const std::string* found = FirstUnbuiltPrefab(v, false)) return found;
    } else if (node.is_string() && !top) {
      // A field naming a prefab file ("prefabs/x.json") loads it too.
      const std::string& s = node.get_ref<const std::string&>();
      if (s.rfind("prefabs/", 0) == 0 && s.size() > 5 && s.compare(s.size() - 5, 5, ".json") == 0 &&
          AssetDatabase::IsSafePath(s) && !AssetDatabase::HasPrefab(s) && !tried_->count(s))
        return &s;
    }
    return nullptr;
  }

  static size_t CountObjects(const SceneObject& o) {
    size_t n = 1;
    for (const auto& c : o.children()) n += CountObjects(*c);
    return n;
  }

  // Records the problem and lets the caller go on. A single entry is enough to make
  // SceneBuild::ok() false, and ReadPrefab then refuses the whole prefab.
  void Problem(const std::string& pointer, const std::string& objectPath, std::string message) {
    SceneProblem p{out_.file, pointer, objectPath, std::move(message)};
    for (const auto& q : out_.problems)
      if (q == p) return;  // the same broken prefab used twice says so once
    out_.problems.push_back(std::move(p));
  }

  bool CheckKeys(const json& node, const std::string& ptr, const std::string& objPath,
                 const std::vector<std::string>& allowed, const char* what) {
    bool ok = true;
    for (const auto& [key, _] : node.items()) {
      bool known = false;
      for (const auto& a : allowed) known |= a == key;
      if (!known) {
        // The key is escaped because '/' and '~' have a special meaning in a JSON pointer.
        Problem(ptr + "/" + JsonText::EscapeKey(key), objPath,
                "unknown key '" + key + "' of " + what + DidYouMean(key, allowed));
        ok = false;
      }
    }
    return ok;
  }

  /// `later` set: a plain object's children are not built but added there (its prefab instances
  /// and their children are built whole).
  std::unique_ptr<SceneObject> BuildObject(const json& node, const std::string& ptr,
                                           const std::string& parentPath, int depth,
                                           std::vector<Task>* later = nullptr) {
    if (!node.is_object()) {
      Problem(ptr, parentPath,
              std::string("an object must be a JSON object {...}, not ") + JsonText::TypeOf(node));
      return nullptr;
    }
    if (depth > kMaxObjectDepth) {
      Problem(ptr, parentPath, "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
      return nullptr;
    }
    std::string name = "Object";
    // Until the prefab is read, an unnamed instance goes by its file's name in reports.
    if (auto p = node.find("prefab"); p != node.end() && p->is_string()) {
      std::string stem = std::filesystem::path(p->get<std::string>()).stem().string();
      if (!stem.empty() && stem.find('/') == std::string::npos) name = stem;
    }
    if (auto it = node.find("name"); it != node.end()) {
      if (!it->is_string()) {
        Problem(ptr + "/name", parentPath,
                std::string("'name' must be a string, not ") + JsonText::TypeOf(*it));
      } else {
        name = it->get<std::string>();
      }
    }
    if (name.find('/') != std::string::npos) {
      Problem(ptr + "/name", parentPath, "object name '" + name + "' must not contain '/'");
      name = "Object";
    }
    std::string objPath = parentPath + "/" + name;
    std::unique_ptr<SceneObject> obj;
    bool instance = node.contains("prefab");
    if (instance) {
      CheckKeys(node, ptr, objPath, kInstanceKeys, "a prefab instance");
      obj = InstantiatePrefab(node["prefab"], ptr + "/prefab", objPath);
      if (!obj) return nullptr;
      made_ += CountObjects(*obj) - 1;
      // An unnamed instance keeps the prefab root's name, and reports name it so.
      if (node.contains("name"))
        obj->name = name;
      else
        objPath = parentPath + "/" + obj->name;
    } else {
      CheckKeys(node, ptr, objPath, kObjectKeys, "an object");
      obj = World::CreateDetached(name);
    }
    ApplyBody(*obj, node, ptr, objPath, instance, depth, instance ? nullptr : later);
    if (instance) {
      if (auto it = node.find("overrides"); it != node.end())
        ApplyOverrides(*obj, *it, ptr + "/overrides", objPath, depth);
      MarkPointers(*obj, ptr);
    }
    out_.pointers[obj.get()] = ptr;
    ++made_;
    return obj;
  }

  void MarkPointers(const SceneObject& o, const std::string& ptr) {
    // try_emplace keeps an existing entry, so only objects copied from the prefab get the pointer
    // of the instance.
    out_.pointers.try_emplace(&o, ptr);
    for (const auto& c : o.children()) MarkPointers(*c, ptr);
  }

  // Loads the prefab through the asset layer and returns a detached copy of its root, or null
  // after reporting why. References inside the prefab were resolved against its own tree when its
  // file was built; they do not enter this Builder's queue.
  std::unique_ptr<SceneObject> InstantiatePrefab(const json& value, const std::string& ptr,
                                                 const std::string& objPath) {
    if (!value.is_string()) {
      Problem(ptr, objPath,
              std::string("'prefab' must be an asset path like \"prefabs/cup.json\", not ") +
                  JsonText::TypeOf(value));
      return nullptr;
    }
    std::string path = value.get<std::string>();
    if (!AssetDatabase::IsSafePath(path)) {
      Problem(ptr, objPath, "prefab path '" + path + "' must be relative to assets/ (no '..', not absolute)");
      return nullptr;
    }
    SceneProblems inner;
    std::string error;
    auto prefab = AssetDatabase::LoadPrefab(path, &error, &inner);
    if (!prefab) {
      // Problems found inside the prefab file are passed on unchanged, so they name that file and
      // the place in it. Those already listed are dropped, as several instances may share one
      // broken prefab.
      for (auto& p : inner) {
        bool dup = false;
        for (const auto& q : out_.problems) dup |= q == p;
        if (!dup) out_.problems.push_back(std::move(p));
      }
      // Without inner problems there is only the error text, which is reported at the instance. A
      // cycle is recognised by the start of that text, so this check depends on the wording used
      // by the asset layer.
      if (inner.empty())
        Problem(ptr, objPath,
                error.rfind("prefab cycle", 0) == 0
                    ? error
                    : "missing prefab '" + path + "'" + (error.empty() ? "" : ": " + error));
      return nullptr;
    }
    // What failed to load inside the prefab also counts for the file using it, once per distinct
    // entry.
    for (const auto& d : prefab->degraded)
      if (std::find(out_.degraded.begin(), out_.degraded.end(), d) == out_.degraded.end())
        out_.degraded.push_back(d);
    // The loaded prefab is shared between instances, so the body and overrides must work on a
    // copy.
    return World::CloneDetached(*prefab->root);
  }

  // The keys shared by objects, prefab instances and overrides (name is handled by the caller).
  void ApplyBody(SceneObject& obj, const json& node, const std::string& ptr, const std::string& objPath,
                 bool patch, int depth, std::vector<Task>* later = nullptr) {
    std::string error;
    auto bad = [&](const char* key, const std::string& message) {
      Problem(ptr + "/" + key, objPath, std::string("'") + key + "' " + message);
    };
    if (auto it = node.find("tag"); it != node.end()) {
      if (it->is_string())
        obj.tag = it->get<std::string>();
      else
        bad("tag", std::string("must be a string, not ") + JsonText::TypeOf(*it));
    }
    if (auto it = node.find("layer"); it != node.end()) {
      int layer = 0;
      if (JsonFieldReader::ReadLayer(*it, layer, error))
        obj.layer = layer;
      else
        bad("layer", error);
    }
    if (auto it = node.find("active"); it != node.end()) {
      if (it->is_boolean())
        obj.SetActive(it->get<bool>());
      else
        bad("active", std::string("must be true or false, not ") + JsonText::TypeOf(*it));
    }
    if (auto it = node.find("position"); it != node.end()) {
      Vec3 p = obj.localPosition();
      if (JsonFieldReader::ReadVec3(*it, p, true, error))
        obj.SetLocalPosition(p);
      else
        bad("position", error);
    }
    if (auto it = node.find("rotation"); it != node.end()) {
      Vec3 e{0, 0, 0};
      float z = 0;
      if (it->is_number()) {
        if (JsonFieldReader::ReadFloat(*it, z, error))
          obj.SetLocalEulerAngles({0, 0, z});
        else
          bad("rotation", error);
      } else if (JsonFieldReader::ReadVec3(*it, e, false, error)) {
        obj.SetLocalEulerAngles(e);
      } else {
        bad("rotation", "expects z degrees or [x, y, z] degrees");
      }
    }
    if (auto it = node.find("scale"); it != node.end()) {
      Vec3 s{1, 1, 1};
      float u = 1;
      if (it->is_number()) {
        if (JsonFieldReader::ReadFloat(*it, u, error))
          obj.SetLocalScale({u, u, u});
        else
          bad("scale", error);
      } else if (JsonFieldReader::ReadVec3(*it, s, true, error)) {
        obj.SetLocalScale(s);
      } else {
        bad("scale", error);
      }
    }
    if (auto it = node.find("components"); it != node.end()) {
      if (!it->is_array()) {
        bad("components", "must be a list of components [{\"type\": ...}]");
      } else {
        std::unordered_map<std::string, int>
            seen;  // patching: the n-th entry of a type patches the n-th component
        for (size_t i = 0; i < it->size(); ++i)
          ApplyComponent(obj, (*it)[i], ptr + "/components/" + std::to_string(i), objPath, patch, seen);
      }
    }
    if (auto it = node.find("children"); it != node.end()) {
      if (!it->is_array()) {
        bad("children", "must be a list of objects");
      } else {
        for (size_t i = 0; i < it->size(); ++i) {
          std::string at = ptr + "/children/" + std::to_string(i);
          if (later)
            later->push_back({&(*it)[i], std::move(at), objPath, depth + 1, &obj});
          else if (auto child = BuildObject((*it)[i], at, objPath, depth + 1))
            obj.AddDetachedChild(std::move(child));
        }
      }
    }
  }

  // Finds or creates the component for one entry, then lets JsonFieldReader fill its fields. An
  // entry without a known, concrete type is reported and skipped before the object is touched.
  // When patching, fields the entry leaves out keep the prefab's values.
  void ApplyComponent(SceneObject& obj, const json& entry, const std::string& ptr, const std::string& objPath,
                      bool patch, std::unordered_map<std::string, int>& seen) {
    if (!entry.is_object())
      return Problem(ptr, objPath,
                     std::string("a component is an object {\"type\": ...}, not ") + JsonText::TypeOf(entry));
    auto t = entry.find("type");
    if (t == entry.end() || !t->is_string())
      return Problem(ptr, objPath, "a component needs a \"type\" naming its class");
    std::string typeName = t->get<std::string>();
    const ComponentType* type = ComponentRegistry::Find(typeName);
    if (!type)
      return Problem(ptr + "/type", objPath,
                     "unknown component type '" + typeName + "'" + DidYouMean(typeName, ConcreteTypeNames()));
    if (!type->create)
      return Problem(ptr + "/type", objPath,
                     "'" + typeName + "' is a base class; name a concrete component type");
    Component* c = nullptr;
    if (patch) {
      // Counts entries per type name. With two Collider entries in the list, the second has want =
      // 1: the first Collider on the object lowers it to 0 and the next one is taken. want drops
      // only on a type match, because && skips the decrement otherwise.
      int want = seen[typeName]++;
      for (const auto& existing : obj.components())
        if (existing->TypeName() == typeName && want-- == 0) {
          c = existing.get();
          break;
        }
    }
    // Reached for plain objects, and for patches with more entries of a type than the object has
    // components; the surplus entries add new ones.
    if (!c) c = obj.AddComponent(type->create());
    if (auto e = entry.find("enabled"); e != entry.end()) {
      if (e->is_boolean())
        c->SetEnabled(e->get<bool>());
      else
        Problem(ptr + "/enabled", objPath, "'enabled' must be true or false");
    }
    // The reader appends to this Builder's problems and reference queue. A queued reference keeps
    // a raw pointer to the field, so the component must stay alive and in place until ResolveRefs;
    // moving the unique_ptr that owns its object does not disturb that.
    JsonFieldReader reader(entry, {out_.file, ptr, objPath, ""}, &obj, out_.problems, refs_);
    reader.SetDegradedSink(&out_.degraded);
    reader.Read(*c, kComponentReserved);
  }

  // Applies each change to the object its key names, relative to the instance root; "" and "."
  // mean the root itself. A bad entry is reported and skipped, and the others still apply.
  void ApplyOverrides(SceneObject& obj, const json& overrides, const std::string& ptr,
                      const std::string& objPath, int depth) {
    if (!overrides.is_object())
      return Problem(ptr, objPath, "'overrides' maps child paths to changes: {\"Lid/Knob\": {...}}");
    for (const auto& [path, patch] : overrides.items()) {
      std::string p = ptr + "/" + JsonText::EscapeKey(path);
      SceneObject* target = path.empty() || path == "." ? &obj : obj.Find(path);
      if (!target) {
        Problem(p, objPath,
                "the prefab has no child '" + path + "'" + DidYouMean(path, DescendantPaths(obj)));
        continue;
      }
      if (!patch.is_object()) {
        Problem(p, objPath, "an override is an object of changes {...}");
        continue;
      }
      std::string targetPath = objPath + (target == &obj ? "" : "/" + path);
      CheckKeys(patch, p, targetPath, kPatchKeys, "an override");
      if (auto n = patch.find("name"); n != patch.end()) {
        if (n->is_string())
          target->name = n->get<std::string>();
        else
          Problem(p + "/name", targetPath, "'name' must be a string");
      }
      // Patch mode is on, so component entries change existing components by type and order. The
      // raised depth makes children added through overrides count towards the nesting limit.
      ApplyBody(*target, patch, p, targetPath, true, depth + 1);
    }
  }

  // Lists descendants in the form used by override keys, such as "Lid" and "Lid/Knob", so that a
  // misspelled nested path is compared as a whole.
  static std::vector<std::string> DescendantPaths(const SceneObject& root) {
    std::vector<std::string> out;
    // A std::function rather than a plain lambda, because walk has to call itself by name.
    std::function<void(const SceneObject&, const std::string&)> walk = [&](const SceneObject& o,
                                                                           const std::string& prefix) {
      for (const auto& c : o.children()) {
        std::string p = prefix.empty() ? c->name : prefix + "/" + c->name;
        out.push_back(p);
        walk(*c, p);
      }
    };
    walk(root, "");
    return out;
  }

  // --- references ---

  // Walks `path` from `start` (or from the roots when start is null); on failure says where it stopped.
  SceneObject* Walk(SceneObject* start, const std::string& path, std::string& error) {
    SceneObject* cur = start;
    std::string walked = start ? "" : "";
    size_t pos = 0;
    bool first = start == nullptr;
    while (pos <= path.size()) {
      size_t slash = path.find('/', pos);
      std::string part = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
      pos = slash == std::string::npos ? path.size() + 1 : slash + 1;
      if (part.empty() || part == ".") continue;
      if (first) {
        first = false;
        for (auto& r : out_.roots)
          if (r->name == part) {
            cur = r.get();
            break;
          }
        if (!cur) {
          std::vector<std::string> names;
          for (auto& r : out_.roots) names.push_back(r->name);
          error = "no object '" + part + "' at the scene root" + DidYouMean(part, names);
          return nullptr;
        }
        walked = "/" + part;
        continue;
      }
      if (part == "..") {
        if (!cur->parent()) {
          error = "'" + cur->name + "' has no parent";
          return nullptr;
        }
        cur = cur->parent();
        continue;
      }
      SceneObject* next = nullptr;
      for (const auto& c : cur->children())
        if (c->name == part) {
          next = c.get();
          break;
        }
      if (!next) {
        error = "no object '" + part + "' under '" + cur->name + "'" + DidYouMean(part, ChildNames(*cur));
        return nullptr;
      }
      cur = next;
    }
    if (!cur) error = "the path names no object";
    return cur;
  }

  /// Resolves up to `count` of the references left; true once none is left.
  bool ResolveRefs(size_t count) {
    for (; refsDone_ < refs_.size() && count > 0; ++refsDone_, --count) {
      PendingRef& r = refs_[refsDone_];
      auto fail = [&](const std::string& message) { Problem(r.where.pointer, r.where.objectPath, message); };
      SceneObject* target = nullptr;
      std::string error;
      if (!r.path.empty() && r.path[0] == '/') {
        target = Walk(nullptr, r.path, error);
      } else if (r.path == "." || r.path == ".." || r.path.rfind("./", 0) == 0 ||
                 r.path.rfind("../", 0) == 0) {
        target = Walk(r.from, r.path, error);
      } else {
        fail("reference '" + r.path +
             "' must start with '/' (from the scene root) or './' or '../' (from this object)");
        continue;
      }
      if (!target) {
        fail("dangling reference '" + r.path + "': " + error);
        continue;
      }
      const ComponentType* type = r.fieldType;
      if (!r.typeName.empty()) {
        type = ComponentRegistry::Find(r.typeName);
        if (!type) {
          fail("unknown component type '" + r.typeName + "' in a reference" +
               DidYouMean(r.typeName, AllTypeNames()));
          continue;
        }
      }
      if (!type) {
        r.ref->SetObject(target);
        continue;
      }
      Component* c = type->findOn(*target);
      if (!c) {
        fail("reference '" + r.path + "' names an object without " + WithArticle(type->name));
        continue;
      }
      if (r.fieldType && !r.fieldType->isInstance(*c)) {
        fail("reference '" + r.path + "': " + WithArticle(type->name) + " is not " +
             WithArticle(r.fieldType->name));
        continue;
      }
      // A scene-object field with a "type" only checks that the object has that component.
      if (r.fieldType)
        r.ref->SetObject(c);
      else
        r.ref->SetObject(target);
    }
    if (refsDone_ < refs_.size()) return false;
    refs_.clear();
    refsDone_ = 0;
    return true;
  }

  /// A prefab's template on its way: the document (kept while it builds) and its builder.
  struct TemplateJob {
    nlohmann::json doc;
    SceneBuild out;
    std::unique_ptr<Builder> builder;
  };

  SceneBuild& out_;
  std::vector<PendingRef> refs_;
  size_t refsDone_ = 0;
  const json* objects_ = nullptr;  // the scene's roots, while they are built a few at a time
  size_t next_ = 0;
  std::vector<Task> tasks_;
  size_t made_ = 0;
  bool finished_ = false;
  const Builder* parent_ = nullptr;  // (a template's builder: the builder that needs it)
  std::string path_;                 // (a template's builder: its prefab)
  std::unique_ptr<TemplateJob> job_;
  std::set<std::string> ownTried_;  // prefabs whose template was begun (shared by the builders below)
  std::set<std::string>* tried_;
  std::vector<nlohmann::json> ownSpent_;  // documents templates were built from
  std::vector<nlohmann::json>* spent_;
  std::unordered_map<std::string, size_t> copySizes_;
};

}  // namespace

struct SceneBuilder::Impl {
  explicit Impl(std::string file) { out.file = std::move(file); }
  SceneBuild out;
  Builder builder{out};
};

SceneBuilder::SceneBuilder(const nlohmann::json& doc, std::string file)
    : impl_(std::make_unique<Impl>(std::move(file))) {
  impl_->builder.Begin(doc);
}

SceneBuilder::~SceneBuilder() = default;

bool SceneBuilder::Step(size_t objects) { return done_ = done_ || impl_->builder.Next(objects); }

SceneBuild SceneBuilder::Take() { return std::move(impl_->out); }

std::vector<nlohmann::json> SceneBuilder::TakeDocuments() { return impl_->builder.TakeSpent(); }

// Object addresses survive the return, since the roots are held by unique_ptr, so the resolved
// references and the keys of the pointers map stay valid.
SceneBuild SceneLoader::BuildJson(const nlohmann::json& doc, const std::string& file) {
  SceneBuild out;
  out.file = file;
  Builder(out).BuildDocument(doc);
  return out;
}

// When parsing fails, the returned build has no roots and carries the problems instead.
SceneBuild SceneLoader::BuildText(std::string_view text, const std::string& file) {
  SceneBuild out;
  out.file = file;
  nlohmann::json doc;
  if (!JsonText::Parse(text, file, doc, out.problems)) return out;
  return BuildJson(doc, file);
}

// path is where the file is read from; file is only the name that reports use, so the two may
// differ.
SceneBuild SceneLoader::BuildFile(const std::filesystem::path& path, const std::string& file) {
  SceneBuild out;
  out.file = file;
  nlohmann::json doc;
  if (!JsonText::ReadFile(path, file, doc, out.problems)) return out;
  return BuildJson(doc, file);
}

// The path is checked before it is turned into a file location, and a refusal comes back as a
// problem in an otherwise empty build.
SceneBuild SceneLoader::BuildAsset(const std::string& assetPath) {
  if (!AssetDatabase::IsSafePath(assetPath)) {
    SceneBuild out;
    out.file = assetPath;
    out.problems.push_back(
        {assetPath, "", "", "asset path must be relative to assets/ (no '..', not absolute)"});
    return out;
  }
  return BuildFile(AssetDatabase::SourcePath(assetPath), assetPath);
}

void SceneLoader::OfferParsed(const std::string& path, nlohmann::json doc) {
  Offered().insert_or_assign(path, std::move(doc));
}

void SceneLoader::DropOffered() { Offered().clear(); }

std::vector<nlohmann::json> SceneLoader::TakeOffered() {
  std::vector<nlohmann::json> docs;
  for (auto& [_, doc] : Offered()) docs.push_back(std::move(doc));
  Offered().clear();
  return docs;
}

namespace {
// The asset layer caches prefabs but cannot read scene files: the scene layer hands it the reader.
std::shared_ptr<Prefab> ReadPrefab(const std::filesystem::path& file, const std::string& path,
                                   SceneProblems& problems) {
  SceneBuild build;
  if (auto it = Offered().find(path); it != Offered().end()) {
    build = SceneLoader::BuildJson(it->second, path);
    Offered().erase(path);
  } else {
    build = SceneLoader::BuildFile(file, path);
  }
  std::shared_ptr<Prefab> prefab = TemplateOf(build, path);
  if (!prefab) problems.insert(problems.end(), build.problems.begin(), build.problems.end());
  return prefab;
}

// The variable exists so that its initializer runs the registration at program start. If this
// source file is not linked in, no reader is set from here.
[[maybe_unused]] const bool g_prefabReader = [] {
  AssetDatabase::SetPrefabReader(ReadPrefab);
  return true;
}();
}  // namespace

}  // namespace eng
