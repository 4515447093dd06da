#pragma once
#include <array>
#include <coroutine>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace eng {

class Component;

/// What a suspended sequence waits for.
struct SequenceWait {
  enum class Kind { None, GameTime, RealTime, Frames, Until } kind = Kind::None;
  double until = 0;                 // GameTime / RealTime: the clock value to reach
  int64_t frame = 0;                // Frames: the frame count to reach
  std::function<bool()> predicate;  // Until
};

/// A timed sequence: a C++20 coroutine started by a component with StartSequence. It runs at once
/// up to its first wait, then resumes in the frame's sequence step when its wait is over.
/// It stops with its owner's object (deactivated or destroyed) or by StopSequence.
class Sequence {
 public:
  struct promise_type {
    SequenceWait wait;
    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : h_(h) {}
  Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Sequence& operator=(Sequence&& o) noexcept;
  Sequence(const Sequence&) = delete;
  ~Sequence();
  /// Gives up ownership of the coroutine (the runner takes it).
  Handle Release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

 private:
  Handle h_;
};

/// Waits `seconds` of game time (paused while the time scale is 0).
struct Seconds {
  float seconds;
  constexpr Seconds(float s)
      : seconds(s) {}  // NOLINT: Seconds(x) reads as it should (and builds on clang 14)
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};
/// Waits `seconds` of real time, ignoring the time scale.
struct RealSeconds {
  float seconds;
  constexpr RealSeconds(float s) : seconds(s) {}  // NOLINT: as Seconds
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};
/// Waits `count` frames (1: resume in the next frame's sequence step).
struct Frames {
  int count = 1;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};
inline Frames NextFrame() { return Frames{1}; }
/// Waits until `predicate` returns true (checked once per frame). Await a named one:
///   const eng::Until due{...};
///   co_await due;
/// GCC 12 destroys a temporary awaiter of a co_await twice, and a doubly destroyed
/// std::function frees its captures twice, so `co_await eng::Until{...}` does not compile.
struct Until {
  std::function<bool()> predicate;
  /// What the sequence suspends on: a view of the named wait (trivially destroyed).
  struct Awaiter {
    const Until* wait;
    bool await_ready() const { return wait->predicate(); }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() const& { return {this}; }
  Awaiter operator co_await() const&& = delete;  // a temporary: name it first (see above)
};

using SequenceId = uint64_t;

/// Identifies a scheduled own operation (the bytes of its member pointer).
using InvokeKey = std::array<unsigned char, 16>;
template <class C>
InvokeKey MakeInvokeKey(void (C::*fn)()) {
  static_assert(sizeof(fn) <= sizeof(InvokeKey));
  InvokeKey key{};
  std::memcpy(key.data(), &fn, sizeof(fn));
  return key;
}

/// Runs timed sequences and scheduled calls (Invoke) of components.
class SequenceRunner {
 public:
  ~SequenceRunner();
  /// Takes `seq`, runs it to its first wait; returns its id (0 when it finished at once or the
  /// owner cannot run sequences).
  SequenceId Start(Component* owner, Sequence seq);
  void Stop(SequenceId id);
  void StopAll(const Component* owner);
  bool IsRunning(SequenceId id) const;
  size_t RunningCount() const;

  /// Calls `fn` after `delay` seconds of game time, unless the owner is destroyed first.
  /// `key` identifies the operation for Cancel / IsScheduled.
  void Schedule(Component* owner, const InvokeKey& key, float delay, std::function<void()> fn,
                float repeat = -1);
  void Cancel(const Component* owner, const InvokeKey* key);  // nullptr: all of the owner's
  bool IsScheduled(const Component* owner, const InvokeKey* key) const;

  /// The frame's sequence step: resumes every sequence whose wait is over, then due calls.
  void ResumeAll();

  /// One pending wait of a component, for inspection (the state dump): a sequence waiting on game
  /// time ("seconds"), real time ("realSeconds"), frames ("frames") or a condition ("until"), or a
  /// scheduled call ("invoke"); `remaining` in seconds (frames for "frames", 0 for "until").
  struct PendingWait {
    std::string kind;
    double remaining = 0;
  };
  /// The waits of `owner` still pending, in start order.
  std::vector<PendingWait> PendingOf(const Component* owner) const;
  /// Drops everything (scene teardown, engine end).
  void Clear();

 private:
  struct Entry {
    SequenceId id;
    Ref<Component> owner;
    Sequence::Handle handle;
    bool stopped = false;
    bool running = false;
  };
  struct Call {
    Ref<Component> owner;
    InvokeKey key;
    double due;
    float repeat;
    std::function<void()> fn;
    bool cancelled = false;
  };
  bool Ready(const SequenceWait& w) const;
  void Step(Entry& e);
  void Compact();

  std::vector<Entry> entries_;
  std::vector<Call> calls_;
  SequenceId next_ = 1;
};

}  // namespace eng
