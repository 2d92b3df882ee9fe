/*
 * Links a category button to the menu above it. Setup stores the index and the label, Start
 * connects the node's button control, and a click sends the stored index upwards.
 */
#include "kelto/ui/category_button_controller.h"

#include "engine/ui/button.h"
#include "kelto/ui/menu_support.h"

namespace KeltoKit::UI {

void CategoryButtonController::Reflect(engine::Reflection<CategoryButtonController>& r) {
  r.field("categoryNameText", &CategoryButtonController::categoryNameText)
      .operation("OnButtonClick", &CategoryButtonController::OnButtonClick);
}

void CategoryButtonController::Start() {
  // A node without a button control is left alone; OnButtonClick can still be called through
  // reflection.
  if (auto* button = node().getComponent<engine::Button>()) button->onClick.addListener(this, [this] { OnButtonClick(); });
}

void CategoryButtonController::Setup(const std::string& categoryName, int categoryIndex) {
  // Kept even when there is no text to fill, because the click needs it.
  index = categoryIndex;
  if (engine::Text* text = categoryNameText.get()) text->text = Localize(categoryName);
}

void CategoryButtonController::OnButtonClick() {
  PlayButtonSound();
  node().sendMessageUpwards("SelectCategory", engine::Value(index));
}

}  // namespace KeltoKit::UI
