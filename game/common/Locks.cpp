/*
 * Keeps a lock's holders as raw pointers in a fixed array, packed at the front in the order they
 * came, with count_ telling how many slots are live. Holders are matched by address, not by name
 * or role, so two with the same name still count as two.
 */
#include "game/common/Locks.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace game {

std::string LockHolder::Name() const {
  // Subtracting the stored offset from this holder's own address gives the behaviour it is a
  // member of.
  const auto* owner =
      ownerOffset_ == kNoOwner
          ? nullptr
          : reinterpret_cast<const eng::Component*>(reinterpret_cast<const char*>(this) - ownerOffset_);
  const eng::SceneObject* o = owner ? owner->gameObject() : nullptr;
  return o ? o->Path() + " (" + role_ + ")" : std::string(role_);
}

bool OwnedLock::HeldBy(const LockHolder& h) const {
  const auto end = holders_.begin() + static_cast<std::ptrdiff_t>(count_);
  return std::find(holders_.begin(), end, &h) != end;
}

void OwnedLock::Take(const LockHolder& h) {
  if (HeldBy(h)) return;
  if (count_ == kMaxHolders) {
    // More holders at once than a scene has touch consumers: one forgets to give its hold back.
    eng::Log::Warning("a lock has " + std::to_string(kMaxHolders) + " holders; " + h.Name() +
                      " holds it without being counted");
    held_ = true;
    return;
  }
  holders_[count_++] = &h;
  held_ = true;
}

void OwnedLock::Give(const LockHolder& h) {
  const auto end = holders_.begin() + static_cast<std::ptrdiff_t>(count_);
  auto it = std::find(holders_.begin(), end, &h);
  if (it == end) return;
  // With A, B, C held and A giving back, the move leaves B, C, C; the next line then clears the
  // last slot and count_ becomes 2.
  std::move(it + 1, end, it);  // the others keep the order they took it in
  holders_[--count_] = nullptr;
  held_ = count_ > 0;
}

void OwnedLock::GiveAll() {
  holders_.fill(nullptr);
  count_ = 0;
  held_ = false;
}

std::vector<std::string> OwnedLock::Holders() const {
  std::vector<std::string> names;
  for (size_t i = 0; i < count_; ++i) names.push_back(holders_[i]->Name());
  return names;
}

}  // namespace game
