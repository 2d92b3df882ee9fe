/*
 * Builds a small app on disk and boots it for a test. SetUp lays out scenes, templates, settings
 * and a settings store in a folder of its own; a test may then overwrite any asset before boot
 * creates the world and loads the Boot scene. TearDown undoes this in reverse, world first.
 */
#include "kelto_fixture.h"

namespace kelto_test {

void KeltoWorld::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // Suite, test name and process id keep parallel runs apart. Names of parameterised tests contain
  // slashes, which become extra folder levels here; create_directories below makes them.
  root = std::filesystem::temp_directory_path() /
         (std::string("kelto-") + info->test_suite_name() + "-" + info->name() + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  assets = root / "assets";
  data = root / "data";
  std::filesystem::create_directories(assets / "scenes");
  std::filesystem::create_directories(data);
  engine::setPersistentDataPath(data);
  engine::device().uniqueId = "test-device";
  store.emplace(data / "settings.json");
  // The engine gets a plain pointer into the optional, so the store must stay put until the
  // pointer is cleared.
  engine::StoredSettings::setShared(&*store);
  KeltoKit::registerComponents();
  engine::registerComponent<TestConfirmDialog>("TestConfirmDialog");
  engine::registerComponent<TestDailyRewardScreen>("TestDailyRewardScreen");

  writeAsset("scenes/build.json", R"(["Boot", "Main", "Game"])");
  writeAsset("scenes/Boot.json", R"({"nodes": [{"name": "KeltoManager",
      "components": [{"class": "KeltoManager", "gameSettings": {"asset": "settings/KeltoSettings.json"},
                      "UICanvas": {"ref": "KeltoManager/UICanvas"}}],
      "children": [{"name": "UICanvas"}]}]})");
  writeAsset("scenes/Main.json", R"({"nodes": [{"name": "Main", "components": [{"class": "DummyMain"}]}]})");
  writeAsset("scenes/Game.json", R"({"nodes": [{"name": "Game",
      "components": [{"class": "DummyGame", "levelRoot": {"ref": "Game/Level"}}], "children": [{"name": "Level"}]}]})");
  // Three templates serve any number of levels, because writeSettings reuses them in turn.
  for (int i = 0; i < 3; ++i)
    writeAsset("templates/Level" + std::to_string(i) + ".json", R"({"name": "Level)" + std::to_string(i) + "\"}");
  writeAsset("templates/Confirm.json", R"({"name": "Confirm", "components": [{"class": "TestConfirmDialog"}]})");
  writeAsset("templates/Daily.json", R"({"name": "Daily", "components": [{"class": "TestDailyRewardScreen"}]})");
  writeSettings();
}

void KeltoWorld::TearDown() {
  // The world goes while the shared store still exists, since its components may use it as they
  // are destroyed; the pointer is cleared before the store itself.
  world.reset();
  engine::StoredSettings::setShared(nullptr);
  store.reset();
  std::filesystem::remove_all(root);
}

void KeltoWorld::writeAsset(const std::string& path, const std::string& text) {
  std::filesystem::path file = assets / path;
  std::filesystem::create_directories(file.parent_path());
  // Replaces an existing file. The temporary stream closes at the end of the statement, so the
  // text is on disk on return.
  std::ofstream(file) << text;
}

void KeltoWorld::writeSettings(int levels) {
  std::string list;
  // A comma precedes each entry but the first. Four levels give Level0, Level1, Level2, Level0;
  // zero gives an empty list.
  for (int i = 0; i < levels; ++i)
    list += std::string(i ? "," : "") + R"({"asset": "templates/Level)" + std::to_string(i % 3) + R"(.json"})";
  writeAsset("settings/KeltoSettings.json", R"({
    "gameCategory": [{"categoryName": "A", "levelObjects": [)" + list + R"(]},
                     {"categoryName": "B", "levelObjects": [)" + list + R"(]}],
    "currencies": [{"name": "coin"}, {"name": "key"}],
    "confirmUnlockLevelScreenTemplate": {"asset": "templates/Confirm.json"},
    "confirmRemoveAdsScreenTemplate": {"asset": "templates/Confirm.json"},
    "confirmSpinWheelScreenTemplate": {"asset": "templates/Confirm.json"},
    "dailyRewardScreenTemplate": {"asset": "templates/Daily.json"}
  })");
}

void KeltoWorld::boot() {
  world.emplace(engine::WorldSettings{.assetsRoot = assets});
  // A failed assertion returns from boot alone; the calling test carries on.
  ASSERT_TRUE(world->loadSceneNow("Boot"));
  step();
  ASSERT_TRUE(KeltoKit::Manager::KeltoManager::IsInstanceExists());
}

}  // namespace kelto_test
