#pragma once
// The shop's badge (on the menu's shop button): the image on its own node, shown each time the
// node is enabled while the shop holds something notable, hidden otherwise and without a shop.
#include "engine/component.h"
#include "engine/reflection.h"
#include "engine/ui/image.h"

namespace KeltoKit::Shop::UI {

class NotableMark : public engine::Component {
 public:
  engine::Ref<engine::Image> mark;

  void Awake() override;
  void OnEnable() override;

  static void Reflect(engine::Reflection<NotableMark>& r) { r.field("mark", &NotableMark::mark); }
};

}  // namespace KeltoKit::Shop::UI
