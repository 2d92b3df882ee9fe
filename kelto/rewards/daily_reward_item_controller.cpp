/*
 * Draws one calendar cell: a picture with its count, or neither for a day without a prize, plus
 * the claim mark and a spinning glow. Both setup paths end in showMarks, which starts the spin
 * tween; disabling the cell kills it. Every reference is optional, so an unset one just leaves its
 * part out.
 */
#include "kelto/rewards/daily_reward_item_controller.h"

#include <string>
#include <utility>

#include "kelto/core/kelto_manager.h"

namespace KeltoKit::Rewards {
namespace {
constexpr float kGlowDegreesPerLoop = 10;
constexpr float kGlowLoopSeconds = 1;
}  // namespace

void DailyRewardItemController::Reflect(engine::Reflection<DailyRewardItemController>& r) {
  r.field("itemIcon", &DailyRewardItemController::itemIcon)
      .field("itemCount", &DailyRewardItemController::itemCount)
      .field("radient", &DailyRewardItemController::radient)
      .field("claimMark", &DailyRewardItemController::claimMark);
}

void DailyRewardItemController::Setup(std::shared_ptr<const engine::Sprite> sprite, int count, bool glow,
                                      bool claimed) {
  auto* manager = Manager::KeltoManager::instance();
  if (manager && manager->currencies()) {
    if (engine::Image* icon = itemIcon.get()) icon->sprite = std::move(sprite);
    if (engine::Text* label = itemCount.get()) label->text = std::to_string(count);
  }
  showMarks(glow, claimed);
}

void DailyRewardItemController::SetupEmpty(bool glow, bool claimed) {
  if (engine::Image* icon = itemIcon.get()) icon->node().setActive(false);
  if (engine::Text* label = itemCount.get()) label->text.clear();
  showMarks(glow, claimed);
}

void DailyRewardItemController::showMarks(bool glow, bool claimed) {
  if (engine::Node* mark = claimMark.get()) mark->setActive(claimed);
  engine::Node* glowNode = radient.get();
  if (!glowNode) return;
  glowNode->setActive(glow);
  if (!glow) return;
  // Setting up a glowing cell twice would otherwise leave two endless tweens turning the same
  // node.
  tween.kill();
  const float from = glowNode->transform().localEulerAngles().z;
  // Incremental loops start where the last one ended, so from 30 the loops run to 40, 50, 60
  // without jumping back; linear easing keeps the speed even across the joins.
  tween = engine::TweenManager::shared()
              .rotateZ(*glowNode, from + kGlowDegreesPerLoop, kGlowLoopSeconds)
              .setEase(engine::Ease::Linear)
              .setLoops(-1, engine::LoopType::Incremental)
              .setUpdate(true)
              .handle();
}

void DailyRewardItemController::OnDisable() { tween.kill(); }

}  // namespace KeltoKit::Rewards
