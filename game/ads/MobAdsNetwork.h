#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

enum class BannerStatus { Show = 0, Hide = 1 };
}  // namespace game

template <>
struct eng::EnumNames<game::BannerStatus> {
  static constexpr const char* names[] = {"Show", "Hide"};
};

namespace game {

/// The one place where the game talks to advertising: a process-wide single instance made in the
/// main menu that survives scene loads (later copies destroy themselves).
/// This first form has no ad networks: every request finds nothing to show.
class MobAdsNetwork : public eng::Behaviour {
  ENG_COMPONENT(MobAdsNetwork)
 public:
  static inline eng::Ref<MobAdsNetwork> instance;

  /// What the standard banner should do once it has loaded.
  BannerStatus statusOfBanner = BannerStatus::Show;

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;

  void ShowBanner();
  void HideBanner();
  void ShowInterstitial();
};

}  // namespace game
