/*
 * Ties the scene utilities' types to the plain string names they are registered under, without the
 * Tesk namespace.
 */
#include "games/tiles/utilities/register_utilities.h"

#include "engine/reflection.h"
#include "games/tiles/utilities/end_level.h"
#include "games/tiles/utilities/mode_buttons.h"
#include "games/tiles/utilities/screen_fader.h"
#include "games/tiles/utilities/smooth_follow_camera_2d.h"
#include "games/tiles/utilities/splash_screen.h"

void registerTilesUtilities() {
  using engine::registerComponent;
  registerComponent<Tesk::ScreenFader>("ScreenFader");
  registerComponent<Tesk::SplashScreen>("SplashScreen");
  registerComponent<Tesk::SmoothFollowCamera2D>("SmoothFollowCamera2D");
  registerComponent<Tesk::EndLevel>("EndLevel");
  // The shared base ModeButton is abstract and cannot be created, so its two concrete subclasses
  // are registered instead.
  registerComponent<Tesk::RestartButton>("RestartButton");
  registerComponent<Tesk::PauseButton>("PauseButton");
}
