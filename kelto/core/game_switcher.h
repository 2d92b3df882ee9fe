#pragma once
// Shows or hides its node by one feature switch, once, when it starts. Without an app manager
// the node keeps the state the scene stored.
#include "engine/component.h"
#include "engine/reflection.h"
#include "kelto/core/switcher.h"

namespace KeltoKit::Manager {

class GameSwitcher : public engine::Component {
 public:
  SwitcherType type = SwitcherType::CATEGORY;

  void Start() override;

  static void Reflect(engine::Reflection<GameSwitcher>& r) { r.field("type", &GameSwitcher::type); }
};

}  // namespace KeltoKit::Manager
