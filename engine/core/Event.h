#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

/// A list of handlers without results. Handlers run in the order they were added; raising with
/// none does nothing. A handler may add or remove handlers (itself included) while the event is
/// raised: removed ones are not called again, added ones wait for the next raise.
/// Copying an event gives an empty one (a copied component must not inherit subscribers).
template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) {}
  Event& operator=(const Event&) { return *this; }

  /// Adds a member handler; remove it with the same object and member.
  template <class C>
  void Add(C* obj, void (C::*fn)(Args...)) {
    Push(Key(obj, fn), [obj, fn](Args... a) { (obj->*fn)(a...); });
  }
  template <class C>
  void Remove(C* obj, void (C::*fn)(Args...)) {
    RemoveKey(Key(obj, fn));
  }
  /// Adds a free handler; returns a token for Remove.
  int Add(Fn fn) {
    int token = ++lastToken_;
    HandlerKey key{};
    key.token = token;
    Push(key, std::move(fn));
    return token;
  }
  void Remove(int token) {
    HandlerKey key{};
    key.token = token;
    RemoveKey(key);
  }
  /// Removes every handler whose object is `obj`.
  void RemoveAllOf(const void* obj) {
    for (auto& h : handlers_)
      if (h->key.obj == obj) h->alive = false;
    Prune();
  }
  void Clear() {
    for (auto& h : handlers_) h->alive = false;
    handlers_.clear();
  }
  size_t Count() const { return handlers_.size(); }
  bool Empty() const { return handlers_.empty(); }

  void Invoke(Args... args) {
    if (handlers_.empty()) return;
    auto snapshot = handlers_;
    for (auto& h : snapshot)
      if (h->alive) h->fn(args...);
  }
  void operator()(Args... args) { Invoke(args...); }
  /// As Invoke, but each handler runs only if `admit()` says yes just before its turn (an earlier
  /// handler may change the answer for the later ones).
  template <class Admit>
  void InvokeIf(const Admit& admit, Args... args) {
    if (handlers_.empty()) return;
    auto snapshot = handlers_;
    for (auto& h : snapshot)
      if (h->alive && admit()) h->fn(args...);
  }

 private:
  struct HandlerKey {
    const void* obj = nullptr;
    std::array<unsigned char, 16> member{};
    int token = 0;
    bool operator==(const HandlerKey&) const = default;
  };
  struct Handler {
    HandlerKey key;
    Fn fn;
    bool alive = true;
  };
  template <class C>
  static HandlerKey Key(C* obj, void (C::*fn)(Args...)) {
    static_assert(sizeof(fn) <= 16);
    HandlerKey k{};
    k.obj = obj;
    std::memcpy(k.member.data(), &fn, sizeof(fn));
    return k;
  }
  void Push(const HandlerKey& key, Fn fn) {
    handlers_.push_back(std::make_shared<Handler>(Handler{key, std::move(fn), true}));
  }
  // Removes the most recently added matching handler, as delegate removal does.
  void RemoveKey(const HandlerKey& key) {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
      if ((*it)->key == key) {
        (*it)->alive = false;
        handlers_.erase(std::next(it).base());
        return;
      }
    }
  }
  void Prune() {
    std::erase_if(handlers_, [](const auto& h) { return !h->alive; });
  }

  std::vector<std::shared_ptr<Handler>> handlers_;
  int lastToken_ = 0;
};

}  // namespace eng
