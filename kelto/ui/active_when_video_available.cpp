/*
 * Sets the target node on or off once per enable, by whether IsRewardedVideoAvailable reports a
 * video for `index`; later changes go unnoticed until the next enable.
 */
#include "kelto/ui/active_when_video_available.h"

#include "kelto/ui/in_game_ads.h"

namespace KeltoKit::UI {

void ActiveWhenVideoAvailable::Reflect(engine::Reflection<ActiveWhenVideoAvailable>& r) {
  r.field("target", &ActiveWhenVideoAvailable::target).field("index", &ActiveWhenVideoAvailable::index);
}

void ActiveWhenVideoAvailable::OnEnable() {
  if (target) target->setActive(IsRewardedVideoAvailable(index));
}

}  // namespace KeltoKit::UI
