#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"

namespace game {

/// The adult gate's popup: a multiplication of two numbers from 2 to 9 written in words ("What is
/// seven times three?"), answered on a number pad. A new question each time it opens (the random
/// numbers are seeded from the system in the shipped game), never the one asked just before. The
/// right answer and the tick close it and run what was asked; a wrong answer (or the tick with
/// nothing typed) shakes the card and asks a new question; the cross closes it and runs nothing. While it is
/// up it owns the screen (ForUI), and it gives ForUI back as it found it. It installs itself as AdultGate's
/// asker while it exists.
class AdultGatePopup : public eng::Behaviour {
  ENG_COMPONENT(AdultGatePopup)
 public:
  static inline eng::Ref<AdultGatePopup> current;

  eng::Ref<eng::SceneObject> Panel;                   // the popup, hidden while closed
  eng::Ref<eng::UIText> QuestionText;                 // the question in words
  eng::Ref<eng::UIText> AnswerText;                   // the digits typed so far
  std::vector<eng::Ref<eng::UIButton>> DigitButtons;  // the keys 0 to 9, in that order
  eng::Ref<eng::UIButton> EraseButton;                // takes back the last digit
  eng::Ref<eng::UIButton> OkButton;                   // tick: answer
  eng::Ref<eng::UIButton> CloseButton;                // cross: close, nothing opens

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;

  /// Opens with a new question; `onPassed` runs after a right answer only. Ignored while open.
  void Open(std::function<void()> onPassed);
  void PressDigit(int digit);
  void PressErase();
  void PressOk();
  void PressClose();

  bool isOpen() const { return open_; }
  int first() const { return first_; }
  /// Wrong answers given since the popup was made.
  int wrongAnswers() const { return wrongAnswers_; }
  /// The card shakes over this reach (canvas units), a back-and-forth of kShakeStep seconds each.
  static constexpr float kShakeReach = 28.0f;
  static constexpr float kShakeStep = 0.05f;
  int second() const { return second_; }
  const std::string& typed() const { return typed_; }
  /// "What is seven times three?"
  static std::string Question(int a, int b);

 private:
  void Close();
  void NewQuestion();
  void Shake();
  void Click();
  void ShowTyped();
  std::function<void()> onPassed_;
  std::string typed_;
  int first_ = 0, second_ = 0;
  bool open_ = false;
  bool forUIBefore_ = false;
  int wrongAnswers_ = 0;
  bool shaking_ = false;
  eng::Vec2 cardRest_{0, 0};
};

}  // namespace game
