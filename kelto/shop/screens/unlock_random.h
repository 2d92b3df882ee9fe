#pragma once
// The shop screen's random unlock: for a price in currency 0, one of the category's locked
// items, drawn uniformly with the shared random generator, becomes owned (not active).
namespace KeltoKit::Shop {

struct ItemCategory;
class Item;

// Toasts LOCALIZATION_KEY_ALL_ITEM_UNLOCKED when every item of `category` is owned and
// LOCALIZATION_KEY_NOT_ENOUGH_COIN when the balance is below `price`; both change nothing. Else
// charges `price`, unlocks the drawn item with a save and answers it; nullptr otherwise.
Item* UnlockRandom(const ItemCategory& category, int price);

}  // namespace KeltoKit::Shop
