#pragma once
// The app manager's side of the shop: answers the shop's questions (shop_host.h) from the app
// manager's settings, save manager and currencies while it lives on the app manager's node.
#include <vector>

#include "engine/component.h"
#include "kelto/shop/shop_host.h"

namespace KeltoKit::Manager {

class KeltoShopHost : public engine::Component, public Shop::ShopHost {
 public:
  // Adds the host and the shop manager to the app manager's node `node`.
  static void AddShop(engine::Node& node);

  void Awake() override { install(this); }
  void OnDestroy() override { uninstall(this); }

  const std::vector<Shop::ItemCategory>* shopItems() const override;
  GameSave::GameSaveManager* gameSaveManager() const override;
  int GetCurrency(int index) const override;
  void UpdateCurrency(int amount, int index) override;
  // The number of levels won, over every category of the settings. (The app manager keeps no
  // overall progress of its own, so a threshold on it could never be reached.)
  int progress() const override;
  int stars() const override;
};

}  // namespace KeltoKit::Manager
