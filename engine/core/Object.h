#pragma once
#include <cstdint>
#include <functional>

namespace eng {

/// Identity of a live engine object: a slot index and the slot's generation. A destroyed object's
/// id never matches again, so handles to it read as empty instead of dangling.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 is never a live generation
  bool operator==(const ObjectId&) const = default;
  explicit operator bool() const { return generation != 0; }
};

/// Base of everything a weak handle may point at (scene objects and components).
class Object {
 public:
  Object();
  Object(const Object&);                              // a copy is a new object with its own id
  Object& operator=(const Object&) { return *this; }  // ids never move
  virtual ~Object();
  ObjectId id() const { return id_; }
  /// The live object with this id, or nullptr.
  static Object* Find(ObjectId id);

 private:
  ObjectId id_;
};

/// Untyped weak handle; the typed Ref<T> is what fields hold.
class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(const Object* o) : id_(o ? o->id() : ObjectId{}) {}
  Object* object() const { return Object::Find(id_); }
  ObjectId id() const { return id_; }
  void SetObject(const Object* o) { id_ = o ? o->id() : ObjectId{}; }
  void Reset() { id_ = {}; }

 protected:
  ObjectId id_;
};

/// A weak, generation-checked handle. Reads as empty once the target is destroyed.
template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const T* t) : RefBase(t) {}
  T* get() const { return static_cast<T*>(object()); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  Ref& operator=(const T* t) {
    SetObject(t);
    return *this;
  }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* t) const { return get() == t; }
};

}  // namespace eng
