#pragma once
// A stage preview that shows every item activated while it is enabled, of whatever category.
#include "engine/component.h"
#include "engine/reflection.h"

namespace KeltoKit::Shop {

class Item;

class PlayerPreview : public engine::Component {
 public:
  engine::Ref<engine::Node> itemRoot;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(engine::Reflection<PlayerPreview>& r) { r.field("itemRoot", &PlayerPreview::itemRoot); }

 private:
  void OnItemUpdated(Item& item);
};

}  // namespace KeltoKit::Shop
