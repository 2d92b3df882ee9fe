#pragma once
// Passes the end of a level on to a handler named in the scene: NextLevel (bound to the level
// manager's next-level event or to a control) calls the named operation on every component of
// the target object that declares it.
#include <string>

#include "engine/component.h"
#include "engine/reflection.h"

namespace Tesk {

class EndLevel : public engine::Component {
 public:
  engine::Ref<engine::Node> nextLevelTargetObject;
  std::string nextLevelFunctionName;

  void NextLevel();

  static void Reflect(engine::Reflection<EndLevel>& r);
};

}  // namespace Tesk
