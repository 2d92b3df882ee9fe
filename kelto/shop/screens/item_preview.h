#pragma once
// Stage previews of the shop: what an active item looks like, as a copy of its template below
// `itemRoot`. ItemPreview follows one category (and shows its active item when it starts);
// PlayerPreview (player_preview.h) follows whichever item was activated last.
#include <string>

#include "engine/component.h"
#include "engine/reflection.h"

namespace KeltoKit::Shop {

class Item;

// Destroys every active child of `itemRoot` (with its subtree); they are hidden at once.
void ClearStage(engine::Node& itemRoot);
// ClearStage, then a copy of the item's template below `itemRoot` at local position zero. An
// item without a template leaves the stage empty.
void ShowItemOnStage(engine::Node& itemRoot, const Item& item);

class ItemPreview : public engine::Component {
 public:
  engine::Ref<engine::Node> itemRoot;
  std::string categoryName;

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  static void Reflect(engine::Reflection<ItemPreview>& r);

 private:
  void OnItemUpdated(Item& item);
  void Show(const Item& item);
};

}  // namespace KeltoKit::Shop
