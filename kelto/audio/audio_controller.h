#pragma once
// The settings page's volume controls: a music and an effect slider (in the mixer's decibels),
// each with an on/off toggle and an icon that shows whether the volume is at its minimum.
#include <memory>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/reflection.h"
#include "engine/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"

namespace KeltoKit::Audio {

class AudioController : public engine::Component {
 public:
  engine::Ref<engine::Slider> musicSlider;
  engine::Ref<engine::Slider> sfxSlider;
  engine::Ref<engine::Image> musicImage;
  engine::Ref<engine::Image> sfxImage;
  std::shared_ptr<const engine::Sprite> musicOn;
  std::shared_ptr<const engine::Sprite> musicOff;
  std::shared_ptr<const engine::Sprite> sfxOn;
  std::shared_ptr<const engine::Sprite> sfxOff;

  // Above its minimum: to the minimum; else to the audio manager's default volume.
  void ToggleMusic();
  void ToggleSFX();
  // The sliders' change handlers: the audio manager's volume, then the icon.
  void OnMusicChanged(float value);
  void OnSFXChanged(float value);
  // The "off" sprite while the slider is at or below its minimum, else the "on" sprite.
  void UpdateMusicIcon();
  void UpdateSFXIcon();

  // Listens to the sliders and sets them (and the icons) to the audio manager's volumes.
  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(engine::Reflection<AudioController>& r);
};

}  // namespace KeltoKit::Audio
