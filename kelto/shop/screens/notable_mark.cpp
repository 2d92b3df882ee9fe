/*
 * Finds the badge image once in Awake, then on each enable asks the shop whether to show it, so a
 * later change appears at the next enable.
 */
#include "kelto/shop/screens/notable_mark.h"

#include "engine/log.h"
#include "kelto/core/kelto_manager.h"
#include "kelto/shop/shop_manager.h"

namespace KeltoKit::Shop::UI {

void NotableMark::Awake() {
  mark = node().getComponent<engine::Image>();
  if (!mark) engine::log::error(describe() + ": its node has no Image to show as the badge");
}

void NotableMark::OnEnable() {
  engine::Image* image = mark.get();
  if (!image) return;
  ShopManager* shop = Manager::KeltoManager::shopManager();
  image->setEnabled(shop && shop->notable());
}

}  // namespace KeltoKit::Shop::UI
