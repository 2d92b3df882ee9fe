/*
 * Holds an amount and an icon from Setup and writes them into the row's image and text at Start,
 * so Setup has to come first.
 */
#include "kelto/ui/game_award_panel.h"

#include <string>
#include <utility>

#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace KeltoKit::UI {

void GameAwardPanel::Setup(int awardCount, std::shared_ptr<const engine::Sprite> awardSprite) {
  count = awardCount;
  sprite = std::move(awardSprite);
}

void GameAwardPanel::Start() {
  if (auto* image = node().getComponentInChildren<engine::Image>()) image->sprite = sprite;
  if (auto* text = node().getComponentInChildren<engine::Text>()) text->text = "+" + std::to_string(count);
}

}  // namespace KeltoKit::UI
