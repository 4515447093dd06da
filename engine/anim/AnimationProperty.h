#pragma once
#include <string_view>

namespace eng {

class SceneObject;
class SpriteRenderer;

/// One property an animation track may drive, found by name in a single table (the player, the
/// clip checker and any file reader use the same list).
struct AnimationProperty {
  enum class Kind {
    number,  // linear between keys
    step,    // holds each key's value until the next key
    sprite,  // a step through sprite keys
  };
  const char* name;
  Kind kind;
  /// True when the property lives on the target's SpriteRenderer rather than on the object.
  bool needsRenderer;
  /// Writes `value` to the target (number and step kinds; nullptr for sprites). `renderer` is the
  /// target's SpriteRenderer when `needsRenderer`, else nullptr.
  void (*apply)(SceneObject& target, SpriteRenderer* renderer, float value);

  /// The property called `name`, or nullptr for an unknown name.
  static const AnimationProperty* Find(std::string_view name);
  /// Adds a property kept by a layer above this one (a UI element's anchors), from a static
  /// initialiser: the player and the clip checker find it by name as they find the built-in
  /// ones. `property.name` must outlive the program (a string literal). A name already known
  /// is refused (false).
  static bool Add(const AnimationProperty& property);
};

}  // namespace eng
