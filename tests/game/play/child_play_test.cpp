// Play scripts on the two shipped rooms as a young child plays them: the things a child runs
// into (items lost under their holder, a garment that vanishes behind legs, a mother shrunk to
// the bar's size, a seat that does not take a character held by the head, the boy strumming on
// the sofa), what should be heard, the faces, the back key and the framing on 4:3 to 21:9.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/AnimationPlayer.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneChecker.h"
#include "engine/store/SettingsStore.h"
#include "game/characters/CharacterBarController.h"
#include "game/characters/CharacterManager.h"
#include "game/characters/ClothAttacherObjects.h"
#include "game/common/Framing.h"
#include "game/placement/Interactable.h"
#include "game/placement/PlacingObjectData.h"
#include "game/shell/BuildList.h"
#include "tests/game/play/PlaySceneTest.h"
#include "tests/scenes/RulesTestSupport.h"

namespace game {
namespace {

using eng::SceneObject;
using eng::Vec3;

constexpr const char* kKitchen = "3.KitchenLiving";
constexpr const char* kBedroom = "4.BedRoom";
constexpr const char* kBar = "/Main Camera/CharacterBar/Bar";

class ChildPlay : public PlaySceneTest {
 protected:
  void Open(const std::string& scene) { Play(scene, CharacterBarController::kMoveSeconds + 0.1f); }

  void ToggleBar() {
    Tap("/Main Camera/CharacterBar/BarCanvas/BarButton");
    Seconds(CharacterBarController::kMoveSeconds + 0.1f);
  }

  /// Whether a voice of a clip whose name contains `part` plays now.
  bool Hearing(const std::string& part) {
    for (const auto& v : E().audio().voices())
      if (v.clipName.find(part) != std::string::npos) return true;
    return false;
  }
  /// Whether such a voice starts within `seconds`, looking every frame.
  bool HeardWithin(const std::string& part, float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) {
      if (Hearing(part)) return true;
      Frames(1);
    }
    return Hearing(part);
  }
  /// Lets the voices of the last moments end, so that the next check hears only what follows.
  void Hush() { Seconds(2.5f); }

  /// The object the finger would take at `world`: touches, looks, lets go where it was.
  SceneObject* TakenAt(Vec3 world) {
    eng::test::TouchDownWorld(world);
    Frames(1);
    SceneObject* taken = ItemMover::selectedItem.get();
    eng::test::TouchUpWorld(world);
    Frames(1);
    Seconds(0.6f);
    return taken;
  }

  static eng::AnimationPlayer* Anim(SceneObject* o) { return o->GetComponent<eng::AnimationPlayer>(); }
  static bool FaceShown(SceneObject* who, const std::string& face) {
    SceneObject* f = who->Find("Head")->Find(face);
    return f && f->activeSelf();
  }
  static int Order(SceneObject* o) { return o->GetComponent<Interactable>()->GetLowesetSortingOrder(); }
};

// 1. An item in either hand is on top of its holder, and a touch takes the item.
TEST_F(ChildPlay, AnItemInEitherHandIsTakenOutNotTheWholeCharacter) {
  Open(kKitchen);
  SceneObject* boy = E().FindObject("Boy");
  struct Case {
    const char* item;
    const char* hand;
  } cases[] = {{"/Items/Apple", "PlacingObjectForLeftHand"}, {"/Items/Orange", "PlacingObjectForRightHand"}};
  for (const auto& c : cases) {
    SceneObject* item = At(c.item);
    SceneObject* hand = boy->Find(c.hand);
    Carry(item, hand->position());
    Seconds(0.5f);
    ASSERT_EQ(item->parent(), hand->GetChild(0)) << c.hand;
    auto* held = item->GetComponent<Interactable>();
    EXPECT_GT(held->GetHighestSortingOrderTapping(),
              boy->GetComponent<Interactable>()->GetHighestSortingOrderTapping())
        << c.hand << ": the held item draws above every part of its holder";
    EXPECT_EQ(TakenAt(item->position()), item) << c.hand;
    Seconds(0.5f);
  }
}

// 2. A garment swapped off lands where the child sees it and can take it again.
TEST_F(ChildPlay, AGarmentTakenOffLandsBesideTheCharacterAndCanBeTakenAgain) {
  Open(kBedroom);
  SceneObject* girl = E().FindObject("Girl");
  SceneObject* party = At("/Bedroom/Wardrobe/Shelf/P0/GirlParty");
  Carry(party, girl->position() + Vec3(0.1f, 1.4f, 0));
  Seconds(1.0f);
  auto* item = party->GetComponent<ClothAttacherObjects>();
  EXPECT_EQ(girl->GetComponent<CharacterManager>()->currentDressNumber, 1) << "she wears the party dress";
  EXPECT_EQ(item->currentIndexHolding, 0) << "the item is now her everyday dress";
  eng::Bounds body = girl->GetComponent<eng::Collider2D>()->bounds();
  EXPECT_FALSE(body.Contains({party->position().x, party->position().y})) << "not behind her legs";
  EXPECT_EQ(TakenAt(party->position()), party);
}

// 3. Each garment index is one recognisable garment for the whole family: its main colour (the
// most used fill of its picture) is the same on every body, and the folded look matches too.
std::string MainFill(const std::string& file) {
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  std::map<std::string, int> count;
  static const std::regex fill("fill=\"(#[0-9a-fA-F]{6})\"");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), fill); it != std::sregex_iterator(); ++it)
    ++count[(*it)[1].str()];
  std::string best;
  int most = 0;
  for (const auto& [colour, n] : count)
    if (n > most && colour != "#ffffff") best = colour, most = n;
  return best;
}

TEST_F(ChildPlay, EveryGarmentIndexLooksTheSameOnEveryMemberOfTheFamily) {
  const std::string here = __FILE__;
  const std::string art = here.substr(0, here.rfind("tests/game/play/")) + "assets/art/characters/";
  for (const char* garment : {"dress_1", "dress_2", "dress_3", "shoes_1", "shoes_2"}) {
    for (const char* look : {"", "_folded"}) {
      std::string momColour = MainFill(art + "mom/" + garment + look + ".svg");
      ASSERT_FALSE(momColour.empty()) << garment << look;
      for (const char* who : {"dad", "girl", "boy"})
        EXPECT_EQ(MainFill(art + who + "/" + garment + look + ".svg"), momColour)
            << who << " " << garment << look;
    }
  }
}

TEST_F(ChildPlay, AGarmentHeldOverACharacterLeavesTheFaceInSight) {
  Open(kBedroom);
  SceneObject* dad = E().FindObject("Dad");
  SceneObject* party = At("/Bedroom/Wardrobe/Shelf/P1/BoyParty");
  Vec3 from = party->position();
  Vec3 chest = dad->position() + Vec3(0, 2.0f, 0);
  eng::test::TouchDownWorld(from);
  Frames(1);
  ASSERT_EQ(ItemMover::selectedItem.get(), party);
  for (int i = 1; i <= 6; ++i) {
    eng::test::TouchMoveWorld(from + (chest - from) * (float(i) / 6));
    Frames(1);
  }
  eng::Bounds held = party->GetComponent<eng::SpriteRenderer>()->bounds();
  SceneObject* face = dad->Find("Head")->Find("face_happy");
  EXPECT_LT(held.max.y, face->GetComponent<eng::SpriteRenderer>()->bounds().min.y)
      << "the face stays in sight";
  eng::test::TouchUpWorld(chest);
  Frames(1);
  Seconds(0.8f);
  // Dropped there it dresses him in the boy's party clothes: the same purple top with stars.
  EXPECT_EQ(dad->GetComponent<CharacterManager>()->currentDressNumber, 1);
}

// 4. A character taken from the bar is at room size in the room, seated or standing.
TEST_F(ChildPlay, AMotherTakenFromTheBarAndSeatedIsAtRoomSize) {
  Open(kKitchen);
  ToggleBar();
  SceneObject* mom = At(std::string(kBar) + "/P0/Mom");
  SceneObject* seat = At("/Kitchen/ChairLeft/Seat/P0");
  Carry(mom, seat->position() + Vec3(0, 0.3f, 0), {0, 1.0f, 0});
  Seconds(0.6f);
  ASSERT_EQ(mom->parent(), seat);
  EXPECT_NEAR(mom->localScale().x, 1.0f, 1e-3f) << "room size, as the boy";
  EXPECT_NEAR(E().FindObject("Boy")->localScale().x, 1.0f, 1e-3f);
}

// 5. The boy plays only at his playing place; seated on the sofa he sits.
TEST_F(ChildPlay, TheBoyPlaysOnlyAtHisPlaceAndSitsOnTheSofa) {
  Open(kKitchen);
  SceneObject* boy = E().FindObject("Boy");
  EXPECT_EQ(Anim(boy)->currentClipName(), "PlayGuitar") << "at his place by the guitar he plays";
  EXPECT_TRUE(Hearing("guitar_loop")) << "with the guitar's music";
  // With music switched off in the settings ("Volume") he plays on, silently; the sound-effects
  // switch leaves the instrument's music alone; music switched on, it comes back.
  E().settings().SetInt("Music", 0);
  Frames(2);
  EXPECT_TRUE(Hearing("guitar_loop"));
  E().settings().SetInt("Music", 1);
  E().settings().SetInt("Volume", 0);
  Frames(2);
  EXPECT_EQ(Anim(boy)->currentClipName(), "PlayGuitar");
  EXPECT_FALSE(Hearing("guitar_loop"));
  E().settings().SetInt("Volume", 1);
  Frames(2);
  EXPECT_TRUE(Hearing("guitar_loop"));
  SceneObject* sofa = At("/Living/Sofa/Seats/P0");
  Carry(boy, sofa->position() + Vec3(0, 0.3f, 0), {0, 1.0f, 0});
  Seconds(1.0f);
  ASSERT_EQ(boy->parent(), sofa);
  EXPECT_EQ(Anim(boy)->currentClipName(), "Sit");
  EXPECT_FALSE(Hearing("guitar_loop"));
  // Back at his place he plays again.
  Carry(boy, At("/Living/InstrumentSpot/PlayingPlace")->position(), {0, 1.0f, 0});
  Seconds(1.0f);
  EXPECT_EQ(Anim(boy)->currentClipName(), "PlayGuitar");
}

// 6. Starting items on furniture have the depth the same drop would give them.
TEST_F(ChildPlay, ItemsThatStartOnFurnitureAreDrawnAsADropThereWouldDrawThem) {
  struct Case {
    const char* scene;
    const char* item;
    const char* area;
  } cases[] = {{kKitchen, "/Kitchen/Table/Area/P1/Banana", "/Kitchen/Table/Area"},
               {kKitchen, "/Kitchen/Shelf/Area/P0/Cup2", "/Kitchen/Shelf/Area"},
               {kKitchen, "/Kitchen/Counter/Area/P0/Melon", "/Kitchen/Counter/Area"},
               {kBedroom, "/Bedroom/Wardrobe/Shelf/P0/GirlParty", "/Bedroom/Wardrobe/Shelf"},
               {kBedroom, "/Bedroom/Nightstand/Top/P0/Apple", "/Bedroom/Nightstand/Top"}};
  for (const auto& c : cases) {
    Open(c.scene);
    int dropOrder = At(c.area)->GetComponent<PlacingObjectData>()->getSortingOrderToPlace();
    EXPECT_EQ(Order(At(c.item)), dropOrder) << c.item;
    EXPECT_LT(Order(At(c.item)), 1) << c.item << ": behind anyone standing in front";
  }
}

// 7. Nothing rests under a button, and buttons sit where no character stands.
TEST_F(ChildPlay, NothingRestsUnderAButtonAndButtonsSitAboveTheFamily) {
  for (const char* scene : {kKitchen, kBedroom}) {
    Open(scene);
    const std::string arrowPath = std::string("/Main Camera/") +
                                  (scene == std::string(kKitchen) ? "ToBedroom" : "ToKitchen") +
                                  "/SceneButton";
    eng::Camera* cam = eng::Camera::main();
    eng::Bounds toggle = eng::UIRect::ScreenRectOf(At("/Main Camera/CharacterBar/BarCanvas/BarButton"));
    // A cup (an apple in the bedroom) let go on the floor under the bar's button slides out.
    SceneObject* item =
        At(scene == std::string(kKitchen) ? "/Items/Cup" : "/Bedroom/Nightstand/Top/P0/Apple");
    Vec3 under = cam->ScreenToWorldPoint({toggle.center().x, toggle.center().y, 0});
    under.z = 0;
    Carry(item, under);
    Seconds(1.0f);
    eng::Bounds b = item->GetComponent<eng::SpriteRenderer>()->bounds();
    Vec3 lo = cam->WorldToScreenPoint({b.min.x, b.min.y, 0}),
         hi = cam->WorldToScreenPoint({b.max.x, b.max.y, 0});
    EXPECT_FALSE(toggle.Intersects(eng::Bounds{{lo.x, lo.y}, {hi.x, hi.y}}))
        << scene << ": it rests in sight";
    EXPECT_EQ(TakenAt(item->position()), item) << scene;
    // The arrow sits above every head while the bar is closed, and is away while it is open.
    eng::Bounds arrow = eng::UIRect::ScreenRectOf(At(arrowPath));
    for (const char* who : {"Mom", "Dad", "Girl", "Boy"}) {
      SceneObject* o = E().FindObject(who);
      if (!o || o->GetComponent<CharacterManager>()->isInCharacterBar) continue;
      float top = 0;
      for (auto* r : o->GetComponentsInChildren<eng::SpriteRenderer>(false))
        top = std::max(top, r->bounds().max.y);
      // Standing anywhere on the back strip, the tallest head stays below the arrow.
      top += 0.5f;
      EXPECT_LT(cam->WorldToScreenPoint({0, top, 0}).y, arrow.min.y) << scene << ": " << who;
    }
    ToggleBar();
    EXPECT_FALSE(At(arrowPath)->activeInHierarchy()) << scene << ": the lowered view brings heads up there";
    ToggleBar();
    EXPECT_TRUE(At(arrowPath)->activeInHierarchy()) << scene;
  }
}

// 8. What the child sees under the finger is what happens: the head over a chair, or the finger
// on the sofa's cushion, seats the character.
TEST_F(ChildPlay, ACharacterHeldByTheHeadOverAChairOrLetGoOnTheCushionSits) {
  Open(kKitchen);
  SceneObject* boy = E().FindObject("Boy");
  SceneObject* chair = At("/Kitchen/ChairRight/Seat/P0");
  // Held by the head (2.2 above his feet), his head just over the seat.
  Carry(boy, chair->position() + Vec3(0, 0.5f - 2.2f, 0), {0, 2.2f, 0});
  Seconds(0.6f);
  EXPECT_EQ(boy->parent(), chair);
  // The child swipes over to the living room and lets the boy go with the finger on the sofa's
  // cushion, holding him by the middle (1.2 above his feet).
  At("/Main Camera")->SetPosition({9.0f, 0, -10});
  Frames(1);
  SceneObject* cushion = At("/Living/Sofa/Seats");
  Carry(boy, cushion->position() + Vec3(0.6f, -0.2f - 1.2f, 0), {0, 1.2f, 0});
  Seconds(0.6f);
  ASSERT_NE(boy->parent(), nullptr);
  EXPECT_EQ(boy->parent()->parent(), cushion);
}

// 9. Every play scene is framed for 4:3 to 21:9. The duties the scene checker states (the bar
// under the camera, a character in the first view, a room wide enough with the first view inside
// it, nothing carryable under a screen button) hold for the shipped file; what only the running
// scene shows is checked here: once the bar has tucked itself away, no item is cut by the edge.
TEST_F(ChildPlay, EveryRoomIsFramedForTabletsToWidePhones) {
  for (const std::string& scene : ShippedPlayScenes()) {
    EXPECT_EQ(eng::test::PlaySceneDutyProblems("scenes/" + scene + ".json"), "")
        << scene << ": the scene checker's play-scene duties";
    for (const auto& sz : framing::kPlayScreens) {
      E().SetScreenSize(sz.w, sz.h);
      Open(scene);
      const std::string where = scene + " on " + sz.Describe();
      eng::Camera* cam = eng::Camera::main();
      ASSERT_NE(cam, nullptr) << where;
      const eng::Bounds view = cam->ViewBounds();
      for (const auto& root : E().roots())
        for (auto* it : root->GetComponentsInChildren<Interactable>(false)) {
          SceneObject* o = it->gameObject();
          auto* sr = o->GetComponent<eng::SpriteRenderer>();
          if (!sr || !o->activeInHierarchy() || o->CompareTag("Character")) continue;
          const eng::Bounds b = sr->bounds();
          const bool inside = b.min.x >= view.min.x && b.max.x <= view.max.x;
          const bool outside = b.max.x <= view.min.x || b.min.x >= view.max.x;
          EXPECT_TRUE(inside || outside) << where << ": " << o->Path() << " is cut by the screen's edge";
        }
    }
  }
}

// 10. The back key leaves each play scene for a sensible one.
TEST_F(ChildPlay, TheBackKeyLeavesEachRoom) {
  Open(kBedroom);
  // The back key's scene is made ready over a few frames while the room plays on, then it comes.
  auto backTo = [this](const std::string& scene) {
    eng::test::KeyDown(eng::KeyCode::Back);
    Frames(3);
    eng::test::KeyUp(eng::KeyCode::Back);
    for (int i = 0; i < 120 && E().scenes().GetActiveScene().name != scene; ++i) Frames(1);
  };
  backTo(kKitchen);
  EXPECT_EQ(E().scenes().GetActiveScene().name, kKitchen);
  Seconds(CharacterBarController::kMoveSeconds + 0.1f);
  backTo("2.Exterior");
  EXPECT_EQ(E().scenes().GetActiveScene().name, "2.Exterior") << "from the kitchen back out to the garden";
}

// 11. The stand: a second instrument is refused with a sound, the drum stands on the stage as
// the guitar does, and the boy's playing is a real motion at the instrument.
TEST_F(ChildPlay, TheInstrumentStandAndTheBoysPlaying) {
  Open(kKitchen);
  SceneObject* guitar = At("/Living/InstrumentSpot/Point/Guitar");
  SceneObject* baja = At("/Items/Baja");
  SceneObject* spot = At("/Living/InstrumentSpot");
  float guitarBottom = guitar->GetComponent<eng::SpriteRenderer>()->bounds().min.y;
  SceneObject* boy = E().FindObject("Boy");
  // The strumming hand sweeps well over a finger's width, at the guitar.
  SceneObject* hand = boy->Find("PlacingObjectForRightHand");
  float low = 1e9f, high = -1e9f;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    low = std::min(low, hand->position().y);
    high = std::max(high, hand->position().y);
  }
  EXPECT_GT(high - low, 0.3f) << "a strum, not a twitch";
  EXPECT_LT(std::abs(hand->position().x - guitar->position().x), 0.6f) << "the hand is at the guitar";
  Hush();
  // A second instrument is refused: it lands on the floor, and the child hears it.
  Carry(baja, spot->position() + Vec3(0, 1.0f, 0));
  EXPECT_TRUE(HeardWithin("placed", 1.0f)) << "the refused drop is heard";
  EXPECT_NE(baja->parent(), spot->GetChild(0));
  Seconds(0.6f);
  // With the guitar taken away (by its neck), the drum stands where the guitar stood.
  Carry(guitar, guitar->position() + Vec3(-2.0f, -1.5f, 0), {0, 0.8f, 0});
  Seconds(0.6f);
  Carry(baja, spot->position() + Vec3(0, 1.0f, 0));
  Seconds(0.6f);
  ASSERT_EQ(baja->parent(), spot->GetChild(0));
  EXPECT_NEAR(baja->GetComponent<eng::SpriteRenderer>()->bounds().min.y, guitarBottom, 0.15f)
      << "it does not float";
  EXPECT_EQ(Anim(boy)->currentClipName(), "PlayBaja");
  EXPECT_TRUE(Hearing("baja_loop"));
}

// Silent things: every drop answers with a sound, the room greets the child, a dressing cheers.
TEST_F(ChildPlay, DropsDressingsAndArrivalsAreHeard) {
  Play(kKitchen, 0.1f);
  EXPECT_TRUE(Hearing("lets_play")) << "arriving in a room";
  Hush();
  SceneObject* apple = At("/Items/Apple");
  Carry(apple, apple->position() + Vec3(1.0f, -0.3f, 0));
  EXPECT_TRUE(HeardWithin("placed", 0.6f)) << "a drop on the floor";
  Hush();
  SceneObject* plate = At("/Items/Plate/Area");
  Carry(apple, plate->position());
  EXPECT_TRUE(HeardWithin("placed", 0.3f)) << "fruit onto the plate";
  EXPECT_EQ(apple->parent(), plate);

  Open(kBedroom);
  Hush();
  SceneObject* dad = E().FindObject("Dad");
  Carry(At("/Clothes/DadPyjamas"), dad->position() + Vec3(0, 1.6f, 0));
  EXPECT_TRUE(HeardWithin("cheer_", 0.3f)) << "a dressing";
  EXPECT_TRUE(Hearing("burst"));
  EXPECT_EQ(dad->GetComponent<CharacterManager>()->currentDressNumber, 2);
}

// Faces and poses come from the clips: surprised while held, a smile seated, asleep lying on
// the bed.
TEST_F(ChildPlay, FacesFollowWhatHappensToTheCharacter) {
  Open(kBedroom);
  SceneObject* girl = E().FindObject("Girl");
  EXPECT_TRUE(FaceShown(girl, "face_happy"));
  Vec3 grip(0, 1.0f, 0);
  eng::test::TouchDownWorld(girl->position() + grip);
  Frames(3);
  ASSERT_EQ(ItemMover::selectedItem.get(), girl);
  EXPECT_TRUE(FaceShown(girl, "face_surprised")) << "while held";
  EXPECT_EQ(girl->Find("Head")->Find("face_surprised")->GetComponent<eng::SpriteRenderer>()->sortingLayerName,
            girl->GetComponent<eng::SpriteRenderer>()->sortingLayerName)
      << "drawn on the layer of the rest of her, not hidden behind it";
  EXPECT_FALSE(FaceShown(girl, "face_happy"));
  SceneObject* bedPoint = At("/Bedroom/Bed/Area/P0");
  Vec3 to = bedPoint->position() + Vec3(-0.5f, 0.2f, 0);
  for (int i = 1; i <= 6; ++i) {
    eng::test::TouchMoveWorld(girl->position() + (to - girl->position()) * (float(i) / 6) + grip);
    Frames(1);
  }
  eng::test::TouchUpWorld(to + grip);
  Frames(1);
  Seconds(0.8f);
  ASSERT_EQ(girl->parent(), bedPoint);
  EXPECT_EQ(Anim(girl)->currentClipName(), "Lie");
  EXPECT_TRUE(FaceShown(girl, "face_sleep")) << "asleep on the bed";
  EXPECT_NEAR(std::abs(girl->eulerAngles().z), 90, 1) << "lying down";
  // Taken off the bed and let go on the floor she stands up, happy again.
  Carry(girl, {1.0f, -3.4f, 0}, {-1.0f, 0.3f, 0});  // lying, her body is beside the point
  Seconds(0.8f);
  EXPECT_NEAR(girl->eulerAngles().z, 0, 1);
  EXPECT_TRUE(FaceShown(girl, "face_happy"));
}

TEST_F(ChildPlay, SeatedCharactersSmile) {
  Open(kKitchen);
  SceneObject* boy = E().FindObject("Boy");
  Carry(boy, At("/Kitchen/ChairRight/Seat/P0")->position() + Vec3(0, 0.3f, 0), {0, 1.0f, 0});
  Seconds(0.8f);
  EXPECT_EQ(Anim(boy)->currentClipName(), "Sit");
  EXPECT_TRUE(FaceShown(boy, "face_smile"));
}

}  // namespace
}  // namespace game
