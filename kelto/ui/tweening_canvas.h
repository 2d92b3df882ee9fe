#pragma once
// An animated panel: shows and hides a group of controls with a fixed 0.25 s fade of the whole
// content plus one configurable animation of an inner part. Every tween runs on real time, so
// panels animate while the game's time scale is 0.
//
// Timing (seconds after the call):
//   Open   the content fades in over 0.25 s and takes input from 0.25 s, when the callback runs;
//          the open animation runs on its own delay and duration meanwhile.
//   Close  the content keeps full opacity and input for closeDelay + closeDuration, then fades
//          out over 0.25 s; its node is deactivated and the callback runs at the end.
// Neither call stops tweens that an earlier call started on the same panel.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/event_list.h"
#include "engine/reflection.h"
#include "engine/tween/easing.h"
#include "engine/ui/canvas_group.h"

namespace KeltoKit::UI {

class TweeningCanvas : public engine::Component {
 public:
  // What the start and end values of an animation drive.
  enum class AnimationType {
    NONE,
    FADE,        // opacity of the animating group
    SCALE,       // uniform scale of the animating group's node
    PosX,        // animates nothing
    PosY,        // animates nothing
    AnchorPosX,  // x of the animating group's anchored position, layout units
    AnchorPosY,  // y of the animating group's anchored position, layout units
  };

  bool defaultCanvas = false;  // visible when the screen starts; the controller's first page
  std::string key;             // the name the panel controller finds it by
  engine::Ref<engine::CanvasGroup> contentGroup;    // the whole panel
  engine::Ref<engine::CanvasGroup> animatingGroup;  // the part the animations drive

  AnimationType openAnimationType = AnimationType::NONE;
  float openStartValue = 0;
  float openEndValue = 1;
  float openDuration = 0.5f;  // seconds
  float openDelay = 0;        // seconds
  engine::Ease openEase = engine::Ease::Linear;
  bool openSFX = false;  // play the button sound on open
  engine::EventList openBeganEvent;
  engine::EventList openEndedEvent;

  AnimationType closeAnimationType = AnimationType::NONE;
  float closeStartValue = 1;
  float closeEndValue = 0;
  float closeDuration = 0.5f;  // seconds
  float closeDelay = 0;        // seconds
  engine::Ease closeEase = engine::Ease::Linear;
  bool closeSFX = false;
  engine::EventList closeBeganEvent;
  engine::EventList closeEndedEvent;

  // `callback` (may be empty) runs when the opening or the closing has ended.
  void Open(std::function<void()> callback);
  void Close(std::function<void()> callback);
  // For designer-bound calls (buttons, events).
  void Open() { Open(nullptr); }
  void Close() { Close(nullptr); }

  // Shows the content when defaultCanvas is set and hides it otherwise, unless Open or Close
  // came first (a screen may open its panel from its own start step, which can run earlier).
  void Start() override;

  static void Reflect(engine::Reflection<TweeningCanvas>& r);

 protected:
  // Run by the content fades: when the fade-in starts and ends, when the fade-out starts and ends.
  void OpenBagan();
  void OpenEnded(const std::function<void()>& callback);
  void CloseBagan();
  void CloseEnded(const std::function<void()>& callback);

 private:
  struct Animation {
    AnimationType type;
    float startValue, endValue, duration, delay;
    engine::Ease ease;
  };
  void setContentInput(bool takesInput);
  void fadeContent(float to, float delay, std::function<void()> began, std::function<void()> ended);
  void animate(const Animation& animation);
  void playButtonSound(bool wanted) const;

  bool shownOrHidden_ = false;  // Open or Close was called
};

}  // namespace KeltoKit::UI

template <>
struct engine::EnumNames<KeltoKit::UI::TweeningCanvas::AnimationType> {
  static constexpr std::array<std::string_view, 7> names{"NONE", "FADE", "SCALE", "PosX", "PosY", "AnchorPosX",
                                                         "AnchorPosY"};
};
