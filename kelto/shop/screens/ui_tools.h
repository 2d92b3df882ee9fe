#pragma once
// What the shop's screens share: removing the copies they made, texts by localization key and
// toasts.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/world.h"

namespace KeltoKit::Shop {

namespace UITools {

// Destroys the node of every component of type T found on `root` or its active descendants.
// The nodes are hidden at once, so that layouts and lookups skip them while their destruction
// waits for the end of the frame.
template <class T>
void RemoveChildrenByType(engine::Node& root) {
  engine::World* world = root.world();
  if (!world) {
    engine::log::error("RemoveChildrenByType: \"" + root.path() + "\" is not in the world; nothing is removed");
    return;
  }
  std::vector<T*> found;
  root.getComponentsInChildren<T>(found);
  for (T* component : found) {
    engine::Node& node = component->node();
    node.setActive(false);
    world->destroy(&node);
  }
}

}  // namespace UITools

// The text of `key` in the current language; nullopt without a localization manager, so that
// the label keeps what it shows.
std::optional<std::string> LocalizedValue(std::string_view key);
// Raises GameEvent::ToastPoped with the text of `key`, only when a toast display listens and the
// localization manager exists.
void ToastKey(std::string_view key);

}  // namespace KeltoKit::Shop
