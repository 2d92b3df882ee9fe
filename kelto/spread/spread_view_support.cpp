/*
 * Small helpers through which the promotion views play their sound, show pictures and move the
 * icon. RefreshIcon looks up the manager's record and passes the picture on to ShowPicture;
 * StartBob hands the tween's handle to the caller, who has to kill it.
 */
#include "kelto/spread/spread_view_support.h"

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "kelto/audio/audio_player.h"
#include "kelto/spread/spread_manager.h"

namespace KeltoKit::Spread {
namespace {

constexpr float kBobHeight = 50;      // canvas units
constexpr float kBobHalfSeconds = 0.5f;

}  // namespace

void PlayButtonSound() {
  if (Audio::AudioPlayer::IsInstanceExists()) Audio::AudioPlayer::instance()->PlaySFX(1.0f);
}

void ShowPicture(engine::Image* image, std::shared_ptr<const engine::Sprite> picture) {
  if (!image) return;
  // Must stay above the move, which leaves `picture` null.
  image->setEnabled(picture != nullptr);
  image->sprite = std::move(picture);
}

void RefreshIcon(engine::Image* icon) {
  SpreadManager* manager = SpreadManager::instance();
  // Returning here, and not showing a null picture, is what lets the icon keep its picture when
  // there is no manager.
  if (!manager || !icon) return;
  const SpreadConfig* record = manager->spreadConfig();
  ShowPicture(icon, record ? manager->LoadSprite(record->iconUrl) : nullptr);
}

// Swings between the root's current height and 50, one second for a full cycle. The lambdas hold a
// checked reference, so a step after the root is gone does nothing.
engine::TweenHandle StartBob(engine::RectTransform& root) {
  engine::Ref<engine::RectTransform> target(&root);
  return engine::TweenManager::shared()
      .to([target] { return target ? target->anchoredPosition.y : 0.0f; },
          [target](float y) {
            if (engine::RectTransform* rect = target.get()) rect->anchoredPosition.y = y;
          },
          kBobHeight, kBobHalfSeconds)
      .setLoops(-1, engine::LoopType::Yoyo)
      .setUpdate(true)
      .setTarget(&root.node())
      .handle();
}

}  // namespace KeltoKit::Spread
