#pragma once

namespace eng {

/// How code below the top-level engine reaches a subsystem: each subsystem (and the core world)
/// has one live instance at a time, reached through `T::Current()` (null when none) and set by
/// the one that owns it (the top-level engine sets every slot as it makes the subsystem and
/// clears it before tearing down). A layer never reaches up to the engine that owns it; it asks
/// the slot of the layer it needs, which is always its own or one below it.
template <class T>
class CurrentSlot {
 public:
  /// The live instance, or null when none is set.
  static T* Current() { return current_; }
  /// Called by the owner only.
  static void SetCurrent(T* instance) { current_ = instance; }

 private:
  static inline T* current_ = nullptr;
};

}  // namespace eng
