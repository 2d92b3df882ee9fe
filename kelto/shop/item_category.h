#pragma once
// A category of the shop in the settings asset. Its items come with the shop itself.
#include <memory>
#include <string>

#include "engine/reflection.h"
#include "engine/sprite.h"

namespace KeltoKit::Shop {

struct ItemCategory {
  std::string name;  // the category's key and the localization key of its label
  std::shared_ptr<const engine::Sprite> sprite;

  static void Reflect(engine::Reflection<ItemCategory>& r) {
    r.field("name", &ItemCategory::name).field("sprite", &ItemCategory::sprite);
  }
};

}  // namespace KeltoKit::Shop
