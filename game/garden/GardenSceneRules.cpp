// What a scene must supply for the garden: patches with their three drop areas and parts, tools
// that can reach those areas, a can with its water layers and spout, and a tap with its handle.
#include <string>
#include <vector>

#include "engine/anim/AnimationPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneRules.h"
#include "game/garden/CollisionForWater.h"
#include "game/garden/MudDigging.h"
#include "game/garden/SeedBag.h"
#include "game/garden/ShovalCollision.h"
#include "game/garden/WaterCan.h"
#include "game/garden/WaterCanFill.h"
#include "game/placement/Interactable.h"
#include "game/placement/PlacingObjectData.h"

namespace game {
namespace {

using eng::RuleReport;
using eng::SceneObject;
using eng::SceneRules;

/// Whether `item` lists `area` among the areas it may be dropped into.
bool Accepts(const Interactable& item, const eng::Collider2D* area) {
  // Compares the collider objects themselves, so another area of the same size or at the same
  // place does not count. Callers test `area` for null first, since null could otherwise match an
  // unset entry of the list.
  for (const auto& c : item.arrayOfAreasToCollideWith)
    if (c.get() == area) return true;
  return false;
}

void PatchRules() {
  // The spout and the shovel both read MudDigging from the object of the collider they hit, so the
  // patch needs a collider on its own object and not just on a child.
  SceneRules::Require<MudDigging, eng::Collider2D>();
  // grownSound and grownSparkle are left off this list, because MudDigging::Cheer tests each one
  // and does without it.
  for (const char* f : {"DigArea", "SeedArea", "AfterDigArea", "Flower", "FlowerImage"})
    SceneRules::RequireField<MudDigging>(f);
  // ChooseFlower shows the sown kind by changing the sprite of this renderer; without one the seed
  // bag's choice would have no effect.
  SceneRules::RequireOnTarget<MudDigging, eng::SpriteRenderer>("Flower");
  SceneRules::Add(
      "a MudDigging is a root object tagged \"MudArea\" with children 0 to 3 (soil, mound, surface, hole)",
      [](const SceneObject& o, RuleReport& r) {
        if (!o.GetComponent<MudDigging>()) return;
        // PatchOf climbs from the tool to the root and looks for the tag and the MudDigging there
        // alone. Under a parent object, the climb would end at that parent and the shovel would
        // not start to dig.
        if (o.parent())
          r.Problem(o, "a mud patch must be a root object: the tools look for their topmost ancestor");
        // PatchOf, the spout and the shovel's search for an unready patch all compare this tag
        // before they look for a MudDigging.
        if (o.tag != kMudAreaTag) r.Problem(o, "a mud patch must be tagged \"MudArea\"");
        // DigStep switches children 1, 2 and 3 through ShowPart, which passes over a missing child
        // without a word, so a gap would show only as a wrong picture in play.
        if (o.childCount() < 4) r.Problem(o, "a mud patch needs children 0 to 3: soil, mound, surface, hole");
      });
  SceneRules::Add(
      "a MudDigging's three areas are placing areas inside the patch, only DigArea enabled at the start",
      [](const SceneObject& o, RuleReport& r) {
        const auto* patch = o.GetComponent<MudDigging>();
        if (!patch) return;
        // Each entry pairs an area with the enabled state it must have at the start, so one loop
        // can check all three and name the one at fault.
        struct Area {
          const char* name;
          const eng::BoxCollider2D* box;
          bool enabled;
        };
        for (const Area& a :
             {Area{"DigArea", patch->DigArea.get(), true}, Area{"SeedArea", patch->SeedArea.get(), false},
              Area{"AfterDigArea", patch->AfterDigArea.get(), false}}) {
          if (!a.box) continue;  // the field rule names it
          const auto* pod = a.box->gameObject()->GetComponent<PlacingObjectData>();
          // An area with no points passes if isAutoGet is set; only an empty list without that
          // flag is reported.
          if (!pod)
            r.Problem(o, std::string(a.name) + " is not a placing area");
          else if (pod->arrayOfPoints.empty() && !pod->isAutoGet)
            r.Problem(o, std::string(a.name) + " has no point for the tool to settle on");
          bool inside = false;
          // The walk begins at the area's own object, so an area on the patch object itself counts
          // as inside, as does one nested at any depth.
          for (const SceneObject* up = a.box->gameObject(); up; up = up->parent())
            inside = inside || up == &o;
          if (!inside)
            r.Problem(o, std::string(a.name) + " lies outside the patch: the tool would not find it");
          // The enabled flags carry the order of planting. Digging ends by disabling DigArea and
          // enabling SeedArea, and covering ends by disabling AfterDigArea, so a wrong flag at the
          // start would let a stage be entered out of turn.
          if (a.box->enabled() != a.enabled)
            r.Problem(o, std::string(a.name) + (a.enabled ? " must be enabled" : " must be disabled") +
                             " at the start");
        }
      });
  SceneRules::Add("a mud patch's flower starts below full size, so that watering shows",
                  [](const SceneObject& o, RuleReport& r) {
                    const auto* patch = o.GetComponent<MudDigging>();
                    // FlowerGrowing returns at once when scale x is 1 or more, so such a flower
                    // would also miss its cheer. An unset Flower is left to the field rule above.
                    if (patch && patch->Flower && patch->Flower->localScale().x >= 1)
                      r.Problem(o, "the Flower starts at scale 1 or more: it would never grow");
                  });
}

void ToolRules() {
  SceneRules::RequireField<ShovalCollision>("Shoval");
  SceneRules::RequireField<ShovalCollision>("diggingSound");
  SceneRules::Add("a shovel has its soil image as its first child", [](const SceneObject& o, RuleReport& r) {
    const auto* s = o.GetComponent<ShovalCollision>();
    // A missing Shoval is left to the field rule above, so it is not reported a second time here.
    if (!s || !s->Shoval) return;
    const SceneObject* shovel = s->Shoval->gameObject();
    // ShovalCollision takes child 0 as the soil it carries: SetSoil changes that child's opacity
    // and SetOrders its sorting order. Any other child order would fade the wrong picture.
    const SceneObject* soil = shovel->GetChild(0);
    if (!soil || !soil->GetComponent<eng::SpriteRenderer>())
      r.Problem(o,
                "the shovel " + shovel->Path() + " needs a soil image (a SpriteRenderer) as its first child");
  });
  SceneRules::Require<SeedBag, Interactable>();
  SceneRules::Add(
      "a seed bag has its seed particles on its first child", [](const SceneObject& o, RuleReport& r) {
        if (!o.GetComponent<SeedBag>()) return;
        const SceneObject* first = o.GetChild(0);
        if (!first || !first->GetComponent<eng::ParticleSystem>())
          r.Problem(o, "a seed bag needs a ParticleSystem (the falling seeds) on its first child");
      });
  // This rule takes all the roots at once instead of one object, because a tool and the patches it
  // serves lie in different trees.
  SceneRules::AddRule(
      "the garden's tools can reach every patch: the shovel its dig and covering areas, every seed bag the "
      "seed "
      "area, and every bag's numberOfBag is a flower of every patch",
      [](const std::vector<const SceneObject*>& roots, RuleReport& r) {
        // A prefab is checked by itself, so the tools and patches that belong together need not
        // both be in it.
        if (r.build().isPrefab) return;
        // Gathered once and then held against each tool: 2 shovels and 3 patches with both areas
        // set make 2 x 3 x 2 = 12 look-ups.
        auto patches = eng::ComponentsUnder<MudDigging>(roots);
        for (const ShovalCollision* s : eng::ComponentsUnder<ShovalCollision>(roots)) {
          if (!s->Shoval) continue;
          // SeedArea is not asked of the shovel, which only digs and covers; the loop over the
          // seed bags checks that one.
          for (const MudDigging* p : patches)
            for (const eng::Collider2D* area : {static_cast<const eng::Collider2D*>(p->DigArea.get()),
                                                static_cast<const eng::Collider2D*>(p->AfterDigArea.get())})
              if (area && !Accepts(*s->Shoval, area))
                r.Problem(*s->Shoval->gameObject(), "the shovel does not list " + area->gameObject()->Path() +
                                                        " in arrayOfAreasToCollideWith");
        }
        for (const SeedBag* b : eng::ComponentsUnder<SeedBag>(roots)) {
          const auto* item = b->gameObject()->GetComponent<Interactable>();
          for (const MudDigging* p : patches) {
            // A bag without an Interactable skips only this test, as the Require rule above
            // reports it; its numberOfBag is still checked below.
            if (item && p->SeedArea && !Accepts(*item, p->SeedArea.get()))
              r.Problem(*b->gameObject(), "the seed bag does not list " + p->SeedArea->gameObject()->Path() +
                                              " in arrayOfAreasToCollideWith");
            // The number must fit each patch, since a bag may be used on any of them. With 3
            // FlowerImages, 0 to 2 pass while -1 and 3 are reported; with an empty list every bag
            // is reported. In play ChooseFlower would only log a warning and keep the old sprite.
            if (b->numberOfBag < 0 || b->numberOfBag >= static_cast<int>(p->FlowerImage.size()))
              r.Problem(*b->gameObject(), "numberOfBag " + std::to_string(b->numberOfBag) +
                                              " is not a FlowerImage of " + p->gameObject()->Path());
          }
        }
      });
}

void WaterRules() {
  SceneRules::Require<WaterCan, Interactable>();
  for (const char* f : {"LowerLayer", "UpperLayer", "CanToRotate", "waterParticles", "WaterSound", "CFW"})
    SceneRules::RequireField<WaterCan>(f);
  SceneRules::Add("a WaterCan's water layers are sliced (their heights are the level)",
                  [](const SceneObject& o, RuleReport& r) {
                    const auto* can = o.GetComponent<WaterCan>();
                    if (!can) return;
                    // An unset layer is passed over here, as the field rule above already names
                    // it.
                    for (const eng::SpriteRenderer* layer : {can->LowerLayer.get(), can->UpperLayer.get()})
                      if (layer && layer->drawMode != eng::SpriteDrawMode::sliced)
                        r.Problem(*layer->gameObject(),
                                  "a water layer must be drawn sliced: its height is the water level");
                  });
  SceneRules::Require<CollisionForWater, eng::Collider2D>();
  // Without WC the spout's trigger methods start no watering and grow no flower, and they log
  // nothing about it.
  SceneRules::RequireField<CollisionForWater>("WC");
  SceneRules::Add("a CollisionForWater's collider is a trigger", [](const SceneObject& o, RuleReport& r) {
    if (!o.GetComponent<CollisionForWater>()) return;
    // The spout works through the OnTrigger methods alone, so a solid collider would never start
    // the watering. A missing collider is reported by the Require rule above.
    const auto* c = o.GetComponent<eng::Collider2D>();
    if (c && !c->isTrigger) r.Problem(o, "the spout's collider must be a trigger");
  });
  SceneRules::Require<WaterCanFill, eng::AudioSource>();
  for (const char* f :
       {"WaterCan", "CheckChildOf", "TapToPress", "TapOn", "TapOff", "GroundSplash", "TapClick"})
    SceneRules::RequireField<WaterCanFill>(f);
  // The field refers to some object; this makes sure that the object really carries a WaterCan.
  SceneRules::RequireOnTarget<WaterCanFill, WaterCan>("WaterCan");
  SceneRules::RequireOnTarget<WaterCanFill, eng::BoxCollider2D>("TapToPress");
  SceneRules::RequireOnTarget<WaterCanFill, eng::AnimationPlayer>("TapToPress");
  SceneRules::Add(
      "a tap's handle has the water stream as its first child, and the can can stand under the tap",
      [](const SceneObject& o, RuleReport& r) {
        const auto* tap = o.GetComponent<WaterCanFill>();
        if (!tap) return;
        if (tap->TapToPress && tap->TapToPress->childCount() == 0)
          r.Problem(o, "the tap handle needs the water stream as its first child");
        if (!tap->CheckChildOf || !tap->WaterCan) return;
        // CheckChildOf is a point, and its parent is the placing area the can is dropped into. If
        // the point has no parent, pod and col both stay null and the report below covers that
        // case too.
        const SceneObject* area = tap->CheckChildOf->parent();
        const auto* pod = area ? area->GetComponent<PlacingObjectData>() : nullptr;
        const auto* col = area ? area->GetComponent<eng::Collider2D>() : nullptr;
        const auto* can = tap->WaterCan->GetComponent<Interactable>();
        // Both are needed: PlacingObjectData makes the parent a placing area, and the collider is
        // what the can's list of areas is searched for.
        if (!pod || !col) {
          r.Problem(o, "CheckChildOf must be a point of a placing area (the spot under the tap)");
        } else if (can && !Accepts(*can, col)) {
          r.Problem(o, "the can does not list the spot under the tap (" + area->Path() + ") among its areas");
        }
      });
}

// The initialiser of this constant runs the three functions once during static initialisation, so
// the rules register themselves and no other code has to call in here.
const bool kRegistered = [] {
  PatchRules();
  ToolRules();
  WaterRules();
  return true;
}();

}  // namespace
}  // namespace game
