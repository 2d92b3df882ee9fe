/*
 * Passes the shop's questions on to the app manager. The manager is looked up on every call and no
 * pointer to it is kept, so once it is gone the answers become nullptr or 0 and a currency update
 * does nothing. Progress is the one answer worked out here, from the settings' categories and the
 * save records.
 */
#include "kelto/core/kelto_shop_host.h"

#include "engine/node.h"
#include "kelto/core/kelto_manager.h"
#include "kelto/save/game_save_manager.h"
#include "kelto/shop/shop_manager.h"

namespace KeltoKit::Manager {

void KeltoShopHost::AddShop(engine::Node& node) {
  // The host is added ahead of the shop manager, which gets its answers through the installed
  // host.
  node.addComponent<KeltoShopHost>();
  node.addComponent<Shop::ShopManager>();
}

const std::vector<Shop::ItemCategory>* KeltoShopHost::shopItems() const {
  const KeltoManager* manager = KeltoManager::instance();
  return manager ? manager->shopItems() : nullptr;
}

GameSave::GameSaveManager* KeltoShopHost::gameSaveManager() const { return KeltoManager::gameSaveManager(); }

int KeltoShopHost::GetCurrency(int index) const {
  const KeltoManager* manager = KeltoManager::instance();
  return manager ? manager->GetCurrency(index) : 0;
}

void KeltoShopHost::UpdateCurrency(int amount, int index) {
  if (KeltoManager* manager = KeltoManager::instance()) manager->UpdateCurrency(amount, index);
}

int KeltoShopHost::progress() const {
  const KeltoManager* manager = KeltoManager::instance();
  GameSave::GameSaveManager* save = gameSaveManager();
  const std::vector<CategoryInfo>* categories = manager ? manager->gameCategory() : nullptr;
  if (!save || !categories) return 0;
  int won = 0;
  for (std::size_t c = 0; c < categories->size(); ++c) {
    for (std::size_t l = 0; l < (*categories)[c].levelObjects.size(); ++l) {
      // -1 is the app manager's "not played" value for a level entry.
      const std::string name = manager->GetLevelName(static_cast<int>(c), static_cast<int>(l));
      // A level without a record reads as -1, so it stays below the threshold: values -1, 0, 1 and
      // 3 add two wins.
      if (save->GetUserPref(name, -1).value >= 1.0f) ++won;
    }
  }
  return won;
}

int KeltoShopHost::stars() const {
  const KeltoManager* manager = KeltoManager::instance();
  return manager ? manager->stars() : 0;
}

}  // namespace KeltoKit::Manager
