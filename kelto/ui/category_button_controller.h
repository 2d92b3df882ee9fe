#pragma once
// One button of the category page: shows the category's name and, when clicked, sends
// "SelectCategory" with the category's index up the node hierarchy to the menu.
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/reflection.h"
#include "engine/ui/text.h"

namespace KeltoKit::UI {

class CategoryButtonController : public engine::Component {
 public:
  engine::Ref<engine::Text> categoryNameText;

  // Listens to the button control of its node.
  void Start() override;
  // Called by the category page right after the button is created, before its start step.
  // `categoryName` is a localization key; without a localization manager it is shown as it is.
  virtual void Setup(const std::string& categoryName, int categoryIndex);
  void OnButtonClick();

  static void Reflect(engine::Reflection<CategoryButtonController>& r);

 private:
  int index = 0;
};

}  // namespace KeltoKit::UI
