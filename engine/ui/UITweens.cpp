/*
 * Animates a UIRect's anchoredPosition by giving Tweens a value object that captures the start and
 * then writes blends towards the target.
 */
#include "engine/ui/UITweens.h"

#include <memory>

#include "engine/tween/TweenValue.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIRect.h"

namespace eng {

namespace {
class AnchorValue : public TweenValue {
 public:
  AnchorValue(UIRect* rect, Vec2 to) : rect_(rect), to_(to) {}
  void Capture() override {
    if (rect_) from_ = rect_->anchoredPosition;
  }
  void Apply(float e) override {
    // Moving from 0 to 200, e = 0.25 gives 50; e is not clamped here, so 1.1 gives 220.
    if (rect_) rect_->anchoredPosition = from_ + (to_ - from_) * e;
  }

 private:
  Ref<UIRect> rect_;
  Vec2 from_{0, 0}, to_;
};
}  // namespace

TweenRef UITweens::AnchorMove(UIRect* target, Vec2 to, float duration) {
  if (!target) return {};
  return Tweens::To(target, std::make_unique<AnchorValue>(target, to), duration);
}

}  // namespace eng
