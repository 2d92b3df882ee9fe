// The shipped boot scene loaded a second time, as the loading screen does when it goes back to
// build index 0: the second app manager retires in its Awake, and the first one keeps counting,
// saving and reporting for the rest of the run. The test game stands in for the shipped one.
#include <gtest/gtest.h>

#include <optional>

#include "kelto/analytics/analytics_manager.h"
#include "kelto/core/constants.h"
#include "kelto/events/game_event.h"
#include "kelto/save/game_save_manager.h"
#include "support/app_world.h"
#include "support/recording_host.h"
#include "support/test_game.h"

namespace kelto_test {
namespace {

using KeltoKit::Analytics::AnalyticsManager;
using KeltoKit::GameSave::GameSaveManager;
using KeltoKit::Manager::Constants;
using KeltoKit::Manager::GameEvent;
using KeltoKit::Manager::KeltoManager;

class BootTwice : public ::testing::Test, public testing_support::AppWorld {
 protected:
  BootTwice() {
    testing_support::registerTestGame();
    testing_support::writeShippedAppWithTestGame(assets);
  }

  // The shipped boot scene (with this test's data folder and the host installed), booted until
  // the main scene is in.
  void bootShipped() {
    startWorld();
    installed.emplace(host, &*world);
    ASSERT_NO_FATAL_FAILURE(bootApp(2));
    ASSERT_EQ(world->sceneName(), "Main");
  }

  testing_support::RecordingHost host;
  std::optional<testing_support::ScopedHost> installed;  // after the host: removed first
};

TEST_F(BootTwice, TheFirstManagerStaysInChargeAndTheLaunchCountsOnce) {
  ASSERT_NO_FATAL_FAILURE(bootShipped());
  engine::Ref<KeltoManager> first = KeltoManager::instance();
  engine::Ref<GameSaveManager> save = KeltoManager::gameSaveManager();
  engine::Ref<AnalyticsManager> analytics = KeltoManager::analyticsManager();
  ASSERT_TRUE(first && save && analytics);

  world->loadScene(0);
  step(3);
  EXPECT_EQ(world->sceneName(), "Boot") << "only the first manager opens the main scene";
  EXPECT_EQ(KeltoManager::instance(), first.get());
  EXPECT_EQ(world->findObjectsOfType<KeltoManager>().size(), 1u) << "the second manager is gone";
  EXPECT_EQ(store->getInt(Constants::PREF_KEY_PLAY_TIMES), 2) << "one launch: 1 announced, 2 stored";
  EXPECT_EQ(host.callsOf("customEvent").size(), 1u);
  EXPECT_EQ(host.callsOf("removeSlash").size(), 1u);
  EXPECT_EQ(KeltoManager::gameSaveManager(), save.get());
  EXPECT_EQ(KeltoManager::analyticsManager(), analytics.get());

  ASSERT_TRUE(KeltoManager::gameSaveManager());
  int saved = 0;
  GameSaveManager::OnDataSaved.add(this, [&saved] { ++saved; });
  EXPECT_TRUE(KeltoManager::gameSaveManager()->SaveData());
  GameSaveManager::OnDataSaved.remove(this);
  EXPECT_EQ(saved, 1);

  GameEvent::LevelBegin();
  EXPECT_EQ(host.callsOf("missionBegin").size(), 1u) << "level events still reach the analytics";
}

}  // namespace
}  // namespace kelto_test
