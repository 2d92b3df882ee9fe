// LocalizedText: sets its label from the table once the localization manager is ready (waiting
// frame after frame until then), shows a missing key as the key itself, and leaves the label as
// designed for an empty key, without a label or without a localization manager (one that the
// app manager did not find counts as none).
#include "kelto/localization/localized_text.h"

#include <memory>
#include <string>

#include "engine/ui/text.h"
#include "kelto/localization/localization_manager.h"
#include "localized_app.h"

namespace {

using KeltoKit::Localization::LocalizedText;

class LocalizedTextTest : public localization_test::LocalizedApp {
 protected:
  void bootWithTable() {
    writeAsset("localization/en.json", R"({"items": [{"key": "HELLO", "value": "Hello"}]})");
    boot();
  }
  // A label with the designed text "designed" and a LocalizedText for `key`.
  engine::Text& makeLabel(const std::string& key) {
    engine::Node* node = world->createNode("Label");
    auto* label = node->addComponent<engine::Text>();
    label->text = "designed";
    node->addComponent<LocalizedText>()->key = key;
    return *label;
  }
};

TEST_F(LocalizedTextTest, LabelShowsTheTextOfItsKey) {
  bootWithTable();
  engine::Text& known = makeLabel("HELLO");
  engine::Text& missing = makeLabel("NOT_IN_THE_TABLE");
  step();
  EXPECT_EQ(known.text, "Hello");
  EXPECT_EQ(missing.text, "NOT_IN_THE_TABLE");
}

TEST_F(LocalizedTextTest, WaitsUntilTheTableIsLoaded) {
  writeAsset("localization/en.json", R"({"items": [{"key": "HELLO", "value": "Hello"}]})");
  boot(false);  // the manager exists, its table is not loaded yet
  auto* localization = KeltoKit::Manager::KeltoManager::localizationManager();
  ASSERT_NE(localization, nullptr);
  engine::Text& label = makeLabel("HELLO");
  step(5);
  ASSERT_FALSE(localization->isReady());
  EXPECT_EQ(label.text, "designed");
  localization->setEnabled(true);
  step();
  ASSERT_TRUE(localization->isReady());
  EXPECT_EQ(label.text, "Hello") << "applied at the end of the frame the table loaded";
}

TEST_F(LocalizedTextTest, LabelKeepsItsDesignWhenThereIsNothingToApply) {
  bootWithTable();
  engine::Text& empty = makeLabel("");
  auto* bare = world->createNode("NoLabel")->addComponent<LocalizedText>();
  bare->key = "HELLO";
  step(2);
  EXPECT_EQ(empty.text, "designed");
  EXPECT_EQ(bare->node().getComponent<engine::Text>(), nullptr);
}

TEST_F(LocalizedTextTest, WithoutALocalizationManagerTheLabelIsUnchanged) {
  startWorld();
  engine::Text& label = makeLabel("HELLO");
  step(2);
  EXPECT_EQ(label.text, "designed");
}

// Texts follow the manager that the app manager found below its node, not any one in the scene.
TEST_F(LocalizedTextTest, AManagerWithoutTheAppManagerIsNotFollowed) {
  writeAsset("localization/en.json", R"({"items": [{"key": "HELLO", "value": "Hello"}]})");
  startWorld();
  auto* stray = world->createNode("Localization")->addComponent<KeltoKit::Localization::LocalizationManager>();
  stray->defaultyLanguage = KeltoKit::Localization::LocalizationManager::Language::ENGLISH;
  stray->localizationOthers = "localization/en.json";
  engine::Text& label = makeLabel("HELLO");
  step(2);
  ASSERT_TRUE(stray->isReady());
  EXPECT_EQ(KeltoKit::Localization::LocalizationManager::current(), nullptr);
  EXPECT_EQ(label.text, "designed");
}

}  // namespace
