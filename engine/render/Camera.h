#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

/// Orthographic camera centred on its object's position (its rotation and scale are ignored).
/// `orthographicSize` is half the view height in world units: the view keeps that height on every
/// screen and widens or narrows with the aspect (screen width / height). Screen pixels have their
/// origin at the bottom-left; the screen size is World::Get().screenWidth() / screenHeight().
class Camera : public Component {
  ENG_COMPONENT(Camera)
 public:
  float orthographicSize = 5;
  Color backgroundColor{0.56f, 0.83f, 1.0f, 1};

  Camera();
  Camera(const Camera& other);
  Camera& operator=(const Camera&) = delete;
  ~Camera() override;
  void Fields(FieldVisitor& v) override;

  /// The main camera: the first enabled camera on an active object tagged "MainCamera", else the
  /// first enabled camera on an active object; nullptr when there is none. Found from the list of
  /// cameras, not by walking the scene (the scene's order is only asked for when several qualify).
  static Camera* main();
  /// Screen width / height (1 while the screen has no size).
  float aspect() const;
  /// Screen pixels (origin bottom-left) to world units; the world z is the camera's z + screen.z.
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  /// World units to screen pixels; z is the distance in front of the camera (world z - camera z).
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  /// Visible world rectangle: 2 * orthographicSize high, that times aspect() wide.
  Bounds ViewBounds() const;
};

}  // namespace eng
