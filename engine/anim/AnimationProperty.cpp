/*
 * Finds the function that writes an animated property from the property's name. AnimationPlayer
 * calls Find for each track when it binds a clip, keeps the returned pointer and calls through it
 * whenever it applies a frame, so entries must not move or go away. Built-in names sit in a
 * constant table, and Add puts further ones in a second list.
 */
#include "engine/anim/AnimationProperty.h"

#include <deque>

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {

namespace {

// Reads the whole vector and replaces one axis, so separate x and y tracks on one object do not
// overwrite each other.
template <int Axis>
void LocalPosition(SceneObject& o, SpriteRenderer*, float v) {
  Vec3 p = o.localPosition();
  p[Axis] = v;
  o.SetLocalPosition(p);
}

template <int Axis>
void LocalEuler(SceneObject& o, SpriteRenderer*, float v) {
  Vec3 e = o.localEulerAngles();
  e[Axis] = v;
  o.SetLocalEulerAngles(e);
}

template <int Axis>
void LocalScale(SceneObject& o, SpriteRenderer*, float v) {
  Vec3 s = o.localScale();
  s[Axis] = v;
  o.SetLocalScale(s);
}

/// All three axes at once: the usual "grow / shrink" of a 2D object.
void UniformScale(SceneObject& o, SpriteRenderer*, float v) { o.SetLocalScale({v, v, v}); }

template <float Color::*Channel>
void ColorChannel(SceneObject&, SpriteRenderer* r, float v) {
  if (r) r->color.*Channel = v;
}

// A value of 0.5 switches on, 0.49 off. The comparison avoids calling SetActive on frames that
// leave the state unchanged.
void Active(SceneObject& o, SpriteRenderer*, float v) {
  const bool on = v >= 0.5f;
  if (o.activeSelf() != on) o.SetActive(on);
}

using K = AnimationProperty::Kind;
// The sprite entry has no function because its keys hold sprites, not floats; AnimationPlayer
// assigns them itself.
constexpr AnimationProperty kProperties[] = {
    {"localPosition.x", K::number, false, &LocalPosition<0>},
    {"localPosition.y", K::number, false, &LocalPosition<1>},
    {"localPosition.z", K::number, false, &LocalPosition<2>},
    {"localEulerAngles.x", K::number, false, &LocalEuler<0>},
    {"localEulerAngles.y", K::number, false, &LocalEuler<1>},
    {"localEulerAngles.z", K::number, false, &LocalEuler<2>},
    {"localScale.x", K::number, false, &LocalScale<0>},
    {"localScale.y", K::number, false, &LocalScale<1>},
    {"localScale.z", K::number, false, &LocalScale<2>},
    {"localScale", K::number, false, &UniformScale},
    {"color.r", K::number, true, &ColorChannel<&Color::r>},
    {"color.g", K::number, true, &ColorChannel<&Color::g>},
    {"color.b", K::number, true, &ColorChannel<&Color::b>},
    {"color.a", K::number, true, &ColorChannel<&Color::a>},
    {"active", K::step, false, &Active},
    {"sprite", K::sprite, true, nullptr},
};

/// Properties added by the layers above (Add). A deque: what Find returned stays where it is.
std::deque<AnimationProperty>& Added() {
  static std::deque<AnimationProperty> added;
  return added;
}

}  // namespace

const AnimationProperty* AnimationProperty::Find(std::string_view name) {
  for (const AnimationProperty& p : kProperties)
    if (name == p.name) return &p;
  for (const AnimationProperty& p : Added())
    if (name == p.name) return &p;
  return nullptr;
}

// Refuses a null name, a name already taken, and a missing function unless the kind is sprite. The
// null test must come first, since Find takes the name as a string_view.
bool AnimationProperty::Add(const AnimationProperty& property) {
  if (!property.name || Find(property.name) || (property.kind != Kind::sprite && !property.apply))
    return false;
  Added().push_back(property);
  return true;
}

}  // namespace eng
