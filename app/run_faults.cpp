/*
 * Polls for faults by comparing counters kept elsewhere with the values remembered from the last
 * look. The constructor takes the starting values; each look() then updates them, picks one
 * message, stops autoplay and hands the text to showFault(). The message lives in the world as a
 * named node, so nothing here holds a pointer to it.
 */
#include "app/run_faults.h"

#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "games/crossing/autoplay.h"
#include "games/crossing/game_manager.h"

namespace app {
namespace {

constexpr int kAboveEveryScene = 1000;  // scenes' canvases sort from 0 to a few hundred
constexpr int kMessageSize = 56;        // canvas units of the default 1080-wide canvas

engine::Text& makeFaultScreen(engine::World& world) {
  engine::Node* root = world.createNode(std::string(kFaultScreenName));
  world.keepAcrossScenes(root);
  root->addComponent<engine::Canvas>()->sortingOrder = kAboveEveryScene;
  // It fills the screen and catches every tap, so the scene below cannot be played blind.
  world.createNode("Backing", root)->addComponent<engine::Image>()->color = {0.1f, 0.1f, 0.12f, 0.92f};
  auto* text = world.createNode("Message", root)->addComponent<engine::Text>();
  text->color = {1, 1, 1, 1};
  text->fontSize = kMessageSize;
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->bestFit = true;
  return *text;
}

// Finds the screen by its name and swaps the text, so a second fault reuses the first one's nodes.
// It is built anew when the root or its text isn't found.
void showFault(engine::World& world, std::string message) {
  engine::Node* shown = world.find(kFaultScreenName);
  engine::Text* text = shown ? shown->getComponentInChildren<engine::Text>() : nullptr;
  if (!text) text = &makeFaultScreen(world);
  text->text = std::move(message);
}

}  // namespace

RunFaults::RunFaults(const engine::World& world, AutoplayRun& autoplay)
    : autoplay_(autoplay),
      sceneLoadFailures_(world.sceneLoadFailures()),
      levelsNotBuilt_(GameManager::levelsNotBuilt),
      autoplayStopped_(autoplay.stopped()) {}

bool RunFaults::look(engine::World& world) {
  // Later checks overwrite earlier ones: if a scene failed and autoplay stopped since the last
  // look, the autoplay text is shown.
  std::string message;
  if (world.sceneLoadFailures() != sceneLoadFailures_) {
    sceneLoadFailures_ = world.sceneLoadFailures();
    message = "A scene could not be loaded.\nThe error log says which one and why.";
  }
  if (GameManager::levelsNotBuilt != levelsNotBuilt_) {
    levelsNotBuilt_ = GameManager::levelsNotBuilt;
    message = "The level could not be built.\nThe error log says why.";
  }
  if (autoplay_.stopped() && !autoplayStopped_) {
    autoplayStopped_ = true;
    message = "Autoplay stopped: " + autoplay_.stopReason + ".";
  }
  if (message.empty()) return false;
  ++seen_;
  if (!autoplay_.stopped()) autoplay_.stopReason = "the run met an error";
  // Marks the stop made here as already seen, or the next look would report it as a fresh fault.
  autoplayStopped_ = true;
  showFault(world, std::move(message));
  return true;
}

}  // namespace app
