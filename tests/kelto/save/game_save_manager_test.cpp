#include "kelto/save/game_save_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/reflection.h"
#include "kelto/register.h"
#include "manager_test_support.h"

namespace {
namespace fs = std::filesystem;
using KeltoKit::GameSave::EncryptedJsonSaver;
using KeltoKit::GameSave::GameSave;
using KeltoKit::GameSave::GameSaveManager;
using KeltoKit::GameSave::PlayerLog;

// Counts the writes announced through OnDataSaved.
class GameSaveManagerTest : public save_test::ManagerWorld {
 protected:
  void SetUp() override {
    ManagerWorld::SetUp();
    GameSaveManager::OnDataSaved.add(this, [this] { ++saves; });
  }
  void TearDown() override {
    ManagerWorld::TearDown();
    GameSaveManager::OnDataSaved.remove(this);
  }

  // The record in the save file, read with the game's own saver.
  GameSave savedRecord() {
    GameSave record;
    EXPECT_TRUE(EncryptedJsonSaver().Load(record)) << "the save file does not load";
    return record;
  }
  float savedPref(const std::string& key) { return savedRecord().GetUserPref(key, -1).value; }
  std::string fileBytes() const { return engine::readFile(savePath()).value_or("<missing>"); }

  int saves = 0;
};

TEST_F(GameSaveManagerTest, FreshInstallGetsTheDeviceIdAndOneLaunchAtItsStartStep) {
  auto* manager = world_->createNode("Save")->addComponent<GameSaveManager>();
  EXPECT_EQ(manager->playerId(), "");
  EXPECT_EQ(manager->GetPlayerLog().logTimes, 0);
  world_->step(0.02f);
  EXPECT_EQ(manager->playerId(), "device-a");
  EXPECT_EQ(manager->GetPlayerLog().logTimes, 1);
  EXPECT_EQ(manager->GetPlayerLog().logDate, kToday);
  EXPECT_FALSE(manager->noAds());
  // The start step changes the record only; the file follows at the next save.
  EXPECT_FALSE(fs::exists(savePath()));
  EXPECT_EQ(saves, 0);
}

TEST_F(GameSaveManagerTest, PlayerIdFromTheFileIsKept) {
  GameSave stored;
  stored.setPlayerId("player-7");
  ASSERT_TRUE(EncryptedJsonSaver().Save(stored));
  EXPECT_EQ(startManager().playerId(), "player-7");
}

struct SecondLaunch {
  const char* name;
  const char* day;
  int logTimes;
};

class GameSaveManagerLaunches : public GameSaveManagerTest,
                                public ::testing::WithParamInterface<SecondLaunch> {};

TEST_P(GameSaveManagerLaunches, CountDistinctDays) {
  startManager();
  restart();
  PlayerLog::setTodayOverride(GetParam().day);
  GameSaveManager& manager = startManager();
  EXPECT_EQ(manager.GetPlayerLog().logTimes, GetParam().logTimes);
  EXPECT_EQ(manager.GetPlayerLog().logDate, GetParam().day);
}

INSTANTIATE_TEST_SUITE_P(Days, GameSaveManagerLaunches,
                         ::testing::Values(SecondLaunch{"SameDay", "2026-03-04", 1},
                                           SecondLaunch{"NextDay", "2026-03-05", 2}),
                         [](const ::testing::TestParamInfo<SecondLaunch>& param) {
                           return std::string(param.param.name);
                         });

TEST_F(GameSaveManagerTest, SavedValuesComeBackInANewWorld) {
  {
    GameSaveManager& manager = startManager();
    manager.GetUserPref("currency-0", 0).value = 150.5f;
    manager.GetItemSave("car-7").level = 3;
    manager.GetAchievementSave("first-win").progress = 2;
    manager.GetPlayerLog().Claim();
    ASSERT_TRUE(manager.SaveData());
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(savedPref("currency-0"), 150.5f);
  }
  restart();
  GameSaveManager& manager = startManager();
  EXPECT_EQ(manager.playerId(), "device-a");
  EXPECT_EQ(manager.GetUserPref("currency-0", 0).value, 150.5f);
  EXPECT_EQ(manager.GetItemSave("car-7").level, 3);
  EXPECT_EQ(manager.GetAchievementSave("first-win").progress, 2);
  EXPECT_EQ(manager.GetPlayerLog().claimTimes, 1);
  EXPECT_EQ(manager.GetPlayerLog().logTimes, 1);
}

struct Occasion {
  const char* name;
  void (*happen)(engine::World& world, GameSaveManager& manager);
};

class GameSaveManagerSavesWhen : public GameSaveManagerTest,
                                 public ::testing::WithParamInterface<Occasion> {};

TEST_P(GameSaveManagerSavesWhen, TheAppLeavesOnce) {
  GameSaveManager& manager = startManager();
  manager.GetUserPref("coins", 0).value = 7;
  GetParam().happen(*world_, manager);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(savedPref("coins"), 7);
}

INSTANTIATE_TEST_SUITE_P(
    Occasions, GameSaveManagerSavesWhen,
    ::testing::Values(Occasion{"TheManagerIsDestroyed",
                               [](engine::World& world, GameSaveManager& manager) {
                                 world.destroy(&manager);
                                 world.step(0.02f);
                               }},
                      Occasion{"ItsNodeIsDestroyed",
                               [](engine::World& world, GameSaveManager& manager) {
                                 world.destroy(&manager.node());
                                 world.step(0.02f);
                               }},
                      Occasion{"TheAppGoesToTheBackground",
                               [](engine::World& world, GameSaveManager&) {
                                 world.setApplicationPaused(true);
                               }},
                      // The quit save makes the destruction's save pointless.
                      Occasion{"TheAppQuits",
                               [](engine::World& world, GameSaveManager&) { world.shutdown(); }}),
    [](const ::testing::TestParamInfo<Occasion>& param) { return std::string(param.param.name); });

TEST_F(GameSaveManagerTest, ComingBackFromTheBackgroundDoesNotSave) {
  startManager();
  world_->setApplicationPaused(false);
  EXPECT_EQ(saves, 0);
  EXPECT_FALSE(fs::exists(savePath()));
}

// Changes the record from its own quit hook, which runs after the manager's.
class QuitChanger : public engine::Component {
 public:
  std::function<void()> change;
  void OnApplicationQuit() override { change(); }
};

TEST_F(GameSaveManagerTest, ChangeAfterTheQuitSaveIsWrittenAtDestruction) {
  GameSaveManager& manager = startManager();
  manager.node().addComponent<QuitChanger>()->change = [&] { manager.GetUserPref("coins", 0).value = 8; };
  world_->shutdown();
  EXPECT_EQ(saves, 2);
  EXPECT_EQ(savedPref("coins"), 8);
}

TEST_F(GameSaveManagerTest, WritingNoAdsSavesAtOnce) {
  GameSaveManager& manager = startManager();
  manager.setNoAds(true);
  EXPECT_TRUE(manager.noAds());
  EXPECT_EQ(saves, 1);
  EXPECT_TRUE(savedRecord().noAds());
}

TEST_F(GameSaveManagerTest, SaveBeforeTheCreationStepIsRefused) {
  engine::Node* sleeping = world_->createNode("Sleeping");
  sleeping->setActive(false);
  auto* manager = sleeping->addComponent<GameSaveManager>();
  engine::LogCapture capture;
  EXPECT_FALSE(manager->SaveData());
  EXPECT_TRUE(capture.has(engine::LogLevel::Error, "before the creation step"));
  EXPECT_EQ(saves, 0);
  EXPECT_FALSE(fs::exists(savePath()));
}

TEST_F(GameSaveManagerTest, CorruptedFileGivesAFreshRecordAndIsKeptAside) {
  const std::string garbage(48, '\x7f');
  std::ofstream(savePath(), std::ios::binary) << garbage;
  engine::LogCapture capture;
  GameSaveManager& manager = startManager();
  EXPECT_EQ(capture.count(engine::LogLevel::Error, "Cannot load save file"), 1);
  EXPECT_EQ(manager.playerId(), "device-a");
  EXPECT_EQ(manager.GetPlayerLog().logTimes, 1);
  EXPECT_EQ(manager.GetUserPref("coins", 5).value, 5);
  EXPECT_EQ(engine::readFile(savePath().string() + ".bad"), garbage);

  ASSERT_TRUE(manager.SaveData());
  EXPECT_EQ(savedPref("coins"), 5);
}

TEST_F(GameSaveManagerTest, FailedWriteKeepsTheOldFileAndTheRecordForTheNextSave) {
  GameSaveManager& manager = startManager();
  ASSERT_TRUE(manager.SaveData());
  const std::string old = fileBytes();
  // A folder where the atomic write puts its temporary file makes the write fail.
  const fs::path blocker = savePath().string() + ".tmp";
  fs::create_directory(blocker);
  manager.GetUserPref("coins", 0).value = 9;
  {
    engine::LogCapture capture;
    EXPECT_FALSE(manager.SaveData());
    EXPECT_EQ(capture.count(engine::LogLevel::Error, "Cannot write save file"), 1);
  }
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(fileBytes(), old);
  EXPECT_EQ(manager.GetUserPref("coins", 0).value, 9);

  fs::remove(blocker);
  ASSERT_TRUE(manager.SaveData());
  EXPECT_EQ(saves, 2);
  EXPECT_EQ(savedPref("coins"), 9);
}

TEST_F(GameSaveManagerTest, IsRegisteredByName) {
  KeltoKit::registerComponents();
  const engine::ClassInfo* info = engine::ClassRegistry::shared().find("GameSaveManager");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->type, std::type_index(typeid(GameSaveManager)));
}

}  // namespace
