#pragma once
// The shop's active items on the player's car, so what the player bought is what they drive.
//
// When the car wakes, the active item of `bodyCategory` puts a copy of its template (the car's
// shape) under `shapeRoot` in place of the shape that was there, and the active item of
// `paintCategory` lends the material of its template's first mesh to every mesh below the car
// whose node is tagged "Paint". A game without a shop, or a category without an active item or
// without a template, leaves that part of the designer's car as it is.
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/reflection.h"

class PlayerLoadout : public engine::Component {
 public:
  std::string paintCategory;
  std::string bodyCategory;
  engine::Ref<engine::Node> shapeRoot;  // the parent of the car's shape parts

  void Awake() override;

  static void Reflect(engine::Reflection<PlayerLoadout>& r) {
    r.field("paintCategory", &PlayerLoadout::paintCategory)
        .field("bodyCategory", &PlayerLoadout::bodyCategory)
        .field("shapeRoot", &PlayerLoadout::shapeRoot);
  }

 private:
  void putOnBody();
  void putOnPaint();
};

// The coins of a won level with the bonus of the active upgradable item of `category`: its
// level in percent, rounded up to a whole coin so that every level of it counts. `coins` alone
// without a shop or without an active upgradable item there.
int coinsWithShopBonus(int coins, std::string_view category);
