#include "engine/core/Object.h"

#include <vector>

namespace eng {
namespace {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
struct Table {
  std::vector<Slot> slots;
  std::vector<uint32_t> free;
};
// Never destroyed: objects held by other static caches (loaded prefabs) may outlive any
// function-local static, and their destructors still release their slots.
Table& table() {
  static Table* t = new Table;
  return *t;
}

ObjectId Allocate(Object* o) {
  auto& t = table();
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  t.slots[index].object = o;
  return {index, t.slots[index].generation};
}
}  // namespace

Object::Object() : id_(Allocate(this)) {}
Object::Object(const Object&) : id_(Allocate(this)) {}

Object::~Object() {
  auto& t = table();
  auto& slot = t.slots[id_.index];
  slot.object = nullptr;
  if (++slot.generation == 0) slot.generation = 1;
  t.free.push_back(id_.index);
}

Object* Object::Find(ObjectId id) {
  if (!id) return nullptr;
  auto& t = table();
  if (id.index >= t.slots.size()) return nullptr;
  const auto& slot = t.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

}  // namespace eng
