#pragma once
// Removes its node `delay` seconds (game time) after its first frame.
#include "engine/component.h"
#include "engine/reflection.h"

namespace KeltoKit::Utils {

class RemoveAfterSomeTime : public engine::Component {
 public:
  float delay = 0.5f;  // seconds

  void Start() override;

  static void Reflect(engine::Reflection<RemoveAfterSomeTime>& r) { r.field("delay", &RemoveAfterSomeTime::delay); }

 private:
  engine::Task RemoveLater();
};

}  // namespace KeltoKit::Utils
