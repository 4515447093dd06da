#include "platform/sdl/Monkey.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIRect.h"

namespace eng::sdl {

namespace {

using Type = InputEvent::Type;

// Frames are counted at the fixed 1/60 s the headless runner steps with.
constexpr long kFramesPerSecond = 60;
// The longest pause between two gestures stays well below the quiet time, so only the monkey's
// deliberate stillness (or a replay's) is ever taken for "input stopped".
constexpr int kMaxGapFrames = 45;
// Input stops this long before the planned end, so the end check sees a quiet, settled scene, with
// time to close a popup left open first: a popup behind a popup (the adult gate over the privacy
// page) takes several tries of random buttons, each 20 frames apart.
constexpr long kEndQuietFrames = static_cast<long>((Monkey::kQuietSeconds + 8.0f) * kFramesPerSecond);
// How far past the screen's edges a finger may wander (real screens report such positions while
// a finger slides off the glass).
constexpr float kPastEdge = 60.0f;

}  // namespace

Monkey::Monkey(uint64_t seed, long plannedFrames, bool generate, MonkeyChecks checks)
    : rng_(seed), planned_(plannedFrames), generate_(generate), checks_fn_(std::move(checks)) {
  nextSettle_ = 900 + Below(1500);
}

void Monkey::Touch(long frame, Type type, int finger, Vec2 at) {
  InputEvent e;
  if (mouseGesture_ && finger == 0) {
    // The same gesture with a desktop's mouse (its left button); a taken-away touch is a let-go.
    type = type == Type::TouchDown   ? Type::MouseDown
           : type == Type::TouchMove ? Type::MouseMove
                                     : Type::MouseUp;
  }
  e.type = type;
  e.id = finger;
  e.position = at;
  queue_.push_back({frame, e});
}

void Monkey::Key(long frame, Type type, KeyCode key) {
  InputEvent e;
  e.type = type;
  e.key = key;
  queue_.push_back({frame, e});
}

Vec2 Monkey::RandomPoint(Engine& engine, float margin) {
  const float w = static_cast<float>(engine.screenWidth()), h = static_cast<float>(engine.screenHeight());
  return {Uniform(-margin, w + margin), Uniform(-margin, h + margin)};
}

bool Monkey::RandomTarget(Engine& engine, Vec2& at) {
  Camera* cam = Camera::main();
  if (!cam) return false;
  const float w = static_cast<float>(engine.screenWidth()), h = static_cast<float>(engine.screenHeight());
  std::vector<Vec2> onScreen;
  for (Collider2D* c : engine.FindComponents<Collider2D>()) {
    if (!c->inWorld()) continue;
    Vec2 centre = c->bounds().center();
    Vec3 s = cam->WorldToScreenPoint({centre.x, centre.y, 0});
    if (s.x >= 0 && s.x <= w && s.y >= 0 && s.y <= h) onScreen.push_back({s.x, s.y});
  }
  if (onScreen.empty()) return false;
  at = onScreen[static_cast<size_t>(Below(static_cast<int>(onScreen.size())))];
  return true;
}

bool Monkey::RandomButton(Engine& engine, Vec2& at) {
  const float w = static_cast<float>(engine.screenWidth()), h = static_cast<float>(engine.screenHeight());
  std::vector<Vec2> buttons;
  for (UIButton* b : UIButton::Instances()) {
    SceneObject* o = b->gameObject();
    if (!o || !o->activeInHierarchy() || !b->enabled() || !b->interactable) continue;
    Bounds r = UIRect::ScreenRectOf(o);
    Vec2 c = r.center();
    if (c.x >= 0 && c.x <= w && c.y >= 0 && c.y <= h) buttons.push_back(c);
  }
  if (buttons.empty()) return false;
  at = buttons[static_cast<size_t>(Below(static_cast<int>(buttons.size())))];
  return true;
}

bool Monkey::RandomFavourite(Engine& engine, Vec2& at) {
  if (!checks_fn_.favourites) return false;
  std::vector<Vec2> points;
  checks_fn_.favourites(engine, points);
  const float w = static_cast<float>(engine.screenWidth()), h = static_cast<float>(engine.screenHeight());
  std::erase_if(points, [&](Vec2 p) { return p.x < 0 || p.x > w || p.y < 0 || p.y > h; });
  if (points.empty()) return false;
  at = points[static_cast<size_t>(Below(static_cast<int>(points.size())))];
  return true;
}

void Monkey::Resize(Engine& engine) {
  const int w = engine.screenWidth(), h = engine.screenHeight();
  std::vector<std::pair<int, int>> others;
  for (const auto& s : sizes_)
    if (s.first != w || s.second != h) others.push_back(s);
  if (others.empty()) return;
  const auto [nw, nh] = others[static_cast<size_t>(Below(static_cast<int>(others.size())))];
  engine.SetScreenSize(nw, nh);
  ++resizes_;
}

void Monkey::RestlessArrival(Engine& engine, long frame) {
  // Most arrivals are left in peace; the others get the back key (the loading screen, a curtain
  // still opening), a tap or the gear, or a turn of the screen while the scene is still coming in.
  if (Below(3) != 0) return;
  long last = frame;
  const int presses = 1 + Below(3);
  for (int i = 0; i < presses; ++i) {
    const long at = frame + 1 + Below(50);
    Vec2 p;
    switch (Below(4)) {
      case 3:  // the screen turns as the scene comes in
        Resize(engine);
        break;
      case 0:
        Key(at, Type::KeyDown, KeyCode::Back);
        Key(at + 2, Type::KeyUp, KeyCode::Back);
        break;
      case 1:
        if (!RandomFavourite(engine, p) && !RandomButton(engine, p)) p = RandomPoint(engine, 0);
        Touch(at, Type::TouchDown, 0, p);
        Touch(at + 2, Type::TouchUp, 0, p);
        break;
      default:
        p = RandomPoint(engine, 0);
        Touch(at, Type::TouchDown, 0, p);
        Touch(at + 2, Type::TouchUp, 0, p);
        break;
    }
    last = std::max(last, at + 2);
  }
  std::stable_sort(queue_.begin(), queue_.end(),
                   [](const Planned& a, const Planned& b) { return a.frame < b.frame; });
  const long quietFrames = static_cast<long>((kQuietSeconds + 0.3f) * kFramesPerSecond);
  settleUntil_ = std::max(settleUntil_, last + quietFrames);
  busyUntil_ = settleUntil_;
}

void Monkey::PlanGesture(Engine& engine, long f) {
  const float w = static_cast<float>(engine.screenWidth()), h = static_cast<float>(engine.screenHeight());
  Vec2 from, to;
  long end = f;
  auto drag = [&](Vec2 a, Vec2 b, int moves, int framesPerMove, int finger) {
    Touch(f, Type::TouchDown, finger, a);
    long t = f;
    for (int i = 1; i <= moves; ++i) {
      t += framesPerMove;
      Touch(t, Type::TouchMove, finger, a + (b - a) * (static_cast<float>(i) / static_cast<float>(moves)));
    }
    return t;
  };
  // With a popup open the back key comes often: it must close the popup, never freeze the game.
  int pick = Below(120) / 5;
  if (checks_fn_.screenTaken && checks_fn_.screenTaken(engine) && Below(4) == 0) pick = 17;
  // A quarter of the one-finger gestures come from a mouse (a desktop window), now and then its
  // right button.
  mouseGesture_ = pick != 19 && pick != 20 && Below(4) == 0;
  if (mouseGesture_ && pick <= 1 && Below(4) == 0) {
    from = RandomPoint(engine, 0);
    InputEvent e;
    e.type = Type::MouseDown;
    e.id = 1;
    e.position = from;
    queue_.push_back({f, e});
    e.type = Type::MouseUp;
    end = f + 1 + Below(6);
    queue_.push_back({end, e});
    busyUntil_ = end + 1 + Below(kMaxGapFrames);
    return;
  }
  switch (pick) {
    case 0:
    case 1:  // a tap anywhere
      from = RandomPoint(engine, 0);
      Touch(f, Type::TouchDown, 0, from);
      end = f + 1 + Below(6);
      Touch(end, Type::TouchUp, 0, from);
      break;
    case 2:
    case 3:
    case 4:  // a tap on something that takes touches
      if (!RandomTarget(engine, from)) from = RandomPoint(engine, 0);
      Touch(f, Type::TouchDown, 0, from);
      end = f + 1 + Below(8);
      Touch(end, Type::TouchUp, 0, from);
      break;
    case 5:
    case 6:
    case 7:
    case 8:  // a quick drag from something to anywhere on the screen
      if (!RandomTarget(engine, from)) from = RandomPoint(engine, 0);
      to = RandomPoint(engine, 0);
      end = drag(from, to, 1 + Below(6), 1, 0) + Below(3);
      Touch(end, Type::TouchUp, 0, to);
      break;
    case 9:
    case 10: {  // a long, wandering drag
      if (!RandomTarget(engine, from)) from = RandomPoint(engine, 0);
      Touch(f, Type::TouchDown, 0, from);
      long t = f;
      Vec2 p = from;
      const int moves = 10 + Below(60);
      for (int i = 0; i < moves; ++i) {
        t += 1 + Below(3);
        p += Vec2(Uniform(-40, 40), Uniform(-40, 40));
        p.x = std::clamp(p.x, -kPastEdge, w + kPastEdge);
        p.y = std::clamp(p.y, -kPastEdge, h + kPastEdge);
        Touch(t, Type::TouchMove, 0, p);
      }
      end = t + Below(20);  // sometimes it rests before letting go
      Touch(end, Type::TouchUp, 0, p);
      break;
    }
    case 11:
    case 12: {  // a drag to or past an edge
      if (!RandomTarget(engine, from)) from = RandomPoint(engine, 0);
      switch (Below(4)) {
        case 0:
          to = {Uniform(-kPastEdge, 2), Uniform(0, h)};
          break;
        case 1:
          to = {Uniform(w - 2, w + kPastEdge), Uniform(0, h)};
          break;
        case 2:
          to = {Uniform(0, w), Uniform(-kPastEdge, 2)};
          break;
        default:
          to = {Uniform(0, w), Uniform(h - 2, h + kPastEdge)};
          break;
      }
      end = drag(from, to, 2 + Below(8), 1 + Below(2), 0) + Below(10);
      Touch(end, Type::TouchUp, 0, to);
      break;
    }
    case 13:
    case 14: {  // a swipe across the screen (the camera scrolls)
      float y = Uniform(h * 0.2f, h * 0.9f);
      bool left = Below(2) == 0;
      from = {left ? w * Uniform(0.7f, 0.95f) : w * Uniform(0.05f, 0.3f), y};
      to = {left ? w * Uniform(0.0f, 0.2f) : w * Uniform(0.8f, 1.0f), y + Uniform(-40, 40)};
      end = drag(from, to, 3 + Below(5), 1, 0);
      Touch(end, Type::TouchUp, 0, to);
      break;
    }
    case 15:
    case 16:  // a button: the bar, a scene button, a popup's buttons
      if (!RandomButton(engine, from) && !RandomTarget(engine, from)) from = RandomPoint(engine, 0);
      Touch(f, Type::TouchDown, 0, from);
      end = f + 1 + Below(5);
      Touch(end, Type::TouchUp, 0, from);
      break;
    case 17:  // the back key
      Key(f, Type::KeyDown, KeyCode::Back);
      end = f + 1 + Below(4);
      Key(end, Type::KeyUp, KeyCode::Back);
      break;
    case 18:  // the system takes a touch away mid-drag
      if (!RandomTarget(engine, from)) from = RandomPoint(engine, 0);
      to = RandomPoint(engine, 0);
      end = drag(from, to, Below(5), 1, 0) + 1;
      Touch(end, Type::TouchCancel, 0, to);
      break;
    case 19: {  // a second finger lands during a drag and lifts again
      if (!RandomTarget(engine, from)) from = RandomPoint(engine, 0);
      to = RandomPoint(engine, 0);
      end = drag(from, to, 4 + Below(4), 1, 0);
      Vec2 second = RandomPoint(engine, 0);
      Touch(f + 2, Type::TouchDown, 1, second);
      Touch(f + 3 + Below(4), Type::TouchUp, 1, second);
      Touch(end, Type::TouchUp, 0, to);
      break;
    }
    case 20: {  // two fingers drag together (a pinch, two hands on two things), lifted in any order
      if (!RandomTarget(engine, from)) from = RandomPoint(engine, 0);
      to = RandomPoint(engine, 0);
      Vec2 from2, to2 = RandomPoint(engine, 0);
      if (!RandomTarget(engine, from2)) from2 = RandomPoint(engine, 0);
      const int moves = 3 + Below(10);
      const long first = drag(from, to, moves, 1 + Below(2), 0);
      Touch(f + Below(3), Type::TouchDown, 1, from2);
      long t = f + 1;
      for (int i = 1; i <= moves; ++i) {
        t += 1 + Below(2);
        Touch(t, Type::TouchMove, 1,
              from2 + (to2 - from2) * (static_cast<float>(i) / static_cast<float>(moves)));
      }
      const bool firstUpFirst = Below(2) == 0;
      Touch(first + (firstUpFirst ? 0 : 2), Type::TouchUp, 0, to);
      Touch(t + (firstUpFirst ? 2 : 0), Type::TouchUp, 1, to2);
      end = std::max(first, t) + 2;
      break;
    }
    case 21:  // the game's favourites: the gear, home in its popup, a mini-game's start marker
      if (!RandomFavourite(engine, from) && !RandomButton(engine, from)) from = RandomPoint(engine, 0);
      Touch(f, Type::TouchDown, 0, from);
      end = f + 1 + Below(5);
      Touch(end, Type::TouchUp, 0, from);
      break;
    case 22:  // the window is resized (or the tablet turned), now and then with a finger down
      if (Below(3) != 0) {
        Resize(engine);
        end = f;
        break;
      }
      if (!RandomTarget(engine, from)) from = RandomPoint(engine, 0);
      Touch(f, Type::TouchDown, 0, from);
      Resize(engine);
      end = f + 2 + Below(10);
      Touch(end, Type::TouchUp, 0, from);
      break;
    default: {  // the back key in the middle of a drag (of an object, a swipe of the room)
      if (!RandomTarget(engine, from)) from = RandomPoint(engine, 0);
      to = RandomPoint(engine, 0);
      const int moves = 4 + Below(10);
      end = drag(from, to, moves, 1 + Below(2), 0) + Below(4);
      const long back = f + 1 + Below(moves);
      Key(back, Type::KeyDown, KeyCode::Back);
      Key(back + 1 + Below(3), Type::KeyUp, KeyCode::Back);
      Touch(end, Type::TouchUp, 0, to);
      break;
    }
  }
  std::stable_sort(queue_.begin(), queue_.end(),
                   [](const Planned& a, const Planned& b) { return a.frame < b.frame; });
  busyUntil_ = end + 1 + Below(kMaxGapFrames);
}

void Monkey::LiftEverything(long frame) {
  queue_.clear();
  mouseGesture_ = false;
  for (int i = 0; i < 2; ++i) {
    if (!fingerDown_[i]) continue;
    InputEvent e;
    e.type = byMouse_[i] ? Type::MouseUp : Type::TouchUp;
    e.id = i;
    e.position = fingerAt_[i];
    queue_.push_back({frame, e});
  }
  if (backDown_) Key(frame, Type::KeyUp, KeyCode::Back);
}

void Monkey::Settle(long frame) {
  LiftEverything(frame);
  closeTries_ = 0;
  settleUntil_ = frame + static_cast<long>((kQuietSeconds + 0.3f) * kFramesPerSecond);
  busyUntil_ = settleUntil_;
  checkDue_ = true;
}

void Monkey::MakeInput(Engine& engine, long frame, std::vector<InputEvent>& out) {
  if (sizes_.empty()) {
    // The same height at the three shapes a child's screens come in.
    const int w = engine.screenWidth(), h = engine.screenHeight();
    if (h > w)
      sizes_ = {{w, w * 4 / 3}, {w, w * 16 / 9}, {w, w * 21 / 9}};
    else
      sizes_ = {{h * 4 / 3, h}, {h * 16 / 9, h}, {h * 21 / 9, h}};
  }
  if (generate_ && failure_.empty()) {
    const bool ending = planned_ > 0 && frame >= planned_ - kEndQuietFrames;
    if (ending && settleUntil_ < planned_) {
      Settle(frame);
      settleUntil_ = planned_;
      busyUntil_ = planned_;
    } else if (!ending && frame >= nextSettle_ && settleUntil_ < frame) {
      Settle(frame);
      nextSettle_ = frame + 900 + Below(1500);
    }
    if (queue_.empty() && frame >= busyUntil_ && frame >= settleUntil_) PlanGesture(engine, frame);
    // Falling still with a popup open: close it first (a button of it, or the back key).
    constexpr int kCloseTries = 24;
    constexpr long kCloseGap = 20;
    const long quietFrames = static_cast<long>((kQuietSeconds + 0.3f) * kFramesPerSecond);
    const bool roomToSettle = !(planned_ > 0 && frame + kCloseGap + quietFrames >= planned_);
    if (queue_.empty() && frame < settleUntil_ && frame >= closeNext_ && roomToSettle &&
        closeTries_ < kCloseTries && checks_fn_.screenTaken && checks_fn_.screenTaken(engine)) {
      ++closeTries_;
      Vec2 at;
      const int how = Below(4);
      // A popup's cross most of the time; with none to name (a mini-game owns the screen) mostly
      // the back key, since a random button there is often the gear, which opens one more popup.
      const bool cross = checks_fn_.closeButton && checks_fn_.closeButton(engine, at);
      if ((cross && how < 2) || ((cross ? how == 2 : how == 0) && RandomButton(engine, at))) {
        Touch(frame, Type::TouchDown, 0, at);
        Touch(frame + 2, Type::TouchUp, 0, at);
      } else {
        Key(frame, Type::KeyDown, KeyCode::Back);
        Key(frame + 2, Type::KeyUp, KeyCode::Back);
      }
      closeNext_ = frame + kCloseGap;
      settleUntil_ = std::max(settleUntil_, frame + kCloseGap + quietFrames);
    }
    size_t n = 0;
    while (n < queue_.size() && queue_[n].frame <= frame) out.push_back(queue_[n++].event);
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<long>(n));
  }
  // Whatever feeds the input (this monkey or a replay), follow the fingers and the stillness.
  for (const InputEvent& e : out) {
    ++events_;
    if (e.key == KeyCode::Back && (e.type == Type::KeyDown || e.type == Type::KeyUp))
      backDown_ = e.type == Type::KeyDown;
    if (e.id >= 0 && e.id < 2) {
      if (e.type == Type::TouchDown || e.type == Type::MouseDown) {
        fingerDown_[e.id] = true;
        byMouse_[e.id] = e.type == Type::MouseDown;
      }
      if (e.type == Type::TouchUp || e.type == Type::TouchCancel || e.type == Type::MouseUp)
        fingerDown_[e.id] = false;
      if (e.type != Type::KeyDown && e.type != Type::KeyUp) fingerAt_[e.id] = e.position;
    }
  }
  if (!out.empty() || fingerDown_[0] || fingerDown_[1]) {
    quiet_ = 0;
    checkedQuiet_ = false;
  }
}

bool Monkey::Fail(long frame, const std::string& what) {
  failure_ = "frame " + std::to_string(frame) + ": " + what;
  return false;
}

bool Monkey::AfterStep(Engine& engine, long frame, bool lastFrame) {
  if (!failure_.empty()) return false;
  const auto& lines = Log::Lines();
  if (lines.size() < logSeen_) logSeen_ = 0;  // the log dropped its oldest lines
  for (size_t i = logSeen_; i < lines.size(); ++i)
    if (lines[i].level != LogLevel::Info)
      return Fail(frame, std::string(lines[i].level == LogLevel::Warning ? "warning" : "error") +
                             " in the log: " + lines[i].text);
  logSeen_ = lines.size();
  if (checks_fn_.everyFrame) {
    std::string broken = checks_fn_.everyFrame(engine);
    if (!broken.empty()) return Fail(frame, broken);
  }

  const std::string scene = engine.scenes().GetActiveScene().name;
  if (scene != sceneName_ || !started_) {
    started_ = true;
    sceneName_ = scene;
    ++scenes_;
    if (checks_fn_.sceneStarted) checks_fn_.sceneStarted(engine);
    checkDue_ = true;
    // A new scene settles in its own time (the bar tucks itself away, the curtain opens): the
    // stillness that counts starts with it, not before the change.
    quiet_ = 0;
    checkedQuiet_ = false;
    if (generate_ && !(planned_ > 0 && frame >= planned_ - kEndQuietFrames)) {
      Settle(frame + 1);
      RestlessArrival(engine, frame + 1);
    }
  }
  // A screen that changes shape is checked again once it has been still for a while.
  if (engine.screenWidth() != seenW_ || engine.screenHeight() != seenH_) {
    seenW_ = engine.screenWidth();
    seenH_ = engine.screenHeight();
    checkDue_ = true;
    quiet_ = 0;
    checkedQuiet_ = false;
  }
  if (!fingerDown_[0] && !fingerDown_[1]) quiet_ += Time::unscaledDeltaTime();
  const bool quiet = quiet_ >= kQuietSeconds;
  if (quiet && !checkedQuiet_ && (checkDue_ || !generate_ || lastFrame)) {
    checkedQuiet_ = true;
    checkDue_ = false;
    ++checks_;
    if (checks_fn_.check) {
      std::string broken = checks_fn_.check(engine);
      if (!broken.empty()) return Fail(frame, broken);
    }
  }
  return true;
}

}  // namespace eng::sdl
