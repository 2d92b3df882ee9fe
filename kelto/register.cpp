/*
 * Gives the engine the component classes of the framework, each under a fixed name. The engine's
 * own components go first, then the framework's, with the shop screens added by a function of
 * their own. The names are the class names without their namespaces, so classes from Utils, UI,
 * Rewards and the rest share one flat set of names. A new component class needs its header above
 * and a line in the function below.
 */
#include "kelto/register.h"

#include "engine/register_engine.h"
#include "engine/reflection.h"
#include "kelto/analytics/analytics_manager.h"
#include "kelto/audio/audio_clip_repo.h"
#include "kelto/audio/audio_controller.h"
#include "kelto/audio/audio_manager.h"
#include "kelto/audio/audio_player.h"
#include "kelto/bridge/ads_manager.h"
#include "kelto/bridge/services_manager.h"
#include "kelto/core/dummy_game.h"
#include "kelto/core/dummy_main.h"
#include "kelto/core/game_switcher.h"
#include "kelto/core/kelto_manager.h"
#include "kelto/localization/localization_manager.h"
#include "kelto/localization/localized_object.h"
#include "kelto/localization/localized_text.h"
#include "kelto/net/file_reader.h"
#include "kelto/net/web_request.h"
#include "kelto/rewards/daily_reward_button.h"
#include "kelto/rewards/daily_reward_controller.h"
#include "kelto/rewards/daily_reward_item_controller.h"
#include "kelto/rewards/spin_wheel_button.h"
#include "kelto/rewards/spin_wheel_controller.h"
#include "kelto/save/game_save_manager.h"
#include "kelto/shop/screens/register_shop_screens.h"
#include "kelto/shop/shop_manager.h"
#include "kelto/spread/remove_after_some_time.h"
#include "kelto/spread/render_texture_consumer.h"
#include "kelto/spread/spread_button.h"
#include "kelto/spread/spread_controller.h"
#include "kelto/spread/spread_icon_button.h"
#include "kelto/spread/spread_manager.h"
#include "kelto/spread/spread_view_controller.h"
#include "kelto/ui/active_when_video_available.h"
#include "kelto/ui/black_switcher.h"
#include "kelto/ui/category_button_controller.h"
#include "kelto/ui/category_controller.h"
#include "kelto/ui/confirm_canvas_controller.h"
#include "kelto/ui/currency_label.h"
#include "kelto/ui/fill_bar.h"
#include "kelto/ui/game_award_panel.h"
#include "kelto/ui/game_canvas_controller.h"
#include "kelto/ui/level_button_controller.h"
#include "kelto/ui/list_controller.h"
#include "kelto/ui/loading_controller.h"
#include "kelto/ui/main_canvas_controller.h"
#include "kelto/ui/message_canvas_controller.h"
#include "kelto/ui/no_ads_timer.h"
#include "kelto/ui/notable_marker.h"
#include "kelto/ui/notable_marker_currency.h"
#include "kelto/ui/notable_marker_daily_reward.h"
#include "kelto/ui/reward_screen_controller.h"
#include "kelto/ui/reward_video_button.h"
#include "kelto/ui/toast_canvas_controller.h"
#include "kelto/ui/tweening_canvas.h"
#include "kelto/ui/tweening_canvas_controller.h"
#include "kelto/utils/prefs_manager.h"

namespace KeltoKit {

void registerComponents() {
  using engine::registerComponent;
  engine::registerEngineComponents();  // the framework's scenes are made of engine widgets too
  // The daily reward screen reaches the game settings, the save manager and the reward screen
  // through this class, and grants nothing when there is no instance of it.
  registerComponent<Manager::KeltoManager>("KeltoManager");
  registerComponent<Manager::GameSwitcher>("GameSwitcher");
  registerComponent<DummyMain>("DummyMain");
  registerComponent<DummyGame>("DummyGame");
  // Without an instance of this one the daily reward calendar shows nothing as claimed, and a
  // claim is granted but not recorded.
  registerComponent<GameSave::GameSaveManager>("GameSaveManager");
  // Supplies the locked item that the last calendar day may give; without an instance that day
  // falls back to its currency prize.
  registerComponent<Shop::ShopManager>("ShopManager");
  Shop::registerShopScreens();
  registerComponent<Utils::PrefsManager>("PrefsManager");
  // This class declares no fields or operations for the engine: its limits are set from code,
  // through setLimits. Each instance has its own curl multi handle and its own list of transfers.
  registerComponent<Utils::WebRequest>("WebRequest");
  // Reads can be queued without an instance, but they are served only from the Update of one, so a
  // scene that expects answers needs this component.
  registerComponent<Utils::FileReader>("FileReader");
  registerComponent<Analytics::AnalyticsManager>("AnalyticsManager");
  registerComponent<Bridge::AdsManager>("AdsManager");
  // The namespace does not follow the folder here: the class is in Bridge, its header under ui.
  // RenderTextureConsumer, RemoveAfterSomeTime and BlackSwitcher likewise are in Utils with
  // headers elsewhere.
  registerComponent<Bridge::NoAdsTimer>("NoAdsTimer");
  registerComponent<Spread::SpreadManager>("SpreadManager");
  registerComponent<Spread::SpreadController>("SpreadController");
  registerComponent<Spread::SpreadIconButton>("SpreadIconButton");
  registerComponent<Spread::SpreadButton>("SpreadButton");
  registerComponent<Spread::SpreadViewController>("SpreadViewController");
  registerComponent<Utils::RenderTextureConsumer>("RenderTextureConsumer");
  registerComponent<Utils::RemoveAfterSomeTime>("RemoveAfterSomeTime");
  registerComponent<Bridge::ServicesManager>("ServicesManager");
  registerComponent<Localization::LocalizationManager>("LocalizationManager");
  registerComponent<Audio::AudioPlayer>("AudioPlayer");
  registerComponent<Audio::AudioManager>("AudioManager");
  registerComponent<Audio::AudioController>("AudioController");
  // Like DummyMain and DummyGame, this class sits directly in KeltoKit, so it has no inner
  // namespace to write.
  registerComponent<AudioClipRepo>("AudioClipRepo");
  registerComponent<UI::MainCanvasController>("MainCanvasController");
  registerComponent<UI::CategoryController>("CategoryController");
  registerComponent<UI::CategoryButtonController>("CategoryButtonController");
  registerComponent<UI::ListController>("ListController");
  registerComponent<UI::LevelButtonController>("LevelButtonController");
  registerComponent<UI::GameCanvasController>("GameCanvasController");
  registerComponent<UI::RewardVideoButton>("RewardVideoButton");
  registerComponent<UI::ActiveWhenVideoAvailable>("ActiveWhenVideoAvailable");
  registerComponent<UI::GameAwardPanel>("GameAwardPanel");
  registerComponent<UI::FillBar>("FillBar");
  // The daily reward screen opens and closes through a component of this class, and cannot close
  // or claim when its reference to one is unset.
  registerComponent<UI::TweeningCanvas>("TweeningCanvas");
  registerComponent<UI::TweeningCanvasController>("TweeningCanvasController");
  registerComponent<UI::ConfirmCanvasController>("ConfirmCanvasController");
  registerComponent<UI::MessageCanvasController>("MessageCanvasController");
  registerComponent<UI::ToastCanvasController>("ToastCanvasController");
  registerComponent<UI::RewardScreenController>("RewardScreenController");
  // Its Reflect function names the fields and the operations, such as ClaimNormal and ClaimEx,
  // that the engine can reach by name.
  registerComponent<Rewards::DailyRewardController>("DailyRewardController");
  // One of these stands for one calendar day; the controller's itemControllers list puts them in
  // day order.
  registerComponent<Rewards::DailyRewardItemController>("DailyRewardItemController");
  registerComponent<Rewards::DailyRewardButton>("DailyRewardButton");
  registerComponent<Rewards::SpinWheelController>("SpinWheelController");
  registerComponent<Rewards::SpinWheelButton>("SpinWheelButton");
  registerComponent<UI::NotableMarker>("NotableMarker");
  registerComponent<UI::NotableMarkerCurrency>("NotableMarkerCurrency");
  registerComponent<UI::NotableMarkerDailyReward>("NotableMarkerDailyReward");
  registerComponent<Currency::UI::CurrencyLabel>("CurrencyLabel");
  registerComponent<Loading::LoadingController>("LoadingController");
  registerComponent<Utils::BlackSwitcher>("BlackSwitcher");
  registerComponent<Localization::LocalizedText>("LocalizedText");
  registerComponent<Localization::LocalizedObject>("LocalizedObject");
}

}  // namespace KeltoKit
