/*
 * Runs the save manager as a component in a stepped world and checks when it loads, when it writes
 * and what it says if it cannot. Loading belongs to the creation step, and filling in the device
 * id and counting the launch to the start step; writes follow explicit calls, currency events,
 * pausing, quitting and destruction. The fixture counts successful writes through the static
 * OnDataSaved event and reads the file back with a separate saver, so memory and disk are checked
 * apart. Changes within one frame share a write, and a start without a usable folder turns saving
 * off for the run.
 */
#include "kelto/save/game_save_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/reflection.h"
#include "kelto/events/game_event.h"
#include "kelto/register.h"
#include "manager_test_support.h"
#include "support/temp_folder.h"

namespace {
namespace fs = std::filesystem;
using KeltoKit::GameSave::EncryptedJsonSaver;
using KeltoKit::GameSave::GameSave;
using KeltoKit::GameSave::GameSaveManager;
using KeltoKit::GameSave::PlayerLog;
using KeltoKit::Manager::GameEvent;

// Counts the writes announced through OnDataSaved.
class GameSaveManagerTest : public save_test::ManagerWorld {
 protected:
  // The listener is registered under the fixture's address, which TearDown uses to remove it
  // again.
  void SetUp() override {
    ManagerWorld::SetUp();
    GameSaveManager::OnDataSaved.add(this, [this] { ++saves; });
  }
  void TearDown() override {
    // The base goes first, while the listener is still attached and the fixture it writes to is
    // alive. The event is static, so a listener left behind would refer to a destroyed fixture in
    // the next test.
    ManagerWorld::TearDown();
    GameSaveManager::OnDataSaved.remove(this);
  }

  // The record in the save file, read with the game's own saver.
  GameSave savedRecord() {
    GameSave record;
    // A fatal ASSERT cannot be used in a function that returns a value, so a failed load is
    // recorded here and the test goes on with the record as it is.
    EXPECT_TRUE(EncryptedJsonSaver().Load(record)) << "the save file does not load";
    return record;
  }
  // The default of -1 marks a key that is missing from the file, as the tests store no negative
  // amounts.
  float savedPref(const std::string& key) { return savedRecord().GetUserPref(key, -1).value; }
  std::string fileBytes() const { return engine::readFile(savePath()).value_or("<missing>"); }

  int saves = 0;
};

TEST_F(GameSaveManagerTest, FreshInstallGetsTheDeviceIdAndOneLaunchAtItsStartStep) {
  // Adding the component runs the creation step but not the start step, so the id is still empty
  // and no launch is counted.
  auto* manager = world_->createNode("Save")->addComponent<GameSaveManager>();
  EXPECT_EQ(manager->playerId(), "");
  EXPECT_EQ(manager->GetPlayerLog().logTimes, 0);
  // The first step of the world brings the start step, where both values are filled in.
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
  // The file is prepared before a manager exists, so the id must come from loading. The device id,
  // which is different, may fill an empty id but not replace this one.
  stored.setPlayerId("player-7");
  ASSERT_TRUE(EncryptedJsonSaver().Save(stored));
  EXPECT_EQ(startManager().playerId(), "player-7");
}

// The day of a second start and the launch count expected after it. Launches are counted by day,
// so the same day leaves the count at 1.
struct SecondLaunch {
  const char* name;
  const char* day;
  int logTimes;
};

class GameSaveManagerLaunches : public GameSaveManagerTest,
                                public ::testing::WithParamInterface<SecondLaunch> {};

TEST_P(GameSaveManagerLaunches, CountDistinctDays) {
  startManager();
  // The test makes no save of its own, so the first launch has to reach the file by the time the
  // second manager starts. The day is changed after this, which keeps the first launch on its own
  // day.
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
    // The reference is confined to this block, as the second launch has a manager of its own.
    GameSaveManager& manager = startManager();
    // The look-up returns a reference into the record, so assigning to it is enough to change what
    // the next save writes.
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
  // Still 1 after two starts, because both happen on the same day.
  EXPECT_EQ(manager.GetPlayerLog().logTimes, 1);
}

// An event that must lead to a save without SaveData being called.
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
  // Exactly one write is expected. Leaving can pass through more than one hook, and a record that
  // has not changed since the last write must not be written again.
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(savedPref("coins"), 7);
}

INSTANTIATE_TEST_SUITE_P(
    Occasions, GameSaveManagerSavesWhen,
    ::testing::Values(Occasion{"TheManagerIsDestroyed",
                               [](engine::World& world, GameSaveManager& manager) {
                                 // The step gives the world a frame in which to carry out the
                                 // destruction, and with it the save.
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
                                 // The write has to happen during this call, with no step after
                                 // it: an app in the background may be ended without running
                                 // another frame.
                                 world.setApplicationPaused(true);
                               }},
                      // The quit save makes the destruction's save pointless.
                      Occasion{"TheAppQuits",
                               [](engine::World& world, GameSaveManager&) { world.shutdown(); }}),
    [](const ::testing::TestParamInfo<Occasion>& param) { return std::string(param.param.name); });

TEST_F(GameSaveManagerTest, ComingBackFromTheBackgroundDoesNotSave) {
  // The start has changed the record without writing it, so a save on return would be visible both
  // in the counter and as a file.
  startManager();
  world_->setApplicationPaused(false);
  EXPECT_EQ(saves, 0);
  EXPECT_FALSE(fs::exists(savePath()));
}

// Changes the record from its own quit hook, which runs after the manager's.
class QuitChanger : public engine::Component {
 public:
  // Has to be set before the world shuts down, since calling an empty std::function throws.
  std::function<void()> change;
  void OnApplicationQuit() override { change(); }
};

TEST_F(GameSaveManagerTest, ChangeAfterTheQuitSaveIsWrittenAtDestruction) {
  GameSaveManager& manager = startManager();
  // Added to the same node after the manager, so its quit hook runs later and changes a record
  // that has just been saved.
  manager.node().addComponent<QuitChanger>()->change = [&] { manager.GetUserPref("coins", 0).value = 8; };
  world_->shutdown();
  // One write at quit and one at destruction. The second happens because the record no longer
  // matches the file; without a change it is left out.
  EXPECT_EQ(saves, 2);
  EXPECT_EQ(savedPref("coins"), 8);
}

TEST_F(GameSaveManagerTest, WritingNoAdsSavesAtOnce) {
  GameSaveManager& manager = startManager();
  manager.setNoAds(true);
  EXPECT_TRUE(manager.noAds());
  // Checked without stepping the world, so the write happens inside the setter and does not wait
  // for the end of a frame.
  EXPECT_EQ(saves, 1);
  EXPECT_TRUE(savedRecord().noAds());
}

TEST_F(GameSaveManagerTest, SaveBeforeTheCreationStepIsRefused) {
  engine::Node* sleeping = world_->createNode("Sleeping");
  // Deactivated before the component is added, so its creation step does not run and nothing has
  // been loaded. A save at that point would put an empty record over the player's file.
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
  // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
  // before the manager starts. They amount to a 16-byte vector and two blocks, a plausible length.
  std::ofstream(savePath(), std::ios::binary) << garbage;
  engine::LogCapture capture;
  GameSaveManager& manager = startManager();
  EXPECT_EQ(capture.count(engine::LogLevel::Error, "Cannot load save file"), 1);
  EXPECT_EQ(manager.playerId(), "device-a");
  EXPECT_EQ(manager.GetPlayerLog().logTimes, 1);
  // The key is not in the fresh record, so this call returns the default and also adds it, which
  // is why the save below writes 5.
  EXPECT_EQ(manager.GetUserPref("coins", 5).value, 5);
  EXPECT_EQ(engine::readFile(savePath().string() + ".bad-1"), garbage);

  // Saving is allowed again although the load failed, because the unreadable bytes have been kept
  // aside.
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
  // Still 1 from the first save: a failed write is not announced.
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(fileBytes(), old);
  EXPECT_EQ(manager.GetUserPref("coins", 0).value, 9);

  // The same manager succeeds once the obstacle is gone. A write that fails later in a run does
  // not turn saving off, unlike an unusable folder found at start.
  fs::remove(blocker);
  ASSERT_TRUE(manager.SaveData());
  EXPECT_EQ(saves, 2);
  EXPECT_EQ(savedPref("coins"), 9);
}

// Stands for the app manager crediting or spending a currency: the balance changes in the
// record and the change is announced.
void changeCurrency(GameSaveManager& manager, float amount) {
  float& balance = manager.GetUserPref("currency-0", 0).value;
  balance += amount;
  // Announced after the balance has changed, so a listener that reads the record finds the new
  // amount.
  GameEvent::CurrencyUpdated(static_cast<int>(balance), 0);
}

// Runs `update` in the Update step of the next frame only.
class FrameScript : public engine::Component {
 public:
  std::function<void()> update;
  void Update() override {
    // The exchange empties the member before the function is called, so later frames find nothing
    // to run.
    if (update) std::exchange(update, nullptr)();
  }
};

// A sequence of actions for one frame and the number of writes it must cause.
struct FrameOfChanges {
  const char* name;
  const char* actions;  // in order: 'c' a currency change, 's' an explicit save
  int writes;           // by the end of that frame
};

class GameSaveManagerCurrencyWrites : public GameSaveManagerTest,
                                      public ::testing::WithParamInterface<FrameOfChanges> {};

TEST_P(GameSaveManagerCurrencyWrites, ReachTheFileWithinTheFrameOnceAtMost) {
  GameSaveManager& manager = startManager();
  float expected = 0;
  // The script runs inside the first step below, in Update. The expected balance is captured by
  // reference, so it is up to date when that step returns.
  manager.node().addComponent<FrameScript>()->update = [&] {
    for (const char* action = GetParam().actions; *action; ++action) {
      if (*action == 's') {
        manager.SaveData();
      } else {
        changeCurrency(manager, 10);
        expected += 10;
      }
    }
  };
  world_->step(0.02f);
  // A change does not write at once but asks for a write later in the frame. "ccc" therefore gives
  // one write holding 30, and "cs" gives one because the explicit save already covers the change.
  // In "sc" the change comes after the save and needs a second write.
  EXPECT_EQ(saves, GetParam().writes);
  // Without a write there is no file, and savedPref would report a failed load.
  if (GetParam().writes > 0) {
    EXPECT_EQ(savedPref("currency-0"), expected);
  }
  // A second, empty frame shows that the request was cleared by the write and is not repeated.
  world_->step(0.02f);
  EXPECT_EQ(saves, GetParam().writes) << "a frame without changes wrote";
}

INSTANTIATE_TEST_SUITE_P(Frames, GameSaveManagerCurrencyWrites,
                         ::testing::Values(FrameOfChanges{"NoChange", "", 0},
                                           FrameOfChanges{"OneChange", "c", 1},
                                           FrameOfChanges{"SeveralChanges", "ccc", 1},
                                           // The save takes the change along.
                                           FrameOfChanges{"ChangeThenSave", "cs", 1},
                                           // A won level is saved, then its coins are credited.
                                           FrameOfChanges{"SaveThenChange", "sc", 2}),
                         [](const ::testing::TestParamInfo<FrameOfChanges>& param) {
                           return std::string(param.param.name);
                         });

TEST_F(GameSaveManagerTest, CurrencyListenerLeavesWithTheManager) {
  // Measured first and compared as a difference, since other listeners may already be attached to
  // this static event.
  const std::size_t before = GameEvent::CurrencyUpdated.listenerCount();
  GameSaveManager& manager = startManager();
  EXPECT_EQ(GameEvent::CurrencyUpdated.listenerCount(), before + 1);
  world_->destroy(&manager);
  world_->step(0.02f);
  EXPECT_EQ(GameEvent::CurrencyUpdated.listenerCount(), before);
}

TEST_F(GameSaveManagerTest, TemporaryLeftByAKilledWriteIsRemovedAtLoad) {
  GameSave stored;
  stored.setPlayerId("player-7");
  ASSERT_TRUE(EncryptedJsonSaver().Save(stored));
  const fs::path temporary = savePath().string() + ".tmp";
  testing_support::writeFile(temporary, "half a save");
  engine::LogCapture capture;
  // The world is not stepped before the checks below, so both the clean-up and the load belong to
  // the creation step.
  auto* manager = world_->createNode("Save")->addComponent<GameSaveManager>();
  EXPECT_FALSE(fs::exists(temporary));
  EXPECT_EQ(manager->playerId(), "player-7");
  EXPECT_TRUE(capture.lines().empty());
}

// A state of the data folder that rules out saving from the start, with the part of the error that
// tells the cause.
struct UnsavableStart {
  const char* name;
  // Arranges the data folder (inside `folder`) so that no save may or can be written; returns it.
  fs::path (*arrange)(const fs::path& folder);
  const char* reasonFragment;
};

class GameSaveManagerWithoutSaving : public GameSaveManagerTest,
                                     public ::testing::WithParamInterface<UnsavableStart> {};

// Said once at start; then no write path (explicit, coalesced, no-ads, background, quit,
// destruction) writes or says anything more.
TEST_P(GameSaveManagerWithoutSaving, SaysSoOnceAtStartAndWritesNothing) {
  // The read-only case depends on permission bits, which do not stop a process running as root on
  // POSIX systems.
  save_test::PermissionsEnforced permissions;
  const fs::path dataFolder = GetParam().arrange(folder_.path());
  const fs::path saveFile = dataFolder / "keltokit.sav";
  // Empty when no save file exists, so the comparison at the end also proves that none was
  // created.
  const std::optional<std::string> before = engine::readFile(saveFile);
  engine::setPersistentDataPath(dataFolder);
  {
    engine::LogCapture capture;
    GameSaveManager& manager = startManager();
    // One line has to carry the path, the reason and the consequence, so the three checks below
    // look at the same message.
    ASSERT_EQ(capture.count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(capture.has(engine::LogLevel::Error, "progress will not be kept this run"));
    EXPECT_TRUE(capture.has(engine::LogLevel::Error, GetParam().reasonFragment));
    EXPECT_TRUE(capture.has(engine::LogLevel::Error, saveFile.string()));

    EXPECT_FALSE(manager.SaveData());
    // Asks for a write later in the frame, which the next step would carry out if saving were
    // possible.
    changeCurrency(manager, 10);
    world_->step(0.02f);
    manager.setNoAds(true);
    world_->setApplicationPaused(true);
    world_->shutdown();
    // Counts lines of all levels, so a warning or a note from one of the attempts above would fail
    // the test as well.
    EXPECT_EQ(capture.lines().size(), 1u);
  }
  EXPECT_EQ(saves, 0);
  // Gives the write permission back to the read-only folder, without which its contents could not
  // be removed on a POSIX system.
  fs::permissions(folder_.path(), fs::perms::owner_all);
  EXPECT_EQ(engine::readFile(saveFile), before);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, GameSaveManagerWithoutSaving,
    ::testing::Values(
        UnsavableStart{"DataFolderIsAFile",
                       [](const fs::path& folder) {
                         // A regular file has the name that the data folder should have, so the
                         // folder cannot be created.
                         testing_support::writeFile(folder / "data", "x");
                         return folder / "data";
                       },
                       "cannot create the folder"},
        UnsavableStart{"DataFolderInsideAFile",
                       [](const fs::path& folder) {
                         // The obstacle is one level higher here: the parent is a file, and the
                         // system's own error text is expected in the message.
                         testing_support::writeFile(folder / "file", "x");
                         return folder / "file" / "data";
                       },
                       "Not a directory"},
        UnsavableStart{"ReadOnlyFolder",
                       [](const fs::path& folder) {
                         // The folder can be listed and entered but takes no new files, so even
                         // the temporary file cannot be created.
                         fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
                         return folder;
                       },
                       "Permission denied"},
        // A folder where the atomic write puts its temporary file.
        UnsavableStart{"TemporaryBlocked",
                       [](const fs::path& folder) {
                         fs::create_directory(folder / "keltokit.sav.tmp");
                         return folder;
                       },
                       "Is a directory"},
        // An unreadable save whose copy cannot be written: replacing it would lose it.
        UnsavableStart{"UnreadableSaveWithoutACopy",
                       [](const fs::path& folder) {
                         testing_support::writeFile(folder / "keltokit.sav", std::string(48, '\x7f'));
                         // Blocks the temporary name of the first copy. The save itself could be
                         // replaced, but that would destroy the unreadable bytes, so saving stays
                         // off.
                         fs::create_directory(folder / "keltokit.sav.bad-1.tmp");
                         return folder;
                       },
                       "no copy could be kept"}),
    [](const ::testing::TestParamInfo<UnsavableStart>& param) {
      return std::string(param.param.name);
    });

TEST_F(GameSaveManagerTest, IsRegisteredByName) {
  KeltoKit::registerComponents();
  const engine::ClassInfo* info = engine::ClassRegistry::shared().find("GameSaveManager");
  // Ends the test on an unknown name, before the pointer is used below.
  ASSERT_TRUE(info);
  // Comparing the type shows that the name leads to this very class and not just to some
  // registered entry.
  EXPECT_EQ(info->type, std::type_index(typeid(GameSaveManager)));
}

}  // namespace
