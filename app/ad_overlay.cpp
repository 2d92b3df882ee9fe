/*
 * Keeps a node tree on screen that stands in for a full-screen ad. It works by polling: a sync
 * call compares what the ad object shows with whether a tree exists, then builds one, refreshes
 * its countdown or destroys it. The buttons only call back into the ad object, so the tree goes at
 * the next sync that finds no ad showing. The helpers at the top stack on one another, with child
 * making the node that the others add to.
 */
#include "app/ad_overlay.h"

#include <cmath>
#include <string>

#include "app/desktop_ads.h"
#include "engine/node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world.h"

namespace app {
namespace {

constexpr int kAboveEverything = 10000;  // canvas sorting order

engine::Node* child(engine::World& world, engine::Node* parent, const char* name, glm::vec2 position, glm::vec2 size) {
  engine::Node* node = world.createNode(name, parent);
  auto* rect = node->addComponent<engine::RectTransform>();
  rect->anchoredPosition = position;
  rect->sizeDelta = size;
  return node;
}

// The anchors sit at the parent's opposite corners, so the zero size passed to child means no
// difference from the parent, and the node fills it at any window size.
engine::Node* stretched(engine::World& world, engine::Node* parent, const char* name) {
  engine::Node* node = child(world, parent, name, {0, 0}, {0, 0});
  auto* rect = node->getComponent<engine::RectTransform>();
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  return node;
}

engine::Text* label(engine::World& world, engine::Node* parent, const char* name, glm::vec2 position, int fontSize,
                    std::string text) {
  auto* shown = child(world, parent, name, position, {900, 140})->addComponent<engine::Text>();
  shown->text = std::move(text);
  shown->fontSize = fontSize;
  shown->alignment = engine::TextAnchor::MiddleCenter;
  shown->color = {1, 1, 1, 1};
  return shown;
}

void button(engine::World& world, engine::Node* parent, const char* name, glm::vec2 position, engine::Color color,
            const char* text, std::function<void()> pressed) {
  engine::Node* node = child(world, parent, name, position, {700, 150});
  node->addComponent<engine::Image>()->color = color;
  node->addComponent<engine::Button>()->onClick.addListener(node, std::move(pressed));
  label(world, node, "Label", {0, 0}, 56, text);
}

const char* kindName(AdKind kind) { return kind == AdKind::RewardedVideo ? "rewarded video" : "interstitial"; }

}  // namespace

void AdOverlay::sync(engine::World& world, DesktopAds& ads) {
  const std::optional<ShowingAd>& showing = ads.showing();
  if (!showing) {
    // Frames without an ad come through here again and again, so only a tree that still exists is
    // destroyed.
    if (root_) world.destroy(root_.get());
    root_ = nullptr;
    return;
  }
  if (!root_) build(world, ads);
  // Rounding up makes 1.2 seconds left read as 2, and 0 appears only when nothing is left. The
  // clamp keeps a negative remainder out of the text.
  const int seconds = static_cast<int>(std::ceil(std::max(showing->secondsLeft, 0.0f)));
  const std::string what = showing->kind == AdKind::RewardedVideo ? "Reward in " : "Closes in ";
  if (countdown_) countdown_->text = what + std::to_string(seconds) + " s";
}

void AdOverlay::build(engine::World& world, DesktopAds& ads) {
  // Dereferenced without a test: sync calls this only after it has found an ad showing.
  const ShowingAd& showing = *ads.showing();
  engine::Node* root = world.createNode("AdOverlay");
  world.keepAcrossScenes(root);
  root->addComponent<engine::RectTransform>();
  root->addComponent<engine::Canvas>()->sortingOrder = kAboveEverything;
  // The backdrop takes every pointer hit, so the game below cannot be played through the ad.
  stretched(world, root, "Backdrop")->addComponent<engine::Image>()->color = {0.05f, 0.05f, 0.1f, 0.92f};
  engine::Node* panel = child(world, root, "Panel", {0, 0}, {960, 1400});
  panel->addComponent<engine::Image>()->color = {0.95f, 0.75f, 0.1f, 1};
  label(world, panel, "Title", {0, 560}, 96, "ADVERTISEMENT");
  label(world, panel, "Body", {0, 380}, 48, "A placeholder " + std::string(kindName(showing.kind)));
  label(world, panel, "Network", {0, 260}, 40, "network: " + showing.key);
  // The text stays empty here because sync fills it in right after build returns, within the same
  // call.
  countdown_ = label(world, panel, "Countdown", {0, 60}, 72, "");
  button(world, panel, "Visit", {0, -260}, {0.1f, 0.55f, 0.2f, 1}, "Visit advertiser", [&ads] { ads.click(); });
  button(world, panel, "Close", {0, -480}, {0.6f, 0.1f, 0.1f, 1}, "Close", [&ads] { ads.close(); });
  // From now on sync takes the tree as built and only rewrites the countdown.
  root_ = root;
}

}  // namespace app
