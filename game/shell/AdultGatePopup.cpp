/*
 * Stands between a request and the action it wants: AdultGate hands over a callback, and it runs
 * only after a multiplication is answered correctly. Awake installs the asker and wires the
 * buttons to the Press methods, which do nothing while the popup is closed. Open stores the
 * callback and takes ForUI; digits then gather in typed_ until PressOk compares them with the
 * product. A right answer and the cross both end in Close, which restores the state Open changed.
 */
#include "game/shell/AdultGatePopup.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reset.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UITweens.h"
#include "game/common/AdultGate.h"
#include "game/common/GameManager.h"
#include "game/common/SoundManager.h"

namespace game {

ENG_REGISTER_COMPONENT(AdultGatePopup);

namespace {
eng::OnReset g_reset([] { AdultGatePopup::current = {}; });

// The largest product, 9 times 9 = 81, has two digits, so this limit never blocks a right answer.
constexpr size_t kMaxDigits = 3;
}  // namespace

void AdultGatePopup::Fields(eng::FieldVisitor& v) {
  v.Field("Panel", Panel);
  v.Field("QuestionText", QuestionText);
  v.Field("AnswerText", AnswerText);
  v.Field("DigitButtons", DigitButtons);
  v.Field("EraseButton", EraseButton);
  v.Field("OkButton", OkButton);
  v.Field("CloseButton", CloseButton);
}

std::string AdultGatePopup::Question(int a, int b) {
  static const char* words[] = {"zero", "one", "two",   "three", "four",
                                "five", "six", "seven", "eight", "nine"};
  // Numbers outside the word table fall back to digits: 12 and 3 give "What is 12 times three?".
  auto word = [](int n) { return n >= 0 && n <= 9 ? std::string(words[n]) : std::to_string(n); };
  return "What is " + word(a) + " times " + word(b) + "?";
}

void AdultGatePopup::Awake() {
  current = eng::Ref<AdultGatePopup>(this);
  eng::Ref<AdultGatePopup> self(this);
  AdultGate::SetAsker([self](std::function<void()> onPassed) {
    if (self) self->Open(std::move(onPassed));
  });
  auto wire = [&](const eng::Ref<eng::UIButton>& b, std::function<void()> fn) {
    if (b) b->onClick.Add(std::move(fn));  // the handler holds a weak handle: safe after we go
  };
  // The position in the list is the digit the key types; entries past the tenth stay unwired.
  for (size_t i = 0; i < DigitButtons.size() && i < 10; ++i)
    wire(DigitButtons[i], [self, i] {
      if (self) self->PressDigit(static_cast<int>(i));
    });
  wire(EraseButton, [self] {
    if (self) self->PressErase();
  });
  wire(OkButton, [self] {
    if (self) self->PressOk();
  });
  wire(CloseButton, [self] {
    if (self) self->PressClose();
  });
  if (Panel) Panel->SetActive(false);
}

void AdultGatePopup::OnDestroy() {
  // If a later popup has already taken over current, the asker is left alone, since it belongs to
  // that one.
  if (current.get() == this) {
    current = {};
    AdultGate::SetAsker({});
  }
  if (open_) GameManager::Instance().ForUI = forUIBefore_;
}

void AdultGatePopup::Open(std::function<void()> onPassed) {
  // A second Open would replace the waiting callback and save the ForUI value this popup set
  // itself, so the flag would stay up after closing.
  if (open_) return;
  open_ = true;
  onPassed_ = std::move(onPassed);
  NewQuestion();
  GameManager& gm = GameManager::Instance();
  forUIBefore_ = gm.ForUI;
  gm.ForUI = true;
  if (Panel) Panel->SetActive(true);
  Click();
}

void AdultGatePopup::PressDigit(int digit) {
  if (!open_ || digit < 0 || digit > 9) return;
  Click();
  // Checked after the click, so a key still sounds when the answer is full.
  if (typed_.size() >= kMaxDigits) return;
  typed_ += static_cast<char>('0' + digit);
  ShowTyped();
}

void AdultGatePopup::PressErase() {
  if (!open_) return;
  Click();
  if (!typed_.empty()) typed_.pop_back();
  ShowTyped();
}

void AdultGatePopup::NewQuestion() {
  // A fresh question, never the one just asked (in either order), so a wrong guess cannot simply
  // be tried again.
  int a = 0, b = 0;
  // Both stored factors start at 0, outside the drawn range, so the first draw is always accepted.
  do {
    a = eng::Random::Range(2, 10);
    b = eng::Random::Range(2, 10);
  } while ((a == first_ && b == second_) || (a == second_ && b == first_));
  first_ = a;
  second_ = b;
  typed_.clear();
  if (QuestionText) QuestionText->text = Question(first_, second_);
  ShowTyped();
}

void AdultGatePopup::PressOk() {
  if (!open_) return;
  Click();
  // Compared as text: for 7 times 3, "21" passes but "021" does not.
  const bool right = !typed_.empty() && typed_ == std::to_string(first_ * second_);
  if (!right) {
    // Said, not swallowed: the card shakes and asks another question; only the cross closes it.
    ++wrongAnswers_;
    eng::Debug::Log("AdultGate: wrong answer, nothing opened; a new question");
    Shake();
    NewQuestion();
    return;
  }
  // Taken out first because Close empties onPassed_. It runs last, so the callback finds the popup
  // closed and ForUI restored, and may open the gate again.
  std::function<void()> passed = std::move(onPassed_);
  Close();
  if (passed) passed();
}

void AdultGatePopup::Shake() {
  eng::SceneObject* card = Panel ? Panel->Find("Card") : nullptr;
  auto* rect = card ? card->GetComponent<eng::UIRect>() : nullptr;
  if (!rect) return;
  // During a shake the card is off its place, so the rest position is read only when none is
  // running; otherwise repeated wrong answers would make it drift.
  if (!shaking_) cardRest_ = rect->anchoredPosition;
  shaking_ = true;
  eng::Tweens::Kill(rect);
  rect->anchoredPosition = cardRest_;
  eng::Ref<eng::UIRect> r(rect);
  const eng::Vec2 rest = cardRest_;
  eng::Ref<AdultGatePopup> self(this);
  // Unscaled: the gate may stand over the paused settings popup.
  eng::UITweens::AnchorMove(rect, rest + eng::Vec2(kShakeReach, 0), kShakeStep)
      .SetLoops(6, eng::LoopType::Yoyo)
      .SetUpdate(true)
      .OnComplete([r, rest, self] {
        if (r) r->anchoredPosition = rest;
        if (self) self->shaking_ = false;
      });
}

void AdultGatePopup::PressClose() {
  if (!open_) return;
  Click();
  Close();
}

void AdultGatePopup::Close() {
  open_ = false;
  // The popup can close before a shake ends, so the card is put back now and the next opening
  // finds it in place.
  if (shaking_) {
    eng::SceneObject* card = Panel ? Panel->Find("Card") : nullptr;
    if (auto* rect = card ? card->GetComponent<eng::UIRect>() : nullptr) {
      eng::Tweens::Kill(rect);
      rect->anchoredPosition = cardRest_;
    }
    shaking_ = false;
  }
  onPassed_ = {};
  typed_.clear();
  ShowTyped();
  GameManager::Instance().ForUI = forUIBefore_;
  if (Panel) Panel->SetActive(false);
}

void AdultGatePopup::Click() {
  if (SoundManager* sm = SoundManager::instance.get()) sm->PlayEffect(sm->buttonClick);
}

void AdultGatePopup::ShowTyped() {
  if (AnswerText) AnswerText->text = typed_.empty() ? std::string("?") : typed_;
}

}  // namespace game
