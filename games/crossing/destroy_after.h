#pragma once
// Effects copied from templates remove themselves: the node is destroyed `seconds` of scaled
// time after it started.
#include "engine/component.h"
#include "engine/reflection.h"
#include "engine/task.h"

class DestroyAfter : public engine::Component {
 public:
  float seconds = 2;

  void Start() override { startCoroutine(Expire()); }

  static void Reflect(engine::Reflection<DestroyAfter>& r) { r.field("seconds", &DestroyAfter::seconds); }

 private:
  engine::Task Expire();
};
