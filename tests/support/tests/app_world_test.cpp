// The app world: the run's data folder, device facts and shared store are its own while it lives
// and come back afterwards; clearing the data is a first launch again.
#include "support/app_world.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/device.h"
#include "engine/stored_settings.h"
#include "support/temp_folder.h"

namespace testing_support {
namespace {

namespace fs = std::filesystem;

// The device facts and data folder of the run before any app world, put back by the test.
class AppWorldLife : public ::testing::Test {
 protected:
  AppWorldLife() : savedDevice_(engine::device()), savedPath_(engine::persistentDataPath()) {
    engine::device().uniqueId = "outside";
    engine::device().screenWidth = 111;
    engine::setPersistentDataPath(outside_.path());
  }
  ~AppWorldLife() override {
    engine::device() = savedDevice_;
    engine::setPersistentDataPath(savedPath_);
  }

  TempFolder outside_;

 private:
  engine::DeviceInfo savedDevice_;
  fs::path savedPath_;
};

TEST_F(AppWorldLife, HoldsTheDataFolderDeviceAndStoreWhileAliveAndPutsThemBack) {
  fs::path assets, data;
  {
    AppWorld app;
    assets = app.assets;
    data = app.data;
    EXPECT_TRUE(fs::is_directory(assets));
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_NE(assets, data);
    EXPECT_EQ(engine::persistentDataPath(), data);
    EXPECT_EQ(engine::device().uniqueId, "test-device");
    ASSERT_TRUE(app.store);
    EXPECT_EQ(&engine::StoredSettings::shared(), &*app.store);
    EXPECT_EQ(app.store->file(), data / "settings.json");
    engine::device().screenWidth = 222;  // as a test would
  }
  EXPECT_FALSE(fs::exists(assets));
  EXPECT_FALSE(fs::exists(data));
  EXPECT_EQ(engine::persistentDataPath(), outside_.path());
  EXPECT_EQ(engine::device().uniqueId, "outside");
  EXPECT_EQ(engine::device().screenWidth, 111);
  EXPECT_TRUE(engine::StoredSettings::shared().file().empty()) << "the in-memory store again";
}

TEST_F(AppWorldLife, ClearedDataIsAFirstLaunch) {
  AppWorld app;
  app.startWorld();
  app.store->setInt("launches", 3);
  ASSERT_TRUE(app.store->save());
  writeFile(app.data / "keltokit.sav", "progress");
  app.writeAsset("scenes/build.json", "[]");
  app.clearData();
  EXPECT_FALSE(app.world);
  EXPECT_FALSE(app.systems);
  EXPECT_TRUE(fs::is_empty(app.data));
  ASSERT_TRUE(app.store);
  EXPECT_FALSE(app.store->hasKey("launches"));
  EXPECT_EQ(&engine::StoredSettings::shared(), &*app.store);
  EXPECT_TRUE(fs::exists(app.assets / "scenes/build.json")) << "the assets stay";
}

TEST_F(AppWorldLife, StepsAtItsFrameTime) {
  AppWorld app(0.25f);
  app.startWorld();
  app.step(2);
  app.advance(1.0f);
  EXPECT_EQ(app.world->time().frameCount, 6);
  EXPECT_DOUBLE_EQ(app.world->time().unscaledTime, 1.5);
}

}  // namespace
}  // namespace testing_support
