#pragma once
// One "+N" row of the win page: a currency icon and the amount collected. The in-game screen
// copies the row template and calls Setup before the row starts.
#include <memory>

#include "engine/component.h"
#include "engine/sprite.h"

namespace KeltoKit::UI {

class GameAwardPanel : public engine::Component {
 public:
  void Setup(int awardCount, std::shared_ptr<const engine::Sprite> awardSprite);

  // The first image on the row's node or below shows the sprite, the first text "+count".
  void Start() override;

 private:
  int count = 0;
  std::shared_ptr<const engine::Sprite> sprite;
};

}  // namespace KeltoKit::UI
