/*
 * Checks that PrefsManager writes through to the file of the shared StoredSettings and reads from
 * that same store. The fixture installs a store over a temporary file, then creates the world and
 * the component in it. The tests look at the store from both sides: through a second store opened
 * on the file, and through values set on the store directly.
 */
#include "kelto/utils/prefs_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/reflection.h"
#include "engine/stored_settings.h"
#include "engine/world.h"
#include "kelto/register.h"
#include "support/temp_folder.h"

namespace {
namespace fs = std::filesystem;
using KeltoKit::Utils::PrefsManager;

// A store with a file in a temporary folder installed as the shared one, and a PrefsManager.
class PrefsManagerTest : public ::testing::Test {
 protected:
  // The store is shared before the component exists, so the component never meets a missing store.
  void SetUp() override {
    store_.emplace(file());
    engine::StoredSettings::setShared(&*store_);
    world_.emplace(engine::WorldSettings{.assetsRoot = folder_.path()});
    prefs_ = world_->createNode("Prefs")->addComponent<PrefsManager>();
  }
  // Reverse order of SetUp: the world goes while its store is still installed, and the shared
  // pointer is cleared before the store it points to is destroyed.
  void TearDown() override {
    world_.reset();
    engine::StoredSettings::setShared(nullptr);
    store_.reset();
  }

  fs::path file() const { return folder_.path() / "settings.json"; }

  // Declared first and so destroyed last, after the store and world that use its path.
  testing_support::TempFolder folder_;
  std::optional<engine::StoredSettings> store_;
  std::optional<engine::World> world_;
  PrefsManager* prefs_ = nullptr;
};

TEST_F(PrefsManagerTest, IsTheRegisteredInstance) {
  EXPECT_EQ(PrefsManager::instance(), prefs_);
  KeltoKit::registerComponents();
  const engine::ClassInfo* info = engine::ClassRegistry::shared().find("PrefsManager");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->type, std::type_index(typeid(PrefsManager)));
}

TEST_F(PrefsManagerTest, EachSetReachesTheFileAtOnce) {
  prefs_->SetInt("launches", 3);
  // A new store on the same path sees what is on disk, not the first one's memory; the default of
  // -1 would reveal a missing write.
  EXPECT_EQ(engine::StoredSettings(file()).getInt("launches", -1), 3);
  prefs_->SetString("name", "Ada");
  EXPECT_EQ(engine::StoredSettings(file()).getString("name", "?"), "Ada");
  prefs_->SetFloat("volume", 0.25f);
  EXPECT_EQ(engine::StoredSettings(file()).getFloat("volume", -1), 0.25f);
}

TEST_F(PrefsManagerTest, GetsReadTheStore) {
  store_->setInt("launches", 4);
  store_->setString("name", "Bo");
  store_->setFloat("volume", 0.5f);
  EXPECT_EQ(prefs_->GetInt("launches", -1), 4);
  EXPECT_EQ(prefs_->GetString("name", "?"), "Bo");
  EXPECT_EQ(prefs_->GetFloat("volume", -1), 0.5f);
}

TEST_F(PrefsManagerTest, GetsGiveTheDefaultForAbsentKeysAndOtherTypes) {
  prefs_->SetString("text", "x");
  EXPECT_EQ(prefs_->GetInt("missing", 7), 7);
  EXPECT_EQ(prefs_->GetString("missing", "none"), "none");
  EXPECT_EQ(prefs_->GetFloat("missing", 1.5f), 1.5f);
  // A key that holds text counts as absent for a number: the default comes back.
  EXPECT_EQ(prefs_->GetInt("text", 7), 7);
  EXPECT_EQ(prefs_->GetFloat("text", 1.5f), 1.5f);
}

}  // namespace
