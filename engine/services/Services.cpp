/*
 * Holds one instance of each platform service in a shared static slot. A getter fills an empty
 * slot with the default on first use, a setter puts another in its place, and the reset hook
 * empties them all.
 */
#include "engine/services/Services.h"

#include "engine/core/Reset.h"
#include "engine/store/SettingsStore.h"

namespace eng {

namespace {
struct Installed {
  std::unique_ptr<SystemService> system;
  std::unique_ptr<AnalyticsService> analytics;
  std::unique_ptr<RatingPrompt> rating;
};
Installed& Current() {
  // Built on the first call, so it is ready even when another static initialiser asks for a
  // service.
  static Installed installed;
  return installed;
}
// A new engine is a new run: services made for the last one (and their folders) are dropped.
OnReset g_reset([] { Current() = Installed{}; });

std::filesystem::path DataDir() {
  return SettingsStore::Current() ? SettingsStore::Current()->folder() : std::filesystem::path();
}
}  // namespace

SystemService& Services::System() {
  if (!Current().system) Current().system = std::make_unique<RecordingSystem>();
  return *Current().system;
}

AnalyticsService& Services::Analytics() {
  // The folder is read only once, here: the settings store must be current before the first call,
  // or this service gets an empty path and keeps no file.
  if (!Current().analytics) Current().analytics = std::make_unique<AnalyticsService>(DataDir());
  return *Current().analytics;
}

RatingPrompt& Services::Rating() {
  if (!Current().rating) Current().rating = std::make_unique<RatingPrompt>(DataDir());
  return *Current().rating;
}

// The old service is destroyed, so references taken from System() earlier end here. Setting null
// makes the next System() build the default again.
void Services::SetSystem(std::unique_ptr<SystemService> system) { Current().system = std::move(system); }
void Services::SetAnalytics(std::unique_ptr<AnalyticsService> a) { Current().analytics = std::move(a); }
void Services::SetRating(std::unique_ptr<RatingPrompt> r) { Current().rating = std::move(r); }

}  // namespace eng
