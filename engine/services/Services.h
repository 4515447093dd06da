#pragma once
#include <memory>

#include "engine/services/AnalyticsService.h"
#include "engine/services/RatingPrompt.h"
#include "engine/services/SystemService.h"

namespace eng {

/// Where the game reaches its platform services. Each is made on first use (the analytics file and
/// the rating counters in the running engine's data folder, the headless system) unless the front
/// end or a test installed its own. A new engine starts with none made.
class Services {
 public:
  static SystemService& System();
  static AnalyticsService& Analytics();
  static RatingPrompt& Rating();

  static void SetSystem(std::unique_ptr<SystemService> system);
  static void SetAnalytics(std::unique_ptr<AnalyticsService> analytics);
  static void SetRating(std::unique_ptr<RatingPrompt> rating);
};

}  // namespace eng
