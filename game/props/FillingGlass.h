#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

/// A glass that juice is poured into: the juice picture inside grows in height while the jug
/// pours over it, until the glass is full. Only a reset of the glass empties it again.
class FillingGlass : public eng::Behaviour {
  ENG_COMPONENT(FillingGlass)
 public:
  /// Height (world units) at which a glass counts as full.
  static constexpr float kFullHeight = 0.33f;
  /// Height gained per second of pouring.
  static constexpr float kFillPerSecond = 0.1f;
  /// Tag of every glass the jug can pour into.
  static constexpr const char* kGlassTag = "Glass";

  /// The juice picture inside the glass (sliced, so its height can be set).
  eng::Ref<eng::SpriteRenderer> MyFillingLayer;
  bool isFilled = false;

  void Fields(eng::FieldVisitor& v) override;
  /// One frame's worth more juice, until full.
  void FillMe();
  /// Empties the glass.
  void ResetMe();
  float height() const;
};

}  // namespace game
