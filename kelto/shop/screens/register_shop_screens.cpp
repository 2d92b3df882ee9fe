/*
 * Ties each shop component class to the string under which templates find it. The string need not
 * match the class name, as the category tab shows, so renaming a class leaves templates working
 * while changing a string does not.
 */
#include "kelto/shop/screens/register_shop_screens.h"

#include "engine/reflection.h"
#include "engine/render/register_render.h"
#include "kelto/shop/screens/active_items_stage.h"
#include "kelto/shop/screens/category_controller.h"
#include "kelto/shop/screens/item_controller.h"
#include "kelto/shop/screens/item_preview.h"
#include "kelto/shop/screens/notable_mark.h"
#include "kelto/shop/screens/player_preview.h"
#include "kelto/shop/screens/preview_controller.h"
#include "kelto/shop/screens/shop_controller.h"

namespace KeltoKit::Shop {

void registerShopScreens() {
  using engine::registerComponent;
  // Called from here so that a template holding a stage finds the render components registered
  // along with the shop's own.
  engine::registerRenderComponents();  // the shop's stages are a camera, a light and meshes
  registerComponent<ShopController>("ShopController");
  // The menu's level-category page has a CategoryController of its own.
  registerComponent<CategoryController>("ShopCategoryController");
  registerComponent<ItemController>("ItemController");
  registerComponent<PreviewController>("PreviewController");
  registerComponent<ItemPreview>("ItemPreview");
  registerComponent<PlayerPreview>("PlayerPreview");
  registerComponent<ActiveItemsStage>("ActiveItemsStage");
  // The class sits in the nested UI namespace, but its registered name carries no prefix.
  registerComponent<UI::NotableMark>("NotableMark");
}

}  // namespace KeltoKit::Shop
