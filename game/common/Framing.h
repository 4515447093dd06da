#pragma once
// How a play scene is framed on the screens it is made for, worked out from the scene as it
// stands (a loaded scene or a scene file being checked): what the camera shows there and where
// the screen's buttons lie, at a given screen size rather than the running one.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace game::framing {

/// A screen size a play scene is framed for.
struct Screen {
  int w, h;
  const char* name;  // "4:3", ...
  float aspect() const { return static_cast<float>(w) / static_cast<float>(h); }
  /// "a 4:3 screen (1024x768)"
  std::string Describe() const;
};

/// The screens every play scene is framed for, narrowest to widest: tablets to wide phones.
inline constexpr Screen kPlayScreens[] = {{1024, 768, "4:3"}, {1280, 720, "16:9"}, {2520, 1080, "21:9"}};

/// The world rectangle `cam` shows from where its object stands, on the screen `s`.
eng::Bounds ViewOn(const eng::Camera& cam, const Screen& s);

/// The screen point (pixels, y up) where the world point `p` shows through `cam` on `s`.
eng::Vec2 ToScreen(const eng::Camera& cam, const eng::Vec3& p, const Screen& s);

/// The screen rectangle (pixels, y up) the UI lays `o` out in on the screen `s` (the whole
/// screen for a canvas or an object outside any).
eng::Bounds ScreenRectOn(const eng::SceneObject* o, const Screen& s);

/// Whether `o` and every object above it are switched on in the scene as it stands (a scene file
/// being checked is in no world yet, so activeInHierarchy() does not tell).
bool SwitchedOn(const eng::SceneObject& o);

/// The camera tagged "MainCamera" under `roots`, or null.
const eng::Camera* MainCameraUnder(const std::vector<const eng::SceneObject*>& roots);

/// The scale of the canvas the UI element `o` lies in on the screen `s` (1 outside any canvas).
float CanvasScaleOn(const eng::SceneObject* o, const Screen& s);

/// A place a child taps to make something happen (a start marker, a tap prop's box): the object
/// and the world point where a finger goes for it.
struct TapPoint {
  const eng::SceneObject* object;
  eng::Vec3 at;
};
/// Adds the tap points of `roots` (a scene as it stands) that one kind of thing has to `out`.
using TapPointLister =
    std::function<void(const std::vector<const eng::SceneObject*>& roots, std::vector<TapPoint>& out)>;
/// Each folder with something to tap names its tap points once (beside its scene rules), so a rule
/// about where taps land (none under a screen button) sees them all without knowing the folders.
void AddTapPoints(TapPointLister lister);
/// Every tap point under `roots` that the folders name, switched-on objects only.
std::vector<TapPoint> TapPointsUnder(const std::vector<const eng::SceneObject*>& roots);

}  // namespace game::framing
