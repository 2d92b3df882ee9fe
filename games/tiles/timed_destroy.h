#pragma once
// Removes its node `delay` seconds of scaled time after the node starts. Creators of effects set
// `delay` right after creating the node (to the effect's particle start lifetime), before it starts.
#include "engine/component.h"
#include "engine/reflection.h"
#include "engine/task.h"

namespace Tesk {

class TimedDestroy : public engine::Component {
 public:
  float delay = 0;  // seconds

  void Start() override { startCoroutine(Expire()); }

  static void Reflect(engine::Reflection<TimedDestroy>& r) { r.field("delay", &TimedDestroy::delay); }

 private:
  engine::Task Expire();
};

}  // namespace Tesk
