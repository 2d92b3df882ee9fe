#include "games/tiles/utilities/end_level.h"

#include "engine/log.h"

namespace Tesk {

void EndLevel::Reflect(engine::Reflection<EndLevel>& r) {
  r.field("nextLevelTargetObject", &EndLevel::nextLevelTargetObject)
      .field("nextLevelFunctionName", &EndLevel::nextLevelFunctionName)
      .operation("NextLevel", &EndLevel::NextLevel);
}

void EndLevel::NextLevel() {
  engine::Node* receiver = nextLevelTargetObject.get();
  if (!receiver) {
    engine::log::warning(describe() + ".NextLevel: there is no nextLevelTargetObject; nothing is called");
    return;
  }
  // A name that no component of the target declares is a designer's slip: it is logged.
  receiver->sendMessage(nextLevelFunctionName, {}, true);
}

}  // namespace Tesk
