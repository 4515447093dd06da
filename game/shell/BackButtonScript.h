#pragma once
#include <string>

#include "engine/core/Component.h"

namespace game {

/// The platform back key leaves the scene for `goToSceneName`, loaded directly (not through the
/// loading screen). Only the first press counts: holding or pressing again starts no second load.
/// With a popup open (the settings, the adult gate, the rating popup, a full-screen ad) the key
/// closes the topmost one instead, as its cross does, and the scene stays.
class BackButtonScript : public eng::Behaviour {
  ENG_COMPONENT(BackButtonScript)
 public:
  std::string goToSceneName;
  bool stop = false;

  void Fields(eng::FieldVisitor& v) override;
  void Update() override;
};

}  // namespace game
