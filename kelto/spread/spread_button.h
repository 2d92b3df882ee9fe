#pragma once
// A plain button that opens the promotion screen: on its first frame it adds View to the clicks
// of the first button on its node or below it.
#include "engine/component.h"
#include "engine/reflection.h"

namespace KeltoKit::Spread {

class SpreadButton : public engine::Component {
 public:
  // Button sound, then the manager's DoView.
  void View();

  void Start() override;

  static void Reflect(engine::Reflection<SpreadButton>& r);
};

}  // namespace KeltoKit::Spread
