#pragma once
// Objects that can die while others point at them (nodes, components), and the weak,
// generation-checked references that point at them.
//
// Every Object takes a slot in one process-wide table when it is constructed. A Ref stores the
// slot index and the slot's generation; the generation grows when the object is freed, so a
// stale Ref answers "not alive" instead of following a dangling pointer.
#include <cstdint>
#include <string>

namespace engine {

struct ObjectId {
  std::uint32_t index = 0;  // 0 is the null object
  std::uint32_t generation = 0;
  friend bool operator==(ObjectId, ObjectId) = default;
};

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  ObjectId id() const { return id_; }
  // True from the call to destroy until the object is freed at the end of the frame.
  bool destroyRequested() const { return destroyRequested_; }

  // The live object of an id, or nullptr when it was freed.
  static Object* find(ObjectId id);

 protected:
  Object();

 private:
  friend class World;
  void markDestroyRequested() { destroyRequested_ = true; }

  ObjectId id_;
  bool destroyRequested_ = false;
};

// A weak reference to a Node, a Component or one of its subclasses.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : id_(object ? static_cast<const Object*>(object)->id() : ObjectId{}) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  // The object, or nullptr when none was set or it has been freed.
  T* get() const { return static_cast<T*>(Object::find(id_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  ObjectId id() const { return id_; }
  void reset() { id_ = {}; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  ObjectId id_;
};

}  // namespace engine
