#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace eng {
class AsyncOperation;
}

namespace game {

/// The platform back key leaves the scene for `goToSceneName`, loaded directly (not through the
/// loading screen): the curtain closes while that scene is made ready and its pictures decoded,
/// then it comes. Only the first press counts: holding or pressing again starts no second load.
/// With a popup open (the settings, the adult gate, the rating popup, a full-screen ad) the key
/// closes the topmost one instead, as its cross does, and the scene stays.
class BackButtonScript : public eng::Behaviour {
  ENG_COMPONENT(BackButtonScript)
 public:
  std::string goToSceneName;
  bool stop = false;

  void Fields(eng::FieldVisitor& v) override;
  void Update() override;

 private:
  eng::Sequence Leave();
  std::shared_ptr<eng::AsyncOperation> staging_;
};

}  // namespace game
