/*
 * Coroutines that pause on timed waits, and plain functions called after a delay, are both driven
 * by ResumeAll. A co_await stores its wait in the coroutine's promise; each step compares it with
 * the clocks and resumes the coroutine once it is over. Stopping and cancelling only set flags, so
 * they may be used from inside a running sequence or call. Compact later erases flagged entries
 * and destroys the coroutine frames, which the runner owns from Start on.
 */
#include "engine/core/Sequence.h"

#include <algorithm>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace eng {

// Swallowing the exception lets the coroutine reach its final suspend, so done() turns true and
// the runner drops it like one that finished.
void Sequence::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("a timed sequence failed: ") + e.what());
  } catch (...) {
    Log::Error("a timed sequence failed");
  }
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = {};
  }
  return *this;
}

Sequence::~Sequence() {
  if (h_) h_.destroy();
}

void Seconds::await_suspend(Sequence::Handle h) const {
  h.promise().wait = {SequenceWait::Kind::GameTime, Time::time() + seconds, 0, {}};
}
void RealSeconds::await_suspend(Sequence::Handle h) const {
  h.promise().wait = {SequenceWait::Kind::RealTime, Time::unscaledTime() + seconds, 0, {}};
}
void Frames::await_suspend(Sequence::Handle h) const {
  // A count below 1 acts as 1: at frame 10, Frames{0} waits for frame 11.
  h.promise().wait = {SequenceWait::Kind::Frames, 0, Time::frameCount() + std::max(count, 1), {}};
}
void Until::Awaiter::await_suspend(Sequence::Handle h) const {
  h.promise().wait = {SequenceWait::Kind::Until, 0, 0, wait->predicate};
}

SequenceRunner::~SequenceRunner() { Clear(); }

SequenceId SequenceRunner::Start(Component* owner, Sequence seq) {
  // From here the runner owns the frame: each path must destroy it or store it in entries_.
  Sequence::Handle h = seq.Release();
  if (!h) return 0;
  if (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
    // Like a routine started on an inactive object: it never runs.
    h.destroy();
    return 0;
  }
  SequenceId id = next_++;
  entries_.push_back({id, Ref<Component>(owner), h});
  // Run at once up to the first wait. The entry may move while it runs (it can start others).
  size_t index = entries_.size() - 1;
  // While set, Compact keeps the entry and a nested ResumeAll skips it.
  entries_[index].running = true;
  h.resume();
  auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
  it->running = false;
  if (h.done() || it->stopped) {
    it->stopped = true;
    // A sequence that stopped itself before finishing still gets its id, though IsRunning already
    // says false.
    return h.done() ? 0 : id;
  }
  return id;
}

void SequenceRunner::Stop(SequenceId id) {
  for (auto& e : entries_)
    if (e.id == id) e.stopped = true;
}

void SequenceRunner::StopAll(const Component* owner) {
  for (auto& e : entries_)
    if (e.owner.get() == owner) e.stopped = true;
}

bool SequenceRunner::IsRunning(SequenceId id) const {
  for (const auto& e : entries_)
    if (e.id == id) return !e.stopped && !e.handle.done();
  return false;
}

size_t SequenceRunner::RunningCount() const {
  size_t n = 0;
  for (const auto& e : entries_) n += (!e.stopped && !e.handle.done()) ? 1 : 0;
  return n;
}

void SequenceRunner::Schedule(Component* owner, const InvokeKey& key, float delay, std::function<void()> fn,
                              float repeat) {
  // A `repeat` of zero or less means a single call.
  calls_.push_back({Ref<Component>(owner), key, Time::time() + std::max(delay, 0.0f), repeat, std::move(fn)});
}

void SequenceRunner::Cancel(const Component* owner, const InvokeKey* key) {
  for (auto& c : calls_)
    if (c.owner.get() == owner && (!key || c.key == *key)) c.cancelled = true;
}

bool SequenceRunner::IsScheduled(const Component* owner, const InvokeKey* key) const {
  for (const auto& c : calls_)
    if (!c.cancelled && c.owner.get() == owner && (!key || c.key == *key)) return true;
  return false;
}

// Sequences come first, then scheduled calls, each group in the order it was added.
std::vector<SequenceRunner::PendingWait> SequenceRunner::PendingOf(const Component* owner) const {
  std::vector<PendingWait> out;
  for (const Entry& e : entries_) {
    if (e.stopped || e.owner.get() != owner || !e.handle || e.handle.done()) continue;
    const SequenceWait& w = e.handle.promise().wait;
    switch (w.kind) {
      case SequenceWait::Kind::GameTime:
        out.push_back({"seconds", std::max(0.0, w.until - Time::time())});
        break;
      case SequenceWait::Kind::RealTime:
        out.push_back({"realSeconds", std::max(0.0, w.until - Time::unscaledTime())});
        break;
      case SequenceWait::Kind::Frames:
        out.push_back({"frames", static_cast<double>(std::max<int64_t>(0, w.frame - Time::frameCount()))});
        break;
      case SequenceWait::Kind::Until:
        out.push_back({"until", 0});
        break;
      // The wait is blank while a sequence is executing, so there is nothing to report.
      case SequenceWait::Kind::None:
        break;
    }
  }
  for (const Call& c : calls_)
    if (!c.cancelled && c.owner.get() == owner)
      out.push_back({"invoke", std::max(0.0, c.due - Time::time())});
  return out;
}

bool SequenceRunner::Ready(const SequenceWait& w) const {
  // Absorbs rounding in the summed clock: a wait until 2.0 is over at 1.9999995 instead of
  // slipping a frame.
  constexpr double kEps = 1e-6;
  switch (w.kind) {
    case SequenceWait::Kind::None:
      return true;
    case SequenceWait::Kind::GameTime:
      return Time::time() + kEps >= w.until;
    case SequenceWait::Kind::RealTime:
      return Time::unscaledTime() + kEps >= w.until;
    case SequenceWait::Kind::Frames:
      return Time::frameCount() >= w.frame;
    case SequenceWait::Kind::Until:
      return !w.predicate || w.predicate();
  }
  return true;
}

void SequenceRunner::ResumeAll() {
  const size_t n = entries_.size();  // sequences started during this step wait for the next
  // The second bound matters when resumed code calls Clear and the list shrinks.
  for (size_t i = 0; i < n && i < entries_.size(); ++i) {
    if (entries_[i].stopped || entries_[i].running) continue;
    Component* owner = entries_[i].owner.get();
    // Stopped for good: activating the owner again does not revive the sequence.
    if (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
      entries_[i].stopped = true;
      continue;
    }
    if (!Ready(entries_[i].handle.promise().wait)) continue;
    // Copies, because the resumed code may start sequences and reallocate entries_.
    SequenceId id = entries_[i].id;
    Sequence::Handle h = entries_[i].handle;
    h.promise().wait = {};
    entries_[i].running = true;
    h.resume();
    for (auto& e : entries_)
      if (e.id == id) {
        e.running = false;
        if (h.done()) e.stopped = true;
      }
  }
  // Counted after the sequences ran, so a zero-delay call they scheduled runs in this same step;
  // one scheduled by a call waits for the next.
  const size_t m = calls_.size();
  for (size_t i = 0; i < m && i < calls_.size(); ++i) {
    if (calls_[i].cancelled) continue;
    // Unlike a sequence, a call survives its owner being inactive.
    if (!calls_[i].owner) {
      calls_[i].cancelled = true;
      continue;
    }
    if (Time::time() + 1e-6 < calls_[i].due) continue;
    // A copy, since `fn` may schedule more and reallocate calls_ while it runs.
    std::function<void()> fn = calls_[i].fn;
    if (calls_[i].repeat > 0) {
      // Steps from the due time, not from now, so delays do not add up. Due at 1.0 with repeat 0.5
      // and first seen at 2.2, it runs once per step, moving to 1.5, 2.0, then 2.5.
      calls_[i].due += calls_[i].repeat;
    } else {
      // Flagged before the call, so `fn` can schedule itself again under the same key and
      // IsScheduled sees only the new one.
      calls_[i].cancelled = true;
    }
    fn();
  }
  Compact();
}

void SequenceRunner::Compact() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // Only a suspended coroutine may be destroyed, so a stopped one still executing stays until a
    // later pass.
    if (it->stopped && !it->running) {
      it->handle.destroy();
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled; }),
               calls_.end());
}

void SequenceRunner::Clear() {
  for (auto& e : entries_) e.stopped = true;
  for (auto& c : calls_) c.cancelled = true;
  Compact();
}

}  // namespace eng
