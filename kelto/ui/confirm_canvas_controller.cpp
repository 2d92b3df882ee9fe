/*
 * Runs a yes/no dialog from its opening to its own destruction. Both buttons end in answer(),
 * which closes the panel and, when the close has ended, hands the result to the callback; a
 * confirm may first have to pass through a rewarded video. Code that runs later holds a Ref to the
 * dialog and stops if it is gone.
 */
#include "kelto/ui/confirm_canvas_controller.h"

#include <utility>

#include "engine/log.h"
#include "engine/world.h"
#include "kelto/audio/audio_player.h"
#include "kelto/core/constants.h"
#include "kelto/ui/in_game_ads.h"

namespace KeltoKit::UI {

void ConfirmCanvasController::Reflect(engine::Reflection<ConfirmCanvasController>& r) {
  r.field("confirmWithVideo", &ConfirmCanvasController::confirmWithVideo)
      .field("videoIndex", &ConfirmCanvasController::videoIndex)
      .operation("Confirm", &ConfirmCanvasController::Confirm)
      .operation("Cancel", &ConfirmCanvasController::Cancel);
}

void ConfirmCanvasController::Setup(std::function<void(bool confirmed)> answerCallback) {
  callback = std::move(answerCallback);
}

void ConfirmCanvasController::Start() {
  tweeningCanvas = node().getComponentInChildren<TweeningCanvas>(true);
  if (!tweeningCanvas) {
    engine::log::error(describe() + ": the dialog has no TweeningCanvas; it shows nothing and never answers");
    return;
  }
  tweeningCanvas->Open(nullptr);
}

void ConfirmCanvasController::Confirm() {
  if (confirmWithVideo) ConfirmAfterVideo();
  else answer(true, 1.0f);
}

void ConfirmCanvasController::ConfirmAfterVideo() {
  if (_videoShowing) return;
  IInGameAds* ads = IInGameAds::instance();
  if (!ads || !ads->IsRewardedVideoAdReady(videoIndex)) {
    ToastLocalized(Manager::Constants::LOCALIZATION_KEY_NO_VIDEO);
    return;
  }
  // Set only after the readiness check, so a press that ends in the "no video" toast leaves the
  // button usable.
  _videoShowing = true;
  engine::Ref<ConfirmCanvasController> self(this);
  ads->ShowRewardedVideoAd([self](bool rewarded) {
    if (!self) return;
    // Cleared before the outcome is looked at, so that after a skipped video the player can press
    // Confirm again.
    self->_videoShowing = false;
    if (rewarded) self->answer(true, 1.0f);
    else ToastLocalized(Manager::Constants::LOCALIZATION_KEY_VIDEO_NOT_FINISH);
  }, videoIndex);
}

void ConfirmCanvasController::Cancel() { answer(false, 0.8f); }

void ConfirmCanvasController::answer(bool confirmed, float pitch) {
  // The sound plays on each press, also while the panel is already closing; confirming uses pitch
  // 1.0 and cancelling 0.8.
  if (Audio::AudioPlayer::IsInstanceExists()) Audio::AudioPlayer::instance()->PlaySFX(pitch);
  if (!tweeningCanvas) return;
  engine::Ref<ConfirmCanvasController> self(this);
  tweeningCanvas->Close([self, confirmed] {
    if (!self) return;
    // A second press closes the panel again; only the first close to end answers.
    if (auto answerOnce = std::exchange(self->callback, nullptr)) answerOnce(confirmed);
    self->CloseEnd();
  });
}

void ConfirmCanvasController::CloseEnd() { world()->destroy(&node()); }

}  // namespace KeltoKit::UI
