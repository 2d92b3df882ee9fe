#include "kelto/register.h"

#include "engine/audio/register_audio.h"
#include "engine/reflection.h"
#include "kelto/analytics/analytics_manager.h"
#include "kelto/audio/audio_clip_repo.h"
#include "kelto/audio/audio_controller.h"
#include "kelto/audio/audio_manager.h"
#include "kelto/audio/audio_player.h"
#include "kelto/bridge/services_manager.h"
#include "kelto/core/dummy_game.h"
#include "kelto/core/dummy_main.h"
#include "kelto/core/game_switcher.h"
#include "kelto/core/kelto_manager.h"
#include "kelto/localization/localization_manager.h"
#include "kelto/save/game_save_manager.h"
#include "kelto/utils/prefs_manager.h"

namespace KeltoKit {

void registerComponents() {
  using engine::registerComponent;
  engine::registerAudioComponents();  // the framework's scenes hold audio sources
  registerComponent<Manager::KeltoManager>("KeltoManager");
  registerComponent<Manager::GameSwitcher>("GameSwitcher");
  registerComponent<DummyMain>("DummyMain");
  registerComponent<DummyGame>("DummyGame");
  registerComponent<GameSave::GameSaveManager>("GameSaveManager");
  registerComponent<Utils::PrefsManager>("PrefsManager");
  registerComponent<Analytics::AnalyticsManager>("AnalyticsManager");
  registerComponent<Bridge::ServicesManager>("ServicesManager");
  registerComponent<Localization::LocalizationManager>("LocalizationManager");
  registerComponent<Audio::AudioPlayer>("AudioPlayer");
  registerComponent<Audio::AudioManager>("AudioManager");
  registerComponent<Audio::AudioController>("AudioController");
  registerComponent<AudioClipRepo>("AudioClipRepo");
}

}  // namespace KeltoKit
