#pragma once
// Shows one of two nodes by the services manager's black state, each time it is enabled.
// Without the services manager it shows `white`.
#include "engine/component.h"
#include "engine/reflection.h"

namespace KeltoKit::Utils {

class BlackSwitcher : public engine::Component {
 public:
  engine::Ref<engine::Node> white;  // shown normally
  engine::Ref<engine::Node> black;  // shown in the black state

  void OnEnable() override;

  static void Reflect(engine::Reflection<BlackSwitcher>& r) {
    r.field("white", &BlackSwitcher::white).field("black", &BlackSwitcher::black);
  }
};

}  // namespace KeltoKit::Utils
