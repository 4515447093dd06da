#include "engine/tween/Tweens.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace eng {
namespace {

// ---------------------------------------------------------------------------------------------
// Interpolation

/// a at e = 0 and b at e = 1, both exactly (a + (b - a) * e can miss b by a rounding step).
template <class T>
T Mix(const T& a, const T& b, float e) {
  return a * (1 - e) + b * e;
}

eng::Color Mix(const eng::Color& a, const eng::Color& b, float e) {
  return {Mix(a.r, b.r, e), Mix(a.g, b.g, e), Mix(a.b, b.b, e), Mix(a.a, b.a, e)};
}

/// Angle difference folded into [-180, 180): the shortest turn from `from` to `to`.
float ShortestDelta(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d >= 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

float TurnCost(const Vec3& from, const Vec3& to) {
  return std::abs(ShortestDelta(from.x, to.x)) + std::abs(ShortestDelta(from.y, to.y)) +
         std::abs(ShortestDelta(from.z, to.z));
}

/// The Euler angles of `q` closest to `goal`. A rotation has two Euler spellings (x, y, z) and
/// (180 - x, y + 180, z + 180); reading back the stored rotation may give the far one, and
/// turning from it would spin about axes the caller never meant to move.
Vec3 StartEulerToward(const Quat& q, const Vec3& goal) {
  const Vec3 a = QuatToEuler(q);
  const Vec3 b{180 - a.x, a.y + 180, a.z + 180};
  const Quat qb = EulerToQuat(b);
  const bool bSame = std::abs(glm::dot(qb, q)) > 0.9999f;  // only use it if it is the same turn
  return bSame && TurnCost(b, goal) < TurnCost(a, goal) ? b : a;
}

// ---------------------------------------------------------------------------------------------
// Values

/// Drives one property of a T between the start value read at Capture and a fixed end value.
/// Get / Set are plain functions so one template serves every pose and renderer property.
template <class T, class V, V (*Get)(const T&), void (*Set)(T&, const V&)>
class PropertyValue final : public TweenValue {
 public:
  PropertyValue(T* target, V to) : target_(target), to_(to) {}
  void Capture() override {
    if (T* t = target_.get()) from_ = Get(*t);
  }
  void Apply(float e) override {
    if (T* t = target_.get()) Set(*t, Mix(from_, to_, e));
  }

 private:
  Ref<T> target_;
  V from_{};
  V to_;
};

Vec3 GetPosition(const SceneObject& o) { return o.position(); }
void SetPosition(SceneObject& o, const Vec3& v) { o.SetPosition(v); }
Vec3 GetLocalPosition(const SceneObject& o) { return o.localPosition(); }
void SetLocalPosition(SceneObject& o, const Vec3& v) { o.SetLocalPosition(v); }
Vec3 GetLocalScale(const SceneObject& o) { return o.localScale(); }
void SetLocalScale(SceneObject& o, const Vec3& v) { o.SetLocalScale(v); }
template <int Axis>
float GetLocalAxis(const SceneObject& o) {
  return o.localPosition()[Axis];
}
template <int Axis>
void SetLocalAxis(SceneObject& o, const float& v) {
  Vec3 p = o.localPosition();  // the other axes as they are now, so other tweens may drive them
  p[Axis] = v;
  o.SetLocalPosition(p);
}
eng::Color GetColor(const SpriteRenderer& r) { return r.color; }
void SetColor(SpriteRenderer& r, const eng::Color& c) { r.color = c; }
Vec2 GetSize(const SpriteRenderer& r) { return r.size; }
void SetSize(SpriteRenderer& r, const Vec2& s) { r.size = s; }

/// Turns an object's world or local rotation, each Euler axis the shortest way.
class RotateValue final : public TweenValue {
 public:
  RotateValue(SceneObject* target, Vec3 eulerTo, bool local)
      : target_(target), to_(eulerTo), toQuat_(EulerToQuat(eulerTo)), local_(local) {}
  void Capture() override {
    SceneObject* o = target_.get();
    if (!o) return;
    from_ = StartEulerToward(local_ ? o->localRotation() : o->rotation(), to_);
    delta_ = {ShortestDelta(from_.x, to_.x), ShortestDelta(from_.y, to_.y), ShortestDelta(from_.z, to_.z)};
  }
  void Apply(float e) override {
    SceneObject* o = target_.get();
    if (!o) return;
    // The end is the asked rotation itself, not start + turn, which differs by rounding.
    const Quat q = e == 1 ? toQuat_ : EulerToQuat(from_ + delta_ * e);
    if (local_) {
      o->SetLocalRotation(q);
    } else {
      o->SetRotation(q);
    }
  }

 private:
  Ref<SceneObject> target_;
  Vec3 to_;
  Quat toQuat_;
  Vec3 from_{0, 0, 0};
  Vec3 delta_{0, 0, 0};
  bool local_;
};

// ---------------------------------------------------------------------------------------------
// Making tweens

TweenRef Start(const Object* target, std::unique_ptr<TweenValue> value, float duration, const char* what) {
  if (!target || !value) {
    Log::Warning(std::string("Tweens::") + what + ": no target; nothing is tweened");
    return {};
  }
  if (!TweenManager::Current()) {
    Log::Warning(std::string("Tweens::") + what + ": no running engine; nothing is tweened");
    return {};
  }
  auto t = std::make_unique<Tween>();
  t->target.SetObject(target);
  t->targetKind = TweenTargetKindOf(target);
  t->value = std::move(value);
  t->duration = duration > 0 && std::isfinite(duration) ? duration : 0.0f;
  TweenManager& m = *TweenManager::Current();
  t->ease = m.defaultEase();
  return m.Add(std::move(t));
}

template <class T, class V, V (*Get)(const T&), void (*Set)(T&, const V&)>
TweenRef StartProperty(T* target, V to, float duration, const char* what) {
  if (!target) return Start(nullptr, nullptr, duration, what);
  return Start(target, std::make_unique<PropertyValue<T, V, Get, Set>>(target, to), duration, what);
}

TweenManager* Manager() { return TweenManager::Current(); }
ObjectId IdOf(const Object* o) { return o ? o->id() : ObjectId{}; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Tweens

TweenRef Tweens::Move(SceneObject* target, Vec3 to, float duration) {
  return StartProperty<SceneObject, Vec3, GetPosition, SetPosition>(target, to, duration, "Move");
}

TweenRef Tweens::LocalMove(SceneObject* target, Vec3 to, float duration) {
  return StartProperty<SceneObject, Vec3, GetLocalPosition, SetLocalPosition>(target, to, duration,
                                                                              "LocalMove");
}

TweenRef Tweens::LocalMoveX(SceneObject* target, float to, float duration) {
  return StartProperty<SceneObject, float, GetLocalAxis<0>, SetLocalAxis<0>>(target, to, duration,
                                                                             "LocalMoveX");
}

TweenRef Tweens::LocalMoveY(SceneObject* target, float to, float duration) {
  return StartProperty<SceneObject, float, GetLocalAxis<1>, SetLocalAxis<1>>(target, to, duration,
                                                                             "LocalMoveY");
}

TweenRef Tweens::LocalMoveZ(SceneObject* target, float to, float duration) {
  return StartProperty<SceneObject, float, GetLocalAxis<2>, SetLocalAxis<2>>(target, to, duration,
                                                                             "LocalMoveZ");
}

TweenRef Tweens::Rotate(SceneObject* target, Vec3 eulerTo, float duration) {
  if (!target) return Start(nullptr, nullptr, duration, "Rotate");
  return Start(target, std::make_unique<RotateValue>(target, eulerTo, false), duration, "Rotate");
}

TweenRef Tweens::LocalRotate(SceneObject* target, Vec3 eulerTo, float duration) {
  if (!target) return Start(nullptr, nullptr, duration, "LocalRotate");
  return Start(target, std::make_unique<RotateValue>(target, eulerTo, true), duration, "LocalRotate");
}

TweenRef Tweens::Scale(SceneObject* target, Vec3 to, float duration) {
  return StartProperty<SceneObject, Vec3, GetLocalScale, SetLocalScale>(target, to, duration, "Scale");
}

TweenRef Tweens::Color(SpriteRenderer* target, eng::Color to, float duration) {
  return StartProperty<SpriteRenderer, eng::Color, GetColor, SetColor>(target, to, duration, "Color");
}

TweenRef Tweens::Size(SpriteRenderer* target, Vec2 to, float duration) {
  return StartProperty<SpriteRenderer, Vec2, GetSize, SetSize>(target, to, duration, "Size");
}

TweenRef Tweens::To(const Object* target, std::unique_ptr<TweenValue> value, float duration) {
  return Start(target, std::move(value), duration, "To");
}

int Tweens::Kill(const Object* target, bool complete) {
  TweenManager* m = Manager();
  return m && target ? m->Kill(IdOf(target), complete) : 0;
}

int Tweens::KillAll(bool complete) {
  TweenManager* m = Manager();
  return m ? m->KillAll(complete) : 0;
}

int Tweens::Pause(const Object* target) {
  TweenManager* m = Manager();
  return m && target ? m->Pause(IdOf(target)) : 0;
}

int Tweens::Play(const Object* target) {
  TweenManager* m = Manager();
  return m && target ? m->Play(IdOf(target)) : 0;
}

int Tweens::Count(const Object* target) {
  TweenManager* m = Manager();
  return m && target ? m->Count(IdOf(target)) : 0;
}

bool Tweens::IsTweening(const Object* target) {
  TweenManager* m = Manager();
  return m && target && m->IsTweening(IdOf(target));
}

// ---------------------------------------------------------------------------------------------
// Single world axis

namespace {
template <int Axis>
float GetWorldAxis(const SceneObject& o) {
  return o.position()[Axis];
}
template <int Axis>
void SetWorldAxis(SceneObject& o, const float& v) {
  Vec3 p = o.position();  // the other axes as they are now, so other movers may drive them
  p[Axis] = v;
  o.SetPosition(p);
}
}  // namespace

TweenRef Tweens::MoveY(SceneObject* target, float to, float duration) {
  return StartProperty<SceneObject, float, GetWorldAxis<1>, SetWorldAxis<1>>(target, to, duration, "MoveY");
}

}  // namespace eng
