/*
 * Turns queued platform events into one stable picture of touches, mouse buttons and keys per
 * frame, and answers the static Input calls from it. Push only stores events; BeginFrame ages the
 * previous picture, then replays waiting and new events through Apply, which hands each to the
 * touch, mouse or key handler. A handler returns true when the event is used up or dropped, and
 * false when it must wait. Touches, mouse button 0 and the pointer share touches_, while the other
 * buttons and the keys keep held/down/up flags. Readers see the result of the last BeginFrame, so
 * it has to run before they do.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace eng {

namespace {
bool Finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }
bool Ended(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

// Channel numbers: fingers use their id (>= 0); the mouse, its buttons and keys sit below zero.
constexpr int64_t kMouseChannel = -1;
// Button 1 gets -11 and button 2 gets -12.
constexpr int64_t kButtonChannel = -10;  // -10 - button
// The key codes run from 0 to 7, so keys take -100 to -107, clear of the buttons.
constexpr int64_t kKeyChannel = -100;    // -100 - key
}  // namespace

// ---------------------------------------------------------------------------------------------
// Queue and frame

void InputSystem::Push(const InputEvent& event) { queue_.push_back(event); }

int64_t InputSystem::Channel(const InputEvent& e) {
  using T = InputEvent::Type;
  switch (e.type) {
    case T::TouchDown:
    case T::TouchMove:
    case T::TouchUp:
    case T::TouchCancel:
      return e.id;
    case T::MouseDown:
    case T::MouseUp:
      // Button 0 shares the channel of mouse moves, so a move made after a waiting release cannot
      // overtake it. The other buttons have their own channels and do not hold moves up.
      return e.id == 0 ? kMouseChannel : kButtonChannel - e.id;
    case T::MouseMove:
      return kMouseChannel;
    case T::KeyDown:
    case T::KeyUp:
      return kKeyChannel - static_cast<int64_t>(e.key);
  }
  return kMouseChannel;
}

void InputSystem::BeginFrame() {
  (void)world_;
  // Last frame's ended touches go; the rest start the frame still.
  std::erase_if(touches_, [](const TouchState& s) { return Ended(s.t.phase); });
  // Runs after ended touches are gone, so the one kept is the oldest still down. The fingers cut
  // here go to ignored_, otherwise their later moves and lifts would be looked up as if they were
  // still listed.
  if (!multiTouch_ && touches_.size() > 1) {
    for (size_t i = 1; i < touches_.size(); ++i)
      if (!touches_[i].mouse) ignored_.push_back(touches_[i].t.fingerId);
    touches_.resize(1);
  }
  // The start position is the base for this frame's delta, and a touch that was Began last frame
  // becomes Stationary here, which is what lets its waiting release through.
  for (auto& s : touches_) {
    s.start = s.t.position;
    s.t.phase = TouchPhase::Stationary;
  }
  // Only the one-frame edges are reset; held carries over until a release is applied.
  for (auto& b : rawButtons_) b.down = b.up = false;
  for (auto& k : keys_) k.down = k.up = false;

  // Events that waited come first, in their order, then this frame's.
  work_.clear();
  // After the swap deferred_ is empty and can collect this frame's waiting events while work_ is
  // being walked.
  work_.swap(deferred_);
  work_.insert(work_.end(), queue_.begin(), queue_.end());
  queue_.clear();
  blocked_.clear();
  bool mouseMoved = false;
  for (const InputEvent& e : work_) {
    int64_t ch = Channel(e);
    // The blocked test comes first, so Apply never sees an event whose channel already waits. Key
    // down, up, down queued in one frame spreads over three: the first down applies now, the up
    // next frame, and the second down the frame after, because key.up is still set when the up has
    // just been applied.
    bool waits = std::find(blocked_.begin(), blocked_.end(), ch) != blocked_.end() || !Apply(e);
    if (waits) {
      deferred_.push_back(e);
      if (std::find(blocked_.begin(), blocked_.end(), ch) == blocked_.end()) blocked_.push_back(ch);
    } else if (e.type == InputEvent::Type::MouseMove && Finite(e.position)) {
      mouseMoved = true;
    }
  }

  for (auto& s : touches_) {
    // A new touch reports no delta even if moves in the same frame already changed its position.
    if (s.t.phase == TouchPhase::Began) {
      s.t.deltaPosition = {0, 0};
      continue;
    }
    s.t.deltaPosition = s.t.position - s.start;
    // Start (100, 50) and end (110, 50) give a delta of (10, 0) and Moved. A touch that moves and
    // comes back within the frame stays Stationary, and Ended or Canceled is never overwritten.
    if (s.t.phase == TouchPhase::Stationary && s.t.position != s.start) s.t.phase = TouchPhase::Moved;
  }
  if (const TouchState* p = Primary()) {
    // A touch that ended this frame still counts, so the pointer rests on the release position.
    pointer_ = p->t.position;
  } else if (mouseMoved && touches_.empty()) {
    // If the primary has lifted but another finger remains, the pointer stays where it was instead
    // of jumping to the mouse.
    pointer_ = mouse_;
  }
}

// ---------------------------------------------------------------------------------------------
// Applying events

bool InputSystem::Apply(const InputEvent& e) {
  using T = InputEvent::Type;
  switch (e.type) {
    case T::TouchDown:
    case T::TouchMove:
    case T::TouchUp:
    case T::TouchCancel:
      return ApplyTouch(e);
    case T::MouseDown:
    case T::MouseMove:
    case T::MouseUp:
      return ApplyMouse(e);
    case T::KeyDown:
    case T::KeyUp:
      return ApplyKey(e);
  }
  return true;
}

// The mouse's touch also has fingerId 0, so the flag is needed to tell it from a real finger 0.
// The pointer is into touches_ and does not survive adding or removing an entry.
InputSystem::TouchState* InputSystem::Find(int fingerId, bool mouse) {
  for (auto& s : touches_)
    if (s.mouse == mouse && s.t.fingerId == fingerId) return &s;
  return nullptr;
}

// At most one touch is primary, since the flag is set only on a touch added to an empty list.
const InputSystem::TouchState* InputSystem::Primary() const {
  for (const auto& s : touches_)
    if (s.primary) return &s;
  return nullptr;
}

bool InputSystem::AllListedEnded() const {
  // The empty test matters: all_of is true for an empty list, which would make the very first
  // press wait forever.
  return !touches_.empty() &&
         std::all_of(touches_.begin(), touches_.end(), [](const TouchState& s) { return Ended(s.t.phase); });
}

bool InputSystem::IsIgnored(int fingerId) const {
  return std::find(ignored_.begin(), ignored_.end(), fingerId) != ignored_.end();
}

void InputSystem::Unignore(int fingerId) { std::erase(ignored_, fingerId); }

bool InputSystem::ApplyTouch(const InputEvent& e) {
  using T = InputEvent::Type;
  // A cancel passes with any position because its position is never used.
  if (e.type != T::TouchCancel && !Finite(e.position)) return true;  // dropped
  if (e.id < 0) return true;
  if (IsIgnored(e.id)) {
    // The lift is swallowed too, but from then on the same id counts as a new finger.
    if (e.type == T::TouchUp || e.type == T::TouchCancel) Unignore(e.id);
    return true;
  }
  TouchState* s = Find(e.id, false);
  switch (e.type) {
    case T::TouchDown: {
      if (s) {
        if (Ended(s->t.phase)) return false;  // lifted this frame: the new press waits
        s->t.position = e.position;           // a repeated down: read it as a move
        return true;
      }
      if (AllListedEnded()) return false;
      bool mouseHeld =
          std::any_of(touches_.begin(), touches_.end(), [](const TouchState& t) { return t.mouse; });
      // The ignored finger stays unreported even if the touch that shut it out ends first.
      if (mouseHeld || (!multiTouch_ && !touches_.empty())) {
        ignored_.push_back(e.id);
        return true;
      }
      TouchState n;
      n.t.fingerId = e.id;
      n.t.position = n.start = e.position;
      n.t.phase = TouchPhase::Began;
      n.primary = touches_.empty();
      touches_.push_back(n);
      return true;
    }
    case T::TouchMove:
      if (!s) return true;
      if (Ended(s->t.phase)) return false;
      s->t.position = e.position;
      return true;
    case T::TouchUp:
    case T::TouchCancel:
      if (!s) return true;
      // A release in the frame of its press waits, so Began is seen for a whole frame.
      if (s->t.phase == TouchPhase::Began || Ended(s->t.phase)) return false;
      // A cancelled touch keeps its last known position.
      if (e.type == T::TouchUp) s->t.position = e.position;
      s->t.phase = e.type == T::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
      return true;
    default:
      return true;
  }
}

bool InputSystem::ApplyMouse(const InputEvent& e) {
  using T = InputEvent::Type;
  if (!Finite(e.position)) return true;
  if (e.type != T::MouseMove && (e.id < 0 || e.id >= kButtons)) return true;
  TouchState* s = Find(0, true);
  if (e.type == T::MouseMove) {
    // Moving the ended touch now would shift its reported release position.
    if (s && Ended(s->t.phase)) return false;  // the move belongs after the release
    mouse_ = e.position;
    if (s) s->t.position = e.position;
    return true;
  }
  // These buttons have no touch behind them and only drive their Edge flags.
  if (e.id != 0) {
    Edge& b = rawButtons_[e.id];
    if (e.type == T::MouseDown) {
      if (b.held) return true;  // a repeat
      if (b.up) return false;   // released this frame: the new press waits
      b.held = b.down = true;
    } else {
      if (!b.held) return true;
      if (b.down) return false;
      b.held = false;
      b.up = true;
    }
    return true;
  }
  if (e.type == T::MouseDown) {
    if (s) return !Ended(s->t.phase);  // held already: nothing new; released this frame: wait
    if (AllListedEnded()) return false;
    if (!touches_.empty()) {
      // Remembered so that the matching release is swallowed below and does not end anything.
      mouseIgnored_ = true;  // a real finger holds the pointer
      return true;
    }
    mouse_ = e.position;
    TouchState n;
    n.t.fingerId = 0;
    n.t.position = n.start = e.position;
    n.t.phase = TouchPhase::Began;
    n.mouse = n.primary = true;
    touches_.push_back(n);
    return true;
  }
  // Button 0 up.
  if (mouseIgnored_) {
    mouseIgnored_ = false;
    return true;
  }
  if (!s) return true;
  if (s->t.phase == TouchPhase::Began || Ended(s->t.phase)) return false;
  mouse_ = s->t.position = e.position;
  s->t.phase = TouchPhase::Ended;
  return true;
}

bool InputSystem::ApplyKey(const InputEvent& e) {
  int k = static_cast<int>(e.key);
  if (k < 0 || k >= kKeys) return true;
  // The index is checked just above, as keys_ has exactly kKeys entries.
  Edge& key = keys_[k];
  if (e.type == InputEvent::Type::KeyDown) {
    if (key.held) return true;  // a repeat
    if (key.up) return false;   // released this frame: the new press waits
    key.held = key.down = true;
    return true;
  }
  // A release without a recorded press leaves no up edge.
  if (!key.held) return true;
  if (key.down) return false;
  key.held = false;
  key.up = true;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Snapshot reads

Touch InputSystem::touch(int index) const {
  if (index < 0 || index >= touchCount()) {
    Log::Error("Input::GetTouch(" + std::to_string(index) +
               ") out of range: " + std::to_string(touchCount()) + " touches this frame");
    Touch none;
    none.fingerId = -1;
    none.phase = TouchPhase::Canceled;
    return none;
  }
  return touches_[static_cast<size_t>(index)].t;
}

bool InputSystem::buttonDown(int button) const {
  if (button == 0) {
    // Button 0 is read from the primary touch, so a finger and the mouse both trigger it. In the
    // Began frame buttonDown and buttonHeld are both true.
    const TouchState* p = Primary();
    return p && p->t.phase == TouchPhase::Began;
  }
  return button > 0 && button < kButtons && rawButtons_[button].down;
}

bool InputSystem::buttonHeld(int button) const {
  if (button == 0) {
    const TouchState* p = Primary();
    return p && !Ended(p->t.phase);
  }
  return button > 0 && button < kButtons && rawButtons_[button].held;
}

bool InputSystem::buttonUp(int button) const {
  if (button == 0) {
    const TouchState* p = Primary();
    // A cancelled touch also counts as a release, so code waiting for the button to come up is not
    // left hanging.
    return p && Ended(p->t.phase);
  }
  return button > 0 && button < kButtons && rawButtons_[button].up;
}

bool InputSystem::keyDown(KeyCode key) const {
  int k = static_cast<int>(key);
  return k >= 0 && k < kKeys && keys_[k].down;
}
bool InputSystem::keyHeld(KeyCode key) const {
  int k = static_cast<int>(key);
  return k >= 0 && k < kKeys && keys_[k].held;
}
bool InputSystem::keyUp(KeyCode key) const {
  int k = static_cast<int>(key);
  return k >= 0 && k < kKeys && keys_[k].up;
}

// ---------------------------------------------------------------------------------------------
// The static facade: reads the current engine's snapshot; with no engine, nothing is pressed.

namespace {
InputSystem* Current() { return InputSystem::Current(); }
}  // namespace

int Input::touchCount() { return Current() ? Current()->touchCount() : 0; }
Touch Input::GetTouch(int index) {
  // Without an engine the caller gets the same placeholder as for a bad index, but nothing is
  // logged.
  if (InputSystem* in = Current()) return in->touch(index);
  Touch none;
  none.fingerId = -1;
  none.phase = TouchPhase::Canceled;
  return none;
}
bool Input::GetMouseButtonDown(int button) { return Current() && Current()->buttonDown(button); }
bool Input::GetMouseButton(int button) { return Current() && Current()->buttonHeld(button); }
bool Input::GetMouseButtonUp(int button) { return Current() && Current()->buttonUp(button); }
Vec3 Input::mousePosition() {
  if (InputSystem* in = Current()) return {in->pointerPosition(), 0};
  return {0, 0, 0};
}
bool Input::GetKeyDown(KeyCode key) { return Current() && Current()->keyDown(key); }
bool Input::GetKey(KeyCode key) { return Current() && Current()->keyHeld(key); }
bool Input::GetKeyUp(KeyCode key) { return Current() && Current()->keyUp(key); }
bool Input::multiTouchEnabled() { return Current() ? Current()->multiTouchEnabled() : true; }
void Input::SetMultiTouchEnabled(bool enabled) {
  // Sets only the flag; touches already listed are cut down at the next BeginFrame.
  if (InputSystem* in = Current()) in->SetMultiTouchEnabled(enabled);
}

}  // namespace eng
