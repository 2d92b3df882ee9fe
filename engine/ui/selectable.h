#pragma once
// The base of widgets the pointer works: it takes input only while active and enabled,
// interactable itself and inside groups that all take input.
#include "engine/component.h"
#include "engine/reflection.h"

namespace engine {

class Selectable : public Component {
 public:
  bool interactable = true;

  bool isInteractable() const;

  static void Reflect(Reflection<Selectable>& r) { r.field("interactable", &Selectable::interactable); }

 protected:
  Selectable() = default;
};

}  // namespace engine
