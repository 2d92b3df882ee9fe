#pragma once
// Shows its target only while a rewarded video is ready, checked each time it is enabled.
#include "engine/component.h"
#include "engine/reflection.h"

namespace KeltoKit::UI {

class ActiveWhenVideoAvailable : public engine::Component {
 public:
  engine::Ref<engine::Node> target;
  int index = 0;  // ad placement index

  void OnEnable() override;

  static void Reflect(engine::Reflection<ActiveWhenVideoAvailable>& r);
};

}  // namespace KeltoKit::UI
