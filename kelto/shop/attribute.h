#pragma once
// One line of an item's attribute list in the shop preview: an icon, a name and a bar.
#include <memory>
#include <string>

#include "engine/reflection.h"
#include "engine/sprite.h"

namespace KeltoKit::Shop {

struct Attribute {
  std::shared_ptr<const engine::Sprite> sprite;
  std::string label;  // localization key of the attribute's name
  float value = 0;    // the bar's fill, 0 (empty) to 1 (full)

  static void Reflect(engine::Reflection<Attribute>& r) {
    r.field("sprite", &Attribute::sprite).field("label", &Attribute::label).field("value", &Attribute::value);
  }
};

}  // namespace KeltoKit::Shop
