/*
 * Turns queued SDL events into engine input events and a few window requests. Poll empties the
 * queue and hands each event to Translate, which appends input to the caller's list and sets flags
 * in a shared PumpResult. Mouse and touch positions pass through separate helpers because SDL
 * reports them in different units. The finger map is the one state kept between calls: a finger
 * enters it on touch down and leaves on touch up.
 */
#include "platform/sdl/InputPump.h"

#include <optional>

namespace eng::sdl {

namespace {

std::optional<KeyCode> MapKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::Back;
    case SDLK_F11:
      return KeyCode::F11;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Enter;
    case SDLK_LEFT:
      return KeyCode::Left;
    case SDLK_RIGHT:
      return KeyCode::Right;
    case SDLK_UP:
      return KeyCode::Up;
    case SDLK_DOWN:
      return KeyCode::Down;
    default:
      return std::nullopt;
  }
}

/// SDL numbers buttons left 1, middle 2, right 3; the engine counts left 0, right 1, middle 2.
int MapButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      // Extra buttons follow on after the first three: SDL's 4 becomes 3, clear of 0 to 2 above.
      return button - 1;
  }
}

// The half moves to the point's centre before scaling, and y is flipped. With scale 2 and a pixel
// height of 1200, point (10, 0) becomes (21, 1199).
Vec2 FromWindowPoint(int x, int y, const PixelMapping& map) {
  return {(static_cast<float>(x) + 0.5f) * map.scaleX,
          static_cast<float>(map.pixelHeight) - (static_cast<float>(y) + 0.5f) * map.scaleY};
}

Vec2 FromNormalised(float x, float y, const PixelMapping& map) {
  return {x * static_cast<float>(map.pixelWidth), (1.0f - y) * static_cast<float>(map.pixelHeight)};
}

}  // namespace

// Returns -1 for an unknown finger unless allocate is set.
int InputPump::FingerId(SDL_FingerID sdlId, bool allocate) {
  auto it = fingers_.find(sdlId);
  if (it != fingers_.end()) return it->second;
  if (!allocate) return -1;
  int id = 0;
  // The map is ordered by SDL's id, not by ours, so each clash restarts the scan. With 1 and 0
  // stored in that order, id goes 0, 1, 2 and settles on 2.
  for (bool taken = true; taken;) {
    taken = false;
    for (const auto& [k, v] : fingers_)
      if (v == id) {
        taken = true;
        ++id;
        break;
      }
  }
  fingers_[sdlId] = id;
  return id;
}

void InputPump::Translate(const SDL_Event& e, const PixelMapping& map, std::vector<InputEvent>& out,
                          PumpResult& result) {
  using T = InputEvent::Type;
  switch (e.type) {
    case SDL_QUIT:
      result.quit = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED ||
          e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
        result.resized = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) break;  // a touch SDL mirrored as a mouse
      out.push_back({e.type == SDL_MOUSEBUTTONDOWN ? T::MouseDown : T::MouseUp, MapButton(e.button.button),
                     FromWindowPoint(e.button.x, e.button.y, map)});
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      out.push_back({T::MouseMove, 0, FromWindowPoint(e.motion.x, e.motion.y, map)});
      break;
    case SDL_FINGERDOWN: {
      int id = FingerId(e.tfinger.fingerId, true);
      out.push_back({T::TouchDown, id, FromNormalised(e.tfinger.x, e.tfinger.y, map)});
      break;
    }
    case SDL_FINGERMOTION: {
      int id = FingerId(e.tfinger.fingerId, false);
      // Motion of a finger whose landing was never seen is dropped.
      if (id >= 0) out.push_back({T::TouchMove, id, FromNormalised(e.tfinger.x, e.tfinger.y, map)});
      break;
    }
    case SDL_FINGERUP: {
      int id = FingerId(e.tfinger.fingerId, false);
      if (id < 0) break;
      out.push_back({T::TouchUp, id, FromNormalised(e.tfinger.x, e.tfinger.y, map)});
      // Erased only after the event took its id; the number is then free for the next finger.
      fingers_.erase(e.tfinger.fingerId);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key gives one KeyDown, and F11 toggles once.
      if (e.key.repeat) break;
      auto key = MapKey(e.key.keysym.sym);
      if (!key) break;
      if (*key == KeyCode::F11 && e.type == SDL_KEYDOWN) result.toggleFullscreen = true;
      InputEvent ev{e.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp};
      ev.key = *key;
      out.push_back(ev);
      break;
    }
    default:
      break;
  }
}

PumpResult InputPump::Poll(const PixelMapping& map, std::vector<InputEvent>& out) {
  PumpResult result;
  SDL_Event e;
  while (SDL_PollEvent(&e)) Translate(e, map, out, result);
  return result;
}

}  // namespace eng::sdl
