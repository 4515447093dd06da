/*
 * Asks a multiplication question and runs a stored callback only when the typed answer matches.
 * Awake hooks up the buttons and registers the popup as asker; Open stores the callback, draws two
 * factors and takes ForUI. The digit and erase keys edit typed_, and the tick or the cross ends in
 * Close, which clears the round and restores ForUI. A press while open_ is false does nothing.
 */
#include "game/shell/AdultGatePopup.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reset.h"
#include "game/common/AdultGate.h"
#include "game/common/GameManager.h"
#include "game/common/SoundManager.h"

namespace game {

ENG_REGISTER_COMPONENT(AdultGatePopup);

namespace {
eng::OnReset g_reset([] { AdultGatePopup::current = {}; });

// The largest product is 9 x 9 = 81, so three digits hold any right answer with one to spare.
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
  // Only the popup that current points to withdraws the asker; one that a later Awake replaced
  // must leave the newer registration alone.
  if (current.get() == this) {
    current = {};
    AdultGate::SetAsker({});
  }
  // Destroyed while open, the popup has not gone through Close, so the saved flag is put back
  // here.
  if (open_) GameManager::Instance().ForUI = forUIBefore_;
}

void AdultGatePopup::Open(std::function<void()> onPassed) {
  // A second Open would save the popup's own ForUI = true as the earlier value, and Close would
  // then leave it set.
  if (open_) return;
  open_ = true;
  onPassed_ = std::move(onPassed);
  first_ = eng::Random::Range(2, 10);
  second_ = eng::Random::Range(2, 10);
  typed_.clear();
  if (QuestionText) QuestionText->text = Question(first_, second_);
  ShowTyped();
  GameManager& gm = GameManager::Instance();
  forUIBefore_ = gm.ForUI;
  gm.ForUI = true;
  if (Panel) Panel->SetActive(true);
  Click();
}

void AdultGatePopup::PressDigit(int digit) {
  if (!open_ || digit < 0 || digit > 9) return;
  Click();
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

void AdultGatePopup::PressOk() {
  if (!open_) return;
  Click();
  // Compared as text: for 7 times 3 only "21" passes, not "021".
  const bool right = !typed_.empty() && typed_ == std::to_string(first_ * second_);
  // Close empties onPassed_, so the callback is moved out first. It runs after Close, with ForUI
  // restored and open_ false, so it can itself call Open.
  std::function<void()> passed = std::move(onPassed_);
  Close();
  if (right && passed) passed();
  if (!right) eng::Debug::Log("AdultGate: wrong answer, nothing opened");
}

void AdultGatePopup::PressClose() {
  if (!open_) return;
  Click();
  Close();
}

void AdultGatePopup::Close() {
  open_ = false;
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
