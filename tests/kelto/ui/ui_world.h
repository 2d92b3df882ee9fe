#pragma once
// A world for the screen tests (support/app_world.h) at frames of 1/64 s, so that the times of
// the screens (0.25 s, 0.75 s...) are whole numbers of frames without rounding. The app manager
// can be booted from a settings asset written to the temporary assets folder, or from the
// shipped app with the test game (support/test_game.h).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/resources.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "kelto/audio/audio_player.h"
#include "kelto/core/kelto_manager.h"
#include "kelto/localization/localization_manager.h"
#include "kelto/register.h"
#include "kelto/ui/tweening_canvas.h"
#include "support/app_world.h"
#include "support/audio_test_support.h"
#include "support/test_game.h"

namespace ui_test {

inline constexpr float kFrame = 1.0f / 64;

class UiWorld : public ::testing::Test, public testing_support::AppWorld {
 protected:
  UiWorld() : AppWorld(kFrame) { KeltoKit::registerComponents(); }

  // Boots the app of writeLocalizedApp() with `settingsJson` and steps one frame.
  void boot(const std::string& settingsJson, bool localizationEnabled = true) {
    testing_support::writeLocalizedApp(assets, settingsJson, localizationEnabled);
    startWorld();
    bootApp();
  }

  // boot() with small screen templates: every confirmation is "templates/Confirm.json" (a
  // ConfirmCanvasController and a panel with default values); the reward screen is
  // "templates/Reward.json" with "templates/CurrencyLabel.json"; currencies "coin" and "key"
  // with icons; one category of 12 levels, unlock step 5. `moreSettings`: further members of the
  // settings object, written after these with a comma before each.
  void bootWithScreens(const std::string& moreSettings = "") {
    writeAsset("sprites/coin.png", "not decoded by the logic");
    writeAsset("sprites/key.png", "not decoded by the logic");
    writeAsset("templates/Level.json", R"({"name": "Level"})");
    writeAsset("templates/Confirm.json", R"({"name": "Confirm",
        "components": [{"class": "ConfirmCanvasController"},
                       {"class": "TweeningCanvas", "contentGroup": {"ref": "Confirm/Content", "component": "CanvasGroup"}}],
        "children": [{"name": "Content", "components": [{"class": "CanvasGroup"}]}]})");
    writeAsset("templates/CurrencyLabel.json", R"({"name": "CurrencyLabel", "components": [{"class": "CurrencyLabel"}],
        "children": [{"name": "Icon", "components": [{"class": "Image"}]},
                     {"name": "Amount", "components": [{"class": "Text", "text": "?"}]}]})");
    writeAsset("templates/Reward.json", R"({"name": "Reward",
        "components": [{"class": "RewardScreenController",
            "boxClose": {"ref": "Reward/BoxClose"}, "boxOpen": {"ref": "Reward/BoxOpen"},
            "gradient": {"ref": "Reward/Rays", "component": "Image"},
            "rewardPreview": {"ref": "Reward/BoxOpen/Preview", "component": "Image"},
            "rewardObject": {"ref": "Reward/Object", "component": "CanvasGroup"},
            "rewardCount": {"ref": "Reward/Object/Count", "component": "Text"},
            "rewardIcon": {"ref": "Reward/Object/Icon", "component": "Image"},
            "currencyLabelTemplate": {"asset": "templates/CurrencyLabel.json", "component": "CurrencyLabel"}}],
        "children": [{"name": "Rays", "components": [{"class": "Image", "color": [1, 1, 1, 0]}]},
                     {"name": "BoxClose", "components": [{"class": "Image"}]},
                     {"name": "BoxOpen", "active": false, "components": [{"class": "Image"}],
                      "children": [{"name": "Preview", "components": [{"class": "Image"}]}]},
                     {"name": "Object", "components": [{"class": "RectTransform"}, {"class": "CanvasGroup", "alpha": 0}],
                      "children": [{"name": "Icon", "components": [{"class": "Image"}]},
                                   {"name": "Count", "components": [{"class": "Text"}]}]}]})");
    std::string levels;
    for (int i = 0; i < 12; ++i) levels += std::string(i ? ", " : "") + R"({"asset": "templates/Level.json"})";
    boot(R"({"gameCategory": [{"categoryName": "A", "levelObjects": [)" + levels + R"(], "levelUnlockStep": 5}],
        "currencies": [{"name": "coin", "icon": "sprites/coin.png"}, {"name": "key", "icon": "sprites/key.png"}],
        "confirmUnlockLevelScreenTemplate": {"asset": "templates/Confirm.json"},
        "confirmRemoveAdsScreenTemplate": {"asset": "templates/Confirm.json"},
        "confirmSpinWheelScreenTemplate": {"asset": "templates/Confirm.json"},
        "rewardScreenTemplate": {"asset": "templates/Reward.json"})" + moreSettings + "}");
  }

  // Boots the app manager in code over the shipped app with the test game, with its settings
  // asset (the main scene is not loaded) and an English localization manager with the shipped
  // table.
  void bootRealAssets() {
    testing_support::writeShippedAppWithTestGame(assets);
    startWorld();
    auto loaded = world->resources().loadRecord<KeltoKit::Manager::GameSettings>("settings/KeltoSettings.json");
    ASSERT_TRUE(loaded);
    auto settings = std::make_shared<KeltoKit::Manager::GameSettings>(*loaded);
    settings->mainSceneName.clear();
    auto top = std::make_unique<engine::Node>("KeltoManager");
    auto* created = top->addComponent<KeltoKit::Manager::KeltoManager>();  // detached: no Awake yet
    created->gameSettings = settings;
    auto canvas = std::make_unique<engine::Node>("UICanvas");
    created->UICanvas = canvas.get();
    top->adoptChild(std::move(canvas));
    auto localizationNode = std::make_unique<engine::Node>("Localization");
    auto* localization = localizationNode->addComponent<KeltoKit::Localization::LocalizationManager>();
    localization->defaultyLanguage = KeltoKit::Localization::LocalizationManager::Language::ENGLISH;
    localization->localizationOthers = "localization/en.json";
    top->adoptChild(std::move(localizationNode));
    world->adopt(std::move(top));
    step();
    ASSERT_TRUE(KeltoKit::Manager::KeltoManager::IsInstanceExists());
  }

  engine::Node& uiCanvas() { return *manager().UICanvas; }

  // An audio player with its music and a pool of one effect source, which it returns: the
  // source shows the last button sound and its pitch.
  engine::AudioSource& makeAudioPlayer() {
    engine::Node* node = world->createNode("AudioPlayer");
    auto* player = node->addComponent<KeltoKit::Audio::AudioPlayer>();
    player->musicAudioSource = world->createNode("Music", node)->addComponent<engine::AudioSource>();
    player->bgmClip = audio_test::clipOf(60, "audio/bgm.ogg");
    auto* source = world->createNode("SFX", node)->addComponent<engine::AudioSource>();
    player->sfxAudioSourcePool.push_back(source);
    player->buttonClip = audio_test::clipOf(5, "audio/click.wav");
    return *source;
  }

  // A panel on a new node: a content child with its group, and inside it an "Inner" child with
  // the animating group and a rectangle at x 37, y 11.
  KeltoKit::UI::TweeningCanvas& makePanel(const std::string& name, engine::Node* parent = nullptr) {
    engine::Node* node = world->createNode(name, parent);
    auto* panel = node->addComponent<KeltoKit::UI::TweeningCanvas>();
    engine::Node* content = world->createNode("Content", node);
    panel->contentGroup = content->addComponent<engine::CanvasGroup>();
    engine::Node* inner = world->createNode("Inner", content);
    panel->animatingGroup = inner->addComponent<engine::CanvasGroup>();
    inner->addComponent<engine::RectTransform>()->anchoredPosition = {37, 11};
    panel->key = name;
    return *panel;
  }
};

// Content state of a panel, for short checks.
inline bool shown(const KeltoKit::UI::TweeningCanvas& panel) { return panel.contentGroup->node().activeSelf(); }
inline bool takesInput(const KeltoKit::UI::TweeningCanvas& panel) {
  return panel.contentGroup->interactable && panel.contentGroup->blocksRaycasts;
}

}  // namespace ui_test
