#pragma once
// Fills the category page: one category button per category of the settings, rebuilt each time
// SetCategory runs (the menu template binds it to the page's opening).
#include "engine/component.h"
#include "engine/node.h"
#include "engine/object.h"
#include "engine/reflection.h"
#include "kelto/ui/category_button_controller.h"

namespace KeltoKit::UI {

class CategoryController : public engine::Component {
 public:
  engine::Ref<engine::Node> categoryRoot;  // its layout arranges the buttons
  engine::Ref<CategoryButtonController> categoryButtonTemplate;

  // Replaces the buttons under categoryRoot with one per category, in order. Does nothing
  // without the app manager.
  void SetCategory();

  static void Reflect(engine::Reflection<CategoryController>& r);
};

}  // namespace KeltoKit::UI
