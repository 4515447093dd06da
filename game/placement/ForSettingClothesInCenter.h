#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

/// Keeps whatever sits on a point exactly at the point's centre (a clothes peg, a hanger).
class ForSettingClothesInCenter : public eng::Behaviour {
  ENG_COMPONENT(ForSettingClothesInCenter)
 public:
  void Fields(eng::FieldVisitor& v) override;
  void Update() override;
};

}  // namespace game
