/*
 * Rebuilds a page of category buttons on request by clearing the old ones under a root node and
 * copying a template once per category of the settings.
 */
#include "kelto/ui/category_controller.h"

#include "engine/log.h"
#include "kelto/core/kelto_manager.h"
#include "kelto/ui/menu_support.h"

namespace KeltoKit::UI {

using Manager::KeltoManager;

void CategoryController::Reflect(engine::Reflection<CategoryController>& r) {
  r.field("categoryRoot", &CategoryController::categoryRoot)
      .field("categoryButtonTemplate", &CategoryController::categoryButtonTemplate)
      .operation("SetCategory", &CategoryController::SetCategory);
}

void CategoryController::SetCategory() {
  KeltoManager* manager = KeltoManager::instance();
  if (!manager) return;
  engine::Node* root = categoryRoot.get();
  const CategoryButtonController* buttonTemplate = categoryButtonTemplate.get();
  if (!root || !buttonTemplate) {
    engine::log::error(describe() + ": categoryRoot and categoryButtonTemplate must be set; the page stays as it is");
    return;
  }
  // The old buttons go after the checks above but before the list is fetched, so a missing or
  // empty category list leaves the page without buttons.
  RemoveButtons<CategoryButtonController>(*world(), *root);
  const std::vector<Manager::CategoryInfo>* categories = manager->gameCategory();
  if (!categories) return;
  // For the first category CreateButton receives 1 and Setup receives 0.
  for (int i = 0; i < static_cast<int>(categories->size()); ++i)
    CreateButton(*world(), *buttonTemplate, *root, i + 1)->Setup((*categories)[static_cast<std::size_t>(i)].categoryName, i);
}

}  // namespace KeltoKit::UI
