#pragma once
// A title-screen button that opens one scene: a tap on the Button of the same node loads
// `sceneName`. A scene the build list does not name (a mode not shipped yet) hides the button
// instead of offering a tap that cannot load.
#include <string>

#include "engine/component.h"
#include "engine/reflection.h"

namespace engine {
class Button;
}

namespace Tesk {

class SceneButton : public engine::Component {
 public:
  std::string sceneName;

  void Awake() override;
  // At Start, so that the Button may come after it on the node.
  void Start() override;
  void OnDestroy() override;

  static void Reflect(engine::Reflection<SceneButton>& r);

 private:
  engine::Ref<engine::Button> button_;
};

}  // namespace Tesk
