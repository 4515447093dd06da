#pragma once
#include "engine/core/Component.h"

namespace game {

/// An icon slot: a UI image with a UI button (its first child is a frame shown with the icon)
/// that shows the promotion icon whose id is `indexOfAd` once the list and that icon have
/// arrived. Until then it is invisible and cannot be tapped; it checks once a second. A tap
/// asks the adult gate, then opens the promoted app's store page and reports the tap.
class TSIconAds : public eng::Behaviour {
  ENG_COMPONENT(TSIconAds)
 public:
  /// The `id` of the ad this slot shows.
  int indexOfAd = 0;
  /// The slot shows an ad (set once, never cleared).
  bool showingAd = false;

  void Fields(eng::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDestroy() override;
  /// Shows the ad at tempIndex if it exists and is ready.
  void ShowAdIcon();
  int shownIndex() const { return tempIndex; }

 private:
  eng::Sequence CheckSequence();
  eng::Sequence MatchAttempt();
  void onclick();

  int tempIndex = -1;
  bool listening_ = false;
};

/// Sizes an icon holder by the camera (180 x orthographic size) and puts it against the
/// screen's left edge, each time it is enabled. A holder on a screen canvas (it has a UIRect) is
/// sized by its canvas already: it is only put with its left side on the screen's left edge.
class ScaleIcons : public eng::Behaviour {
  ENG_COMPONENT(ScaleIcons)
 public:
  void OnEnable() override;
};

}  // namespace game
