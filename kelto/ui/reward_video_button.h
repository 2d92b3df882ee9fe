#pragma once
// A button that plays a rewarded video and, when the video was watched to its end, runs the
// designer-bound onRewarded. Bind its node's button click to ButtonClicked. Each time it is
// enabled it shows `target` when a video is ready and hides it (or shows `objectWhenNoValid`)
// when not. Every finished video, watched or not, is reported to analytics as "rewardedVideo".
#include <string>

#include "engine/component.h"
#include "engine/event_list.h"
#include "engine/reflection.h"

namespace KeltoKit::UI {

class RewardVideoButton : public engine::Component {
 public:
  bool invisibleWhenNoValid = true;     // hide `target` when no video is ready
  engine::Ref<engine::Node> target;     // the button itself or the part to hide
  engine::Ref<engine::Node> objectWhenNoValid;  // shown when no video is ready and target stays visible
  int index = 0;                        // ad placement index
  std::string flag;                     // label of the analytics event
  engine::EventList onRewarded;

  // Plays the video, or toasts "no video" when none is ready.
  void ButtonClicked();

  void OnEnable() override;

  static void Reflect(engine::Reflection<RewardVideoButton>& r);

 private:
  void OnVideoFinished(bool success);
  void RecordLog(bool success) const;
};

}  // namespace KeltoKit::UI
